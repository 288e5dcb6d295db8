// api/Engine.h: the one engine instance, made by JS_Init and freed by JS_Destroy:
// the host callbacks, the pools, the tables of built-in objects and the shared values.
// Everything lives in static storage and is used from the host's thread only.
#pragma once
#include "core/List.h"
#include "zemjs.h"

struct Value;
class NumberValue;
class BooleanValue;
class NullValue;
class UndefinedValue;
class StringValue;
class SyntaxNode;

struct HostCallbacks {
    HostGetValueFn getValue;        // may be null: reads as "no value"
    HostGetObjectFn getObject;      // may be null
    HostSetValueFn setValue;        // may be null
    HostCallMethodFn callMethod;    // required before a script calls a host method
    HostAllocateFn allocate;        // required before a host-memory Script is loaded
    HostReportErrorFn reportError;  // may be null
};

constexpr int32_t TYPE_NUMBER_COUNT = 34;
constexpr int32_t METHOD_COUNT = 117;

// Each holds one count owned by the engine.
struct SharedValues {
    BooleanValue *trueValue;
    BooleanValue *falseValue;
    UndefinedValue *undefinedValue;
    NullValue *nullValue;
    NumberValue *minusOne;
    NumberValue *one;
    NumberValue *zero;
    StringValue *emptyString;
    StringValue *stringName;
    StringValue *booleanName;
    StringValue *numberName;
    StringValue *nullName;
    StringValue *undefinedName;
    StringValue *objectName;
    StringValue *functionName;
};

struct EngineState {
    HostCallbacks host;
    bool randomSeeded;
    ListHead *framePool;             // free EvalFrame records
    NumberValue **numberPool;        // NUMBER_POOL_SIZE cells at most
    int32_t numberPoolCount;
    Value *constructorTable[TYPE_NUMBER_COUNT];  // counted; code 2000 + type number
    Value *classObjectTable[TYPE_NUMBER_COUNT];  // counted; null but for 2, 3, 4, 7, 8
    Value *methodTable[METHOD_COUNT];            // counted; code 1000 + index
    SharedValues shared;
    SyntaxNode *builtinBody;         // the shared body of every built-in method object
    bool modalCallActive;            // alert, confirm or prompt is inside the host
};

extern EngineState engine;

// api/Objects.cpp: gives back the answers the value-reading exports keep until their
// next call, so that JS_Destroy frees them with everything else.
void releaseKeptAnswers();
