// tools/zemjs/Runner.h: runs scripts in the browser's window the way a browser does.
// Each script is loaded into its own Script (whole, or in pieces as a page arrives over
// the network), evaluated against the window, called again while the engine pauses,
// and deleted; its functions and variables stay on the window for the scripts after
// it. Errors the engine reports while a script loads or runs are printed with the
// script's name (ErrorReport.h). After the scripts, the timers they set run in order
// of their time, each as a script of its own.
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
};

struct RunnerSettings {
    int64_t chunk = 0;         // bytes per load call; 0: the whole text at once
    bool stats = false;        // print slices and times per run
    bool realTime = false;     // wait for each timer's time
    int64_t maxTimers = 1000;  // timers one runTimers call runs at most
    bool dumpTree = false;     // print each script's syntax tree instead of running it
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
    // Runs waiting timers in order of their time, timers they set included, until none
    // is left or maxTimers have run; false when any reported an error.
    bool runTimers();

    // hostReportError, for the run in progress.
    void reportError(int32_t code, const char *text);

private:
    void waitFor(int64_t virtualTime);

    Browser &browser;
    RunnerSettings settings;
    std::chrono::steady_clock::time_point pageStart;
    const Source *running = nullptr;  // the script being loaded or run
    Feeding feeding;                  // what the load call in progress was given
    bool errorReported = false;       // for the running script
};

// The hostReportError callback of JS_Init, for the runner that is running.
void runnerReportError(int32_t hostHandle, int32_t code, const char *text);

}  // namespace zemjs_cli
