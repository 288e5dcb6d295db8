#include "api/Engine.h"

#include <new>

#include "builtins/ClassObject.h"
#include "builtins/DateClass.h"
#include "builtins/MathClass.h"
#include "builtins/StringClass.h"
#include "core/Cycles.h"
#include "core/StringValue.h"
#include "core/Value.h"
#include "front/KindCodes.h"
#include "front/SyntaxNode.h"
#include "interp/FunctionObject.h"

EngineState engine;

static NumberValue *freshNumber(double value) {
    NumberValue *number = new (std::nothrow) NumberValue;  // never a pooled cell
    if (number != nullptr) number->value = value;
    return number;
}

// The class objects, each with the engine's one count, in the order their slots are
// filled: Object (2), then String (3), Math (7), Date (8) and Number (4).
static void createClassObjects() {
    assignReference(engine.classObjectTable[2], new (std::nothrow) ObjectClass);
    assignReference(engine.classObjectTable[3], new (std::nothrow) StringClass);
    assignReference(engine.classObjectTable[7], new (std::nothrow) MathClass);
    assignReference(engine.classObjectTable[8], new (std::nothrow) DateClass);
    assignReference(engine.classObjectTable[4], new (std::nothrow) NumberClass);
}

// The built-in constructors (one per type number), the class objects and the method
// objects, in that order. Each table slot holds the engine's one count. A slot whose
// object could not be made stays null, and the name that would answer it reads as
// missing.
static void createBuiltinObjects() {
    for (int32_t i = 0; i < TYPE_NUMBER_COUNT; ++i) {
        engine.constructorTable[i] = nullptr;
        assignReference(engine.constructorTable[i], newBuiltinFunction(CONSTRUCTOR_CODE_BASE + i));
        engine.classObjectTable[i] = nullptr;
    }
    createClassObjects();
    for (int32_t i = 0; i < METHOD_COUNT; ++i) {
        engine.methodTable[i] = nullptr;
        assignReference(engine.methodTable[i], newBuiltinFunction(METHOD_CODE_BASE + i));
    }
}

// Each slot takes the engine's one count on its value.
static void createSharedValues() {
    SharedValues &shared = engine.shared;
    shared = SharedValues{};
    assignReference(shared.trueValue, newBoolean(true));
    assignReference(shared.falseValue, newBoolean(false));
    assignReference(shared.undefinedValue, new (std::nothrow) UndefinedValue);
    assignReference(shared.nullValue, new (std::nothrow) NullValue);
    assignReference(shared.minusOne, freshNumber(-1.0));
    assignReference(shared.one, freshNumber(1.0));
    assignReference(shared.zero, freshNumber(0.0));
    assignReference(shared.emptyString, newString(""));
    assignReference(shared.stringName, newString("string"));
    assignReference(shared.booleanName, newString("boolean"));
    assignReference(shared.numberName, newString("number"));
    assignReference(shared.nullName, newString("null"));
    assignReference(shared.undefinedName, newString("undefined"));
    assignReference(shared.objectName, newString("object"));
    assignReference(shared.functionName, newString("function"));
}

template <class T>
static void destroyHeld(T *&value) {
    if (value != nullptr) value->destroy(DESTROY_FREE);
    value = nullptr;
}

void JS_Init(HostGetValueFn getValue, HostGetObjectFn getObject, HostSetValueFn setValue,
             HostCallMethodFn callMethod, HostAllocateFn allocate, HostReportErrorFn reportError) {
    engine.randomSeeded = false;
    engine.numberPoolCount = 0;
    engine.modalCallActive = false;
    engine.framePool = new (std::nothrow) ListHead;
    engine.numberPool = new (std::nothrow) NumberValue *[NUMBER_POOL_SIZE];
    engine.host = HostCallbacks{getValue, getObject, setValue, callMethod, allocate, reportError};
    createBuiltinObjects();
    createSharedValues();
    engine.builtinBody = newHeapNode(KIND_NATIVE_BODY, nullptr, 0);
}

// Everything is freed whatever its count; the host lets go of its Scripts, contexts
// and objects first. The tables give back the engine's counts and a collection of
// everything frees the built-in objects with whatever scripts stored on them (an
// object stored on String.prototype holds its constructor, which is in the tables
// too); what the host still holds is freed after that, all at once, so that no object
// is freed while another one still points at it. The shared values and the number
// pool go last, because freeing values gives counts back to the first and cells to
// the second.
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
    for (int32_t i = 0; i < TYPE_NUMBER_COUNT; ++i) {
        assignReference(engine.constructorTable[i], nullptr);
        assignReference(engine.classObjectTable[i], nullptr);
    }
    for (int32_t i = 0; i < METHOD_COUNT; ++i) assignReference(engine.methodTable[i], nullptr);
    collectAllCycles();
    freeEveryCollectable();
    destroyHeld(engine.builtinBody);

    SharedValues &shared = engine.shared;
    destroyHeld(shared.trueValue);
    destroyHeld(shared.falseValue);
    destroyHeld(shared.undefinedValue);
    destroyHeld(shared.nullValue);
    destroyHeld(shared.minusOne);
    destroyHeld(shared.one);
    destroyHeld(shared.zero);
    destroyHeld(shared.emptyString);
    destroyHeld(shared.stringName);
    destroyHeld(shared.booleanName);
    destroyHeld(shared.numberName);
    destroyHeld(shared.nullName);
    destroyHeld(shared.undefinedName);
    destroyHeld(shared.objectName);
    destroyHeld(shared.functionName);

    if (engine.numberPool != nullptr) {
        for (int32_t i = 0; i < engine.numberPoolCount; ++i)
            engine.numberPool[i]->destroy(DESTROY_FREE);
        delete[] engine.numberPool;
        engine.numberPool = nullptr;
    }
    engine.numberPoolCount = 0;
}

Value *JS_NewInstance(Value *value) {
    if (value != nullptr) ++value->count;
    return value;
}
