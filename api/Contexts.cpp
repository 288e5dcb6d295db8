// The context exports. A context the host passes in is looked up in the registry of
// handles first: one it has deleted (or never had) is refused like a null one. A
// running context the host deletes from inside a callback stops at its next push and
// goes when its JS_Evaluate returns, because its frames are in use until then.
#include "interp/EvalContext.h"

#include <new>

#include "api/Engine.h"
#include "core/Cycles.h"
#include "core/Engine.h"
#include "core/Handles.h"
#include "core/Value.h"
#include "front/Script.h"
#include "interp/FunctionObject.h"

EvalContext *JS_CreateEvalContext(Value *globalObject, Script *script, Value *handlerFunction, Value *thisObject) {
    ExportCall call;
    if (call.refused() || globalObject == nullptr) return nullptr;
    if (script != nullptr) {
        HandleEntry *alive = findHandle(script, HANDLE_SCRIPT);
        if (alive == nullptr || alive->hostDeleted || alive->deletePending) return nullptr;
    }
    FunctionObject *handler = nullptr;
    if (handlerFunction != nullptr && handlerFunction->isFunction()) {
        handler = static_cast<FunctionObject *>(handlerFunction);
        if (handler->globalObject != nullptr) globalObject = handler->globalObject;
    }
    SyntaxNode *start = nullptr;
    if (script != nullptr) {
        start = script->root;
    } else {
        if (handler == nullptr) return nullptr;
        script = handler->script;
        start = handler->body();
    }

    LimitScope limits;
    EvalContext *context = new (std::nothrow) EvalContext;
    if (context == nullptr) return nullptr;
    EvalFrame *frame = allocateFrame();
    if (frame == nullptr || !addHandle(context, HANDLE_CONTEXT)) {
        if (frame != nullptr) releaseFrame(frame);
        delete context;
        return nullptr;
    }
    context->globalObject = nullptr;
    context->script = script;
    context->stepBudget = 0;
    context->busy = false;
    if (script != nullptr) ++script->count;

    frame->node = start;
    frame->callDepth = 0;
    placeBottomFrame(*context, frame);
    assignReference(frame->thisObject, thisObject);
    assignReference(context->globalObject, globalObject);
    assignReference(frame->globalObject, globalObject);

    // Storing a function on a window may ask the host; registered before, so that a
    // JS_Destroy from there frees the context too.
    hoistFunctions(*context, start);
    // A definition memory was refused for would be missing when the script calls it.
    if (engine.limitReached != LIMIT_NONE) {
        removeHandle(findHandle(context, HANDLE_CONTEXT));
        deleteContext(context);
        return nullptr;
    }
    return call.answer(context);
}

void deleteContext(EvalContext *context) {
    releaseFrames(*context);
    if (context->script != nullptr) releaseScript(context->script);
    // The context's count passes to the release. Once the host has let go of the
    // global object, it may be held only by its own functions now; while the host
    // holds it, everything it reaches is alive and a collection would only walk it.
    Value *global = context->globalObject;
    context->globalObject = nullptr;
    delete context;
    if (global != nullptr && (global->hostLetGo || !global->isHost()))
        releaseAndCollect(global);
    else
        assignReference(global, nullptr);
}

void JS_DeleteEvalContext(EvalContext *context) {
    ExportCall call;
    if (call.refused()) return;
    HandleEntry *held = findHandle(context, HANDLE_CONTEXT);
    if (held == nullptr || held->deletePending) return;
    if (context->busy) {
        held->deletePending = true;
        stopAtNextPush(*context);
        return;
    }
    removeHandle(held);
    deleteContext(context);
    collectIfGrown();
}

int32_t JS_Evaluate(EvalContext *context, Value **result) {
    if (result != nullptr) *result = nullptr;
    ExportCall call;
    if (call.refused()) return STATUS_NULL_ARGUMENT;
    HandleEntry *held = findHandle(context, HANDLE_CONTEXT);
    if (held == nullptr || held->deletePending) return STATUS_NULL_ARGUMENT;
    if (engine.modalCallActive || context->busy) return STATUS_PAUSED;
    context->busy = true;
    Value *finalValue = nullptr;  // counted; the count passes to the host with the value
    int32_t status;
    {
        CollectionBarrier running;
        status = runContext(*context, finalValue);
    }
    context->busy = false;
    if (call.answer(result) != nullptr && finalValue != nullptr && !finalValue->isNull() &&
        !finalValue->isUndefined() && giveHostCount(finalValue))
        *result = finalValue;
    assignReference(finalValue, nullptr);
    // Looked up again only now: the host's callbacks, the count given for the final
    // value and the values freed here all register or remove handles, which moves
    // entries.
    held = findHandle(context, HANDLE_CONTEXT);
    if (held != nullptr && held->deletePending) {
        removeHandle(held);
        deleteContext(context);
    }
    // Between slices every value a paused run keeps is in its frames, counted.
    collectIfGrown();
    return status;
}
