// What a host gets wrong, through the public interface only: handles used after they
// were deleted, deleted too often, the engine torn down from inside a callback or used
// after JS_Destroy. Each row makes one mistake and shows what the engine answered; then
// a normal page script must still run (on an engine started again when the row tore
// it down). The sanitizer build runs this file too: a use after free or a leak fails it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/Cycles.h"
#include "zemjs.h"
#include "zemjs_codes.h"

namespace {

// Plays a small host with one window and one document, then misuses the engine it drives. The
// callbacks given to JS_Init have no pointer of their own to the test, so they share the global
// page: they record what scripts write and report, then run one queued action, which is how a row
// acts from inside a callback. Each row returns its observations as one string to compare. The
// fixture starts the engine before a test and stops it afterwards if it still runs.
constexpr int32_t WINDOW_HANDLE = 1;
constexpr int32_t DOCUMENT_HANDLE = 2;

// A window and its document; document.write appends to the output. An action queued
// in duringWrite (or duringReport) runs inside the next such callback, one per call.
struct Page {
    Value *window = nullptr;    // the host's counts
    Value *document = nullptr;
    std::string output;
    std::vector<std::string> reports;
    std::vector<std::function<void()>> duringWrite;
    std::vector<std::function<void()>> duringReport;
};
Page page;

// The action is copied out and erased before it runs, because it may evaluate another script whose
// callback comes back here. That nested call must find the following action at the front, not the
// same one again.
void runNext(std::vector<std::function<void()>> &actions) {
    if (actions.empty()) return;
    std::function<void()> action = actions.front();
    actions.erase(actions.begin());
    action();
}

// Lends page.document without taking another count for it; any other handle or property answers
// null.
Value *getObject(int32_t hostHandle, int32_t propertyCode, int32_t) {
    return hostHandle == WINDOW_HANDLE && propertyCode == JS_NAME_DOCUMENT ? page.document : nullptr;
}

Value *callMethod(int32_t, int32_t, int32_t methodCode, Value *arguments, intptr_t *, int32_t *) {
    if (methodCode == JS_METHOD_WRITE) {
        const char *text = JS_GetObjectStringValue(arguments, 1, 1);
        page.output += text != nullptr ? text : "(null)";
        // Comes after the text is copied into page.output: the action may destroy the engine or
        // delete the running context, and the output must already hold what was written.
        runNext(page.duringWrite);
    }
    return nullptr;
}

// Records the report before running the action, for the same reason as in callMethod. The text
// must not be null, as it is appended to a std::string.
void reportError(int32_t, int32_t code, const char *text) {
    page.reports.push_back(std::to_string(code) + " " + text);
    runNext(page.duringReport);
}

// Probes through the public interface: a stopped engine answers null to JS_CreateScript. The probe
// is given back at once, so asking leaves no Script behind.
bool engineRuns() {
    Script *probe = JS_CreateScript(0);
    JS_DeleteScript(probe);
    return probe != nullptr;
}

// JS_Init has to come first, since a stopped engine makes no objects, and the window before the
// document, which takes it as its parent.
void startPage() {
    JS_Init(nullptr, getObject, nullptr, callMethod, nullptr, reportError);
    page.window = JS_CreateObject(JS_TYPE_WINDOW, WINDOW_HANDLE, nullptr);
    page.document = JS_CreateObject(JS_TYPE_DOCUMENT, DOCUMENT_HANDLE, page.window);
}

// Gives the host's two counts back before the engine goes, so that JS_Destroy does not have to
// free them for the host.
void stopPage() {
    JS_DeleteObject(page.document);
    JS_DeleteObject(page.window);
    JS_Destroy();
}

// The caller owns the returned Script and must delete it. A failed load marks the test as failed
// but still returns the Script. The separate cursor leaves source unchanged, so it can also give
// the end of the text and the failure message.
Script *loaded(const char *source) {
    Script *script = JS_CreateScript(0);
    const char *cursor = source;
    EXPECT_EQ(JS_LoadScript(script, &cursor, source + strlen(source), 0), STATUS_COMPLETE) << source;
    return script;
}

EvalContext *contextFor(const char *source) {
    Script *script = loaded(source);
    EvalContext *context = JS_CreateEvalContext(page.window, script, nullptr, nullptr);
    JS_DeleteScript(script);  // the context keeps it
    return context;
}

// Runs a script to its end; its final value, if any, is handed back with the host's count.
int32_t runToEnd(const char *source, Value **finalValue = nullptr) {
    EvalContext *context = contextFor(source);
    int32_t status;
    Value *result = nullptr;
    // A long script answers STATUS_PAUSED several times; each further call goes on from where it
    // stopped. Any other status ends the loop, errors included, and is returned for the caller to
    // judge.
    while ((status = JS_Evaluate(context, &result)) == STATUS_PAUSED) {}
    // A caller that asks for the value takes over its count and must delete it; otherwise the
    // count is given back here.
    if (finalValue != nullptr)
        *finalValue = result;
    else
        JS_DeleteObject(result);
    JS_DeleteEvalContext(context);
    return status;
}

// The argument is evaluated before the body reads page.output, so passing a JS_Evaluate call
// directly includes what that run wrote: status 1789 and output "held" give "1789 held".
std::string statusAndOutput(int32_t status) { return std::to_string(status) + " " + page.output; }

// Addresses differ from run to run, so rows compare only whether there was one. The pointer is
// never followed, which allows handles already deleted.
std::string nullOrNot(const void *pointer) { return pointer == nullptr ? "null" : "pointer"; }

// A script long enough to pause several times.
constexpr const char *LONG_SCRIPT = "for (i = 0; i < 20000; i++) x = i; document.write(x)";

// make is a plain function pointer, so a row's lambda can capture nothing and reaches the engine's
// objects through page.
struct MistakeRow {
    const char *mistake;
    std::string (*make)();
    const char *answer;
};

// The rows run in this order on a shared page, so script globals such as o outlive their row until
// one tears the engine down. A row that makes a context or Script gives it back itself unless
// leaving it is the point.
const MistakeRow mistakeRows[] = {
    {"a context deleted twice, then evaluated", [] {
         EvalContext *context = contextFor("x = 1");
         JS_DeleteEvalContext(context);
         JS_DeleteEvalContext(context);
         Value *result = page.window;  // must be cleared
         int32_t status = JS_Evaluate(context, &result);
         return std::to_string(status) + " " + nullOrNot(result);
     }, "5555 null"},
    {"a paused context deleted, then evaluated", [] {
         EvalContext *context = contextFor(LONG_SCRIPT);
         int32_t first = JS_Evaluate(context, nullptr);
         JS_DeleteEvalContext(context);
         return std::to_string(first) + " " + std::to_string(JS_Evaluate(context, nullptr));
     }, "1234 5555"},
    {"a Script deleted twice, then loaded", [] {
         Script *script = JS_CreateScript(0);
         JS_DeleteScript(script);
         JS_DeleteScript(script);
         // The text is five characters long, so text + 5 is its end.
         const char *text = "x = 1";
         return std::to_string(JS_LoadScript(script, &text, text + 5, 0));
     }, "5555"},
    {"a deleted Script given to a new context", [] {
         Script *script = loaded("x = 1");
         JS_DeleteScript(script);
         return nullOrNot(JS_CreateEvalContext(page.window, script, nullptr, nullptr));
     }, "null"},
    {"a deleted Script that a context still holds: refused, the context still runs", [] {
         Script *script = loaded("document.write('held')");
         EvalContext *context = JS_CreateEvalContext(page.window, script, nullptr, nullptr);
         JS_DeleteScript(script);
         const char *text = "y = 2";
         // The context's count keeps the Script's memory alive here, so the refusal must come from
         // the host having no count left, not from the memory being gone.
         std::string answer = std::to_string(JS_LoadScript(script, &text, text + 5, 0)) + " " +
                              nullOrNot(JS_CreateEvalContext(page.window, script, nullptr, nullptr));
         // This extra delete must not take the context's count: the evaluation that follows still
         // needs the script.
         JS_DeleteScript(script);
         answer += " " + statusAndOutput(JS_Evaluate(context, nullptr));
         JS_DeleteEvalContext(context);
         return answer;
     }, "5555 null 1789 held"},
    {"a final value deleted twice: the page's count stays", [] {
         // The object has two holders, the script variable o and the host. The second delete must
         // not take the variable's count, or the next script would read a freed object instead of
         // writing "object1".
         Value *object = nullptr;
         runToEnd("o = new Object(); o.k = 1; o", &object);
         JS_DeleteObject(object);
         JS_DeleteObject(object);
         return statusAndOutput(runToEnd("document.write(typeof o + o.k)"));
     }, "1789 object1"},
    {"two counts on an object given back three times", [] {
         Value *object = nullptr;
         runToEnd("o = new Object(); o.k = 2; o", &object);
         // With the count from runToEnd the host now holds two, so the third of the three deletes
         // below is the one too many.
         std::string answer = nullOrNot(JS_NewInstance(object));
         for (int i = 0; i < 3; ++i) JS_DeleteObject(object);
         return answer + " " + statusAndOutput(runToEnd("document.write(typeof o + o.k)"));
     }, "pointer 1789 object2"},
    {"a value the host holds no count on, given back", [] {
         runToEnd("o = new Object(); o.k = 3");
         JS_DeleteObject(JS_GetObjectByName(page.window, "o"));
         return statusAndOutput(runToEnd("document.write(typeof o + o.k)"));
     }, "1789 object3"},
    {"an object made by the host deleted twice", [] {
         Value *form = JS_CreateObject(JS_TYPE_FORM, 7, nullptr);
         JS_DeleteObject(form);
         JS_DeleteObject(form);
         // Shows only that the object was made. The second delete answers nothing, so the
         // sanitizer build and the script run after the row judge it.
         return nullOrNot(form);
     }, "pointer"},
    {"the running context deleted from inside a callback: it stops at its next push", [] {
         EvalContext *context = contextFor("document.write('a'); document.write('b')");
         // The delete arrives while JS_Evaluate is still working on this context. The run stops
         // before 'b' is written, answers 1234 without a value, and the handle is refused with
         // 5555 from then on.
         page.duringWrite.push_back([context] { JS_DeleteEvalContext(context); });
         Value *result = nullptr;
         std::string answer = statusAndOutput(JS_Evaluate(context, &result)) + " " + nullOrNot(result);
         return answer + " " + std::to_string(JS_Evaluate(context, nullptr));
     }, "1234 a null 5555"},
    {"a context deleted from inside a callback of a context it runs", [] {
         EvalContext *outer = contextFor("document.write('a'); document.write('c')");
         EvalContext *inner = contextFor("document.write('b')");
         static int32_t innerStatus;
         // The outer script writes 'a', which starts the inner one; its 'b' runs the next action,
         // deleting the outer context two levels up. The inner script still finishes with 1789,
         // while the outer stops before 'c'.
         page.duringWrite.push_back([inner] { innerStatus = JS_Evaluate(inner, nullptr); });
         page.duringWrite.push_back([outer] { JS_DeleteEvalContext(outer); });
         std::string answer = statusAndOutput(JS_Evaluate(outer, nullptr));
         answer += " " + std::to_string(innerStatus);
         JS_DeleteEvalContext(inner);
         return answer + " " + std::to_string(JS_Evaluate(outer, nullptr));
     }, "1234 ab 1789 5555"},
    {"JS_Destroy from inside a callback: waits for the outermost export", [] {
         EvalContext *context = contextFor("document.write('a'); document.write('b')");
         page.duringWrite.push_back([] { JS_Destroy(); });
         Value *result = nullptr;
         std::string answer = statusAndOutput(JS_Evaluate(context, &result)) + " " + nullOrNot(result);
         return answer + " " + nullOrNot(JS_CreateScript(0)) + " " + std::to_string(JS_Evaluate(context, nullptr));
     }, "1234 a null null 5555"},
    {"JS_Destroy from inside a callback of a nested evaluation", [] {
         EvalContext *outer = contextFor("document.write('a'); document.write('c')");
         EvalContext *inner = contextFor("document.write('b'); document.write('d')");
         static int32_t innerStatus;
         static std::string readInside;
         // Once the destroy is asked for during 'b', the inner run stops before 'd' and the lookup
         // after it already answers null, although the outer evaluation has not yet returned.
         page.duringWrite.push_back([inner] {
             innerStatus = JS_Evaluate(inner, nullptr);
             readInside = nullOrNot(JS_GetObjectByName(page.window, "document"));
         });
         page.duringWrite.push_back([] { JS_Destroy(); });
         std::string answer = statusAndOutput(JS_Evaluate(outer, nullptr));
         return answer + " " + std::to_string(innerStatus) + " " + readInside + " " + nullOrNot(JS_CreateScript(0));
     }, "1234 ab 1234 null null"},
    {"JS_Destroy from inside the syntax error report of a load", [] {
         Script *script = JS_CreateScript(0);
         page.duringReport.push_back([] { JS_Destroy(); });
         const char *text = "x = )";
         // The load still returns its own status, 1000, after its report callback asked for the
         // destroy; the engine is found stopped only afterwards.
         int32_t status = JS_LoadScript(script, &text, text + 5, 0);
         return std::to_string(status) + " " + nullOrNot(JS_CreateScript(0));
     }, "1000 null"},
    {"a Script deleted from inside its own syntax error report, then loaded again", [] {
         Script *script = JS_CreateScript(0);
         page.duringReport.push_back([script] {
             JS_DeleteScript(script);
             const char *again = "y = 1";
             // Loads into the Script while its first load is still on the stack. The refusal,
             // 5555, goes to the output and becomes the middle number of the answer.
             page.output += std::to_string(JS_LoadScript(script, &again, again + 5, 0));
         });
         const char *text = "x = )";
         int32_t status = JS_LoadScript(script, &text, text + 5, 0);
         JS_DeleteScript(script);
         return std::to_string(status) + " " + page.output + " " + std::to_string(JS_LoadScript(script, &text, text + 5, 0));
     }, "1000 5555 5555"},
    {"a handler deleted twice", [] {
         Value *handler = JS_LoadEventHandler(JS_METHOD_WRITE, "return 1", 8, page.window);
         JS_DeleteObject(handler);
         JS_DeleteObject(handler);
         return nullOrNot(handler);
     }, "pointer"},
    {"every export after JS_Destroy", [] {
         Script *script = loaded("x = 1");
         EvalContext *context = JS_CreateEvalContext(page.window, script, nullptr, nullptr);
         // Copied before the teardown to serve as a stale handle below. The two exports that
         // return a status answer 5555, the ten that return a pointer answer null.
         Value *window = page.window;
         JS_Destroy();
         const char *text = "x = 1";
         std::string answer = nullOrNot(JS_CreateScript(0)) + " " +
                              std::to_string(JS_LoadScript(script, &text, text + 5, 0)) + " " +
                              nullOrNot(JS_CreateEvalContext(window, script, nullptr, nullptr)) + " " +
                              std::to_string(JS_Evaluate(context, nullptr)) + " " +
                              nullOrNot(JS_CreateObject(JS_TYPE_FORM, 3, nullptr)) + " " +
                              nullOrNot(JS_NewInstance(window)) + " " +
                              nullOrNot(JS_LoadEventHandler(JS_METHOD_WRITE, "x", 1, window)) + " " +
                              nullOrNot(JS_AddObjectIdx(window, JS_NAME_FORMS, JS_TYPE_FORM, 0, 4, nullptr)) + " " +
                              nullOrNot(JS_GetObjectStringValue(window, 24, 0)) + " " +
                              nullOrNot(JS_GetObjectHandleValue(window, JS_NAME_DOCUMENT, 0)) + " " +
                              nullOrNot(JS_GetStringValue(window)) + " " +
                              nullOrNot(JS_GetObjectByName(window, "document"));
         JS_DeleteObject(window);
         JS_DeleteEvalContext(context);
         JS_DeleteScript(script);
         JS_Destroy();
         return answer;
     }, "null 5555 null 5555 null null null null null null null null"},
    {"JS_Init twice: the second is refused and the first callbacks stay", [] {
         // Had these null callbacks replaced the first ones, document.write would no longer reach
         // callMethod and the output would stay empty.
         JS_Init(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
         return statusAndOutput(runToEnd("document.write('first')"));
     }, "1789 first"},
    {"JS_Destroy with a paused context, a Script, a handler and a final text still held", [] {
         EvalContext *paused = contextFor(LONG_SCRIPT);
         int32_t status = JS_Evaluate(paused, nullptr);
         loaded("function f() { return 1 }");
         JS_LoadEventHandler(JS_METHOD_WRITE, "return 2", 8, page.window);
         Value *text = nullptr;
         runToEnd("'kept' + 1", &text);
         // The text is copied into answer before JS_Destroy, which frees the value it belongs to.
         std::string answer = std::to_string(status) + " " + JS_GetStringValue(text);
         JS_Destroy();
         JS_Destroy();
         return answer;
     }, "1234 kept1"},
};

class HostMistakes : public ::testing::Test {
protected:
    void SetUp() override {
        page = Page{};
        startPage();
    }
    void TearDown() override {
        // A test can end with the engine already stopped, and then the handles in page are stale
        // and must not be given back.
        if (engineRuns()) stopPage();
        // What a torn-down engine freed for the host is the row's point, not a lost count.
        takeValuesLeftAtDestroy();
        page = Page{};
    }
};

TEST_F(HostMistakes, EachIsRefusedAndTheNextScriptRuns) {
    for (const MistakeRow &row : mistakeRows) {
        SCOPED_TRACE(row.mistake);
        page.output.clear();
        page.reports.clear();
        EXPECT_EQ(row.make(), row.answer);
        // A leftover action means the callback it waited for never came, so the row did not make
        // its mistake. The queues are then cleared to keep it out of the next row.
        EXPECT_TRUE(page.duringWrite.empty() && page.duringReport.empty()) << "an action never ran";
        page.duringWrite.clear();
        page.duringReport.clear();

        // The row destroyed the engine, and page.window and page.document went with it; startPage
        // replaces both.
        if (!engineRuns()) {
            takeValuesLeftAtDestroy();
            startPage();
        }
        page.output.clear();
        page.reports.clear();
        EXPECT_EQ(statusAndOutput(runToEnd("document.write('ok ' + 6 * 7)")), "1789 ok 42");
        EXPECT_TRUE(page.reports.empty());
    }
}

// Many handles at once, given back in an order unrelated to their making, each twice:
// the registry grows and shrinks, and every count is given back exactly once.
TEST_F(HostMistakes, ThousandsOfObjectsEachDeletedTwice) {
    // Counts what the page itself keeps alive, as the level to return to.
    const int32_t alive = collectableValueCount();
    std::vector<Value *> objects;
    for (int32_t i = 0; i < 5000; ++i) {
        Value *object = JS_CreateObject(JS_TYPE_FORM, 100 + i, nullptr);
        ASSERT_NE(object, nullptr);
        objects.push_back(object);
        // The second count gets its own entry, so every entry stands for one count: 5000 objects
        // and 1667 extra counts make 6667 entries.
        if (i % 3 == 0) objects.push_back(JS_NewInstance(object));  // a second count
    }
    // The fixed seed repeats the same order on every run, so a failure can be reproduced.
    std::shuffle(objects.begin(), objects.end(), std::mt19937(17));
    for (size_t i = 0; i < objects.size(); ++i) {
        JS_DeleteObject(objects[i]);
        // Even positions, 3334 of 6667, delete twice. For an object with two entries this may use
        // up the other entry's count early; that entry's own delete is then the one refused.
        if (i % 2 == 0) JS_DeleteObject(objects[i]);  // once more than held, for most
    }
    // A higher number would mean a lost count, a lower one that a surplus delete took something
    // the page still holds.
    EXPECT_EQ(collectableValueCount(), alive);
    EXPECT_EQ(statusAndOutput(runToEnd("document.write('ok')")), "1789 ok");
}

// The count given for a final value may grow the registry of handles, moving every
// entry: a context deleted from inside its run must still be found and freed after
// that (the sanitizer build sees a stale entry). Each round holds one more object, so
// one of them makes the final value's count the one that grows the registry.
TEST_F(HostMistakes, AFinalValueThatGrowsTheRegistryLeavesTheContextFound) {
    std::vector<Value *> held;
    for (int32_t round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // Kept until after the loop, so round 0 evaluates with one extra object held and round 299
        // with 300.
        held.push_back(JS_CreateObject(JS_TYPE_FORM, 1000 + round, nullptr));
        EvalContext *context = contextFor("o = new Object(); o");
        Value *result = nullptr;
        EXPECT_EQ(JS_Evaluate(context, &result), STATUS_FINISHED);
        EXPECT_NE(result, nullptr);
        JS_DeleteObject(result);
        JS_DeleteEvalContext(context);
    }
    for (Value *object : held) JS_DeleteObject(object);
    EXPECT_EQ(statusAndOutput(runToEnd("document.write('ok')")), "1789 ok");
}

}  // namespace
