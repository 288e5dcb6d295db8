// front/Lexer.cpp: the resumable lexer. Every scan is bounded by end, and every
// decision that would need a character beyond end waits for more text when more is
// announced, or settles for the shorter token when it is not.
#include "front/Lexer.h"

#include <array>
#include <cstring>

#include "front/KindCodes.h"
#include "platform/Ascii.h"

namespace {

// Bytes >= 0x80 belong to no class: outside strings and comments they start no token
// and answer KIND_ERROR.
constexpr bool isIdentifierChar(char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '$' || c == '_'; }
constexpr bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// The lexer's tables are derived from the kind rows: a token whose text starts with a
// letter is a keyword, a one-character text that begins no longer one is a token on
// its own, and the other texts are operators, grouped by their first character.

constexpr bool isTokenText(const KindRow &row) { return (row.facts & FACT_TOKEN) != 0 && row.text != nullptr; }

struct KeywordRow { const char *text; size_t length; int32_t kind; };

constexpr size_t countKeywords() {
    size_t count = 0;
    for (const KindRow &row : kindRows)
        if (isTokenText(row) && isAsciiLetter(row.text[0])) ++count;
    return count;
}

constexpr std::array<KeywordRow, countKeywords()> buildKeywordRows() {
    std::array<KeywordRow, countKeywords()> rows{};
    size_t next = 0;
    for (const KindRow &row : kindRows)
        if (isTokenText(row) && isAsciiLetter(row.text[0])) rows[next++] = {row.text, fixedTextLength(row.text), row.kind};
    return rows;
}
constexpr auto keywordRows = buildKeywordRows();

// The token spelled as `first` written `repeats` times, followed by "=" when
// withAssign; 0 when there is none.
constexpr int32_t tokenSpelled(char first, size_t repeats, bool withAssign) {
    for (const KindRow &row : kindRows) {
        if (!isTokenText(row)) continue;
        size_t length = fixedTextLength(row.text);
        if (length != repeats + (withAssign ? 1 : 0)) continue;
        bool same = true;
        for (size_t i = 0; i < repeats; ++i) same = same && row.text[i] == first;
        if (withAssign) same = same && row.text[repeats] == '=';
        if (same) return row.kind;
    }
    return 0;
}

// Whether some token longer than one character starts with c.
constexpr bool beginsLongerToken(char c) {
    for (const KindRow &row : kindRows)
        if (isTokenText(row) && !isAsciiLetter(row.text[0]) && row.text[0] == c && fixedTextLength(row.text) > 1) return true;
    return false;
}

// Characters that are a token on their own; the token's code is the character.
constexpr std::array<bool, 128> buildPunctuation() {
    std::array<bool, 128> table{};
    for (const KindRow &row : kindRows)
        if (isTokenText(row) && fixedTextLength(row.text) == 1 && !beginsLongerToken(row.text[0]))
            table[size_t(row.text[0])] = true;
    return table;
}
constexpr auto punctuation = buildPunctuation();

// One row per operator character. A 0 means the form does not exist: a doubled "!",
// "%", "*" or "^" is the single operator followed by another one, and "=" followed by
// "=" is its doubled form. Only "<" and ">" have doubled forms that may grow further.
struct OperatorCharacterRow {
    char first;
    int32_t single;         // the character alone
    int32_t doubled;        // the character twice
    int32_t withAssign;     // the character and "="
    int32_t doubledAssign;  // the character twice and "="
    int32_t tripled;        // the character three times
    int32_t tripledAssign;  // the character three times and "="
};

constexpr size_t countOperatorCharacters() {
    size_t count = 0;
    for (int c = 1; c < 128; ++c)
        if (beginsLongerToken(char(c))) ++count;
    return count;
}

constexpr std::array<OperatorCharacterRow, countOperatorCharacters()> buildOperatorCharacterRows() {
    std::array<OperatorCharacterRow, countOperatorCharacters()> rows{};
    size_t next = 0;
    for (int c = 1; c < 128; ++c) {
        char first = char(c);
        if (!beginsLongerToken(first)) continue;
        rows[next++] = {first,
                        tokenSpelled(first, 1, false), tokenSpelled(first, 2, false),
                        tokenSpelled(first, 1, true),  tokenSpelled(first, 2, true),
                        tokenSpelled(first, 3, false), tokenSpelled(first, 3, true)};
    }
    return rows;
}
constexpr auto operatorCharacterRows = buildOperatorCharacterRows();

// Every operator character stands for an operator on its own, so the scan below can
// always settle for the one-character form.
constexpr bool operatorRowsAreComplete() {
    for (const OperatorCharacterRow &row : operatorCharacterRows)
        if (row.single == 0) return false;
    return true;
}
static_assert(operatorRowsAreComplete(), "an operator character has no one-character operator");

// Every token text is one the scan can take: a keyword, punctuation, or one of the
// forms of an operator row ("<>" would be none of them).
constexpr bool scanFindsEveryToken() {
    for (const KindRow &kind : kindRows) {
        if (!isTokenText(kind)) continue;
        bool found = isAsciiLetter(kind.text[0]) || (fixedTextLength(kind.text) == 1 && punctuation[size_t(kind.text[0])]);
        for (const OperatorCharacterRow &row : operatorCharacterRows)
            if (row.first == kind.text[0])
                for (int32_t form : {row.single, row.doubled, row.withAssign, row.doubledAssign, row.tripled,
                                     row.tripledAssign})
                    found = found || form == kind.kind;
        if (!found) return false;
    }
    return true;
}
static_assert(scanFindsEveryToken(), "a token's text is no form the lexer scans");

const OperatorCharacterRow *operatorRowOf(char c) {
    for (const OperatorCharacterRow &row : operatorCharacterRows)
        if (row.first == c) return &row;
    return nullptr;
}

bool isPunctuation(char c) { return c > 0 && punctuation[size_t(c)]; }

// What a scan cut short by the end had seen, kept in TokenProgress::scanner. A
// decimal scan adds which of the "." and the exponent mark it has taken.
enum ScanState : uint8_t {
    SCAN_NONE           = 0,
    SCAN_WORD           = 1,
    SCAN_STRING         = 2,
    SCAN_ESCAPED_STRING = 3,   // a backslash was met
    SCAN_LINE_COMMENT   = 4,
    SCAN_BLOCK_COMMENT  = 5,
    SCAN_HEX            = 6,
    SCAN_OCTAL          = 7,
    SCAN_OCTAL_DECIMAL  = 8,   // a leading zero, but an 8 or 9 came
    SCAN_DECIMAL        = 16,  // plus SCAN_DOT_TAKEN and SCAN_EXPONENT_TAKEN
};
constexpr uint8_t SCAN_DOT_TAKEN = 1;
constexpr uint8_t SCAN_EXPONENT_TAKEN = 2;

constexpr bool isDecimalState(uint8_t state) { return (state & ~3u) == SCAN_DECIMAL; }

// Where a scan of the token at s goes on: the point the last call stopped at when that
// call stopped in this scanner's states, else the given start.
const char *resumePoint(const TokenProgress *resume, const char *s, const char *start, bool (*mine)(uint8_t)) {
    if (resume == nullptr || !mine(resume->scanner)) return start;
    return s + resume->scanned > start ? s + resume->scanned : start;
}

// Notes a cut: the next call reads on from s + scanned in the given state.
void noteCut(TokenProgress *progress, const char *s, size_t scanned, uint8_t state) {
    if (progress == nullptr || scanned == 0) return;
    progress->scanned = scanned;
    progress->first = s[0];
    progress->scanner = state;
}

int32_t takeOperator(const char *&cursor, size_t length, int32_t kind) {
    cursor += length;
    return kind;
}

// An operator of the given row at the cursor, with n >= 1 characters left. Where the
// next character decides and lies beyond the end, wait or take the shorter operator.
int32_t scanOperator(const OperatorCharacterRow &row, const char *&cursor, size_t n, bool moreFollows) {
    const char *s = cursor;
    if (n < 2) return moreFollows ? KIND_END_OF_INPUT : takeOperator(cursor, 1, row.single);
    if (s[1] == row.first && row.doubled != 0) {
        if (row.doubledAssign == 0) return takeOperator(cursor, 2, row.doubled);
        if (n < 3) return moreFollows ? KIND_END_OF_INPUT : takeOperator(cursor, 2, row.doubled);
        if (s[2] == '=') return takeOperator(cursor, 3, row.doubledAssign);
        if (row.tripled == 0 || s[2] != row.first) return takeOperator(cursor, 2, row.doubled);
        if (n < 4) return moreFollows ? KIND_END_OF_INPUT : takeOperator(cursor, 3, row.tripled);
        if (s[3] == '=') return takeOperator(cursor, 4, row.tripledAssign);
        return takeOperator(cursor, 3, row.tripled);
    }
    // Deliberate: there is no three-character equality, so "===" is "==" then "=".
    if (s[1] == '=' && row.withAssign != 0) return takeOperator(cursor, 2, row.withAssign);
    return takeOperator(cursor, 1, row.single);
}

// A string at the cursor's quote, with n >= 1 characters left.
int32_t scanString(const char *&cursor, const char *&tokenText, size_t &tokenLength,
                   const char *end, bool moreFollows, const TokenProgress *resume, TokenProgress *progress) {
    const char *s = cursor;
    const char quote = s[0];
    if (end - s < 2) {
        if (moreFollows) return KIND_END_OF_INPUT;
        // A lone quote at the end of the text: a token of its own, which the parser rejects.
        cursor = s + 1;
        return static_cast<unsigned char>(quote);
    }
    const char *p = resumePoint(resume, s, s + 1,
                                [](uint8_t state) { return state == SCAN_STRING || state == SCAN_ESCAPED_STRING; });
    bool escaped = p != s + 1 && resume->scanner == SCAN_ESCAPED_STRING;
    bool cutAfterBackslash = false;
    while (p < end && *p != quote) {
        if (*p != '\\') {
            ++p;
            continue;
        }
        escaped = true;
        if (p + 1 == end) {
            cutAfterBackslash = true;
            p = end;
            break;
        }
        p += 2;  // the escaped character, so an escaped quote does not end the string
    }
    if (p == end) {
        if (moreFollows) {
            // Cut right after a backslash, the next call starts at the backslash again.
            size_t scanned = size_t(end - s) - (cutAfterBackslash ? 1 : 0);
            noteCut(progress, s, scanned, escaped ? SCAN_ESCAPED_STRING : SCAN_STRING);
            return KIND_END_OF_INPUT;
        }
        // Unterminated final text: the string runs to the end. Cut right after a
        // backslash it is kept as written, so escape resolution never meets a
        // backslash with nothing behind it.
        tokenText = s + 1;
        tokenLength = size_t(end - tokenText);
        cursor = end;
        return escaped && !cutAfterBackslash ? KIND_ESCAPED_STRING : KIND_STRING;
    }
    tokenText = s + 1;
    tokenLength = size_t(p - tokenText);
    cursor = p + 1;
    return escaped ? KIND_ESCAPED_STRING : KIND_STRING;
}

// An identifier or keyword at the cursor, or KIND_ERROR when the character starts none.
int32_t scanWord(const char *&cursor, const char *&tokenText, size_t &tokenLength,
                 const char *end, bool moreFollows, const TokenProgress *resume, TokenProgress *progress) {
    const char *s = cursor;
    const char *p = resumePoint(resume, s, s, [](uint8_t state) { return state == SCAN_WORD; });
    while (p < end && isIdentifierChar(*p)) ++p;
    if (p == s) return KIND_ERROR;
    if (p == end && moreFollows) {
        noteCut(progress, s, size_t(p - s), SCAN_WORD);
        return KIND_END_OF_INPUT;
    }
    cursor = p;
    const int32_t keyword = keywordCode(s, size_t(p - s));
    if (keyword >= 0) return keyword;
    tokenText = s;
    tokenLength = size_t(p - s);
    return KIND_IDENTIFIER;
}

}  // namespace

int32_t keywordCode(const char *text, size_t length) {
    // Asked for every word: the first character rules out most rows before a length
    // is measured.
    if (length == 0) return -1;
    for (const KeywordRow &row : keywordRows)
        if (row.text[0] == text[0] && row.length == length && memcmp(row.text, text, length) == 0)
            return row.kind;
    return -1;
}

namespace {

int32_t skipCommentFrom(const char *&cursor, const char *end, bool moreFollows, bool block,
                        const TokenProgress *resume, TokenProgress *progress) {
    const char *s = cursor;
    if (block) {
        // Searched from the opening "/", so "/*/" is already a whole comment.
        for (const char *p = resumePoint(resume, s, s, [](uint8_t state) { return state == SCAN_BLOCK_COMMENT; });
             p + 1 < end; ++p)
            if (p[0] == '*' && p[1] == '/') {
                cursor = p + 2;
                return KIND_COMMENT;
            }
    } else {
        // The line end stays behind as white space for the next call.
        for (const char *p = resumePoint(resume, s, s, [](uint8_t state) { return state == SCAN_LINE_COMMENT; });
             p < end; ++p)
            if (isLineEnd(*p)) {
                cursor = p;
                return KIND_COMMENT;
            }
    }
    if (moreFollows) {
        // A block comment's last character may be the "*" of its close: it is read again.
        size_t scanned = size_t(end - s);
        if (block) noteCut(progress, s, scanned - 1, SCAN_BLOCK_COMMENT);
        else noteCut(progress, s, scanned, SCAN_LINE_COMMENT);
        return KIND_END_OF_INPUT;
    }
    // Final text: an unclosed comment, also one whose last character is a "*" that
    // would have needed a "/", runs to the end.
    cursor = end;
    return KIND_COMMENT;
}

int32_t scanNumberFrom(const char *&cursor, const char *&tokenText, size_t &tokenLength,
                       const char *end, bool moreFollows, const TokenProgress *resume, TokenProgress *progress) {
    tokenText = nullptr;
    tokenLength = 0;
    const char *s = cursor;
    if (s >= end) return moreFollows ? KIND_END_OF_INPUT : KIND_ERROR;
    if (!isAsciiDigit(s[0]) && s[0] != '.') return KIND_ERROR;
    const uint8_t resumed = resume != nullptr ? resume->scanner : uint8_t(SCAN_NONE);
    const char *p = s;
    int32_t kind = KIND_NUMBER;
    bool decimalPart = true;
    uint8_t state = SCAN_DECIMAL;
    if (end - s < 2) {
        if (moreFollows) return KIND_END_OF_INPUT;
        if (s[0] == '.') return KIND_ERROR;
        // Deliberate: a final lone "0" is decimal, while "0" followed by anything is octal.
        p = s + 1;
        decimalPart = false;
    } else if (s[0] == '0' && s[1] == 'x') {
        // Deliberate: only a lower-case "x", and "0x" without digits is still a number.
        p = resumePoint(resume, s, s + 2, [](uint8_t scanState) { return scanState == SCAN_HEX; });
        while (p < end && isAsciiHexDigit(*p)) ++p;
        kind = KIND_HEX_NUMBER;
        decimalPart = false;
        state = SCAN_HEX;
    } else if (s[0] == '0' && !isDecimalState(resumed)) {
        // A leading zero makes octal text, unless an 8 or 9 shows it to be decimal.
        p = resumePoint(resume, s, s + 1,
                        [](uint8_t scanState) { return scanState == SCAN_OCTAL || scanState == SCAN_OCTAL_DECIMAL; });
        kind = p != s + 1 && resumed == SCAN_OCTAL_DECIMAL ? KIND_NUMBER : KIND_OCTAL_NUMBER;
        for (; p < end && isAsciiDigit(*p); ++p)
            if (*p == '8' || *p == '9') kind = KIND_NUMBER;
        decimalPart = p < end && (*p == '.' || *p == 'e' || *p == 'E');
        state = kind == KIND_OCTAL_NUMBER ? SCAN_OCTAL : SCAN_OCTAL_DECIMAL;
    }
    if (decimalPart) {
        // One "." and one exponent mark, in either order; a second one ends the literal.
        const char *from = resumePoint(resume, s, p, isDecimalState);
        bool sawDot = from != p && (resumed & SCAN_DOT_TAKEN) != 0;
        bool sawExponent = from != p && (resumed & SCAN_EXPONENT_TAKEN) != 0;
        p = from;
        const char *bareMark = nullptr;  // an exponent mark the end cut from its sign
        while (p < end) {
            if (isAsciiDigit(*p)) {
                ++p;
            } else if (*p == '.' && !sawDot) {
                sawDot = true;
                ++p;
            } else if ((*p == 'e' || *p == 'E') && !sawExponent) {
                sawExponent = true;
                ++p;
                // Deliberate: the sign is taken even with no digit after it ("1e+").
                if (p < end && (*p == '+' || *p == '-')) ++p;
                else if (p == end) bareMark = p - 1;
            } else {
                break;
            }
        }
        if (sawDot || sawExponent) kind = KIND_FLOAT_NUMBER;
        if (p == end && moreFollows) {
            // The next call reads a bare mark again, to see whether a sign follows it.
            if (bareMark != nullptr) {
                p = bareMark;
                sawExponent = false;
            }
            state = uint8_t(SCAN_DECIMAL | (sawDot ? SCAN_DOT_TAKEN : 0) | (sawExponent ? SCAN_EXPONENT_TAKEN : 0));
            noteCut(progress, s, size_t(p - s), state);
            return KIND_END_OF_INPUT;
        }
    }
    if (p == end && moreFollows) {
        noteCut(progress, s, size_t(p - s), state);
        return KIND_END_OF_INPUT;
    }
    cursor = p;
    tokenText = s;
    tokenLength = size_t(p - s);
    return kind;
}

}  // namespace

int32_t skipComment(const char *&cursor, const char *end, bool moreFollows, bool block) {
    return skipCommentFrom(cursor, end, moreFollows, block, nullptr, nullptr);
}

int32_t scanNumber(const char *&cursor, const char *&tokenText, size_t &tokenLength,
                   const char *end, bool moreFollows) {
    return scanNumberFrom(cursor, tokenText, tokenLength, end, moreFollows, nullptr, nullptr);
}

int32_t nextToken(const char *&cursor, const char *&tokenText, size_t &tokenLength,
                  const char *end, bool moreFollows, TokenProgress *progress) {
    tokenText = nullptr;
    tokenLength = 0;
    // What the last call saw is used once: this call leaves its own cut, or none.
    TokenProgress last;
    if (progress != nullptr) {
        last = *progress;
        *progress = TokenProgress{};
    }
    // Line ends carry no meaning, so white space is consumed even when the end follows:
    // nothing of it has to be read again with the next piece of text.
    while (cursor < end && isAsciiSpace(*cursor)) ++cursor;
    if (cursor >= end) return KIND_END_OF_INPUT;
    const char *s = cursor;
    const size_t n = size_t(end - s);
    const char c = s[0];
    // Only a cut of a token that starts with the same character, and that this text
    // reaches as far as, is gone on from.
    const TokenProgress *resume = last.scanned > 0 && last.first == c && last.scanned <= n ? &last : nullptr;
    // Before the punctuation: a "." may begin a number.
    if (c == '.') {
        if (n < 2) {
            if (moreFollows) return KIND_END_OF_INPUT;
            cursor = s + 1;
            return KIND_DOT;
        }
        if (isAsciiDigit(s[1])) return scanNumberFrom(cursor, tokenText, tokenLength, end, moreFollows, resume, progress);
        cursor = s + 1;
        return KIND_DOT;
    }
    if (isPunctuation(c)) {
        cursor = s + 1;
        return static_cast<unsigned char>(c);
    }
    if (c == '"' || c == '\'') return scanString(cursor, tokenText, tokenLength, end, moreFollows, resume, progress);
    if (isAsciiDigit(c)) return scanNumberFrom(cursor, tokenText, tokenLength, end, moreFollows, resume, progress);
    if (c == '/') {
        if (n < 2) {
            if (moreFollows) return KIND_END_OF_INPUT;
            cursor = s + 1;
            return KIND_DIV;
        }
        if (s[1] == '/') return skipCommentFrom(cursor, end, moreFollows, false, resume, progress);
        if (s[1] == '*') return skipCommentFrom(cursor, end, moreFollows, true, resume, progress);
    }
    if (c == '<') {
        // "<!--" opens a line comment; a shorter final piece of it may still become one.
        static constexpr char commentOpener[] = "<!--";
        const size_t compared = n < 4 ? n : 4;
        if (memcmp(s, commentOpener, compared) == 0) {
            if (compared == 4) return skipCommentFrom(cursor, end, moreFollows, false, resume, progress);
            if (moreFollows) return KIND_END_OF_INPUT;
        }
    }
    if (const OperatorCharacterRow *row = operatorRowOf(c)) return scanOperator(*row, cursor, n, moreFollows);
    return scanWord(cursor, tokenText, tokenLength, end, moreFollows, resume, progress);
}

bool looksNumeric(const char *text) {
    if (text == nullptr) return false;
    if (*text == '+' || *text == '-') ++text;
    const char *cursor = text;
    const char *literal;
    size_t literalLength;
    return scanNumber(cursor, literal, literalLength, text + strlen(text), false) != KIND_ERROR;
}
