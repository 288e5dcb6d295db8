// fuzz/PageFuzzer.cpp: the page target. The input is a page: its first byte chooses the
// piece size (0 to 64; 0 is the whole page at once) in which the markup, and every
// script in it, is fed to the parsers, and the rest is the markup, scripts and event
// handlers included. It runs in the command-line host's own browser, as
// `zemjs --chunk N page.html` would: the document model built from the markup, the
// scripts run in document order, what they write parsed in its turn, onLoad, a few
// actions on the first form's fields and the first link, the timers, onUnload, and the
// page printed as HTML and as text. No file is read (frames and script files stay
// empty), a run is given up after a few slices and a page after a few dozen scripts,
// so that a page that loops or writes itself for ever ends. A crash, a leak or
// undefined behaviour is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Actions.h"
#include "Browser.h"
#include "Page.h"
#include "Runner.h"
#include "zemjs.h"
#include "zemjs_ext.h"

using namespace zemjs_cli;

namespace {

constexpr size_t LONGEST_PAGE = 64 * 1024;

// What a user does to whatever page the input makes; most find nothing to act on.
constexpr const char *actionLines[] = {
    "type 0.0=fuzz text", "click 0.0", "click 0.1", "select 0.0=1", "focus 0.1", "blur 0.1",
    "click 0.2[1]",       "over 0",    "submit 0",  "click 1.0",    "out 0",
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // confirm and prompt ask a terminal when standard input is one.
    if (std::freopen("/dev/null", "r", stdin) == nullptr) return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0 || size > LONGEST_PAGE) return 0;
    int64_t chunk = data[0] % 65;
    std::string markup(reinterpret_cast<const char *>(data) + 1, size - 1);

    JS_Init(browserGetValue, browserGetObject, browserSetValue, browserCallMethod, nullptr, runnerReportError);
    // A loop that appends to a text and joins it again each pass copies it every time,
    // which slices do not bound: texts stay short.
    JS_SetStringLengthLimit(1u << 16);
    {
        BrowserSettings settings;
        settings.address = "http://fuzz.example/dir/page.html?q=1";
        settings.lastModified = "01/01/1997 00:00:00";
        Browser browser;
        if (browser.open(settings)) {
            RunnerSettings running;
            running.chunk = chunk;
            running.maxTimers = 16;
            running.maxSlices = 6;
            running.clockStart = 852076800;
            Runner runner(browser, running);
            PageSettings pageSettings;
            pageSettings.chunk = chunk;
            pageSettings.maxFrames = 4;
            pageSettings.maxScripts = 24;
            pageSettings.readFiles = false;
            {
                PageSet pages(browser, runner, pageSettings);
                pages.loadTop("page.html", markup);
                for (const char *line : actionLines) {
                    Action action;
                    std::string problem;
                    if (parseActionLine(line, action, problem)) pages.act(action);
                }
                runner.runTimers();
                pages.writeLater();
                pages.unload();
                pages.printed(false);
                pages.printed(true);
            }
            browser.close();
        }
    }
    JS_Destroy();
    return 0;
}
