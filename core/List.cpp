#include "core/List.h"

void ListLink::destroy(int32_t flags) {
    if (flags & DESTROY_FREE)
        delete this;
    else
        this->~ListLink();
}

size_t ListHead::count() const {
    size_t n = 0;
    for (ListLink *link = first(); link != nullptr; link = nextOf(link)) ++n;
    return n;
}

TreeNode::~TreeNode() {
    // Post-order walk without recursion: descend to a leaf, destroy it, step back to
    // its parent and descend again. Each node is entered once and left once.
    TreeNode *node = this;
    for (;;) {
        TreeNode *child = node->firstChild();
        if (child != nullptr) {
            node = child;
            continue;
        }
        if (node == this) break;
        TreeNode *up = node->parent;
        node->detach();
        node->destroy(DESTROY_FREE);  // a leaf now: its own destructor has nothing to walk
        node = up;
    }
}

void TreeNode::appendTo(TreeNode *newParent) {
    insertBefore(this, &newParent->children);
    parent = newParent;
}

void TreeNode::detach() {
    unlink(this);
    parent = nullptr;
}

void TreeNode::placeAfter(TreeNode *sibling) {
    insertAfter(this, sibling);
    parent = sibling->parent;
}

void TreeNode::placeBefore(TreeNode *sibling) {
    insertBefore(this, sibling);
    parent = sibling->parent;
}
