// tests/support/Calendar.h: civil dates counted out by hand, so that the times a test
// expects do not come from the C library whose calendar is under test.
#pragma once
#include <cstdint>

namespace testsupport {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, the month
// counted from 1; negative before 1970.
inline int64_t daysSinceEpoch(int year, int month, int day) {
    auto isLeap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int64_t days = 0;
    for (int y = 1970; y < year; ++y) days += isLeap(y) ? 366 : 365;
    for (int y = year; y < 1970; ++y) days -= isLeap(y) ? 366 : 365;
    for (int m = 1; m < month; ++m) days += monthDays[m - 1] + (m == 2 && isLeap(year));
    return days + day - 1;
}

}  // namespace testsupport
