// front/SyntaxNode.h: one node of a syntax tree: a tree node with a kind and an
// optional text (identifier name, literal as written, string with escapes resolved).
// Heap nodes own their text and children. Nodes made in host memory keep the text
// right behind the record and are never destroyed by the engine.
#pragma once
#include "core/List.h"
#include "core/NameTable.h"
#include "core/SlotCache.h"

struct Script;

class SyntaxNode final : public TreeNode {
public:
    SyntaxNode(int32_t kind, char *text) : kind(int16_t(kind)), text(text), slotCache{0, nullptr} {}
    ~SyntaxNode() override;  // heap nodes only

    SyntaxNode *firstChild() const { return static_cast<SyntaxNode *>(TreeNode::firstChild()); }
    SyntaxNode *lastChild() const { return static_cast<SyntaxNode *>(TreeNode::lastChild()); }
    SyntaxNode *nextSibling() const { return static_cast<SyntaxNode *>(TreeNode::nextSibling()); }
    SyntaxNode *previousSibling() const { return static_cast<SyntaxNode *>(TreeNode::previousSibling()); }
    SyntaxNode *parentNode() const { return static_cast<SyntaxNode *>(parent); }

    int16_t kind;
    // What the interpreter learns of the node and keeps (bench/RESULTS.md, "after the
    // first speed round"): the text never changes after the node is made, so neither
    // does what follows from it.
    int16_t nameIndex = NAME_NOT_LOOKED_UP;  // lookupName of the text, once asked
    bool ownsText = true;  // false in host memory, where the text shares the node's block
    bool numberReady = false;  // a numeric literal: number holds its value
    char *text;  // null for kinds without text
    // A literal's number and an identifier's slot cache (core/SlotCache.h) share
    // their place: no node is both.
    union {
        double number;
        SlotCache slotCache;
    };
};

// A detached node without children, on the engine heap or, for a Script with an
// allocator handle, in memory from hostAllocate. KIND_ESCAPED_STRING is stored as
// KIND_STRING with its escapes resolved. Null when the heap refuses.
SyntaxNode *newNode(Script *script, int32_t kind, const char *text, size_t length);

// A heap node made outside any Script (the built-in body, synthetic names).
SyntaxNode *newHeapNode(int32_t kind, const char *text, size_t length);

// Resolves backslash escapes in place; answers the new length.
size_t resolveEscapes(char *text, size_t length);
