// tools/zemjs/Runner.h: runs scripts in the browser's windows the way a browser does.
// Each script is loaded into its own Script (whole, or in pieces as a page arrives over
// the network), evaluated against its window, called again while the engine pauses,
// and deleted; its functions and variables stay on the window for the scripts after
// it. Event handlers are compiled once and run with their element as this. Errors the
// engine reports while a script loads or runs are printed with the script's name
// (ErrorReport.h). After the scripts, the timers they set run in order of their time,
// each as a script of its own, on a virtual clock that the engine's Date reads too.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

#include "Browser.h"
#include "Loader.h"
#include "zemjs.h"

namespace zemjs_cli {

struct Source {
    std::string name;    // in messages
    std::string origin;  // the page file it comes from: timers it sets keep it
    std::string text;
    int32_t firstLine = 1;
    int32_t window = 0;    // the browser's number of the window it runs in
    int32_t pageLine = 0;  // the line of the page where it starts, named in run-time errors; 0: none
};

struct RunnerSettings {
    int64_t chunk = 0;         // bytes per load call; 0: the whole text at once
    bool stats = false;        // print slices and times per run
    bool realTime = false;     // wait for each timer's time
    int64_t maxTimers = 1000;  // timers one runTimers call runs at most
    bool dumpTree = false;     // print each script's syntax tree instead of running it
    int64_t clockStart = -1;   // seconds since 1970 that the virtual clock starts at; -1: the real clock
    int64_t maxSlices = 0;     // slices one run may take before it is given up; 0: no end
    int64_t timeout = 0;       // seconds one run may take before it is stopped; 0: no end
};

class Runner {
public:
    Runner(Browser &browser, const RunnerSettings &settings);
    Runner(const Runner &) = delete;
    Runner &operator=(const Runner &) = delete;
    ~Runner();

    // Loads and runs one script; false when the engine reported an error for it. With
    // showFinal the final value, when there is one, is printed on standard output.
    bool run(const Source &source, bool showFinal);
    // The two halves of run. load answers the loaded Script, or null when it did not
    // load (reported); evaluate runs it in the source's window and deletes it.
    Script *load(const Source &source);
    bool evaluate(const Source &source, Script *script, bool showFinal);
    // An event handler's text compiled for the source's window (the host holds one
    // count on it), or null after a reported syntax error.
    Value *compileHandler(const Source &source, int32_t event);
    // Runs a handler with thisObject as this; false when it reported an error. A handler
    // that answers false sets answeredFalse (the browser then skips what the event does).
    bool runHandler(const Source &source, Value *handler, Value *thisObject, bool &answeredFalse);
    // Runs waiting timers in order of their time, timers they set included, until none
    // is left or maxTimers have run; false when any reported an error.
    bool runTimers();

    // From now on the engine's dates follow the real clock (for the prompt, after the
    // page's timers).
    void useRealClock();

    // hostReportError, for the run in progress.
    void reportError(int32_t code, const char *text);

private:
    void waitFor(int64_t virtualTime);
    // Runs a context to its end; the status of the last call.
    int32_t finish(EvalContext *context, bool showFinal, int32_t &slices);
    // A context of the window the source runs in, for a Script or a handler, run to
    // its end and deleted; the status of the run.
    int32_t runInContext(const Source &source, Script *script, Value *handler, Value *thisObject, bool showFinal,
                         int32_t &slices);

    Browser &browser;
    RunnerSettings settings;
    std::chrono::steady_clock::time_point pageStart;
    const Source *running = nullptr;  // the script being loaded or run
    Feeding feeding;                  // what the load call in progress was given
    bool errorReported = false;       // for the running script
    bool compiling = false;           // a handler's text is being compiled
    double lastParsing = 0;           // milliseconds the last load took
};

// The hostReportError callback of JS_Init, for the runner that is running.
void runnerReportError(int32_t hostHandle, int32_t code, const char *text);

}  // namespace zemjs_cli
