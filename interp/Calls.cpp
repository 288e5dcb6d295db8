// The handlers of calls, argument lists, `new` and the shared body of the built-in
// methods. A call does not recurse: its frame prepares the callee's scopes in its own
// fields and descends into the callee's body as if it were a child; when the body
// finishes, or a return unwinds to the call frame, the call is revisited and
// finishes with the call's value.
// A returned node that is not a child of the call may lie in the tree of a Script an
// eval ran and has already freed (a return in the eval text), so the call handler
// only ever compares it with nodes it knows to be alive, and never reads it.

#include <cstdint>

#include "core/ArrayObject.h"
#include "core/Engine.h"
#include "core/ObjectValue.h"
#include "core/Value.h"
#include "front/KindCodes.h"
#include "front/SyntaxNode.h"
#include "interp/EvalContext.h"
#include "interp/FunctionObject.h"
#include "interp/Handlers.h"

namespace {

// The function a held callee value calls, or null.
FunctionObject *calledFunction(Value *callee) {
    Value *function = callee != nullptr ? callee->callable() : nullptr;
    return function != nullptr ? asFunction(function) : nullptr;
}

bool isUnderNew(const EvalFrame &frame) {
    SyntaxNode *parent = frame.node->parentNode();
    return parent != nullptr && parent->kind == KIND_NEW;
}

// Image instances are the host's; the answer, if any, is the new object.
Outcome constructImage(EvalContext &context, EvalFrame &frame) {
    if (engine.host.callMethod == nullptr) return finishWithout(frame);
    int32_t handle = interpreterHooks.hostHandleOf(context.globalObject);
    intptr_t scratchWord = 0;
    int32_t scratchOut = 0;
    Value *image = engine.host.callMethod(handle, handle, JS_CONSTRUCTOR_IMAGE, frame.arguments, &scratchWord, &scratchOut);
    return image != nullptr ? finishWith(frame, image) : finishWithout(frame);
}

// The constructions that never run a body: Image by the host, Array from the
// arguments. False for every other constructor.
bool constructsWithoutBody(EvalContext &context, EvalFrame &frame, FunctionObject *function, Outcome &outcome) {
    if (function->methodCode == JS_CONSTRUCTOR_IMAGE) {
        outcome = constructImage(context, frame);
        return true;
    }
    if (function->methodCode == CONSTRUCTOR_ARRAY) {
        outcome = finishWithNew(frame, arrayFromArguments(asObject(frame.arguments)));
        return true;
    }
    return false;
}

// The frame's variables for running body: a fresh object when the body needs one,
// else none. False when memory is refused.
bool giveLocals(EvalFrame &frame, FunctionObject *function, SyntaxNode *body) {
    ObjectValue *locals = nullptr;
    if (function->needsLocals(body)) {
        locals = newObject();
        if (locals == nullptr) return false;
    }
    setScope(frame, frame.locals, HOLD_LOCALS, locals);
    return true;
}

// A new instance of the function becomes the frame's this (and the body's); the body
// runs in fresh locals. Without a body the instance is the answer at once.
Outcome constructAndRun(EvalFrame &frame, FunctionObject *function) {
    ObjectValue *instance = newObject(function, asObject(frame.arguments));
    if (instance == nullptr) return failAt(frame, FAIL_NOT_MADE);
    setScope(frame, frame.thisObject, HOLD_THIS, instance);
    SyntaxNode *body = function->body();
    if (!giveLocals(frame, function, body)) return failAt(frame, FAIL_NOT_MADE);
    if (body == nullptr) return finishWith(frame, frame.thisObject);
    return descendIntoBody(frame, body, function, frame.thisObject, frame.locals);
}

void switchGlobal(EvalContext &context, EvalFrame &frame, Value *globalObject) {
    // A call within one window, the usual case, has nothing to switch: the frame keeps
    // sharing the global object its parent holds.
    if (globalObject == frame.globalObject && globalObject == context.globalObject) return;
    setScope(frame, frame.globalObject, HOLD_GLOBAL, globalObject);
    assignReference(context.globalObject, globalObject);
}

// The arguments are bound: the callee's scopes are prepared in this frame and its
// body entered.
Outcome enterCallee(EvalContext &context, EvalFrame &frame) {
    FunctionObject *function = calledFunction(frame.heldValue);
    if (function == nullptr) return failAt(frame, FAIL_NOT_CALLABLE);
    SyntaxNode *callee = frame.node->firstChild();
    Value *receiver = callee->kind == KIND_IDENTIFIER ? nullptr : frame.operand1;
    // A plain call inside `with` runs with the with object as this.
    if (receiver == nullptr) receiver = frame.withObject;
    activateArguments(frame);

    // The frame's this is the body's from here on, so a second run of the body (form
    // reset and submit) sees the same one.
    bool constructs = function->methodCode >= CONSTRUCTOR_CODE_BASE || isUnderNew(frame);
    if (constructs) {
        Outcome outcome = finishWithout(frame);
        if (constructsWithoutBody(context, frame, function, outcome)) return outcome;
        ObjectValue *instance = newObject(function, asObject(frame.arguments));
        if (instance == nullptr) return failAt(frame, FAIL_NOT_MADE);
        setScope(frame, frame.thisObject, HOLD_THIS, instance);
    } else if (receiver != nullptr && receiver->isTyped() && receiver->typeNumber() == JS_TYPE_WINDOW) {
        // A method of another window runs against that window; this stays unset.
        switchGlobal(context, frame, receiver);
        setScope(frame, frame.thisObject, HOLD_THIS, nullptr);
    } else {
        setScope(frame, frame.thisObject, HOLD_THIS, receiver);
    }

    SyntaxNode *body = function->body();
    if (!giveLocals(frame, function, body)) return failAt(frame, FAIL_NOT_MADE);
    clearFrame(&frame, false);
    if (function->globalObject != nullptr) switchGlobal(context, frame, function->globalObject);

    if (body == nullptr) return constructs ? finishWith(frame, frame.thisObject) : finishWithout(frame);
    return descendIntoBody(frame, body, function, frame.thisObject, frame.locals);
}

// The body is done: it ended, a return reached this frame, or a built-in answered.
Outcome leaveCallee(EvalFrame &frame, SyntaxNode *returned) {
    if (isUnderNew(frame)) return finishWith(frame, frame.thisObject);
    FunctionObject *function = calledFunction(frame.heldValue);
    SyntaxNode *body = function != nullptr ? function->body() : nullptr;
    // A body block that runs out has delivered its last statement's value, which is
    // not the call's: that gives undefined. A return, and a built-in, deliver the
    // value itself.
    bool ranOut = returned == body && body != nullptr && body->kind != KIND_NATIVE_BODY;
    Value *value = ranOut || frame.operand1 == nullptr ? sharedUndefined() : frame.operand1;

    // Form reset and submit: when the built-in handed back a handler script that
    // returned true, the built-in runs a second time.
    bool formMethod = function != nullptr &&
                      (function->methodCode == JS_METHOD_RESET || function->methodCode == JS_METHOD_SUBMIT);
    if (formMethod && body != nullptr && returned != body && value->toBoolean()) {
        clearFrame(&frame, false);
        return descendIntoBody(frame, body, function, frame.thisObject, frame.locals);
    }
    return finishWith(frame, value);
}

}  // namespace

Outcome handleCall(EvalContext &context, EvalFrame &frame, SyntaxNode *returned) {
    SyntaxNode *callee = frame.node->firstChild();
    if (callee == nullptr) return failAt(frame, FAIL_MISSING_CHILD);
    SyntaxNode *argumentList = callee->nextSibling();

    if (returned == nullptr) {
        if (callee->kind != KIND_IDENTIFIER) return descendInto(frame, callee, REFERENCE_TARGET);
        // A name is resolved at once: no receiver.
        assignReference(frame.heldValue, resolveIdentifier(callee, frame, context.globalObject));
        return descendInto(frame, argumentList, REFERENCE_VALUE);
    }

    if (returned == callee) {
        // A member callee handed up its receiver and the member's name or key.
        if (frame.operand1 == nullptr) return failAtNode(callee, FAIL_MISSING_VALUE);
        if (frame.operand1->isString()) {
            // A String method comes with the method it read, and runs on the string
            // itself (handleMember).
            if (frame.heldValue != nullptr) return descendInto(frame, argumentList, REFERENCE_VALUE);
            if (wrapPrimitive(context, frame) == nullptr) return failAt(frame, FAIL_NOT_MADE);
        }
        Value *receiver = frame.operand1;
        if (!receiver->isObject()) return failAt(frame, FAIL_NOT_AN_OBJECT);
        // A function's member hands on the method it read already (handleMember).
        if (frame.heldValue != nullptr) return descendInto(frame, argumentList, REFERENCE_VALUE);
        Value *method = nullptr;
        if (frame.nameNode != nullptr) {
            method = receiver->getKnownProperty(frame.nameNode->text, nameIndexOf(frame.nameNode), memberCache(frame.nameNode));
        } else {
            if (frame.operand2 == nullptr) return failAt(frame, FAIL_MISSING_VALUE);
            method = asObject(receiver)->getByValue(frame.operand2);
        }
        assignReference(frame.heldValue, method);
        return descendInto(frame, argumentList, REFERENCE_VALUE);
    }

    // A call has two children, the callee and the argument list.
    if (returned == argumentList) return enterCallee(context, frame);
    return leaveCallee(frame, returned);
}

// The argument list of a call: each value is bound into the call frame's prepared
// arguments object as it comes. For write and writeln an object argument with a
// script toString is passed as what that toString returns.

namespace {

// The next argument's value is final: it is bound. The arguments are bound in order,
// one each, so the count so far gives the position and the parameter of the last one
// leads to this one's, without walking over the earlier ones again.
bool bindNext(EvalFrame &callFrame, int32_t &bound, SyntaxNode *&lastParameter, Value *value) {
    int32_t position = bound + 1;
    FunctionObject *function = calledFunction(callFrame.heldValue);
    SyntaxNode *parameter = nullptr;
    if (function != nullptr && (position == 1 || lastParameter != nullptr))
        parameter = function->parameterAfter(position == 1 ? nullptr : lastParameter);
    const char *name = parameter != nullptr ? parameter->text : nullptr;
    if (!bindArgument(callFrame, name, value)) return false;
    bound = position;
    lastParameter = parameter;
    return true;
}

// The argument's value is final: bind it and go on with the next argument.
Outcome bindAndContinue(EvalFrame &frame, EvalFrame &callFrame, SyntaxNode *argument, Value *value) {
    if (!bindNext(callFrame, frame.argumentsBound, frame.lastParameter, value)) return failAt(frame, FAIL_NOT_MADE);
    SyntaxNode *next = argument->nextSibling();
    if (next == nullptr) return finishWith(frame, frame.operand1);
    clearFrame(&frame, false);
    return descendInto(frame, next, REFERENCE_VALUE);
}

// The script toString an argument of write or writeln is converted by, or null.
FunctionObject *convertingToString(Value *value) {
    Value *method = asObject(value)->getProperty("toString");
    FunctionObject *function = calledFunction(method);
    if (function == nullptr || function->methodCode != 0) return nullptr;
    return function;
}

}  // namespace

bool convertsArguments(EvalFrame &callFrame) {
    FunctionObject *function = calledFunction(callFrame.heldValue);
    return function != nullptr && (function->methodCode == JS_METHOD_WRITE || function->methodCode == JS_METHOD_WRITELN);
}

bool bindArguments(EvalFrame &callFrame, Value *const *values, int32_t count) {
    int32_t bound = 0;
    SyntaxNode *lastParameter = nullptr;
    for (int32_t i = 0; i < count; ++i)
        if (!bindNext(callFrame, bound, lastParameter, values[i])) return false;
    return true;
}

Outcome handleArgumentList(EvalContext &, EvalFrame &frame, SyntaxNode *returned) {
    EvalFrame *callFrame = frameBelow(frame);
    if (callFrame == nullptr || callFrame->node != frame.node->parentNode()) return failAt(frame, FAIL_NO_CALL_FRAME);

    if (returned == nullptr) {
        frame.convertArguments = convertsArguments(*callFrame);
        SyntaxNode *first = frame.node->firstChild();
        if (first == nullptr) return finishWithout(frame);
        return descendInto(frame, first, REFERENCE_VALUE);
    }

    if (frame.operand1 == nullptr) return failAt(frame, FAIL_MISSING_VALUE);
    if (frame.savedArgument != nullptr) {
        // A toString body is done: operand1 is what a return in it delivered, or
        // still the object itself.
        SyntaxNode *argument = frame.savedArgument;
        frame.savedArgument = nullptr;
        assignReference(frame.heldValue, nullptr);
        return bindAndContinue(frame, *callFrame, argument, frame.operand1);
    }

    Value *value = frame.operand1;
    if (frame.convertArguments && value->isObject()) {
        FunctionObject *toString = convertingToString(value);
        SyntaxNode *body = toString != nullptr ? toString->body() : nullptr;
        if (body != nullptr) {
            ObjectValue *locals = newObject();
            if (locals == nullptr) return failAt(frame, FAIL_NOT_MADE);
            // The function is held while its body runs (the body may overwrite the
            // property that held it), and the locals in operand2: with both operands
            // taken, the value the body block ends with is dropped and operand1 still
            // holds the object.
            assignReference(frame.heldValue, toString);
            pushOperand(&frame, locals);
            frame.savedArgument = returned;
            return descendIntoBody(frame, body, toString, value, locals);
        }
    }
    return bindAndContinue(frame, *callFrame, returned, value);
}

Outcome handleNew(EvalContext &context, EvalFrame &frame, SyntaxNode *returned) {
    SyntaxNode *child = frame.node->firstChild();
    if (child == nullptr) return failAt(frame, FAIL_MISSING_CHILD);
    if (returned != nullptr) {
        // The instance, whatever the body returned: with an argument list the call
        // answers it, else this frame made it. A return inside the constructor stops
        // at this frame like at a call.
        if (child->kind == KIND_CALL && frame.operand1 != nullptr) return finishWith(frame, frame.operand1);
        return finishWith(frame, frame.thisObject);
    }
    if (child->kind == KIND_CALL) return descendInto(frame, child, REFERENCE_VALUE);
    if (child->kind != KIND_IDENTIFIER) return failAt(frame, FAIL_BAD_SHAPE);

    // `new X` without an argument list: only the global object is asked for X, and
    // the construction takes the arguments of the enclosing call.
    Value *found = context.globalObject != nullptr ? context.globalObject->getProperty(child->text) : nullptr;
    if (found == nullptr || !found->isFunction()) {
        releaseUnheld(found);  // a host value read for the question is held by nobody
        return failAt(frame, FAIL_NOT_A_CONSTRUCTOR);
    }
    FunctionObject *function = asFunction(found);
    // Held while its body runs: the body may overwrite the name that held it.
    assignReference(frame.heldValue, function);
    Outcome outcome = finishWithout(frame);
    if (constructsWithoutBody(context, frame, function, outcome)) return outcome;
    return constructAndRun(frame, function);
}

Outcome handleNativeBody(EvalContext &context, EvalFrame &frame, SyntaxNode *returned) {
    // The root of an eval's Script is back.
    if (returned != nullptr) return finishWith(frame, frame.operand1);
    Script *script = nullptr;
    Value *result = interpreterHooks.callBuiltin(context, frame, &script);
    if (script == nullptr) return result != nullptr ? finishWith(frame, result) : finishWithout(frame);
    // The Script comes with the count the dispatcher gave it. It runs in this frame's
    // scopes: the call's fresh locals, its arguments, the global object.
    holdEvalScript(frame, script);
    releaseUnheld(result);
    return descendInto(frame, script->root, REFERENCE_VALUE);
}
