// The command zemjs, run as a user runs it: scripts in files, options, exit status and
// what reaches each stream; the examples against their expected output; the prompt on
// a pseudo-terminal and on standard input.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RunCommand.h"

namespace {

namespace fs = std::filesystem;
using namespace command_run;

// A folder of script files for one test, removed after it.
class ScriptFolder {
public:
    // mkdtemp writes the finished name over the X's, so the pattern must be a writable array and
    // not a string literal. An empty folder marks a failure, and the destructor then removes
    // nothing.
    ScriptFolder() {
        char pattern[] = "/tmp/zemjs-command-XXXXXX";
        folder = mkdtemp(pattern) != nullptr ? pattern : "";
    }
    // The overload with an error code reports a failed removal through that code. One that threw
    // from a destructor would end the whole test program.
    ~ScriptFolder() {
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }
    // The stream is a temporary, so it is flushed and closed at the end of its statement, before
    // the path goes to a command that reads the file. The returned path is also what tests expect
    // at the head of error messages.
    std::string file(const std::string &name, const std::string &text) const {
        fs::path path = fs::path(folder) / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Public because tests also use the folder itself as an argument: as a path that is no script,
    // and as the parent of a file that does not exist.
    std::string folder;
};

// Splits at newlines and drops them. A closing newline adds no empty entry, so "a\nb\n" gives two
// lines and "" gives none; tests that count messages depend on this.
std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> split;
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) split.push_back(line);
    return split;
}

// An example with the options its first lines ask for ("// options: --status").
struct Example {
    std::string name;
    std::string path;
    std::vector<std::string> options;
    // Text of the .expected file beside the script. The test takes an empty text as a missing
    // file.
    std::string expected;
};

// Collects the .js files directly inside the examples folder. Directory order is unspecified, so a
// test must not depend on which example comes first.
std::vector<Example> examples() {
    std::vector<Example> found;
    for (const fs::directory_entry &entry : fs::directory_iterator(fs::path(ZEMJS_SOURCE_DIR) / "examples")) {
        if (entry.path().extension() != ".js") continue;
        Example example{entry.path().filename().string(), entry.path().string(), {}, ""};
        // The whole script is searched, so an options line works anywhere in it, and several such
        // lines add up in order.
        for (const std::string &line : lines(readText(entry.path()))) {
            // rfind with position 0 matches only at the start of the line. The prefix is 12
            // characters long, the same 12 that substr skips below: "// options: --status" leaves
            // "--status". Change the two together.
            if (line.rfind("// options: ", 0) != 0) continue;
            std::stringstream words(line.substr(12));
            std::string word;
            while (words >> word) example.options.push_back(word);
        }
        fs::path expected = entry.path();
        expected.replace_extension(".expected");
        example.expected = readText(expected);
        found.push_back(example);
    }
    return found;
}

}  // namespace

// Runs each example whole and then with --chunk 1 and --chunk 7, against the same expected text. A
// token or string that parses differently when cut between two pieces shows up here.
TEST(CliExamples, EachPrintsItsExpectedOutputInPiecesOfAnySize) {
    std::vector<Example> all = examples();
    // Without a lower bound, an empty examples folder would pass, since the loop would then check
    // nothing.
    ASSERT_GE(all.size(), 5u);
    for (const Example &example : all) {
        SCOPED_TRACE(example.name);
        ASSERT_FALSE(example.expected.empty()) << "no expected output beside the example";
        for (const char *chunk : {"", "1", "7"}) {
            SCOPED_TRACE(std::string("chunk ") + chunk);
            std::vector<std::string> arguments = example.options;
            // The empty string stands for a run without --chunk. The option goes after the
            // example's own options and before the script path.
            if (*chunk != '\0') arguments.insert(arguments.end(), {"--chunk", chunk});
            arguments.push_back(example.path);
            Outcome run = runZemjs(arguments, "", /*merged=*/true);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.out, example.expected);
        }
    }
}

// Puts a script that fails to parse and one that fails while running ahead of a good one, so the
// good one's output proves that neither failure ends the session.
TEST(CliCommand, ErrorsAreReportedAndTheNextScriptStillRuns) {
    ScriptFolder folder;
    std::string broken = folder.file("broken.js", "document.writeln('broken starts')\nx = 1\ny = (x +* 2)\nz = 3\n");
    std::string failing = folder.file("failing.js", "document.writeln('failing starts')\nnoSuchThing.method(1)\ndocument.writeln('not reached')\n");
    std::string good = folder.file("good.js", "document.writeln('good ran')\n");
    for (const char *chunk : {"0", "1", "7"}) {
        SCOPED_TRACE(std::string("chunk ") + chunk);
        std::vector<std::string> arguments = {broken, failing, good};
        // "0" only means that the option is left out here; the command itself refuses --chunk 0 as
        // a usage error, which another test checks.
        if (std::string(chunk) != "0") arguments.insert(arguments.begin(), {"--chunk", chunk});
        Outcome run = runZemjs(arguments);
        EXPECT_EQ(run.status, 1);
        // A script with a syntax error runs not at all; the one with a run-time error up to it.
        EXPECT_EQ(run.out, "failing starts\ngood ran\n");
        std::vector<std::string> messages = lines(run.err);
        // Must be an ASSERT, because the lines below index both messages. It also shows that
        // good.js reported nothing.
        ASSERT_EQ(messages.size(), 2u) << run.err;
        // The bad expression is on the third line of broken.js, hence ":3:". The line number must
        // stay right when the text arrives one character at a time.
        EXPECT_EQ(messages[0].rfind(broken + ":3: syntax error: ", 0), 0u) << messages[0];
        EXPECT_NE(messages[0].find("y = (x +*"), std::string::npos) << messages[0];
        // A run-time message carries no line number. It quotes the failing expression instead, and
        // for a method call that text stops before the arguments.
        EXPECT_EQ(messages[1], failing + ": run-time error in: noSuchThing.method");
    }
    // The good script alone gives status 0, so the 1 above came from the two failing ones.
    Outcome clean = runZemjs({good});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.err, "");
}

// Arguments are checked and files read before the first script runs, so one bad argument stops the
// whole command. Status 2 keeps this apart from status 1, which a failing script gives.
TEST(CliCommand, UsageErrorsAndUnreadableFilesRunNothing) {
    ScriptFolder folder;
    std::string good = folder.file("good.js", "document.writeln('ran')\n");
    struct UsageCase {
        std::vector<std::string> arguments;
        // Text that the error message must contain; it also labels the case in a failure report.
        const char *mentioned;
    };
    const UsageCase cases[] = {
        {{good, folder.folder + "/missing.js"}, "cannot read"},
        {{good, folder.folder}, "cannot read"},  // a folder is no script
        {{"--no-such-option", good}, "unknown option"},
        {{"--chunk", "0", good}, "--chunk"},
        {{"--url", "not a url", good}, "--url"},
    };
    for (const UsageCase &test : cases) {
        SCOPED_TRACE(test.mentioned);
        Outcome run = runZemjs(test.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");  // good.js, given first, did not run
        EXPECT_NE(run.err.find(test.mentioned), std::string::npos) << run.err;
    }
    Outcome help = runZemjs({"--help"});
    EXPECT_EQ(help.status, 0);
    // Each entry is looked up in the help text with its argument form. An option that is not in
    // this list can be left out of the help without failing here, so add new ones.
    for (const char *option : {"-e CODE", "--interactive", "--url URL", "--confirm yes|no", "--status", "--real-time",
                               "--max-timers N", "--timeout SECONDS", "--chunk N", "--dump-tree", "--stats", "--help"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

// The tree shows how the parser grouped the source: in (a + b) * c the parentheses put PLUS under
// MUL. The 'no' appears just as a node of the tree, which proves that document.write did not run.
TEST(CliCommand, DumpTreePrintsEachScriptInsteadOfRunningIt) {
    Outcome run = runZemjs({"--dump-tree", "-e", "x = (a + b) * c; document.write('no')", "-e", "if (x) f(1)"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "(PROGRAM (ASSIGN x (MUL (PLUS a b) c)) (CALL (DOT document write) (COMMA \"no\")))\n"
              "(PROGRAM (IF x (CALL f (COMMA 1))))\n");
    // A syntax error is still reported as such, and the next script still prints.
    Outcome failing = runZemjs({"--dump-tree", "-e", "(a, b)", "-e", "y"});
    // One script that does not parse sets the exit status to 1, although the script after it
    // prints its tree.
    EXPECT_EQ(failing.status, 1);
    EXPECT_EQ(failing.out, "(PROGRAM y)\n");
    EXPECT_NE(failing.err.find("syntax error"), std::string::npos) << failing.err;
}

TEST(CliCommand, ScriptsShareOneWindow) {
    // Files, -e texts and standard input run in the order given, in the same window.
    ScriptFolder folder;
    std::string first = folder.file("first.js", "var count = 1\nfunction bump(by) { count = count + by; return count }\n");
    std::string second = folder.file("second.js", "bump(10)\nwindow.name = 'main'\n");
    // The "-" marks the place where standard input runs among the other scripts. Each step builds
    // on the last: count starts at 1, second.js makes it 11, standard input 1011 and the last text
    // 1111. Another order would give other numbers. Setting window.name in a file also makes the
    // plain name readable in a later script.
    Outcome run = runZemjs({first, second, "-e", "document.writeln('after files: ', count, ' ', name)", "-",
                            "-e", "document.writeln('last: ', bump(100))"},
                           "document.writeln('from standard input: ', bump(1000))\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "after files: 11 main\nfrom standard input: 1011\nlast: 1111\n");
    // Without any script and without a terminal, standard input is the script.
    Outcome piped = runZemjs({}, "document.write(6 * 7)");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, "42");
}

// Endless recursion, an endless array and an endlessly doubled string each hit their own limit.
// The error ends that script alone, and the next one still writes its output.
TEST(CliCommand, AHostilePageStopsAtALimitAndTheNextScriptRuns) {
    struct Case {
        std::vector<std::string> arguments;
        const char *out;
        const char *err;
        const char *otherErr = nullptr;  // where memory runs out depends on the heap: either node that allocates
    };
    const std::string next = "document.write('next')";
    // With --max-depth 50, f(40) fits and writes 40, then f(60) fails; what was written stays,
    // giving "40next". In the memory case the second script sets a to null first, because the
    // window is shared and the huge array would otherwise still be held. The string doubles from 1
    // character to 268435456, which is 2 to the power 28; the next doubling is refused and s keeps
    // its last value.
    const Case cases[] = {
        {{"-e", "function f() { return f() } f()", "-e", next}, "next", "-e: too much recursion in: f()\n"},
        {{"-e", "function f() { return new f() } new f()", "-e", next}, "next", "-e: too much recursion in: f()\n"},
        {{"--max-depth", "50", "-e", "function f(n) { return n == 0 ? 0 : 1 + f(n - 1) } document.write(f(40)); f(60)", "-e", next},
         "40next", "-e: too much recursion in: f(n-1)\n"},
        {{"--max-memory", "20", "-e", "a = new Array(); for (i = 0;; i++) a[i] = i", "-e", "a = null; " + next}, "next",
         "-e: out of memory in: a[i]=i\n", "-e: out of memory in: i++\n"},
        {{"-e", "s = 'x'; while (1) s += s", "-e", "document.write(s.length, ' ')", "-e", next}, "268435456 next",
         "-e: string too long in: s+=s\n"},
    };
    for (const Case &c : cases) {
        // The list ends with the hostile script, "-e" and one more script, so the third entry from
        // the end is the hostile one, whatever options come first.
        SCOPED_TRACE(c.arguments[c.arguments.size() - 3]);
        Outcome run = runZemjs(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, c.out);
        // Accepts either message where two are possible. Any other text goes through EXPECT_EQ, so
        // that a failure prints what was reported.
        if (c.otherErr == nullptr || run.err != c.otherErr) {
            EXPECT_EQ(run.err, c.err);
        }
    }
}

TEST(CliCommand, MemoryRefusedByTheSystemEndsWithAMessageNotASignal) {
#if defined(__SANITIZE_ADDRESS__)
    // GTEST_SKIP returns from the test, so nothing below runs in such a build. GCC announces the
    // sanitizer with a macro and Clang through __has_feature, hence the two branches.
    GTEST_SKIP() << "AddressSanitizer maps more than an address-space limit allows";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer maps more than an address-space limit allows";
#endif
#endif
    // Below the engine's own budget, so the system refuses first, to the engine or to
    // the host around it.
    for (const char *page : {"a = new Array(); for (i = 0;; i++) a[i] = 'element ' + i",
                             "o = new Object(); for (i = 0;; i++) o['p' + i] = i"}) {
        SCOPED_TRACE(page);
        // The limit is 200 shifted by 20 bits, or 209715200 bytes (200 MiB). The cast comes first
        // so that the shift is done in rlim_t.
        Outcome run = runZemjs({"-e", page}, "", false, rlim_t(200) << 20);
        EXPECT_EQ(run.status, 1);
        // Only the words are checked, because the refusal can reach either the engine or the host
        // and the rest of the message may differ.
        EXPECT_NE(run.err.find("out of memory"), std::string::npos) << run.err;
    }
}

TEST(CliCommand, AScriptThatRunsTooLongIsStoppedAndThePageGoesOn) {
    ScriptFolder folder;
    // An endless page script, then an endless timer: each is stopped between two
    // slices, and what follows each still runs.
    std::string page = folder.file("endless.js",
        "document.writeln('before')\n"
        "setTimeout('for (;;) {}', 10)\n"
        "setTimeout(\"document.writeln('later timer')\", 20)\n"
        "while (1) {}\n");
    // The page sets its timers before its endless loop, since no statement after the loop is
    // reached. They stay set although the script that set them is stopped.
    std::string after = folder.file("after.js", "document.writeln('next script')\n");
    Outcome run = runZemjs({"--timeout", "1", page, after});
    EXPECT_EQ(run.status, 1);
    // Timers wait until all scripts have run, so "next script" comes before "later timer" although
    // the timer was set first. The endless timer at 10 ms does not keep the one at 20 ms from
    // running.
    EXPECT_EQ(run.out, "before\nnext script\nlater timer\n");
    // The limit counts anew for each run: the page script and its first timer are both stopped
    // after 1 s. The timer's message adds its number to the file that set it.
    EXPECT_EQ(run.err, "zemjs: " + page + ": stopped a script that ran longer than 1 s\nzemjs: " + page +
                           " (timer 1): stopped a script that ran longer than 1 s\n");
}

TEST(CliCommand, TimersRunInTimeOrderAndClearedOnesNever) {
    ScriptFolder folder;
    std::string page = folder.file("timers.js",
        "document.writeln('page')\n"
        "setTimeout(\"document.writeln('late, 300')\", 300)\n"
        "t = setTimeout(\"document.writeln('cleared')\", 100)\n"
        "setTimeout(\"document.writeln('early, 50'); setTimeout(\\\"document.writeln('set by a timer, 50 + 200')\\\", 200)\", 50)\n"
        "setTimeout(\"document.writeln('tied, 300')\", 300)\n"
        "clearTimeout(t)\n"
        "document.writeln('timer number ', t)\n");
    Outcome run = runZemjs({page});
    EXPECT_EQ(run.status, 0) << run.err;
    // Timers are numbered from 1 in the order set, so the cleared one is 2. The timer at 50 sets
    // another 200 later, at 250, which therefore runs before the two at 300. Those two share a
    // time and run in the order they were set.
    EXPECT_EQ(run.out, "page\ntimer number 2\nearly, 50\nset by a timer, 50 + 200\nlate, 300\ntied, 300\n");

    // A timer that keeps setting itself is stopped after --max-timers runs.
    std::string ticker = folder.file("ticker.js", "n = 0\nfunction tick() { n++; document.writeln('tick ', n); setTimeout('tick()', 10) }\ntick()\n");
    Outcome capped = runZemjs({"--max-timers", "3", ticker});
    EXPECT_EQ(capped.status, 0);
    // Four lines for a limit of three: the page calls tick() once itself, and that call does not
    // count as a timer run. Reaching the limit is reported on the error stream but leaves the
    // status at 0.
    EXPECT_EQ(capped.out, "tick 1\ntick 2\ntick 3\ntick 4\n");
    EXPECT_NE(capped.err.find("stopped after 3 timers"), std::string::npos) << capped.err;

    // A timer's error names the timer and the file that set it; the others still run.
    std::string failing = folder.file("failing.js", "setTimeout('missing()', 5)\nsetTimeout(\"document.writeln('still runs')\", 10)\n");
    Outcome failed = runZemjs({failing});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "still runs\n");
    EXPECT_EQ(failed.err, failing + " (timer 1): run-time error in: missing()\n");
}

// The second item replaces the first, so one item shows beside user. The 1970 expiry then deletes
// item, and visits is never listed because max-age=0 ends it at once. Attributes such as path do
// not appear when the cookies are read.
TEST(CliCommand, CookiesFollowTheUsualRules) {
    Outcome run = runZemjs({"--url", "http://shop.example/cart/view.html", "-e",
        "document.cookie = 'item=tea'\n"
        "document.cookie = 'user=ada; path=/; expires=Fri, 01 Jan 2038 00:00:00 GMT'\n"
        "document.cookie = 'item=coffee; secure'\n"
        "document.writeln(document.cookie)\n"
        "document.cookie = 'item=gone; expires=Thu, 01 Jan 1970 00:00:00 GMT'\n"
        "document.cookie = 'visits=1; max-age=0'\n"
        "document.writeln(document.cookie)\n"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "item=coffee; user=ada\nuser=ada\n");
}

TEST(CliCommand, LocationAndDocumentShowThePageAddress) {
    // The address tests its own clean-up: the host is put in lower case, and /shop/../docs becomes
    // /docs before any property is read. host includes the port and hostname does not.
    Outcome run = runZemjs({"--url", "http://Www.Example.com:8080/shop/../docs/page.html?lang=en#part2", "-e",
        "with (location) document.writeln(protocol, '|', host, '|', hostname, '|', port, '|', pathname, '|', search, '|', hash)\n"
        "document.writeln(location.href)\n"
        "document.writeln(document.URL, ' ', document.domain, ' ', document.location)\n"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "http:|www.example.com:8080|www.example.com|8080|/docs/page.html|?lang=en|#part2\n"
              "http://www.example.com:8080/docs/page.html?lang=en#part2\n"
              "http://www.example.com:8080/docs/page.html?lang=en#part2 www.example.com "
              "http://www.example.com:8080/docs/page.html?lang=en#part2\n");

    // Without --url the page is the first file, at its file: URL.
    ScriptFolder folder;
    std::string page = folder.file("my page.js", "document.writeln(location.protocol, ' ', location.pathname)\n");
    Outcome fromFile = runZemjs({page});
    // canonical resolves symbolic links, which the temporary folder's path may contain, so the
    // expected path has the resolved form. The blank in the file name becomes %20.
    EXPECT_EQ(fromFile.out, "file: " + fs::canonical(folder.folder).string() + "/my%20page.js\n");

    // Navigating prints where the page would go; the page goes on with the new address.
    Outcome moved = runZemjs({"--url", "http://h.example/a/b.html", "-e",
        "location.href = 'c.html'\n"
        "location.hash = 'top'\n"
        "location.assign('/d.html')\n"
        "location.replace('http://other.example/')\n"
        "location.reload()\n"
        "history.back(); history.forward(); history.go(-2)\n"
        "document.writeln(location.href, ' ', history.length)\n"});
    EXPECT_EQ(moved.status, 0) << moved.err;
    // The address is that of the last navigation, and history.length is still 1 after all of them.
    EXPECT_EQ(moved.out, "http://other.example/ 1\n");
    EXPECT_EQ(moved.err,
              "location: go to http://h.example/a/c.html\n"
              "location: go to http://h.example/a/c.html#top\n"
              "location: go to http://h.example/d.html\n"
              "location: replace with http://other.example/\n"
              "location: reload http://other.example/\n"
              "history: back\nhistory: forward\nhistory: go -2\n");
}

// Without a terminal to ask, confirm answers yes, prompt returns the text offered, and a prompt
// with nothing offered returns an empty text. Each dialog leaves a line on the error stream with
// its answer in brackets, so standard output holds just what the script wrote.
TEST(CliCommand, DialogsWithoutATerminalTakeTheirDefaults) {
    const char *script =
        "alert('Hello ' + 'there')\n"
        "if (confirm('Continue?')) document.writeln('confirmed'); else document.writeln('declined')\n"
        "document.writeln('name: ', prompt('Your name?', 'Anonymous'))\n"
        "document.writeln('empty: [', prompt('Nothing offered?'), ']')\n";
    Outcome yes = runZemjs({"-e", script});
    EXPECT_EQ(yes.status, 0) << yes.err;
    EXPECT_EQ(yes.out, "confirmed\nname: Anonymous\nempty: []\n");
    EXPECT_EQ(yes.err, "alert: Hello there\nconfirm: Continue? (yes)\nprompt: Your name? (Anonymous)\nprompt: Nothing offered? ()\n");
    // --confirm no changes the answer to confirm alone; both prompts still take their defaults.
    Outcome no = runZemjs({"--confirm", "no", "-e", script});
    EXPECT_EQ(no.out, "declined\nname: Anonymous\nempty: []\n");
    EXPECT_NE(no.err.find("confirm: Continue? (no)"), std::string::npos);
}

// The option changes only what is reported. The += reads the status back, so the value has to be
// stored without the option too. With it, each assignment prints one line.
TEST(CliCommand, StatusChangesShowOnlyWithStatusOption) {
    const char *script = "window.status = 'Loading'\nwindow.status += '...'\ndocument.writeln(window.status, '|', defaultStatus, '|')\n";
    Outcome quiet = runZemjs({"-e", script});
    EXPECT_EQ(quiet.out, "Loading...||\n");
    EXPECT_EQ(quiet.err, "");
    Outcome shown = runZemjs({"--status", "-e", script});
    EXPECT_EQ(shown.out, "Loading...||\n");
    EXPECT_EQ(shown.err, "status: Loading\nstatus: Loading...\n");
}

TEST(CliCommand, NavigatorAndWindowAnswerAsABrowser) {
    // A window without frames is its own top and parent. Closing it reports the close and sets
    // closed, but the script goes on, as the last line written shows.
    Outcome run = runZemjs({"-e",
        "with (navigator) document.writeln(appName, '|', appCodeName, '|', appVersion, '|', userAgent, '|', plugins.length)\n"
        "document.writeln(window.length, ' ', frames.length, ' ', top == window, ' ', parent == self, ' ', closed)\n"
        "document.writeln(document.title, '|', document.bgColor, '|', document.forms.length, '|', document.images.length)\n"
        "document.title = 'Shop'; document.bgColor = '#c0c0c0'\n"
        "document.writeln(document.title, '|', document.bgColor)\n"
        "img = new Image(); img.src = 'logo.gif'; document.writeln(img.src, ' ', img.complete)\n"
        "window.close(); document.writeln(closed)\n"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Zemjs|Zemjs|0.1 (command line)|Zemjs/0.1 (command line)|0\n"
              "0 0 true true false\n"
              "|#ffffff|0|0\n"
              "Shop|#c0c0c0\n"
              "logo.gif 1\n"
              "true\n");
    EXPECT_EQ(run.err, "window: close\n");
}

TEST(CliCommand, StatsCountTheSlicesOfALongRun) {
    // A run longer than one slice pauses and is resumed to the same end.
    Outcome run = runZemjs({"--stats", "-e", "total = 0\nfor (i = 0; i < 20000; i++) total += i\ndocument.writeln(total)\n"});
    EXPECT_EQ(run.status, 0);
    // The sum of 0 to 19999 is 20000 * 19999 / 2 = 199990000. A step lost or repeated at a pause
    // would change it.
    EXPECT_EQ(run.out, "199990000\n");
    ASSERT_NE(run.err.find("-e: parsed in "), std::string::npos) << run.err;
    size_t ran = run.err.find(" ms, ");
    size_t slices = run.err.find(" slices");
    // Must hold before the next line, which searches backwards from this position.
    ASSERT_NE(slices, std::string::npos) << run.err;
    // Finds the blank before the number, so that atoi starts at its first digit and stops at the
    // blank before "slices". The count must be above 1, or the run never paused.
    size_t count = run.err.rfind(' ', slices - 1);
    EXPECT_GT(std::atoi(run.err.c_str() + count + 1), 1) << run.err;
    // If " ms, " is missing, ran is npos, the largest size_t, and this check fails as well.
    EXPECT_LT(ran, slices);
}

TEST(CliCommand, PromptOnStandardInputKeepsGlobalsBetweenLines) {
    Outcome run = runZemjs({"-i"}, "var x = 20\nfunction twice(n) { return n * 2 }\n\nx + 22\ntwice(x)\nnull\n'text'.bold()\nnope()\nx = x + 1\n");
    EXPECT_EQ(run.status, 1);  // a line reported an error
    // A line prints its value: var x = 20 gives 20 and the assignment at the end 21. The function,
    // the empty line and null print nothing. That last 21 also shows that the error in nope() did
    // not lose x.
    EXPECT_EQ(run.out, "20\n42\n40\n<B>text</B>\n21\n");
    EXPECT_EQ(run.err, "<stdin>: run-time error in: nope()\n");
    // Syntax errors name the line of the session.
    Outcome wrong = runZemjs({"-i"}, "a = 1\nb = 2 +* 3\n");
    EXPECT_EQ(wrong.err.rfind("<stdin>:2: syntax error: ", 0), 0u) << wrong.err;
}

TEST(CliCommand, PromptOnATerminal) {
    std::vector<std::string> argumentStorage, environmentStorage;
    // Both lists are built before the fork, so the child has nothing to do but call execve.
    std::vector<char *> argv = childArguments({}, argumentStorage);
    std::vector<char *> envp = childEnvironment(environmentStorage);
    int terminal = -1;
    // forkpty makes the new terminal the child's standard input, output and error, so the command
    // finds a terminal and asks its questions there. The parent reads and types through the other
    // end.
    pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    // A chroot or container without /dev/pts has no terminal to give.
    if (child < 0) GTEST_SKIP() << "no pseudo-terminal on this machine";
    if (child == 0) {
        execve(argv[0], argv.data(), envp.data());
        // _exit skips the exit handlers and stream buffers copied from the test program, which
        // exit would run and flush a second time. 127 is the shell's usual status for a command
        // that could not be started.
        _exit(127);
    }
    // A failed step ends the test early: the child is not left running behind it.
    struct Reaper {
        pid_t child;
        int terminal;
        bool reaped = false;
        // ASSERT leaves the test by returning, so this destructor is what cleans up then. waitpid
        // after the kill collects the child, which would otherwise stay as a zombie.
        ~Reaper() {
            if (!reaped) {
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
            }
            close(terminal);
        }
    } reaper{child, terminal};
    std::string seen;
    size_t matched = 0;  // the end of the last marker found
    // Reads until marker shows after the last marker found, or time runs out.
    auto readUntil = [&](const std::string &marker) {
        // Each wait gets its own 20 seconds, on a clock that does not jump when the system time is
        // set.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (seen.find(marker, matched) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd stream = {terminal, POLLIN, 0};
            // Waits at most 100 ms at a time so that the deadline is looked at again even when the
            // command prints nothing.
            if (poll(&stream, 1, 100) <= 0) continue;
            char buffer[1024];
            ssize_t count = read(terminal, buffer, sizeof buffer);
            // On Linux, reading fails once the child has closed its end of the terminal. The
            // search below still decides, as the marker may have come in before that.
            if (count <= 0) break;
            seen.append(buffer, size_t(count));
        }
        size_t found = seen.find(marker, matched);
        if (found == std::string::npos) return false;
        // Later searches start behind this marker. Without that, an old prompt, or the echo of the
        // line that set greeting to 'hello', would satisfy a later wait.
        matched = found + marker.size();
        return true;
    };
    auto type = [&](const std::string &line) {
        // ASSERT inside a lambda returns from the lambda alone. A failed write is recorded, and
        // the test goes on to its next wait.
        ASSERT_EQ(write(terminal, line.data(), line.size()), ssize_t(line.size()));
    };
    // Each line is typed after the prompt has appeared, so that an answer cannot be taken for a
    // command or the other way round.
    ASSERT_TRUE(readUntil("zemjs> ")) << seen;
    type("var greeting = 'hello'\n");
    ASSERT_TRUE(readUntil("zemjs> "));
    type("greeting.toUpperCase() + ', ' + prompt('Who?', 'world')\n");
    ASSERT_TRUE(readUntil("Who? [world] ")) << seen;  // prompt asks the terminal
    type("\n");  // an empty answer takes what was offered
    // The terminal echoes what is typed, so the marker must be text that occurs in the result
    // alone: the typed line has greeting.toUpperCase() and not HELLO.
    ASSERT_TRUE(readUntil("HELLO, world")) << seen;
    ASSERT_TRUE(readUntil("zemjs> "));
    type("confirm('Sure?')\n");
    ASSERT_TRUE(readUntil("Sure? [Y/n] ")) << seen;
    type("n\n");
    ASSERT_TRUE(readUntil("false")) << seen;
    ASSERT_TRUE(readUntil("zemjs> "));
    type("greeting\n");  // the prompt's own lines keep the window's globals too
    ASSERT_TRUE(readUntil("hello")) << seen;
    ASSERT_TRUE(readUntil("zemjs> "));
    // Control-D, which a terminal turns into the end of input when the line is empty.
    type("\x04");  // the end of input
    readUntil("\n");
    EXPECT_EQ(exitStatusOf(child, 30), 0) << seen;
    // Set once exitStatusOf has dealt with the child. Otherwise the destructor would send a kill
    // to a process number that may by then belong to another process.
    reaper.reaped = true;
}
