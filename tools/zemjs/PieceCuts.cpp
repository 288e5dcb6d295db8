/*
 * The constructor splits the whole script once into tokens, in rising order without overlap, and
 * the queries only read that list. resumableCutFrom tries one cut after another, and isResumable
 * judges each by the token lastTakenToken says the parser saw last. The tokens are offsets into a
 * string held by reference, so the source must outlive this object unchanged.
 */
#include "PieceCuts.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace zemjs_cli {

namespace {

// Counting '.' keeps both 1.5 and a.var in one token, so the latter is not taken for the keyword
// "var".
bool isWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$' || c == '.';
}

// The first characters of operators that have longer forms ("+=", "==", ">>>=", ...),
// and the '.' that may begin a number.
bool mayGrow(char c) { return std::strchr("+-*/%&|^<>=!.", c) != nullptr; }

}  // namespace

PieceCuts::PieceCuts(const std::string &source) : text(source) {
    size_t n = text.size();
    size_t at = 0;
    while (at < n) {
        char c = text[at];
        size_t start = at;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++at;
            continue;
        }
        if ((c == '/' && at + 1 < n && text[at + 1] == '/') || text.compare(at, 4, "<!--") == 0) {
            at = std::min(text.find_first_of("\r\n", at), n);
            tokens.push_back({start, at, TOKEN_COMMENT});
        } else if (c == '/' && at + 1 < n && text[at + 1] == '*') {
            // Ends after the first "*/" counted from the opening '/', so "/*/" is whole.
            size_t close = text.find("*/", at + 1);
            at = close == std::string::npos ? n : close + 2;
            tokens.push_back({start, at, TOKEN_COMMENT});
        } else if (c == '"' || c == '\'') {
            ++at;
            while (at < n && text[at] != c) at += text[at] == '\\' ? 2 : 1;
            // An escape at the very end can step past the text, and an unclosed string then ends
            // at n.
            at = std::min(at + 1, n);
            tokens.push_back({start, at, TOKEN_STRING});
        } else if (isWordCharacter(c) && (c != '.' || (at + 1 < n && std::isdigit(static_cast<unsigned char>(text[at + 1]))))) {
            while (at < n && isWordCharacter(text[at])) ++at;
            tokens.push_back({start, at, TOKEN_WORD});
        } else {
            ++at;
            tokens.push_back({start, at, mayGrow(c) ? TOKEN_GROWING : TOKEN_FIXED});
        }
    }
}

std::ptrdiff_t PieceCuts::lastTakenToken(size_t cut, bool &spaceFollows) const {
    spaceFollows = false;
    auto after = std::lower_bound(tokens.begin(), tokens.end(), cut,
                                  [](const Token &token, size_t at) { return token.start < at; });
    // The last token starting before the cut, or -1 if none does.
    std::ptrdiff_t index = (after - tokens.begin()) - 1;
    size_t takenEnd = cut;  // where the text the parser takes ends
    if (index >= 0) {
        const Token &last = tokens[size_t(index)];
        // A token the cut goes through waits for the next piece, and so does a word or a
        // growing operator that touches the cut.
        bool heldBack = last.end > cut || (last.end == cut && (last.kind == TOKEN_WORD || last.kind == TOKEN_GROWING));
        if (heldBack) {
            takenEnd = last.start;
            --index;
        }
    }
    while (index >= 0 && tokens[size_t(index)].kind == TOKEN_COMMENT) {
        takenEnd = tokens[size_t(index)].start;
        spaceFollows = true;
        --index;
    }
    // A gap before takenEnd can only be white space, as the tokens cover everything else.
    if (index >= 0 && tokens[size_t(index)].end < takenEnd) spaceFollows = true;
    return index;
}

bool PieceCuts::isWord(std::ptrdiff_t index, const char *word) const {
    if (index < 0) return false;
    const Token &token = tokens[size_t(index)];
    return token.kind == TOKEN_WORD && text.compare(token.start, token.end - token.start, word) == 0;
}

bool PieceCuts::isResumable(size_t cut) const {
    // Both ends must pass: the end is what stops the search in resumableCutFrom.
    if (cut == 0 || cut >= text.size()) return true;
    bool spaceFollows = false;
    std::ptrdiff_t last = lastTakenToken(cut, spaceFollows);
    if (last < 0) return true;
    if (isWord(last, "var") || isWord(last, "function") || isWord(last, "new")) return false;
    if (tokens[size_t(last)].kind == TOKEN_FIXED && text[tokens[size_t(last)].start] == ',') return false;
    // A function's name: the word after "function", comments aside.
    std::ptrdiff_t before = last - 1;
    while (before >= 0 && tokens[size_t(before)].kind == TOKEN_COMMENT) --before;
    // In "function f (x)" cut 10 fails because f is held back and "function" is last, cut 11 fails
    // here on the space, and cut 12, after the parenthesis, passes.
    return !(spaceFollows && tokens[size_t(last)].kind == TOKEN_WORD && isWord(before, "function"));
}

// For "var x = 1;" a proposed 4 becomes 6: at 4 "var" is last, at 5 x touches the cut and is held
// back, and at 6 the space completes x. A proposed 3 stays, since "var" itself is held back.
size_t PieceCuts::resumableCutFrom(size_t proposed) const {
    size_t cut = std::min(proposed, text.size());
    while (!isResumable(cut)) ++cut;
    return cut;
}

}  // namespace zemjs_cli
