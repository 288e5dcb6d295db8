#include "interp/EvalContext.h"

#include <new>

#include "core/Cycles.h"
#include "core/Engine.h"
#include "core/Value.h"
#include "front/Script.h"
#include "interp/FunctionObject.h"

EvalContext *JS_CreateEvalContext(Value *globalObject, Script *script, Value *handlerFunction, Value *thisObject) {
    if (globalObject == nullptr) return nullptr;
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
    if (frame == nullptr) {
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
    insertBefore(frame, &context->frames);
    assignReference(frame->thisObject, thisObject);
    assignReference(context->globalObject, globalObject);
    assignReference(frame->globalObject, globalObject);

    hoistFunctions(*context, start);
    // A definition memory was refused for would be missing when the script calls it.
    if (engine.limitReached != LIMIT_NONE) {
        JS_DeleteEvalContext(context);
        return nullptr;
    }
    return context;
}

void JS_DeleteEvalContext(EvalContext *context) {
    if (context == nullptr) return;
    while (ListLink *link = context->frames.first()) {
        unlink(link);
        releaseFrame(static_cast<EvalFrame *>(link));
    }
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
    collectIfGrown();
}

int32_t JS_Evaluate(EvalContext *context, Value **result) {
    if (result != nullptr) *result = nullptr;
    if (context == nullptr) return STATUS_NULL_ARGUMENT;
    if (engine.modalCallActive || context->busy) return STATUS_PAUSED;
    context->busy = true;
    Value *finalValue = nullptr;  // counted; the count passes to the host with the value
    int32_t status;
    {
        CollectionBarrier running;
        status = runContext(*context, finalValue);
    }
    context->busy = false;
    if (finalValue != nullptr && !finalValue->isNull() && !finalValue->isUndefined() && result != nullptr)
        *result = finalValue;
    else
        assignReference(finalValue, nullptr);
    // Between slices every value a paused run keeps is in its frames, counted.
    collectIfGrown();
    return status;
}
