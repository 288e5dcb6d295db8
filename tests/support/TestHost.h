// tests/support/TestHost.h: a small host for script-level tests. It registers callbacks
// that record what the engine tells the host, and runScript loads a source text,
// evaluates it on a global object to completion (calling again while the engine
// pauses) and answers the status, the final value as text and the reports received.
// Final texts are the value's text, strings in single quotes ('52' is a string, 52 a
// number); a run without a final value has none. Reports read "<code> <text>".
// Until host objects exist the global object is a plain object; tests may put
// objects and arrays made in C++ on it with putOnGlobal (the built-in functions and
// constructors with putBuiltinNames), and keep it in a TestGlobal.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "api/Script.h"
#include "core/ObjectValue.h"
#include "core/Value.h"
#include "front/KindCodes.h"
#include "interp/EvalContext.h"
#include "zemjs.h"

namespace testhost {

struct Report {
    int32_t hostHandle;
    int32_t code;
    std::string text;
};

inline std::vector<Report> &receivedReports() {
    static std::vector<Report> reports;
    return reports;
}

// The context runScript is evaluating, for host-side code that wants to call back in.
inline EvalContext *&runningContext() {
    static EvalContext *context = nullptr;
    return context;
}

inline void recordReport(int32_t hostHandle, int32_t code, const char *text) {
    receivedReports().push_back({hostHandle, code, text != nullptr ? text : "(null)"});
}

// Gives back a count the engine handed to the host (a final value).
inline void releaseHostCount(Value *value) {
    Value *holder = value;
    assignReference(holder, nullptr);
}

// One count held for the length of a scope, so that every value a test makes is freed.
class Held {
public:
    Held() = default;
    explicit Held(Value *value) { assignReference(held, value); }
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;
    ~Held() { assignReference(held, nullptr); }
    void operator=(Value *value) { assignReference(held, value); }
    Value *get() const { return held; }
    Value *operator->() const { return held; }
    ObjectValue *object() const { return static_cast<ObjectValue *>(held); }

private:
    Value *held = nullptr;
};

// A global object for one test. Top-level functions hold the global object they
// belong to while it holds them, so counting alone never frees a page's global: like
// a host tearing down a page, this empties the object before letting go of it.
class TestGlobal {
public:
    explicit TestGlobal(ObjectValue *object = newObject()) : held(object) {}
    TestGlobal(const TestGlobal &) = delete;
    TestGlobal &operator=(const TestGlobal &) = delete;
    ~TestGlobal() {
        if (ObjectValue *object = held.object())
            while (ListLink *slot = object->properties.first()) {
                unlink(slot);
                slot->destroy(DESTROY_FREE);
            }
    }
    Value *get() const { return held.get(); }
    Value *operator->() const { return held.get(); }

private:
    Held held;
};

inline void putOnGlobal(Value *global, const char *name, Value *value) {
    Held keep(value);  // a fresh number is copied by the store, not kept
    global->putProperty(name, value, KIND_ASSIGN, true);
}

// Until host objects give a window, the global names of the built-ins are not on a
// plain global object: tests that call them put the engine's own objects there under
// the names a window answers them by.
struct BuiltinName {
    const char *name;
    int32_t code;  // a method code, or a constructor code from 2000
};
inline constexpr BuiltinName builtinNames[] = {
    {"parseInt", 1015}, {"parseFloat", 1016}, {"escape", 1112}, {"unescape", 1113},
    {"taint", 1114},    {"untaint", 1115},    {"isNaN", 1116},
    {"Object", 2002},   {"String", 2003},     {"Number", 2004}, {"Array", 2006},
    {"Math", 2007},     {"Date", 2008},       {"Function", 2009}, {"Image", 2027},
};

inline void putBuiltinNames(Value *global) {
    for (const BuiltinName &entry : builtinNames) {
        Value *builtin = entry.code >= CONSTRUCTOR_CODE_BASE
                             ? engine.constructorTable[entry.code - CONSTRUCTOR_CODE_BASE]
                             : engine.methodTable[entry.code - METHOD_CODE_BASE];
        if (builtin != nullptr) global->putProperty(entry.name, builtin, KIND_ASSIGN, true);
    }
}

inline std::string finalTextOf(Value *value) {
    const char *text = value->toText();
    std::string rendered = text != nullptr ? text : "(null)";
    return value->isString() ? "'" + rendered + "'" : rendered;
}

inline std::vector<std::string> reportTexts() {
    std::vector<std::string> texts;
    for (const Report &report : receivedReports()) texts.push_back(std::to_string(report.code) + " " + report.text);
    return texts;
}

struct ScriptRun {
    int32_t status = 0;             // of the load when it did not complete, else of the last JS_Evaluate
    bool hasFinal = false;          // the result cell received a value
    std::string finalText;          // finalTextOf that value
    std::vector<std::string> reports;
    int32_t pauses = 0;             // JS_Evaluate calls that answered STATUS_PAUSED
};

// Loads the whole source as one piece. Null, with the load status, when it does not
// parse.
inline Script *loadScript(const char *source, int32_t &status) {
    Script *script = JS_CreateScript(0);
    const char *cursor = source;
    status = JS_LoadScript(script, &cursor, source + strlen(source), 0);
    if (status == STATUS_COMPLETE) return script;
    JS_DeleteScript(script);
    return nullptr;
}

// Evaluates until the run stops pausing; the final value's count is given back.
inline void evaluateToEnd(EvalContext *context, ScriptRun &run) {
    constexpr int32_t MAX_CALLS = 100000;  // a runaway script ends the test, not the machine
    for (int32_t call = 0; call < MAX_CALLS; ++call) {
        Value *result = nullptr;
        run.status = JS_Evaluate(context, &result);
        if (result != nullptr) {
            run.hasFinal = true;
            run.finalText = finalTextOf(result);
            releaseHostCount(result);
        }
        if (run.status != STATUS_PAUSED) return;
        ++run.pauses;
    }
    ADD_FAILURE() << "the script was still paused after " << MAX_CALLS << " calls";
}

// Runs the source on the given global object (a new plain object when null; a caller
// that passes its own keeps it in a TestGlobal).
inline ScriptRun runScript(const char *source, Value *global = nullptr) {
    receivedReports().clear();
    ScriptRun run;
    TestGlobal ownGlobal;
    if (global == nullptr) global = ownGlobal.get();
    if (Script *script = loadScript(source, run.status)) {
        EvalContext *context = JS_CreateEvalContext(global, script, nullptr, nullptr);
        runningContext() = context;
        evaluateToEnd(context, run);
        runningContext() = nullptr;
        JS_DeleteEvalContext(context);
        JS_DeleteScript(script);
    }
    run.reports = reportTexts();
    return run;
}

// Starts the engine with the recording callbacks for one test and stops it after.
class ScriptHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        receivedReports().clear();
        JS_Init(nullptr, nullptr, nullptr, nullptr, nullptr, recordReport);
    }
    void TearDown() override {
        JS_Destroy();
        runningContext() = nullptr;
    }
};

}  // namespace testhost
