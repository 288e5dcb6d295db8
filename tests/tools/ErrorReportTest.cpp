#include <gtest/gtest.h>

#include <string>

#include "tools/zemjs/ErrorReport.h"

using namespace zemjs_cli;

TEST(CliErrorReport, ExcerptsAreFoundInTheFedPiece) {
    const std::string source = "a = 1\nb = 2\nc = (3 + ) * 4\nd = 5\n";
    struct FedCase {
        const char *what;
        size_t pieceOffset;
        size_t pieceLength;
        const char *excerpt;
        int32_t line;
    };
    const FedCase cases[] = {
        // The whole text: the excerpt runs to its end.
        {"whole text", 0, source.size(), "c = (3 + ) * 4\nd = 5\n", 3},
        // Starting at a line end, the excerpt names the line after it.
        {"at a line end", 0, source.size(), "\nc = (3 + ) * 4\nd = 5\n", 3},
        // A piece from further on: only its own text is searched, lines count from the start.
        {"later piece", 12, 10, "(3 + )", 3},
        // A long excerpt is cut short by the engine; it is found where it first occurs.
        {"cut short", 0, source.size(), "c = (3 + ) *", 3},
        {"not in the piece", 0, source.size(), "zzz", 0},
    };
    for (const FedCase &test : cases) {
        SCOPED_TRACE(test.what);
        FedText fed{&source, source.data() + test.pieceOffset, test.pieceLength, test.pieceOffset, 1};
        EXPECT_EQ(syntaxErrorLine(fed, test.excerpt), test.line);
    }
    FedText counted{&source, source.data(), source.size(), 0, 10};
    EXPECT_EQ(syntaxErrorLine(counted, "c = (3 + ) * 4\nd = 5\n"), 12);
}

TEST(CliErrorReport, ExcerptsCutByTheirPieceGetTheirLineBack) {
    const std::string source = "first = 1\nsecond = (first + 2) +* 3\n";
    struct WidenCase {
        const char *what;
        size_t pieceOffset;
        const char *excerpt;  // the piece's tail
        const char *widened;
    };
    const WidenCase cases[] = {
        // At most as far back as the engine reaches itself.
        {"cut inside a line", 32, "* 3\n", "cond = (first + 2) +* 3\n"},
        {"an excerpt starting at a line end", 35, "\n", "\n"},
        {"a piece at a line start", 10, "second = (first + 2) +* 3\n", "second = (first + 2) +* 3\n"},
        {"an excerpt inside the piece", 10, "+* 3\n", "+* 3\n"},
    };
    for (const WidenCase &test : cases) {
        SCOPED_TRACE(test.what);
        FedText fed{&source, source.data() + test.pieceOffset, source.size() - test.pieceOffset, test.pieceOffset, 1};
        EXPECT_EQ(widenedExcerpt(fed, test.excerpt), test.widened);
    }
    const std::string longLine = "a_very_long_name_of_thirty_chars = 1 +* 2";
    FedText fed{&longLine, longLine.data() + 38, longLine.size() - 38, 38, 1};
    EXPECT_EQ(widenedExcerpt(fed, "* 2"), longLine.substr(18));
}

TEST(CliErrorReport, MessagesShowTheErrorsLine) {
    EXPECT_EQ(syntaxErrorMessage("page.js", 3, "\n   c = (3 + ) * 4  \r\nd = 5\n"), "page.js:3: syntax error: c = (3 + ) * 4");
    EXPECT_EQ(syntaxErrorMessage("page.js", 0, "x y"), "page.js: syntax error: x y");
    std::string longLine(200, 'x');
    std::string shown = shownExcerpt(longLine.c_str());
    EXPECT_LT(shown.size(), 80u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(shownExcerpt(nullptr), "");
    EXPECT_EQ(runtimeErrorMessage("page.js", "foo.bar(1)"), "page.js: run-time error in: foo.bar(1)");
    EXPECT_EQ(evaluatedSyntaxErrorMessage("page.js", "1 +"), "page.js: syntax error in evaluated text: 1 +");
}
