#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/zemjs/TimerQueue.h"

using zemjs_cli::Timer;
using zemjs_cli::TimerQueue;

namespace {

std::vector<std::string> drain(TimerQueue &queue) {
    std::vector<std::string> ran;
    Timer timer;
    while (queue.takeNext(timer)) ran.push_back(timer.text + "@" + std::to_string(timer.due));
    return ran;
}

}  // namespace

TEST(CliTimerQueue, TimersRunByTimeThenInTheOrderSet) {
    TimerQueue queue;
    queue.add(300, "c", "page.js");
    queue.add(100, "a", "page.js");
    queue.add(300, "d", "page.js");
    queue.add(100, "b", "page.js");
    queue.add(-50, "now", "page.js");  // a negative delay is none
    queue.add(0, "now too", "page.js");
    EXPECT_EQ(drain(queue), (std::vector<std::string>{"now@0", "now too@0", "a@100", "b@100", "c@300", "d@300"}));
    EXPECT_EQ(queue.now(), 300);
}

TEST(CliTimerQueue, TimersSetWhileRunningCountFromTheClock) {
    // A timer's script sets the next: its delay counts from the time the first ran.
    TimerQueue queue;
    queue.add(1000, "first", "page.js");
    queue.add(1500, "between", "page.js");
    Timer timer;
    ASSERT_TRUE(queue.takeNext(timer));
    EXPECT_EQ(timer.text, "first");
    EXPECT_EQ(queue.now(), 1000);
    queue.add(1000, "second", "page.js");
    queue.add(500, "tied", "page.js");  // due with "between", set after it
    EXPECT_EQ(drain(queue), (std::vector<std::string>{"between@1500", "tied@1500", "second@2000"}));
}

TEST(CliTimerQueue, ClearingTakesOnlyThatTimer) {
    TimerQueue queue;
    int32_t first = queue.add(10, "first", "a.js");
    int32_t second = queue.add(20, "second", "b.js");
    int32_t third = queue.add(30, "third", "a.js");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_TRUE(queue.clear(second));
    EXPECT_FALSE(queue.clear(second));  // cleared already
    EXPECT_FALSE(queue.clear(99));      // never set
    Timer timer;
    ASSERT_TRUE(queue.takeNext(timer));
    EXPECT_EQ(timer.number, first);
    EXPECT_EQ(timer.origin, "a.js");
    EXPECT_FALSE(queue.clear(first));  // it ran
    // Numbers are never given twice, also after the timers they were given to are gone.
    EXPECT_GT(queue.add(5, "later", "a.js"), third);
    EXPECT_EQ(queue.clearAll(), 2u);
    EXPECT_TRUE(queue.empty());
    EXPECT_FALSE(queue.takeNext(timer));
}
