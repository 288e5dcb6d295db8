// interp/FunctionObject.h: the value of every function, and what a call needs of it.
// Three variants share one record: script functions (top-level definitions, and the
// shared built-in method and constructor objects, told apart by methodCode),
// functions compiled by the Function constructor, and handler functions loaded by the
// host. They differ only in `body` (the node a call runs) and `parameterName`.
// A function releases what it holds when it goes, the count on its Script included.
// Also here: the arguments object a call fills (bindArgument, activateArguments).
#pragma once
#include <cstdint>

#include "core/Cycles.h"
#include "core/Engine.h"
#include "core/ObjectValue.h"
#include "core/StringValue.h"
#include "core/Value.h"
#include "front/Script.h"

class EvalFrame;
class FunctionObject;
class SyntaxNode;

// The function goes, or its parameters change: the steps a recursion at once keeps
// of its body are dropped (interp/Recursion.cpp).
void forgetRecursion(FunctionObject *function);

// The most parameters a function's calls may bind at once.
constexpr int32_t PLAIN_PARAMETER_LIMIT = 8;

// The common record. Its own answers for `body` and `parameterName` are a handler's:
// a bare record runs the tree of the Script it holds and has no parameters.
class FunctionObject : public CollectableValue {
public:
    FunctionObject() = default;
    explicit FunctionObject(int32_t methodCode) : methodCode(methodCode) {}

    // "function NAME() {...}" for a script function with a name, else "function".
    // The text lives in one static buffer, valid until the next function's text.
    const char *toText() override;
    bool isFunction() override { return true; }
    StringValue *typeName() override { return sharedString(SHARED_FUNCTION_NAME); }
    Value *callable() override { return this; }
    // The prototype object, the own properties and the global object. The Script's
    // count is not a value's and stays until the function goes.
    void forEachReference(ReferenceVisitor &visitor) override {
        if (prototypeObject != nullptr) visitor.visit(prototypeObject);
        if (ownProperties != nullptr) visitor.visit(ownProperties);
        if (globalObject != nullptr) visitor.visit(globalObject);
    }
    void dropReferences() override {
        // Through assignReference, never by destroying them here: releaseValue queues
        // what this lets go of, so a long chain of functions and objects is freed in a
        // loop instead of by recursion.
        assignReference(prototypeObject, nullptr);
        assignReference(ownProperties, nullptr);
        assignReference(globalObject, nullptr);
    }

    // The syntax node a call runs, or null: a call of a function without a body runs
    // nothing. A handler: the body of its definition, else its Script's tree (the
    // block of a function root).
    virtual SyntaxNode *body();
    // The text of the n-th parameter, counting from 1, or null. A handler has none.
    virtual const char *parameterName(int32_t n);
    // The parameter node after the given one (the first for null), or null past the
    // last: a call binding its arguments in turn steps through them in this way.
    // Whatever its text, a node stands for one position.
    virtual SyntaxNode *parameterAfter(SyntaxNode *previous);
    // The parameter nodes in order, as parameterAfter steps through them, when there are
    // at most limit; else -1. A call at once asks for them all at once.
    virtual int32_t parameterNodes(SyntaxNode **nodes, int32_t limit);

    // The object whose properties instances of this function inherit: its own
    // prototype object, else for a built-in constructor the class object of its type
    // number when that slot holds an object, else none.
    ObjectValue *prototype() const {
        if (prototypeObject != nullptr) return prototypeObject;
        int32_t typeNumber = methodCode - CONSTRUCTOR_CODE_BASE;
        if (typeNumber < 0 || typeNumber >= JS_TYPE_COUNT) return nullptr;
        Value *classObject = engine.classObjectTable[typeNumber];
        if (classObject == nullptr || !classObject->isObject()) return nullptr;
        return static_cast<ObjectValue *>(classObject);
    }

    // Whether a call running body (what body() answered) needs variables of its own.
    // Only a var statement or a for-in, at any depth, makes one; a body without
    // either runs with none, which reads and stores exactly as an empty object would.
    // Known, and kept, once the parser has left the body for good; until then the
    // answer is yes. A built-in body needs them only for eval's text; no body, never.
    bool needsLocals(SyntaxNode *body);

    // The host took back the memory of the Script's tree: node must not be touched.
    bool treeDiscarded() const { return script != nullptr && (script->detached || script->root == nullptr); }

    int32_t methodCode = 0;                 // 0 script, 1000-1116 method, 2000-2033 constructor
    ObjectValue *prototypeObject = nullptr; // counted
    ObjectValue *ownProperties = nullptr;   // counted
    SyntaxNode *node = nullptr;             // not counted: lives in script's tree
    Script *script = nullptr;               // one count on the Script's own counter
    Value *globalObject = nullptr;          // counted
    int8_t localsNeeded = -1;               // needsLocals' answer once known, else -1
    // Whether every parameter is plain for a call at once (interp/Expressions.cpp,
    // calleeAtOnce), once known, else -1; when it is, their texts, which live in the
    // tree (read only while body() answers one).
    int8_t parametersPlain = -1;
    int8_t plainCount = 0;
    // Whether a recursion at once takes the body (interp/Recursion.cpp), once known,
    // else -1; when it does, the place of its steps while they are kept, else -1.
    int8_t recursionShape = -1;
    int8_t recursionPlace = -1;
    const char *plainTexts[PLAIN_PARAMETER_LIMIT] = {};

protected:
    ~FunctionObject() override {
        if (recursionPlace >= 0) forgetRecursion(this);
        FunctionObject::dropReferences();
        // The Script keeps its own count apart from values: this gives back the one
        // the function took, and the last holder frees its tree.
        if (script != nullptr) releaseScript(script);
        script = nullptr;
    }
};

// A value that isFunction() answered for.
inline FunctionObject *asFunction(Value *value) { return static_cast<FunctionObject *>(value); }

// A function defined in script text, or a shared built-in object (methodCode set,
// nothing else). A built-in method runs the shared built-in body; a constructor has
// no body; a script function runs the last child of its definition (the block).
// Parameters are the definition's second child: one identifier, or a comma list.
class ScriptFunction : public FunctionObject {
public:
    explicit ScriptFunction(int32_t methodCode = 0) : FunctionObject(methodCode) {}
    SyntaxNode *body() override;
    const char *parameterName(int32_t n) override;
    SyntaxNode *parameterAfter(SyntaxNode *previous) override;
    int32_t parameterNodes(SyntaxNode **nodes, int32_t limit) override;

protected:
    ~ScriptFunction() override = default;
};

// Compiled from text by the Function constructor; runs like a script function.
class ConstructedFunction final : public ScriptFunction {
protected:
    ~ConstructedFunction() override = default;
};

// Loaded by the host for an event, or copied from a function stored into an event
// property. Runs what the common record runs.
class HandlerFunction final : public FunctionObject {
public:
    explicit HandlerFunction(int32_t methodCode) : FunctionObject(methodCode) {}

protected:
    ~HandlerFunction() override = default;
};

// Each maker answers a function with count 0, or null when memory is refused.

// A top-level definition of the script: empty prototype and own-properties objects,
// a count on the Script and on the global object.
ScriptFunction *newScriptFunction(SyntaxNode *definition, Script *script, Value *globalObject);
// A shared built-in method (1000 to 1116) or constructor (2000 to 2033) object.
ScriptFunction *newBuiltinFunction(int32_t methodCode);
// A handler for the tree of script (which gains a count); the global object counted.
HandlerFunction *newHandlerFunction(int32_t methodCode, Script *script, Value *globalObject);
// A handler with the function's code, global object, node, own properties and Script,
// and as its prototype object the function's prototype.
HandlerFunction *copyAsHandler(FunctionObject *function);

// The Function constructor: the text is parsed, whole, as the body of a function
// without a name into a Script of its own. A text that does not parse (the parser has
// reported it) leaves a function without a node: it runs nothing and prints as
// "function".
ConstructedFunction *compileFunction(const char *text, Value *globalObject);
// Appends a parameter to a compiled function; nothing for one without a node.
void addParameter(FunctionObject *function, const char *name);

// Appends the value under the parameter's name (or the empty name) to the arguments
// object the frame prepares, making it on first use. False when memory is refused.
bool bindArgument(EvalFrame &frame, const char *name, Value *value);
// The prepared arguments object becomes the frame's arguments (none for a call
// without arguments).
void activateArguments(EvalFrame &frame);
