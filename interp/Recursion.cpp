#include "interp/Recursion.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "core/Arithmetic.h"
#include "core/Engine.h"
#include "core/ObjectValue.h"
#include "core/Value.h"
#include "front/KindCodes.h"
#include "front/SyntaxNode.h"
#include "interp/EvalContext.h"
#include "interp/FunctionObject.h"

namespace {

// A body's steps, in the order its values are made. Each step first counts the pushes
// the frames make between the step before it and this one (the frames push a node on
// the way down, so an operator's push is counted with the first step under it).
enum StepCode : uint8_t {
    STEP_PARAMETER,   // a parameter's value (index)
    STEP_NUMBER,      // a number literal's value (number)
    STEP_TRUTH,       // true or false (index)
    STEP_ARITHMETIC,  // the two values on top, or 0 and the top one (fromZero)
    STEP_COMPLEMENT,  // ~ of the top value
    STEP_COMPARE,     // the two values on top compared: a truth value
    STEP_CALL_BEGIN,  // a call by name is pushed: the budget left there is noted
    STEP_CALL,        // its arguments are on top (index of them): its body runs
    STEP_UNLESS,      // an if's condition is on top: on to target when it does not hold
    STEP_RETURN,      // the value on top is the call's
    STEP_RAN_OUT,     // the body runs out: undefined, which the run does not take
};

struct Step {
    StepCode code;
    uint8_t pushes;
    uint8_t index;
    NumberStep operation;
    // STEP_UNLESS: the step to go on at; STEP_CALL: the frames open above the body's
    // call frame once the call's own frame is pushed.
    int16_t target;
    double number;
    SyntaxNode *node;  // STEP_CALL: the call
};

// The most steps of one body, statements of one body, and bodies kept at a time.
constexpr int32_t STEP_LIMIT = 120;
constexpr int32_t STATEMENT_LIMIT = 16;
constexpr int32_t PLACE_COUNT = 16;

struct Steps {
    FunctionObject *owner = nullptr;  // null for a free place
    int32_t parameters = 0;
    // The frames open above the call's frame at most, while the body runs (its own,
    // its statements', its operators', an argument list's), one more where a leaf
    // runs in place: the call frames of the calls it makes add their own.
    int32_t deepest = 0;
    int32_t count = 0;
    Step steps[STEP_LIMIT];
};

Steps places[PLACE_COUNT];
int32_t nextPlace = 0;

// Turns one body into steps. Each failure answers false, and the body is not taken.
class StepWriter {
public:
    StepWriter(Steps &out, const CallParameters &parameters) : out(out), parameters(parameters) {}

    bool body(SyntaxNode *block) {
        int32_t statements = 0;
        for (SyntaxNode *statement = block->firstChild(); statement != nullptr; statement = statement->nextSibling()) {
            if (++statements > STATEMENT_LIMIT) return false;
            if (statement->kind == KIND_RETURN) {
                if (!returnOf(statement, 2)) return false;
                continue;
            }
            if (statement->kind != KIND_IF) return false;
            SyntaxNode *condition = statement->firstChild();
            SyntaxNode *then = condition != nullptr ? condition->nextSibling() : nullptr;
            if (then == nullptr || then->kind != KIND_RETURN) return false;
            SyntaxNode *elseNode = then->nextSibling();
            SyntaxNode *otherwise = nullptr;
            if (elseNode != nullptr) {
                if (elseNode->kind != KIND_ELSE || elseNode->nextSibling() != nullptr) return false;
                otherwise = elseNode->firstChild();
                if (otherwise == nullptr || otherwise->kind != KIND_RETURN || otherwise->nextSibling() != nullptr)
                    return false;
            }
            // The if's push, then its condition with the body's and the if's frames open.
            pending = 1;
            if (!value(condition, 2)) return false;
            int32_t unless = out.count;
            if (!add(STEP_UNLESS)) return false;
            // The branch's return runs with the if's frame still open; when the
            // condition does not hold, the else's return (or the next statement) is next.
            if (!returnOf(then, 3)) return false;
            out.steps[unless].target = int16_t(out.count);
            if (otherwise != nullptr && !returnOf(otherwise, 3)) return false;
        }
        return add(STEP_RAN_OUT);
    }

private:
    Steps &out;
    const CallParameters &parameters;
    int32_t pending = 0;  // pushes not yet counted by a step

    bool add(StepCode code) {
        if (out.count == STEP_LIMIT || pending > UINT8_MAX) return false;
        Step &step = out.steps[out.count++];
        step = Step{};
        step.code = code;
        step.pushes = uint8_t(pending);
        pending = 0;
        return true;
    }

    // A return with a value, its frame open above open frames.
    bool returnOf(SyntaxNode *statement, int32_t open) {
        SyntaxNode *returned = statement->firstChild();
        if (returned == nullptr || returned->nextSibling() != nullptr) return false;
        pending = 1;
        return value(returned, open) && add(STEP_RETURN);
    }

    void reach(int32_t frames) {
        if (frames > out.deepest) out.deepest = frames;
    }

    // The steps of a value whose frame goes above open frames: walked in order without
    // recursion, down the first children to a leaf, then up through each node whose
    // children are done.
    bool value(SyntaxNode *root, int32_t open) {
        SyntaxNode *node = root;
        for (;;) {
            // Down: the node's push, then its first child's.
            for (;;) {
                pending += 1;
                if (node->kind == KIND_CALL) {
                    SyntaxNode *callee = node->firstChild();
                    SyntaxNode *list = callee != nullptr ? callee->nextSibling() : nullptr;
                    if (callee == nullptr || callee->kind != KIND_IDENTIFIER || list == nullptr ||
                        list->kind != KIND_COMMA || list->nextSibling() != nullptr ||
                        argumentsObjectAnswers(callee) || parameterIndex(parameters, callee->text) >= 0 ||
                        childrenUpTo(list, AT_ONCE_ARGUMENT_LIMIT + 1) > size_t(AT_ONCE_ARGUMENT_LIMIT))
                        return false;
                    // Counted before the call's own push: where the frames meet the call.
                    pending -= 1;
                    if (!add(STEP_CALL_BEGIN)) return false;
                    // The call's push and its list's; the list's frame is open while
                    // the arguments run.
                    pending = 2;
                    open += 2;
                    reach(open);
                    if (list->firstChild() == nullptr) {
                        if (!endCall(node, list, open)) return false;
                        break;
                    }
                    node = list->firstChild();
                    continue;
                }
                if (node->kind == KIND_IDENTIFIER) {
                    int32_t index = parameterIndex(parameters, node->text);
                    if (index < 0 || !add(STEP_PARAMETER)) return false;
                    out.steps[out.count - 1].index = uint8_t(index);
                } else if (isNumberLiteralKind(node->kind)) {
                    if (!add(STEP_NUMBER)) return false;
                    out.steps[out.count - 1].number = literalNumber(node);
                } else if (node->kind == KIND_TRUE || node->kind == KIND_FALSE) {
                    if (!add(STEP_TRUTH)) return false;
                    out.steps[out.count - 1].index = node->kind == KIND_TRUE ? 1 : 0;
                } else {
                    NumberStep operation;
                    if (!numberStepOf(node, operation)) return false;
                    open += 1;
                    reach(open);
                    node = node->firstChild();
                    continue;
                }
                // A leaf runs in place, in a frame the pool has to spare.
                reach(open + 1);
                break;
            }
            // Up: each node whose last child is done.
            for (;;) {
                if (node == root) return true;
                if (node->nextSibling() != nullptr) break;
                SyntaxNode *parent = node->parentNode();
                if (parent->kind == KIND_COMMA) {
                    node = parent->parentNode();
                    if (!endCall(node, parent, open)) return false;
                    continue;
                }
                node = parent;
                NumberStep operation;
                numberStepOf(node, operation);
                StepCode code = operation.form == NumberStep::COMPARISON   ? STEP_COMPARE
                                : operation.form == NumberStep::COMPLEMENT ? STEP_COMPLEMENT
                                                                           : STEP_ARITHMETIC;
                if (!add(code)) return false;
                out.steps[out.count - 1].operation = operation;
                open -= 1;
            }
            node = node->nextSibling();
        }
    }

    // A call whose arguments are done: its list's frame and its own go.
    bool endCall(SyntaxNode *call, SyntaxNode *list, int32_t &open) {
        if (!add(STEP_CALL)) return false;
        open -= 2;
        Step &step = out.steps[out.count - 1];
        step.index = uint8_t(childrenUpTo(list, AT_ONCE_ARGUMENT_LIMIT));
        step.node = call;
        step.target = int16_t(open + 1);
        return true;
    }
};

// The steps of the function's body while they are kept, else null.
inline Steps *keptSteps(FunctionObject *function) {
    if (function->recursionPlace < 0) return nullptr;
    Steps *kept = &places[function->recursionPlace];
    return kept->owner == function && !function->treeDiscarded() ? kept : nullptr;
}

// A value of the run: a number, or a truth value (number 0 or 1).
struct Slot {
    double number;
    bool truth;
};

// A call the run has open.
struct Activation {
    const Steps *steps;
    int32_t resume;  // the step of the caller's body after the call
    int32_t base;    // the place of its first argument among the values
    int32_t frames;  // the frames above the caller's frame once its call frame is pushed
    Value *globalObject;
};

constexpr int32_t ACTIVATION_LIMIT = 512;
constexpr int32_t VALUE_LIMIT = ACTIVATION_LIMIT * (AT_ONCE_ARGUMENT_LIMIT + 8);

Activation activations[ACTIVATION_LIMIT];
Slot values[VALUE_LIMIT];
int32_t begun[ACTIVATION_LIMIT];  // the budget where each call begun but not entered met the frames
int32_t enteredBudgets[ACTIVATION_LIMIT];  // the same for each call entered

// The steps of the function's body written anew into the next place in turn, unless
// inUse (the calls a run has open) runs the steps there: null for a function whose calls
// run at once by no means (plainBodyOf, which keeps its own answers), for a body whose
// statements no recursion at once takes (that answer kept here), or not now (a body
// still parsed, a tree taken back, the place in use). The function kept there before
// writes its own again when next asked.
Steps *writeSteps(FunctionObject *function, const Activation *inUse, int32_t active) {
    if (function->recursionShape == 0) return nullptr;
    CallParameters parameters;
    SyntaxNode *body = plainBodyOf(function, parameters);
    if (body == nullptr) return nullptr;
    if (body->kind != KIND_BLOCK) {
        function->recursionShape = 0;
        return nullptr;
    }
    Steps &steps = places[nextPlace];
    for (int32_t i = 0; i < active; ++i)
        if (inUse[i].steps == &steps) return nullptr;
    nextPlace = (nextPlace + 1) % PLACE_COUNT;
    if (steps.owner != nullptr) steps.owner->recursionPlace = -1;
    steps.owner = nullptr;
    steps.count = 0;
    steps.deepest = 0;
    steps.parameters = parameters.count;
    StepWriter writer(steps, parameters);
    if (!writer.body(body)) {
        function->recursionShape = 0;
        return nullptr;
    }
    steps.owner = function;
    function->recursionShape = 1;
    function->recursionPlace = int8_t(&steps - places);
    return &steps;
}

// The budgets of the calls a dropped run had open, highest first; the frames reach them
// in that order.
int32_t openBudgets[2 * ACTIVATION_LIMIT];
int32_t openCount = 0;
int32_t openNext = 0;

inline bool holds(const Slot &slot) { return slot.truth ? slot.number != 0.0 : slot.number < 0.0 || slot.number > 0.0; }

// The value of an argument made at once, when the run takes it.
bool slotOf(Value *value, Slot &slot) {
    if (value->isNumber()) {
        if (static_cast<NumberValue *>(value)->notANumber) return false;
        slot = {static_cast<NumberValue *>(value)->value, false};
        return true;
    }
    if (value->isBoolean()) {
        slot = {value->toBoolean() ? 1.0 : 0.0, true};
        return true;
    }
    return false;
}

// A run dropped: the calls it had open, each met by the frames with the budget the run
// noted, are left to their frames. The calls entered and those begun are each in the
// order they were met, highest budget first, and so is their merge.
void noteOpenCalls(int32_t active, int32_t begunCount) {
    openCount = int32_t(std::merge(enteredBudgets + 1, enteredBudgets + active, begun, begun + begunCount, openBudgets,
                                   std::greater<int32_t>()) -
                        openBudgets);
    openNext = 0;
}

}  // namespace

bool skipsRecursionAtOnce(int32_t budget) {
    while (openNext < openCount && openBudgets[openNext] > budget) ++openNext;
    if (openNext < openCount && openBudgets[openNext] == budget) {
        ++openNext;
        return true;
    }
    return false;
}

void forgetRecursion(FunctionObject *function) {
    if (function->recursionPlace >= 0 && places[function->recursionPlace].owner == function)
        places[function->recursionPlace].owner = nullptr;
    function->recursionPlace = -1;
    function->recursionShape = -1;
}

bool runRecursionAtOnce(FunctionObject *function, EvalFrame &frame, Value *globalObject,
                        const CallParameters &parameters, int32_t budget, int32_t &pushes, Value *&value) {
    const Steps *steps = keptSteps(function);
    if (steps == nullptr) steps = writeSteps(function, activations, 0);
    if (steps == nullptr || steps->parameters != parameters.count) return false;
    for (int32_t i = 0; i < parameters.count; ++i)
        if (!slotOf(parameters.values[i], values[i])) return false;
    // The call's frame is the first above the caller's.
    int32_t deepest = 1 + steps->deepest;
    if (!reserveFrames(deepest)) return false;
    Value *global = function->globalObject != nullptr ? function->globalObject : globalObject;
    activations[0] = {steps, 0, 0, 1, global};
    enteredBudgets[0] = budget;
    int32_t active = 1;
    int32_t begunCount = 0;
    int32_t height = parameters.count;
    int32_t base = 0;
    int32_t count = 1;  // the body's push
    int32_t at = 0;
    const Step *code = steps->steps;
    for (;;) {
        const Step &step = code[at++];
        count += step.pushes;
        switch (step.code) {
        case STEP_PARAMETER:
            values[height++] = values[base + step.index];
            continue;
        case STEP_NUMBER:
            values[height++] = {step.number, false};
            continue;
        case STEP_TRUTH:
            values[height++] = {double(step.index), true};
            continue;
        case STEP_ARITHMETIC: {
            Slot &right = values[height - 1];
            if (right.truth) break;
            double left = 0.0;
            if (!step.operation.fromZero) {
                Slot &leftSlot = values[--height - 1];
                if (leftSlot.truth) break;
                left = leftSlot.number;
            }
            double result;
            if (!computeArithmetic(step.operation.arithmetic, left, right.number, result)) break;
            values[height - 1] = {result, false};
            continue;
        }
        case STEP_COMPLEMENT:
            if (values[height - 1].truth) break;
            values[height - 1].number = double(~truncateToInt32(values[height - 1].number));
            continue;
        case STEP_COMPARE: {
            Slot &left = values[height - 2];
            Slot &right = values[height - 1];
            if (left.truth || right.truth) break;
            bool accepted = step.operation.outcomes.holdsFor(numberOrder(left.number, right.number));
            values[--height - 1] = {accepted ? 1.0 : 0.0, true};
            continue;
        }
        case STEP_CALL_BEGIN:
            if (begunCount == ACTIVATION_LIMIT) break;
            begun[begunCount++] = budget - count;
            continue;
        case STEP_CALL: {
            // The callee's name, read in the body as its frames read it: no parameter
            // has it, the arguments object does not answer it, the call has no
            // variables and no this, so the global object answers (a read without
            // effect, or the run is dropped).
            const Activation &caller = activations[active - 1];
            SyntaxNode *callee = step.node->firstChild();
            if (caller.globalObject == nullptr) break;
            Value *read = caller.globalObject->cachedRead(nameIndexOf(callee), &callee->slotCache);
            FunctionObject *called = read != nullptr && read->isFunction() ? asFunction(read) : nullptr;
            const Steps *calledSteps = called != nullptr ? keptSteps(called) : nullptr;
            if (calledSteps == nullptr && called != nullptr) calledSteps = writeSteps(called, activations, active);
            if (calledSteps == nullptr || calledSteps->parameters != step.index || active == ACTIVATION_LIMIT ||
                frame.callDepth + active >= engine.limits.callDepth || height + STEP_LIMIT > VALUE_LIMIT)
                break;
            ++count;  // the called body's push
            if (count >= budget) break;
            int32_t frames = caller.frames + step.target;
            if (frames + calledSteps->deepest > deepest) {
                deepest = frames + calledSteps->deepest;
                if (!reserveFrames(deepest)) break;
            }
            Value *calledGlobal = called->globalObject != nullptr ? called->globalObject : caller.globalObject;
            enteredBudgets[active] = begun[--begunCount];
            base = height - step.index;
            activations[active++] = {calledSteps, at, base, frames, calledGlobal};
            code = calledSteps->steps;
            at = 0;
            continue;
        }
        case STEP_UNLESS:
            if (!holds(values[--height])) at = step.target;
            continue;
        case STEP_RETURN: {
            if (count >= budget) break;
            Slot result = values[height - 1];
            const Activation &done = activations[--active];
            if (active == 0) {
                assignReference(value, result.truth ? sharedBoolean(result.number != 0.0) : newNumber(result.number));
                if (value == nullptr) return false;
                pushes = count;
                return true;
            }
            height = done.base;
            values[height++] = result;
            code = activations[active - 1].steps->steps;
            base = activations[active - 1].base;
            at = done.resume;
            continue;
        }
        case STEP_RAN_OUT:
            break;
        }
        // Dropped: nothing was done.
        noteOpenCalls(active, begunCount);
        return false;
    }
}
