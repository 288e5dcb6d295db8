#include "core/StringValue.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/Ascii.h"
#include "platform/Runtime.h"

namespace {

// A text longer than the host's limit is refused, and the reason noted, so that the
// running script stops instead of going on with a text that lost a piece.
bool fitsLengthLimit(uint64_t length) {
    if (length <= engine.limits.longestString) return true;
    noteLimitReached(LIMIT_STRING_LENGTH);
    return false;
}

struct TextPiece {
    const char *text;  // may be null: an empty piece
    uint64_t length;
};

TextPiece pieceOfText(const char *text) { return {text, text ? strlen(text) : 0}; }

// A string without a chunk, or no string at all, is an empty piece.
TextPiece pieceOfString(StringValue *string) {
    if (string == nullptr) return {nullptr, 0};
    TextChunk *chunk = static_cast<TextChunk *>(string->chunks.first());
    if (chunk == nullptr) return {nullptr, 0};
    return {chunk->text, chunk->length};
}

// The piece a join reads of a value: a string's first chunk with its length, any
// other value's text up to its terminator.
TextPiece pieceOfValue(Value *value) {
    if (value->isString()) return pieceOfString(static_cast<StringValue *>(value));
    return pieceOfText(value->toText());
}

// Room to spare is not worth refusing a text for: a buffer with room is asked for
// only where the budget has it, so a refusal is always of the text itself.
bool roomFits(uint64_t capacity) {
    size_t inUse = memoryInUse();
    return inUse < engine.limits.memoryBudget && capacity < engine.limits.memoryBudget - inUse;
}

uint64_t totalLength(const TextPiece *pieces, size_t count) {
    uint64_t total = 0;
    for (size_t i = 0; i < count; ++i) total += pieces[i].length;
    return total;
}

// Gives a string without a chunk its first chunk, holding the pieces in order.
// Asked for spare room after them, a text short enough for the chunk's own buffer
// gets what room that has, a longer one the room asked for where the budget has it;
// within the length limit either way. A text not asked for room has none, even where
// its buffer has more. Refused (false, nothing added) when the joined text would pass
// the length limit or memory is refused.
bool addChunk(StringValue &string, const TextPiece *pieces, size_t count, uint64_t spare = 0) {
    constexpr uint64_t INLINE_CAPACITY = TextChunk::INLINE_TEXT_SIZE - 1;
    uint64_t total = totalLength(pieces, count);
    if (!fitsLengthLimit(total)) return false;
    uint64_t capacity = total;
    if (spare != 0) {
        bool isShort = total <= INLINE_CAPACITY;
        uint64_t room = isShort ? INLINE_CAPACITY - total : spare;
        uint64_t allowed = engine.limits.longestString - total;
        if (room > allowed) room = allowed;
        if (isShort || roomFits(total + room)) capacity = total + room;
    }
    TextChunk *chunk = &string.firstChunk;
    char *text = chunk->inlineText;
    if (capacity > INLINE_CAPACITY && (text = allocateArray<char>(size_t(capacity) + 1)) == nullptr) return false;
    char *end = text;
    for (size_t i = 0; i < count; ++i) {
        if (pieces[i].length == 0) continue;
        memcpy(end, pieces[i].text, size_t(pieces[i].length));
        end += pieces[i].length;
    }
    *end = '\0';
    chunk->text = text;
    chunk->length = uint32_t(total);
    chunk->capacity = uint32_t(capacity);
    insertBefore(chunk, &string.chunks);
    return true;
}

// Appends a non-empty piece to the chunk, whose joined length stays within the
// length limit. A chunk without room to spare moves to a buffer twice its length,
// so that a text built by appending is copied a bounded number of times per
// character; where the budget has no room for that, one of the exact size. False
// (the chunk as it was) when memory is refused.
bool extendChunk(TextChunk &chunk, TextPiece piece) {
    uint64_t total = chunk.length + piece.length;
    if (chunk.capacity >= total) {
        // memmove: the piece may be this chunk's own text.
        memmove(chunk.text + chunk.length, piece.text, size_t(piece.length));
        chunk.text[total] = '\0';
        chunk.length = uint32_t(total);
        return true;
    }
    uint64_t roomy = 2 * uint64_t(chunk.length);
    if (roomy > engine.limits.longestString) roomy = engine.limits.longestString;
    uint64_t capacity = roomy > total && roomFits(roomy) ? roomy : total;
    char *joined = allocateArray<char>(size_t(capacity) + 1);
    if (joined == nullptr) return false;
    memcpy(joined, chunk.text, chunk.length);
    memcpy(joined + chunk.length, piece.text, size_t(piece.length));
    joined[total] = '\0';
    if (!chunk.isInline()) freeArray(chunk.text);
    chunk.text = joined;
    chunk.length = uint32_t(total);
    chunk.capacity = uint32_t(capacity);
    return true;
}

// A new string of one chunk holding the pieces; null when the text would pass the
// length limit or memory is refused.
StringValue *concatenate(const TextPiece *pieces, size_t count, uint64_t spare = 0) {
    StringValue *string = new (std::nothrow) StringValue;
    if (string == nullptr) return nullptr;
    if (!addChunk(*string, pieces, count, spare)) {
        string->destroy(DESTROY_FREE);
        return nullptr;
    }
    return string;
}

}  // namespace

TextChunk::~TextChunk() {
    if (!isInline()) freeArray(text);
}

StringValue::~StringValue() {
    while (ListLink *chunk = chunks.first()) {
        unlink(chunk);
        if (chunk != &firstChunk) chunk->destroy(DESTROY_FREE);
    }
}

const char *StringValue::toText() {
    TextChunk *chunk = static_cast<TextChunk *>(chunks.first());
    return chunk ? chunk->text : nullptr;
}

bool StringValue::toBoolean() {
    const char *text = toText();
    return text != nullptr && text[0] != '\0';
}

double StringValue::toNumber() { return isNumeric() ? decimalToNumber(toText()) : -2147483648.0; }

bool StringValue::isNumeric() { return isNumericText(toText()); }

StringValue *StringValue::typeName() { return sharedString(SHARED_STRING_NAME); }

int32_t StringValue::compare(Value *other) {
    if (other == nullptr) return 1;
    const char *text = toText();
    // Digit-only texts meet numbers numerically, so that "10" > 9. The empty text is
    // digit-only too and then compares as the no-number mark, -2147483648.
    if (text != nullptr && other->isNumber() && isDigitName(text)) return -other->compare(this);
    const char *otherText = other->toText();
    bool textIsEmpty = text == nullptr || text[0] == '\0';
    if (otherText != nullptr && otherText[0] != '\0') return textIsEmpty ? -1 : strcmp(text, otherText);
    return textIsEmpty ? 0 : 1;
}

bool StringValue::appendText(const char *text) {
    TextChunk *last = static_cast<TextChunk *>(chunks.last());
    TextPiece piece = pieceOfText(text);
    if (last == nullptr) return addChunk(*this, &piece, 1);
    if (piece.length == 0) return true;
    if (!fitsLengthLimit(last->length + piece.length)) return false;
    return extendChunk(*last, piece);
}

bool StringValue::appendInPlace(Value *operand) {
    TextChunk *only = static_cast<TextChunk *>(chunks.first());
    if (only == nullptr || nextOf(only) != nullptr || operand == nullptr) return false;
    TextPiece piece = pieceOfValue(operand);
    if (piece.length == 0) return true;
    if (!fitsLengthLimit(only->length + piece.length)) return false;
    return extendChunk(*only, piece);
}

bool StringValue::appendWithinRoom(Value *operand) {
    TextChunk *only = static_cast<TextChunk *>(chunks.first());
    if (only == nullptr || nextOf(only) != nullptr) return false;
    TextPiece piece = pieceOfValue(operand);
    if (piece.length == 0) return true;
    uint64_t total = only->length + piece.length;
    // Past the length limit the join refuses it, and notes why.
    if (total > only->capacity || total > engine.limits.longestString) return false;
    // memmove: the piece may be this chunk's own text.
    memmove(only->text + only->length, piece.text, size_t(piece.length));
    only->text[total] = '\0';
    only->length = uint32_t(total);
    return true;
}

uint32_t StringValue::length() const {
    uint32_t total = 0;
    for (ListLink *chunk = chunks.first(); chunk != nullptr; chunk = nextOf(chunk))
        total += static_cast<TextChunk *>(chunk)->length;
    return total;
}

StringValue *newString(const char *text) {
    TextPiece piece = pieceOfText(text);
    return concatenate(&piece, 1);
}

StringValue *newStringSlice(const char *text, uint32_t length) {
    TextPiece piece = {text, text ? length : 0};
    return concatenate(&piece, 1);
}

StringValue *joinStrings(StringValue *left, StringValue *right) {
    TextPiece pieces[] = {pieceOfString(left), pieceOfString(right)};
    return concatenate(pieces, 2);
}

StringValue *newStringThenText(StringValue *left, const char *right) {
    TextPiece pieces[] = {pieceOfString(left), pieceOfText(right)};
    return concatenate(pieces, 2);
}

StringValue *joinWithRoom(StringValue *left, Value *right, uint32_t spare) {
    TextPiece pieces[] = {pieceOfString(left), pieceOfValue(right)};
    return concatenate(pieces, 2, spare);
}

StringValue *newTextThenString(const char *left, StringValue *right) {
    TextPiece pieces[] = {pieceOfText(left), pieceOfString(right)};
    return concatenate(pieces, 2);
}

StringValue *newStringOfTexts(const char *a, const char *b, const char *c, const char *d,
                              const char *e) {
    TextPiece pieces[] = {pieceOfText(a), pieceOfText(b), pieceOfText(c), pieceOfText(d),
                          pieceOfText(e)};
    return concatenate(pieces, 5);
}

double decimalToNumber(const char *text) {
    // The host library also reads hexadecimal ("0x1F" as 31), infinities and NaNs;
    // the engine reads texts as decimal only, so those stop after their leading "0"
    // or before their first letter.
    const char *start = text;
    while (isspace(static_cast<unsigned char>(*start))) ++start;
    const char *digits = start + (*start == '+' || *start == '-');
    bool isDecimal = isAsciiDigit(*digits) || *digits == '.';
    bool isHexPrefix = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (!isDecimal) return 0.0;
    if (isHexPrefix) return *start == '-' ? -0.0 : 0.0;
    // Most texts are short integers (every integer literal is read on each
    // evaluation): up to 15 digits are exact in a double, which is what strtod
    // answers too, so they are read here. Anything longer or with a fraction or an
    // exponent goes to strtod.
    constexpr int32_t EXACT_DIGITS = 15;
    int64_t integer = 0;
    const char *p = digits;
    for (; p - digits < EXACT_DIGITS && isAsciiDigit(*p); ++p) integer = integer * 10 + (*p - '0');
    if (p != digits && !isAsciiDigit(*p) && *p != '.' && *p != 'e' && *p != 'E') {
        double value = double(integer);
        return *start == '-' ? -value : value;
    }
    return strtod(start, nullptr);
}

const char *integerText(int64_t value, char (&buffer)[INTEGER_TEXT_SIZE]) {
    char *text = buffer + INTEGER_TEXT_SIZE - 1;
    *text = '\0';
    // Worked on the magnitude as unsigned, so the most negative value has one too.
    uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    do {
        *--text = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--text = '-';
    return text;
}

bool isNumericText(const char *text) { return text != nullptr && engine.hooks.looksNumeric(text); }
