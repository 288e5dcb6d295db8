#include "interp/EvalContext.h"


#include <new>

#include "core/Cycles.h"
#include "core/Engine.h"
#include "core/ObjectValue.h"
#include "core/Value.h"
#include "front/KindCodes.h"
#include "front/Script.h"
#include "front/SyntaxNode.h"
#include "interp/FunctionObject.h"
#include "interp/Handlers.h"
#include "regen/Regenerate.h"

InterpreterHooks interpreterHooks;

namespace {

constexpr size_t REPORT_BUFFER_SIZE = 1024;

uint64_t heapFrames = 0;

EvalFrame *topFrame(EvalContext &context) { return static_cast<EvalFrame *>(context.frames.last()); }

EvalFrame *frameBelow(EvalFrame *frame) { return static_cast<EvalFrame *>(previousOf(frame)); }

// The handle the host knows the global object by. Only host objects carry one; a
// global object of another class is reported with 0, as syntax errors are.
int32_t globalHandle(EvalContext &context) { return interpreterHooks.hostHandleOf(context.globalObject); }

// The pushed frame inherits the parent's scopes unless the handler chose others; it
// runs against the global object the parent runs against now.
EvalFrame *pushFrame(EvalFrame &parent, const Outcome &outcome) {
    EvalFrame *child = allocateFrame();
    if (child == nullptr) return nullptr;
    child->node = outcome.node;
    child->referenceMode = outcome.referenceMode == REFERENCE_INHERIT ? parent.referenceMode
                                                                      : outcome.referenceMode != 0;
    assignReference(child->globalObject, parent.globalObject);
    if (outcome.scope == SCOPE_CALL) {
        child->function = outcome.function;
        assignReference(child->thisObject, outcome.thisObject);
        assignReference(child->locals, outcome.locals);
    } else {
        child->function = parent.function;
        assignReference(child->thisObject, parent.thisObject);
        assignReference(child->locals, parent.locals);
    }
    if (outcome.scope == SCOPE_WITH)
        assignReference(child->withObject, outcome.withObject);
    else if (outcome.scope == SCOPE_INHERIT)
        assignReference(child->withObject, parent.withObject);
    assignReference(child->arguments, parent.arguments);
    insertAfter(child, &parent);
    return child;
}

// A run enters the top frame fresh. After a pause that frame was just pushed and
// holds nothing yet; after an error it is the failing frame, whose half-done work
// would otherwise be taken for the results of its children.
void enterFresh(EvalFrame *frame) {
    clearFrame(frame, false);
    assignReference(frame->heldValue, nullptr);
    assignReference(frame->pendingArguments, nullptr);
    if (!frame->holdsEvalScript) frame->savedArgument = nullptr;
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
            dropValue(context.globalObject->putProperty(name->text, function, KIND_ASSIGN, true));
        assignReference(function, nullptr);
    }
}

void EvalFrame::destroy(int32_t flags) {
    clearFrame(this, true);
    ListLink::destroy(flags);
}

EvalFrame *allocateFrame() {
    if (engine.framePool != nullptr)
        if (ListLink *pooled = engine.framePool->first()) {
            unlink(pooled);
            return static_cast<EvalFrame *>(pooled);
        }
    EvalFrame *frame = new (std::nothrow) EvalFrame;
    if (frame != nullptr) ++heapFrames;
    return frame;
}

void releaseFrame(EvalFrame *frame) {
    clearFrame(frame, true);
    if (engine.framePool == nullptr) {
        frame->ListLink::destroy(DESTROY_FREE);
        return;
    }
    insertBefore(frame, engine.framePool);
}

void clearFrame(EvalFrame *frame, bool full) {
    assignReference(frame->operand1, nullptr);
    assignReference(frame->operand2, nullptr);
    frame->nameNode = nullptr;
    if (!full) return;
    assignReference(frame->heldValue, nullptr);
    assignReference(frame->arguments, nullptr);
    assignReference(frame->pendingArguments, nullptr);
    assignReference(frame->locals, nullptr);
    assignReference(frame->thisObject, nullptr);
    assignReference(frame->withObject, nullptr);
    if (frame->holdsEvalScript && frame->evalScript != nullptr) releaseScript(frame->evalScript);
    frame->savedArgument = nullptr;  // and with it the eval's Script
    frame->holdsEvalScript = false;
    frame->function = nullptr;
    frame->node = nullptr;
    assignReference(frame->globalObject, nullptr);
    frame->referenceMode = false;
    frame->convertArguments = false;
}

void pushOperand(EvalFrame *frame, Value *value) {
    if (frame->operand1 == nullptr)
        assignReference(frame->operand1, value);
    else if (frame->operand2 == nullptr)
        assignReference(frame->operand2, value);
    else
        dropValue(value);
}

void dropValue(Value *value) {
    Value *holder = nullptr;  // counts a fresh value once, so letting go frees it
    assignReference(holder, value);
    assignReference(holder, nullptr);
}

uint64_t framesMadeOnHeap() { return heapFrames; }

EvalFrame *discardFramesUntil(EvalContext &context, bool (*stop)(const EvalFrame &frame),
                              SyntaxNode *&lastDiscarded) {
    lastDiscarded = nullptr;
    EvalFrame *top = topFrame(context);
    while (top != nullptr && !stop(*top)) {
        EvalFrame *below = frameBelow(top);
        if (below == nullptr) break;  // the bottom frame stays
        lastDiscarded = top->node;
        unlink(top);
        releaseFrame(top);
        top = below;
    }
    // The frames that switched the global object for a call are gone with it.
    if (top != nullptr) assignReference(context.globalObject, top->globalObject);
    return top;
}

int32_t reportRuntimeError(EvalContext &context, const SyntaxNode *node) {
    char text[REPORT_BUFFER_SIZE];
    regenerateSource(node, text, sizeof text);
    if (engine.host.reportError != nullptr)
        engine.host.reportError(globalHandle(context), REPORT_RUNTIME_ERROR, text);
    return REPORT_RUNTIME_ERROR;
}

int32_t runContext(EvalContext &context, Value *&result) {
    if (context.frames.isEmpty()) return reportRuntimeError(context, nullptr);
    context.stepBudget = STEP_BUDGET;
    enterFresh(topFrame(context));
    SyntaxNode *returned = nullptr;
    for (;;) {
        EvalFrame *frame = topFrame(context);
        NodeHandler handler = frame->node != nullptr ? handlerFor(frame->node->kind) : nullptr;
        Outcome outcome = handler != nullptr ? handler(context, *frame, returned) : failAt(*frame);

        // An unwinding statement may have discarded frames: the outcome is the new top's.
        frame = topFrame(context);
        switch (outcome.kind) {
        case OUTCOME_DESCEND: {
            if (pushFrame(*frame, outcome) == nullptr) return reportRuntimeError(context, frame->node);
            // One push is one step, so a pause always falls between two frames and
            // the frame just pushed is the one a resumed run enters.
            if (--context.stepBudget <= 0) return STATUS_PAUSED;
            returned = nullptr;
            break;
        }
        case OUTCOME_FINISH: {
            EvalFrame *below = frameBelow(frame);
            if (below == nullptr) {
                dropValue(outcome.value);
                unlink(frame);
                releaseFrame(frame);
                return STATUS_FINISHED;
            }
            assignReference(context.globalObject, below->globalObject);
            if (frame->referenceMode) below->nameNode = frame->nameNode;
            if (outcome.value != nullptr) pushOperand(below, outcome.value);
            returned = frame->node;
            unlink(frame);
            releaseFrame(frame);
            break;
        }
        case OUTCOME_REVISIT:
            returned = outcome.node;
            break;
        case OUTCOME_FAIL:
            return reportRuntimeError(context, outcome.node);
        case OUTCOME_COMPLETE: {
            assignReference(result, outcome.value);
            clearFrame(frame, false);
            return finalStatus(result);
        }
        }
    }
}
