#include "platform/Runtime.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <unistd.h>

#include "platform/Ascii.h"

// The generator's state. The original library starts from seed 1, so a page that
// draws without seeding sees the same sequence every time.
static uint32_t randomSeed = 1;

void seedRandom(uint32_t seed) { randomSeed = seed; }

int32_t nextRandom() {
    // Unsigned arithmetic: the product wraps modulo 2^32 exactly as the 32-bit original.
    randomSeed = randomSeed * 214013u + 2531011u;
    return int32_t((randomSeed >> 16) & 0x7FFFu);
}

// The low 32 bits of a 64-bit count read as a signed 32-bit number, without relying
// on the implementation-defined narrowing of an out-of-range value.
static int32_t lowWordAsInt32(int64_t wide) {
    uint32_t low = uint32_t(uint64_t(wide));
    if (low <= uint32_t(INT32_MAX)) return int32_t(low);
    return int32_t(int64_t(low) - 4294967296LL);
}

// A host that runs a page on a clock of its own sets the time the page sees.
static bool hostClockSet = false;
static int32_t hostClockSeconds = 0;

void setHostClock(bool hostSet, int32_t seconds) {
    hostClockSet = hostSet;
    hostClockSeconds = seconds;
}

int32_t currentTime32() {
    if (hostClockSet) return hostClockSeconds;
    return lowWordAsInt32(int64_t(std::time(nullptr)));
}

// The original's 32-bit time functions refuse a negative time outright; an int32_t
// argument cannot lie beyond 2147483647. `out` is left alone on refusal.
static bool breakDown(int32_t seconds, std::tm &out, std::tm *(*convert)(const std::time_t *, std::tm *)) {
    if (seconds < 0) return false;
    std::time_t wide = std::time_t(seconds);
    std::tm fields;
    if (convert(&wide, &fields) == nullptr) return false;
    out = fields;
    return true;
}

namespace {

// The last local breakdown, with the TZ text it was made under. A page reads several
// fields of one date in a row, each a breakdown of the same seconds. The C library
// loads another zone only when the TZ text differs from the one it last loaded, so
// the same seconds under the same text break down to the same fields, and the text
// is all that must be compared.
class LastLocalBreakdown {
public:
    bool answers(int32_t seconds, const char *zone, std::tm &out) const {
        if (!held_ || seconds != seconds_ || !sameZone(zone)) return false;
        out = fields_;
        return true;
    }
    void keep(int32_t seconds, const char *zone, const std::tm &fields) {
        held_ = false;
        zoneSet_ = zone != nullptr;
        if (zoneSet_) {
            size_t length = std::strlen(zone);
            if (length >= sizeof zone_) return;  // an unusually long zone text is not kept
            std::memcpy(zone_, zone, length + 1);
        }
        seconds_ = seconds;
        fields_ = fields;
        held_ = true;
    }

private:
    bool sameZone(const char *zone) const {
        if (zone == nullptr || !zoneSet_) return zone == nullptr && !zoneSet_;
        return std::strcmp(zone, zone_) == 0;
    }

    bool held_ = false;
    bool zoneSet_ = false;  // TZ was in the environment
    char zone_[64] = {};
    int32_t seconds_ = 0;
    std::tm fields_{};
};

LastLocalBreakdown lastLocalBreakdown;

// getenv("TZ"), which every breakdown asks, without a walk of every variable while the
// environment keeps its shape. The C library changes the table by putting a new
// pointer in an entry, by appending at the end, by moving entries down (unsetenv) or
// by a new table; each shows at the entry of TZ, or at the end, kept from the last
// walk. The text is read afresh each time, so a zone edited in place is seen too.
class ZoneVariable {
public:
    const char *text() {
        char **table = environ;
        if (table != nullptr && table == table_) {
            if (entry_ != nullptr) {
                if (table[position_] == entry_ && isZoneEntry(entry_)) return entry_ + 3;
            } else if (table[position_] == nullptr && (position_ == 0 || table[position_ - 1] == last_)) {
                return nullptr;
            }
        }
        return walk(table);
    }

private:
    static bool isZoneEntry(const char *entry) { return entry[0] == 'T' && entry[1] == 'Z' && entry[2] == '='; }

    // The first entry named TZ, as getenv finds it; without one, where the table ends.
    const char *walk(char **table) {
        table_ = table;
        entry_ = nullptr;
        last_ = nullptr;
        position_ = 0;
        if (table == nullptr) return nullptr;
        for (; table[position_] != nullptr; ++position_) {
            if (isZoneEntry(table[position_])) {
                entry_ = table[position_];
                return entry_ + 3;
            }
            last_ = table[position_];
        }
        return nullptr;
    }

    char **table_ = nullptr;
    const char *entry_ = nullptr;  // the TZ entry; null when there was none
    const char *last_ = nullptr;   // without one: the entry before the end
    size_t position_ = 0;          // of the TZ entry, or of the end
};

ZoneVariable zoneVariable;

}  // namespace

bool breakDownLocal(int32_t seconds, std::tm &out) {
    if (seconds < 0) return false;
    const char *zone = zoneVariable.text();
    if (lastLocalBreakdown.answers(seconds, zone, out)) return true;
    // localtime_r need not look at TZ again; tzset makes a changed zone take effect.
    tzset();
    std::tm fields;
    if (!breakDown(seconds, fields, localtime_r)) return false;
    lastLocalBreakdown.keep(seconds, zone, fields);
    out = fields;
    return true;
}

bool breakDownUtc(int32_t seconds, std::tm &out) { return breakDown(seconds, out, gmtime_r); }

int32_t makeLocalTime(std::tm &fields) {
    // Work on a copy: a local time the 32-bit original could not represent answers -1
    // and leaves the caller's fields as they were.
    std::tm normalised = fields;
    std::time_t wide = std::mktime(&normalised);
    if (wide < 0 || wide > std::time_t(INT32_MAX)) return -1;
    fields = normalised;
    // mktime leaves the fields as the local breakdown of the time it answers (a test
    // holds the C library to it), so the reads that follow a date made or set need no
    // conversion of their own.
    lastLocalBreakdown.keep(int32_t(wide), zoneVariable.text(), normalised);
    return int32_t(wide);
}

int32_t zoneOffsetSeconds() {
    // After tzset the C library's `timezone` holds the standard-time offset, west
    // positive; daylight saving never enters it.
    tzset();
    return int32_t(timezone);
}

int32_t parseSigned32(const char *text) {
    const char *cursor = text;
    while (isAsciiSpace(*cursor)) ++cursor;
    bool negative = false;
    if (*cursor == '+' || *cursor == '-') negative = *cursor++ == '-';
    int64_t magnitude = 0;
    for (; isAsciiDigit(*cursor); ++cursor)
        if (magnitude <= INT32_MAX) magnitude = magnitude * 10 + (*cursor - '0');
    if (negative) magnitude = -magnitude;
    if (magnitude > INT32_MAX) return INT32_MAX;
    if (magnitude < INT32_MIN) return INT32_MIN;
    return int32_t(magnitude);
}

uint32_t parseUnsigned32(const char *text, const char **end, int base) {
    if (end != nullptr) *end = text;
    if (text == nullptr || base < 0 || base == 1 || base > 36) return 0;
    const char *cursor = text;
    while (isAsciiSpace(*cursor)) ++cursor;
    bool negative = false;
    if (*cursor == '+' || *cursor == '-') negative = *cursor++ == '-';
    bool hasHexPrefix = cursor[0] == '0' && (cursor[1] == 'x' || cursor[1] == 'X');
    if (base == 0) base = hasHexPrefix ? 16 : cursor[0] == '0' ? 8 : 10;
    if (base == 16 && hasHexPrefix) cursor += 2;

    // Past the limit the digits are still consumed, so `end` lands after the number.
    constexpr uint64_t limit = 4294967295u;
    uint64_t magnitude = 0;
    bool overflowed = false;
    const char *firstDigit = cursor;
    for (uint32_t digit; (digit = digitValue(*cursor)) < uint32_t(base); ++cursor) {
        if (overflowed) continue;
        magnitude = magnitude * uint64_t(base) + digit;
        if (magnitude > limit) overflowed = true;
    }
    // No digit at all, "0x" with nothing after it included: the original answers 0
    // and points `end` back at the start of the text, not after the '0'.
    if (cursor == firstDigit) return 0;
    if (end != nullptr) *end = cursor;
    uint32_t result = overflowed ? uint32_t(limit) : uint32_t(magnitude);
    // The original applies the sign after saturating, so "-4294967296" gives 1;
    // unsigned negation is the modulo 2^32 of that.
    return negative ? 0u - result : result;
}

const char *formatDouble(double value, char *buffer, size_t size) {
    if (buffer == nullptr || size == 0) return buffer;
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    constexpr uint64_t exponentMask = 0x7FF0000000000000u;
    constexpr uint64_t quietBit = 0x0008000000000000u;
    constexpr uint64_t payloadMask = quietBit - 1;
    if ((bits & exponentMask) != exponentMask) {
        std::snprintf(buffer, size, "%.16g", value);
        return buffer;
    }
    // The original library named the kind of a non-finite double instead of spelling
    // inf or nan, and printed the sign of a NaN too.
    const char *name = (bits & (quietBit | payloadMask)) == 0 ? "1.#INF"
                       : (bits & quietBit) == 0               ? "1.#SNAN"
                       : (bits & payloadMask) == 0            ? "1.#IND"
                                                              : "1.#QNAN";
    std::snprintf(buffer, size, "%s%s", (bits >> 63) != 0 ? "-" : "", name);
    return buffer;
}

const char *timeLocaleName() {
    // The POSIX order for one category; an empty variable counts as unset.
    const char *const variables[] = {"LC_ALL", "LC_TIME", "LANG"};
    for (const char *variable : variables) {
        const char *name = std::getenv(variable);
        if (name != nullptr && name[0] != '\0') return name;
    }
    return "C";
}

// Renders one strftime pattern in the time locale of the environment. A locale object
// is made for each call and freed after it: the process locale is never touched, a
// change of the environment between calls takes effect at once, and there is no
// cached object to keep in step. The rare callers (a page's toLocaleString) make the
// cost of loading it negligible.
static size_t formatInTimeLocale(const char *pattern, const std::tm &fields, char *buffer,
                                 size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    buffer[0] = '\0';
    locale_t timeLocale = newlocale(LC_TIME_MASK, timeLocaleName(), locale_t(0));
    if (timeLocale == locale_t(0)) timeLocale = newlocale(LC_TIME_MASK, "C", locale_t(0));
    if (timeLocale == locale_t(0)) return 0;
    // Rendered apart first: strftime leaves its array undefined when the text does not
    // fit, and the caller's buffer must then hold an empty text.
    char rendered[256];
    size_t length = strftime_l(rendered, sizeof rendered, pattern, &fields, timeLocale);
    freelocale(timeLocale);
    if (length == 0 || length >= size) return 0;
    std::memcpy(buffer, rendered, length + 1);
    return length;
}

size_t formatLocalDate(const std::tm &fields, char *buffer, size_t size) {
    return formatInTimeLocale("%x", fields, buffer, size);
}

size_t formatLocalTime(const std::tm &fields, char *buffer, size_t size) {
    return formatInTimeLocale("%X", fields, buffer, size);
}
