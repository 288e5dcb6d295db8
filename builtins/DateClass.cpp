#include "builtins/DateClass.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>

#include "core/StringValue.h"
#include "platform/Ascii.h"
#include "platform/Runtime.h"

namespace {

constexpr const char *weekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char *monthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};

// The date text is read byte by byte with the C locale's classes, so a process locale
// set by the host cannot change which texts are dates.
const char *skipBlanks(const char *cursor) {
    while (isAsciiSpace(*cursor)) ++cursor;
    return cursor;
}

const char *skipDigits(const char *cursor) {
    while (isAsciiDigit(*cursor)) ++cursor;
    return cursor;
}

// The first length characters of text and of word agree, ignoring case. Stops at the
// text's terminator, which matches no letter of a name.
bool startsWithIgnoringCase(const char *text, const char *word, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (text[i] == '\0' || asciiLower(text[i]) != asciiLower(word[i])) return false;
    return true;
}

int32_t clampToInt32(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

// An unsigned field stored into a signed calendar field keeps its bits, so "-5"
// (4294967291) becomes -5, and a date text with a negative field counts back from the
// month or year it names, as the normalising of the fields does with any overflow.
int32_t bitsAsInt32(uint32_t value) {
    return value <= uint32_t(INT32_MAX) ? int32_t(value) : int32_t(int64_t(value) - 4294967296LL);
}

// Years above 1900 are full years; anything else already counts from 1900.
int32_t yearsSince1900(int32_t year) { return year > 1900 ? year - 1900 : year; }

// The day of month at the cursor; false when it is not from 1 to 31.
bool readDay(const char *&cursor, int &day) {
    int32_t number = parseSigned32(cursor);
    if (number < 1 || number > 31) return false;
    day = number;
    cursor = skipDigits(cursor);
    return true;
}

// A word of at least three letters that is the start of a month name; the cursor
// then stands after the word and the blanks behind it.
bool readMonth(const char *&cursor, int &month) {
    const char *wordEnd = cursor;
    while (isAsciiLetter(*wordEnd)) ++wordEnd;
    size_t wordLength = size_t(wordEnd - cursor);
    if (wordLength < 3) return false;
    for (size_t i = 0; i < std::size(monthNames); ++i) {
        if (wordLength > strlen(monthNames[i]) || !startsWithIgnoringCase(cursor, monthNames[i], wordLength))
            continue;
        month = int(i);
        cursor = skipBlanks(wordEnd);
        return true;
    }
    return false;
}

// Up to three unsigned fields separated by colons, each after optional blanks and a
// sign, read as a scan with "%u:%u:%u" would; a field without digits ends the scan
// and it and the fields after it keep their value.
void readClock(const char *text, std::tm &fields) {
    int std::tm::*const targets[] = {&std::tm::tm_hour, &std::tm::tm_min, &std::tm::tm_sec};
    const char *cursor = text;
    for (size_t i = 0; i < std::size(targets); ++i) {
        if (i > 0) {
            if (*cursor != ':') return;
            ++cursor;
        }
        const char *end = cursor;
        uint32_t number = parseUnsigned32(cursor, &end, 10);
        if (end == cursor) return;
        fields.*targets[i] = bitsAsInt32(number);
        cursor = end;
    }
}

// A numeric zone shifts the fields: -0500 takes five hours off, 130 adds one hour and
// thirty minutes. Summed wide and held to 32 bits, so a huge field cannot overflow;
// such a time lies outside the range anyway.
void applyZone(int32_t zone, std::tm &fields) {
    fields.tm_hour = clampToInt32(int64_t(fields.tm_hour) + zone / 100);
    fields.tm_min = clampToInt32(int64_t(fields.tm_min) + zone % 100);
}

// Where a method needs calendar fields: the time value in whole seconds, toward zero.
int32_t secondsOf(double timeValue) { return truncateToInt32(timeValue * 0.001); }

// The receiver's inner value, or null when there is no receiver object or it has none.
Value *innerOf(Value *receiver) {
    if (receiver == nullptr || !receiver->isObject()) return nullptr;
    return static_cast<ObjectValue *>(receiver)->inner;
}

double currentTimeValue() {
    int32_t now = currentTime32();
    // The seed is ten times the clock's seconds, modulo 2^32, computed in doubles: the
    // rounding of 0.01 decides the seed, and with it every Math.random draw that
    // follows a new Date(). Narrowed through 64 bits so a negative clock wraps instead
    // of being undefined.
    double scaled = double(now) * 1000.0 * 0.01;
    seedRandom(uint32_t(uint64_t(int64_t(scaled))));
    // Deliberate: the milliseconds are pseudo-random, but from a seed of the second,
    // so two dates made within one second are equal.
    return double(now) * 1000.0 + double(nextRandom() % 1000);
}

}  // namespace

const char *DateClass::primitiveText(Value *inner) { return dateText(inner); }

Value *DateClass::getPredefined(int32_t nameIndex) { return memberMethod<dateMemberRows>(nameIndex); }

Value *DateClass::getKnownProperty(const char *name, int32_t nameIndex, SlotCache *cache) {
    if (nameIndex >= 0)
        if (Value *predefined = DateClass::getPredefined(nameIndex)) return predefined;
    return readTyped(name, nameIndex, cache);
}

void initDateInstance(ObjectValue *instance, ObjectValue *arguments) {
    if (instance == nullptr) return;
    size_t given = arguments != nullptr ? arguments->properties.count() : 0;
    double timeValue = 0.0;
    if (given == 1) {
        Value *first = arguments->argumentAt(1);
        if (first != nullptr && first->isNumber())
            timeValue = first->toNumber();
        else if (first != nullptr && first->isString())
            timeValue = parseDateText(first->toText()) * 1000.0;
    } else if (given == 3 || given == 6) {
        timeValue = timeFromComponents(arguments);
    } else {
        timeValue = currentTimeValue();
    }
    // A number that cannot be made leaves the instance without inner value.
    if (NumberValue *number = newNumber(timeValue)) instance->setInner(number);
}

double timeFromComponents(ObjectValue *arguments) {
    if (arguments == nullptr) return 0.0;
    size_t given = arguments->properties.count();
    if (given < 3 || given > 6) return 0.0;
    int std::tm::*const targets[] = {&std::tm::tm_year, &std::tm::tm_mon, &std::tm::tm_mday,
                                     &std::tm::tm_hour, &std::tm::tm_min, &std::tm::tm_sec};
    std::tm fields{};
    // The slots walked once, in order, rather than each found from the first.
    ListLink *link = arguments->properties.first();
    for (size_t i = 0; i < given && link != nullptr; ++i, link = nextOf(link)) {
        Value *component = static_cast<PropertySlot *>(link)->value;
        fields.*targets[i] = component != nullptr ? truncateToInt32(component->toNumber()) : 0;
    }
    fields.tm_year = yearsSince1900(fields.tm_year);
    fields.tm_isdst = 0;  // standard time, in summer too
    return makeLocalTime(fields) * 1000.0;
}

int32_t parseDateText(const char *text) {
    if (text == nullptr) return 0;
    std::tm fields{};
    fields.tm_isdst = 0;
    const char *cursor = skipBlanks(text);

    bool dayFirst = isAsciiDigit(*cursor);
    if (!dayFirst) {
        for (const char *weekday : weekdayNames) {
            if (!startsWithIgnoringCase(cursor, weekday, 3)) continue;
            // The weekday is three letters and one separator; "Monday" is no date.
            if (cursor[3] != ',' && !isAsciiSpace(cursor[3])) return 0;
            cursor = skipBlanks(cursor + 4);
            dayFirst = true;
            break;
        }
    }
    if (dayFirst) {
        if (!readDay(cursor, fields.tm_mday)) return 0;
        cursor = skipBlanks(cursor);
        if (!readMonth(cursor, fields.tm_mon)) return 0;
    } else {
        if (!readMonth(cursor, fields.tm_mon)) return 0;
        if (!readDay(cursor, fields.tm_mday)) return 0;
        while (*cursor != '\0' && !isAsciiDigit(*cursor)) ++cursor;  // "Jan 5, 1998"
    }
    fields.tm_year = yearsSince1900(parseSigned32(cursor));
    cursor = skipDigits(cursor);

    if (*cursor != '\0') {
        const char *clock = skipBlanks(cursor);
        readClock(clock, fields);
        // The zone is looked for after the clock's whole word, wherever its scan ended.
        cursor = clock;
        while (*cursor != '\0' && !isAsciiSpace(*cursor)) ++cursor;
        cursor = skipBlanks(cursor);
        if (*cursor == '-' || isAsciiDigit(*cursor)) applyZone(parseSigned32(cursor), fields);
    }
    return makeLocalTime(fields);
}

bool formatGmtText(int32_t seconds, char *buffer, size_t size) {
    if (buffer == nullptr || size == 0) return false;
    buffer[0] = '\0';
    std::tm fields;
    if (!breakDownUtc(seconds, fields)) return false;

    char day[12], year[12], hours[12], minutes[12], secondsText[12];
    char month[4] = {monthNames[fields.tm_mon][0], monthNames[fields.tm_mon][1], monthNames[fields.tm_mon][2], '\0'};
    snprintf(day, sizeof day, "%d", fields.tm_mday);
    snprintf(year, sizeof year, "%d", fields.tm_year + 1900);
    snprintf(hours, sizeof hours, "%02d", fields.tm_hour);
    snprintf(minutes, sizeof minutes, "%02d", fields.tm_min);
    snprintf(secondsText, sizeof secondsText, "%02d", fields.tm_sec);

    struct Piece { const char *text; const char *suffix; };
    const Piece pieces[] = {
        {weekdayNames[fields.tm_wday], ", "},
        {day,                          " "},
        {month,                        " "},
        {year,                         " "},
        {hours,                        ":"},
        {minutes,                      ":"},
        {secondsText,                  " GMT"},
    };
    size_t length = 0;
    for (const Piece &piece : pieces) {
        size_t textLength = strlen(piece.text);
        size_t suffixLength = strlen(piece.suffix);
        // Each piece must leave room for the terminator; a text that does not fit
        // is no text at all, never a cut one.
        if (textLength + suffixLength >= size - length) {
            buffer[0] = '\0';
            return false;
        }
        memcpy(buffer + length, piece.text, textLength);
        memcpy(buffer + length + textLength, piece.suffix, suffixLength);
        length += textLength + suffixLength;
        buffer[length] = '\0';
    }
    return true;
}

const char *dateText(Value *value) {
    if (value == nullptr || !value->isNumber() || value->isNotANumber()) return nullptr;
    int32_t seconds = secondsOf(value->toNumber());
    std::tm local;
    if (!breakDownLocal(seconds, local)) return nullptr;
    // Rebuilt at each use; callers copy it before the next date text is asked for.
    static char gmtText[GMT_TEXT_SIZE];
    if (!formatGmtText(seconds, gmtText, sizeof gmtText)) return nullptr;
    return gmtText;
}

namespace {

// How a setter puts argument 1, truncated and 0 if negative, into its field:
// SET_CLAMPED at most the maximum; SET_YEAR up to 99 as years since 1900 and anything
// larger as a full year.
enum SetRule { SET_CLAMPED, SET_YEAR };

void storeTimeValue(Value *receiver, double timeValue) {
    if (NumberValue *number = newNumber(timeValue)) static_cast<ObjectValue *>(receiver)->setInner(number);
}

Value *setField(BuiltinCall &call, int std::tm::*field, int32_t maximum, SetRule rule) {
    Value *inner = innerOf(call.receiver);
    Value *argument = givenArgument(call, 1);
    if (inner == nullptr || argument == nullptr) return sharedNull();
    int32_t k = truncateToInt32(argument->toNumber());
    if (k < 0) k = 0;
    std::tm fields;
    if (!breakDownLocal(secondsOf(inner->toNumber()), fields)) return sharedNull();
    if (rule == SET_YEAR)
        fields.*field = k <= 99 ? k : k - 1900;
    else
        fields.*field = k < maximum ? k : maximum;
    // The daylight flag stays as the breakdown gave it, and the old value's
    // milliseconds are lost. A time outside the range becomes -1000, as from the
    // constructor.
    storeTimeValue(call.receiver, makeLocalTime(fields) * 1000.0);
    return sharedNull();
}

}  // namespace

Value *readDateField(BuiltinCall &call, int std::tm::*field) {
    Value *inner = innerOf(call.receiver);
    if (inner == nullptr) return nullptr;
    std::tm fields;
    if (!breakDownLocal(secondsOf(inner->toNumber()), fields)) return sharedNull();
    return newNumber(fields.*field);
}

Value *writeDateField(BuiltinCall &call, int std::tm::*field, int32_t maximum) {
    return setField(call, field, maximum, SET_CLAMPED);
}

Value *dateGetTime(BuiltinCall &call) {
    Value *inner = innerOf(call.receiver);
    return inner != nullptr ? newNumber(inner->toNumber()) : nullptr;
}

Value *dateGetTimezoneOffset(BuiltinCall &) {
    // Deliberate: the standard-time offset only, so summer gives the winter value.
    return newNumber(zoneOffsetSeconds() / 60);
}

Value *dateParse(BuiltinCall &call) {
    Value *text = givenArgument(call, 1);
    if (text == nullptr) return sharedNull();
    return newNumber(parseDateText(text->toText()) * 1000.0);
}

Value *dateSetTime(BuiltinCall &call) {
    Value *inner = innerOf(call.receiver);
    Value *argument = givenArgument(call, 1);
    if (inner == nullptr || argument == nullptr) return sharedNull();
    storeTimeValue(call.receiver, argument->toNumber());
    return sharedNull();
}

Value *dateSetYear(BuiltinCall &call) { return setField(call, &std::tm::tm_year, 0, SET_YEAR); }

Value *dateToGmtString(BuiltinCall &call) {
    Value *inner = innerOf(call.receiver);
    if (inner == nullptr) return nullptr;
    const char *text = dateText(inner);
    return newString(text != nullptr ? text : "");
}

Value *dateToLocaleString(BuiltinCall &call) {
    Value *inner = innerOf(call.receiver);
    if (inner == nullptr) return nullptr;
    std::tm fields;
    if (!breakDownLocal(secondsOf(inner->toNumber()), fields)) return nullptr;
    // The platform reads the broken-down fields themselves (full year, month from 1
    // and the rest are its business). The date takes at most 90 bytes with its
    // terminator, whose place then holds the space; the time fills the rest of 100.
    constexpr size_t DATE_PART_SIZE = 90;
    char text[100];
    size_t dateLength = formatLocalDate(fields, text, DATE_PART_SIZE);
    if (dateLength == 0) return nullptr;
    text[dateLength] = ' ';
    size_t used = dateLength + 1;
    if (formatLocalTime(fields, text + used, sizeof text - used) == 0) return nullptr;
    return newString(text);
}

Value *dateUtc(BuiltinCall &call) {
    // Deliberate: the components are local standard time, exactly as for new Date.
    return newNumber(timeFromComponents(call.arguments));
}
