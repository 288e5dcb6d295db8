// tools/zemjs/PieceCuts.h: where a script's text may be cut into the pieces of
// incremental loading. The parser resumes after almost any cut, because the lexer holds
// back a word, a number or an operator that touches the end of a piece. It cannot
// resume while it expects a name: after the keywords "var", "function" and "new",
// after a comma, and after a function's name followed by white space; a piece that ends
// there fails with a syntax error although more text follows. A host feeding text as
// it arrives therefore moves such a cut on to the first point after it where the
// parser can go on. This module finds those points with a light scan of the text
// (words, numbers, strings, comments, punctuation), and errs on the safe side: it
// refuses every cut after a comma, not only after a declarator's.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zemjs_cli {

class PieceCuts {
public:
    explicit PieceCuts(const std::string &text);
    // The first cut at or after proposed (at most the text's length) after which the
    // parser can go on. The text's end is always a cut: the last piece says no more follows.
    size_t resumableCutFrom(size_t proposed) const;
    bool isResumable(size_t cut) const;

private:
    enum TokenKind : int32_t {
        TOKEN_WORD,       // a name, keyword or number: held back when it touches the end
        TOKEN_GROWING,    // punctuation a longer operator may start with: held back too
        TOKEN_FIXED,      // punctuation that is complete alone: taken at the end
        TOKEN_STRING,     // complete when its closing quote is in the piece
        TOKEN_COMMENT,    // the parser never sees it
    };
    struct Token {
        size_t start;
        size_t end;
        TokenKind kind;
    };
    // The last token the parser takes from a piece ending at cut, or -1; whether white
    // space or comments follow it in the piece.
    std::ptrdiff_t lastTakenToken(size_t cut, bool &spaceFollows) const;
    bool isWord(std::ptrdiff_t index, const char *word) const;

    const std::string &text;
    std::vector<Token> tokens;
};

}  // namespace zemjs_cli
