#include "core/NameTable.h"

#include <array>
#include <cstring>
#include <iterator>

namespace {

constexpr int32_t LONGEST_NAME = 17;

// In nameIndex order: by length, shortest first, then by hash ascending inside a
// length. Other modules store these indices, so a row never moves; the order is
// proved below rather than trusted.
constexpr const char *nameTexts[] = {
    // length 1, from 0
    "E",
    // length 2, from 1
    "PI", "go",
    // length 3, from 3
    "LN2", "URL", "UTC", "NaN", "max", "tan", "abs", "big", "min", "sin",
    "cos", "log", "pow", "top", "src", "sub", "sun", "sup", "exp",
    // length 4, from 22
    "java", "Date", "name", "Math", "self", "hash", "back", "bold", "ceil", "href",
    "link", "type", "acos", "form", "join", "open", "next", "text", "eval", "asin",
    "atan", "blur", "host", "port", "sort", "sqrt", "LN10",
    // length 5, from 49
    "clear", "reset", "fixed", "Array", "isNaN", "index", "Image", "taint", "links", "title",
    "split", "small", "parse", "blink", "forms", "floor", "value", "round", "alert", "width",
    "close", "focus", "write", "LOG2E", "SQRT2",
    // length 6, from 74
    "lowsrc", "charAt", "getDay", "escape", "domain", "Object", "window", "select",
    "anchor", "target", "hspace", "vspace", "border", "embeds", "Number", "images",
    "random", "parent", "method", "height", "prompt", "cookie", "action", "length",
    "LOG10E", "reload", "assign", "status", "search", "String", "onload", "scroll",
    "closed", "frames", "opener", "strike", "onblur", "submit",
    // length 7, from 112
    "history", "writeln", "forward", "valueOf", "getDate", "setDate", "getTime", "setTime",
    "setYear", "getYear", "SQRT1_2", "appName", "untaint", "plugins", "checked", "onreset",
    "applets", "replace", "reverse", "onabort", "onclick", "onerror", "bgColor", "fgColor",
    "confirm", "indexOf", "anchors", "italics", "options", "onfocus", "current",
    // length 8, from 143
    "onsubmit", "filename", "document", "selected", "onunload", "encoding", "onchange",
    "pathname", "location", "previous", "fontsize", "toString", "netscape", "hostname",
    "complete", "Function", "Packages", "parseInt", "suffixes", "unescape", "elements",
    "protocol", "referrer", "getMonth", "setMonth", "getHours", "setHours",
    // length 9, from 170
    "navigator", "linkColor", "mimeTypes", "MAX_VALUE", "MIN_VALUE", "fontcolor",
    "substring", "userAgent",
    // length 10, from 178
    "vlinkColor", "alinkColor", "onmouseout", "parseFloat", "setSeconds", "getSeconds",
    "setMinutes", "getMinutes", "appVersion", "setTimeout",
    // length 11, from 188
    "lastIndexOf", "javaEnabled", "onmouseover", "description", "appCodeName",
    "toGMTString", "toLowerCase", "toUpperCase",
    // length 12, from 196
    "defaultValue", "element_name", "taintEnabled", "clearTimeout", "lastModified",
    // length 13, from 201
    "enabledPlugin", "selectedIndex", "defaultStatus",
    // length 14, from 204
    "defaultChecked", "toLocaleString",
    // length 15, from 206
    "defaultSelected",
    // no name has length 16; length 17, from 207
    "getTimezoneOffset", "NEGATIVE_INFINITY", "POSITIVE_INFINITY",
};
static_assert(std::size(nameTexts) == size_t(NAME_COUNT), "a name is missing or extra");

// Entry L is the first index of the names of length L; the last entry closes the
// longest group. Lengths 0 and 16 have empty groups.
constexpr int16_t lengthStarts[LONGEST_NAME + 2] = {
    0, 0, 1, 3, 22, 49, 74, 112, 143, 170, 178, 188, 196, 201, 204, 206, 207, 207, 210,
};

constexpr size_t textLength(const char *text) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

constexpr bool textIs(int32_t nameIndex, const char *text) {
    const char *name = nameTexts[nameIndex];
    size_t i = 0;
    for (; name[i] != '\0' && text[i] != '\0'; ++i)
        if (name[i] != text[i]) return false;
    return name[i] == text[i];
}

// Written with byte arithmetic only, so the table's hashes are computed by the compiler
// and the result does not depend on the host's byte order or the signedness of char.
constexpr uint16_t hashOf(const char *text, size_t length) {
    uint32_t words = 0;
    size_t wholeEnd = length / 4 * 4;
    for (size_t i = 0; i < wholeEnd; i += 4)
        words ^= uint32_t(uint8_t(text[i])) | uint32_t(uint8_t(text[i + 1])) << 8 |
                 uint32_t(uint8_t(text[i + 2])) << 16 | uint32_t(uint8_t(text[i + 3])) << 24;
    uint32_t tail = 0;
    for (size_t i = wholeEnd; i < length; ++i) {
        uint32_t byte = uint8_t(text[i]);
        // Deliberate: a trailing byte is widened as a signed char, so one of 0x80 or
        // above sets every higher bit and swamps the trailing bytes before it.
        if (byte >= 0x80) byte |= 0xFFFFFF00u;
        tail = tail << 8 | byte;
    }
    uint32_t fold = words ^ tail;
    // The fold is a signed 32-bit number whose magnitude is taken in 32 bits. The most
    // negative one has no positive twin and stays negative: its remainder is -2, which
    // read as 16 bits is 65534, the one hash no other text can have.
    if (fold == 0x80000000u) return 65534;
    uint32_t magnitude = (fold & 0x80000000u) != 0 ? 0u - fold : fold;
    return uint16_t(magnitude % 65534u);
}

constexpr std::array<uint16_t, NAME_COUNT> buildHashes() {
    std::array<uint16_t, NAME_COUNT> hashes{};
    for (int32_t i = 0; i < NAME_COUNT; ++i)
        hashes[size_t(i)] = hashOf(nameTexts[i], textLength(nameTexts[i]));
    return hashes;
}
constexpr std::array<uint16_t, NAME_COUNT> nameHashes = buildHashes();

// The first characters the names of each length begin with, as a set of 256 bits.
// Most texts looked up (variables, parameters, members of script objects) are no
// predefined name, and their first character tells before any hashing.
struct FirstCharacters {
    uint64_t bits[4];
};
constexpr std::array<FirstCharacters, LONGEST_NAME + 1> buildFirstCharacters() {
    std::array<FirstCharacters, LONGEST_NAME + 1> sets{};
    for (int32_t i = 0; i < NAME_COUNT; ++i) {
        uint8_t first = uint8_t(nameTexts[i][0]);
        sets[textLength(nameTexts[i])].bits[first >> 6] |= uint64_t(1) << (first & 63);
    }
    return sets;
}
constexpr std::array<FirstCharacters, LONGEST_NAME + 1> firstCharacters = buildFirstCharacters();

// The lookup stops at the first hash above the key, so inside a length the hashes
// must rise strictly; equal hashes would hide the later name.
constexpr bool namesInLookupOrder() {
    for (int32_t i = 1; i < NAME_COUNT; ++i) {
        size_t before = textLength(nameTexts[i - 1]);
        size_t here = textLength(nameTexts[i]);
        if (here < before) return false;
        if (here == before && nameHashes[size_t(i)] <= nameHashes[size_t(i - 1)]) return false;
    }
    return true;
}
static_assert(namesInLookupOrder(), "the names are not sorted by length, then by rising hash");

constexpr bool lengthStartsMatchNames() {
    if (lengthStarts[0] != 0 || lengthStarts[LONGEST_NAME + 1] != NAME_COUNT) return false;
    for (int32_t length = 0; length <= LONGEST_NAME; ++length) {
        if (lengthStarts[length] > lengthStarts[length + 1]) return false;
        for (int32_t i = lengthStarts[length]; i < lengthStarts[length + 1]; ++i)
            if (textLength(nameTexts[i]) != size_t(length)) return false;
    }
    return true;
}
static_assert(lengthStartsMatchNames(), "a length start does not fit the names");

static_assert(textIs(NAME_JOIN, "join"), "NAME_JOIN is out of place");
static_assert(textIs(NAME_EVAL, "eval"), "NAME_EVAL is out of place");
static_assert(textIs(NAME_SORT, "sort"), "NAME_SORT is out of place");
static_assert(textIs(NAME_LENGTH, "length"), "NAME_LENGTH is out of place");
static_assert(textIs(NAME_ASSIGN, "assign"), "NAME_ASSIGN is out of place");
static_assert(textIs(NAME_VALUEOF, "valueOf"), "NAME_VALUEOF is out of place");
static_assert(textIs(NAME_REVERSE, "reverse"), "NAME_REVERSE is out of place");
static_assert(textIs(NAME_TOSTRING, "toString"), "NAME_TOSTRING is out of place");

}  // namespace

uint16_t nameHash(const char *text, size_t length) {
    if (length == 0) return 0;
    return hashOf(text, length);
}

// Runs on every property access by name of a typed or host object: one group, a walk
// that stops once the sorted hashes pass the key, and at most one text comparison.
int32_t lookupName(const char *text, size_t length) {
    if (length > size_t(LONGEST_NAME) || text == nullptr) return -1;
    if (length > 0) {
        uint8_t first = uint8_t(text[0]);
        if ((firstCharacters[length].bits[first >> 6] >> (first & 63) & 1) == 0) return -1;
    }
    uint16_t hash = hashOf(text, length);
    for (int32_t i = lengthStarts[length]; i < lengthStarts[length + 1]; ++i) {
        uint16_t candidate = nameHashes[size_t(i)];
        if (candidate > hash) return -1;
        if (candidate == hash) return std::memcmp(nameTexts[i], text, length) == 0 ? i : -1;
    }
    return -1;
}

const char *nameText(int32_t nameIndex) {
    if (nameIndex < 0 || nameIndex >= NAME_COUNT) return nullptr;
    return nameTexts[nameIndex];
}
