#include "front/Script.h"

#include <new>

#include "core/Engine.h"
#include "core/Handles.h"
#include "front/KindCodes.h"
#include "front/SyntaxNode.h"

Script *newScript(bool functionBody, uint32_t allocatorHandle) {
    // Nodes in host memory need the host's allocator; without one there is no root.
    if (allocatorHandle != 0 && engine.host.allocate == nullptr) return nullptr;
    Script *script = new (std::nothrow) Script;
    if (script == nullptr) return nullptr;
    // Registered while it lives, so that the exports can tell a Script from freed memory.
    if (!addHandle(script, HANDLE_SCRIPT)) {
        delete script;
        return nullptr;
    }
    findHandle(script, HANDLE_SCRIPT)->hostCounts = 0;
    script->count = 0;
    script->functionBody = functionBody;
    script->allocatorHandle = allocatorHandle;
    script->detached = false;
    script->failed = false;
    script->refusedMemory = false;
    script->previousToken = STATUS_COMPLETE;
    script->cutToken = TokenProgress{};
    // Made through the Script, so a host-memory Script's root is in host memory too.
    script->root = newNode(script, KIND_PROGRAM, nullptr, 0);
    if (script->root == nullptr) {
        removeHandle(findHandle(script, HANDLE_SCRIPT));
        delete script;
        return nullptr;
    }
    script->insertionPoint = script->root;
    return script;
}

void releaseTree(Script *script) {
    if (script == nullptr || script->allocatorHandle != 0 || script->root == nullptr) return;
    script->insertionPoint = nullptr;
    script->root->destroy(DESTROY_FREE);
    script->root = nullptr;
}

void releaseScript(Script *script) {
    if (script == nullptr) return;
    if (--script->count > 0) return;
    releaseTree(script);
    if (HandleEntry *entry = findHandle(script, HANDLE_SCRIPT)) removeHandle(entry);
    delete script;
}
