#include "core/NameTable.h"

#include <array>
#include <cstring>
#include <iterator>

#include "core/FixedText.h"
#include "core/RowTable.h"

namespace {

constexpr int32_t LONGEST_NAME = 17;

// In nameIndex order: by length, shortest first, then by hash ascending inside a
// length. Each row is the published index of its name (zemjs_codes.h) beside the
// name's text; other modules and hosts store these indices, so a row never moves,
// and the order is proved below rather than trusted.
struct NameRow {
    int32_t index;
    const char *text;
};
constexpr NameRow nameRows[] = {
    // length 1, from 0
    {JS_NAME_E,                   "E"},
    // length 2, from 1
    {JS_NAME_PI,                  "PI"},
    {JS_NAME_GO,                  "go"},
    // length 3, from 3
    {JS_NAME_LN2,                 "LN2"},
    {JS_NAME_URL,                 "URL"},
    {JS_NAME_UTC,                 "UTC"},
    {JS_NAME_NAN,                 "NaN"},
    {JS_NAME_MAX,                 "max"},
    {JS_NAME_TAN,                 "tan"},
    {JS_NAME_ABS,                 "abs"},
    {JS_NAME_BIG,                 "big"},
    {JS_NAME_MIN,                 "min"},
    {JS_NAME_SIN,                 "sin"},
    {JS_NAME_COS,                 "cos"},
    {JS_NAME_LOG,                 "log"},
    {JS_NAME_POW,                 "pow"},
    {JS_NAME_TOP,                 "top"},
    {JS_NAME_SRC,                 "src"},
    {JS_NAME_SUB,                 "sub"},
    {JS_NAME_SUN,                 "sun"},
    {JS_NAME_SUP,                 "sup"},
    {JS_NAME_EXP,                 "exp"},
    // length 4, from 22
    {JS_NAME_JAVA,                "java"},
    {JS_NAME_DATE,                "Date"},
    {JS_NAME_NAME,                "name"},
    {JS_NAME_MATH,                "Math"},
    {JS_NAME_SELF,                "self"},
    {JS_NAME_HASH,                "hash"},
    {JS_NAME_BACK,                "back"},
    {JS_NAME_BOLD,                "bold"},
    {JS_NAME_CEIL,                "ceil"},
    {JS_NAME_HREF,                "href"},
    {JS_NAME_LINK,                "link"},
    {JS_NAME_TYPE,                "type"},
    {JS_NAME_ACOS,                "acos"},
    {JS_NAME_FORM,                "form"},
    {JS_NAME_JOIN,                "join"},
    {JS_NAME_OPEN,                "open"},
    {JS_NAME_NEXT,                "next"},
    {JS_NAME_TEXT,                "text"},
    {JS_NAME_EVAL,                "eval"},
    {JS_NAME_ASIN,                "asin"},
    {JS_NAME_ATAN,                "atan"},
    {JS_NAME_BLUR,                "blur"},
    {JS_NAME_HOST,                "host"},
    {JS_NAME_PORT,                "port"},
    {JS_NAME_SORT,                "sort"},
    {JS_NAME_SQRT,                "sqrt"},
    {JS_NAME_LN10,                "LN10"},
    // length 5, from 49
    {JS_NAME_CLEAR,               "clear"},
    {JS_NAME_RESET,               "reset"},
    {JS_NAME_FIXED,               "fixed"},
    {JS_NAME_ARRAY,               "Array"},
    {JS_NAME_IS_NAN,              "isNaN"},
    {JS_NAME_INDEX,               "index"},
    {JS_NAME_IMAGE,               "Image"},
    {JS_NAME_TAINT,               "taint"},
    {JS_NAME_LINKS,               "links"},
    {JS_NAME_TITLE,               "title"},
    {JS_NAME_SPLIT,               "split"},
    {JS_NAME_SMALL,               "small"},
    {JS_NAME_PARSE,               "parse"},
    {JS_NAME_BLINK,               "blink"},
    {JS_NAME_FORMS,               "forms"},
    {JS_NAME_FLOOR,               "floor"},
    {JS_NAME_VALUE,               "value"},
    {JS_NAME_ROUND,               "round"},
    {JS_NAME_ALERT,               "alert"},
    {JS_NAME_WIDTH,               "width"},
    {JS_NAME_CLOSE,               "close"},
    {JS_NAME_FOCUS,               "focus"},
    {JS_NAME_WRITE,               "write"},
    {JS_NAME_LOG2E,               "LOG2E"},
    {JS_NAME_SQRT2,               "SQRT2"},
    // length 6, from 74
    {JS_NAME_LOWSRC,              "lowsrc"},
    {JS_NAME_CHAR_AT,             "charAt"},
    {JS_NAME_GET_DAY,             "getDay"},
    {JS_NAME_ESCAPE,              "escape"},
    {JS_NAME_DOMAIN,              "domain"},
    {JS_NAME_OBJECT,              "Object"},
    {JS_NAME_WINDOW,              "window"},
    {JS_NAME_SELECT,              "select"},
    {JS_NAME_ANCHOR,              "anchor"},
    {JS_NAME_TARGET,              "target"},
    {JS_NAME_HSPACE,              "hspace"},
    {JS_NAME_VSPACE,              "vspace"},
    {JS_NAME_BORDER,              "border"},
    {JS_NAME_EMBEDS,              "embeds"},
    {JS_NAME_NUMBER,              "Number"},
    {JS_NAME_IMAGES,              "images"},
    {JS_NAME_RANDOM,              "random"},
    {JS_NAME_PARENT,              "parent"},
    {JS_NAME_METHOD,              "method"},
    {JS_NAME_HEIGHT,              "height"},
    {JS_NAME_PROMPT,              "prompt"},
    {JS_NAME_COOKIE,              "cookie"},
    {JS_NAME_ACTION,              "action"},
    {JS_NAME_LENGTH,              "length"},
    {JS_NAME_LOG10E,              "LOG10E"},
    {JS_NAME_RELOAD,              "reload"},
    {JS_NAME_ASSIGN,              "assign"},
    {JS_NAME_STATUS,              "status"},
    {JS_NAME_SEARCH,              "search"},
    {JS_NAME_STRING,              "String"},
    {JS_NAME_ONLOAD,              "onload"},
    {JS_NAME_SCROLL,              "scroll"},
    {JS_NAME_CLOSED,              "closed"},
    {JS_NAME_FRAMES,              "frames"},
    {JS_NAME_OPENER,              "opener"},
    {JS_NAME_STRIKE,              "strike"},
    {JS_NAME_ONBLUR,              "onblur"},
    {JS_NAME_SUBMIT,              "submit"},
    // length 7, from 112
    {JS_NAME_HISTORY,             "history"},
    {JS_NAME_WRITELN,             "writeln"},
    {JS_NAME_FORWARD,             "forward"},
    {JS_NAME_VALUE_OF,            "valueOf"},
    {JS_NAME_GET_DATE,            "getDate"},
    {JS_NAME_SET_DATE,            "setDate"},
    {JS_NAME_GET_TIME,            "getTime"},
    {JS_NAME_SET_TIME,            "setTime"},
    {JS_NAME_SET_YEAR,            "setYear"},
    {JS_NAME_GET_YEAR,            "getYear"},
    {JS_NAME_SQRT1_2,             "SQRT1_2"},
    {JS_NAME_APP_NAME,            "appName"},
    {JS_NAME_UNTAINT,             "untaint"},
    {JS_NAME_PLUGINS,             "plugins"},
    {JS_NAME_CHECKED,             "checked"},
    {JS_NAME_ONRESET,             "onreset"},
    {JS_NAME_APPLETS,             "applets"},
    {JS_NAME_REPLACE,             "replace"},
    {JS_NAME_REVERSE,             "reverse"},
    {JS_NAME_ONABORT,             "onabort"},
    {JS_NAME_ONCLICK,             "onclick"},
    {JS_NAME_ONERROR,             "onerror"},
    {JS_NAME_BG_COLOR,            "bgColor"},
    {JS_NAME_FG_COLOR,            "fgColor"},
    {JS_NAME_CONFIRM,             "confirm"},
    {JS_NAME_INDEX_OF,            "indexOf"},
    {JS_NAME_ANCHORS,             "anchors"},
    {JS_NAME_ITALICS,             "italics"},
    {JS_NAME_OPTIONS,             "options"},
    {JS_NAME_ONFOCUS,             "onfocus"},
    {JS_NAME_CURRENT,             "current"},
    // length 8, from 143
    {JS_NAME_ONSUBMIT,            "onsubmit"},
    {JS_NAME_FILENAME,            "filename"},
    {JS_NAME_DOCUMENT,            "document"},
    {JS_NAME_SELECTED,            "selected"},
    {JS_NAME_ONUNLOAD,            "onunload"},
    {JS_NAME_ENCODING,            "encoding"},
    {JS_NAME_ONCHANGE,            "onchange"},
    {JS_NAME_PATHNAME,            "pathname"},
    {JS_NAME_LOCATION,            "location"},
    {JS_NAME_PREVIOUS,            "previous"},
    {JS_NAME_FONTSIZE,            "fontsize"},
    {JS_NAME_TO_STRING,           "toString"},
    {JS_NAME_NETSCAPE,            "netscape"},
    {JS_NAME_HOSTNAME,            "hostname"},
    {JS_NAME_COMPLETE,            "complete"},
    {JS_NAME_FUNCTION,            "Function"},
    {JS_NAME_PACKAGES,            "Packages"},
    {JS_NAME_PARSE_INT,           "parseInt"},
    {JS_NAME_SUFFIXES,            "suffixes"},
    {JS_NAME_UNESCAPE,            "unescape"},
    {JS_NAME_ELEMENTS,            "elements"},
    {JS_NAME_PROTOCOL,            "protocol"},
    {JS_NAME_REFERRER,            "referrer"},
    {JS_NAME_GET_MONTH,           "getMonth"},
    {JS_NAME_SET_MONTH,           "setMonth"},
    {JS_NAME_GET_HOURS,           "getHours"},
    {JS_NAME_SET_HOURS,           "setHours"},
    // length 9, from 170
    {JS_NAME_NAVIGATOR,           "navigator"},
    {JS_NAME_LINK_COLOR,          "linkColor"},
    {JS_NAME_MIME_TYPES,          "mimeTypes"},
    {JS_NAME_MAX_VALUE,           "MAX_VALUE"},
    {JS_NAME_MIN_VALUE,           "MIN_VALUE"},
    {JS_NAME_FONTCOLOR,           "fontcolor"},
    {JS_NAME_SUBSTRING,           "substring"},
    {JS_NAME_USER_AGENT,          "userAgent"},
    // length 10, from 178
    {JS_NAME_VLINK_COLOR,         "vlinkColor"},
    {JS_NAME_ALINK_COLOR,         "alinkColor"},
    {JS_NAME_ONMOUSEOUT,          "onmouseout"},
    {JS_NAME_PARSE_FLOAT,         "parseFloat"},
    {JS_NAME_SET_SECONDS,         "setSeconds"},
    {JS_NAME_GET_SECONDS,         "getSeconds"},
    {JS_NAME_SET_MINUTES,         "setMinutes"},
    {JS_NAME_GET_MINUTES,         "getMinutes"},
    {JS_NAME_APP_VERSION,         "appVersion"},
    {JS_NAME_SET_TIMEOUT,         "setTimeout"},
    // length 11, from 188
    {JS_NAME_LAST_INDEX_OF,       "lastIndexOf"},
    {JS_NAME_JAVA_ENABLED,        "javaEnabled"},
    {JS_NAME_ONMOUSEOVER,         "onmouseover"},
    {JS_NAME_DESCRIPTION,         "description"},
    {JS_NAME_APP_CODE_NAME,       "appCodeName"},
    {JS_NAME_TO_GMT_STRING,       "toGMTString"},
    {JS_NAME_TO_LOWER_CASE,       "toLowerCase"},
    {JS_NAME_TO_UPPER_CASE,       "toUpperCase"},
    // length 12, from 196
    {JS_NAME_DEFAULT_VALUE,       "defaultValue"},
    {JS_NAME_ELEMENT_NAME,        "element_name"},
    {JS_NAME_TAINT_ENABLED,       "taintEnabled"},
    {JS_NAME_CLEAR_TIMEOUT,       "clearTimeout"},
    {JS_NAME_LAST_MODIFIED,       "lastModified"},
    // length 13, from 201
    {JS_NAME_ENABLED_PLUGIN,      "enabledPlugin"},
    {JS_NAME_SELECTED_INDEX,      "selectedIndex"},
    {JS_NAME_DEFAULT_STATUS,      "defaultStatus"},
    // length 14, from 204
    {JS_NAME_DEFAULT_CHECKED,     "defaultChecked"},
    {JS_NAME_TO_LOCALE_STRING,    "toLocaleString"},
    // length 15, from 206
    {JS_NAME_DEFAULT_SELECTED,    "defaultSelected"},
    // length 17, from 207
    {JS_NAME_GET_TIMEZONE_OFFSET, "getTimezoneOffset"},
    {JS_NAME_NEGATIVE_INFINITY,   "NEGATIVE_INFINITY"},
    {JS_NAME_POSITIVE_INFINITY,   "POSITIVE_INFINITY"},
};

static_assert(std::size(nameRows) == size_t(NAME_COUNT), "a name is missing or extra");

// Entry L is the first index of the names of length L; the last entry closes the
// longest group. Lengths 0 and 16 have empty groups.
constexpr int16_t lengthStarts[LONGEST_NAME + 2] = {
    0, 0, 1, 3, 22, 49, 74, 112, 143, 170, 178, 188, 196, 201, 204, 206, 207, 207, 210,
};


// A published index that does not match its name's place fails here.
static_assert(rowsNumberedInOrder(nameRows, &NameRow::index, NAME_COUNT),
              "a name row is missing or out of place");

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
        hashes[size_t(i)] = hashOf(nameRows[i].text, fixedTextLength(nameRows[i].text));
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
        uint8_t first = uint8_t(nameRows[i].text[0]);
        sets[fixedTextLength(nameRows[i].text)].bits[first >> 6] |= uint64_t(1) << (first & 63);
    }
    return sets;
}
constexpr std::array<FirstCharacters, LONGEST_NAME + 1> firstCharacters = buildFirstCharacters();

// The lookup stops at the first hash above the key, so inside a length the hashes
// must rise strictly; equal hashes would hide the later name.
constexpr bool namesInLookupOrder() {
    for (int32_t i = 1; i < NAME_COUNT; ++i) {
        size_t before = fixedTextLength(nameRows[i - 1].text);
        size_t here = fixedTextLength(nameRows[i].text);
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
            if (fixedTextLength(nameRows[i].text) != size_t(length)) return false;
    }
    return true;
}
static_assert(lengthStartsMatchNames(), "a length start does not fit the names");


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
        if (candidate == hash) return std::memcmp(nameRows[i].text, text, length) == 0 ? i : -1;
    }
    return -1;
}

const char *nameText(int32_t nameIndex) {
    if (nameIndex < 0 || nameIndex >= NAME_COUNT) return nullptr;
    return nameRows[nameIndex].text;
}
