// Start-up and tear-down: JS_Init is all or nothing whichever allocation is refused,
// and JS_Destroy frees everything, also what the host never gave back.
// Every allocation of the engine goes through its one allocation routine, whose
// refusal switch the sweep uses.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "core/Cycles.h"
#include "core/Memory.h"
#include "zemjs.h"
#include "zemjs_codes.h"

namespace {

std::string written;

Value *callMethod(int32_t, int32_t, int32_t methodCode, Value *arguments, intptr_t *, int32_t *) {
    if (methodCode == JS_METHOD_WRITE) {
        const char *text = JS_GetObjectStringValue(arguments, 1, 1);
        written += text != nullptr ? text : "(null)";
    }
    return nullptr;
}

Value *documentOf(int32_t hostHandle, int32_t propertyCode, int32_t);

Value *window = nullptr;
Value *document = nullptr;

Value *documentOf(int32_t hostHandle, int32_t propertyCode, int32_t) {
    return hostHandle == 1 && propertyCode == JS_NAME_DOCUMENT ? document : nullptr;
}

// A page script that uses built-in methods of each class object and a constructor.
std::string runPage() {
    written.clear();
    window = JS_CreateObject(JS_TYPE_WINDOW, 1, nullptr);
    document = JS_CreateObject(JS_TYPE_DOCUMENT, 2, window);
    const char *source =
        "d = new Date(0); document.write('a'.bold() + Math.max(2, 3) + d.getTime() + 'abc'.indexOf('c'))";
    Script *script = JS_CreateScript(0);
    const char *cursor = source;
    int32_t status = JS_LoadScript(script, &cursor, source + strlen(source), 0);
    EvalContext *context = JS_CreateEvalContext(window, script, nullptr, nullptr);
    while (status == STATUS_COMPLETE && (status = JS_Evaluate(context, nullptr)) == STATUS_PAUSED) {}
    JS_DeleteEvalContext(context);
    JS_DeleteScript(script);
    JS_DeleteObject(document);
    JS_DeleteObject(window);
    return std::to_string(status) + " " + written;
}

constexpr const char *PAGE_OUTPUT = "1789 <B>a</B>302";

TEST(EngineStart, ARefusedAllocationLeavesTheEngineStoppedAndNothingMade) {
    for (bool fromThenOn : {false, true}) {
        for (int64_t granted = 0;; ++granted) {
            SCOPED_TRACE(std::to_string(granted) + (fromThenOn ? " and every one after" : " once"));
            refuseAllocations(granted, fromThenOn);
            JS_Init(nullptr, documentOf, nullptr, callMethod, nullptr, nullptr);
            bool refused = allocationsCounted() > granted;
            refuseAllocations(-1, false);

            Script *probe = JS_CreateScript(0);
            JS_DeleteScript(probe);
            if (!refused) {
                // Every allocation was granted: the sweep has passed them all.
                EXPECT_NE(probe, nullptr);
                EXPECT_EQ(runPage(), PAGE_OUTPUT);
                JS_Destroy();
                EXPECT_GT(granted, 100);
                break;
            }
            EXPECT_EQ(probe, nullptr);
            EXPECT_EQ(JS_CreateObject(JS_TYPE_WINDOW, 1, nullptr), nullptr);
            EXPECT_EQ(collectableValueCount(), 0);
            EXPECT_EQ(takeValuesLeftAtDestroy(), 0);
            JS_Destroy();  // nothing to do, and harmless
        }
    }
    // Started again, all is there.
    JS_Init(nullptr, documentOf, nullptr, callMethod, nullptr, nullptr);
    EXPECT_EQ(runPage(), PAGE_OUTPUT);
    JS_Destroy();
}

// What the host never gave back goes with the engine: the sanitizer build's leak check
// sees anything left.
TEST(EngineStart, DestroyFreesWhatTheHostStillHolds) {
    JS_Init(nullptr, documentOf, nullptr, callMethod, nullptr, nullptr);
    window = JS_CreateObject(JS_TYPE_WINDOW, 1, nullptr);
    document = JS_CreateObject(JS_TYPE_DOCUMENT, 2, window);
    const char *source = "function f() { return g() } function g() { return 1 } for (i = 0; i < 9000; i++) f()";
    Script *script = JS_CreateScript(0);
    const char *cursor = source;
    ASSERT_EQ(JS_LoadScript(script, &cursor, source + strlen(source), 0), STATUS_COMPLETE);
    EvalContext *context = JS_CreateEvalContext(window, script, nullptr, nullptr);
    ASSERT_EQ(JS_Evaluate(context, nullptr), STATUS_PAUSED);
    Value *handler = JS_LoadEventHandler(1, "return 'x' + 1", 14, window);
    ASSERT_NE(handler, nullptr);
    JS_NewInstance(handler);
    EXPECT_GT(collectableValueCount(), 0);
    JS_Destroy();
    EXPECT_EQ(collectableValueCount(), 0);
    EXPECT_GT(takeValuesLeftAtDestroy(), 0);  // the window, document and handler
    // A second JS_Init while started is refused, and leaves nothing behind.
    JS_Init(nullptr, documentOf, nullptr, callMethod, nullptr, nullptr);
    JS_Init(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(runPage(), PAGE_OUTPUT);
    JS_Destroy();
}

}  // namespace
