// The collection of everything spread over export calls: no call does more than the
// bound of steps however large the heap, garbage that was there when it started is
// freed once it ends, and what scripts and the host make, store, move, drop and free
// between two of its calls is neither freed while held nor touched once freed (the
// sanitizer build reports any use after free).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Cycles.h"
#include "core/ObjectValue.h"
#include "core/Value.h"
#include "front/KindCodes.h"
#include "support/TestHost.h"
#include "zemjs.h"

namespace {

int32_t tracedDestroyed = 0;

class TracedObject final : public ObjectValue {
protected:
    ~TracedObject() override { ++tracedDestroyed; }
};

Value *newTraced() { return new TracedObject; }

void refer(Value *from, const char *name, Value *to) { from->putProperty(name, to, KIND_ASSIGN, true); }
void hold(Value *value) { ++value->count; }
void letGo(Value *value) {
    Value *held = value;
    assignReference(held, nullptr);
}

// Rings of traced objects, each node's "next" the one after it.
std::vector<Value *> ring(int32_t size) {
    std::vector<Value *> nodes;
    for (int32_t i = 0; i < size; ++i) nodes.push_back(newTraced());
    for (int32_t i = 0; i < size; ++i) refer(nodes[size_t(i)], "next", nodes[size_t((i + 1) % size)]);
    return nodes;
}

class CountReferences final : public ReferenceVisitor {
public:
    void visit(Value *) override { ++count; }
    int32_t count = 0;
};

// A step that walks one value's references is never cut: the bound a call may reach
// is the steps allowed plus the most references any value holds.
int32_t boundOfOneCall() {
    int32_t most = 0;
    for (CollectableValue *value = collectables.first; value != nullptr; value = value->nextCollectable) {
        CountReferences references;
        value->forEachReference(references);
        most = std::max(most, references.count);
    }
    return COLLECTION_WORK_PER_CALL + most;
}

class SpreadCollection : public testhost::ScriptHostTest {
protected:
    void SetUp() override {
        testhost::ScriptHostTest::SetUp();
        tracedDestroyed = 0;
    }
};

constexpr int32_t CHAIN = 100000;

TEST_F(SpreadCollection, GarbageIsFreedOverCallsWhileScriptsChangeWhatItWeighs) {
    // A long-lived chain held from outside, and garbage rings dropped before the start.
    std::vector<Value *> chain;
    for (int32_t i = 0; i < CHAIN; ++i) {
        chain.push_back(newTraced());
        if (i > 0) refer(chain[size_t(i - 1)], "next", chain.back());
    }
    hold(chain[0]);
    int32_t garbage = 0;
    for (int32_t i = 0; i < 20000; ++i) {
        ring(1 + i % 5);
        garbage += 1 + i % 5;
    }
    // Held at the start, dropped while the collection is under way.
    std::vector<Value *> droppedDuring = ring(4);
    hold(droppedDuring[0]);
    // Held at the start by a node of the chain only; moved to a value made meanwhile.
    std::vector<Value *> moved = ring(3);
    refer(chain[10], "ring", moved[0]);
    // Its holder is cut off from the chain and freed by counting meanwhile, with the
    // chain's tail behind it.
    const int32_t cut = CHAIN - 1000;
    const int32_t bound = boundOfOneCall();

    int32_t calls = 0;
    Value *newHolder = nullptr;  // made meanwhile, so the collection does not weigh it
    int32_t madeMeanwhile = 0;
    do {
        collectIfGrown();
        ++calls;
        EXPECT_LE(stepsOfLastCall(), bound) << "call " << calls;
        switch (calls) {
        case 1:
            letGo(droppedDuring[0]);
            break;
        case 3:
            newHolder = newTraced();
            hold(newHolder);
            refer(newHolder, "ring", moved[0]);
            refer(chain[10], "ring", sharedNull());
            break;
        case 5:
            refer(chain[size_t(cut - 1)], "next", sharedNull());
            break;
        case 7:
            // Made, stored on a weighed value, dropped and freed, all between two calls.
            for (int32_t i = 0; i < 1000; ++i) {
                Value *made = newTraced();
                refer(chain[20], "made", made);
                refer(chain[20], "made", sharedNull());
                ++madeMeanwhile;
            }
            // And one ring made meanwhile and dropped: the next collection's.
            ring(2);
            break;
        }
    } while (spreadCollectionUnderway() && calls < 10000);
    EXPECT_FALSE(spreadCollectionUnderway());
    // Spread: the work is at least the values weighed.
    EXPECT_GE(calls, (CHAIN + garbage) / COLLECTION_WORK_PER_CALL);

    EXPECT_EQ(tracedDestroyed, garbage + (CHAIN - cut) + madeMeanwhile);
    // What is held is whole, its counts as before.
    int32_t length = 0;
    for (Value *node = chain[0]; node != nullptr && !node->isNull(); node = node->getProperty("next")) ++length;
    EXPECT_EQ(length, cut);
    EXPECT_EQ(chain[0]->count, 1);
    EXPECT_EQ(chain[1]->count, 1);
    EXPECT_EQ(newHolder->getProperty("ring"), moved[0]);
    for (size_t i = 0; i < moved.size(); ++i) {
        EXPECT_EQ(moved[i]->getProperty("next"), moved[(i + 1) % moved.size()]);
        EXPECT_EQ(moved[i]->count, i == 0 ? 2 : 1);
    }
    EXPECT_EQ(droppedDuring[1]->count, 1);  // alive for this collection, not freed yet

    // What was dropped meanwhile goes with the next collection, set off as the list
    // doubles.
    const int32_t destroyedBefore = tracedDestroyed;
    const int32_t more = collectableValueCount() + GROWTH_BEFORE_COLLECTION;
    for (int32_t i = 0; i < more; ++i) ring(1);
    calls = 0;
    do {
        collectIfGrown();
        ++calls;
        EXPECT_LE(stepsOfLastCall(), bound) << "call " << calls;
    } while (spreadCollectionUnderway() && calls < 10000);
    EXPECT_EQ(tracedDestroyed, destroyedBefore + int32_t(droppedDuring.size()) + 2 + more);

    letGo(newHolder);
    letGo(chain[0]);
    EXPECT_EQ(collectAllCycles(), int32_t(moved.size()));
}

TEST_F(SpreadCollection, NoExportCallWalksTheWholeHeapOfAPage) {
    testhost::TestBrowser browser;
    auto run = [&](const char *source, int32_t &mostSteps, int32_t &callsUnderWay) {
        int32_t status = 0;
        Script *script = testhost::loadScript(source, status);
        ASSERT_NE(script, nullptr) << status;
        EvalContext *context = JS_CreateEvalContext(browser.window, script, nullptr, nullptr);
        ASSERT_NE(context, nullptr);
        auto note = [&] {
            mostSteps = std::max(mostSteps, stepsOfLastCall());
            if (spreadCollectionUnderway()) ++callsUnderWay;
        };
        for (int32_t call = 0; call < 100000; ++call) {
            Value *result = nullptr;
            status = JS_Evaluate(context, &result);
            note();
            if (result != nullptr) JS_DeleteObject(result);
            if (status != STATUS_PAUSED) break;
        }
        EXPECT_TRUE(status == STATUS_FINISHED || status == STATUS_FINISHED_TRUE || status == STATUS_FINISHED_FALSE)
            << status << " " << ::testing::PrintToString(testhost::reportTexts());
        JS_DeleteEvalContext(context);
        note();
        JS_DeleteScript(script);
    };
    int32_t mostSteps = 0;
    int32_t callsUnderWay = 0;
    run("h = null; for (i = 0; i < 100000; i++) { o = new Object(); o.next = h; h = o }", mostSteps, callsUnderWay);
    if (HasFatalFailure()) return;
    // Dropped cycles set collections off; the script keeps moving the chain's head.
    run("for (i = 0; i < 150000; i++) { c = new Object(); c.self = c; if (i % 7 == 0) { o = h; h = o.next;"
        " o.next = null; o.next = h; h = o } }",
        mostSteps, callsUnderWay);
    if (HasFatalFailure()) return;
    EXPECT_LE(mostSteps, boundOfOneCall());
    EXPECT_GE(callsUnderWay, 2);
    int32_t ignored = 0;
    while (spreadCollectionUnderway()) run("0", ignored, ignored);
    // The chain is whole; the cycles dropped before the last collection started are gone.
    testhost::ScriptRun length = testhost::runScript("n = 0; for (p = h; p != null; p = p.next) n++; n", browser.window);
    EXPECT_EQ(length.finalText, "100000");
    EXPECT_LT(collectableValueCount(), 100000 + 150000);
}

}  // namespace
