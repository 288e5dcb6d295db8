// core/List.h: intrusive circular doubly linked lists with a sentinel head, and tree
// nodes built on them. Frames, property lists, text chunks and node children are all
// such lists. Stepping to a neighbour asks it for its element and the head answers
// null, so a walk stops by itself at the head. Destroying an element never unlinks
// it: owners unlink or detach first.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/Memory.h"

constexpr int32_t DESTROY_FREE = 1;  // bit 0 of destroy's flags: also free the memory

class ListLink : public EngineAllocated {
public:
    ListLink() = default;
    ListLink(const ListLink &) = delete;
    ListLink &operator=(const ListLink &) = delete;
    virtual ListLink *element() { return this; }
    virtual void destroy(int32_t flags);
    virtual ~ListLink() = default;

    ListLink *next = nullptr;      // null while in no list
    ListLink *previous = nullptr;
};

class ListHead final : public ListLink {
public:
    ListHead() { next = previous = this; }
    ListLink *element() override { return nullptr; }

    ListLink *first() const { return next == this ? nullptr : next; }
    ListLink *last() const { return previous == this ? nullptr : previous; }
    size_t count() const;
    bool isEmpty() const { return next == this; }
};

// The neighbour's element: null at either end and for an element in no list.
inline ListLink *nextOf(const ListLink *link) { return link->next ? link->next->element() : nullptr; }
inline ListLink *previousOf(const ListLink *link) { return link->previous ? link->previous->element() : nullptr; }

// Inline: every frame push and finish links and unlinks twice.
inline void unlink(ListLink *link) {
    if (link->next != nullptr) link->next->previous = link->previous;
    if (link->previous != nullptr) link->previous->next = link->next;
    link->next = link->previous = nullptr;
}

inline void insertBefore(ListLink *link, ListLink *anchor) {  // anchor = head: append at the end
    link->next = anchor;
    link->previous = anchor->previous;
    anchor->previous->next = link;
    anchor->previous = link;
}

inline void insertAfter(ListLink *link, ListLink *anchor) {  // anchor = head: put at the front
    link->previous = anchor;
    link->next = anchor->next;
    anchor->next->previous = link;
    anchor->next = link;
}

class TreeNode : public ListLink {
public:
    // Destroys the whole subtree below first, children in order, each child's own
    // children before it; iterative, so a tree as deep as its source is long is safe.
    ~TreeNode() override;

    TreeNode *parentNode() const { return parent; }
    TreeNode *firstChild() const { return static_cast<TreeNode *>(children.first()); }
    TreeNode *lastChild() const { return static_cast<TreeNode *>(children.last()); }
    size_t childCount() const { return children.count(); }
    // Children are linked in their parent's list, so its head marks both ends without
    // asking the neighbour what it is: the interpreter steps to a sibling on most turns.
    TreeNode *nextSibling() const {
        if (parent == nullptr) return static_cast<TreeNode *>(nextOf(this));
        return next == &parent->children ? nullptr : static_cast<TreeNode *>(next);
    }
    TreeNode *previousSibling() const {
        if (parent == nullptr) return static_cast<TreeNode *>(previousOf(this));
        return previous == &parent->children ? nullptr : static_cast<TreeNode *>(previous);
    }

    // Each puts this detached node into the tree: as the parent's last child, or as
    // the sibling's next or previous one, under the sibling's parent.
    void appendTo(TreeNode *parent);
    void placeAfter(TreeNode *sibling);
    void placeBefore(TreeNode *sibling);
    void detach();

    ListHead children;
    TreeNode *parent = nullptr;  // null for a root or a detached node
};
