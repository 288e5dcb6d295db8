// tools/zemjs/main.cpp: zemjs, the command-line host. Reads every script first (so a
// usage error or an unreadable file runs nothing), starts the engine with the six
// callbacks, opens the simulated browser, runs the scripts in order in its one window,
// then the timers they set, then the prompt when there is one, and closes everything
// again before the engine stops. A page (FILE.html, or --html) is loaded from its
// markup instead: its scripts run as the page is built, its onLoad fires, the user's
// actions are carried out, the timers run, its onUnload fires, and the page is printed.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "Browser.h"
#include "Console.h"
#include "LineEditor.h"
#include "Options.h"
#include "Page.h"
#include "PageLocation.h"
#include "Prompt.h"
#include "Runner.h"
#include "Text.h"
#include "zemjs.h"
#include "zemjs_ext.h"

using namespace zemjs_cli;

namespace {

constexpr int EXIT_CLEAN = 0;
constexpr int EXIT_SCRIPT_ERROR = 1;
constexpr int EXIT_USAGE = 2;

// The host is built without exceptions, so memory refused to its own strings and
// tables would end the process by a signal. It ends it with a message instead, one that
// needs no memory to write.
[[noreturn]] void outOfMemory() {
    static const char message[] = "zemjs: out of memory\n";
    std::fflush(stdout);
    ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    (void)written;
    _exit(EXIT_SCRIPT_ERROR);
}

int usageError(const std::string &message) {
    std::fprintf(stderr, "zemjs: %s\nTry 'zemjs --help' for the options.\n", message.c_str());
    return EXIT_USAGE;
}

bool readFile(const std::string &name, std::string &text, std::string &problem) {
    std::FILE *file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) {
        problem = std::strerror(errno);
        return false;
    }
    bool read = readStream(file, text);
    if (!read) problem = std::strerror(errno);
    std::fclose(file);
    return read;
}

// The old browsers' form of a time: "07/04/1996 10:30:00", in local time.
std::string lastModifiedText(std::time_t time) {
    char text[32];
    std::tm fields{};
    localtime_r(&time, &fields);
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &fields);
    return text;
}

// Every script's text, read before anything runs.
bool readSources(const Options &options, std::vector<Source> &sources, std::string &problem) {
    for (const SourceArgument &argument : options.sources) {
        Source source;
        if (argument.kind == SOURCE_TEXT) {
            source.name = source.origin = "-e";
            source.text = argument.argument;
        } else if (argument.kind == SOURCE_STDIN) {
            source.name = source.origin = "<stdin>";
            if (!readStream(stdin, source.text)) {
                problem = std::string("cannot read standard input: ") + std::strerror(errno);
                return false;
            }
        } else {
            source.name = source.origin = argument.argument;
            std::string reason;
            if (!readFile(argument.argument, source.text, reason)) {
                problem = "cannot read " + argument.argument + ": " + reason;
                return false;
            }
        }
        sources.push_back(source);
    }
    return true;
}

// The page is the first file: its address and time are the page's. Without a file it
// is a blank page.
bool choosePage(const Options &options, BrowserSettings &settings, std::string &problem) {
    const SourceArgument *firstFile = nullptr;
    for (const SourceArgument &argument : options.sources)
        if (argument.kind == SOURCE_FILE) {
            firstFile = &argument;
            break;
        }
    std::time_t modified = std::time(nullptr);
    settings.address = "about:blank";
    if (firstFile != nullptr) {
        struct stat facts;
        if (stat(firstFile->argument.c_str(), &facts) == 0) modified = facts.st_mtime;
        char absolute[PATH_MAX];
        if (realpath(firstFile->argument.c_str(), absolute) == nullptr || !fileUrl(absolute, settings.address)) {
            problem = "cannot make a file: URL of " + firstFile->argument;
            return false;
        }
    }
    if (!options.url.empty()) {
        UrlParts parts;
        if (!parseUrl(options.url, parts)) {
            problem = "--url expects an absolute URL such as http://example.com/page.html, not '" + options.url + "'";
            return false;
        }
        settings.address = options.url;
    }
    settings.lastModified = options.lastModified.empty() ? lastModifiedText(modified) : options.lastModified;
    settings.referrer = options.referrer;
    settings.confirmAnswer = options.confirmAnswer;
    settings.showStatus = options.showStatus;
    return true;
}

bool endsWith(const std::string &text, const char *ending) {
    size_t length = std::strlen(ending);
    return text.size() >= length && strcasecmp(text.c_str() + text.size() - length, ending) == 0;
}

// A page rather than scripts: --html, or a first file named as markup.
bool isPageRun(const Options &options) {
    if (options.html) return true;
    for (const SourceArgument &argument : options.sources)
        if (argument.kind == SOURCE_FILE) return endsWith(argument.argument, ".html") || endsWith(argument.argument, ".htm");
    return false;
}

// Every action in order, an events file's lines where the file was given.
bool readActions(const Options &options, std::vector<Action> &actions, std::string &problem) {
    for (const ActionArgument &argument : options.actions) {
        if (argument.eventsFile.empty()) {
            actions.push_back(argument.action);
            continue;
        }
        std::string text, reason;
        if (!readFile(argument.eventsFile, text, reason)) {
            problem = "cannot read " + argument.eventsFile + ": " + reason;
            return false;
        }
        size_t start = 0;
        int32_t line = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            ++line;
            Action action;
            std::string mistake;
            if (parseActionLine(text.substr(start, end - start), action, mistake)) {
                actions.push_back(action);
            } else if (!mistake.empty()) {
                problem = argument.eventsFile + ":" + std::to_string(line) + ": " + mistake;
                return false;
            }
            start = end + 1;
        }
    }
    return true;
}

RunnerSettings runnerSettings(const Options &options) {
    RunnerSettings running;
    running.chunk = options.chunk;
    running.stats = options.stats;
    running.realTime = options.realTime;
    running.maxTimers = options.maxTimers;
    running.timeout = options.timeout;
    running.dumpTree = options.dumpTree;
    // One clock: the page's dates follow the virtual clock of its timers, unless the
    // timers wait for real time.
    if (!options.realTime) running.clockStart = options.clockStart >= 0 ? options.clockStart : int64_t(std::time(nullptr));
    return running;
}

// No hostAllocate: every Script here is made with allocator handle 0, so the engine
// keeps its syntax trees on its own heap and frees them itself. The limits are set
// after JS_Init, which puts back their defaults.
void startEngine(const Options &options) {
    JS_Init(browserGetValue, browserGetObject, browserSetValue, browserCallMethod, nullptr, runnerReportError);
    JS_SetCallDepthLimit(int32_t(options.maxDepth));
    JS_SetMemoryLimit(size_t(options.maxMemory) * 1024 * 1024);
}

int runPage(const Options &options, const Source &page, const BrowserSettings &settings,
            const std::vector<Action> &actions) {
    startEngine(options);
    bool clean = true;
    std::string printed;
    {
        Browser browser;
        if (!browser.open(settings)) {
            notice("zemjs: the engine could not make the page's objects");
            JS_Destroy();
            return EXIT_SCRIPT_ERROR;
        }
        Runner runner(browser, runnerSettings(options));
        PageSettings pageSettings;
        pageSettings.chunk = options.chunk;
        {
            PageSet pages(browser, runner, pageSettings);
            if (!pages.loadTop(page.name, page.text)) clean = false;
            for (const Action &action : actions)
                if (!pages.act(action)) clean = false;
            if (!runner.runTimers()) clean = false;
            if (!pages.writeLater()) clean = false;
            if (!pages.unload()) clean = false;
            printed = pages.printed(options.text);
        }
        browser.close();
    }
    JS_Destroy();
    writePage(printed);
    std::fflush(stdout);
    return clean ? EXIT_CLEAN : EXIT_SCRIPT_ERROR;
}

}  // namespace

int main(int argc, char **argv) {
    std::set_new_handler(outOfMemory);
    Options options;
    std::string problem;
    if (parseOptions(argc, argv, options, problem) != PARSE_OK) return usageError(problem);
    if (options.help) {
        std::printf("%sLine editing at the prompt: %s.\n", helpText().c_str(), LineEditor::libraryName());
        return EXIT_CLEAN;
    }

    bool interactive = options.interactive || (options.sources.empty() && hasTerminal());
    // Without scripts and without a terminal, standard input is the script.
    if (options.sources.empty() && !interactive) options.sources.push_back({SOURCE_STDIN, "-"});

    std::vector<Source> sources;
    BrowserSettings page;
    bool pageRun = isPageRun(options);
    if (pageRun && (options.sources.size() != 1 || options.sources[0].kind == SOURCE_TEXT))
        return usageError("a page is one file (or '-' with --html), without -e or other scripts");
    if (!pageRun && !options.actions.empty()) return usageError("actions (--type, --click, ...) act on a page: give a .html file");
    std::vector<Action> actions;
    if (!readSources(options, sources, problem) || !choosePage(options, page, problem) ||
        !readActions(options, actions, problem))
        return usageError(problem);
    if (pageRun) return runPage(options, sources[0], page, actions);

    startEngine(options);
    bool clean = true;
    {
        Browser browser;
        if (!browser.open(page)) {
            notice("zemjs: the engine could not make the page's objects");
            JS_Destroy();
            return EXIT_SCRIPT_ERROR;
        }
        Runner runner(browser, runnerSettings(options));
        // As in a page, a script that fails does not stop the ones after it.
        for (const Source &source : sources)
            if (!runner.run(source, false)) clean = false;
        if (!runner.runTimers()) clean = false;
        if (interactive) runner.useRealClock();
        if (interactive && !runPrompt(runner, hasTerminal())) clean = false;
        browser.close();
    }
    JS_Destroy();
    std::fflush(stdout);
    return clean ? EXIT_CLEAN : EXIT_SCRIPT_ERROR;
}
