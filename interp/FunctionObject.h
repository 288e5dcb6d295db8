// interp/FunctionObject.h: the value of every function: script functions, the shared
// built-in method and constructor objects (told apart by methodCode) and handler
// functions. This is the common record and the answers every variant shares; the
// variants add what a call runs. A function releases what it holds when it goes.
#pragma once
#include <cstdint>

#include "api/Engine.h"
#include "api/Script.h"
#include "core/ObjectValue.h"
#include "core/Value.h"

class SyntaxNode;

class FunctionObject : public Value {
public:
    FunctionObject() = default;
    explicit FunctionObject(int32_t methodCode) : methodCode(methodCode) {}

    const char *toText() override { return "function"; }
    bool isFunction() override { return true; }
    StringValue *typeName() override { return engine.shared.functionName; }
    Value *callable() override { return this; }

    // The object whose properties instances of this function inherit: its own
    // prototype object, else for a built-in constructor the class object of its type
    // number when that slot holds an object, else none.
    ObjectValue *prototype() const {
        if (prototypeObject != nullptr) return prototypeObject;
        int32_t typeNumber = methodCode - CONSTRUCTOR_CODE_BASE;
        if (typeNumber < 0 || typeNumber >= TYPE_NUMBER_COUNT) return nullptr;
        Value *classObject = engine.classObjectTable[typeNumber];
        if (classObject == nullptr || !classObject->isObject()) return nullptr;
        return static_cast<ObjectValue *>(classObject);
    }

    int32_t methodCode = 0;                 // 0 script, 1000-1116 method, 2000-2033 constructor
    ObjectValue *prototypeObject = nullptr; // counted
    ObjectValue *ownProperties = nullptr;   // counted
    SyntaxNode *node = nullptr;             // not counted: lives in script's tree
    Script *script = nullptr;               // one count on the Script's own counter
    Value *globalObject = nullptr;          // counted

protected:
    ~FunctionObject() override {
        // Through assignReference, never by destroying them here: releaseValue queues
        // what this lets go of, so a long chain of functions and objects is freed in a
        // loop instead of by recursion.
        assignReference(prototypeObject, nullptr);
        assignReference(ownProperties, nullptr);
        assignReference(globalObject, nullptr);
        // The Script keeps its own count apart from values: this gives back the one
        // the function took, and the last holder frees its tree.
        if (script != nullptr) releaseScript(script);
        script = nullptr;
    }
};
