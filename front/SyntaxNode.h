// front/SyntaxNode.h: one node of a syntax tree: a tree node with a kind and an
// optional text (identifier name, literal as written, string with escapes resolved).
// Every node keeps its text right behind the record, in the block of the node: one
// allocation per node, and nothing but the block to free. Heap nodes own their
// children; nodes made in host memory are never destroyed by the engine.
#pragma once
#include "core/List.h"
#include "core/NameTable.h"
#include "core/SlotCache.h"

struct Script;

// atOnceSize before the node is first asked, and for a node that is no such operator
// (or that once met a value it does not compute).
constexpr uint8_t AT_ONCE_UNKNOWN = 0;
constexpr uint8_t AT_ONCE_NEVER   = 1;

class SyntaxNode final : public TreeNode {
public:
    SyntaxNode(int32_t kind, char *text)
        : kind(int16_t(kind)), atOnceDepth(0), atOnceMisses(0), atOnceCalls(false), text(text), slotCache{0, {nullptr}} {}
    // A heap node's block is larger than the record: it comes from allocateMemory,
    // which counts the block by the heap's own size of it.
    static void operator delete(void *block) { freeMemory(block); }

    SyntaxNode *firstChild() const { return static_cast<SyntaxNode *>(TreeNode::firstChild()); }
    SyntaxNode *lastChild() const { return static_cast<SyntaxNode *>(TreeNode::lastChild()); }
    SyntaxNode *nextSibling() const { return static_cast<SyntaxNode *>(TreeNode::nextSibling()); }
    SyntaxNode *previousSibling() const { return static_cast<SyntaxNode *>(TreeNode::previousSibling()); }
    SyntaxNode *parentNode() const { return static_cast<SyntaxNode *>(parent); }

    int16_t kind;  // beside the tree fields' end, before the pointer, so that no padding is wasted
    // What the interpreter learns of the node and keeps (bench/RESULTS.md, "after the
    // first speed round"): the text never changes after the node is made, so neither
    // does what follows from it.
    int16_t nameIndex = NAME_NOT_LOOKED_UP;  // lookupName of the text, once asked
    bool numberReady = false;  // a numeric literal: number holds its value
    // A member whose object was once no object answered at once (a string, a
    // function): it is read in a frame of its own from then on, where such reads go.
    bool memberTakesFrame = false;
    // An operator of numbers over number literals and names, which the loop may
    // evaluate at once (interp/Expressions.cpp, atOnceShape): the pushes of its
    // subtree, or one of the marks below; the operators on its longest path; the
    // times it was left to its frames after all (for a call by name, how its runs
    // went; for a function's body, the number of its leading statements a call at
    // once runs); and whether its walk meets calls.
    uint8_t atOnceSize = AT_ONCE_UNKNOWN;
    uint8_t atOnceDepth : 4;
    uint8_t atOnceMisses : 3;
    bool atOnceCalls : 1;
    char *text;  // null for kinds without text; else right behind the record
    // A literal's number and an identifier's slot cache (core/SlotCache.h) share
    // their place: no node is both.
    union {
        double number;
        SlotCache slotCache;
    };
};

inline bool isKind(const SyntaxNode *node, int32_t kind) { return node != nullptr && node->kind == kind; }

// The node's children counted up to limit: a program, a block or a comma list may
// hold any number, and the rules that count only tell apart the first few.
inline size_t childrenUpTo(const SyntaxNode *node, size_t limit) {
    size_t count = 0;
    for (const SyntaxNode *child = node->firstChild(); child != nullptr && count < limit;
         child = child->nextSibling())
        ++count;
    return count;
}

// The node after this one in a walk of top's subtree in order (each node before its
// children, the children in order), or null past its last: a walk without recursion.
inline SyntaxNode *nextInSubtree(SyntaxNode *node, const SyntaxNode *top) {
    if (SyntaxNode *child = node->firstChild()) return child;
    while (node != top && node->nextSibling() == nullptr) node = node->parentNode();
    return node == top ? nullptr : node->nextSibling();
}

// The statement an if runs, given its condition and whether it holds: the statement
// after the condition, or else the else's statement, null without one.
inline SyntaxNode *branchTaken(const SyntaxNode *condition, bool holds) {
    SyntaxNode *thenStatement = condition->nextSibling();
    if (holds) return thenStatement;
    SyntaxNode *elseNode = thenStatement->nextSibling();
    return elseNode != nullptr ? elseNode->firstChild() : nullptr;
}

// A detached node without children, on the engine heap or, for a Script with an
// allocator handle, in memory from hostAllocate. KIND_ESCAPED_STRING is stored as
// KIND_STRING with its escapes resolved. Null when the heap refuses.
SyntaxNode *newNode(Script *script, int32_t kind, const char *text, size_t length);

// A heap node made outside any Script (the built-in body, synthetic names).
SyntaxNode *newHeapNode(int32_t kind, const char *text, size_t length);

// Resolves backslash escapes in place; answers the new length.
size_t resolveEscapes(char *text, size_t length);
