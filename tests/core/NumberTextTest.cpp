// Number texts written and read without the C library on the common paths (integers)
// must be exactly what the library gives: "%.16g" for a number's text, "%lld" for an
// integer's, strtod for a decimal text. Each row is checked against the library.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/StringValue.h"
#include "core/Value.h"
#include "support/EngineFixture.h"

namespace {

using NumberText = EngineTest;

std::string libraryText(double value) {
    char buffer[68];
    snprintf(buffer, sizeof buffer, "%.16g", value);
    return buffer;
}

TEST_F(NumberText, NumberTextsAreWhatPrintfWrites) {
    const double values[] = {
        0.0, -0.0, 1.0, -1.0, 7.0, 10.0, 255.0, -2147483648.0, 2147483647.0, 4294967296.0,
        999999999999999.0, -999999999999999.0, 1e15, -1e15, 1e16, 9007199254740992.0,
        123456789012345.0, 0.5, -0.25, 1.5e3, 3.14159, 1e-7, 1e300, -1e300,
    };
    for (double value : values) {
        SCOPED_TRACE(libraryText(value));
        Value *number = nullptr;
        assignReference(number, newNumber(value));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(std::string(number->toText()), libraryText(value));
        assignReference(number, nullptr);
    }
}

// Infinities and NaN doubles are spelled as the original platform's library did;
// the NaN mark wins over whatever the double holds.
TEST_F(NumberText, NonFiniteNumbersAreTheOriginalLibrarysTextsAndMarkedOnesNaN) {
    struct Row { const char *name; uint64_t bits; bool marked; const char *text; };
    const Row rows[] = {
        {"infinity", 0x7FF0000000000000u, false, "1.#INF"},
        {"negative infinity", 0xFFF0000000000000u, false, "-1.#INF"},
        {"indefinite NaN", 0xFFF8000000000000u, false, "-1.#IND"},
        {"positive indefinite NaN", 0x7FF8000000000000u, false, "1.#IND"},
        {"quiet NaN with a payload", 0x7FF8000000000123u, false, "1.#QNAN"},
        {"signalling NaN", 0xFFF0000000000001u, false, "-1.#SNAN"},
        {"marked", 0x0000000000000000u, true, "NaN"},
        {"marked over an infinity", 0x7FF0000000000000u, true, "NaN"},
        {"marked over a NaN double", 0xFFF8000000000000u, true, "NaN"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        NumberValue number;
        std::memcpy(&number.value, &row.bits, sizeof number.value);
        number.notANumber = row.marked;
        EXPECT_STREQ(number.toText(), row.text);
    }
}

TEST_F(NumberText, IntegerTextsAreWhatPrintfWrites) {
    const int64_t values[] = {0, 1, -1, 9, 10, -10, 2147483647, -2147483647 - 1, INT64_MAX, INT64_MIN};
    for (int64_t value : values) {
        char expected[32];
        snprintf(expected, sizeof expected, "%" PRId64, value);
        SCOPED_TRACE(expected);
        char buffer[INTEGER_TEXT_SIZE];
        EXPECT_STREQ(integerText(value, buffer), expected);
    }
}

TEST_F(NumberText, DecimalTextsReadAsStrtodReadsThem) {
    const char *const texts[] = {
        "0", "-0", "+5", "42", "  42", "000123", "12px", "7e2", "7E2", "1.5", "5.", ".5", "-.5",
        "999999999999999", "9999999999999999", "12345678901234567890", "-123456789012345",
        "3 4", "1e", "2147483648",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        double expected = strtod(text, nullptr);
        double read = decimalToNumber(text);
        EXPECT_EQ(read, expected);
        EXPECT_EQ(std::signbit(read), std::signbit(expected));
    }
}

}  // namespace
