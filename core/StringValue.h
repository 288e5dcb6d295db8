// core/StringValue.h: the engine's text value and the conversions between texts and
// numbers that the whole engine uses. A string's text is a list of chunks; in practice
// one, because appending extends the last chunk, and that one is part of the string's
// own block, with its text when short. Texts are 8-bit and NUL-terminated.
// Every maker answers a string with count 0, or null when memory is refused or the
// text would be longer than the host's limit (the reason is noted: core/Engine.h).
// A chunk that has been appended to keeps room to spare, doubling as it grows, so a
// text built by appending costs time in proportion to its length; a join that the
// next `+` extends keeps a little room for it.
#pragma once
#include "core/List.h"
#include "core/Value.h"

class TextChunk final : public ListLink {
public:
    // A text this short, with its terminator, is kept in the chunk itself: most texts
    // (names, numbers, words, pieces of markup) then take no buffer of their own.
    static constexpr size_t INLINE_TEXT_SIZE = 32;

    ~TextChunk() override;
    bool isInline() const { return text == inlineText; }

    char *text = nullptr;   // NUL-terminated; owned unless it is inlineText
    uint32_t length = 0;    // characters before the terminator
    uint32_t capacity = 0;  // characters the buffer holds before its terminator; 0: exactly length
    char inlineText[INLINE_TEXT_SIZE];
};

class StringValue final : public Value {
public:
    ~StringValue() override;

    bool toBoolean() override;
    double toNumber() override;
    const char *toText() override;  // the first chunk's text; null without a chunk
    bool isString() override { return true; }
    bool isNumeric() override;
    StringValue *typeName() override;
    int32_t compare(Value *other) override;

    // Appends to the last chunk (a new chunk when there is none). A null text changes
    // nothing on a string that has a chunk. False when memory was refused or the text
    // would pass the length limit: the text is then as it was.
    bool appendText(const char *text);
    // `s += t` on a string nobody else holds: the operand's text (a string's first
    // chunk, as a join reads it) is appended to this string's only chunk, which then
    // reads exactly as the join of the two would. False, and nothing changed, where
    // the join would not give one chunk of both texts (more chunks, the length limit)
    // or memory is refused: the caller then makes the join, which refuses the same.
    bool appendInPlace(Value *operand);
    // `s + t` where nobody else holds s: as appendInPlace, but only into room the
    // only chunk already has, so that a text made by `+` is never given more than
    // its join asked for. False, and nothing changed, where it does not fit.
    bool appendWithinRoom(Value *operand);
    uint32_t length() const;  // the sum over all chunks

    ListHead chunks;
    // The string's first chunk, when it has one, is this one: a string is then one
    // block, with its text too when that is short. Never freed on its own.
    TextChunk firstChunk;
};

StringValue *newString(const char *text);                        // null text: one empty chunk
StringValue *newStringSlice(const char *text, uint32_t length);
StringValue *joinStrings(StringValue *left, StringValue *right);  // first chunks only
StringValue *newStringThenText(StringValue *left, const char *right);
StringValue *newTextThenString(const char *left, StringValue *right);
// The join of a string and a value's text as `+` reads them (a string's first chunk,
// any other value's text), with room for spare more characters after it where the
// length limit and the budget have it: the next `+` appends there (appendWithinRoom).
StringValue *joinWithRoom(StringValue *left, Value *right, uint32_t spare);
StringValue *newStringOfTexts(const char *a, const char *b, const char *c = nullptr,
                              const char *d = nullptr, const char *e = nullptr);

// The text of a value that stays put while another value is converted. A string's
// text is its own; any other value's may be the one buffer that every number writes
// its text into, so that one is copied.
class StableText {
public:
    explicit StableText(Value *value) {
        if (value == nullptr) return;
        text = value->toText();
        if (text == nullptr || value->isString()) return;
        assignReference(copy, newString(text));
        text = copy != nullptr ? copy->toText() : nullptr;
        refused = text == nullptr;
    }
    StableText(const StableText &) = delete;
    StableText &operator=(const StableText &) = delete;
    ~StableText() { assignReference(copy, nullptr); }

    const char *text = nullptr;  // null: the value has no text
    bool refused = false;        // the copy could not be made

private:
    StringValue *copy = nullptr;  // counted
};

// atof of the engine's C library: the longest decimal prefix after blanks and one
// sign; no hexadecimal, infinity or NaN texts ("0x1F" gives 0, "inf" gives 0).
double decimalToNumber(const char *text);

// Whether a text counts as numeric (one sign, then what starts a numeric literal: the
// lexer's rule, handed in at start-up).
bool isNumericText(const char *text);

// A shared type-name or empty string (core/Engine.h).
inline StringValue *sharedString(SharedValueIndex index) { return static_cast<StringValue *>(engine.shared[index]); }

// The decimal text of an integer, as printf's "%lld" writes it, at the end of the
// buffer (terminated there); answers where the text starts. Without printf, because
// element names, index keys and number texts are made on every access.
constexpr size_t INTEGER_TEXT_SIZE = 24;
const char *integerText(int64_t value, char (&buffer)[INTEGER_TEXT_SIZE]);
