#include "builtins/StringClass.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <utility>

#include "core/ArrayObject.h"
#include "core/StringValue.h"
#include "front/KindCodes.h"
#include "platform/Ascii.h"
#include "platform/Runtime.h"

namespace {

// The text the positions of a string refer to: its first chunk, whose buffer holds
// length characters and a terminator. A string without a chunk has no text.
struct TextSpan {
    const char *text;
    uint32_t length;
};

TextSpan firstChunkOf(StringValue *value) {
    if (value == nullptr) return {nullptr, 0};
    TextChunk *chunk = static_cast<TextChunk *>(value->chunks.first());
    if (chunk == nullptr) return {nullptr, 0};
    return {chunk->text, chunk->length};
}

// The receiver's inner value when it is a string, or the string a call runs on in
// place of its wrapper; the methods that work on positions need it, and a receiver of
// any other kind gives them nothing to work on.
StringValue *receiverString(const BuiltinCall &call) {
    Value *receiver = call.receiver;
    if (receiver == nullptr) return nullptr;
    if (call.receiverUnwrapped) return static_cast<StringValue *>(receiver);
    if (!receiver->isObject()) return nullptr;
    Value *inner = static_cast<ObjectValue *>(receiver)->inner;
    if (inner == nullptr || !inner->isString()) return nullptr;
    return static_cast<StringValue *>(inner);
}

// A length used where a position is expected follows the position rule: 2147483647
// or more is no position.
bool positionOfLength(double length, int32_t &position) {
    if (length >= 2147483647.0) return false;
    position = truncateToInt32(length);
    return true;
}

// The position in argument n, or the one of the length when the argument is absent.
bool positionOrLength(const BuiltinCall &call, int32_t n, double length, int32_t &position) {
    if (Value *given = presentArgument(call, n)) return positionOf(given, position);
    return positionOfLength(length, position);
}

// A new string of the characters, appended to the array. False when memory is refused;
// the piece is then freed again by its holder.
bool appendPiece(ArrayObject *array, const char *text, size_t length) {
    Value *piece = nullptr;  // counted until the array holds it
    assignReference(piece, newStringSlice(text, uint32_t(length)));
    bool stored = piece != nullptr && array->appendElement(piece);
    assignReference(piece, nullptr);
    return stored;
}

// The pieces of the text between occurrences of the separator. Without a separator
// the whole text is the one piece.
bool splitInto(ArrayObject *array, const char *text, const char *separator) {
    if (separator == nullptr) return appendPiece(array, text, strlen(text));
    size_t separatorLength = strlen(separator);
    if (separatorLength == 0) {
        // An empty separator is found again where the last one was, so the search would
        // never advance: each character is a piece instead, and the empty text one
        // empty piece.
        size_t length = strlen(text);
        if (length == 0) return appendPiece(array, text, 0);
        for (size_t i = 0; i < length; ++i)
            if (!appendPiece(array, text + i, 1)) return false;
        return true;
    }
    const char *rest = text;
    for (const char *found = strstr(rest, separator); found != nullptr; found = strstr(rest, separator)) {
        if (!appendPiece(array, rest, size_t(found - rest))) return false;
        rest = found + separatorLength;
    }
    return appendPiece(array, rest, strlen(rest));
}

Value *convertCase(BuiltinCall &call, bool toLower) {
    if (call.receiver == nullptr) return nullptr;
    // A copy: the receiver's own string may be shared by other holders.
    StringValue *converted = newString(call.receiver->toText());
    changeCase(converted, toLower);
    return converted;
}

// Where each method code's row stands among the String rows (-1: none), so that the
// wrapper handler finds its tags without a search.
constexpr std::array<int8_t, METHOD_COUNT> stringRowPositions() {
    std::array<int8_t, METHOD_COUNT> positions{};
    for (int8_t &position : positions) position = -1;
    for (size_t i = 0; i < std::size(stringMemberRows); ++i)
        positions[size_t(stringMemberRows[i].code - METHOD_CODE_BASE)] = int8_t(i);
    return positions;
}
constexpr auto stringRowPosition = stringRowPositions();

const StringMemberRow *stringRowOf(int32_t code) {
    size_t slot = size_t(code - METHOD_CODE_BASE);
    if (slot >= stringRowPosition.size() || stringRowPosition[slot] < 0) return nullptr;
    return &stringMemberRows[stringRowPosition[slot]];
}

}  // namespace

Value *StringClass::getPredefined(int32_t nameIndex) { return memberMethod<stringMemberRows>(nameIndex); }

void initStringInstance(ObjectValue *instance, ObjectValue *arguments) {
    if (instance == nullptr) return;
    uint32_t length = 0;
    Value *first = arguments != nullptr ? arguments->argumentAt(1) : nullptr;
    if (first != nullptr && first->isString()) {
        instance->setInner(first);
        length = textLength(static_cast<StringValue *>(first));
    }
    Value *lengthNumber = nullptr;  // counted: a stored number is copied, not kept
    assignReference(lengthNumber, newNumber(double(length)));
    if (lengthNumber != nullptr) instance->putProperty("length", lengthNumber, KIND_ASSIGN, true);
    assignReference(lengthNumber, nullptr);
}

uint32_t textLength(StringValue *value) { return value != nullptr ? value->length() : 0; }

char charAtIndex(StringValue *value, int32_t position) {
    TextSpan span = firstChunkOf(value);
    if (span.text == nullptr || position < 0 || uint32_t(position) >= span.length) return '\0';
    return span.text[position];
}

int32_t findText(StringValue *value, const char *pattern, int32_t start) {
    TextSpan span = firstChunkOf(value);
    if (span.text == nullptr || pattern == nullptr) return -1;
    uint32_t begin = start > 0 && uint32_t(start) < span.length ? uint32_t(start) : 0;
    const char *found = strstr(span.text + begin, pattern);
    if (found == nullptr) return -1;
    size_t position = size_t(found - span.text);
    // A match further in than a position can say is no match a script could use.
    return position <= size_t(INT32_MAX) ? int32_t(position) : -1;
}

int32_t findTextBackwards(StringValue *value, const char *pattern, int32_t limit) {
    TextSpan span = firstChunkOf(value);
    if (span.text == nullptr || pattern == nullptr || limit < 0) return -1;
    // Read as findText answers from 0, then from each match plus 1, as long as the
    // match is at or before the limit: an empty pattern matches at every position
    // before the end (a search from the end starts again at 0), and at 0 in an empty
    // text.
    size_t patternLength = strlen(pattern);
    if (patternLength == 0) return span.length == 0 ? 0 : int32_t(std::min<uint32_t>(uint32_t(limit), span.length - 1));
    if (patternLength > span.length) return -1;
    size_t last = std::min<size_t>(size_t(limit), span.length - patternLength);
    for (size_t p = last + 1; p-- > 0;)
        if (span.text[p] == pattern[0] && memcmp(span.text + p, pattern, patternLength) == 0) return int32_t(p);
    return -1;
}

StringValue *substringOf(StringValue *value, int32_t start, int32_t end) {
    TextSpan span = firstChunkOf(value);
    int64_t length = span.length;
    int64_t from = start < 0 ? 0 : start;
    int64_t to = end > length ? length : end;
    // Deliberate: the clamping comes before the exchange, so substring(2, -1) is empty.
    if (from > to) std::swap(from, to);
    if (from >= 0 && from < length && to > 0 && to <= length)
        return newStringSlice(span.text + from, uint32_t(to - from));
    return newString("");
}

void changeCase(StringValue *value, bool toLower) {
    if (value == nullptr) return;
    for (ListLink *link = value->chunks.first(); link != nullptr; link = nextOf(link)) {
        TextChunk *chunk = static_cast<TextChunk *>(link);
        for (uint32_t i = 0; i < chunk->length; ++i)
            chunk->text[i] = toLower ? asciiLower(chunk->text[i]) : asciiUpper(chunk->text[i]);
    }
}

Value *stringCharAt(BuiltinCall &call) {
    Value *argument = presentArgument(call, 1);
    StringValue *value = receiverString(call);
    int32_t position = 0;
    if (argument == nullptr || value == nullptr || !positionOf(argument, position)) return nullptr;
    const char character[2] = {charAtIndex(value, position), '\0'};
    return newString(character);
}

// The receiver, the pattern and the position of indexOf and lastIndexOf; a missing
// position is the first character, or with fromEnd the last. False when the call
// gives no answer.
bool searchArguments(BuiltinCall &call, bool fromEnd, StringValue *&value, Value *&pattern, int32_t &position) {
    pattern = presentArgument(call, 1);
    value = receiverString(call);
    if (pattern == nullptr || value == nullptr) return false;
    return positionOrLength(call, 2, fromEnd ? double(textLength(value)) - 1.0 : 0.0, position);
}

Value *stringIndexOf(BuiltinCall &call) {
    StringValue *value = nullptr;
    Value *pattern = nullptr;
    int32_t start = 0;
    if (!searchArguments(call, false, value, pattern, start)) return nullptr;
    return newNumber(findText(value, pattern->toText(), start));
}

Value *stringLastIndexOf(BuiltinCall &call) {
    StringValue *value = nullptr;
    Value *pattern = nullptr;
    int32_t limit = 0;
    if (!searchArguments(call, true, value, pattern, limit)) return nullptr;
    return newNumber(findTextBackwards(value, pattern->toText(), limit));
}

Value *stringSubstring(BuiltinCall &call) {
    Value *first = presentArgument(call, 1);
    StringValue *value = receiverString(call);
    if (first == nullptr || value == nullptr) return nullptr;
    int32_t start = 0;
    int32_t end = 0;
    if (!positionOf(first, start) || !positionOrLength(call, 2, double(textLength(value)), end)) return nullptr;
    return substringOf(value, start, end);
}

Value *stringSplit(BuiltinCall &call) {
    if (call.receiver == nullptr) return nullptr;
    // The separator's text is made safe before the receiver's is taken: both may be
    // number texts, which share one buffer. The null value separates by "null".
    StableText separator(givenArgument(call, 1));
    if (separator.refused) return nullptr;
    const char *text = call.receiver->toText();
    if (text == nullptr) return nullptr;
    ArrayObject *array = newArray();
    if (array == nullptr) return nullptr;
    if (!splitInto(array, text, separator.text)) {
        releaseUnheld(array);
        return nullptr;
    }
    return array;
}

Value *stringToLowerCase(BuiltinCall &call) { return convertCase(call, true); }

Value *stringToUpperCase(BuiltinCall &call) { return convertCase(call, false); }

Value *stringValueOf(BuiltinCall &) { return nullptr; }

Value *stringHtmlWrapper(BuiltinCall &call) {
    const StringMemberRow *row = stringRowOf(call.methodCode);
    if (row == nullptr || row->opening == nullptr || call.receiver == nullptr) return nullptr;
    Value *argument = nullptr;
    if (row->takesArgument) {
        argument = presentArgument(call, 1);
        if (argument == nullptr) return nullptr;
    }
    // The argument's text is made safe first, so that the receiver's text may be a
    // number's without either overwriting the other.
    StableText argumentText(argument);
    if (argumentText.refused) return nullptr;
    const char *text = call.receiver->toText();
    return newStringOfTexts(row->opening, argumentText.text, row->takesArgument ? ">" : nullptr, text,
                            row->closing);
}

