// tools/zemjs/main.cpp: zemjs, the command-line host. Reads every script first (so a
// usage error or an unreadable file runs nothing), starts the engine with the six
// callbacks, opens the simulated browser, runs the scripts in order in its one window,
// then the timers they set, then the prompt when there is one, and closes everything
// again before the engine stops.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Browser.h"
#include "Console.h"
#include "LineEditor.h"
#include "Options.h"
#include "PageLocation.h"
#include "Prompt.h"
#include "Runner.h"
#include "zemjs.h"

using namespace zemjs_cli;

namespace {

constexpr int EXIT_CLEAN = 0;
constexpr int EXIT_SCRIPT_ERROR = 1;
constexpr int EXIT_USAGE = 2;

int usageError(const std::string &message) {
    std::fprintf(stderr, "zemjs: %s\nTry 'zemjs --help' for the options.\n", message.c_str());
    return EXIT_USAGE;
}

bool readStream(std::FILE *stream, std::string &text) {
    char buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, stream)) > 0) text.append(buffer, count);
    return std::ferror(stream) == 0;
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
    settings.lastModified = lastModifiedText(modified);
    settings.confirmAnswer = options.confirmAnswer;
    settings.showStatus = options.showStatus;
    return true;
}

}  // namespace

int main(int argc, char **argv) {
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
    if (!readSources(options, sources, problem) || !choosePage(options, page, problem)) return usageError(problem);

    // No hostAllocate: every Script here is made with allocator handle 0, so the engine
    // keeps its syntax trees on its own heap and frees them itself.
    JS_Init(browserGetValue, browserGetObject, browserSetValue, browserCallMethod, nullptr, runnerReportError);
    bool clean = true;
    {
        Browser browser;
        if (!browser.open(page)) {
            notice("zemjs: the engine could not make the page's objects");
            JS_Destroy();
            return EXIT_SCRIPT_ERROR;
        }
        RunnerSettings running;
        running.chunk = options.chunk;
        running.stats = options.stats;
        running.realTime = options.realTime;
        running.maxTimers = options.maxTimers;
        running.dumpTree = options.dumpTree;
        Runner runner(browser, running);
        // As in a page, a script that fails does not stop the ones after it.
        for (const Source &source : sources)
            if (!runner.run(source, false)) clean = false;
        if (!runner.runTimers()) clean = false;
        if (interactive && !runPrompt(runner, hasTerminal())) clean = false;
        browser.close();
    }
    JS_Destroy();
    std::fflush(stdout);
    return clean ? EXIT_CLEAN : EXIT_SCRIPT_ERROR;
}
