// builtins/DateClass.h: the Date class: the class object that answers the Date method
// names and renders a date's inner value as GMT text, the body of new Date(...), the
// date text reader and writer, and the method handlers themselves, one row each.
// A time value is a number of milliseconds since 1970-01-01 00:00:00 UTC. Calendar
// work goes through the platform's 32-bit time functions in the local zone of the
// moment (TZ), so a time before 1970 or past 2038 breaks down to nothing: getters then
// answer null, toGMTString the empty text and toLocaleString no value. Components
// given to the constructor, to UTC and to parse are taken as local standard time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>

#include "builtins/BuiltinCall.h"
#include "builtins/ClassObject.h"


// The GMT text is at most 30 characters: "Wed, 31 Dec 2037 23:59:59 GMT" is 29.
inline constexpr size_t GMT_TEXT_SIZE = 31;

class DateClass final : public ClassObject {
public:
    // The GMT text of a date's inner value, or null (the value's own text then serves).
    const char *primitiveText(Value *inner) override;
    Value *getPredefined(int32_t nameIndex) override;
    // Every method read of a date reads here: a predefined name, which hides own
    // properties, is answered from the rows before the general read is entered.
    Value *getKnownProperty(const char *name, int32_t nameIndex, SlotCache *cache) override;
    int32_t typeNumber() override { return JS_TYPE_DATE; }
};

// new Date(...). One argument: a number is the time value, a string is read by
// parseDateText, anything else gives 0. Three or six: timeFromComponents. Any other
// count, or no arguments object: the current time, whose milliseconds are drawn from
// the shared random generator after reseeding it from the clock (so two dates made in
// the same second are equal). The instance's inner value becomes the time value.
void initDateInstance(ObjectValue *instance, ObjectValue *arguments);

// Year, month, day and, from four arguments on, hours, minutes and seconds, as local
// standard time, in milliseconds. A year above 1900 counts from 1900, anything else
// is years since 1900. 0 for fewer than three or more than six arguments (or none),
// -1000 when the fields lie outside the 32-bit time range.
double timeFromComponents(ObjectValue *arguments);

// Seconds of a date text as local standard time: 0 for a null text or one that does
// not fit the accepted shapes, -1 when its fields lie outside the 32-bit range.
// Accepted: [weekday(, | )] day month year [time [zone]] and month day[,] year [time
// [zone]], where weekday is a three-letter abbreviation, month at least the first
// three letters of a month name (either case), time h[:m[:s]] and zone a signed
// -hhmm or hhmm that shifts the fields (a '+' or a zone word is ignored).
int32_t parseDateText(const char *text);

// "Thu, 1 Jan 1970 00:00:00 GMT" for the seconds, written into buffer within size
// bytes. False when the seconds break down to nothing or the text would not fit; the
// buffer then holds the empty text (when size > 0), never a cut one.
bool formatGmtText(int32_t seconds, char *buffer, size_t size);

// The GMT text of a number that is not NaN and whose time breaks down locally, in one
// static buffer that the next call overwrites; null otherwise.
const char *dateText(Value *value);

// The getters and setters of one calendar field (getDate ... getYear, setDate ...
// setSeconds): the handler of each is made from its field, so that the method's row
// below says everything about it. A getter answers the field of the local time; a
// setter puts argument 1 into it, truncated, 0 if negative and at most maximum.
Value *readDateField(BuiltinCall &call, int std::tm::*field);
Value *writeDateField(BuiltinCall &call, int std::tm::*field, int32_t maximum);
template <int std::tm::*field>
Value *dateGetField(BuiltinCall &call) { return readDateField(call, field); }
template <int std::tm::*field, int32_t maximum>
Value *dateSetField(BuiltinCall &call) { return writeDateField(call, field, maximum); }

Value *dateGetTime(BuiltinCall &call);
Value *dateGetTimezoneOffset(BuiltinCall &call);
Value *dateParse(BuiltinCall &call);
// The whole time value, untruncated.
Value *dateSetTime(BuiltinCall &call);
// Years up to 99 count from 1900; anything larger is a full year.
Value *dateSetYear(BuiltinCall &call);
Value *dateToGmtString(BuiltinCall &call);
Value *dateToLocaleString(BuiltinCall &call);
Value *dateUtc(BuiltinCall &call);

// The Date methods; getPredefined answers the method object of the code.
inline constexpr MemberRow dateMemberRows[] = {
    {"getDate",           JS_NAME_GET_DATE,            1064, dateGetField<&std::tm::tm_mday>},
    {"getDay",            JS_NAME_GET_DAY,             1065, dateGetField<&std::tm::tm_wday>},
    {"getHours",          JS_NAME_GET_HOURS,           1066, dateGetField<&std::tm::tm_hour>},
    {"getMinutes",        JS_NAME_GET_MINUTES,         1067, dateGetField<&std::tm::tm_min>},
    {"getMonth",          JS_NAME_GET_MONTH,           1068, dateGetField<&std::tm::tm_mon>},
    {"getSeconds",        JS_NAME_GET_SECONDS,         1069, dateGetField<&std::tm::tm_sec>},
    {"getTime",           JS_NAME_GET_TIME,            1070, dateGetTime},
    {"getTimezoneOffset", JS_NAME_GET_TIMEZONE_OFFSET, 1071, dateGetTimezoneOffset},
    {"getYear",           JS_NAME_GET_YEAR,            1072, dateGetField<&std::tm::tm_year>},
    {"parse",             JS_NAME_PARSE,               1073, dateParse},
    {"setDate",           JS_NAME_SET_DATE,            1074, dateSetField<&std::tm::tm_mday, 31>},
    {"setHours",          JS_NAME_SET_HOURS,           1075, dateSetField<&std::tm::tm_hour, 23>},
    {"setMinutes",        JS_NAME_SET_MINUTES,         1076, dateSetField<&std::tm::tm_min, 59>},
    {"setMonth",          JS_NAME_SET_MONTH,           1077, dateSetField<&std::tm::tm_mon, 11>},
    {"setSeconds",        JS_NAME_SET_SECONDS,         1078, dateSetField<&std::tm::tm_sec, 59>},
    {"setTime",           JS_NAME_SET_TIME,            1079, dateSetTime},
    {"setYear",           JS_NAME_SET_YEAR,            1080, dateSetYear},
    {"toGMTString",       JS_NAME_TO_GMT_STRING,       1081, dateToGmtString},
    {"toLocaleString",    JS_NAME_TO_LOCALE_STRING,    1082, dateToLocaleString},
    {"UTC",               JS_NAME_UTC,                 1083, dateUtc},
};
