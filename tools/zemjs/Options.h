// tools/zemjs/Options.h: the command line of zemjs. One table lists every option with
// its value and its help line; parsing and --help both read it. Scripts (files, "-" for
// standard input, and -e texts) are kept in the order given, which is the order they run.
// Values may follow their option as the next word or after '=' ("--chunk=7").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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

struct Options {
    std::vector<SourceArgument> sources;
    std::string url;            // --url; empty: the first file's own address
    bool confirmAnswer = true;  // --confirm yes|no, when no terminal answers
    bool showStatus = false;    // --status
    bool realTime = false;      // --real-time
    int64_t maxTimers = 1000;   // --max-timers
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

// Every option with its help line, for --help.
std::string helpText();

}  // namespace zemjs_cli
