/*
 * Checks how a Script is created, fed text in pieces, shared between holders and deleted, looking
 * at statuses, consumed text, holder counts and the printed tree. The fixture registers a host
 * allocator and a report callback, which append to file-level lists that the tests inspect.
 * Scripts made with HOST_MEMORY draw their nodes from that allocator, while those made with 0 live
 * on the engine's heap. Host blocks may be reclaimed only after JS_DeleteScript or JS_Destroy,
 * since reclaiming overwrites and frees them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "api/Script.h"
#include "front/KindCodes.h"
#include "front/Parser.h"
#include "front/SyntaxNode.h"
#include "front/TreePrinter.h"
#include "zemjs.h"

namespace {

constexpr uint32_t HOST_MEMORY = 42;

std::vector<std::string> reports;

struct HostBlock {
    void *memory;
    size_t size;
};
std::vector<HostBlock> hostBlocks;
size_t blocksGranted = SIZE_MAX;  // the host refuses every request after this many
// SetUp leaves this as it is, so a test that reads it zeroes it first.
size_t refusals = 0;

void recordReport(int32_t, int32_t code, const char *text) {
    EXPECT_EQ(code, STATUS_SYNTAX_ERROR);
    reports.push_back(text);
}

void *allocateBlock(uint32_t allocatorHandle, size_t size) {
    EXPECT_EQ(allocatorHandle, HOST_MEMORY);
    // The allowance is measured against the blocks now held, so it starts afresh each time
    // reclaimHostMemory empties the list.
    if (hostBlocks.size() >= blocksGranted) {
        ++refusals;
        return nullptr;
    }
    void *memory = malloc(size);
    hostBlocks.push_back(HostBlock{memory, size});
    return memory;
}

// The host takes its memory back: scribbled over first, so a node the engine still
// used would show, then freed, so a node the engine had freed itself would be freed
// twice (AddressSanitizer reports both).
void reclaimHostMemory() {
    for (const HostBlock &block : hostBlocks) {
        memset(block.memory, 0xA5, block.size);
        free(block.memory);
    }
    hostBlocks.clear();
}

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        reports.clear();
        blocksGranted = SIZE_MAX;
        JS_Init(nullptr, nullptr, nullptr, nullptr, allocateBlock, recordReport);
    }
    void TearDown() override {
        // The engine shuts down while the host's blocks are still intact; the other order would
        // let it meet freed nodes.
        JS_Destroy();
        reclaimHostMemory();
    }
};

std::string printed(const SyntaxNode *root) {
    // The first call, without a buffer, only measures. The extra character leaves room for the
    // terminator, and the second call's result trims it off again: a length of 20 gives a buffer
    // of 21, then a string of 20.
    std::string text(printTree(root, nullptr, 0) + 1, '\0');
    text.resize(printTree(root, &text[0], text.size()));
    return text;
}

int32_t load(Script *script, const std::string &text, bool moreFollows, size_t *consumed = nullptr) {
    const char *cursor = text.data();
    int32_t status = JS_LoadScript(script, &cursor, text.data() + text.size(), moreFollows ? 1 : 0);
    if (consumed != nullptr) *consumed = size_t(cursor - text.data());
    return status;
}

TEST_F(ScriptTest, NullArgumentsAreRefused) {
    std::string text = "x = 1";
    const char *cursor = text.data();
    EXPECT_EQ(JS_LoadScript(nullptr, &cursor, text.data() + text.size(), 0), STATUS_NULL_ARGUMENT);
    Script *script = JS_CreateScript(0);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(JS_LoadScript(script, nullptr, text.data() + text.size(), 0), STATUS_NULL_ARGUMENT);
    // A refused call leaves the host's cursor where it was.
    EXPECT_EQ(cursor, text.data());
    JS_DeleteScript(script);
    JS_DeleteScript(nullptr);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ScriptTest, ANewScriptGrowsWithEachPiece) {
    Script *script = JS_CreateScript(0);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->count, 1);
    EXPECT_FALSE(script->functionBody);
    EXPECT_EQ(script->insertionPoint, script->root);
    EXPECT_EQ(script->previousToken, STATUS_COMPLETE);
    EXPECT_EQ(script->root->kind, KIND_PROGRAM);

    size_t consumed = 0;
    EXPECT_EQ(load(script, "var x = ", true, &consumed), STATUS_NEED_MORE);
    // A piece need not be consumed to its end, so the unread tail goes in front of the next one.
    // If 7 of the 8 characters were taken, the second piece would be " 1;".
    EXPECT_EQ(load(script, std::string("var x = ").substr(consumed) + "1;", false), STATUS_COMPLETE);
    EXPECT_EQ(printed(script->root), "(PROGRAM (VAR (ASSIGN x 1)))");
    JS_DeleteScript(script);

    Script *body = newScript(true, 0);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->count, 0);  // its first holder counts it
    EXPECT_TRUE(body->functionBody);
    releaseScript(body);
}

TEST_F(ScriptTest, AFailedScriptAnswersTheSameAndTouchesNothing) {
    Script *script = JS_CreateScript(0);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(load(script, "x = {", false), STATUS_SYNTAX_ERROR);  // the climb leaves no insertion point
    ASSERT_EQ(reports.size(), 1u);
    const std::string before = printed(script->root);
    size_t consumed = 99;
    EXPECT_EQ(load(script, "y = 1; }", false, &consumed), STATUS_SYNTAX_ERROR);
    EXPECT_EQ(load(script, "z", true, &consumed), STATUS_SYNTAX_ERROR);
    EXPECT_EQ(consumed, 0u);
    // Still only the report of the first load: a failed script repeats its status without
    // reporting again.
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(printed(script->root), before);
    JS_DeleteScript(script);
}

TEST_F(ScriptTest, HostMemoryNodesComeFromTheHostAndStayThere) {
    Script *script = JS_CreateScript(HOST_MEMORY);
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(hostBlocks.size(), 1u);  // the root
    EXPECT_EQ(static_cast<void *>(script->root), hostBlocks[0].memory);

    EXPECT_EQ(load(script, "x = (ab + 12); s = 'q\\n'", false), STATUS_COMPLETE);
    EXPECT_EQ(printed(script->root), "(PROGRAM (ASSIGN x (PLUS ab 12)) (ASSIGN s \"q\\n\"))");
    // A node with text takes the record, the text and its terminator in one block.
    const size_t record = sizeof(SyntaxNode);
    // Blocks are listed in the order requested, which follows the source text. The closing
    // parenthesis and the semicolon take none, and a number is kept as written, so 12 needs two
    // characters and a terminator.
    const size_t expected[] = {
        record,          // PROGRAM
        record + 2,      // x
        record,          // =
        record,          // ( : dissolved at its ")", but never freed by the engine
        record + 3,      // ab
        record,          // +
        record + 3,      // 12
        record + 2,      // s
        record,          // =
        record + 4,      // 'q\n': three characters as written
    };
    // An assertion that ends the test, because the loop below would otherwise index past a shorter
    // list.
    ASSERT_EQ(hostBlocks.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hostBlocks[i].size, expected[i]);
    }
    JS_DeleteScript(script);
    reclaimHostMemory();
}

TEST_F(ScriptTest, DeletingAHostMemoryScriptCutsOffEveryHolder) {
    Script *script = JS_CreateScript(HOST_MEMORY);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(load(script, "function f(a) { return (a) }", false), STATUS_COMPLETE);
    script->count = 2;  // a context holds it too
    JS_DeleteScript(script);
    EXPECT_EQ(script->count, 1);
    EXPECT_TRUE(script->detached);
    // The nodes belong to the host, which may take them back right after the deletion, so the tree
    // pointers are cleared even though one holder remains.
    EXPECT_EQ(script->root, nullptr);
    EXPECT_EQ(script->insertionPoint, nullptr);
    reclaimHostMemory();
    // The remaining holder neither parses into nor frees the memory that is gone.
    const char *text = "x = 1";
    const char *cursor = text;
    EXPECT_EQ(parseText(script, cursor, text + 5, false), STATUS_SYNTAX_ERROR);
    EXPECT_EQ(cursor, text);
    releaseScript(script);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ScriptTest, DeletingAHeapScriptWithAnotherHolderLowersTheCountOnly) {
    Script *script = JS_CreateScript(0);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(load(script, "while (x) { x = (x - 1) }", false), STATUS_COMPLETE);
    script->count = 2;
    JS_DeleteScript(script);
    EXPECT_EQ(script->count, 1);
    EXPECT_FALSE(script->detached);
    // Here the engine owns the nodes, so the tree stays usable for the remaining holder, unlike
    // that of a host memory script.
    ASSERT_NE(script->root, nullptr);
    EXPECT_EQ(printed(script->root), "(PROGRAM (WHILE x (BLOCK (ASSIGN x (SUB x 1)))))");
    releaseScript(script);  // the last holder: tree and Script go
}

TEST_F(ScriptTest, RefusedMemoryIsAFailureNotACrash) {
    const std::string source = "f(a, b); for (;;) x = (c + 1) * d[0]";
    const std::string tree =
        "(PROGRAM (CALL f (COMMA a b)) (FOR EMPTY EMPTY EMPTY (ASSIGN x (MUL (PLUS c 1) (INDEX d 0)))))";
    // With no block granted even the root is refused, so there is no Script at all.
    blocksGranted = 0;
    EXPECT_EQ(JS_CreateScript(HOST_MEMORY), nullptr);
    // Each pass grants one block more, moving the refusal to the next node: 1 covers just the
    // root, 2 also the first node of the text. The loop ends at the first pass with no refusal, so
    // the test needs no node count of its own.
    for (size_t granted = 1;; ++granted) {
        SCOPED_TRACE(granted);
        reclaimHostMemory();
        reports.clear();
        refusals = 0;
        blocksGranted = granted;
        Script *script = JS_CreateScript(HOST_MEMORY);
        ASSERT_NE(script, nullptr);
        int32_t status = load(script, source, false);
        bool enough = refusals == 0;
        if (enough) {
            EXPECT_EQ(status, STATUS_COMPLETE);
            EXPECT_EQ(printed(script->root), tree);
        } else {
            // A refusal by the host's allocator during a load comes back as a syntax error, with a
            // single report.
            EXPECT_EQ(status, STATUS_SYNTAX_ERROR);
            EXPECT_EQ(reports.size(), 1u);
            if (script->root != nullptr) printed(script->root);  // whatever was built is a sound tree
        }
        JS_DeleteScript(script);
        // Leaving only after the deletion lets the successful pass give up its Script too;
        // TearDown reclaims its blocks.
        if (enough) break;
        // Keeps the loop finite should refusals never stop.
        ASSERT_LT(granted, 100u);
    }
}

// Stands outside the fixture, whose SetUp would register an allocator, and so calls JS_Init and
// JS_Destroy itself. Heap scripts still work without one.
TEST(ScriptWithoutHostAllocator, AHostMemoryScriptNeedsTheAllocator) {
    JS_Init(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(JS_CreateScript(HOST_MEMORY), nullptr);
    Script *script = JS_CreateScript(0);
    EXPECT_NE(script, nullptr);
    JS_DeleteScript(script);
    JS_Destroy();
}

}  // namespace
