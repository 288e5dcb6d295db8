// The statement handlers. A loop's frame stays on the stack and is revisited each
// time one of its children finishes; break, continue and return discard frames from
// the top and revisit a frame further down with a node of their choice.

#include <cstdint>

#include "core/ObjectValue.h"
#include "core/Value.h"
#include "front/KindCodes.h"
#include "front/SyntaxNode.h"
#include "interp/EvalContext.h"
#include "interp/FunctionObject.h"
#include "interp/Handlers.h"

namespace {

// The properties of a for-in's iteration record, kept in the loop frame's heldValue.
constexpr const char *RECORD_OBJECT = "1";   // the object enumerated
constexpr const char *RECORD_CURRENT = "2";  // the current name, or the shared null

// What a statement takes as the object of a with or a for-in: an object, or for a
// function its own properties, else its prototype. Null when there is none.
ObjectValue *objectToVisit(Value *value) {
    if (value == nullptr) return nullptr;
    if (value->isFunction()) {
        FunctionObject *function = static_cast<FunctionObject *>(value);
        return function->ownProperties != nullptr ? function->ownProperties : function->prototype();
    }
    return value->isObject() ? asObject(value) : nullptr;
}

// The next child after returned, or the first one on a first visit.
SyntaxNode *nextChild(EvalFrame &frame, SyntaxNode *returned) {
    if (returned == nullptr) return frame.node->firstChild();
    return returned->parentNode() == frame.node ? returned->nextSibling() : nullptr;
}

}  // namespace

Outcome handleSequence(EvalContext &, EvalFrame &frame, SyntaxNode *returned) {
    SyntaxNode *next = nextChild(frame, returned);
    if (next != nullptr) {
        if (returned != nullptr) clearFrame(&frame, false);
        return descendInto(frame, next);
    }
    // At the bottom of the stack the value of the last statement is the run's final
    // value, and the frame stays so that the context can run again. An empty script
    // completes the same way, with no value.
    if (frameBelow(frame) == nullptr) return completeWith(frame.operand1);
    return finishWith(frame, frame.operand1);
}

// Empty statements, and function definitions anywhere: only the top-level ones are
// installed, when the context is made.
Outcome handleNothing(EvalContext &, EvalFrame &frame, SyntaxNode *) { return finishWithout(frame); }

// Declarations.

namespace {

// Whether the global object answers the name. A host value is read to tell, and
// comes back new, held by nobody: it is let go again.
bool globalHasName(Value *global, const char *name) {
    Value *found = global->getProperty(name);
    if (found == nullptr) return false;
    releaseUnheld(found);
    return true;
}

// Inside a call a declaration makes or resets a local holding null; at the top level
// an existing global keeps its value.
bool declare(EvalContext &context, EvalFrame &frame, const char *name) {
    if (frame.function != nullptr)
        return assignInFrameScopes(frame, name, sharedNull(), KIND_ASSIGN, true) != nullptr;
    Value *global = context.globalObject;
    if (global == nullptr) return false;
    if (globalHasName(global, name)) return true;
    return global->putProperty(name, sharedNull(), KIND_ASSIGN, true) != nullptr;
}

// A name of a declarator list. Deliberate: whether it exists is asked of the global
// object only, and the store does not create variables in a call, so inside a
// function a list declares globals unless the call already has the name.
bool declareInList(EvalContext &context, EvalFrame &frame, const char *name) {
    Value *global = context.globalObject;
    if (global == nullptr) return false;
    if (globalHasName(global, name)) return true;
    return assignName(name, sharedNull(), KIND_ASSIGN, frame, global) != nullptr;
}

}  // namespace

Outcome handleVar(EvalContext &context, EvalFrame &frame, SyntaxNode *returned) {
    if (returned != nullptr) return finishWith(frame, frame.operand1);
    SyntaxNode *declarator = frame.node->firstChild();
    if (declarator == nullptr) return failAt(frame, FAIL_MISSING_CHILD);
    if (declarator->kind == KIND_COMMA) return descendInto(frame, declarator);
    if (declarator->kind == KIND_IDENTIFIER) {
        if (!declare(context, frame, declarator->text)) return failAt(frame, FAIL_NOT_DECLARED);
        return finishWithout(frame);
    }
    SyntaxNode *name = declarator->firstChild();
    if (declarator->kind != KIND_ASSIGN || name == nullptr || name->kind != KIND_IDENTIFIER) return failAt(frame, FAIL_BAD_SHAPE);
    if (!declare(context, frame, name->text)) return failAt(frame, FAIL_NOT_DECLARED);
    return descendInto(frame, declarator);
}

Outcome handleDeclaratorList(EvalContext &context, EvalFrame &frame, SyntaxNode *returned) {
    // Bare names are declared in this same turn; only initialisers need a frame.
    for (SyntaxNode *child = nextChild(frame, returned); child != nullptr; child = child->nextSibling()) {
        if (child->previousSibling() != nullptr) clearFrame(&frame, false);
        if (child->kind == KIND_IDENTIFIER) {
            if (!declareInList(context, frame, child->text)) return failAt(frame, FAIL_NOT_DECLARED);
            continue;
        }
        SyntaxNode *name = child->firstChild();
        if (name != nullptr && name->kind == KIND_IDENTIFIER && !declareInList(context, frame, name->text))
            return failAt(frame, FAIL_NOT_DECLARED);
        return descendInto(frame, child);
    }
    return finishWith(frame, frame.operand1);
}

// Conditionals and loops.

Outcome handleIf(EvalContext &, EvalFrame &frame, SyntaxNode *returned) {
    SyntaxNode *condition = frame.node->firstChild();
    if (returned == nullptr) return descendInto(frame, condition);
    if (frame.operand1 == nullptr) return failAt(frame, FAIL_MISSING_VALUE);
    if (returned != condition) return finishWith(frame, frame.operand2);  // the condition stays in operand1
    SyntaxNode *thenStatement = condition->nextSibling();
    if (thenStatement == nullptr) return failAt(frame, FAIL_MISSING_CHILD);
    SyntaxNode *taken = branchTaken(condition, frame.operand1->toBoolean());
    if (taken == nullptr) return finishWithout(frame);
    return descendInto(frame, taken);
}

Outcome handleWhile(EvalContext &, EvalFrame &frame, SyntaxNode *returned) {
    SyntaxNode *condition = frame.node->firstChild();
    if (returned == nullptr) {
        if (condition == nullptr) return finishWithout(frame);
        return descendInto(frame, condition);
    }
    if (frame.operand1 == nullptr || condition == nullptr) return failAt(frame, FAIL_MISSING_VALUE);
    if (returned == condition) {
        SyntaxNode *body = condition->nextSibling();
        if (body == nullptr) return failAt(frame, FAIL_MISSING_CHILD);
        if (frame.operand1->toBoolean()) return descendInto(frame, body);
        return finishWithout(frame);
    }
    clearFrame(&frame, false);
    return descendInto(frame, condition);
}

Outcome handleFor(EvalContext &, EvalFrame &frame, SyntaxNode *returned) {
    SyntaxNode *initialiser = frame.node->firstChild();
    SyntaxNode *condition = initialiser != nullptr ? initialiser->nextSibling() : nullptr;
    SyntaxNode *step = condition != nullptr ? condition->nextSibling() : nullptr;
    if (step == nullptr) return failAt(frame, FAIL_MISSING_CHILD);
    SyntaxNode *body = step->nextSibling();

    if (returned == nullptr) return descendInto(frame, initialiser);
    if (returned == condition) {
        bool empty = condition->kind == KIND_EMPTY;
        if (frame.operand1 == nullptr && !empty) return failAt(frame, FAIL_MISSING_VALUE);
        // The condition that ended the loop is its value: a loop that ran out
        // delivers false.
        if (!empty && !frame.operand1->toBoolean()) return finishWith(frame, frame.operand1);
        if (body != nullptr) return descendInto(frame, body);
        clearFrame(&frame, false);
        return descendInto(frame, step);
    }
    clearFrame(&frame, false);
    if (returned == initialiser || returned == step) return descendInto(frame, condition);
    return descendInto(frame, step);
}

namespace {

// The loop variable's name: an identifier, or the one under `var`. Null for a member
// expression, which is stored through by evaluating it in reference mode.
const char *loopVariableName(SyntaxNode *variable) {
    if (variable->kind == KIND_IDENTIFIER) return variable->text;
    if (variable->kind == KIND_VAR && variable->firstChild() != nullptr) return variable->firstChild()->text;
    return nullptr;
}

bool setCurrentName(ObjectValue *record, Value *name) {
    if (record->putProperty(RECORD_CURRENT, name, KIND_ASSIGN, true) != nullptr) return true;
    releaseUnheld(name);
    return false;
}

// The first pass: the object is back and the record is made.
Outcome startForIn(EvalContext &context, EvalFrame &frame, SyntaxNode *variable, SyntaxNode *body) {
    ObjectValue *object = objectToVisit(frame.operand1);
    if (object == nullptr) return failAt(frame, FAIL_NOT_AN_OBJECT);
    ObjectValue *record = newObject();
    if (record == nullptr) return failAt(frame, FAIL_NOT_MADE);
    assignReference(frame.heldValue, record);
    if (record->putProperty(RECORD_OBJECT, object, KIND_ASSIGN, true) == nullptr ||
        record->putProperty(RECORD_CURRENT, sharedNull(), KIND_ASSIGN, true) == nullptr)
        return failAt(frame, FAIL_NOT_MADE);
    clearFrame(&frame, false);

    const char *name = loopVariableName(variable);
    // A member variable takes the general path, which asks for the first name. The
    // revisit must not look like a first visit, so without a body it names the loop.
    if (name == nullptr) return revisitWith(frame, body != nullptr ? body : frame.node);

    Value *first = object->nextPropertyName(nullptr);
    if (first == nullptr) return failAt(frame, FAIL_NOT_MADE);
    if (first->isNull()) return finishWith(frame, first);  // no own properties: the body never runs
    if (!setCurrentName(record, first)) return failAt(frame, FAIL_NOT_MADE);
    Value *stored = frame.function != nullptr
                        ? assignInFrameScopes(frame, name, first, KIND_ASSIGN, true)
                        : (context.globalObject != nullptr
                               ? context.globalObject->putProperty(name, first, KIND_ASSIGN, true)
                               : nullptr);
    if (stored == nullptr) return failAt(frame, FAIL_NOT_STORED);
    releaseUnheld(stored);  // a store into a host property answers a new text
    if (body == nullptr) {
        Value *last = object->lastPropertyName();
        if (last == nullptr) return failAt(frame, FAIL_NOT_MADE);
        return finishWith(frame, last);
    }
    return descendInto(frame, body);
}

// A member variable is back in reference mode: the current name is stored through it.
Outcome storeThroughVariable(EvalContext &context, EvalFrame &frame, SyntaxNode *variable, SyntaxNode *body) {
    ObjectValue *record = asObject(frame.heldValue);
    Value *current = record->getProperty(RECORD_CURRENT);
    if (current == nullptr) return failAt(frame, FAIL_NOT_MADE);
    Value *stored = nullptr;
    if (const char *name = loopVariableName(variable)) {
        stored = assignName(name, current, KIND_ASSIGN, frame, context.globalObject);
    } else {
        Value *object = frame.operand1;
        if (object == nullptr || !object->isObject()) return failAt(frame, FAIL_NOT_AN_OBJECT);
        if (frame.nameNode != nullptr)
            stored = asObject(object)->putProperty(frame.nameNode->text, current, KIND_ASSIGN, true);
        else if (frame.operand2 != nullptr)
            stored = asObject(object)->putByValue(frame.operand2, current, KIND_ASSIGN, true);
    }
    if (stored == nullptr) return failAt(frame, FAIL_NOT_STORED);
    releaseUnheld(stored);  // a store into a host property answers a new text
    clearFrame(&frame, false);
    return descendInto(frame, body);
}

// The body is back: on to the next own property after the current one, by its text,
// so a property removed meanwhile ends the enumeration.
Outcome continueForIn(EvalContext &context, EvalFrame &frame, SyntaxNode *variable, SyntaxNode *body) {
    if (frame.heldValue == nullptr) return failAt(frame, FAIL_NOT_MADE);
    ObjectValue *record = asObject(frame.heldValue);
    Value *object = record->getProperty(RECORD_OBJECT);
    Value *current = record->getProperty(RECORD_CURRENT);
    if (object == nullptr || current == nullptr || !object->isObject()) return failAt(frame, FAIL_NOT_MADE);
    Value *next = asObject(object)->nextPropertyName(current);
    if (next == nullptr) return failAt(frame, FAIL_NOT_MADE);
    if (next->isNull()) return finishWith(frame, current);  // the last name is the loop's value
    if (!setCurrentName(record, next)) return failAt(frame, FAIL_NOT_MADE);
    clearFrame(&frame, false);
    if (const char *name = loopVariableName(variable)) {
        // The answer of this store is ignored, as it always has been; a store into a
        // host property answers a new text, which is let go.
        releaseUnheld(assignName(name, next, KIND_ASSIGN, frame, context.globalObject));
        return descendInto(frame, body);
    }
    return descendInto(frame, variable, REFERENCE_TARGET);
}

}  // namespace

Outcome handleForIn(EvalContext &context, EvalFrame &frame, SyntaxNode *returned) {
    SyntaxNode *variable = frame.node->firstChild();
    SyntaxNode *object = variable != nullptr ? variable->nextSibling() : nullptr;
    if (object == nullptr) return failAt(frame, FAIL_MISSING_CHILD);
    SyntaxNode *body = object->nextSibling();

    if (returned == nullptr) return descendInto(frame, object, REFERENCE_VALUE);
    if (returned == object) {
        if (frame.operand1 == nullptr) return failAt(frame, FAIL_MISSING_VALUE);
        return startForIn(context, frame, variable, body);
    }
    if (returned == variable) return storeThroughVariable(context, frame, variable, body);
    return continueForIn(context, frame, variable, body);
}

Outcome handleWith(EvalContext &, EvalFrame &frame, SyntaxNode *returned) {
    SyntaxNode *object = frame.node->firstChild();
    if (returned == nullptr) return descendInto(frame, object);
    if (frame.operand1 == nullptr || object == nullptr) return failAt(frame, FAIL_MISSING_VALUE);
    if (returned != object) return finishWithout(frame);
    SyntaxNode *body = object->nextSibling();
    if (body == nullptr) return failAt(frame, FAIL_MISSING_CHILD);
    // Every name read in the body asks this object first; stores never go to it.
    ObjectValue *withObject = objectToVisit(frame.operand1);
    if (withObject == nullptr) return failAt(frame, FAIL_NOT_AN_OBJECT);
    return descendWithObject(frame, body, withObject);
}

// Unwinding statements.

// Without an enclosing loop every frame but the bottom one goes and the bottom one
// finishes too: the run ends with an empty stack.
Outcome handleBreak(EvalContext &context, EvalFrame &frame, SyntaxNode *) {
    Outcome finish = finishWithout(frame);
    SyntaxNode *lastDiscarded;
    discardFramesUntil(context, UNWIND_TO_LOOP, lastDiscarded);
    return finish;
}

// The loop goes on as if its body had finished without a value: a while loop tests
// its condition again, a for loop runs its step.
Outcome handleContinue(EvalContext &context, EvalFrame &frame, SyntaxNode *) {
    Outcome finish = finishWithout(frame);
    SyntaxNode *lastDiscarded;
    EvalFrame *top = discardFramesUntil(context, UNWIND_TO_LOOP, lastDiscarded);
    if (top == nullptr || !stopsUnwinding(*top, UNWIND_TO_LOOP)) return finish;
    return revisitWith(*top, top->node->lastChild());
}

Outcome handleReturn(EvalContext &context, EvalFrame &frame, SyntaxNode *returned) {
    if (returned == nullptr && frame.node->firstChild() != nullptr)
        return descendInto(frame, frame.node->firstChild(), REFERENCE_VALUE);

    SyntaxNode *returnNode = frame.node;
    Value *value = nullptr;  // counted while the frames that hold it are released
    assignReference(value, frame.operand1);
    SyntaxNode *lastDiscarded;
    EvalFrame *top = discardFramesUntil(context, UNWIND_TO_CALL, lastDiscarded);
    clearFrame(top, false);
    pushOperand(top, value);
    assignReference(value, nullptr);
    // A call sees its body end. At the bottom, a return outside any call ends only
    // the top-level statement that holds it, and the script goes on.
    if (stopsUnwinding(*top, UNWIND_TO_CALL)) return revisitWith(*top, returnNode);
    return revisitWith(*top, lastDiscarded);
}
