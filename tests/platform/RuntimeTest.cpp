#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/Runtime.h"
#include "support/Calendar.h"
#include "support/Environment.h"

namespace {

using testsupport::daysSinceEpoch;
using testsupport::EnvironmentGuard;

std::tm localFields(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = 0;
    return fields;
}

// The generator written out again from its definition, in 64-bit arithmetic reduced
// modulo 2^32, to compare against.
struct ReferenceGenerator {
    uint64_t seed;
    int32_t next() {
        seed = (seed * 214013u + 2531011u) % 4294967296u;
        return int32_t(seed / 65536u % 32768u);
    }
};

}  // namespace

TEST(RuntimeRandom, StartsFromSeedOneInAFreshProcess) {
    // Other tests reseed the shared generator, so the unseeded start is checked in a
    // process of its own; the death test style that re-runs the binary gives one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ReferenceGenerator reference{1};
            for (int i = 0; i < 100; ++i)
                if (nextRandom() != reference.next()) std::_Exit(1);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(RuntimeRandom, FollowsTheLinearCongruenceFromAnySeed) {
    // The first draws from seed 1 are the well-known sequence of the original library.
    seedRandom(1);
    const int32_t knownFromOne[] = {41, 18467, 6334, 26500, 19169};
    for (int32_t known : knownFromOne) EXPECT_EQ(nextRandom(), known);

    // Seeds that make the product wrap, including the largest, and zero.
    const uint32_t seeds[] = {1, 0, 12345, 0x80000000u, 0xFFFFFFFFu, 1700000000u};
    for (uint32_t seed : seeds) {
        SCOPED_TRACE(seed);
        seedRandom(seed);
        ReferenceGenerator reference{seed};
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(nextRandom(), reference.next()) << "draw " << i;
    }
}

TEST(RuntimeRandom, StaysWithinFifteenBitsAndReachesBothEnds) {
    seedRandom(20260101u);
    int32_t lowest = RANDOM_MAX, highest = 0;
    for (int i = 0; i < 200000; ++i) {
        int32_t drawn = nextRandom();
        ASSERT_GE(drawn, 0);
        ASSERT_LE(drawn, RANDOM_MAX);
        lowest = std::min(lowest, drawn);
        highest = std::max(highest, drawn);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, RANDOM_MAX);
}

TEST(RuntimeTime, CurrentTimeIsTheClockCutToThirtyTwoBits) {
    int64_t before = int64_t(std::time(nullptr));
    int32_t now = currentTime32();
    int64_t after = int64_t(std::time(nullptr));
    // The clock is still below 2^31 today, so the cut value equals the clock itself.
    ASSERT_LT(after, int64_t(INT32_MAX));
    EXPECT_GE(int64_t(now), before);
    EXPECT_LE(int64_t(now), after);
}

TEST(RuntimeTime, AHostSetClockStandsUntilTheRealOneIsAskedForAgain) {
    // Below 2^31 and far from today, so that a real reading cannot pass for it.
    const int32_t chosen[] = {0, 823046400, INT32_MAX};
    for (int32_t seconds : chosen) {
        SCOPED_TRACE(seconds);
        setHostClock(true, seconds);
        EXPECT_EQ(currentTime32(), seconds);
        EXPECT_EQ(currentTime32(), seconds);
    }
    setHostClock(false, 823046400);
    int64_t before = int64_t(std::time(nullptr));
    int32_t now = currentTime32();
    EXPECT_GE(int64_t(now), before);
    EXPECT_LE(int64_t(now), int64_t(std::time(nullptr)));
}

TEST(RuntimeTime, BreaksDownOnlyTimesFromZeroToTheLastSecond) {
    EnvironmentGuard environment;
    EnvironmentGuard::setZone("UTC0");
    struct Row { int32_t seconds; int year, month, day, hour, minute, second, weekDay; };
    const Row rows[] = {
        {0,          1970, 1, 1,  0, 0,  0, 4},
        {951782400,  2000, 2, 29, 0, 0,  0, 2},
        {2147483647, 2038, 1, 19, 3, 14, 7, 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.seconds);
        for (bool local : {false, true}) {
            std::tm fields{};
            ASSERT_TRUE(local ? breakDownLocal(row.seconds, fields) : breakDownUtc(row.seconds, fields));
            EXPECT_EQ(fields.tm_year + 1900, row.year);
            EXPECT_EQ(fields.tm_mon + 1, row.month);
            EXPECT_EQ(fields.tm_mday, row.day);
            EXPECT_EQ(fields.tm_hour, row.hour);
            EXPECT_EQ(fields.tm_min, row.minute);
            EXPECT_EQ(fields.tm_sec, row.second);
            EXPECT_EQ(fields.tm_wday, row.weekDay);
        }
    }
    // A negative time is refused even where the machine's 64-bit time could break it
    // down, and the output is left as it was.
    const int32_t refused[] = {-1, -86400, INT32_MIN};
    for (int32_t seconds : refused) {
        SCOPED_TRACE(seconds);
        std::tm fields{};
        fields.tm_mday = 77;
        EXPECT_FALSE(breakDownUtc(seconds, fields));
        EXPECT_FALSE(breakDownLocal(seconds, fields));
        EXPECT_EQ(fields.tm_mday, 77);
    }
}

TEST(RuntimeTime, LocalBreakDownFollowsTheZone) {
    EnvironmentGuard environment;
    // Time 0 is still the evening before in a zone west of UTC; the original's
    // localtime gave it too.
    EnvironmentGuard::setZone("EST5EDT");
    std::tm fields{};
    ASSERT_TRUE(breakDownLocal(0, fields));
    EXPECT_EQ(fields.tm_year, 69);
    EXPECT_EQ(fields.tm_mday, 31);
    EXPECT_EQ(fields.tm_hour, 19);
    // A zone changed without calling tzset is still honoured.
    EnvironmentGuard::set("TZ", "JST-9");
    ASSERT_TRUE(breakDownLocal(0, fields));
    EXPECT_EQ(fields.tm_year, 70);
    EXPECT_EQ(fields.tm_hour, 9);
}

TEST(RuntimeTime, SameSecondsBreakDownAfreshInEachZone) {
    EnvironmentGuard environment;
    // One time read again and again while the zone changes behind the library: each
    // answer is the zone of the moment, however alike the zone texts look. The long
    // names differ only after their 64th letter.
    const std::string longName(70, 'A');
    const std::string eastThree = longName + "-3";
    const std::string eastFour = longName + "-4";
    struct Row { const char *zone; int hour; };  // zone null: TZ unset, the machine's zone
    const Row rows[] = {
        {"JST-9", 21}, {"JST-9", 21}, {"EST5EDT", 7}, {nullptr, -1}, {"", 12}, {nullptr, -1},
        {eastThree.c_str(), 15}, {eastFour.c_str(), 16}, {eastThree.c_str(), 15}, {"JST-9", 21},
    };
    constexpr int32_t noonUtc = 43200;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.zone != nullptr ? row.zone : "(unset)");
        EnvironmentGuard::set("TZ", row.zone);
        std::tm fields{};
        ASSERT_TRUE(breakDownLocal(noonUtc, fields));
        std::tm expected{};
        tzset();
        std::time_t wide = noonUtc;
        ASSERT_NE(localtime_r(&wide, &expected), nullptr);
        if (row.hour >= 0) {
            EXPECT_EQ(expected.tm_hour, row.hour);
        }
        EXPECT_EQ(fields.tm_hour, expected.tm_hour);
        EXPECT_EQ(fields.tm_mday, expected.tm_mday);
        EXPECT_EQ(fields.tm_isdst, expected.tm_isdst);
    }
}

TEST(RuntimeTime, ZoneIsFoundWhereverTheEnvironmentMovesIt) {
    EnvironmentGuard environment;
    // TZ is looked for where it stood the last time; every way the environment's table
    // changes must still find the TZ of the moment. LOCPATH, guarded too and unread by
    // the time functions, moves TZ and the table's end about. Both are unset first, so
    // that each is appended in the order set.
    EnvironmentGuard::set("TZ", nullptr);
    EnvironmentGuard::set("LOCPATH", nullptr);
    // read: a breakdown follows the step (else the next step comes first).
    struct Step { const char *variable; const char *value; bool read; };
    const Step steps[] = {
        {"LOCPATH", "/nonexistent", true},  // TZ absent, LOCPATH last: the end is after it
        {"TZ", "JST-9", true},              // appended where the end was
        {"TZ", "EST5EDT", true},            // the entry of TZ replaced
        {"LOCPATH", nullptr, true},         // TZ moved down one place
        {"LOCPATH", "/nonexistent", true},  // now after TZ
        {"TZ", nullptr, true},              // TZ gone: LOCPATH moved down, the end with it
        {"LOCPATH", nullptr, false},        // the end moved down ...
        {"TZ", "JST-9", true},              // ... and back: TZ stands where LOCPATH stood
        {"TZ", nullptr, true},
        {"TZ", "EST5EDT", true},            // appended where the end was
    };
    constexpr int32_t noonUtc = 43200;
    for (const Step &step : steps) {
        SCOPED_TRACE(std::string(step.variable) + "=" + (step.value != nullptr ? step.value : "(unset)"));
        EnvironmentGuard::set(step.variable, step.value);
        if (!step.read) continue;
        std::tm fields{};
        ASSERT_TRUE(breakDownLocal(noonUtc, fields));
        tzset();
        std::tm expected{};
        std::time_t wide = noonUtc;
        ASSERT_NE(localtime_r(&wide, &expected), nullptr);
        EXPECT_EQ(fields.tm_hour, expected.tm_hour);
        EXPECT_EQ(fields.tm_isdst, expected.tm_isdst);
    }
    // A zone text written over in place, in an entry the environment keeps.
    static char entry[] = "TZ=JST-9";
    ASSERT_EQ(putenv(entry), 0);
    std::tm fields{};
    ASSERT_TRUE(breakDownLocal(noonUtc, fields));
    EXPECT_EQ(fields.tm_hour, 21);
    std::memcpy(entry, "TZ=UTC0", sizeof "TZ=UTC0");
    ASSERT_TRUE(breakDownLocal(noonUtc, fields));
    EXPECT_EQ(fields.tm_hour, 12);
    // Back to a copy of its own before the guard puts TZ back.
    EnvironmentGuard::set("TZ", "UTC0");
}

TEST(RuntimeTime, MadeLocalTimeBreaksDownToTheNormalisedFields) {
    EnvironmentGuard environment;
    // Around the daylight changes of zones with whole-hour, half-hour and file-based
    // rules, with every daylight flag: skipped and doubled hours included, the
    // fields makeLocalTime normalises are the local breakdown of the time it answers.
    const char *const zones[] = {"EST5EDT", "Europe/London", "Australia/Lord_Howe", "JST-9"};
    struct Day { int year, month, day; };
    const Day days[] = {{1998, 4, 5}, {1998, 10, 25}, {2020, 3, 8}, {2020, 11, 1}, {2021, 4, 4}, {2021, 10, 3}};
    for (const char *zone : zones)
        for (const Day &day : days)
            for (int hour = 0; hour < 4; ++hour)
                for (int minute : {0, 30})
                    for (int isdst : {-1, 0, 1}) {
                        SCOPED_TRACE(std::string(zone) + " " + std::to_string(day.year) + "-" +
                                     std::to_string(day.month) + "-" + std::to_string(day.day) + " " +
                                     std::to_string(hour) + ":" + std::to_string(minute) + " dst " +
                                     std::to_string(isdst));
                        EnvironmentGuard::setZone(zone);
                        std::tm fields = localFields(day.year, day.month, day.day, hour, minute, 0);
                        fields.tm_isdst = isdst;
                        int32_t seconds = makeLocalTime(fields);
                        ASSERT_GE(seconds, 0);
                        std::tm broken{};
                        ASSERT_TRUE(breakDownLocal(seconds, broken));
                        std::tm expected{};
                        std::time_t wide = seconds;
                        ASSERT_NE(localtime_r(&wide, &expected), nullptr);
                        for (const std::tm *got : {&fields, &broken}) {
                            EXPECT_EQ(got->tm_year, expected.tm_year);
                            EXPECT_EQ(got->tm_mon, expected.tm_mon);
                            EXPECT_EQ(got->tm_mday, expected.tm_mday);
                            EXPECT_EQ(got->tm_hour, expected.tm_hour);
                            EXPECT_EQ(got->tm_min, expected.tm_min);
                            EXPECT_EQ(got->tm_sec, expected.tm_sec);
                            EXPECT_EQ(got->tm_wday, expected.tm_wday);
                            EXPECT_EQ(got->tm_yday, expected.tm_yday);
                            EXPECT_EQ(got->tm_isdst, expected.tm_isdst);
                        }
                    }
}

TEST(RuntimeTime, MakesLocalTimeWithinThirtyTwoBits) {
    EnvironmentGuard environment;
    struct Row { const char *zone; int32_t westSeconds; int year, month, day, hour, minute, second; };
    const Row rows[] = {
        {"UTC0",    0,      1970, 1,  1,  0,  0,  0},
        {"UTC0",    0,      2038, 1,  19, 3,  14, 7},
        {"EST5EDT", 18000,  1969, 12, 31, 19, 0,  0},
        {"EST5EDT", 18000,  1998, 1,  5,  10, 20, 30},
        {"JST-9",   -32400, 2000, 2,  29, 23, 59, 59},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.zone) + " " + std::to_string(row.year));
        EnvironmentGuard::setZone(row.zone);
        std::tm fields = localFields(row.year, row.month, row.day, row.hour, row.minute, row.second);
        int64_t expected = daysSinceEpoch(row.year, row.month, row.day) * 86400 + row.hour * 3600 +
                           row.minute * 60 + row.second + row.westSeconds;
        int32_t seconds = makeLocalTime(fields);
        EXPECT_EQ(int64_t(seconds), expected);
        // Round trip: breaking the answer down again gives the same local fields.
        std::tm back{};
        ASSERT_TRUE(breakDownLocal(seconds, back));
        EXPECT_EQ(back.tm_year, fields.tm_year);
        EXPECT_EQ(back.tm_mon, fields.tm_mon);
        EXPECT_EQ(back.tm_mday, fields.tm_mday);
        EXPECT_EQ(back.tm_hour, fields.tm_hour);
        EXPECT_EQ(back.tm_min, fields.tm_min);
        EXPECT_EQ(back.tm_sec, fields.tm_sec);
    }
}

TEST(RuntimeTime, LocalTimeOutsideThirtyTwoBitsIsMinusOne) {
    EnvironmentGuard environment;
    struct Row { const char *zone; int year, month, day, hour, minute, second; };
    const Row rows[] = {
        {"UTC0",    1969, 12, 31, 23, 59, 59},  // one second before the start
        {"UTC0",    2038, 1,  19, 3,  14, 8},   // one second after the end
        {"EST5EDT", 1969, 12, 31, 18, 59, 59},
        {"JST-9",   1970, 1,  1,  8,  0,  0},   // still 1969 in UTC
        {"EST5EDT", 2040, 6,  1,  12, 0,  0},
        {"EST5EDT", 1901, 6,  1,  12, 0,  0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.zone) + " " + std::to_string(row.year));
        EnvironmentGuard::setZone(row.zone);
        std::tm fields = localFields(row.year, row.month, row.day, row.hour, row.minute, row.second);
        fields.tm_wday = 9;  // not a week day: shows whether the fields were rewritten
        EXPECT_EQ(makeLocalTime(fields), -1);
        EXPECT_EQ(fields.tm_year, row.year - 1900);
        EXPECT_EQ(fields.tm_wday, 9);
    }
}

TEST(RuntimeTime, MakeLocalTimeNormalisesFields) {
    EnvironmentGuard environment;
    EnvironmentGuard::setZone("UTC0");
    struct Row { int month, day, hour; int year, normalMonth, normalDay, normalHour, weekDay; };
    const Row rows[] = {
        {13, 1,  0,  1999, 1,  1,  0, 5},  // month 12 (0-based) is January of the next year
        {3,  0,  0,  1998, 2,  28, 0, 6},  // day 0 is the last day of the month before
        {1,  31, 25, 1998, 2,  1,  1, 0},  // hour 25 runs into the next day
        {0,  1,  0,  1997, 12, 1,  0, 1},  // month -1
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.month * 1000 + row.day * 100 + row.hour);
        std::tm fields = localFields(1998, row.month, row.day, row.hour, 0, 0);
        int32_t seconds = makeLocalTime(fields);
        EXPECT_EQ(int64_t(seconds),
                  daysSinceEpoch(row.year, row.normalMonth, row.normalDay) * 86400 + row.normalHour * 3600);
        EXPECT_EQ(fields.tm_year + 1900, row.year);
        EXPECT_EQ(fields.tm_mon + 1, row.normalMonth);
        EXPECT_EQ(fields.tm_mday, row.normalDay);
        EXPECT_EQ(fields.tm_hour, row.normalHour);
        EXPECT_EQ(fields.tm_wday, row.weekDay);
    }
}

TEST(RuntimeTime, ZoneOffsetIsStandardTimeWestOfUtc) {
    EnvironmentGuard environment;
    struct Row { const char *zone; int32_t west; };
    const Row rows[] = {{"EST5EDT", 18000}, {"UTC0", 0}, {"JST-9", -32400}, {"IST-5:30", -19800}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.zone);
        EnvironmentGuard::setZone(row.zone);
        EXPECT_EQ(zoneOffsetSeconds(), row.west);
    }
    // In summer the zone's clocks run daylight time, yet the offset stays standard.
    EnvironmentGuard::setZone("EST5EDT");
    std::tm july = localFields(2020, 7, 1, 12, 0, 0);
    july.tm_isdst = -1;
    ASSERT_NE(makeLocalTime(july), -1);
    EXPECT_GT(july.tm_isdst, 0);
    EXPECT_EQ(zoneOffsetSeconds(), 18000);
    // A change of TZ counts even without the caller's tzset.
    EnvironmentGuard::set("TZ", "PST8PDT");
    EXPECT_EQ(zoneOffsetSeconds(), 28800);
}

TEST(RuntimeParse, ReadsLikeAThirtyTwoBitStrtoul) {
    struct Row { const char *text; int base; uint32_t value; size_t consumed; };
    const Row rows[] = {
        {"4294967295",   0,  4294967295u, 10},
        {"4294967296",   0,  4294967295u, 10},  // saturates instead of wrapping
        {"99999999999999999999999", 10, 4294967295u, 23},  // every digit still consumed
        {"0x1F",         0,  31u,          4},
        {"0X1f",         0,  31u,          4},
        {"0xFFFFFFFF",   0,  4294967295u, 10},
        {"0xFFFFFFFFF",  0,  4294967295u, 11},
        {"0x100000000",  0,  4294967295u, 11},
        {"017",          0,  15u,          3},
        {"019",          0,  1u,           2},  // 9 is no octal digit
        {"037777777777", 0,  4294967295u, 12},
        {"040000000000", 0,  4294967295u, 12},
        {"0",            0,  0u,           1},
        {"-1",           0,  4294967295u,  2},  // the sign applies modulo 2^32
        {"-4294967295",  0,  1u,          11},
        {"-4294967296",  0,  1u,          11},  // saturated first, then negated
        {"+12",          0,  12u,          3},
        {"  12abc",      0,  12u,          4},
        {"\t\n\v\f\r 7", 0,  7u,           7},
        {"12abc",        16, 0x12ABCu,     5},
        {"0x1F",         16, 31u,          4},
        {"zz",           36, 1295u,        2},
        {"777",          8,  511u,         3},
        {"1010",         2,  10u,          4},
        // No digit at all: 0, and the end stays at the very start of the text.
        {"",             0,  0u,           0},
        {"   ",          0,  0u,           0},
        {"abc",          0,  0u,           0},
        {"-",            0,  0u,           0},
        {"- 5",          0,  0u,           0},
        {"0x",           0,  0u,           0},
        {"0xg",          16, 0u,           0},
        {"12",           1,  0u,           0},  // an invalid base reads nothing
        {"12",           37, 0u,           0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string("\"") + row.text + "\" base " + std::to_string(row.base));
        const char *end = nullptr;
        EXPECT_EQ(parseUnsigned32(row.text, &end, row.base), row.value);
        EXPECT_EQ(end, row.text + row.consumed);
        EXPECT_EQ(parseUnsigned32(row.text, nullptr, row.base), row.value);
    }
}

TEST(RuntimeParse, AgreesWithTheHostStrtoulWhereBothAreThirtyTwoBit) {
    // Unsigned texts whose value fits 32 bits read the same as with the host's
    // strtoul, digit for digit, up to the saturation edge.
    const char *const texts[] = {"0", "7", "0777", "08", "0x0", "0xabcdef", "123456789",
                                 "4294967294", "0xFFFFFFFE", "  +42z", "00x5"};
    for (const char *text : texts)
        for (int base : {0, 8, 10, 16}) {
            SCOPED_TRACE(std::string(text) + " base " + std::to_string(base));
            char *hostEnd = nullptr;
            unsigned long expected = std::strtoul(text, &hostEnd, base);
            // The no-digit and past-32-bit cases are pinned in the table above.
            if (hostEnd == text || expected > 4294967295ul) continue;
            const char *end = nullptr;
            EXPECT_EQ(uint64_t(parseUnsigned32(text, &end, base)), uint64_t(expected));
            EXPECT_EQ(end, hostEnd);
        }
}

TEST(RuntimeConvert, TruncatesTowardZeroOrGivesTheMinimum) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Row { double value; int32_t integer; };
    const Row rows[] = {
        {0.0,             0},
        {-0.0,            0},
        {1.9,             1},
        {-1.9,            -1},
        {0.5,             0},
        {2147483647.0,    INT32_MAX},
        {2147483647.9,    INT32_MAX},
        {2147483648.0,    INT32_MIN},
        {-2147483648.0,   INT32_MIN},
        {-2147483648.9,   INT32_MIN},
        {-2147483647.9,   -2147483647},
        {-2147483649.0,   INT32_MIN},
        {4294967296.0,    INT32_MIN},  // would be 0 if the value wrapped
        {4294967297.0,    INT32_MIN},
        {1e300,           INT32_MIN},
        {-1e300,          INT32_MIN},
        {infinity,        INT32_MIN},
        {-infinity,       INT32_MIN},
        {std::nan(""),    INT32_MIN},
        {5e-324,          0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(truncateToInt32(row.value), row.integer);
    }
}

namespace {

double fromBits(uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

TEST(RuntimeFormat, NonFiniteDoublesAreNamedByKindAndSign) {
    struct Row { uint64_t bits; const char *text; };
    const Row rows[] = {
        {0x7FF0000000000000u, "1.#INF"},
        {0xFFF0000000000000u, "-1.#INF"},
        // The quiet NaN of zero payload: what 0/0 and the square root of -1 give.
        {0x7FF8000000000000u, "1.#IND"},
        {0xFFF8000000000000u, "-1.#IND"},
        {0x7FF8000000000001u, "1.#QNAN"},
        {0xFFFC000000000000u, "-1.#QNAN"},
        {0x7FFFFFFFFFFFFFFFu, "1.#QNAN"},
        {0x7FF0000000000001u, "1.#SNAN"},
        {0xFFF4000000000000u, "-1.#SNAN"},
        {0x7FF7FFFFFFFFFFFFu, "1.#SNAN"},
        // Finite doubles next to the non-finite ones stay printf's "%.16g".
        {0x7FEFFFFFFFFFFFFFu, "1.797693134862316e+308"},
        {0xFFEFFFFFFFFFFFFFu, "-1.797693134862316e+308"},
        {0x0000000000000001u, "4.940656458412465e-324"},
        {0x8000000000000000u, "-0"},
        {0x3FF8000000000000u, "1.5"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        char buffer[68];
        EXPECT_EQ(formatDouble(fromBits(row.bits), buffer, sizeof buffer), buffer);
        EXPECT_STREQ(buffer, row.text);
    }
}

TEST(RuntimeFormat, TextThatDoesNotFitIsCutShortAndTerminated) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    formatDouble(fromBits(0xFFF8000000000000u), buffer, 4);
    EXPECT_STREQ(buffer, "-1.");
    EXPECT_EQ(buffer[4], 'x');
    formatDouble(123456.0, buffer, 4);
    EXPECT_STREQ(buffer, "123");
    buffer[0] = 'x';
    formatDouble(1.0, buffer, 0);
    EXPECT_EQ(buffer[0], 'x');
}

namespace {

// A time locale of our own, compiled into a private directory reached through
// LOCPATH, whose date and time texts differ from the "C" ones. The machine running
// the tests need not have any locale installed.
const char tinyLocaleSource[] =
    "comment_char %\n"
    "escape_char /\n"
    "LC_TIME\n"
    "abday \"Sun\";\"Mon\";\"Tue\";\"Wed\";\"Thu\";\"Fri\";\"Sat\"\n"
    "day \"Sunday\";\"Monday\";\"Tuesday\";\"Wednesday\";\"Thursday\";\"Friday\";\"Saturday\"\n"
    "abmon \"Jan\";\"Feb\";\"Mar\";\"Apr\";\"May\";\"Jun\";\"Jul\";\"Aug\";\"Sep\";\"Oct\";\"Nov\";\"Dec\"\n"
    "mon \"January\";\"February\";\"March\";\"April\";\"May\";\"June\";\"July\";\"August\";"
    "\"September\";\"October\";\"November\";\"December\"\n"
    "am_pm \"AM\";\"PM\"\n"
    "d_t_fmt \"%a %d.%m.%Y %H.%M.%S\"\n"
    "d_fmt \"%d.%m.%Y\"\n"
    "t_fmt \"%H.%M.%S\"\n"
    "t_fmt_ampm \"%I.%M.%S %p\"\n"
    "END LC_TIME\n";

// Compiles the locale "xx_TEST" into a fresh directory for one test and removes the
// directory after it. `directory` stays empty when the machine has no locale compiler.
class TestLocale {
public:
    TestLocale() {
        char pattern[] = "/tmp/runtime-locale-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        root = pattern;
        std::string source = root + "/tiny";
        FILE *file = std::fopen(source.c_str(), "w");
        if (file == nullptr) return;
        std::fputs(tinyLocaleSource, file);
        std::fclose(file);
        // localedef warns about the categories left out and exits non-zero for it,
        // so success is judged by the compiled category it leaves behind.
        std::string command = "localedef -c -i '" + source + "' -f ANSI_X3.4-1968 '" + root +
                              "/xx_TEST' >/dev/null 2>&1";
        int status = std::system(command.c_str());
        (void)status;
        struct stat info;
        if (stat((root + "/xx_TEST/LC_TIME").c_str(), &info) == 0) directory = root;
    }
    ~TestLocale() {
        if (root.empty()) return;
        int status = std::system(("rm -rf '" + root + "'").c_str());
        (void)status;
    }
    std::string directory;

private:
    std::string root;
};

std::tm sampleFields() {
    std::tm fields = localFields(2026, 12, 22, 9, 5, 7);
    fields.tm_wday = 2;
    fields.tm_yday = 355;
    return fields;
}

}  // namespace

TEST(RuntimeLocale, TimeLocaleNameFollowsThePosixOrder) {
    EnvironmentGuard environment;
    struct Row { const char *all, *time, *lang, *chosen; };
    const Row rows[] = {
        {"fr_FR", "de_DE", "en_US", "fr_FR"},
        {nullptr, "de_DE", "en_US", "de_DE"},
        {"",      "de_DE", "en_US", "de_DE"},  // an empty variable counts as unset
        {nullptr, nullptr, "en_US", "en_US"},
        {nullptr, "",      "en_US", "en_US"},
        {nullptr, nullptr, nullptr, "C"},
        {"",      "",      "",      "C"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.chosen));
        EnvironmentGuard::set("LC_ALL", row.all);
        EnvironmentGuard::set("LC_TIME", row.time);
        EnvironmentGuard::set("LANG", row.lang);
        EXPECT_STREQ(timeLocaleName(), row.chosen);
    }
}

TEST(RuntimeLocale, CLocaleGivesMonthDayYearAndTwentyFourHours) {
    EnvironmentGuard environment;
    EnvironmentGuard::set("LC_ALL", nullptr);
    EnvironmentGuard::set("LC_TIME", "C");
    std::tm fields = sampleFields();
    char buffer[64];
    EXPECT_EQ(formatLocalDate(fields, buffer, sizeof buffer), 8u);
    EXPECT_STREQ(buffer, "12/22/26");
    EXPECT_EQ(formatLocalTime(fields, buffer, sizeof buffer), 8u);
    EXPECT_STREQ(buffer, "09:05:07");

    // A locale that cannot be loaded falls back to "C" rather than failing.
    EnvironmentGuard::set("LC_TIME", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(formatLocalDate(fields, buffer, sizeof buffer), 8u);
    EXPECT_STREQ(buffer, "12/22/26");
    EXPECT_EQ(formatLocalTime(fields, buffer, sizeof buffer), 8u);
    EXPECT_STREQ(buffer, "09:05:07");
}

namespace {

// Formats the sample in the test locale under three settings of the environment and
// answers 0, or 1 after describing the first mismatch on standard error.
int checkNamedLocale(const std::string &directory) {
    EnvironmentGuard environment;  // put back even here, so the check is safe outside its forked child
    EnvironmentGuard::set("LOCPATH", directory.c_str());
    EnvironmentGuard::set("LANG", nullptr);
    std::string processLocale = std::setlocale(LC_ALL, nullptr);
    std::tm fields = sampleFields();
    struct Row { const char *all, *time; const char *date, *clock; };
    const Row rows[] = {
        {nullptr,   "xx_TEST", "22.12.2026", "09.05.07"},
        {"xx_TEST", "C",       "22.12.2026", "09.05.07"},  // LC_ALL overrides LC_TIME
        {"C",       "xx_TEST", "12/22/26",   "09:05:07"},
    };
    for (const Row &row : rows) {
        EnvironmentGuard::set("LC_ALL", row.all);
        EnvironmentGuard::set("LC_TIME", row.time);
        char date[64], clock[64];
        size_t dateLength = formatLocalDate(fields, date, sizeof date);
        size_t clockLength = formatLocalTime(fields, clock, sizeof clock);
        const char *nowLocale = std::setlocale(LC_ALL, nullptr);
        if (std::strcmp(date, row.date) != 0 || dateLength != std::strlen(row.date) ||
            std::strcmp(clock, row.clock) != 0 || clockLength != std::strlen(row.clock) ||
            processLocale != nowLocale) {
            std::fprintf(stderr, "expected %s %s, got \"%s\" (%zu) \"%s\" (%zu), process locale %s\n",
                         row.date, row.clock, date, dateLength, clock, clockLength, nowLocale);
            return 1;
        }
    }
    return 0;
}

}  // namespace

TEST(RuntimeLocale, UsesTheNamedLocaleWithoutTouchingTheProcessLocale) {
    TestLocale locale;
    if (locale.directory.empty()) GTEST_SKIP() << "no locale compiler on this machine";
    // The C library leaks a few bytes for every locale it loads through LOCPATH, so the
    // checks run in a forked child that ends before the leak checker looks; the
    // locale directory stays the parent's to remove.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(std::_Exit(checkNamedLocale(locale.directory)), ::testing::ExitedWithCode(0), "");
}

TEST(RuntimeLocale, TextThatDoesNotFitGivesZeroAndAnEmptyBuffer) {
    EnvironmentGuard environment;
    EnvironmentGuard::set("LC_ALL", nullptr);
    EnvironmentGuard::set("LC_TIME", "C");
    std::tm fields = sampleFields();
    using Formatter = size_t (*)(const std::tm &, char *, size_t);
    const Formatter formatters[] = {formatLocalDate, formatLocalTime};
    constexpr char guard = '\x5A';
    for (Formatter format : formatters)
        // "12/22/26" and "09:05:07" need 9 bytes: every smaller size must fail cleanly,
        // and the exact size must succeed, without a byte written beyond it.
        for (size_t size = 1; size <= 9; ++size) {
            SCOPED_TRACE(size);
            char buffer[16];
            std::memset(buffer, guard, sizeof buffer);
            size_t written = format(fields, buffer, size);
            if (size < 9) {
                EXPECT_EQ(written, 0u);
                EXPECT_EQ(buffer[0], '\0');
            } else {
                EXPECT_EQ(written, 8u);
                EXPECT_EQ(buffer[8], '\0');
            }
            for (size_t i = size; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], guard) << "byte " << i;
        }
    // A zero size writes nothing at all.
    char untouched = guard;
    EXPECT_EQ(formatLocalDate(fields, &untouched, 0), 0u);
    EXPECT_EQ(untouched, guard);
}
