// tools/zemjs/Options.h: the command line of zemjs. One table lists every option with
// its value and its help line; parsing and --help both read it. Scripts (files, "-" for
// standard input, and -e texts) are kept in the order given, which is the order they run.
// Values may follow their option as the next word or after '=' ("--chunk=7").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Actions.h"

namespace zemjs_cli {

enum SourceKind : int32_t {
    SOURCE_FILE,
    SOURCE_TEXT,   // the text of -e
    SOURCE_STDIN,  // "-"
};

struct SourceArgument {
    SourceKind kind;
    std::string argument;  // the file name or the text
};

// A user's action from the command line, or a file of them (--events), in order.
struct ActionArgument {
    Action action;
    std::string eventsFile;  // when not empty, the actions are this file's lines
};

struct Options {
    std::vector<SourceArgument> sources;
    std::vector<ActionArgument> actions;
    bool html = false;          // --html: the file is a page's markup, whatever its name
    bool text = false;          // --text: print the page as plain text
    int64_t clockStart = -1;    // --date, in seconds since 1970; -1: the real time at the start
    std::string lastModified;   // --last-modified; empty: the file's time
    std::string referrer;       // --referrer
    std::string url;            // --url; empty: the first file's own address
    bool confirmAnswer = true;  // --confirm yes|no, when no terminal answers
    bool showStatus = false;    // --status
    bool realTime = false;      // --real-time
    int64_t maxTimers = 1000;   // --max-timers
    int64_t timeout = 10;       // --timeout, in seconds; 0: none
    int64_t maxDepth = 0;       // --max-depth, nested calls; 0: the engine's default
    int64_t maxMemory = 0;      // --max-memory, in MB; 0: the engine's default
    int64_t chunk = 0;          // --chunk; 0: the whole text in one piece
    bool dumpTree = false;      // --dump-tree
    bool stats = false;         // --stats
    bool interactive = false;   // -i
    bool help = false;          // --help
};

enum ParseOutcome : int32_t {
    PARSE_OK,
    PARSE_USAGE_ERROR,  // the message says what is wrong
};

ParseOutcome parseOptions(int argc, const char *const *argv, Options &options, std::string &message);

// A date and time as --date takes it ("1996-07-04 10:30:00", "1996-07-04T10:30:00",
// "07/04/1996 10:30:00", or any of them without the seconds or the time), in local time, as seconds since 1970.
bool parseDate(const std::string &text, int64_t &seconds);

// Every option with its help line, for --help.
std::string helpText();

}  // namespace zemjs_cli
