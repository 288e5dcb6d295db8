// core/Engine.h: the one engine instance, made by JS_Init and freed by JS_Destroy:
// the host callbacks, the pools, the tables of built-in objects, the shared values and
// what the layers above core hand in at start-up. Everything lives in static storage
// and is used from the host's thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/List.h"
#include "zemjs.h"
#include "zemjs_codes.h"
#include "zemjs_ext.h"

struct Value;
class NumberValue;
class ObjectValue;
class SyntaxNode;

struct HostCallbacks {
    HostGetValueFn getValue;        // may be null: reads as "no value"
    HostGetObjectFn getObject;      // may be null
    HostSetValueFn setValue;        // may be null
    HostCallMethodFn callMethod;    // required before a script calls a host method
    HostAllocateFn allocate;        // required before a host-memory Script is loaded
    HostReportErrorFn reportError;  // may be null
};

// The constructors of the engine's classes, which the window's catalogue names and
// whose new sets up the instance or the interpreter and objects tell apart (the Image
// constructor is the host's: JS_CONSTRUCTOR_IMAGE). A constructor's code is
// CONSTRUCTOR_CODE_BASE plus the type number of what it makes.
enum ConstructorCode : int32_t {
    CONSTRUCTOR_OBJECT   = CONSTRUCTOR_CODE_BASE + JS_TYPE_OBJECT,
    CONSTRUCTOR_STRING   = CONSTRUCTOR_CODE_BASE + JS_TYPE_STRING,
    CONSTRUCTOR_NUMBER   = CONSTRUCTOR_CODE_BASE + JS_TYPE_NUMBER,
    CONSTRUCTOR_ARRAY    = CONSTRUCTOR_CODE_BASE + JS_TYPE_ARRAY,
    CONSTRUCTOR_MATH     = CONSTRUCTOR_CODE_BASE + JS_TYPE_MATH,
    CONSTRUCTOR_DATE     = CONSTRUCTOR_CODE_BASE + JS_TYPE_DATE,
    CONSTRUCTOR_FUNCTION = CONSTRUCTOR_CODE_BASE + JS_TYPE_FUNCTION,
};

constexpr int32_t METHOD_COUNT = 117;  // method codes METHOD_CODE_BASE + 0 .. + 116

// The codes of the methods the engine answers itself that more than one table names:
// the global functions of a window and the methods of every object and array. What a
// host receives is a JS_METHOD_ code of zemjs_codes.h; String, Math and Date name
// their codes in their member rows only.
enum EngineMethodCode : int32_t {
    METHOD_PARSE_INT     = 1015,
    METHOD_PARSE_FLOAT   = 1016,
    METHOD_ASSIGN        = 1022,
    METHOD_EVAL          = 1023,
    METHOD_TO_STRING     = 1024,
    METHOD_VALUE_OF      = 1025,
    METHOD_JOIN          = 1096,
    METHOD_REVERSE       = 1097,
    METHOD_SORT          = 1098,
    METHOD_JAVA_ENABLED  = 1110,
    METHOD_TAINT_ENABLED = 1111,
    METHOD_ESCAPE        = 1112,
    METHOD_UNESCAPE      = 1113,
    METHOD_TAINT         = 1114,
    METHOD_UNTAINT       = 1115,
    METHOD_IS_NAN        = 1116,
};

// The shared values, in the order JS_Init makes them (core/Engine.cpp has a row for
// each). Each holds one count owned by the engine.
enum SharedValueIndex : int32_t {
    SHARED_TRUE,
    SHARED_FALSE,
    SHARED_UNDEFINED,
    SHARED_NULL,
    SHARED_MINUS_ONE,
    SHARED_ONE,
    SHARED_ZERO,
    SHARED_EMPTY_STRING,
    SHARED_STRING_NAME,  // the type names typeName answers, from here on
    SHARED_BOOLEAN_NAME,
    SHARED_NUMBER_NAME,
    SHARED_NULL_NAME,
    SHARED_UNDEFINED_NAME,
    SHARED_OBJECT_NAME,
    SHARED_FUNCTION_NAME,
    SHARED_VALUE_COUNT,
};

// Behaviour core needs from the layers above it. JS_Init hands it in, so that core
// includes nothing of theirs; every entry is set before any value exists.
struct UpperLayerHooks {
    // front: whether the text starts the way a number literal does (a sign allowed)
    bool (*looksNumeric)(const char *text);
    // interp: the method code of a constructing function, and what its instances inherit
    int32_t (*constructorCode)(Value *constructor);
    ObjectValue *(*prototypeOf)(Value *constructor);
    // builtins: what new with a built-in constructor of that code does to the instance
    void (*fillFromConstructor)(ObjectValue *instance, int32_t code, ObjectValue *arguments);
};

// The limits a host sets (include/zemjs_ext.h); JS_Init puts back the defaults.
constexpr int32_t DEFAULT_CALL_DEPTH = 100000;
constexpr size_t DEFAULT_MEMORY_BUDGET = size_t(512) << 20;
constexpr uint32_t DEFAULT_LONGEST_STRING = uint32_t(1) << 28;
// Lengths are 32-bit and a buffer holds its terminator too, so no text is longer.
constexpr uint32_t LONGEST_STRING_POSSIBLE = 4294967294u;

struct EngineLimits {
    int32_t callDepth = DEFAULT_CALL_DEPTH;           // calls nested in one context
    size_t memoryBudget = DEFAULT_MEMORY_BUDGET;      // bytes the engine holds at once
    uint32_t longestString = DEFAULT_LONGEST_STRING;  // characters of one text
};

// Why a run must stop with a REPORT_LIMIT_REACHED report, each with the words its
// report starts with. The first reason noted in a run is the one reported.
enum LimitReason : int32_t {
    LIMIT_NONE          = 0,
    LIMIT_MEMORY        = 1,
    LIMIT_STRING_LENGTH = 2,
    LIMIT_CALL_DEPTH    = 3,
};
struct LimitRow {
    LimitReason reason;
    const char *words;
};
constexpr LimitRow limitRows[] = {
    {LIMIT_NONE,          ""},
    {LIMIT_MEMORY,        "out of memory"},
    {LIMIT_STRING_LENGTH, "string too long"},
    {LIMIT_CALL_DEPTH,    "too much recursion"},
};
constexpr bool limitRowsInOrder() {
    for (size_t i = 0; i < sizeof limitRows / sizeof limitRows[0]; ++i)
        if (limitRows[i].reason != LimitReason(i)) return false;
    return true;
}
static_assert(limitRowsInOrder(), "a limit row is missing or out of place");

struct EngineState {
    HostCallbacks host;
    EngineLimits limits;
    // Set by whatever refuses memory or a length, read by the frame loop after every
    // handler and by loading: a refusal is never taken for an absent value.
    LimitReason limitReached;
    UpperLayerHooks hooks;
    bool randomSeeded;
    // Free EvalFrame records, each linked to the next by its own next field alone: a
    // push takes the first, a finished frame goes in front.
    ListLink *freeFrames;
    int32_t framePoolRoom;           // frames the pool takes before released ones are freed; 0 before JS_Init
    NumberValue **numberPool;        // NUMBER_POOL_SIZE cells at most
    int32_t numberPoolCount;
    Value *constructorTable[JS_TYPE_COUNT];  // counted; code 2000 + type number
    Value *classObjectTable[JS_TYPE_COUNT];  // counted; null but for the class objects' types
    Value *methodTable[METHOD_COUNT];        // counted; code 1000 + index
    Value *shared[SHARED_VALUE_COUNT];       // counted; by SharedValueIndex
    SyntaxNode *builtinBody;         // the shared body of every built-in method object
    bool modalCallActive;            // alert, confirm or prompt is inside the host
};

// Hidden, so that the library reaches it directly rather than through its symbol table.
[[gnu::visibility("hidden")]] extern EngineState engine;

inline void noteLimitReached(LimitReason reason) {
    if (engine.limitReached == LIMIT_NONE) engine.limitReached = reason;
}

// A load or a run notes only refusals of its own: a run that a host callback
// interrupted to load or run something else gets its own reason back afterwards.
class LimitScope {
public:
    LimitScope() : outer(engine.limitReached) { engine.limitReached = LIMIT_NONE; }
    ~LimitScope() { engine.limitReached = outer; }
    LimitScope(const LimitScope &) = delete;
    LimitScope &operator=(const LimitScope &) = delete;

private:
    LimitReason outer;
};

// Each shared value with the engine's one count; a value that cannot be made leaves
// its slot null.
void createSharedValues();
// Destroys the shared values in the order they were made, whatever their counts.
void destroySharedValues();
