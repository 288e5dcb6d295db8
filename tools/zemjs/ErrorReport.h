// tools/zemjs/ErrorReport.h: the messages for the errors the engine reports. A syntax
// error comes with an excerpt only: it starts a few characters before the error point,
// within the text of the load call that found it, and runs on to the end of that text.
// The host knows what it fed, so it finds the excerpt there and counts the lines before
// it, as a compiler would: "FILE:LINE: syntax error: EXCERPT". A run-time error comes
// with the failing expression rebuilt as source: "FILE: run-time error in: EXPRESSION".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace zemjs_cli {

// The text fed in one load call: piece is a copy of source from pieceOffset on.
struct FedText {
    const std::string *source = nullptr;  // the whole script text
    const char *piece = nullptr;
    size_t pieceLength = 0;
    size_t pieceOffset = 0;
    int32_t firstLine = 1;  // the line number of the source's first line
};

// The line of the error point, or 0 when the excerpt is not in the piece.
int32_t syntaxErrorLine(const FedText &fed, const char *excerpt);

// The excerpt with the start of its line in front, where the piece it was found in
// began in the middle of a line: the engine never reaches back over the start of the
// text it was given, but the host has the text before it. At most as many characters
// are put in front as the engine reaches back itself.
std::string widenedExcerpt(const FedText &fed, const char *excerpt);

// The excerpt as shown: the line of the error point, without its line end, cut short
// with "..." when it is long.
std::string shownExcerpt(const char *excerpt);

std::string syntaxErrorMessage(const std::string &name, int32_t line, const char *excerpt);
// A syntax error in a text the script itself had compiled (eval, new Function): only
// the excerpt is known.
std::string evaluatedSyntaxErrorMessage(const std::string &name, const char *excerpt);
std::string runtimeErrorMessage(const std::string &name, const char *expression);
// A run stopped at one of the engine's limits, or out of memory: the engine's text
// names the limit and the expression, "too much recursion in: f()".
std::string limitMessage(const std::string &name, const char *text);

}  // namespace zemjs_cli
