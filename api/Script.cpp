// The Script exports. A Script the host passes in is looked up in the registry of
// handles first: one it has deleted, or freed memory, is refused like a null one. While
// a Script is being loaded, a callback (the syntax error report) may delete it or
// load it again: the deletion waits until the load returns, the second load is refused.
#include "api/Script.h"

#include <new>

#include "api/Engine.h"
#include "core/Handles.h"
#include "front/KindCodes.h"
#include "front/Parser.h"
#include "front/SyntaxNode.h"
#include "interp/FunctionObject.h"

namespace {

// A load that memory was refused to is no syntax error: the host hears of it once,
// with the code of the limits, and can tell it from a fault of the page.
void reportRefusedLoad() {
    if (engine.host.reportError != nullptr)
        engine.host.reportError(0, REPORT_LIMIT_REACHED, "out of memory while loading");
}

}  // namespace

Script *JS_CreateScript(uint32_t allocatorHandle) {
    ExportCall call;
    if (call.refused()) return nullptr;
    Script *script = newScript(false, allocatorHandle);
    if (script != nullptr) {
        script->count = 1;
        findHandle(script, HANDLE_SCRIPT)->hostCounts = 1;
    }
    return script;
}

// A missing cursor, or an end before it, is refused like a missing Script: there is
// no text to read.
int32_t JS_LoadScript(Script *script, const char **cursor, const char *end, int32_t moreFollows) {
    ExportCall call;
    if (call.refused()) return STATUS_NULL_ARGUMENT;
    HandleEntry *held = findHandle(script, HANDLE_SCRIPT);
    if (held == nullptr || held->hostDeleted || held->deletePending || held->busy) return STATUS_NULL_ARGUMENT;
    if (cursor == nullptr || *cursor == nullptr || end < *cursor) return STATUS_NULL_ARGUMENT;
    held->busy = true;
    LimitScope limits;
    bool failedBefore = script->failed;
    int32_t status = parseText(script, *cursor, end, moreFollows != 0);
    if (status == REPORT_LIMIT_REACHED && !failedBefore) reportRefusedLoad();
    held = findHandle(script, HANDLE_SCRIPT);
    held->busy = false;
    if (held->deletePending) deleteHostScript(script);
    return status;
}

// A host-memory Script is cut off its tree at once, whatever its count: the host
// takes that memory back, so no pointer into it may stay with the engine. Contexts and
// functions still holding a count see the detached flag and no root.
void deleteHostScript(Script *script) {
    HandleEntry *held = findHandle(script, HANDLE_SCRIPT);
    held->hostCounts = 0;
    held->hostDeleted = true;
    held->deletePending = false;
    if (script->allocatorHandle != 0) {
        script->root = nullptr;
        script->insertionPoint = nullptr;
        script->detached = true;
    }
    releaseScript(script);
}

void JS_DeleteScript(Script *script) {
    ExportCall call;
    if (call.refused()) return;
    HandleEntry *held = findHandle(script, HANDLE_SCRIPT);
    if (held == nullptr || held->hostCounts == 0 || held->deletePending) return;
    if (held->busy) {
        held->deletePending = true;
        return;
    }
    deleteHostScript(script);
}

// The whole text is parsed at once as the body of a handler (return is allowed
// anywhere), into a Script of its own that the handler keeps. The host holds the
// one count on the handler that this answers. A syntax error has been reported once
// by the parser; then nothing is kept.
Value *JS_LoadEventHandler(int32_t methodCode, const char *text, int32_t length, Value *globalObject) {
    ExportCall call;
    if (call.refused()) return nullptr;
    if (length < 0 || (text == nullptr && length != 0)) return nullptr;
    LimitScope limits;
    Script *script = newScript(true, 0);
    if (script == nullptr) {
        reportRefusedLoad();
        return nullptr;
    }
    const char *source = text != nullptr ? text : "";
    const char *cursor = source;
    if (parseText(script, cursor, source + length, false) != STATUS_COMPLETE) {
        if (script->refusedMemory) reportRefusedLoad();
        releaseScript(script);
        return nullptr;
    }
    HandlerFunction *handler = newHandlerFunction(methodCode, script, globalObject);
    if (handler == nullptr) {
        reportRefusedLoad();
        releaseScript(script);
        return nullptr;
    }
    if (!giveHostCount(handler)) {
        releaseUnheld(handler);
        return nullptr;
    }
    return call.answer(handler);
}
