// front/Lexer.h: cuts source text into tokens, one token per call.
// Resumable: when more text may follow the end (moreFollows), a token that could still
// grow is not taken: the answer is KIND_END_OF_INPUT and the cursor stays where that
// token began. Tokens are not copied: the text points into the caller's source.
// Nothing at or beyond end is ever read, so the text needs no terminating zero.
#pragma once
#include <cstddef>
#include <cstdint>

// How far the lexer got into a word, number, string or comment that the end of the
// text cut short. The caller keeps it between calls (the parser keeps it in the
// Script) and hands it to the next call, which goes on where that scan stopped
// instead of reading the token again from its first character, so a long token that
// arrives in small pieces costs time in proportion to its length. The cursor still
// stays at the token's start. The characters already read are taken to be the ones
// presented again, as incremental loading requires; only the token's first character
// and the length are checked. Zero-initialised: no token under way.
struct TokenProgress {
    size_t scanned = 0;   // characters of the token read so far; 0: none
    char first = 0;       // the token's first character
    uint8_t scanner = 0;  // which scan stopped there, and what it had seen
};

// The next token of [cursor, end). White space before it is always skipped, even when
// no token follows. On a token the cursor moves past it; the text and length are set
// for identifiers, numbers and strings (strings: between the quotes, escapes
// unresolved) and are null and 0 for every other answer. KIND_END_OF_INPUT and
// KIND_ERROR leave the cursor on the first character of the token that was not taken.
// With progress, a token cut short by the last call is read on from where that call
// stopped, and the progress is left describing this call's cut (or none). The answers
// are the same with and without it.
int32_t nextToken(const char *&cursor, const char *&tokenText, size_t &tokenLength,
                  const char *end, bool moreFollows, TokenProgress *progress = nullptr);

// A numeric literal at the cursor, which stands at a digit or a ".". Anything else,
// and an empty range without moreFollows, is KIND_ERROR.
int32_t scanNumber(const char *&cursor, const char *&tokenText, size_t &tokenLength,
                   const char *end, bool moreFollows);

// The keyword's code, or -1. Only the first length characters of text are looked at.
int32_t keywordCode(const char *text, size_t length);

// A comment at the cursor: KIND_COMMENT with the cursor after it, or KIND_END_OF_INPUT.
// A line comment stops before its line feed or carriage return.
int32_t skipComment(const char *&cursor, const char *end, bool moreFollows, bool block);

// One leading sign, then whatever scanNumber does not reject: only the start counts.
bool looksNumeric(const char *text);
