// tools/zemjs/TimerQueue.h: the page's timers (setTimeout) on a virtual clock. A timer
// is due its delay after the clock's time when it was set; taking the next timer moves
// the clock to its time. Timers come out in order of their time, and timers of the
// same time in the order they were set. Timer numbers start at 1 and are never reused.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zemjs_cli {

struct Timer {
    int32_t number;
    int64_t due;         // virtual milliseconds since the page started
    std::string text;    // the script to run
    std::string origin;  // the file whose script set it (a timer's timers keep it)
    int32_t window;      // the browser's number of the window that set it: it runs there
};

class TimerQueue {
public:
    // A negative delay counts as none. Answers the timer's number.
    int32_t add(int64_t delay, const std::string &text, const std::string &origin, int32_t window = 0);
    // False when no waiting timer has this number (it ran, was cleared, or never was).
    bool clear(int32_t number);
    bool empty() const { return waiting.empty(); }
    // Drops every waiting timer; answers how many there were.
    size_t clearAll();
    // The timer due first, taken out of the queue; the clock moves to its time.
    // False when the queue is empty.
    bool takeNext(Timer &timer);
    int64_t now() const { return clock; }

private:
    std::vector<Timer> waiting;
    int64_t clock = 0;
    int32_t lastNumber = 0;
};

}  // namespace zemjs_cli
