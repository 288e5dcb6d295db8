#include "ErrorReport.h"

#include <algorithm>
#include <cstring>

namespace zemjs_cli {

namespace {

constexpr size_t SHOWN_EXCERPT_LIMIT = 76;  // characters of the excerpt's line shown
constexpr size_t REACH_BACK = 20;           // characters an excerpt starts before its error

// Where the excerpt starts in the piece. An excerpt that was not cut short is the
// piece's tail; a long one is found where it first occurs.
bool findExcerpt(const FedText &fed, const char *excerpt, size_t &start) {
    size_t length = std::strlen(excerpt);
    if (fed.piece == nullptr || length > fed.pieceLength) return false;
    if (std::memcmp(fed.piece + fed.pieceLength - length, excerpt, length) == 0) {
        start = fed.pieceLength - length;
        return true;
    }
    const char *end = fed.piece + fed.pieceLength;
    const char *found = std::search(fed.piece, end, excerpt, excerpt + length);
    if (found == end) return false;
    start = size_t(found - fed.piece);
    return true;
}

}  // namespace

int32_t syntaxErrorLine(const FedText &fed, const char *excerpt) {
    size_t start = 0;
    if (excerpt == nullptr || fed.source == nullptr || !findExcerpt(fed, excerpt, start)) return 0;
    // The excerpt never reaches back over a line end; when it starts at one, the
    // error is on the line after it.
    size_t errorLineStart = fed.pieceOffset + start + (excerpt[0] == '\n' ? 1 : 0);
    errorLineStart = std::min(errorLineStart, fed.source->size());
    auto lineEnds = std::count(fed.source->begin(), fed.source->begin() + std::ptrdiff_t(errorLineStart), '\n');
    return fed.firstLine + int32_t(lineEnds);
}

std::string widenedExcerpt(const FedText &fed, const char *excerpt) {
    size_t start = 0;
    if (excerpt == nullptr) return std::string();
    if (fed.source == nullptr || !findExcerpt(fed, excerpt, start) || start != 0 || excerpt[0] == '\n') return excerpt;
    const std::string &source = *fed.source;
    size_t from = std::min(fed.pieceOffset, source.size());
    while (from > 0 && fed.pieceOffset - from < REACH_BACK && source[from - 1] != '\n') --from;
    return source.substr(from, fed.pieceOffset - from) + excerpt;
}

std::string shownExcerpt(const char *excerpt) {
    if (excerpt == nullptr) return std::string();
    std::string text = excerpt;
    size_t first = text.find_first_not_of("\r\n");
    if (first == std::string::npos) return std::string();
    text = text.substr(first, text.find_first_of("\r\n", first) - first);
    size_t lead = text.find_first_not_of(" \t");
    text = lead == std::string::npos ? std::string() : text.substr(lead);
    text.erase(text.find_last_not_of(" \t") + 1);
    if (text.size() > SHOWN_EXCERPT_LIMIT) text = text.substr(0, SHOWN_EXCERPT_LIMIT - 3) + "...";
    return text;
}

std::string syntaxErrorMessage(const std::string &name, int32_t line, const char *excerpt) {
    std::string place = line > 0 ? name + ":" + std::to_string(line) : name;
    return place + ": syntax error: " + shownExcerpt(excerpt);
}

std::string evaluatedSyntaxErrorMessage(const std::string &name, const char *excerpt) {
    return name + ": syntax error in evaluated text: " + shownExcerpt(excerpt);
}

std::string runtimeErrorMessage(const std::string &name, const char *expression) {
    return name + ": run-time error in: " + (expression != nullptr ? expression : "");
}

std::string limitMessage(const std::string &name, const char *text) {
    return name + ": " + (text != nullptr ? text : "out of memory");
}

}  // namespace zemjs_cli
