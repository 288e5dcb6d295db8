#include "TimerQueue.h"

#include <algorithm>

namespace zemjs_cli {

int32_t TimerQueue::add(int64_t delay, const std::string &text, const std::string &origin, int32_t window) {
    int64_t due = clock + std::max<int64_t>(delay, 0);
    Timer timer{++lastNumber, due, text, origin, window};
    // Kept sorted by time; a timer goes behind every timer of its time, so equal times
    // keep the order they were set in.
    auto place = std::upper_bound(waiting.begin(), waiting.end(), due,
                                  [](int64_t time, const Timer &kept) { return time < kept.due; });
    waiting.insert(place, timer);
    return timer.number;
}

bool TimerQueue::clear(int32_t number) {
    auto found = std::find_if(waiting.begin(), waiting.end(), [number](const Timer &kept) { return kept.number == number; });
    if (found == waiting.end()) return false;
    waiting.erase(found);
    return true;
}

size_t TimerQueue::clearAll() {
    size_t dropped = waiting.size();
    waiting.clear();
    return dropped;
}

bool TimerQueue::takeNext(Timer &timer) {
    if (waiting.empty()) return false;
    timer = waiting.front();
    waiting.erase(waiting.begin());
    clock = std::max(clock, timer.due);
    return true;
}

}  // namespace zemjs_cli
