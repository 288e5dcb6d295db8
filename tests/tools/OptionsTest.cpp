/*
 * Checks the command line parser on lists of words: what a good line puts into the options, which
 * message a bad line gives, and that the help text shows the options in its table. A case goes
 * through parse, which puts a program name in front of the words and hands them to parseOptions;
 * the outcome comes back as the result, the values in options and the reason for a refusal in
 * message. Each row of the two tables gets a fresh Options, so no value of one line reaches the
 * next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/zemjs/Options.h"

using namespace zemjs_cli;

namespace {

ParseOutcome parse(std::vector<const char *> words, Options &options, std::string &message) {
    // The parser reads its words as main's argv, where the first is the program's name and no
    // script to run. The list is a copy, so the insertion leaves the caller's table as it was.
    words.insert(words.begin(), "zemjs");
    return parseOptions(int(words.size()), words.data(), options, message);
}

}  // namespace

TEST(CliOptions, ScriptsKeepTheirOrderAndOptionsTheirValues) {
    Options options;
    std::string message;
    ASSERT_EQ(parse({"first.js", "-e", "x = 1", "--chunk", "7", "-", "--url=http://h.example/p.html", "--confirm",
                     "no", "--max-timers=5", "--status", "--real-time", "--stats", "-i", "--", "--odd-name.js"},
                    options, message),
              PARSE_OK)
        << message;
    // The four are first.js, the text after -e, standard input and --odd-name.js. The indexing
    // below needs that count, so a wrong one ends the test here.
    ASSERT_EQ(options.sources.size(), 4u);
    EXPECT_EQ(options.sources[0].kind, SOURCE_FILE);
    EXPECT_EQ(options.sources[0].argument, "first.js");
    EXPECT_EQ(options.sources[1].kind, SOURCE_TEXT);
    EXPECT_EQ(options.sources[1].argument, "x = 1");
    EXPECT_EQ(options.sources[2].kind, SOURCE_STDIN);
    EXPECT_EQ(options.sources[3].kind, SOURCE_FILE);  // after "--", a name is a name
    EXPECT_EQ(options.sources[3].argument, "--odd-name.js");
    EXPECT_EQ(options.chunk, 7);
    EXPECT_EQ(options.url, "http://h.example/p.html");
    // The default is true, as checked below, so false proves that the word after --confirm was
    // read.
    EXPECT_FALSE(options.confirmAnswer);
    EXPECT_EQ(options.maxTimers, 5);
    EXPECT_TRUE(options.showStatus);
    EXPECT_TRUE(options.realTime);
    EXPECT_TRUE(options.stats);
    EXPECT_TRUE(options.interactive);
    EXPECT_FALSE(options.help);

    Options defaults;
    ASSERT_EQ(parse({}, defaults, message), PARSE_OK);
    EXPECT_TRUE(defaults.sources.empty());
    EXPECT_TRUE(defaults.confirmAnswer);
    EXPECT_EQ(defaults.maxTimers, 1000);
    EXPECT_EQ(defaults.chunk, 0);
}

TEST(CliOptions, UsageErrorsSayWhatIsWrong) {
    struct ErrorCase {
        std::vector<const char *> words;
        const char *mentioned;  // a part of the message
    };
    // The word after an option that needs a value is its value even with a dash in front: -1 is
    // refused for its range, not as an unknown option. "--chunk=" has a value, the empty one,
    // while "--chunk" as the last word has none. Twenty nines are more than 64 bits hold and must
    // not wrap round to a number that passes.
    const ErrorCase cases[] = {
        {{"--colour"}, "unknown option '--colour'"},
        {{"-x", "page.js"}, "unknown option '-x'"},
        {{"page.js", "--chunk"}, "--chunk needs a value"},
        {{"--chunk", "0"}, "at least 1"},
        {{"--chunk", "7x"}, "not '7x'"},
        {{"--chunk="}, "not ''"},
        {{"--max-timers", "-1"}, "at least 0"},
        {{"--max-timers", "99999999999999999999"}, "whole number"},
        {{"--confirm", "maybe"}, "yes or no"},
        {{"--status=yes"}, "--status takes no value"},
        {{"-", "a.js", "-"}, "only once"},
        {{"-e"}, "-e needs a value"},
    };
    for (const ErrorCase &test : cases) {
        std::string words;
        for (const char *word : test.words) words += std::string(word) + " ";
        SCOPED_TRACE(words);
        Options options;
        std::string message;
        EXPECT_EQ(parse(test.words, options, message), PARSE_USAGE_ERROR);
        EXPECT_NE(message.find(test.mentioned), std::string::npos) << message;
    }
}

TEST(CliOptions, HelpNamesEveryOptionTheParserTakes) {
    // Each option the parser accepts appears in the help text, with its value.
    struct Accepted {
        const char *shown;
        std::vector<const char *> words;
    };
    // An option with two spellings has a row for each. One added to the parser is checked against
    // the help only once it has a row here.
    const Accepted accepted[] = {
        {"-e CODE", {"-e", "1"}},          {"-i, --interactive", {"-i"}},    {"-i, --interactive", {"--interactive"}},
        {"--url URL", {"--url", "x:y"}},   {"--confirm yes|no", {"--confirm", "yes"}},
        {"--status", {"--status"}},        {"--real-time", {"--real-time"}}, {"--max-timers N", {"--max-timers", "3"}},
        {"--chunk N", {"--chunk", "3"}},   {"--dump-tree", {"--dump-tree"}}, {"--stats", {"--stats"}},
        {"-h, --help", {"--help"}},        {"-h, --help", {"-h"}},
    };
    std::string help = helpText();
    for (const Accepted &option : accepted) {
        SCOPED_TRACE(option.shown);
        Options options;
        std::string message;
        EXPECT_EQ(parse(option.words, options, message), PARSE_OK) << message;
        EXPECT_NE(help.find(option.shown), std::string::npos);
    }
}
