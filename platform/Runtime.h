// platform/Runtime.h: the C runtime as the engine's original 32-bit platform had it.
// The engine calls these instead of the host C library wherever the two differ:
// a 15-bit random generator, 32-bit time, a 32-bit strtoul and atoi, a fault-free truncation
// of doubles to 32-bit integers, the text of a double, and the locale's short date
// and time texts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>

// Linear congruential generator of the original library: 0 to 32767.
void seedRandom(uint32_t seed);
int32_t nextRandom();
constexpr int32_t RANDOM_MAX = 32767;

// 32-bit seconds since 1970 (UTC). A time outside 0 to 2147483647 breaks down to
// nothing (false, out unchanged); makeLocalTime answers -1 for a local time outside
// that range and then leaves the fields unchanged. All follow the TZ of the moment.
int32_t currentTime32();                 // the clock's low 32 bits, as the original kept it
// From now on currentTime32 answers seconds (hostSet), or the real clock again.
void setHostClock(bool hostSet, int32_t seconds);
bool breakDownLocal(int32_t seconds, std::tm &out);
bool breakDownUtc(int32_t seconds, std::tm &out);
int32_t makeLocalTime(std::tm &fields);  // normalises fields as mktime does
int32_t zoneOffsetSeconds();             // seconds west of UTC, standard time

// strtoul of a 32-bit unsigned long: saturates at 4294967295, and a '-' then negates
// modulo 2^32 (so "-1" and "-4294967295" give 4294967295 and 1, "-4294967296" gives 1).
// end (may be null) is set after the last digit, or to text when there is no digit.
uint32_t parseUnsigned32(const char *text, const char **end, int base);

// atoi as the original library had it: blanks, one sign, decimal digits, and the
// 32-bit limits instead of overflow. Reads no further than the digits.
int32_t parseSigned32(const char *text);

// The conversion of a double to a 32-bit signed integer, toward zero: values outside
// the range, and NaN, give -2147483648, as the original conversion did. Inline: every
// integer operator of a script converts its operands with it.
inline int32_t truncateToInt32(double value) {
    // The open bounds admit exactly the doubles whose truncation fits; NaN fails
    // both comparisons. Only an in-range double ever reaches the conversion.
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
    return int32_t(value);
}

// "%.16g" of a double as the original library wrote it, into buffer within size
// bytes, terminated (cut short when it does not fit); answers buffer. Finite doubles
// are as printf writes them here. The infinities are 1.#INF and -1.#INF; a NaN keeps
// its sign and is named by its kind: 1.#IND for a quiet NaN whose payload is zero (the
// one invalid operations give), 1.#QNAN for any other quiet NaN, 1.#SNAN for a
// signalling one.
const char *formatDouble(double value, char *buffer, size_t size);

// The user's short date ("12/22/26" style of LC_TIME) and time of day, written into
// buffer within size bytes, terminated. Answers the characters written, 0 when the
// text does not fit or the locale cannot render it (the buffer then holds "").
// The locale is the one timeLocaleName gives, or "C" when that cannot be loaded; the
// process locale is never changed.
size_t formatLocalDate(const std::tm &fields, char *buffer, size_t size);
size_t formatLocalTime(const std::tm &fields, char *buffer, size_t size);

// The name of the user's time locale: LC_ALL, else LC_TIME, else LANG (an empty one
// counts as unset), else "C". Points into the environment; valid until it changes.
const char *timeLocaleName();
