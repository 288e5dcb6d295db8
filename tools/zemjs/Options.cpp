/*
 * Turns the words of the command line into an Options value, and builds the help text.
 * parseOptions sorts each word into a source, the "--" mark or an option; for an option,
 * findOption gives the table row, whose apply function checks the value and stores it. Sources and
 * actions are appended, so repeating them adds up, while for the other options with a value the
 * last one given wins. The first error ends the parse, and options then keeps what the earlier
 * words have set.
 */
#include "Options.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

namespace zemjs_cli {

namespace {

// Applies an option's value (null for an option without one); false with a message
// when the value does not fit.
constexpr size_t HELP_WIDTH = 80;   // columns of --help
constexpr size_t HELP_COLUMN = 24;  // where the help lines start

using ApplyOption = bool (*)(Options &options, const char *value, std::string &message);

// At least one of the two names must be set for a row to be found. valueName does more than serve
// the help: it decides whether the option consumes a value.
struct OptionRow {
    const char *longName;   // "--chunk", or null
    const char *shortName;  // "-e", or null
    const char *valueName;  // "N", or null for an option without value
    const char *help;
    // Gets a non-null value exactly when valueName is set, so the functions use it unchecked. The
    // message has to read on from the option's name, as in "--chunk expects a whole number of at
    // least 1, not '0'".
    ApplyOption apply;
};

// Its callers run this after readCount has stored the number, so a count that is too high is
// already in options when this refuses it; the parse ends there.
bool checkAtMost(int64_t count, int64_t highest, std::string &message) {
    if (count <= highest) return true;
    message = "expects at most " + std::to_string(highest) + ", not " + std::to_string(count);
    return false;
}

// Leaves count as it was when the value is refused. Leading white space and a plus sign pass, as
// strtoll accepts them.
bool readCount(const char *value, int64_t lowest, int64_t &count, std::string &message) {
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // make a good number look bad.
    errno = 0;
    char *end = nullptr;
    long long number = std::strtoll(value, &end, 10);
    // Three kinds of bad text are told apart from a number here: an empty one, where end also
    // points at the terminator; one with something left over, as "12x" stops at the 'x'; and one
    // too large for a long long, seen by errno.
    if (*value == '\0' || *end != '\0' || errno != 0 || number < lowest) {
        message = "expects a whole number of at least " + std::to_string(lowest) + ", not '" + value + "'";
        return false;
    }
    count = number;
    return true;
}

bool applyCode(Options &options, const char *value, std::string &) {
    options.sources.push_back({SOURCE_TEXT, value});
    return true;
}
bool applyInteractive(Options &options, const char *, std::string &) {
    options.interactive = true;
    return true;
}
bool applyUrl(Options &options, const char *value, std::string &) {
    options.url = value;
    return true;
}
bool applyConfirm(Options &options, const char *value, std::string &message) {
    if (std::strcmp(value, "yes") != 0 && std::strcmp(value, "no") != 0) {
        message = std::string("expects yes or no, not '") + value + "'";
        return false;
    }
    options.confirmAnswer = std::strcmp(value, "yes") == 0;
    return true;
}
bool applyStatus(Options &options, const char *, std::string &) {
    options.showStatus = true;
    return true;
}
bool applyRealTime(Options &options, const char *, std::string &) {
    options.realTime = true;
    return true;
}
bool applyMaxTimers(Options &options, const char *value, std::string &message) {
    return readCount(value, 0, options.maxTimers, message);
}
bool applyMaxDepth(Options &options, const char *value, std::string &message) {
    // The lower bound is 1 because 0 in maxDepth stands for the engine's default, which is had by
    // leaving the option out. The upper bound is checked only after the number has been read.
    return readCount(value, 1, options.maxDepth, message) && checkAtMost(options.maxDepth, INT32_MAX, message);
}
bool applyMaxMemory(Options &options, const char *value, std::string &message) {
    // The bound of 1 << 30 megabytes is 2^50 bytes, so the amount still fits 64 bits when counted
    // in bytes.
    return readCount(value, 1, options.maxMemory, message) && checkAtMost(options.maxMemory, INT64_C(1) << 30, message);
}
bool applyTimeout(Options &options, const char *value, std::string &message) {
    return readCount(value, 0, options.timeout, message);
}
bool applyChunk(Options &options, const char *value, std::string &message) {
    // 0 is refused, as in this field it means the whole text in one piece, the state without the
    // option.
    return readCount(value, 1, options.chunk, message);
}
bool applyDumpTree(Options &options, const char *, std::string &) {
    options.dumpTree = true;
    return true;
}
bool applyStats(Options &options, const char *, std::string &) {
    options.stats = true;
    return true;
}
bool applyHtml(Options &options, const char *, std::string &) {
    options.html = true;
    return true;
}
bool applyText(Options &options, const char *, std::string &) {
    options.text = true;
    return true;
}
bool applyDate(Options &options, const char *value, std::string &message) {
    // clockStart is written only when the text is a date, so a refused one leaves it alone.
    if (parseDate(value, options.clockStart)) return true;
    message = std::string("expects a date such as 1996-07-04 10:30:00, not '") + value + "'";
    return false;
}
bool applyLastModified(Options &options, const char *value, std::string &) {
    options.lastModified = value;
    return true;
}
bool applyReferrer(Options &options, const char *value, std::string &) {
    options.referrer = value;
    return true;
}
bool applyEvents(Options &options, const char *value, std::string &) {
    // The file is not opened here. The entry holds its name beside a blank Action, which keeps the
    // file's place among the actions given before and after it.
    options.actions.push_back({Action{}, value});
    return true;
}
// One function per action verb: the row's verb is the template's argument.
template <ActionKind kind>
bool applyAction(Options &options, const char *value, std::string &message) {
    Action action;
    // kind is used as an index, so actionRows must stand in the order of ActionKind. The table
    // needs plain function pointers, which cannot carry a verb; each instance of the template has
    // its own built in.
    if (!parseAction(actionRows[kind].verb, value, action, message)) return false;
    options.actions.push_back({action, std::string()});
    return true;
}
bool applyHelp(Options &options, const char *, std::string &) {
    // Only noted: parsing goes on, so a mistake in a later word is still a usage error.
    options.help = true;
    return true;
}

// The help shows the rows in this order. Defaults named in the help lines are plain words, not
// read from Options: changing maxTimers from 1000 or timeout from 10 there means changing the text
// here too.
constexpr OptionRow optionRows[] = {
    {nullptr,        "-e", "CODE",   "run CODE as a page script; may be given again, and runs in order with the files", applyCode},
    {"--interactive", "-i", nullptr, "after the scripts, read lines at a prompt even when standard input is not a terminal", applyInteractive},
    {"--url",        nullptr, "URL",  "the page's address, which location and document show (default: the first file's file: URL)", applyUrl},
    {"--confirm",    nullptr, "yes|no", "what confirm answers when there is no terminal to ask (default: yes)", applyConfirm},
    {"--status",     nullptr, nullptr, "show each change of window.status on standard error", applyStatus},
    {"--real-time",  nullptr, nullptr, "wait for each timer's time for real instead of on a virtual clock", applyRealTime},
    {"--max-timers", nullptr, "N",    "end the page after N timers have run, for scripts that keep re-arming (default: 1000)", applyMaxTimers},
    {"--max-depth",  nullptr, "N",    "stop a run whose calls nest deeper than N, with an error (default: 100000)", applyMaxDepth},
    {"--max-memory", nullptr, "MB",   "stop a run when the engine would hold more than MB megabytes, with an error (default: 512)", applyMaxMemory},
    {"--timeout",    nullptr, "SECONDS", "stop a script, handler or timer that runs longer, between two slices, and go on with the page; 0: never (default: 10)", applyTimeout},
    {"--chunk",      nullptr, "N",    "feed each script to the engine in pieces of N bytes, as a page arrives over the network", applyChunk},
    {"--dump-tree",  nullptr, nullptr, "print each script's syntax tree instead of running it", applyDumpTree},
    {"--stats",      nullptr, nullptr, "print, on standard error, the slices each run took and the time spent parsing and running", applyStats},
    {"--html",       nullptr, nullptr, "take FILE (or '-') as a page's markup; FILE.html and FILE.htm always are", applyHtml},
    {"--text",       nullptr, nullptr, "print the page as plain text instead of HTML", applyText},
    {"--type",       nullptr, "FORM.FIELD=TEXT", actionRows[ACTION_TYPE].help, applyAction<ACTION_TYPE>},
    {"--click",      nullptr, "NAME",  actionRows[ACTION_CLICK].help, applyAction<ACTION_CLICK>},
    {"--select",     nullptr, "FORM.FIELD=INDEX", actionRows[ACTION_SELECT].help, applyAction<ACTION_SELECT>},
    {"--submit",     nullptr, "FORM",  actionRows[ACTION_SUBMIT].help, applyAction<ACTION_SUBMIT>},
    {"--focus",      nullptr, "FORM.FIELD", actionRows[ACTION_FOCUS].help, applyAction<ACTION_FOCUS>},
    {"--blur",       nullptr, "FORM.FIELD", actionRows[ACTION_BLUR].help, applyAction<ACTION_BLUR>},
    {"--over",       nullptr, "NAME",  actionRows[ACTION_OVER].help, applyAction<ACTION_OVER>},
    {"--out",        nullptr, "NAME",  actionRows[ACTION_OUT].help, applyAction<ACTION_OUT>},
    {"--events",     nullptr, "FILE",  "the user's actions from FILE, one a line (\"click order.add\"), in order with the others", applyEvents},
    {"--date",       nullptr, "TEXT",  "the time the page's clock starts at (default: now), e.g. \"1996-07-04 10:30:00\"", applyDate},
    {"--last-modified", nullptr, "TEXT", "what document.lastModified answers (default: the file's time)", applyLastModified},
    {"--referrer",   nullptr, "URL",   "what document.referrer answers (default: nothing)", applyReferrer},
    {"--help",       "-h", nullptr,   "show this help and exit", applyHelp},
};

// Names must match in full: a shortened long option or several short ones in one word, such as
// "-ih", are not found.
const OptionRow *findOption(const std::string &name) {
    for (const OptionRow &row : optionRows)
        if ((row.longName != nullptr && name == row.longName) || (row.shortName != nullptr && name == row.shortName))
            return &row;
    return nullptr;
}

// The text in lines of at most width characters, the lines after the first indented.
std::string wrapped(const std::string &text, size_t width, size_t indent) {
    std::string result;
    size_t lineLength = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        // The 1 is the space before the word. With width 10, "feed each" takes 4 + 1 + 4 = 9 and
        // stays, while "script" would make 16 and starts a new line. A word longer than the width
        // is not broken but gets a line to itself.
        if (lineLength > 0 && lineLength + 1 + word.size() > width) {
            result += "\n" + std::string(indent, ' ');
            // The indent is not counted, so width is the room to the right of it.
            lineLength = 0;
        } else if (lineLength > 0) {
            result += ' ';
            ++lineLength;
        }
        result += word;
        lineLength += word.size();
        at = end + 1;
    }
    return result;
}

}  // namespace

ParseOutcome parseOptions(int argc, const char *const *argv, Options &options, std::string &message) {
    bool optionsEnded = false;
    bool stdinTaken = false;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        // The test for an empty word has to come before word[0] is looked at; such a word is taken
        // as a file name. After "--" a word like "-e" is a file too, but "-" still means standard
        // input.
        if (optionsEnded || word == "-" || word.empty() || word[0] != '-') {
            if (word == "-") {
                if (stdinTaken) {
                    message = "'-' can be given only once: standard input is read once";
                    return PARSE_USAGE_ERROR;
                }
                stdinTaken = true;
                options.sources.push_back({SOURCE_STDIN, word});
            } else {
                options.sources.push_back({SOURCE_FILE, word});
            }
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // Only long options are split, at the first '=': "--type=order.name=Ann" gives the name
        // "--type" and the value "order.name=Ann". For "-e=1" the whole word is looked up, and no
        // row has that name. Without a '=' the npos makes substr take the whole word.
        size_t equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string::npos;
        std::string name = word.substr(0, equals);
        const OptionRow *row = findOption(name);
        if (row == nullptr) {
            message = "unknown option '" + name + "'";
            return PARSE_USAGE_ERROR;
        }
        std::string value;
        if (row->valueName != nullptr) {
            if (equals != std::string::npos) {
                // "--url=" gives an empty value, which is not the same as a missing one.
                value = word.substr(equals + 1);
            } else if (i + 1 < argc) {
                // The next word is taken whatever it looks like, so "--url --help" sets the
                // address to "--help". The increment keeps the loop from reading it again as a
                // word of its own.
                value = argv[++i];
            } else {
                message = name + " needs a value (" + row->valueName + ")";
                return PARSE_USAGE_ERROR;
            }
        } else if (equals != std::string::npos) {
            message = name + " takes no value";
            return PARSE_USAGE_ERROR;
        }
        std::string problem;
        // The pointer is good only during this call, so an apply function that keeps the text must
        // copy it, as storing it into a std::string does.
        if (!row->apply(options, row->valueName != nullptr ? value.c_str() : nullptr, problem)) {
            message = name + " " + problem;
            return PARSE_USAGE_ERROR;
        }
    }
    return PARSE_OK;
}

// Tries each form in turn and leaves seconds untouched unless one fits.
bool parseDate(const std::string &text, int64_t &seconds) {
    constexpr const char *formats[] = {"%Y-%m-%d %H:%M:%S", "%Y-%m-%dT%H:%M:%S", "%Y-%m-%d %H:%M", "%Y-%m-%d",
                                       "%m/%d/%Y %H:%M:%S", "%m/%d/%Y %H:%M", "%m/%d/%Y"};
    for (const char *format : formats) {
        // Cleared for every form, as a failed try may have filled some fields. It also makes the
        // parts a form does not have zero: a date alone means midnight.
        std::tm fields{};
        const char *end = strptime(text.c_str(), format, &fields);
        // The form must use up the whole text; otherwise "%Y-%m-%d" would accept a date with
        // anything after it.
        if (end == nullptr || *end != '\0') continue;
        // Lets mktime work out whether daylight saving time applies on that day.
        fields.tm_isdst = -1;
        std::time_t made = std::mktime(&fields);
        // Keeps the result within 0 to 2147483647, which ends in January 2038. This also catches
        // the -1 mktime returns on failure, and keeps a given date apart from the -1 that means
        // the real time in clockStart.
        if (made < 0 || made > std::time_t(INT32_MAX)) return false;
        seconds = int64_t(made);
        return true;
    }
    return false;
}

std::string helpText() {
    std::string text =
        "usage: zemjs [OPTION]... [FILE]...\n"
        "       zemjs [OPTION]... [ACTION]... PAGE.html\n"
        "Runs each FILE as a page script, in order, in one simulated browser window; or\n"
        "loads a page from its markup, with its forms, links, images, frames and scripts,\n"
        "carries out the user's actions on it and prints the page as it stands at the end.\n"
        "FILE '-' is standard input. Without scripts, reads lines at a prompt on a terminal\n"
        "and runs standard input as one script otherwise.\n"
        "\n"
        "Options:\n";
    for (const OptionRow &row : optionRows) {
        std::string names;
        if (row.shortName != nullptr) names += row.shortName;
        if (row.shortName != nullptr && row.longName != nullptr) names += ", ";
        if (row.longName != nullptr) names += row.longName;
        if (row.valueName != nullptr) names += std::string(" ") + row.valueName;
        text += "  " + names;
        // The two leading spaces leave 22 columns for the names. "--chunk N" has 9 characters and
        // gets 13 spaces, so its help starts at column 24; "--select FORM.FIELD=INDEX" has 25, so
        // its help begins on the next line. The strict comparison leaves at least one space
        // between the two.
        text += names.size() < HELP_COLUMN - 2 ? std::string(HELP_COLUMN - 2 - names.size(), ' ')
                                               : "\n" + std::string(HELP_COLUMN, ' ');
        // The help wraps at 80 - 24 = 56 characters, and its further lines are indented to the
        // same column.
        text += wrapped(row.help, HELP_WIDTH - HELP_COLUMN, HELP_COLUMN) + "\n";
    }
    text +=
        "\n"
        "document.write goes to standard output (a page is printed there at the end); alert,\n"
        "confirm, prompt, navigation, submissions, status changes, error messages and --stats\n"
        "go to standard error.\n"
        "Exit status: 0 when every script ran cleanly, 1 when any reported an error,\n"
        "2 for a usage error or an unreadable file (nothing is run then).\n";
    return text;
}

}  // namespace zemjs_cli
