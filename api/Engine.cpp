#include "api/Engine.h"

#include <new>

#include "zemjs_ext.h"

#include "builtins/ClassObject.h"
#include "builtins/DateClass.h"
#include "builtins/Dispatch.h"
#include "builtins/MathClass.h"
#include "builtins/StringClass.h"
#include "core/BlockPool.h"
#include "core/Cycles.h"
#include "core/Handles.h"
#include "core/Value.h"
#include "front/KindCodes.h"
#include "front/Lexer.h"
#include "front/Script.h"
#include "front/SyntaxNode.h"
#include "host/HostObject.h"
#include "interp/EvalContext.h"
#include "interp/FunctionObject.h"

namespace {

template <class ClassObjectType>
Value *newClassObject() {
    return new (std::nothrow) ClassObjectType;
}

// The class objects of the built-in library, one row per slot of the class-object
// table that holds one, in the order JS_Init fills them. Every other slot stays null.
struct ClassObjectRow {
    int32_t typeNumber;
    Value *(*make)();  // with count 0, or null when memory is refused
};
constexpr ClassObjectRow classObjectRows[] = {
    {JS_TYPE_OBJECT, newClassObject<ObjectClass>},
    {JS_TYPE_STRING, newClassObject<StringClass>},
    {JS_TYPE_MATH,   newClassObject<MathClass>},
    {JS_TYPE_DATE,   newClassObject<DateClass>},
    {JS_TYPE_NUMBER, newClassObject<NumberClass>},
};

// The built-in constructors (one per type number), the class objects and the method
// objects, in that order. Each table slot holds the engine's one count; a slot whose
// object could not be made stays null, and JS_Init then stops the engine again.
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

bool everythingMade() {
    if (engine.numberPool == nullptr || engine.builtinBody == nullptr) return false;
    for (int32_t i = 0; i < JS_TYPE_COUNT; ++i)
        if (engine.constructorTable[i] == nullptr) return false;
    for (const ClassObjectRow &row : classObjectRows)
        if (engine.classObjectTable[row.typeNumber] == nullptr) return false;
    for (int32_t i = 0; i < METHOD_COUNT; ++i)
        if (engine.methodTable[i] == nullptr) return false;
    // A string whose text was refused is made without one.
    for (int32_t i = 0; i < SHARED_VALUE_COUNT; ++i)
        if (engine.shared[i] == nullptr || (engine.shared[i]->isString() && engine.shared[i]->toText() == nullptr))
            return false;
    return true;
}

// Every constructor an object records is a function object (newObject's callers).
int32_t constructorCodeOf(Value *constructor) { return static_cast<FunctionObject *>(constructor)->methodCode; }
ObjectValue *prototypeOf(Value *constructor) { return static_cast<FunctionObject *>(constructor)->prototype(); }

constexpr UpperLayerHooks upperLayerHooks = {looksNumeric, constructorCodeOf, prototypeOf, fillFromConstructor};

int32_t handleOfHostObject(Value *value) { return hostHandleOf(value); }
constexpr InterpreterHooks builtinAndHostHooks = {callBuiltin, handleOfHostObject, numberFunctionOf};

template <class T>
void destroyHeld(T *&value) {
    if (value != nullptr) value->destroy(DESTROY_FREE);
    value = nullptr;
}

// The engine's life as the exports see it; see api/Engine.h.
bool started = false;
bool destroyWaiting = false;  // JS_Destroy came from inside a host callback
int32_t exportsRunning = 0;   // ExportCall objects alive

void stopWhenItPushes(const void *address) {
    EvalContext *context = static_cast<EvalContext *>(const_cast<void *>(address));
    if (context->busy) stopAtNextPush(*context);
}

// Everything is freed whatever its count. The host's contexts and Scripts go first,
// as if it had deleted them, so that their frames and trees give back what they hold.
// The tables give back the engine's counts and a collection of everything frees the
// built-in objects with whatever scripts stored on them (an object stored on
// String.prototype holds its constructor, which is in the tables too); what the host
// still holds is freed after that, all at once, so that no object is freed while
// another one still points at it. The shared values, the texts and numbers the host
// kept and the number pool go last, because freeing values gives counts back to the
// first and cells to the last. Safe on what a refused JS_Init left half made.
void tearDown() {
    started = false;
    destroyWaiting = false;
    while (HandleEntry *entry = anyHandle(HANDLE_CONTEXT)) {
        EvalContext *context = static_cast<EvalContext *>(const_cast<void *>(entry->address));
        removeHandle(entry);
        deleteContext(context);
    }
    while (HandleEntry *entry = anyHandle(HANDLE_SCRIPT))
        deleteHostScript(static_cast<Script *>(const_cast<void *>(entry->address)));
    releaseKeptAnswers();
    while (ListLink *frame = engine.freeFrames) {
        engine.freeFrames = frame->next;
        frame->next = nullptr;
        frame->destroy(DESTROY_FREE);
    }
    engine.framePoolRoom = 0;
    for (int32_t i = 0; i < JS_TYPE_COUNT; ++i) {
        assignReference(engine.constructorTable[i], nullptr);
        assignReference(engine.classObjectTable[i], nullptr);
    }
    for (int32_t i = 0; i < METHOD_COUNT; ++i) assignReference(engine.methodTable[i], nullptr);
    collectAllCycles();
    freeEveryCollectable();
    destroyHeld(engine.builtinBody);

    destroySharedValues();
    destroyHostHeldValues();

    if (engine.numberPool != nullptr) {
        for (int32_t i = 0; i < engine.numberPoolCount; ++i)
            engine.numberPool[i]->destroy(DESTROY_FREE);
        freeArray(engine.numberPool);
        engine.numberPool = nullptr;
    }
    engine.numberPoolCount = 0;
    releasePooledBlocks();
    stopHandles();
}

}  // namespace

ExportCall::ExportCall() : admitted(started && !destroyWaiting) { ++exportsRunning; }

ExportCall::~ExportCall() {
    if (--exportsRunning == 0 && destroyWaiting) tearDown();
}

bool ExportCall::destroyWaits() { return destroyWaiting; }

void JS_Init(HostGetValueFn getValue, HostGetObjectFn getObject, HostSetValueFn setValue,
             HostCallMethodFn callMethod, HostAllocateFn allocate, HostReportErrorFn reportError) {
    if (started) return;
    engine.limits = EngineLimits{};
    engine.limitReached = LIMIT_NONE;
    engine.randomSeeded = false;
    engine.numberPoolCount = 0;
    engine.modalCallActive = false;
    engine.freeFrames = nullptr;
    engine.framePoolRoom = 0;
    engine.numberPool = nullptr;
    engine.builtinBody = nullptr;
    if (!startHandles()) return;
    engine.framePoolRoom = FRAME_POOL_SIZE;
    engine.numberPool = allocateArray<NumberValue *>(NUMBER_POOL_SIZE);
    engine.host = HostCallbacks{getValue, getObject, setValue, callMethod, allocate, reportError};
    engine.hooks = upperLayerHooks;
    interpreterHooks = builtinAndHostHooks;
    createBuiltinObjects();
    createSharedValues();
    engine.builtinBody = newHeapNode(KIND_NATIVE_BODY, nullptr, 0);
    started = everythingMade();
    if (!started) tearDown();
}

void JS_Destroy(void) {
    if (!started || destroyWaiting) return;
    if (exportsRunning == 0) {
        tearDown();
        return;
    }
    destroyWaiting = true;
    forEachHandle(HANDLE_CONTEXT, stopWhenItPushes);
}

// Null, with no count taken, when the registry of handles has no room for the count.
Value *JS_NewInstance(Value *value) {
    ExportCall call;
    if (call.refused() || value == nullptr) return nullptr;
    return giveHostCount(value) ? value : nullptr;
}

void JS_SetCallDepthLimit(int32_t calls) { engine.limits.callDepth = calls > 0 ? calls : DEFAULT_CALL_DEPTH; }

void JS_SetMemoryLimit(size_t bytes) { engine.limits.memoryBudget = bytes > 0 ? bytes : DEFAULT_MEMORY_BUDGET; }

void JS_SetStringLengthLimit(uint32_t characters) {
    if (characters == 0) characters = DEFAULT_LONGEST_STRING;
    engine.limits.longestString = characters < LONGEST_STRING_POSSIBLE ? characters : LONGEST_STRING_POSSIBLE;
}
