/*
 * Runs nextToken and the helpers scanNumber, looksNumeric and keywordCode over short sources and
 * compares kind, text and cursor movement with tables. Calls to nextToken go through lexAt:
 * lexWhole makes one call on a fresh copy, and lexAll repeats it until the input ends or an error
 * comes. With moreFollows set, a token that touches the end and could still grow is not taken; the
 * cursor stays at its start and KIND_END_OF_INPUT asks the caller to come back with more text. The
 * resume tests cut sources at many places and demand the same tokens, with and without a
 * TokenProgress kept between calls.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "front/KindCodes.h"
#include "front/Lexer.h"

namespace {

// What one nextToken call returned. The text is copied, because lexWhole and lexAll free the
// source buffer when they return. hasText separates the empty string literal, which has a text of
// length 0, from a token that has no text at all.
struct LexCall {
    int32_t kind;
    // Counts white space skipped ahead of the token too, so it can be nonzero although no token
    // was found.
    size_t consumed;    // how far the cursor moved
    bool hasText;
    std::string text;
};

// One nextToken call over [begin, end), starting at offset `from`.
LexCall lexAt(const char *begin, size_t from, const char *end, bool moreFollows,
              TokenProgress *progress = nullptr) {
    const char *cursor = begin + from;
    static const char stale[] = "stale";
    const char *tokenText = stale;  // a token without text must not leave this behind
    // A wrong length on purpose: for a token without text nextToken has to write 0 here, which is
    // checked below.
    size_t tokenLength = 99;
    LexCall call;
    call.kind = nextToken(cursor, tokenText, tokenLength, end, moreFollows, progress);
    call.consumed = size_t(cursor - (begin + from));
    call.hasText = tokenText != nullptr;
    if (call.hasText) {
        // The length is needed, as the token text is not followed by a terminating zero.
        call.text.assign(tokenText, tokenLength);
    } else {
        EXPECT_EQ(tokenLength, 0u);
    }
    return call;
}

// The text lives in a heap block of exactly its own size, without a terminating zero,
// so that AddressSanitizer reports any read at or beyond the end.
std::unique_ptr<char[]> exactCopy(const std::string &source) {
    // An empty source works as well: new char[0] gives a valid pointer that must not be read, and
    // the cut at 0 in the resume test depends on it.
    std::unique_ptr<char[]> buffer(new char[source.size()]);
    memcpy(buffer.get(), source.data(), source.size());
    return buffer;
}

// Makes a single call, so anything after the first token is ignored; consumed tells where that
// token ended.
LexCall lexWhole(const std::string &source, bool moreFollows) {
    std::unique_ptr<char[]> buffer = exactCopy(source);
    return lexAt(buffer.get(), 0, buffer.get() + source.size(), moreFollows);
}

// An expected token in the tables. The kind may also be a plain character code, as for a lone
// quote.
struct Lexed {
    int32_t kind;
    const char *text;  // null for tokens without text
};

// All tokens up to KIND_END_OF_INPUT (not recorded) or KIND_ERROR (recorded, and the
// lexing stops). stopsAt receives the final cursor offset.
std::vector<LexCall> lexAll(const std::string &source, bool moreFollows, size_t &stopsAt) {
    std::unique_ptr<char[]> buffer = exactCopy(source);
    const char *end = buffer.get() + source.size();
    std::vector<LexCall> calls;
    size_t offset = 0;
    for (;;) {
        LexCall call = lexAt(buffer.get(), offset, end, moreFollows);
        // Must come before the checks below, so that white space in front of the end or of an
        // error is part of stopsAt. For " \n " the only call finds no token, yet the offset
        // becomes 3.
        offset += call.consumed;
        if (call.kind == KIND_END_OF_INPUT) break;
        calls.push_back(call);
        if (call.kind == KIND_ERROR) break;
        // A token takes at least one character, so more tokens than characters means that the
        // cursor stands still, and the loop would never end.
        if (calls.size() > source.size() + 1) {
            ADD_FAILURE() << "no progress";
            break;
        }
    }
    stopsAt = offset;
    return calls;
}

void expectTokens(const std::vector<LexCall> &calls, const std::vector<Lexed> &expected) {
    // Guards the indexing below. A failed ASSERT leaves only this function, so the calling test
    // still goes on to compare its cursor offset.
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE("token " + std::to_string(i));
        EXPECT_EQ(calls[i].kind, expected[i].kind);
        EXPECT_EQ(calls[i].hasText, expected[i].text != nullptr);
        EXPECT_EQ(calls[i].text, expected[i].text != nullptr ? expected[i].text : "");
    }
}

// A row is used in two ways: the whole source must come back as this token, and each shorter
// beginning of it must wait when more text is announced.
struct TokenRow {
    const char *source;  // exactly one token
    int32_t kind;
    const char *text;    // expected token text, null for tokens without text
    bool waitsAtEnd;     // whole but at the end with more text announced: could still grow
    // A character that ends the token without joining it. Line comments run on through ";", so
    // their rows name a line break instead.
    const char *follower = ";";
};

// waitsAtEnd is true where a longer token can begin with this one: "<<" may become "<<=", and "if"
// may become "iffy". "<<=", a closed string and a closed block comment cannot grow. The kind of a
// number depends on all its characters: "017" is octal, "09" is a plain number because of the 9,
// and "012.5" is a float despite its leading zero. String text comes without the quotes but with
// its backslashes as written.
const TokenRow tokenRows[] = {
    {"(", KIND_LPAREN, nullptr, false},     {")", KIND_RPAREN, nullptr, false},
    {",", KIND_COMMA, nullptr, false},      {":", KIND_COLON, nullptr, false},
    {";", KIND_SEMICOLON, nullptr, false},  {"?", KIND_QUESTION, nullptr, false},
    {"[", KIND_LBRACKET, nullptr, false},   {"]", KIND_RBRACKET, nullptr, false},
    {"{", KIND_LBRACE, nullptr, false},     {"}", KIND_RBRACE, nullptr, false},
    {"~", KIND_BITNOT, nullptr, false},     {".", KIND_DOT, nullptr, true},

    {"!", KIND_NOT, nullptr, true},         {"!=", KIND_NE, nullptr, false},
    {"%", KIND_MOD, nullptr, true},         {"%=", KIND_MOD_ASSIGN, nullptr, false},
    {"&", KIND_BITAND, nullptr, true},      {"&&", KIND_AND, nullptr, false},
    {"&=", KIND_AND_ASSIGN, nullptr, false},
    {"*", KIND_MUL, nullptr, true},         {"*=", KIND_MUL_ASSIGN, nullptr, false},
    {"+", KIND_PLUS, nullptr, true},        {"++", KIND_INC, nullptr, false},
    {"+=", KIND_ADD_ASSIGN, nullptr, false},
    {"-", KIND_MINUS, nullptr, true},       {"--", KIND_DEC, nullptr, false},
    {"-=", KIND_SUB_ASSIGN, nullptr, false},
    {"/", KIND_DIV, nullptr, true},         {"/=", KIND_DIV_ASSIGN, nullptr, false},
    {"<", KIND_LT, nullptr, true},          {"<=", KIND_LE, nullptr, false},
    {"<<", KIND_SHL, nullptr, true},        {"<<=", KIND_SHL_ASSIGN, nullptr, false},
    {"=", KIND_ASSIGN, nullptr, true},      {"==", KIND_EQ, nullptr, false},
    {">", KIND_GT, nullptr, true},          {">=", KIND_GE, nullptr, false},
    {">>", KIND_SHR, nullptr, true},        {">>=", KIND_SHR_ASSIGN, nullptr, false},
    {">>>", KIND_USHR, nullptr, true},      {">>>=", KIND_USHR_ASSIGN, nullptr, false},
    {"^", KIND_BITXOR, nullptr, true},      {"^=", KIND_XOR_ASSIGN, nullptr, false},
    {"|", KIND_BITOR, nullptr, true},       {"||", KIND_OR, nullptr, false},
    {"|=", KIND_OR_ASSIGN, nullptr, false},

    {"if", KIND_IF, nullptr, true},         {"in", KIND_IN, nullptr, true},
    {"var", KIND_VAR, nullptr, true},       {"for", KIND_FOR, nullptr, true},
    {"new", KIND_NEW, nullptr, true},       {"else", KIND_ELSE, nullptr, true},
    {"with", KIND_WITH, nullptr, true},     {"null", KIND_NULL, nullptr, true},
    {"true", KIND_TRUE, nullptr, true},     {"void", KIND_VOID, nullptr, true},
    {"this", KIND_THIS, nullptr, true},     {"break", KIND_BREAK, nullptr, true},
    {"while", KIND_WHILE, nullptr, true},   {"false", KIND_FALSE, nullptr, true},
    {"return", KIND_RETURN, nullptr, true}, {"typeof", KIND_TYPEOF, nullptr, true},
    {"continue", KIND_CONTINUE, nullptr, true},
    {"function", KIND_FUNCTION, nullptr, true},

    {"x", KIND_IDENTIFIER, "x", true},      {"$", KIND_IDENTIFIER, "$", true},
    {"_a$9", KIND_IDENTIFIER, "_a$9", true},
    {"iffy", KIND_IDENTIFIER, "iffy", true},  // a keyword only as the whole word
    {"If", KIND_IDENTIFIER, "If", true},      // keywords are case-sensitive
    {"functions", KIND_IDENTIFIER, "functions", true},

    {"3", KIND_NUMBER, "3", true},          {"123", KIND_NUMBER, "123", true},
    {"09", KIND_NUMBER, "09", true},        {"017", KIND_OCTAL_NUMBER, "017", true},
    {"00", KIND_OCTAL_NUMBER, "00", true},
    {"0x1F", KIND_HEX_NUMBER, "0x1F", true}, {"0x", KIND_HEX_NUMBER, "0x", true},
    {"0.5", KIND_FLOAT_NUMBER, "0.5", true}, {"012.5", KIND_FLOAT_NUMBER, "012.5", true},
    {".5", KIND_FLOAT_NUMBER, ".5", true},  {"1e+", KIND_FLOAT_NUMBER, "1e+", true},
    {"1e5", KIND_FLOAT_NUMBER, "1e5", true}, {"2.5E-3", KIND_FLOAT_NUMBER, "2.5E-3", true},
    {"0e1", KIND_FLOAT_NUMBER, "0e1", true}, {"7.", KIND_FLOAT_NUMBER, "7.", true},

    {"'abc'", KIND_STRING, "abc", false},   {"''", KIND_STRING, "", false},
    {"\"x'y\"", KIND_STRING, "x'y", false},  // the other quote does not end it
    {"\"a\\\"b\"", KIND_ESCAPED_STRING, "a\\\"b", false},
    {"'it\\'s'", KIND_ESCAPED_STRING, "it\\'s", false},
    {"'a\\\\'", KIND_ESCAPED_STRING, "a\\\\", false},

    {"//x", KIND_COMMENT, nullptr, true, "\n"},
    {"// a;b", KIND_COMMENT, nullptr, true, "\r"},
    {"<!--x", KIND_COMMENT, nullptr, true, "\n"},
    {"/*a*/", KIND_COMMENT, nullptr, false},
    {"/*/", KIND_COMMENT, nullptr, false},
    {"/**/", KIND_COMMENT, nullptr, false},
    {"/*a\n*b/*/", KIND_COMMENT, nullptr, false},
};

TEST(LexerTokens, WholeTokenIsTakenBeforeADelimiterAndAtTheEnd) {
    for (const TokenRow &row : tokenRows) {
        SCOPED_TRACE(row.source);
        const size_t length = strlen(row.source);
        const std::string followed = std::string(row.source) + row.follower;
        // Once a delimiter is visible, moreFollows must make no difference. Without a delimiter,
        // the final end of the text completes the token just as well.
        const LexCall cases[] = {lexWhole(followed, false), lexWhole(followed, true),
                                 lexWhole(row.source, false)};
        for (const LexCall &call : cases) {
            EXPECT_EQ(call.kind, row.kind);
            EXPECT_EQ(call.consumed, length);
            EXPECT_EQ(call.hasText, row.text != nullptr);
            EXPECT_EQ(call.text, row.text != nullptr ? row.text : "");
        }
        // The same text once more, but now the end is only the end of a piece.
        const LexCall atEnd = lexWhole(row.source, true);
        if (row.waitsAtEnd) {
            EXPECT_EQ(atEnd.kind, KIND_END_OF_INPUT);
            // Waiting means that nothing is consumed, so the caller can offer the token again from
            // its first character.
            EXPECT_EQ(atEnd.consumed, 0u);
            EXPECT_FALSE(atEnd.hasText);
        } else {
            EXPECT_EQ(atEnd.kind, row.kind);
            EXPECT_EQ(atEnd.consumed, length);
        }
    }
}

// The lexer's keywords, punctuation and operators are derived from the kind table:
// each spelled token comes back as its kind, also where another scan (a number after
// ".", a comment after "/" or "<") looks at the same first character.
TEST(LexerTokens, EveryTokenTextOfTheKindTableLexesAsItsKind) {
    for (const KindRow &row : kindRows) {
        // A row that is no token, or that has no fixed spelling, gives no source to lex.
        if ((row.facts & FACT_TOKEN) == 0 || row.text == nullptr) continue;
        SCOPED_TRACE(row.text);
        for (bool moreFollows : {false, true}) {
            // The space keeps the spelling from joining what follows, so "/" opens no comment and
            // a keyword does not run on into the x. The x is left for a later call.
            const LexCall call = lexWhole(std::string(row.text) + " x", moreFollows);
            EXPECT_EQ(call.kind, row.kind);
            EXPECT_EQ(call.consumed, strlen(row.text));
            EXPECT_FALSE(call.hasText);
        }
        // Here the spelling touches the final end, where a lookahead finds no character and must
        // still settle on the same kind.
        EXPECT_EQ(lexWhole(row.text, false).kind, row.kind);
    }
}

TEST(LexerTokens, TokenCutShortWaitsForMoreText) {
    // A beginning may be a valid token of its own and must wait all the same. From ">>>=" the cut
    // ">>" could pass as KIND_SHR, but taking it would leave ">=" for the next call and split one
    // operator into two.
    for (const TokenRow &row : tokenRows)
        for (size_t cut = 1; cut < strlen(row.source); ++cut) {
            const std::string piece(row.source, cut);
            SCOPED_TRACE(piece);
            const LexCall call = lexWhole(piece, true);
            EXPECT_EQ(call.kind, KIND_END_OF_INPUT);
            EXPECT_EQ(call.consumed, 0u);
            EXPECT_FALSE(call.hasText);
        }
}

struct SequenceRow {
    const char *source;
    bool moreFollows;
    std::vector<Lexed> tokens;
    // After KIND_ERROR this is the offset of the character that starts no token, since the cursor
    // skips white space before it but does not pass it. "  #" stops at 2.
    size_t stopsAt;  // cursor offset after the last call
};

// The longest spelling wins and the rest is lexed anew: ">>>>" is ">>>" and ">", and "===" is "=="
// and "=". When a longer form fails, the scan falls back to the shorter one, so "<!-x" gives four
// tokens because the second "-" of "<!--" is absent.
TEST(LexerSequences, EdgeCasesSplitAsTheDialectDoes) {
    const SequenceRow rows[] = {
        {"a<b", false, {{KIND_IDENTIFIER, "a"}, {KIND_LT, nullptr}, {KIND_IDENTIFIER, "b"}}, 3},
        {"a<!--b c\nd", false,
         {{KIND_IDENTIFIER, "a"}, {KIND_COMMENT, nullptr}, {KIND_IDENTIFIER, "d"}}, 10},
        {"a<!--b c", false, {{KIND_IDENTIFIER, "a"}, {KIND_COMMENT, nullptr}}, 8},
        {"x/*/y", false, {{KIND_IDENTIFIER, "x"}, {KIND_COMMENT, nullptr}, {KIND_IDENTIFIER, "y"}}, 5},
        {"/*a*/b*/", false,
         {{KIND_COMMENT, nullptr}, {KIND_IDENTIFIER, "b"}, {KIND_MUL, nullptr}, {KIND_DIV, nullptr}}, 8},
        {"/*a*", false, {{KIND_COMMENT, nullptr}}, 4},  // a final "*" closes it
        {"/*a*", true, {}, 0},
        {"0;", false, {{KIND_OCTAL_NUMBER, "0"}, {KIND_SEMICOLON, nullptr}}, 2},
        {"0", false, {{KIND_NUMBER, "0"}}, 1},
        {"0X1F", false, {{KIND_OCTAL_NUMBER, "0"}, {KIND_IDENTIFIER, "X1F"}}, 4},
        {"0x1g", false, {{KIND_HEX_NUMBER, "0x1"}, {KIND_IDENTIFIER, "g"}}, 4},
        {"1.2.3", false, {{KIND_FLOAT_NUMBER, "1.2"}, {KIND_FLOAT_NUMBER, ".3"}}, 5},
        {"1e5e2", false, {{KIND_FLOAT_NUMBER, "1e5"}, {KIND_IDENTIFIER, "e2"}}, 5},
        {"1e+-2", false, {{KIND_FLOAT_NUMBER, "1e+"}, {KIND_MINUS, nullptr}, {KIND_NUMBER, "2"}}, 5},
        {"a.b", false, {{KIND_IDENTIFIER, "a"}, {KIND_DOT, nullptr}, {KIND_IDENTIFIER, "b"}}, 3},
        {"===", false, {{KIND_EQ, nullptr}, {KIND_ASSIGN, nullptr}}, 3},
        {"!==", false, {{KIND_NE, nullptr}, {KIND_ASSIGN, nullptr}}, 3},
        {"!!*%%^^", false,
         {{KIND_NOT, nullptr}, {KIND_NOT, nullptr}, {KIND_MUL, nullptr}, {KIND_MOD, nullptr},
          {KIND_MOD, nullptr}, {KIND_BITXOR, nullptr}, {KIND_BITXOR, nullptr}}, 7},
        {"+++", false, {{KIND_INC, nullptr}, {KIND_PLUS, nullptr}}, 3},
        {"<<<", false, {{KIND_SHL, nullptr}, {KIND_LT, nullptr}}, 3},
        {">>>>", false, {{KIND_USHR, nullptr}, {KIND_GT, nullptr}}, 4},
        {"<!", false, {{KIND_LT, nullptr}, {KIND_NOT, nullptr}}, 2},
        {"<!-x", false,
         {{KIND_LT, nullptr}, {KIND_NOT, nullptr}, {KIND_MINUS, nullptr}, {KIND_IDENTIFIER, "x"}}, 4},
        {"'", false, {{'\'', nullptr}}, 1},
        {"\"", false, {{'"', nullptr}}, 1},
        {"'ab", false, {{KIND_STRING, "ab"}}, 3},
        {"'a\\nb", false, {{KIND_ESCAPED_STRING, "a\\nb"}}, 5},
        {"'a\\", false, {{KIND_STRING, "a\\"}}, 3},  // cut after a backslash: kept as written
        {"'a\\nb\\", false, {{KIND_STRING, "a\\nb\\"}}, 6},
        {" \t\v\f\r\n x ", false, {{KIND_IDENTIFIER, "x"}}, 9},
        {" \n ", true, {}, 3},  // white space is consumed even when no token follows
        {"#", false, {{KIND_ERROR, nullptr}}, 0},
        {"  #", true, {{KIND_ERROR, nullptr}}, 2},
        {"a#", false, {{KIND_IDENTIFIER, "a"}, {KIND_ERROR, nullptr}}, 1},
        {"@", false, {{KIND_ERROR, nullptr}}, 0},
        {"\\", false, {{KIND_ERROR, nullptr}}, 0},
        {"\xC3\xA9", false, {{KIND_ERROR, nullptr}}, 0},
        {"b\xC3", false, {{KIND_IDENTIFIER, "b"}, {KIND_ERROR, nullptr}}, 1},
        {"'\xC3\xA9'/*\xFF*/", false, {{KIND_STRING, "\xC3\xA9"}, {KIND_COMMENT, nullptr}}, 9},
    };
    for (const SequenceRow &row : rows) {
        SCOPED_TRACE(row.source);
        size_t stopsAt = 0;
        // The conversion to std::string stops at the first zero byte, so a source that contains
        // one cannot be a row here and has its own test below.
        const std::vector<LexCall> calls = lexAll(row.source, row.moreFollows, stopsAt);
        expectTokens(calls, row.tokens);
        EXPECT_EQ(stopsAt, row.stopsAt);
    }
}

TEST(LexerSequences, ZeroByteStartsNoToken) {
    // The explicit length keeps all three bytes; from the literal alone the string would be just
    // "a".
    const std::string source("a\0b", 3);
    size_t stopsAt = 0;
    const std::vector<LexCall> calls = lexAll(source, false, stopsAt);
    expectTokens(calls, {{KIND_IDENTIFIER, "a"}, {KIND_ERROR, nullptr}});
    EXPECT_EQ(stopsAt, 1u);
}

// The bytes behind end would change every answer if they were read.
TEST(LexerBounds, NothingAtOrBeyondTheEndIsRead) {
    // Splits one buffer into the part the lexer may use and the bytes right behind it. For "0"
    // with "x1" behind, one read too far would turn the plain number into a hex number.
    struct BoundsRow {
        const char *usable;
        const char *behind;
        int32_t kind;
        const char *text;
        size_t consumed;
    };
    // The rows stop where a scan wants to look ahead: after a possible exponent, inside an
    // operator, before the end of a comment, or behind a backslash. "<!-" has "-x" behind it and
    // must still give "<", because the fourth character of "<!--" lies outside.
    const BoundsRow rows[] = {
        {"abc", "def", KIND_IDENTIFIER, "abc", 3},
        {"if", "x", KIND_IF, nullptr, 2},
        {"0", "x1", KIND_NUMBER, "0", 1},
        {"0", "7", KIND_NUMBER, "0", 1},
        {"0x", "1F", KIND_HEX_NUMBER, "0x", 2},
        {"12", "e5", KIND_NUMBER, "12", 2},
        {"1e", "+5", KIND_FLOAT_NUMBER, "1e", 2},
        {".", "5", KIND_DOT, nullptr, 1},
        {"=", "=", KIND_ASSIGN, nullptr, 1},
        {"<<", "=", KIND_SHL, nullptr, 2},
        {">>", ">=", KIND_SHR, nullptr, 2},
        {">>>", "=", KIND_USHR, nullptr, 3},
        {"<!-", "-x", KIND_LT, nullptr, 1},
        {"/", "/x", KIND_DIV, nullptr, 1},
        {"//a", "\nb", KIND_COMMENT, nullptr, 3},
        {"/*a*", "/b", KIND_COMMENT, nullptr, 4},
        {"'ab", "c'", KIND_STRING, "ab", 3},
        {"'a\\", "'b'", KIND_STRING, "a\\", 3},
        {"'", "'", '\'', nullptr, 1},
        {"  ", "x", KIND_END_OF_INPUT, nullptr, 2},
    };
    for (const BoundsRow &row : rows) {
        SCOPED_TRACE(row.usable);
        const std::string buffer = std::string(row.usable) + row.behind;
        const size_t usable = strlen(row.usable);
        // The end pointer lies inside the buffer, so the sanitizer would not notice a read past
        // it; only a changed answer does. moreFollows is false, so that tokens at the end are
        // taken and can be compared.
        const LexCall call = lexAt(buffer.data(), 0, buffer.data() + usable, false);
        EXPECT_EQ(call.kind, row.kind);
        EXPECT_EQ(call.consumed, row.consumed);
        EXPECT_EQ(call.hasText, row.text != nullptr);
        EXPECT_EQ(call.text, row.text != nullptr ? row.text : "");
    }
}

// A script cut at any byte and resumed with the whole text gives the same tokens as
// the whole text read at once.
TEST(LexerResume, AnyCutResumesToTheSameTokens) {
    // Mixes strings with escapes, comments of each style, long operators, keywords and several
    // number forms, so that cuts fall inside many kinds of token.
    const std::string script =
        "var s = 'it\\'s' + \"q\"; // note\n"
        "if (a >>>= 0x1F) { b <<= 017.5e+2; } <!-- old\r"
        "/* x */ c = d != .5 && e === f ? 09 : typeof g; h/*/i";
    size_t wholeStop = 0;
    const std::vector<LexCall> whole = lexAll(script, false, wholeStop);
    ASSERT_EQ(wholeStop, script.size());
    // Keeps the comparison meaningful: a lexer that swallowed the script in a few large tokens
    // would agree with itself at any cut.
    ASSERT_GT(whole.size(), 30u);
    for (const LexCall &call : whole) ASSERT_NE(call.kind, KIND_ERROR);

    // Both ends are included. At cut 0 the first pass sees nothing. At the full length it sees
    // everything, yet leaves the last identifier unread because that could still grow.
    for (size_t cut = 0; cut <= script.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        size_t resumeAt = 0;
        std::vector<LexCall> calls = lexAll(script.substr(0, cut), true, resumeAt);
        // The first pass may stop before the cut, since an unfinished token is left whole. With
        // the cut at 2 it sees "va", consumes nothing, and the second pass reads "var" from offset
        // 0.
        ASSERT_LE(resumeAt, cut);
        std::unique_ptr<char[]> full = exactCopy(script);
        const char *end = full.get() + script.size();
        for (size_t offset = resumeAt;;) {
            LexCall call = lexAt(full.get(), offset, end, false);
            if (call.kind == KIND_END_OF_INPUT) break;
            offset += call.consumed;
            calls.push_back(call);
            // Also ends the loop if the cursor should stand still, because the only other way out
            // is the end of the input.
            ASSERT_LE(calls.size(), whole.size());
        }
        ASSERT_EQ(calls.size(), whole.size());
        for (size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(calls[i].kind, whole[i].kind) << "token " << i;
            EXPECT_EQ(calls[i].text, whole[i].text) << "token " << i;
        }
    }
}

// Feeds the source as a host does, in pieces that end at the given cuts (the last
// one final), keeping the lexer's progress from call to call. Each piece is a copy of
// its own, as a host's buffer may move between calls, and every answer must be the
// one a call without progress gives over the same piece.
void expectProgressChangesNoAnswer(const std::string &source, const std::vector<size_t> &cuts) {
    // Lives across all pieces, since remembering a half-read token from one piece to the next is
    // its purpose.
    TokenProgress progress;
    size_t offset = 0;
    for (size_t i = 0; i < cuts.size(); ++i) {
        // Only the last piece is final. The cuts must not decrease, or the subtraction below would
        // wrap around; two equal cuts are allowed and offer the same rest again.
        const bool moreFollows = i + 1 < cuts.size();
        // A piece begins at the first byte not yet consumed, so an unfinished token comes again
        // from its start with new text behind it. For "function(" cut after 3 and then 5 bytes,
        // the pieces are "fun" and "funct".
        std::unique_ptr<char[]> piece = exactCopy(source.substr(offset, cuts[i] - offset));
        const char *end = piece.get() + (cuts[i] - offset);
        size_t inPiece = 0;
        for (size_t calls = 0;; ++calls) {
            SCOPED_TRACE("piece ending at " + std::to_string(cuts[i]) + ", offset " +
                         std::to_string(offset + inPiece));
            // Called without progress, this is the reference answer for the same range and the
            // same flag.
            const LexCall fresh = lexAt(piece.get(), inPiece, end, moreFollows);
            const LexCall kept = lexAt(piece.get(), inPiece, end, moreFollows, &progress);
            EXPECT_EQ(kept.kind, fresh.kind);
            EXPECT_EQ(kept.consumed, fresh.consumed);
            EXPECT_EQ(kept.text, fresh.text);
            // After a difference the two readings no longer stand at the same place, so later
            // comparisons would say nothing new.
            if (kept.kind != fresh.kind || kept.consumed != fresh.consumed) return;
            // Added before the test for the end, so that white space consumed by the last call is
            // not offered again in the next piece.
            inPiece += kept.consumed;
            if (kept.kind == KIND_END_OF_INPUT) break;
            // The cursor does not move past an error, so going on would repeat it. The bound on
            // calls ends a loop without progress.
            if (kept.kind == KIND_ERROR || calls > source.size()) return;
        }
        offset += inPiece;
    }
}

TEST(LexerResume, GoingOnFromACutGivesTheAnswersOfAFreshScan) {
    // Every scanner that can stop inside a token, at every state it can stop in.
    const char *const sources[] = {
        "identifier_long$9 = 1", "function(", "'abc\\'def\\\\' + x", "\"a\\\"\\\\\" ;",
        "'unterminated", "'ends in a backslash\\", "0x1Fab;", "0x", "0x1g", "01234567;",
        "0189.5e+3;", "017.25E-2 ", "12.5e-7 ", "1e+", "1e", "1e5e6", "1.2.3", ".5e+1", ".5E",
        "07e", "0e1", "09", "123abc", "// a line comment\n x", "<!-- old\r y", "// to the end",
        "/* block * / **/ z", "/*/ */", "/* to the end *", "a>>>=b", "x<!-y", "a\\b",
        ("var s = 'it\\'s' + \"q\"; // note\nif (a >>>= 0x1F) { b <<= 017.5e+2; } <!-- old\r"
         "/* x */ c = d != .5 && e === f ? 09 : typeof g; h/*/i"),
    };
    for (const char *source : sources) {
        SCOPED_TRACE(source);
        const std::string text = source;
        const size_t length = text.size();
        // One byte at a time, then every pair of cuts, which skips states.
        std::vector<size_t> bytes;
        // The last cut equals the length, which makes the last piece the final one.
        for (size_t cut = 1; cut <= length; ++cut) bytes.push_back(cut);
        expectProgressChangesNoAnswer(text, bytes);
        // The number of pairs grows with the square of the length, about 800 for 40 characters, so
        // the long script gets only the run byte by byte.
        if (length > 40) continue;
        // second may equal first, which means a repeated call without new text. It may also equal
        // the length, and then the whole text is first offered as unfinished and only afterwards
        // as final.
        for (size_t first = 1; first < length; ++first)
            for (size_t second = first; second <= length; ++second)
                expectProgressChangesNoAnswer(text, {first, second, length});
    }
}

TEST(LexerNumbers, ScanNumberRejectsAndWaitsWithoutReading) {
    const char text[] = "5.x";
    const char *tokenText = nullptr;
    size_t tokenLength = 0;
    struct ScanRow {
        size_t from;
        // An offset from the start of the text and not a length: from 1 to 2 covers only the ".".
        size_t usable;
        bool moreFollows;
        int32_t kind;
        size_t consumed;
    };
    // scanNumber accepts the "." of ".x" as a float of one character, while nextToken answers
    // KIND_DOT for the dot in "a.b". A caller has to tell a dot from a number before it relies on
    // this function.
    const ScanRow rows[] = {
        {0, 0, false, KIND_ERROR, 0},         // an empty range: nothing to look at
        {0, 0, true, KIND_END_OF_INPUT, 0},
        {0, 1, false, KIND_NUMBER, 1},
        {0, 2, false, KIND_FLOAT_NUMBER, 2},
        {0, 3, true, KIND_FLOAT_NUMBER, 2},
        {1, 2, false, KIND_ERROR, 0},         // a final lone "."
        {1, 3, false, KIND_FLOAT_NUMBER, 1},  // "." taken when a character follows
        {2, 3, false, KIND_ERROR, 0},         // not at a digit or "."
        {2, 3, true, KIND_ERROR, 0},
    };
    for (const ScanRow &row : rows) {
        SCOPED_TRACE(std::string(text + row.from, row.usable - row.from) + (row.moreFollows ? " more" : ""));
        const char *cursor = text + row.from;
        EXPECT_EQ(scanNumber(cursor, tokenText, tokenLength, text + row.usable, row.moreFollows), row.kind);
        EXPECT_EQ(size_t(cursor - (text + row.from)), row.consumed);
        // The variable is shared by all rows, so a length left over from an accepted number would
        // show up in a later row that expects 0.
        EXPECT_EQ(tokenLength, row.consumed);
    }
}

TEST(LexerNumbers, LooksNumericAtTheStartOnly) {
    struct NumericRow { const char *text; bool numeric; };
    // One sign may come first, then a digit, or a "." with any character behind it; the rest of
    // the text does not count. So "12px" and ".x" pass, while "." and "+." fail for lack of a
    // further character. Leading white space is not skipped.
    const NumericRow rows[] = {
        {"12px", true}, {".x", true},  {"-.5", true}, {"+7", true},  {"0x", true},
        {"-0", true},   {"1e", true},  {"", false},   {"-", false},  {".", false},
        {" 12", false}, {"+-5", false}, {"x1", false}, {"+.", false}, {"--1", false},
    };
    for (const NumericRow &row : rows) {
        SCOPED_TRACE(row.text);
        const size_t size = strlen(row.text) + 1;  // exactly the text and its zero
        // looksNumeric gets no length and has to stop at the zero. The block ends right there, so
        // that a lookahead past the zero in "-" or "." is reported.
        std::unique_ptr<char[]> copy(new char[size]);
        memcpy(copy.get(), row.text, size);
        EXPECT_EQ(looksNumeric(copy.get()), row.numeric);
    }
}

TEST(LexerKeywords, OnlyTheGivenLengthIsCompared) {
    struct KeywordCase { const char *text; size_t length; int32_t code; };
    // The text may run on beyond the given length, as it does inside a script: "iffy" with length
    // 2 is the keyword "if". A mere beginning such as "continue" with length 7 is no keyword, and
    // neither is a length of 0; both give -1.
    const KeywordCase cases[] = {
        {"iffy", 2, KIND_IF},     {"function(", 8, KIND_FUNCTION}, {"if", 1, -1},
        {"continue", 7, -1},      {"", 0, -1},                     {"For", 3, -1},
        {"typeofx", 7, -1},       {"this", 4, KIND_THIS},
    };
    for (const KeywordCase &entry : cases) {
        SCOPED_TRACE(std::string(entry.text) + "/" + std::to_string(entry.length));
        EXPECT_EQ(keywordCode(entry.text, entry.length), entry.code);
    }
}

}  // namespace
