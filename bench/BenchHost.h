// bench/BenchHost.h: what the benchmark programs share: a trivial host (a window and a
// document, callbacks that answer at once), and a run of one script to its end that
// counts the frame pushes it took. Benchmarks only: nothing here checks behaviour.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "interp/EvalContext.h"
#include "zemjs.h"

namespace bench {

constexpr int32_t WINDOW_HANDLE = 1;
constexpr int32_t DOCUMENT_HANDLE = 2;

struct TrivialPage {
    Value *window = nullptr;    // the host's count
    Value *document = nullptr;  // the host's count
};

inline TrivialPage &page() {
    static TrivialPage thePage;
    return thePage;
}

// Every host value is the number 42; the window's "document" is the document, every
// other host object property is absent; writes answer the empty text; methods (write
// among them) answer nothing.
inline int32_t getValue(int32_t, int32_t, int32_t, const char **outText, int32_t *outNumber) {
    *outText = nullptr;
    *outNumber = 42;
    return 1;
}
inline Value *getObject(int32_t hostHandle, int32_t propertyCode, int32_t) {
    constexpr int32_t DOCUMENT_NAME_INDEX = 145;
    return hostHandle == WINDOW_HANDLE && propertyCode == DOCUMENT_NAME_INDEX ? page().document : nullptr;
}
inline const char *setValue(int32_t, int32_t, int32_t, const char *, Value *, int32_t) { return ""; }
inline Value *callMethod(int32_t, int32_t, int32_t, Value *, intptr_t *, int32_t *) { return nullptr; }
inline void *allocate(uint32_t, size_t size) { return malloc(size); }
inline void reportError(int32_t, int32_t code, const char *text) {
    fprintf(stderr, "benchmark script reported %d: %s\n", int(code), text != nullptr ? text : "");
}

// Starts the engine and makes the page; the page's window and document stay for the
// whole program (scripts that define functions tie their window to them anyway).
inline void openPage() {
    JS_Init(getValue, getObject, setValue, callMethod, allocate, reportError);
    page().window = JS_CreateObject(0, WINDOW_HANDLE, nullptr);
    page().document = JS_CreateObject(1, DOCUMENT_HANDLE, page().window);
}

inline Script *loadWhole(const std::string &source) {
    Script *script = JS_CreateScript(0);
    const char *cursor = source.data();
    if (JS_LoadScript(script, &cursor, source.data() + source.size(), 0) != STATUS_COMPLETE) {
        JS_DeleteScript(script);
        return nullptr;
    }
    return script;
}

// Runs a loaded script on the window to its end; answers the frame pushes it took,
// or -1 when it failed.
inline int64_t runToEnd(Script *script) {
    EvalContext *context = JS_CreateEvalContext(page().window, script, nullptr, nullptr);
    if (context == nullptr) return -1;
    int64_t pushes = 0;
    int32_t status = STATUS_PAUSED;
    while (status == STATUS_PAUSED) {
        Value *result = nullptr;
        status = JS_Evaluate(context, &result);
        // A slice that pauses used its whole budget; a finished one what it used.
        pushes += STEP_BUDGET - (status == STATUS_PAUSED ? 0 : context->stepBudget);
        if (result != nullptr) JS_DeleteObject(result);
    }
    JS_DeleteEvalContext(context);
    return status == REPORT_RUNTIME_ERROR ? -1 : pushes;
}

// The benchmark loop for one script: loaded once, run once per iteration, with the
// frame pushes per second as a counter.
inline void runScriptBenchmark(benchmark::State &state, const std::string &source) {
    Script *script = loadWhole(source);
    if (script == nullptr) {
        state.SkipWithError("the script does not parse");
        return;
    }
    int64_t pushes = 0;
    for (auto _ : state) {
        int64_t used = runToEnd(script);
        if (used < 0) {
            state.SkipWithError("the script failed");
            break;
        }
        pushes += used;
    }
    JS_DeleteScript(script);
    state.counters["pushes"] = benchmark::Counter(double(pushes), benchmark::Counter::kIsRate);
    state.counters["pushes/run"] = benchmark::Counter(double(pushes), benchmark::Counter::kAvgIterations);
}

}  // namespace bench
