#include "interp/FunctionObject.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/ArrayObject.h"
#include "front/KindCodes.h"
#include "front/Parser.h"
#include "front/SyntaxNode.h"
#include "interp/EvalContext.h"
#include "interp/Handlers.h"

namespace {

// "function " + at most 1006 name characters + "() {...}" and the terminator.
constexpr size_t FUNCTION_TEXT_SIZE = 1024;
constexpr int FUNCTION_NAME_LIMIT = 1006;

char functionText[FUNCTION_TEXT_SIZE];

// A script function's prototype and own-properties objects start empty, and it keeps
// its global object. False when memory is refused.
bool giveScriptParts(FunctionObject *function, Value *globalObject) {
    assignReference(function->prototypeObject, newObject());
    assignReference(function->ownProperties, newObject());
    assignReference(function->globalObject, globalObject);
    return function->prototypeObject != nullptr && function->ownProperties != nullptr;
}

void holdScript(FunctionObject *function, Script *script) {
    if (script == nullptr) return;
    ++script->count;
    function->script = script;
}

// Whether the subtree of top holds a var statement or a for-in, the two that store a
// new name into a call's scopes; a walk without recursion.
bool declaresNames(SyntaxNode *top) {
    for (SyntaxNode *node = top; node != nullptr; node = nextInSubtree(node, top))
        if (node->kind == KIND_VAR || node->kind == KIND_FOR_IN) return true;
    return false;
}

// Whether the parser may still add to the subtree: its next node goes under the
// insertion point, which has left every construct it closed for good.
bool stillParsed(const Script *script, const SyntaxNode *top) {
    if (script == nullptr) return false;
    for (const SyntaxNode *node = script->insertionPoint; node != nullptr; node = node->parentNode())
        if (node == top) return true;
    return false;
}

// A function that could not be completed is let go of again: counting it once frees it.
template <class Function>
Function *discardFunction(Function *function) {
    releaseUnheld(function);
    return nullptr;
}

}  // namespace

const char *FunctionObject::toText() {
    if (methodCode != 0 || node == nullptr || treeDiscarded()) return "function";
    SyntaxNode *name = node->firstChild();
    if (name == nullptr || name->kind != KIND_IDENTIFIER || name->text == nullptr) return "function";
    // The name is cut, so the text fits whatever its length.
    snprintf(functionText, sizeof functionText, "function %.*s() {...}", FUNCTION_NAME_LIMIT, name->text);
    return functionText;
}

SyntaxNode *FunctionObject::body() {
    if (treeDiscarded()) return nullptr;
    if (node != nullptr) return node->lastChild();
    if (script == nullptr) return nullptr;
    if (script->root->kind == KIND_FUNCTION) return script->root->lastChild();
    return script->root;
}

bool FunctionObject::needsLocals(SyntaxNode *body) {
    if (body == nullptr) return false;
    // A built-in body evaluates no names; only eval's text runs in the call's own.
    if (body == engine.builtinBody) return methodCode == METHOD_EVAL;
    if (localsNeeded >= 0) return localsNeeded != 0;
    if (stillParsed(script, body)) return true;
    localsNeeded = declaresNames(body) ? 1 : 0;
    return localsNeeded != 0;
}

const char *FunctionObject::parameterName(int32_t) { return nullptr; }

SyntaxNode *FunctionObject::parameterAfter(SyntaxNode *) { return nullptr; }

int32_t FunctionObject::parameterNodes(SyntaxNode **, int32_t) { return 0; }

SyntaxNode *ScriptFunction::body() {
    // Built-in methods share one body, whose handler dispatches on the code;
    // constructors have none.
    if (methodCode != 0) return methodCode < CONSTRUCTOR_CODE_BASE ? engine.builtinBody : nullptr;
    if (node == nullptr || treeDiscarded()) return nullptr;
    return node->lastChild();
}

const char *ScriptFunction::parameterName(int32_t n) {
    if (n < 1) return nullptr;
    SyntaxNode *parameter = parameterAfter(nullptr);
    for (int32_t i = 1; parameter != nullptr && i < n; ++i) parameter = parameterAfter(parameter);
    return parameter != nullptr ? parameter->text : nullptr;
}

SyntaxNode *ScriptFunction::parameterAfter(SyntaxNode *previous) {
    // Checked before previous is touched: it may lie in a tree the host took back.
    if (node == nullptr || treeDiscarded()) return nullptr;
    SyntaxNode *name = node->firstChild();
    SyntaxNode *parameters = name != nullptr ? name->nextSibling() : nullptr;
    if (parameters == nullptr) return nullptr;
    if (parameters->kind == KIND_COMMA) return previous == nullptr ? parameters->firstChild() : previous->nextSibling();
    // A single parameter is the identifier itself; an empty list or the body block
    // in its place has no text.
    return previous == nullptr ? parameters : nullptr;
}

int32_t ScriptFunction::parameterNodes(SyntaxNode **nodes, int32_t limit) {
    SyntaxNode *first = parameterAfter(nullptr);
    if (first == nullptr) return 0;
    // The list's nodes follow one another, as parameterAfter steps.
    bool listed = first->parentNode() != nullptr && first->parentNode()->kind == KIND_COMMA;
    int32_t count = 0;
    for (SyntaxNode *parameter = first; parameter != nullptr; parameter = listed ? parameter->nextSibling() : nullptr) {
        if (count == limit) return -1;
        nodes[count++] = parameter;
    }
    return count;
}

ScriptFunction *newScriptFunction(SyntaxNode *definition, Script *script, Value *globalObject) {
    ScriptFunction *function = new (std::nothrow) ScriptFunction;
    if (function == nullptr) return nullptr;
    function->node = definition;
    holdScript(function, script);
    if (!giveScriptParts(function, globalObject)) return discardFunction(function);
    return function;
}

ScriptFunction *newBuiltinFunction(int32_t methodCode) { return new (std::nothrow) ScriptFunction(methodCode); }

HandlerFunction *newHandlerFunction(int32_t methodCode, Script *script, Value *globalObject) {
    HandlerFunction *handler = new (std::nothrow) HandlerFunction(methodCode);
    if (handler == nullptr) return nullptr;
    holdScript(handler, script);
    assignReference(handler->globalObject, globalObject);
    return handler;
}

HandlerFunction *copyAsHandler(FunctionObject *function) {
    if (function == nullptr) return nullptr;
    HandlerFunction *handler = newHandlerFunction(function->methodCode, function->script, function->globalObject);
    if (handler == nullptr) return nullptr;
    handler->node = function->node;
    assignReference(handler->ownProperties, function->ownProperties);
    assignReference(handler->prototypeObject, function->prototype());
    return handler;
}

ConstructedFunction *compileFunction(const char *text, Value *globalObject) {
    ConstructedFunction *function = new (std::nothrow) ConstructedFunction;
    if (function == nullptr) return nullptr;
    if (!giveScriptParts(function, globalObject)) return discardFunction(function);
    Script *script = newScript(true, 0);
    if (script == nullptr) return discardFunction(function);
    holdScript(function, script);

    // The text is the body block of a function root; the parser opens nothing else.
    SyntaxNode *root = script->root;
    root->kind = KIND_FUNCTION;
    if (!openBlock(script, KIND_BLOCK)) return function;
    const char *source = text != nullptr ? text : "";
    const char *cursor = source;
    if (parseText(script, cursor, source + strlen(source), false) != STATUS_COMPLETE) return function;

    // Name, block: the name is empty, so the function prints as "function () {...}".
    SyntaxNode *name = newNode(script, KIND_IDENTIFIER, "", 0);
    if (name == nullptr) return function;
    name->placeBefore(root->firstChild());
    function->node = root;
    return function;
}

void addParameter(FunctionObject *function, const char *name) {
    if (function == nullptr || function->node == nullptr || function->treeDiscarded() || name == nullptr) return;
    SyntaxNode *definition = function->node;
    SyntaxNode *first = definition->firstChild();
    if (first == nullptr) return;
    SyntaxNode *list = nullptr;
    if (definition->childCount() == 3) {
        list = first->nextSibling();
    } else {
        list = newNode(function->script, KIND_COMMA, nullptr, 0);
        if (list == nullptr) return;
        list->placeAfter(first);
    }
    SyntaxNode *parameter = newNode(function->script, KIND_IDENTIFIER, name, strlen(name));
    if (parameter != nullptr) parameter->appendTo(list);
    function->parametersPlain = -1;  // asked again with the new one
    forgetRecursion(function);
}

// Only bindArgument fills the field.
bool bindArgument(EvalFrame &frame, const char *name, Value *value) {
    return bindArgumentInto(frame.pendingArguments, name, value);
}

void activateArguments(EvalFrame &frame) {
    if (frame.pendingArguments != nullptr) endArguments(static_cast<ArrayObject *>(frame.pendingArguments));
    if (frame.heldScopes & HOLD_ARGUMENTS) releaseArguments(frame.arguments);
    frame.arguments = frame.pendingArguments;  // the count moves with it
    frame.heldScopes |= HOLD_ARGUMENTS;
    frame.pendingArguments = nullptr;
}
