#include "api/Engine.h"

#include <new>

#include "builtins/ClassObject.h"
#include "builtins/DateClass.h"
#include "builtins/Dispatch.h"
#include "builtins/MathClass.h"
#include "builtins/StringClass.h"
#include "core/BlockPool.h"
#include "core/Cycles.h"
#include "core/Value.h"
#include "front/KindCodes.h"
#include "front/Lexer.h"
#include "front/SyntaxNode.h"
#include "host/HostObject.h"
#include "interp/EvalContext.h"
#include "interp/FunctionObject.h"

namespace {

template <class ClassObjectType>
Value *makeClassObject() {
    return new (std::nothrow) ClassObjectType;
}

// The class objects of the built-in library, one row per slot of the class-object
// table that holds one, in the order JS_Init fills them. Every other slot stays null.
struct ClassObjectRow {
    int32_t typeNumber;
    Value *(*make)();  // with count 0, or null when memory is refused
};
constexpr ClassObjectRow classObjectRows[] = {
    {JS_TYPE_OBJECT, makeClassObject<ObjectClass>},
    {JS_TYPE_STRING, makeClassObject<StringClass>},
    {JS_TYPE_MATH,   makeClassObject<MathClass>},
    {JS_TYPE_DATE,   makeClassObject<DateClass>},
    {JS_TYPE_NUMBER, makeClassObject<NumberClass>},
};

// The built-in constructors (one per type number), the class objects and the method
// objects, in that order. Each table slot holds the engine's one count. A slot whose
// object could not be made stays null, and the name that would answer it reads as
// missing.
void createBuiltinObjects() {
    for (int32_t i = 0; i < JS_TYPE_COUNT; ++i) {
        engine.constructorTable[i] = nullptr;
        assignReference(engine.constructorTable[i], newBuiltinFunction(CONSTRUCTOR_CODE_BASE + i));
        engine.classObjectTable[i] = nullptr;
    }
    for (const ClassObjectRow &row : classObjectRows)
        assignReference(engine.classObjectTable[row.typeNumber], row.make());
    for (int32_t i = 0; i < METHOD_COUNT; ++i) {
        engine.methodTable[i] = nullptr;
        assignReference(engine.methodTable[i], newBuiltinFunction(METHOD_CODE_BASE + i));
    }
}

// Every constructor an object records is a function object (newObject's callers).
int32_t constructorCodeOf(Value *constructor) { return static_cast<FunctionObject *>(constructor)->methodCode; }
ObjectValue *prototypeOf(Value *constructor) { return static_cast<FunctionObject *>(constructor)->prototype(); }

constexpr UpperLayerHooks upperLayerHooks = {looksNumeric, constructorCodeOf, prototypeOf, fillFromConstructor};

int32_t handleOfHostObject(Value *value) { return hostHandleOf(value); }
constexpr InterpreterHooks builtinAndHostHooks = {callBuiltin, handleOfHostObject};

template <class T>
void destroyHeld(T *&value) {
    if (value != nullptr) value->destroy(DESTROY_FREE);
    value = nullptr;
}

}  // namespace

void JS_Init(HostGetValueFn getValue, HostGetObjectFn getObject, HostSetValueFn setValue,
             HostCallMethodFn callMethod, HostAllocateFn allocate, HostReportErrorFn reportError) {
    engine.randomSeeded = false;
    engine.numberPoolCount = 0;
    engine.modalCallActive = false;
    engine.framePool = new (std::nothrow) ListHead;
    engine.numberPool = new (std::nothrow) NumberValue *[NUMBER_POOL_SIZE];
    engine.host = HostCallbacks{getValue, getObject, setValue, callMethod, allocate, reportError};
    engine.hooks = upperLayerHooks;
    interpreterHooks = builtinAndHostHooks;
    createBuiltinObjects();
    createSharedValues();
    engine.builtinBody = newHeapNode(KIND_NATIVE_BODY, nullptr, 0);
}

// Everything is freed whatever its count; the host lets go of its Scripts, contexts
// and objects first. The tables give back the engine's counts and a collection of
// everything frees the built-in objects with whatever scripts stored on them (an
// object stored on String.prototype holds its constructor, which is in the tables
// too); what the host still holds is freed after that, all at once, so that no object
// is freed while another one still points at it. The shared values, the number
// pool and the kept blocks go last, because freeing values gives counts back to the
// first and cells and blocks to the others.
void JS_Destroy(void) {
    releaseKeptAnswers();
    if (engine.framePool != nullptr) {
        while (ListLink *frame = engine.framePool->first()) {
            unlink(frame);
            frame->destroy(DESTROY_FREE);
        }
        delete engine.framePool;
        engine.framePool = nullptr;
    }
    for (int32_t i = 0; i < JS_TYPE_COUNT; ++i) {
        assignReference(engine.constructorTable[i], nullptr);
        assignReference(engine.classObjectTable[i], nullptr);
    }
    for (int32_t i = 0; i < METHOD_COUNT; ++i) assignReference(engine.methodTable[i], nullptr);
    collectAllCycles();
    freeEveryCollectable();
    destroyHeld(engine.builtinBody);

    destroySharedValues();

    if (engine.numberPool != nullptr) {
        for (int32_t i = 0; i < engine.numberPoolCount; ++i)
            engine.numberPool[i]->destroy(DESTROY_FREE);
        delete[] engine.numberPool;
        engine.numberPool = nullptr;
    }
    engine.numberPoolCount = 0;
    releasePooledBlocks();
}

Value *JS_NewInstance(Value *value) {
    if (value != nullptr) ++value->count;
    return value;
}
