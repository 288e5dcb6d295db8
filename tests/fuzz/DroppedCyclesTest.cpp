// Inputs after which the evaluation target found memory left: cycles that the script
// made and dropped (a function's property holding the function, an object holding
// itself and a function of the page), which nothing the host gives back reaches. A
// collection of everything must leave exactly what was alive before the script ran.

#include <gtest/gtest.h>

#include "core/Cycles.h"
#include "support/TestHost.h"
#include "zemjs.h"

namespace {

const char *const droppedCycleInputs[] = {
    "function f(a) { return f.ar= f } f()",
    "function g() { var o = new Object(); o.self = o; o.g = g } g(); g = null",
};

TEST(DroppedCycles, ACollectionOfEverythingLeavesWhatWasAliveBefore) {
    for (const char *source : droppedCycleInputs) {
        SCOPED_TRACE(source);
        JS_Init(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        Value *window = JS_CreateObject(0, 1, nullptr);
        const int32_t before = collectableValueCount();
        testhost::runScript(source, window);
        // The window still holds whatever the script kept on it; that is its own.
        JS_DeleteObject(window);
        collectAllCycles();
        EXPECT_EQ(collectableValueCount(), before - 1);
        JS_Destroy();
    }
}

}  // namespace
