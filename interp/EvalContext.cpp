#include "interp/EvalContext.h"


#include <array>
#include <cstring>
#include <new>

#include "core/ArrayObject.h"
#include "core/Cycles.h"
#include "core/Engine.h"
#include "core/ObjectValue.h"
#include "core/Value.h"
#include "front/KindCodes.h"
#include "front/Script.h"
#include "front/SyntaxNode.h"
#include "interp/FunctionObject.h"
#include "interp/Handlers.h"
#include "interp/Recursion.h"
#include "regen/Regenerate.h"
#include "zemjs_ext.h"

InterpreterHooks interpreterHooks;
ScopeRequest scopeRequest;

namespace {

constexpr size_t REPORT_BUFFER_SIZE = 1024;

uint64_t heapFrames = 0;

// Lets go of every count the frame holds, in the order the fields were always cleared
// in; the fields keep their stale words.
[[gnu::always_inline]] inline void releaseHeld(EvalFrame *frame) {
    assignReference(frame->operand1, nullptr);
    assignReference(frame->operand2, nullptr);
    assignReference(frame->heldValue, nullptr);
    int32_t held = frame->heldScopes;
    if (held & HOLD_ARGUMENTS) releaseArguments(frame->arguments);
    assignReference(frame->pendingArguments, nullptr);
    // Most frames share every scope of their parent and hold none of them.
    if (held != 0) {
        if (held & HOLD_LOCALS) assignReference(frame->locals, nullptr);
        if (held & HOLD_THIS) assignReference(frame->thisObject, nullptr);
        if (held & HOLD_WITH) assignReference(frame->withObject, nullptr);
    }
    if (frame->holdsEvalScript && frame->evalScript != nullptr) releaseScript(frame->evalScript);
    if (held & HOLD_GLOBAL) assignReference(frame->globalObject, nullptr);
}

// Every field as a new frame has it.
void resetFields(EvalFrame *frame) {
    frame->nameNode = nullptr;
    frame->savedArgument = nullptr;  // and with it the eval's Script
    frame->holdsEvalScript = false;
    frame->next = nullptr;
    frame->previous = nullptr;
    frame->function = nullptr;
    frame->node = nullptr;
    frame->handler = nullptr;
    frame->arguments = nullptr;
    frame->locals = nullptr;
    frame->thisObject = nullptr;
    frame->withObject = nullptr;
    frame->globalObject = nullptr;
    frame->heldScopes = HOLD_ALL;
    frame->outerWithFrame = nullptr;
    frame->argumentsBound = 0;
    frame->lastParameter = nullptr;
    frame->referenceMode = false;
    frame->convertArguments = false;
}

// A frame going back to the pool holds nothing and says so; pushFrame writes its node,
// modes and scope fields afresh, so only the fields it leaves alone are reset here.
[[gnu::always_inline]] inline void clearForPool(EvalFrame *frame) {
    releaseHeld(frame);
    frame->nameNode = nullptr;
    frame->savedArgument = nullptr;
    frame->holdsEvalScript = false;
    frame->heldScopes = 0;
    frame->argumentsBound = 0;
    frame->lastParameter = nullptr;
    frame->convertArguments = false;
}

// allocateFrame, kept inline in the loop, where every push comes by.
[[gnu::always_inline]] inline EvalFrame *takeFrame() {
    if (ListLink *pooled = engine.freeFrames) {
        engine.freeFrames = pooled->next;
        ++engine.framePoolRoom;
        return static_cast<EvalFrame *>(pooled);
    }
    EvalFrame *frame = new (std::nothrow) EvalFrame;
    if (frame != nullptr) ++heapFrames;
    return frame;
}

// pushOperand, kept inline in the loop, where every finished value comes by.
[[gnu::always_inline]] inline void deliverOperand(EvalFrame *frame, Value *value) {
    if (frame->operand1 == nullptr)
        assignReference(frame->operand1, value);
    else if (frame->operand2 == nullptr)
        assignReference(frame->operand2, value);
    else
        releaseUnheld(value);
}

// releaseFrame, kept inline in the loop, where every finished frame comes by.
[[gnu::always_inline]] inline void recycleFrame(EvalFrame *frame) {
    clearForPool(frame);
    if (engine.framePoolRoom <= 0) {
        frame->ListLink::destroy(DESTROY_FREE);
        return;
    }
    frame->next = engine.freeFrames;
    engine.freeFrames = frame;
    --engine.framePoolRoom;
}

EvalFrame *topFrame(EvalContext &context) { return context.top; }

// The frame goes on top of the context's stack, above parent.
[[gnu::always_inline]] inline void placeAbove(EvalContext &context, EvalFrame *frame, EvalFrame &parent) {
    frame->previous = &parent;
    context.top = frame;
}

// The top frame leaves the stack (its previous link is left as it was: a frame out of
// the stack is never asked what lies below it).
[[gnu::always_inline]] inline void takeOffTop(EvalContext &context, EvalFrame *frame) {
    context.top = frameBelow(*frame);
}

// The handle the host knows the global object by. Only host objects carry one; a
// global object of another class is reported with 0, as syntax errors are.
int32_t globalHandle(EvalContext &context) { return interpreterHooks.hostHandleOf(context.globalObject); }

// Whether a frame pushed by the outcome evaluates its node in reference mode.
bool pushedMode(const EvalFrame &parent, const Outcome &outcome) {
    return outcome.referenceMode == REFERENCE_INHERIT ? parent.referenceMode : outcome.referenceMode == REFERENCE_TARGET;
}

// The fields every pushed frame sets the same way.
[[gnu::always_inline]] inline EvalFrame *takeChild(EvalFrame &parent, const Outcome &outcome) {
    EvalFrame *child = takeFrame();
    if (child == nullptr) return nullptr;
    child->node = outcome.node;
    child->handler = handlerFor(outcome.node->kind);
    child->referenceMode = pushedMode(parent, outcome);
    // Fields equal to the parent's are shared, not counted (ScopeHold).
    child->heldScopes = 0;
    child->globalObject = parent.globalObject;
    child->arguments = parent.arguments;
    return child;
}

// A push with every scope of the parent's, nearly every push: inline in the loop.
[[gnu::always_inline]] inline EvalFrame *pushInherited(EvalContext &context, EvalFrame &parent,
                                                       const Outcome &outcome) {
    EvalFrame *child = takeChild(parent, outcome);
    if (child == nullptr) return nullptr;
    child->callDepth = parent.callDepth;
    child->function = parent.function;
    child->thisObject = parent.thisObject;
    child->locals = parent.locals;
    child->withObject = parent.withObject;
    child->outerWithFrame = parent.outerWithFrame;
    placeAbove(context, child, parent);
    return child;
}

// The pushed frame inherits the parent's scopes unless the handler chose others; it
// runs against the global object the parent runs against now. Null, with the reason
// noted, past the call depth limit or when memory is refused.
[[gnu::noinline]] EvalFrame *pushFrame(EvalContext &context, EvalFrame &parent, const Outcome &outcome) {
    if (outcome.scope == SCOPE_INHERIT) return pushInherited(context, parent, outcome);
    EvalFrame *child = takeChild(parent, outcome);
    if (child == nullptr) return nullptr;
    if (outcome.scope == SCOPE_CALL) {
        child->callDepth = parent.callDepth + 1;
        if (child->callDepth > engine.limits.callDepth) {
            noteLimitReached(LIMIT_CALL_DEPTH);
            releaseFrame(child);
            return nullptr;
        }
        child->function = scopeRequest.function;
        child->thisObject = parent.thisObject;
        child->locals = parent.locals;
        child->withObject = nullptr;  // a called body starts outside every with
        if (scopeRequest.thisObject != parent.thisObject) setScope(*child, child->thisObject, HOLD_THIS, scopeRequest.thisObject);
        if (scopeRequest.locals != parent.locals) setScope(*child, child->locals, HOLD_LOCALS, scopeRequest.locals);
    } else {
        child->callDepth = parent.callDepth;
        child->function = parent.function;
        child->thisObject = parent.thisObject;
        child->locals = parent.locals;
        setScope(*child, child->withObject, HOLD_WITH, scopeRequest.withObject);
    }
    // A name lookup asks each run of frames with one with object once; this lets it
    // step over a run at once instead of frame by frame.
    child->outerWithFrame = child->withObject == parent.withObject ? parent.outerWithFrame : &parent;
    placeAbove(context, child, parent);
    return child;
}

// Leaves hand up one value from their own node and the scopes alone, and keep nothing in
// their frame but the name node of reference mode (handleIdentifier, handleConstant,
// handleThis and the literals): they may run in place, in their parent's frame.
constexpr int32_t leafKinds[] = {KIND_IDENTIFIER, KIND_NULL,         KIND_FALSE,      KIND_TRUE,         KIND_THIS,
                                 KIND_NUMBER,     KIND_OCTAL_NUMBER, KIND_HEX_NUMBER, KIND_FLOAT_NUMBER, KIND_STRING};
constexpr std::array<bool, KIND_TABLE_SIZE> buildLeafTable() {
    std::array<bool, KIND_TABLE_SIZE> table{};
    for (int32_t kind : leafKinds) table[size_t(kind)] = true;
    return table;
}
constexpr auto leafTable = buildLeafTable();

bool isLeaf(const SyntaxNode *node) { return node->kind >= 0 && node->kind < KIND_TABLE_SIZE && leafTable[size_t(node->kind)]; }

// The leaf runs in its parent's frame, as its own node: it would inherit every scope
// field, and what it hands up in reference mode is the name node the parent is to
// receive anyway.
[[gnu::always_inline]] inline Outcome leafTurn(EvalContext &context, EvalFrame &frame, SyntaxNode *leaf,
                                               bool referenceMode) {
    SyntaxNode *parentNode = frame.node;
    bool parentMode = frame.referenceMode;
    frame.node = leaf;
    frame.referenceMode = referenceMode;
    Outcome outcome = handlerFor(leaf->kind)(context, frame, nullptr);
    frame.node = parentNode;
    frame.referenceMode = parentMode;
    return outcome;
}

// The longest chain of members run in place (head.next.next.owner.count is four).
constexpr int32_t MEMBER_CHAIN_LIMIT = 8;

// Whether at least count frames (one or more) are pooled: the pool's room is what it
// lacks of its size, from JS_Init on.
inline bool poolHolds(int32_t count) { return FRAME_POOL_SIZE - engine.framePoolRoom >= count; }

inline bool isMember(const SyntaxNode *node) {
    return (node->kind == KIND_DOT || node->kind == KIND_INDEX) && !node->memberTakesFrame;
}

// A member (o.name, this.x), or a chain of them, whose innermost object is a leaf,
// where the loop would push each member in turn and run the leaf in place: every push
// inside the slice, a pooled frame for each member and one more that the leaf would
// find. The number of members, or 0.
[[gnu::noinline]] int32_t memberChainLength(const EvalContext &context, SyntaxNode *outer) {
    int32_t length = 0;
    for (SyntaxNode *node = outer; length < MEMBER_CHAIN_LIMIT; node = node->firstChild()) {
        ++length;
        SyntaxNode *objectChild = node->firstChild();
        if (objectChild == nullptr) return 0;
        if (isLeaf(objectChild))
            return context.stepBudget > length + 1 && poolHolds(length + 1) ? length : 0;
        if (!isMember(objectChild)) return 0;
    }
    return 0;
}

// memberChainLength, asked only of a member: every other descent passes at once.
[[gnu::always_inline]] inline int32_t memberChainInPlace(const EvalContext &context, const Outcome &outcome) {
    return isMember(outcome.node) ? memberChainLength(context, outcome.node) : 0;
}

// What the at-once paths answer when the run goes on; no status of a run is 0.
constexpr int32_t RUN_GOES_ON = 0;

// A push that could not be made ends the run at the frame it was to go above: as a
// limit when one was reached (the call depth, or memory refused), else as a run-time
// error.
int32_t failedPush(EvalContext &context, const EvalFrame &parent) {
    if (engine.limitReached != LIMIT_NONE) return stopAtLimit(context, parent.node);
    context.lastFailure = FAIL_NOT_MADE;
    return reportRuntimeError(context, parent.node);
}

// What work in place or at once did: the frame visited next and the node it is visited
// with, or no frame when the node is left to its frames; a status other than
// RUN_GOES_ON is what the run ends with.
struct AtOnceTurn {
    EvalFrame *frame = nullptr;
    SyntaxNode *returned = nullptr;
    int32_t status = RUN_GOES_ON;
};

// Values an argument list made at once are bound into the call's frame and the last is
// handed up to it, as the list's frame would do; false when memory is refused.
bool bindListAtOnce(EvalFrame &callFrame, Value *const *values, int32_t count) {
    if (!bindArguments(callFrame, values, count)) return false;
    if (count > 0) deliverOperand(&callFrame, values[count - 1]);
    return true;
}

// A return's value (counted by the caller until this lets go of it) goes to the call
// its unwinding reaches from the frame on top, as handleReturn hands it over from the
// return's own frame; notDiscarded is the node of the last frame that unwinding would
// have discarded when none of the frames on the stack is.
AtOnceTurn unwindReturn(EvalContext &context, SyntaxNode *returnNode, Value *&value, SyntaxNode *notDiscarded) {
    AtOnceTurn turn;
    SyntaxNode *lastDiscarded;
    EvalFrame *top = discardFramesUntil(context, UNWIND_TO_CALL, lastDiscarded);
    clearFrame(top, false);
    pushOperand(top, value);
    assignReference(value, nullptr);
    turn.frame = top;
    if (lastDiscarded == nullptr) lastDiscarded = notDiscarded;
    turn.returned = stopsUnwinding(*top, UNWIND_TO_CALL) ? returnNode : lastDiscarded;
    return turn;
}

// The value of a return that atOnceShape took, counted in value (none for a bare
// return); false when it is left to its frame.
bool returnValueAtOnce(SyntaxNode *returnNode, EvalFrame &frame, Value *globalObject, Value *&value) {
    SyntaxNode *child = returnNode->firstChild();
    if (child == nullptr) return true;
    assignReference(value, valueAtOnce(child, frame, globalObject));
    return value != nullptr;
}

// An if whose condition valueAtOnce gives and whose chosen branch is none or a return
// that runAtOnce takes: the if's frame would have finished without a value, or been
// discarded by the return's unwinding. A miss when the branch is another statement.
AtOnceTurn ifAtOnce(EvalContext &context, EvalFrame &frame, SyntaxNode *node, int32_t size) {
    AtOnceTurn turn;
    SyntaxNode *condition = node->firstChild();
    Value *truth = nullptr;  // counted, as the if's frame holds it
    assignReference(truth, valueAtOnce(condition, frame, context.globalObject));
    if (truth == nullptr) return turn;
    SyntaxNode *branch = branchTaken(condition, truth->toBoolean());
    int32_t branchDepth = 0;
    int32_t branchSize = branch == nullptr ? 0
                         : branch->kind == KIND_RETURN ? atOnceShape(branch, branchDepth) : -1;
    bool takesBranch = branch == nullptr || branchSize > 0;
    if (!takesBranch || context.stepBudget <= size + branchSize || !poolHolds(1 + branchDepth + 1)) {
        assignReference(truth, nullptr);
        if (!takesBranch) missAtOnce(node);
        return turn;
    }
    Value *value = nullptr;  // counted
    if (branch != nullptr && !returnValueAtOnce(branch, frame, context.globalObject, value)) {
        assignReference(truth, nullptr);
        missAtOnce(node);
        return turn;
    }
    context.stepBudget -= size + branchSize;
    assignReference(truth, nullptr);
    if (branch != nullptr) return unwindReturn(context, branch, value, node);
    // As the if's frame finishes without a value.
    assignReference(context.globalObject, frame.globalObject);
    turn.frame = &frame;
    turn.returned = node;
    return turn;
}

// A store into a name of a value made at once: the store is the assignment's only
// effect, made once as its frame makes it, and what it answers goes to the frame as the
// assignment's frame would hand it up. A store that fails or meets a limit gets the
// assignment's frame after all, holding the value, so that the run ends in it as it
// would have.
AtOnceTurn assignmentAtOnce(EvalContext &context, EvalFrame &frame, const Outcome &outcome, int32_t size) {
    AtOnceTurn turn;
    SyntaxNode *node = outcome.node;
    Value *value = nullptr;  // counted, as the assignment's frame holds it
    assignReference(value, storedValueAtOnce(node, frame, context.globalObject));
    if (value == nullptr) return turn;
    context.stepBudget -= size;
    Value *stored = storeIntoName(node, frame, context.globalObject, value);
    if (__builtin_expect(stored == nullptr || engine.limitReached != LIMIT_NONE, 0)) {
        releaseUnheld(stored);
        EvalFrame *own = pushFrame(context, frame, outcome);
        if (own != nullptr) assignReference(own->heldValue, value);
        assignReference(value, nullptr);
        if (own == nullptr) {
            turn.status = failedPush(context, frame);
        } else if (engine.limitReached != LIMIT_NONE) {
            turn.status = stopAtLimit(context, node);
        } else {
            context.lastFailure = FAIL_NOT_STORED;
            turn.status = reportRuntimeError(context, node);
        }
        return turn;
    }
    assignReference(context.globalObject, frame.globalObject);
    deliverOperand(&frame, stored);
    assignReference(value, nullptr);
    turn.frame = &frame;
    turn.returned = node;
    return turn;
}

// A call by name whose callee and body calleeAtOnce takes: where its frames (the call's,
// the argument list's, the body's and those of the statements run) would all be pushed
// inside the slice and the call depth, from pooled frames, the arguments are made at
// once and the body runs at once with them; its value goes to the frame as the call's
// frame would hand it up, and the arguments are let go of after it, as the call's frame
// lets go of its arguments object. A body that reaches a statement it does not run at
// once gets the call's frame after all, holding the callee with the arguments bound, as
// it is when its argument list is back; the run goes on there, with the body's frame.
AtOnceTurn callAtOnce(EvalContext &context, EvalFrame &frame, const Outcome &outcome, int32_t size, int32_t depth) {
    AtOnceTurn turn;
    SyntaxNode *call = outcome.node;
    Value *global = context.globalObject;
    CallParameters parameters;
    FunctionObject *function = calleeAtOnce(call, frame, global, parameters);
    if (function == nullptr || frame.callDepth >= engine.limits.callDepth) return turn;
    SyntaxNode *body = function->body();
    int32_t bodyDepth = 0;
    int32_t bodySize = bodyShapeAtOnce(body, parameters, bodyDepth);
    int32_t deepest = depth > 1 + bodyDepth ? depth : 1 + bodyDepth;
    SyntaxNode *list = call->firstChild()->nextSibling();
    if (context.stepBudget <= size + bodySize || !poolHolds(deepest + 1)) return turn;
    if (argumentsAtOnce(list, frame, global, parameters.values) < 0) return turn;
    bool skipsRecursion = skipsRecursionAtOnce(context.stepBudget);
    context.stepBudget -= size;
    Value *value = nullptr;  // counted
    int32_t pushes = 0;
    // A recursion runs whole where it can; a run of the body's leading statements is
    // the call's otherwise.
    bool ran = (!skipsRecursion &&
                runRecursionAtOnce(function, frame, global, parameters, context.stepBudget, pushes, value)) ||
               runBodyAtOnce(body, frame, global, parameters, pushes, value);
    noteCallAtOnce(call, ran);
    if (ran) {
        context.stepBudget -= pushes;
        deliverOperand(&frame, value);
        assignReference(value, nullptr);
        turn.frame = &frame;
        turn.returned = call;
    } else if (EvalFrame *own = pushFrame(context, frame, outcome)) {
        assignReference(own->heldValue, function);
        if (bindListAtOnce(*own, parameters.values, parameters.count)) {
            turn.frame = own;
            turn.returned = list;
        } else {
            turn.status = failedPush(context, *own);
        }
    } else {
        turn.status = failedPush(context, frame);
    }
    for (int32_t i = 0; i < parameters.count; ++i) assignReference(parameters.values[i], nullptr);
    if (turn.frame != nullptr) assignReference(context.globalObject, turn.frame->globalObject);
    return turn;
}

// A node the at-once paths take (atOnceShape), where the loop would push its frames and
// run its leaves in place: in value mode, every push inside the slice, a pooled frame
// for each frame its walk would have open and one more that a leaf would find. Its
// pushes are counted and the run goes on as after them. An operator's value goes to
// the frame (evaluateAtOnce). An argument list's values are bound into the call in the
// frame, the last one handed up to it as the list's frame would (argumentsAtOnce,
// bindArguments). A return's value goes to the call its unwinding reaches, as the
// return's frame would unwind (handleReturn), and that call's frame is visited next.
// An if goes as ifAtOnce says. Whatever is left to the frames is left with nothing
// done (memory refused for a value included: the run then stops in the node's frame).
[[gnu::noinline]] AtOnceTurn runAtOnce(EvalContext &context, EvalFrame &frame, const Outcome &outcome) {
    AtOnceTurn turn;
    SyntaxNode *node = outcome.node;
    if (node->kind == KIND_CALL && !triesCallAtOnce(node)) return turn;
    int32_t depth = 0;
    int32_t size = atOnceShape(node, depth);
    if (size == 0 || context.stepBudget <= size || pushedMode(frame, outcome) || !poolHolds(depth + 1)) return turn;
    Value *global = context.globalObject;
    if (node->kind == KIND_COMMA) {
        if (convertsArguments(frame)) return turn;
        Value *values[AT_ONCE_ARGUMENT_LIMIT];
        int32_t count = argumentsAtOnce(node, frame, global, values);
        if (count < 0) return turn;
        context.stepBudget -= size;
        bool bound = bindListAtOnce(frame, values, count);
        for (int32_t i = 0; i < count; ++i) assignReference(values[i], nullptr);
        if (!bound) turn.status = failedPush(context, frame);
    } else if (node->kind == KIND_RETURN) {
        Value *value = nullptr;  // counted while the frames that hold it are released
        if (!returnValueAtOnce(node, frame, global, value)) return turn;
        context.stepBudget -= size;
        return unwindReturn(context, node, value, node);
    } else if (node->kind == KIND_IF) {
        return ifAtOnce(context, frame, node, size);
    } else if (handlerFor(node->kind) == handleAssignment) {
        return assignmentAtOnce(context, frame, outcome, size);
    } else if (node->kind == KIND_CALL && node->firstChild()->kind == KIND_IDENTIFIER) {
        return callAtOnce(context, frame, outcome, size, depth);
    } else {
        Value *value = evaluateAtOnce(node, frame, global);
        if (value == nullptr) return turn;
        context.stepBudget -= size;
        deliverOperand(&frame, value);
    }
    assignReference(context.globalObject, frame.globalObject);
    turn.frame = &frame;
    turn.returned = node;
    return turn;
}

// A run enters the top frame fresh. After a pause that frame was just pushed and
// holds nothing yet; after an error it is the failing frame, whose half-done work
// would otherwise be taken for the results of its children.
void enterFresh(EvalFrame *frame) {
    clearFrame(frame, false);
    assignReference(frame->heldValue, nullptr);
    assignReference(frame->pendingArguments, nullptr);
    if (!frame->holdsEvalScript) frame->savedArgument = nullptr;
    // An argument list entered fresh starts again at its first argument.
    frame->argumentsBound = 0;
}

int32_t finalStatus(Value *finalValue) {
    if (finalValue != nullptr && finalValue->isBoolean())
        return finalValue->toBoolean() ? STATUS_FINISHED_TRUE : STATUS_FINISHED_FALSE;
    return STATUS_FINISHED;
}

}  // namespace

// Only the leading definitions of the start node are installed; the first one that
// has no name ends the walk. Two of one name: the later wins, being stored last.
void hoistFunctions(EvalContext &context, SyntaxNode *start) {
    if (start == nullptr) return;
    for (SyntaxNode *child = start->firstChild(); child != nullptr; child = child->nextSibling()) {
        if (child->kind != KIND_FUNCTION) continue;
        SyntaxNode *name = child->firstChild();
        if (name == nullptr || name->kind != KIND_IDENTIFIER) break;
        Value *function = nullptr;  // counted until the global object holds it
        assignReference(function, newScriptFunction(child, context.script, context.globalObject));
        // A host property of that name (a window's onload) answers a new text.
        if (function != nullptr)
            releaseUnheld(context.globalObject->putProperty(name->text, function, KIND_ASSIGN, true));
        assignReference(function, nullptr);
    }
}

void EvalFrame::destroy(int32_t flags) {
    clearFrame(this, true);
    ListLink::destroy(flags);
}

EvalFrame *allocateFrame() {
    EvalFrame *frame = takeFrame();
    if (frame != nullptr) resetFields(frame);
    return frame;
}

void releaseFrame(EvalFrame *frame) { recycleFrame(frame); }

void placeBottomFrame(EvalContext &context, EvalFrame *frame) {
    frame->previous = nullptr;
    context.top = frame;
}

void releaseFrames(EvalContext &context) {
    // The stack links downwards only: it is turned round, so that the bottom frame goes
    // first, as it always has.
    EvalFrame *upward = nullptr;
    for (EvalFrame *frame = context.top; frame != nullptr;) {
        EvalFrame *below = frameBelow(*frame);
        frame->previous = upward;
        upward = frame;
        frame = below;
    }
    context.top = nullptr;
    while (upward != nullptr) {
        EvalFrame *frame = upward;
        upward = frameBelow(*frame);
        frame->previous = nullptr;
        releaseFrame(frame);
    }
}

void clearFrameFully(EvalFrame *frame) {
    releaseHeld(frame);
    resetFields(frame);
}

void pushOperand(EvalFrame *frame, Value *value) { deliverOperand(frame, value); }

bool reserveFrames(int32_t count) {
    while (!poolHolds(count)) {
        if (engine.framePoolRoom <= 0) return false;
        EvalFrame *frame = new (std::nothrow) EvalFrame;
        if (frame == nullptr) return false;
        ++heapFrames;
        recycleFrame(frame);
    }
    return true;
}

uint64_t framesMadeOnHeap() { return heapFrames; }

// Inline in the unwinding below, which asks it of every frame it crosses.
[[gnu::always_inline]] inline bool stopsAt(const EvalFrame &frame, UnwindTarget target) {
    const SyntaxNode *node = frame.node;
    if (target == UNWIND_TO_BOTTOM || node == nullptr) return false;
    int32_t kind = node->kind;
    // Only for and while are loops to break and continue: a for-in, a with or a call
    // in between is crossed like any other frame.
    if (target == UNWIND_TO_LOOP) return kind == KIND_FOR || kind == KIND_WHILE;
    // A return ends the body of the nearest call, or of a toString run for an
    // argument, or of a constructor entered by `new X` without an argument list (with
    // one, the call frame above the new frame stops it first).
    return kind == KIND_CALL || kind == KIND_NEW || (kind == KIND_COMMA && frame.savedArgument != nullptr);
}

bool stopsUnwinding(const EvalFrame &frame, UnwindTarget target) { return stopsAt(frame, target); }

namespace {

// One copy of the walk per target, so that each asks its frames only its own question.
template <UnwindTarget target>
EvalFrame *discardTo(EvalContext &context, SyntaxNode *&lastDiscarded) {
    lastDiscarded = nullptr;
    EvalFrame *top = topFrame(context);
    while (top != nullptr && !stopsAt(*top, target)) {
        EvalFrame *below = frameBelow(*top);
        if (below == nullptr) break;  // the bottom frame stays
        lastDiscarded = top->node;
        takeOffTop(context, top);
        recycleFrame(top);
        top = below;
    }
    // The frames that switched the global object for a call are gone with it.
    if (top != nullptr) assignReference(context.globalObject, top->globalObject);
    return top;
}

}  // namespace

EvalFrame *discardFramesUntil(EvalContext &context, UnwindTarget target, SyntaxNode *&lastDiscarded) {
    if (target == UNWIND_TO_CALL) return discardTo<UNWIND_TO_CALL>(context, lastDiscarded);
    if (target == UNWIND_TO_LOOP) return discardTo<UNWIND_TO_LOOP>(context, lastDiscarded);
    return discardTo<UNWIND_TO_BOTTOM>(context, lastDiscarded);
}

int32_t reportRuntimeError(EvalContext &context, const SyntaxNode *node) {
    char text[REPORT_BUFFER_SIZE];
    regenerateSource(node, text, sizeof text);
    if (engine.host.reportError != nullptr)
        engine.host.reportError(globalHandle(context), REPORT_RUNTIME_ERROR, text);
    return REPORT_RUNTIME_ERROR;
}

int32_t stopAtLimit(EvalContext &context, const SyntaxNode *node) {
    context.lastFailure = FAIL_LIMIT_REACHED;
    char text[REPORT_BUFFER_SIZE];
    const char *words = limitRows[engine.limitReached].words;
    size_t length = strlen(words);
    memcpy(text, words, length);
    memcpy(text + length, " in: ", 6);
    length += 5;
    regenerateSource(node, text + length, sizeof text - length);
    // An argument list has no text of its own: its call says where the run stopped.
    if (text[length] == '\0' && node != nullptr && node->parentNode() != nullptr)
        regenerateSource(node->parentNode(), text + length, sizeof text - length);
    if (engine.host.reportError != nullptr)
        engine.host.reportError(globalHandle(context), REPORT_LIMIT_REACHED, text);
    SyntaxNode *lastDiscarded;
    EvalFrame *bottom = discardFramesUntil(context, UNWIND_TO_BOTTOM, lastDiscarded);
    if (bottom != nullptr) enterFresh(bottom);
    returnFreeMemory();
    return REPORT_LIMIT_REACHED;
}

namespace {

// The node a run stopped in a frame's turn is reported by: a built-in's body has no
// text of its own, so its call says where the run stopped.
SyntaxNode *reportedNode(EvalFrame &frame) {
    EvalFrame *below = frameBelow(frame);
    return frame.node == engine.builtinBody && below != nullptr ? below->node : frame.node;
}

// Whether a descent into a called body may run in place, in the call frame, as a leaf
// does: a built-in's body reads only the callee, the call's this and its arguments,
// which the call frame has (the body frame would hold nothing of its own), and hands
// up one value. Not eval, whose text runs in the body frame, and only where the push
// would have been made: inside the slice and the call depth, with a pooled frame for it.
[[gnu::always_inline]] inline bool runsBuiltinInPlace(EvalContext &context, const EvalFrame &frame,
                                                      const Outcome &outcome) {
    return outcome.node == engine.builtinBody && context.stepBudget > 1 && engine.freeFrames != nullptr &&
           frame.callDepth < engine.limits.callDepth && scopeRequest.function->methodCode != METHOD_EVAL &&
           scopeRequest.thisObject == frame.thisObject && scopeRequest.locals == frame.locals;
}

// A leaf that failed in place gets the frame the descent would have pushed it in,
// above parent, so that the failing frame is on top as it would have been; then its
// failure is reported.
int32_t failedLeaf(EvalContext &context, EvalFrame &parent, const Outcome &descent, const Outcome &leafOutcome) {
    if (pushFrame(context, parent, descent) == nullptr) return failedPush(context, parent);
    context.lastFailure = leafOutcome.reason;
    return reportRuntimeError(context, leafOutcome.node);
}

// The members of a chain from the outermost (0) on take their frames after all, each
// above the one before it as the loop would have pushed them, down to the one at last,
// which gets the base and is visited next as if its object child had just returned;
// when a frame cannot be made, the run ends.
AtOnceTurn pushChainFrames(EvalContext &context, EvalFrame &parent, const Outcome &outcome,
                           SyntaxNode *const *members, int32_t last) {
    AtOnceTurn turn;
    EvalFrame *below = &parent;
    for (int32_t level = 0; level <= last; ++level) {
        Outcome push = level == 0 ? outcome : descendInto(*below, members[level], REFERENCE_VALUE);
        EvalFrame *frame = pushInherited(context, *below, push);
        if (frame == nullptr) {
            turn.status = failedPush(context, *below);
            return turn;
        }
        below = frame;
    }
    turn.frame = below;
    turn.returned = below->node->firstChild();
    return turn;
}

// A chain memberChainInPlace let through: the leaf runs in the parent's frame, then
// each member from the innermost out is answered at once where its frame would answer
// at once (a text member of an object, or a function's method that the call below
// takes), the base held meanwhile as that frame would hold it, and the value it reads
// is the next one's base: the outermost delivers its value to the parent, or in
// reference mode the base (the method's object) and the name, as its frame would hand
// them up. A member that its frame would answer in any other way takes its frame
// after all, with the members outside it (own: the top of them), its base delivered
// there as its object child would have delivered it, and goes on as if that child had
// just returned.
[[gnu::noinline]] AtOnceTurn runMemberChain(EvalContext &context, EvalFrame &parent, const Outcome &outcome,
                                            int32_t length) {
    AtOnceTurn turn;
    SyntaxNode *members[MEMBER_CHAIN_LIMIT];
    members[0] = outcome.node;
    for (int32_t level = 1; level < length; ++level) members[level] = members[level - 1]->firstChild();
    SyntaxNode *leaf = members[length - 1]->firstChild();
    context.stepBudget -= length + 1;
    Outcome leafOutcome = leafTurn(context, parent, leaf, false);
    if (engine.limitReached != LIMIT_NONE) {
        releaseUnheld(finishedValue(leafOutcome));
        turn.status = stopAtLimit(context, leaf);
        return turn;
    }
    if (leafOutcome.kind != OUTCOME_FINISH || leafOutcome.value == nullptr) {
        // Whatever went wrong is met where a pushed leaf would have met it.
        releaseUnheld(finishedValue(leafOutcome));
        members[length - 1]->memberTakesFrame = true;
        turn = pushChainFrames(context, parent, outcome, members, length - 1);
        if (turn.frame != nullptr && leafOutcome.kind != OUTCOME_FINISH)
            turn.status = failedLeaf(context, *turn.frame, descendInto(*turn.frame, leaf, REFERENCE_VALUE), leafOutcome);
        return turn;
    }
    Value *base = nullptr;  // counted
    assignReference(base, leafOutcome.value);
    for (int32_t level = length - 1;; --level) {
        SyntaxNode *member = members[level];
        bool reference = level == 0 && pushedMode(parent, outcome);
        SyntaxNode *nameChild = nullptr;
        Value *found = answerTextMember(member, base, reference, nameChild);
        Value *object = nullptr;
        if (found == nullptr && reference && answerFunctionCallee(member, base, parent, nameChild, object)) {
            // The call has the method; the object it came from is handed up.
            if (engine.limitReached != LIMIT_NONE) {
                assignReference(base, nullptr);
                turn.status = stopAtLimit(context, member);
                return turn;
            }
            deliverOperand(&parent, object);
            parent.nameNode = nameChild;
            break;
        }
        if (found == nullptr) {
            member->memberTakesFrame = true;
            turn = pushChainFrames(context, parent, outcome, members, level);
            if (turn.frame != nullptr) deliverOperand(turn.frame, base);
            assignReference(base, nullptr);
            return turn;
        }
        if (engine.limitReached != LIMIT_NONE) {
            releaseUnheld(found);
            assignReference(base, nullptr);
            turn.status = stopAtLimit(context, member);
            return turn;
        }
        // As the loop finishes the member's frame: what it hands up goes below, then
        // the frame lets go of the base.
        if (level == 0) {
            deliverOperand(&parent, found);
            if (reference) parent.nameNode = nameChild;
            break;
        }
        assignReference(base, found);
    }
    assignReference(context.globalObject, parent.globalObject);
    assignReference(base, nullptr);
    turn.frame = &parent;
    turn.returned = outcome.node;
    return turn;
}

int32_t runFrames(EvalContext &context, Value *&result) {
    if (context.top == nullptr) {
        context.lastFailure = FAIL_EMPTY_STACK;
        return reportRuntimeError(context, nullptr);
    }
    context.stepBudget = STEP_BUDGET;
    enterFresh(topFrame(context));
    SyntaxNode *returned = nullptr;
    // The top frame, carried from one turn to the next: each outcome says which it is.
    EvalFrame *frame = topFrame(context);
    for (;;) {
        NodeHandler handler = frame->handler;
        if (__builtin_expect(handler == nullptr, 0) && frame->node != nullptr)
            handler = frame->handler = handlerFor(frame->node->kind);
        Outcome outcome = handler != nullptr ? handler(context, *frame, returned) : failAt(*frame, FAIL_NO_HANDLER);

        // An unwinding statement may have discarded frames: the outcome is the new top's.
        frame = topFrame(context);
        // Whatever the handler made of it, a refused allocation or length ends the run
        // here, at the node whose turn it was (or the one an unwinding statement left on
        // top); a fresh value it finished with goes too.
        if (__builtin_expect(engine.limitReached != LIMIT_NONE, 0)) {
            releaseUnheld(finishedValue(outcome));
            return stopAtLimit(context, reportedNode(*frame));
        }
        // Conditional branches, in the order of how often each comes: the jump table of a
        // switch is one indirect jump, mispredicted on most turns.
        if (__builtin_expect(outcome.kind == OUTCOME_DESCEND, 1)) {
            // A leaf whose push does not end the slice runs in place: the push is
            // counted all the same, and a leaf that fails gets its real frame after all,
            // so the stack is the one the pushed leaf would have left. Only while the
            // pool has a frame for it: so a run leaves the pool a frame for every depth
            // it reached, the leaf a slice ends at included, and the same run again takes
            // none from the heap.
            if (outcome.scope == SCOPE_INHERIT && context.stepBudget > 1 && isLeaf(outcome.node) &&
                engine.freeFrames != nullptr) {
                --context.stepBudget;
                Outcome leafOutcome = leafTurn(context, *frame, outcome.node, pushedMode(*frame, outcome));
                if (__builtin_expect(engine.limitReached != LIMIT_NONE, 0)) {
                    releaseUnheld(finishedValue(leafOutcome));
                    return stopAtLimit(context, outcome.node);
                }
                if (__builtin_expect(leafOutcome.kind == OUTCOME_FINISH, 1)) {
                    assignReference(context.globalObject, frame->globalObject);
                    if (leafOutcome.value != nullptr) deliverOperand(frame, leafOutcome.value);
                    returned = outcome.node;
                    continue;
                }
                releaseUnheld(finishedValue(leafOutcome));
                return failedLeaf(context, *frame, outcome, leafOutcome);
            }
            if (outcome.scope == SCOPE_INHERIT) {
                AtOnceTurn turn;
                if (outcome.node->atOnceSize != AT_ONCE_NEVER) turn = runAtOnce(context, *frame, outcome);
                if (turn.frame == nullptr && turn.status == RUN_GOES_ON)
                    if (int32_t length = memberChainInPlace(context, outcome))
                        turn = runMemberChain(context, *frame, outcome, length);
                if (turn.status != RUN_GOES_ON) return turn.status;
                if (turn.frame != nullptr) {
                    frame = turn.frame;
                    returned = turn.returned;
                    continue;
                }
            }
            if (outcome.scope == SCOPE_CALL && runsBuiltinInPlace(context, *frame, outcome)) {
                --context.stepBudget;
                FunctionObject *caller = frame->function;
                frame->function = scopeRequest.function;
                Value *value = interpreterHooks.callBuiltin(context, *frame, nullptr);
                frame->function = caller;
                if (__builtin_expect(engine.limitReached != LIMIT_NONE, 0)) {
                    releaseUnheld(value);
                    return stopAtLimit(context, frame->node);
                }
                // As the body frame's finish would: its value goes to the call.
                assignReference(context.globalObject, frame->globalObject);
                if (value != nullptr) deliverOperand(frame, value);
                returned = outcome.node;
                continue;
            }
            EvalFrame *child = __builtin_expect(outcome.scope == SCOPE_INHERIT, 1) ? pushInherited(context, *frame, outcome)
                                                                                  : pushFrame(context, *frame, outcome);
            if (child == nullptr) return failedPush(context, *frame);
            // One push is one step, so a pause always falls between two frames and
            // the frame just pushed is the one a resumed run enters.
            if (--context.stepBudget <= 0) return STATUS_PAUSED;
            frame = child;
            returned = nullptr;
            continue;
        }
        if (outcome.kind == OUTCOME_FINISH) {
            EvalFrame *below = frameBelow(*frame);
            if (below == nullptr) {
                releaseUnheld(outcome.value);
                takeOffTop(context, frame);
                recycleFrame(frame);
                return STATUS_FINISHED;
            }
            assignReference(context.globalObject, below->globalObject);
            if (frame->referenceMode) below->nameNode = frame->nameNode;
            if (outcome.value != nullptr) deliverOperand(below, outcome.value);
            returned = frame->node;
            takeOffTop(context, frame);
            recycleFrame(frame);
            frame = below;
            continue;
        }
        if (outcome.kind == OUTCOME_REVISIT) {
            returned = outcome.node;
            continue;
        }
        if (outcome.kind == OUTCOME_FAIL) {
            context.lastFailure = outcome.reason;
            return reportRuntimeError(context, outcome.node);
        }
        {  // OUTCOME_COMPLETE
            assignReference(result, outcome.value);
            clearFrame(frame, false);
            return finalStatus(result);
        }
    }
}

}  // namespace

int32_t runContext(EvalContext &context, Value *&result) {
    LimitScope limits;
    return runFrames(context, result);
}
