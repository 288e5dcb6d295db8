// front/Script.h: one unit of loaded source: its syntax tree and the parse state that
// lets more text be added later. Counted: the host, every context made from it, every
// function whose body lies in its tree, and running evals each hold one count.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "front/Lexer.h"

class SyntaxNode;

struct Script : EngineAllocated {
    int32_t count;              // freed when a release leaves it at 0 or below
    SyntaxNode *root;           // KIND_PROGRAM (or KIND_FUNCTION); null once a host-memory Script is deleted
    SyntaxNode *insertionPoint; // parse state; null after some syntax errors
    int32_t previousToken;      // parse state; STATUS_COMPLETE means none yet
    TokenProgress cutToken;     // parse state: how far the lexer read into a token the last piece cut
    bool functionBody;          // body of a handler, an eval or a Function constructor: return allowed anywhere
    uint32_t allocatorHandle;   // 0: nodes on the engine heap; else from hostAllocate with this handle
    bool detached;              // a deleted host-memory Script: its tree must not be touched
    bool failed;                // a syntax error was reported: every later load answers the same
    bool refusedMemory;         // the failure was memory refused, not the text: answered as 1002
};

// count 0, the root as insertion point, no previous token; in the registry of handles
// (core/Handles.h) until it is freed. Null when memory is refused.
Script *newScript(bool functionBody, uint32_t allocatorHandle);

// Gives back one count; at 0 or below the tree is released and the Script freed.
void releaseScript(Script *script);

// Destroys the tree of a heap Script; a host-memory Script's nodes are the host's.
void releaseTree(Script *script);
