#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "core/List.h"

namespace {

struct Item final : ListLink {
    explicit Item(int tag) : tag(tag) {}
    int tag;
};

// The tags of a list, walked forwards by nextOf and backwards by previousOf; both
// walks must stop by themselves at the head.
std::vector<int> forwards(const ListHead &head) {
    std::vector<int> tags;
    for (ListLink *link = head.first(); link != nullptr; link = nextOf(link)) tags.push_back(static_cast<Item *>(link)->tag);
    return tags;
}
std::vector<int> backwards(const ListHead &head) {
    std::vector<int> tags;
    for (ListLink *link = head.last(); link != nullptr; link = previousOf(link))
        tags.push_back(static_cast<Item *>(link)->tag);
    return tags;
}

TEST(List, EmptyHead) {
    ListHead head;
    EXPECT_EQ(head.first(), nullptr);
    EXPECT_EQ(head.last(), nullptr);
    EXPECT_EQ(head.count(), 0u);
    EXPECT_TRUE(head.isEmpty());
    EXPECT_EQ(nextOf(&head), nullptr);
    EXPECT_EQ(previousOf(&head), nullptr);
    Item loose(1);  // in no list: no neighbours, and none invented
    EXPECT_EQ(nextOf(&loose), nullptr);
    EXPECT_EQ(previousOf(&loose), nullptr);
}

TEST(List, InsertAtBothEndsAndInTheMiddle) {
    ListHead head;
    Item one(1), two(2), three(3), four(4), five(5);
    insertBefore(&two, &head);   // head as anchor: the end
    insertAfter(&one, &head);    // head as anchor: the front
    insertBefore(&four, &head);
    insertAfter(&three, &two);   // between two and four
    insertBefore(&five, &head);
    EXPECT_EQ(forwards(head), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(backwards(head), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(head.count(), 5u);
    EXPECT_FALSE(head.isEmpty());
    EXPECT_EQ(head.first(), &one);
    EXPECT_EQ(head.last(), &five);
    // The ends answer null without any comparison against the head.
    EXPECT_EQ(nextOf(&five), nullptr);
    EXPECT_EQ(previousOf(&one), nullptr);
    EXPECT_EQ(nextOf(&one), &two);
    EXPECT_EQ(previousOf(&five), &four);
}

TEST(List, UnlinkJoinsTheNeighbours) {
    ListHead head;
    Item one(1), two(2), three(3);
    for (Item *item : {&one, &two, &three}) insertBefore(item, &head);

    unlink(&two);
    EXPECT_EQ(two.next, nullptr);
    EXPECT_EQ(two.previous, nullptr);
    EXPECT_EQ(nextOf(&two), nullptr);
    EXPECT_EQ(forwards(head), (std::vector<int>{1, 3}));
    EXPECT_EQ(backwards(head), (std::vector<int>{3, 1}));

    unlink(&one);  // the first
    EXPECT_EQ(head.first(), &three);
    EXPECT_EQ(previousOf(&three), nullptr);
    unlink(&three);  // the only one: the head is empty again
    EXPECT_TRUE(head.isEmpty());
    EXPECT_EQ(head.first(), nullptr);
    EXPECT_EQ(head.last(), nullptr);
    unlink(&three);  // unlinking an element in no list changes nothing
    EXPECT_TRUE(head.isEmpty());

    insertAfter(&two, &head);  // an unlinked element can be linked again
    EXPECT_EQ(forwards(head), (std::vector<int>{2}));
    unlink(&two);
}

// Records every destruction: its tag, and whether the node still pointed at a
// parent or a neighbour at that moment.
struct DestroyLog {
    std::vector<int> order;
    int stillLinked = 0;
};

class CountingNode final : public TreeNode {
public:
    CountingNode(DestroyLog &log, int tag) : log(log), tag(tag) {}
    ~CountingNode() override {
        log.order.push_back(tag);
        if (parent != nullptr || next != nullptr || previous != nullptr) ++log.stillLinked;
    }

    DestroyLog &log;
    int tag;
};

CountingNode *addChild(DestroyLog &log, int tag, TreeNode *parent) {
    CountingNode *child = new (std::nothrow) CountingNode(log, tag);
    if (child != nullptr) child->appendTo(parent);
    return child;
}

TEST(TreeNode, LinkingKeepsParentAndSiblingsInStep) {
    DestroyLog log;
    CountingNode root(log, 0);
    CountingNode *first = addChild(log, 1, &root);
    CountingNode *last = addChild(log, 3, &root);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    CountingNode *middle = new CountingNode(log, 2);
    middle->placeAfter(first);
    CountingNode *front = new CountingNode(log, 9);
    front->placeBefore(first);

    EXPECT_EQ(root.childCount(), 4u);
    EXPECT_EQ(root.firstChild(), front);
    EXPECT_EQ(root.lastChild(), last);
    EXPECT_EQ(middle->parentNode(), &root);
    EXPECT_EQ(front->parentNode(), &root);
    EXPECT_EQ(middle->previousSibling(), first);
    EXPECT_EQ(middle->nextSibling(), last);
    EXPECT_EQ(front->previousSibling(), nullptr);
    EXPECT_EQ(last->nextSibling(), nullptr);

    front->detach();
    EXPECT_EQ(front->parentNode(), nullptr);
    EXPECT_EQ(front->next, nullptr);
    EXPECT_EQ(front->previous, nullptr);
    EXPECT_EQ(root.firstChild(), first);
    EXPECT_EQ(first->previousSibling(), nullptr);
    front->destroy(DESTROY_FREE);
    EXPECT_EQ(log.order, (std::vector<int>{9}));
    EXPECT_EQ(root.childCount(), 3u);
}

TEST(TreeNode, DestroyingANodeDestroysItsChildrenInOrder) {
    DestroyLog log;
    CountingNode *root = new CountingNode(log, 0);
    for (int tag = 1; tag <= 3; ++tag) ASSERT_NE(addChild(log, tag, root), nullptr);
    root->destroy(DESTROY_FREE);
    EXPECT_EQ(log.order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(log.stillLinked, 0) << "a child still pointed back when it was destroyed";
}

TEST(TreeNode, DestroyWithoutFreeRunsTheDestructorOnly) {
    // Built in storage the node does not own: freeing it would be a fault the
    // sanitizer reports.
    DestroyLog log;
    alignas(CountingNode) unsigned char storage[sizeof(CountingNode)];
    CountingNode *node = new (storage) CountingNode(log, 0);
    ASSERT_NE(addChild(log, 1, node), nullptr);
    node->destroy(0);
    EXPECT_EQ(log.order, (std::vector<int>{0, 1}));  // the heap child is freed all the same
}

TEST(TreeNode, EveryNodeOfAMixedTreeIsDestroyedOnce) {
    // Three levels of fan-out three with a long chain hanging off one leaf.
    DestroyLog log;
    CountingNode *root = new CountingNode(log, 0);
    int nextTag = 1;
    std::vector<TreeNode *> level = {root};
    for (int depth = 0; depth < 3; ++depth) {
        std::vector<TreeNode *> below;
        for (TreeNode *parent : level)
            for (int i = 0; i < 3; ++i) {
                CountingNode *child = addChild(log, nextTag++, parent);
                ASSERT_NE(child, nullptr);
                below.push_back(child);
            }
        level = below;
    }
    TreeNode *tip = level[4];
    for (int i = 0; i < 1000; ++i) {
        tip = addChild(log, nextTag++, tip);
        ASSERT_NE(tip, nullptr);
    }
    root->destroy(DESTROY_FREE);
    std::vector<int> seen(size_t(nextTag), 0);
    for (int tag : log.order) ++seen[size_t(tag)];
    for (int tag = 0; tag < nextTag; ++tag) ASSERT_EQ(seen[size_t(tag)], 1) << "node " << tag;
    EXPECT_EQ(log.stillLinked, 0);
}

TEST(TreeNode, MillionDeepChainIsDestroyedWithoutOverflow) {
    constexpr int DEPTH = 1000000;
    DestroyLog log;
    log.order.reserve(DEPTH + 1);
    CountingNode *root = new CountingNode(log, 0);
    TreeNode *tip = root;
    for (int tag = 1; tag <= DEPTH; ++tag) {
        tip = addChild(log, tag, tip);
        ASSERT_NE(tip, nullptr);
    }
    root->destroy(DESTROY_FREE);
    ASSERT_EQ(log.order.size(), size_t(DEPTH) + 1);
    EXPECT_EQ(log.order.front(), 0);
    EXPECT_EQ(log.stillLinked, 0);
}

}  // namespace
