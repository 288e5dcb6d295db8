/*
 * Drives the engine through one load or run at a time and turns its status codes and error
 * callbacks into a single true or false. Loading and running share three members: running names
 * the source in messages, errorReported collects what the callback saw, and lastParsing carries
 * the load time over to the statistics. Scripts and handlers meet in runInContext, and finish
 * repeats the engine call while it pauses. Timers go back through run, one by one. Errors arrive
 * from the side, through runnerReportError and activeRunner, so running must be set before the
 * engine is called.
 */
#include "Runner.h"

#include <cstdio>
#include <thread>

#include "Console.h"
#include "zemjs_ext.h"
#include "TreeDump.h"

namespace zemjs_cli {

namespace {

Runner *activeRunner = nullptr;  // the runner the report callback answers for

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string statsLine(const std::string &name, double parsing, double running, int32_t slices) {
    char line[160];
    // Only the numbers go through the fixed buffer; the name is joined on afterwards, so a long
    // path cannot be cut off.
    std::snprintf(line, sizeof line, ": parsed in %.3f ms, ran in %.3f ms, %d slice%s", parsing, running, slices,
                  slices == 1 ? "" : "s");
    return "zemjs: " + name + line;
}

}  // namespace

Runner::Runner(Browser &browser, const RunnerSettings &settings)
    : browser(browser), settings(settings), pageStart(Clock::now()) {
    // The newest runner takes over the error reports.
    activeRunner = this;
    if (settings.clockStart >= 0) JS_SetClock(1, int32_t(settings.clockStart));
}

Runner::~Runner() {
    // Clears the pointer only if it is still this runner's, so one constructed later keeps
    // receiving reports.
    if (activeRunner == this) activeRunner = nullptr;
    if (settings.clockStart >= 0) JS_SetClock(0, 0);
}

bool Runner::run(const Source &source, bool showFinal) {
    Script *script = load(source);
    return script != nullptr && evaluate(source, script, showFinal);
}

Script *Runner::load(const Source &source) {
    running = &source;
    errorReported = false;
    Clock::time_point parseStart = Clock::now();
    Script *script = JS_CreateScript(0);
    // Starts as a failure so that a Script that could not be created takes the failure path below.
    int32_t loaded = STATUS_SYNTAX_ERROR;
    if (script != nullptr) loaded = loadScriptText(script, source.text, source.firstLine, settings.chunk, feeding);
    // The last piece must end the text one way or the other.
    if (loaded == STATUS_NEED_MORE) notice("zemjs: " + source.name + ": the engine asked for more text after the end");
    lastParsing = millisecondsSince(parseStart);
    running = nullptr;
    if (loaded == STATUS_COMPLETE) return script;
    if (script == nullptr) notice("zemjs: " + source.name + ": the engine could not make a Script");
    JS_DeleteScript(script);
    return nullptr;
}

int32_t Runner::finish(EvalContext *context, bool showFinal, int32_t &slices) {
    // A paused run goes on at the next call; a browser does its other work between.
    int32_t status;
    Value *result = nullptr;
    Clock::time_point start = Clock::now();
    bool tooLong = false;
    do {
        // Evaluates at least once, whatever the limits are. Both limits are checked only between
        // calls, so a long slice is not cut short here. With maxSlices 3, a script still paused
        // after its third call leaves the loop with slices at 3 and status still STATUS_PAUSED.
        status = JS_Evaluate(context, &result);
        ++slices;
        tooLong = settings.timeout > 0 && Clock::now() - start > std::chrono::seconds(settings.timeout);
    } while (status == STATUS_PAUSED && !tooLong && (settings.maxSlices <= 0 || slices < settings.maxSlices));
    if (status == STATUS_PAUSED) {
        // Given up as a browser gives up a script that runs too long, between two
        // slices: the context goes and the page goes on.
        std::string name = running != nullptr ? running->name : std::string("zemjs");
        if (tooLong)
            notice("zemjs: " + name + ": stopped a script that ran longer than " + std::to_string(settings.timeout) + " s");
        else
            notice("zemjs: " + name + ": stopped after " + std::to_string(slices) + " slices");
        // STATUS_PAUSED is not REPORT_RUNTIME_ERROR, so this flag is what makes the callers answer
        // false for a run that was given up.
        errorReported = true;
    }
    if (result != nullptr) {
        const char *text = JS_GetStringValue(result);
        if (showFinal && text != nullptr) writePage(std::string(text) + "\n");
        // The result is deleted whether or not it was printed, and only after its text has been
        // used.
        JS_DeleteObject(result);
    }
    return status;
}

int32_t Runner::runInContext(const Source &source, Script *script, Value *handler, Value *thisObject, bool showFinal,
                             int32_t &slices) {
    EvalContext *context = JS_CreateEvalContext(browser.window(source.window), script, handler, thisObject);
    if (context == nullptr) {
        notice("zemjs: " + source.name + ": the engine could not make a context to run it");
        errorReported = true;
        return REPORT_RUNTIME_ERROR;
    }
    int32_t status = finish(context, showFinal, slices);
    JS_DeleteEvalContext(context);
    return status;
}

bool Runner::evaluate(const Source &source, Script *script, bool showFinal) {
    running = &source;
    errorReported = false;
    // Set before the script runs, so that timers it sets can be tied to the file it came from.
    browser.setRunningOrigin(source.origin);
    if (settings.dumpTree) {
        writePage(dumpTree(script) + "\n");
        // The Script is deleted on this path too: evaluate takes ownership however it ends, and
        // the caller must not use the pointer again.
        JS_DeleteScript(script);
        running = nullptr;
        return true;
    }

    Clock::time_point runStart = Clock::now();
    int32_t slices = 0;
    int32_t status = runInContext(source, script, nullptr, nullptr, showFinal, slices);
    JS_DeleteScript(script);
    // The running time also covers making and deleting the context and deleting the Script. The
    // parsing time is that of the latest load, so load and evaluate must come in pairs for the
    // line to be right.
    if (settings.stats) notice(statsLine(source.name, lastParsing, millisecondsSince(runStart), slices));
    running = nullptr;
    return !errorReported && status != REPORT_RUNTIME_ERROR;
}

Value *Runner::compileHandler(const Source &source, int32_t event) {
    running = &source;
    errorReported = false;
    // Tells reportError that a syntax error in this call belongs to the handler's own text, to be
    // placed by pageLine.
    compiling = true;
    Value *handler = JS_LoadEventHandler(event, source.text.data(), int32_t(source.text.size()), browser.window(source.window));
    compiling = false;
    running = nullptr;
    return handler;
}

bool Runner::runHandler(const Source &source, Value *handler, Value *thisObject, bool &answeredFalse) {
    running = &source;
    errorReported = false;
    answeredFalse = false;
    browser.setRunningOrigin(source.origin);
    int32_t slices = 0;
    int32_t status = runInContext(source, nullptr, handler, thisObject, false, slices);
    running = nullptr;
    answeredFalse = status == STATUS_FINISHED_FALSE;
    return !errorReported && status != REPORT_RUNTIME_ERROR;
}

void Runner::useRealClock() {
    if (settings.clockStart >= 0) JS_SetClock(0, 0);
    // With -1 here, neither runTimers nor the destructor sets the engine's clock again.
    settings.clockStart = -1;
}

void Runner::waitFor(int64_t virtualTime) {
    if (!settings.realTime) return;
    // The wait is measured from the page's start, not from the previous timer: a timer due at 200
    // ms, reached after 150 ms, sleeps about 50, and one already late does not sleep.
    std::this_thread::sleep_until(pageStart + std::chrono::milliseconds(virtualTime));
}

bool Runner::runTimers() {
    TimerQueue &timers = browser.timers();
    bool clean = true;
    int64_t ran = 0;
    Timer timer;
    while (!timers.empty()) {
        // Checked before a timer is taken, so exactly maxTimers may run and the notice appears
        // only if another is waiting. Reaching the limit does not by itself make the answer false.
        if (ran >= settings.maxTimers) {
            size_t dropped = timers.clearAll();
            notice("zemjs: stopped after " + std::to_string(ran) + " timers (--max-timers); " +
                   std::to_string(dropped) + " more were waiting: a script keeps setting timers");
            break;
        }
        timers.takeNext(timer);
        waitFor(timer.due);
        ++ran;
        // Moves the engine's clock before the script runs, in whole seconds: a start of 1000 and a
        // timer due at 2500 ms give 1002.
        if (settings.clockStart >= 0) JS_SetClock(1, int32_t(settings.clockStart + timer.due / 1000));
        // The name gains the timer's number while origin stays the plain file, so names do not
        // grow when timers set timers. The last 0 means no page line in run-time errors.
        Source source{timer.origin + " (timer " + std::to_string(timer.number) + ")", timer.origin, timer.text, 1,
                      timer.window, 0};
        if (!run(source, false)) clean = false;
    }
    return clean;
}

void Runner::reportError(int32_t code, const char *text) {
    std::string name = running != nullptr ? running->name : std::string("zemjs");
    errorReported = true;
    // Text being loaded comes first: what was fed so far gives the line and a wider excerpt. A
    // handler being compiled has only its page line, and any other syntax error is reported as one
    // in evaluated text.
    if (code == STATUS_SYNTAX_ERROR && feeding.active) {
        std::string excerpt = widenedExcerpt(feeding.fed, text);
        notice(syntaxErrorMessage(name, syntaxErrorLine(feeding.fed, text), excerpt.c_str()));
    } else if (code == STATUS_SYNTAX_ERROR && compiling && running != nullptr) {
        notice(syntaxErrorMessage(name, running->pageLine, text));
    } else if (code == STATUS_SYNTAX_ERROR) {
        notice(evaluatedSyntaxErrorMessage(name, text));
    } else {
        // Extends the local copy of the name, for example "a.html" to "a.html:12"; the Source is
        // unchanged.
        if (running != nullptr && running->pageLine > 0) name += ":" + std::to_string(running->pageLine);
        notice(code == REPORT_LIMIT_REACHED ? limitMessage(name, text) : runtimeErrorMessage(name, text));
    }
}

void runnerReportError(int32_t, int32_t code, const char *text) {
    // A report that arrives while no runner exists is dropped.
    if (activeRunner != nullptr) activeRunner->reportError(code, text);
}

}  // namespace zemjs_cli
