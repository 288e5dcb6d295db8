/*
 * These tests drive the Date built-in from arguments object to stored time value, and from there
 * to texts and fields. A date is a plain object linked to the Date constructor, and
 * initDateInstance puts a number of milliseconds into its inner value. Methods are then run by
 * numeric code through callByCode, while the parsing and formatting helpers are also called
 * directly. Expected times come from calendar arithmetic of the tests' own, so they do not lean on
 * the code under test. The process time zone is shared state: the fixture fixes it after the
 * engine start, and a test that needs another zone sets it before it reads fields.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "builtins/DateClass.h"
#include "builtins/Dispatch.h"
#include "core/ArrayObject.h"
#include "core/NameTable.h"
#include "core/ObjectValue.h"
#include "core/StringValue.h"
#include "core/Value.h"
#include "interp/FunctionObject.h"
#include "platform/Runtime.h"
#include "support/Calendar.h"
#include "support/EngineFixture.h"
#include "support/Environment.h"
#include "support/Values.h"

namespace {

using testsupport::appendArgument;
using testsupport::argumentsOf;
using testsupport::callByCode;
using testsupport::daysSinceEpoch;
using testsupport::EnvironmentGuard;
using testsupport::Held;
using testsupport::numbersOf;

// A calendar moment with the month counted from 1, as people write it.
struct Civil { int year, month, day, hours, minutes, seconds; };

// Takes the fields as UTC and counts from the epoch: 5 January 1998 10:20:30 is 10231 days, so
// 10231 * 86400 + 37230 = 883995630 seconds, or 883995630000 ms.
double utcMilliseconds(const Civil &c) {
    int64_t seconds = daysSinceEpoch(c.year, c.month, c.day) * 86400 + c.hours * 3600 + c.minutes * 60 + c.seconds;
    // Whole milliseconds of this size are exact in a double, which is why the tests may compare
    // times with EXPECT_EQ instead of a tolerance.
    return double(seconds) * 1000.0;
}

// The same moment read as standard time in a zone that many hours west of UTC.
double standardMilliseconds(const Civil &c, int hoursWest) { return utcMilliseconds(c) + hoursWest * 3600000.0; }

// Expected values are built with this number while the code under test reads the zone set in
// SetUp, so the two have to change together.
constexpr int EST = 5;  // EST5EDT: five hours west in standard time

// The engine started, the zone fixed to EST5EDT, and the Date constructor (code 2008)
// linked to a DateClass in the class table, so that a date instance's text is its
// class's. Whatever the engine start does not provide yet is put in for the test and
// taken out again before the engine stops.
class DateTest : public EngineTest {
protected:
    // The base start comes first, because the rest looks at what it has put into the engine's
    // tables and fills in only what it finds empty.
    void SetUp() override {
        EngineTest::SetUp();
        environment = std::make_unique<EnvironmentGuard>();
        EnvironmentGuard::setZone("EST5EDT");
        // A reference to the table's slot, not a copy of the pointer, so that the assignment below
        // lands in the table itself.
        Value *&classSlot = engine.classObjectTable[JS_TYPE_DATE];
        if (classSlot == nullptr) {
            assignReference(classSlot, new (std::nothrow) DateClass);
            // Remembered so that TearDown empties the slot only when this fixture filled it; a
            // class provided by the engine start stays in place.
            installedClass = true;
        }
        ASSERT_NE(classSlot, nullptr);
        // A constructor the engine already has is shared. Otherwise the fixture makes one for
        // itself and leaves the constructor table as it was.
        Value *existing = engine.constructorTable[JS_TYPE_DATE];
        if (existing != nullptr && existing->isFunction())
            assignReference(constructor, static_cast<FunctionObject *>(existing));
        else
            assignReference(constructor, new (std::nothrow) FunctionObject(CONSTRUCTOR_DATE));
        ASSERT_NE(constructor, nullptr);
    }

    // Undoes SetUp in reverse: the counted constructor and the installed class are let go while
    // the engine still runs, then the environment guard ends, and the engine stops last.
    void TearDown() override {
        assignReference(constructor, nullptr);
        if (installedClass) assignReference(engine.classObjectTable[JS_TYPE_DATE], nullptr);
        environment.reset();
        EngineTest::TearDown();
    }

    // new Date(...) with the given arguments object (may be null).
    ObjectValue *newDate(ObjectValue *arguments) {
        // Takes the steps of a construction by hand: a plain object, the link to the constructor,
        // then the initialisation. The callers put the result into a Held. It is null when no
        // object could be made.
        ObjectValue *instance = newObject();
        if (instance == nullptr) return nullptr;
        // This link is how the instance reaches the Date class for its text; without it toText
        // would not give the GMT form.
        assignReference(instance->constructor, constructor);
        initDateInstance(instance, arguments);
        return instance;
    }

    ObjectValue *newDateOf(std::initializer_list<double> numbers) {
        // Held keeps the arguments object until newDate has returned.
        Held arguments(numbersOf(numbers));
        return newDate(arguments.object());
    }

    // Reads the stored number directly, without going through getTime. A missing inner value is
    // recorded with EXPECT because ASSERT works only in functions returning void. The -1.0 is just
    // a filler, and since setTime(-1) stores the same number, the recorded failure is what tells
    // them apart.
    static double timeOf(const Held &date) {
        Value *inner = date.object()->inner;
        EXPECT_NE(inner, nullptr);
        return inner != nullptr ? inner->toNumber() : -1.0;
    }

    // For calls that must answer a number. A call expected to give a null value or no value at all
    // has to use callByCode directly, since both count as failures here.
    static double numberFrom(int32_t code, Value *receiver, ObjectValue *arguments) {
        Held result(callByCode(code, receiver, arguments));
        EXPECT_NE(result.get(), nullptr);
        if (result.get() == nullptr) return -1.0;
        EXPECT_TRUE(result->isNumber());
        return result->toNumber();
    }

    static std::string textFrom(int32_t code, Value *receiver) {
        Held result(callByCode(code, receiver, nullptr));
        EXPECT_NE(result.get(), nullptr);
        if (result.get() == nullptr) return "<no value>";
        EXPECT_TRUE(result->isString());
        // The pointer belongs to the result, which Held lets go at the end of the function;
        // returning a std::string copies the characters before that happens.
        const char *text = result->toText();
        return text != nullptr ? text : "<null text>";
    }

    // Held by pointer so that the guard can begin after the engine start and end before the engine
    // stops, which a plain member could not do.
    std::unique_ptr<EnvironmentGuard> environment;
    FunctionObject *constructor = nullptr;  // counted
    // True only when SetUp found the class slot empty and filled it.
    bool installedClass = false;
};

// Method codes for callByCode. PARSE and UTC are called here without a receiver, as their input
// comes from the arguments alone.
constexpr int32_t GET_DATE = 1064, GET_DAY = 1065, GET_HOURS = 1066, GET_MINUTES = 1067, GET_MONTH = 1068,
                  GET_SECONDS = 1069, GET_TIME = 1070, GET_TIMEZONE_OFFSET = 1071, GET_YEAR = 1072, PARSE = 1073,
                  SET_DATE = 1074, SET_HOURS = 1075, SET_MINUTES = 1076, SET_MONTH = 1077, SET_SECONDS = 1078,
                  SET_TIME = 1079, SET_YEAR = 1080, TO_GMT_STRING = 1081, TO_LOCALE_STRING = 1082, UTC = 1083;

TEST_F(DateTest, MemberNamesMatchTheNameTableAndTheirCodes) {
    DateClass *dateClass = static_cast<DateClass *>(engine.classObjectTable[JS_TYPE_DATE]);
    for (const MemberRow &row : dateMemberRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(lookupName(row.name, strlen(row.name)), row.nameIndex);
        // Compared by pointer: the class must hand out the same object that methodObject returns
        // for the code, so an equal copy would fail.
        EXPECT_EQ(dateClass->getPredefined(row.nameIndex), methodObject(row.code));
    }
    // Names of other classes, even those every plain object answers, are not members.
    for (const char *name : {"charAt", "toString", "valueOf", "length", "getFullYear"}) {
        SCOPED_TRACE(name);
        // The index is passed on whatever lookupName answers, so a name the table does not know
        // must give null as well.
        int32_t nameIndex = lookupName(name, strlen(name));
        EXPECT_EQ(dateClass->getPredefined(nameIndex), nullptr);
    }
}

// The 999 ms case shows that the text drops the part of a second, and 2147483647000 is the last
// second a signed 32-bit count can hold. Days are written without a leading zero, clock fields
// with one.
TEST_F(DateTest, GmtTextOfAnInstanceAndOfToGmtString) {
    struct Case { double timeValue; const char *text; };
    const Case cases[] = {
        {0.0,                                           "Thu, 1 Jan 1970 00:00:00 GMT"},
        {999.0,                                         "Thu, 1 Jan 1970 00:00:00 GMT"},
        {utcMilliseconds({1998, 1, 5, 10, 20, 30}),     "Mon, 5 Jan 1998 10:20:30 GMT"},
        {utcMilliseconds({1999, 12, 31, 23, 59, 59}),   "Fri, 31 Dec 1999 23:59:59 GMT"},
        {utcMilliseconds({2000, 2, 29, 9, 5, 7}),       "Tue, 29 Feb 2000 09:05:07 GMT"},
        {2147483647000.0,                               "Tue, 19 Jan 2038 03:14:07 GMT"},
    };
    // The same texts are expected in both zones, which shows that the GMT form does not depend on
    // the local one.
    for (const char *zone : {"EST5EDT", "UTC0"}) {
        EnvironmentGuard::setZone(zone);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + c.text);
            Held arguments(numbersOf({c.timeValue}));
            Held date(newDate(arguments.object()));
            ASSERT_NE(date.get(), nullptr);
            // The stored number keeps what the text leaves out: 999 stays 999 although the text
            // shows second 0.
            EXPECT_EQ(timeOf(date), c.timeValue);
            EXPECT_STREQ(date->toText(), c.text);
            EXPECT_EQ(textFrom(TO_GMT_STRING, date.get()), c.text);
        }
    }
}

TEST_F(DateTest, UnrenderableDatesHaveNoGmtTextButKeepTheirNumber) {
    // Before 1970, past the 32-bit seconds, and NaN: the instance's text falls back to
    // its number's own text, and toGMTString answers the empty text.
    Held early(newNumber(-86400000.0));
    // One second past 2147483647, the largest signed 32-bit count.
    Held late(newNumber(2147483648000.0));
    Held notANumber(newNaN());
    for (Value *inner : {early.get(), late.get(), notANumber.get()}) {
        // Copied at once, because number texts are written into one shared buffer and the
        // conversions below may overwrite it.
        std::string ownText = inner->toText();
        SCOPED_TRACE(ownText);
        Held date(newObject());
        assignReference(date.object()->constructor, constructor);
        // The number is set directly instead of through newDate, so the test covers the text alone
        // and not the reading of arguments.
        date.object()->setInner(inner);
        EXPECT_EQ(dateText(inner), nullptr);
        EXPECT_EQ(date->toText(), ownText);
        EXPECT_EQ(textFrom(TO_GMT_STRING, date.get()), "");
    }
    // A class's text is for numbers only.
    Held text(newString("0"));
    // As a number, 0 would give the epoch's text, so the null here comes from the value being a
    // string.
    EXPECT_EQ(engine.classObjectTable[JS_TYPE_DATE]->primitiveText(text.get()), nullptr);
}

// The epoch's text has 28 characters and needs a byte more for its terminator, so sizes 0 to 28
// must fail and 29 is the first that fits.
TEST_F(DateTest, GmtTextNeverPassesItsBuffer) {
    const std::string epoch = "Thu, 1 Jan 1970 00:00:00 GMT";
    for (size_t size = 0; size <= 40; ++size) {
        SCOPED_TRACE(size);
        // Sizes go up to 40, so at least 8 marked bytes lie beyond the stated end and show a write
        // past it.
        char buffer[48];
        memset(buffer, '#', sizeof buffer);
        bool fitted = formatGmtText(0, buffer, size);
        EXPECT_EQ(fitted, size > epoch.size());
        for (size_t i = size; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], '#') << "written at " << i;
        if (fitted) {
            EXPECT_EQ(buffer, epoch);
        } else if (size > 0) {
            // A text that does not fit leaves an empty string, not a cut one. With size 0 not even
            // the terminator may be written, which the check of the marked bytes covers.
            EXPECT_STREQ(buffer, "");
        }
    }
    char buffer[GMT_TEXT_SIZE];
    EXPECT_FALSE(formatGmtText(0, nullptr, sizeof buffer));
    EXPECT_FALSE(formatGmtText(-1, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    // The longest texts of the range fit the 31 bytes the dates use.
    EXPECT_TRUE(formatGmtText(int32_t(utcMilliseconds({2037, 12, 31, 23, 59, 59}) / 1000), buffer, sizeof buffer));
    // 29 characters and the terminator make 30 bytes, because this day has two digits where the
    // epoch's has one.
    EXPECT_STREQ(buffer, "Thu, 31 Dec 2037 23:59:59 GMT");
}

// The year is a full one or counts from 1900, so 98 and 1998 agree and 101 means 2001. Months
// count from 0, and overflow carries over: month 12 of 98 is January 1999, and day 0 of March is
// 28 February. Fractions are cut, so 98.9, 0.7, 5.99 is 5 January 1998.
TEST_F(DateTest, ComponentsAreLocalStandardTime) {
    struct Case { std::vector<double> components; double expected; };
    const Case cases[] = {
        {{98, 0, 5},               standardMilliseconds({1998, 1, 5, 0, 0, 0}, EST)},
        {{1998, 0, 5},             standardMilliseconds({1998, 1, 5, 0, 0, 0}, EST)},
        {{98, 0, 5, 10, 20, 30},   standardMilliseconds({1998, 1, 5, 10, 20, 30}, EST)},
        {{2001, 0, 1},             standardMilliseconds({2001, 1, 1, 0, 0, 0}, EST)},
        {{101, 0, 1},              standardMilliseconds({2001, 1, 1, 0, 0, 0}, EST)},
        {{98, 12, 1},              standardMilliseconds({1999, 1, 1, 0, 0, 0}, EST)},
        {{98, 2, 0},               standardMilliseconds({1998, 2, 28, 0, 0, 0}, EST)},
        {{98.9, 0.7, 5.99},        standardMilliseconds({1998, 1, 5, 0, 0, 0}, EST)},
        // Summer too is standard time: 10:00 EST is 11:00 on the summer clock.
        {{98, 6, 1, 10, 0, 0},     standardMilliseconds({1998, 7, 1, 10, 0, 0}, EST)},
        {{70, 0, 1},               standardMilliseconds({1970, 1, 1, 0, 0, 0}, EST)},
        // Outside the 32-bit range the time is -1 second.
        {{69, 11, 31},             -1000.0},
        {{2040, 0, 1},             -1000.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.components));
        Held arguments(numbersOf({}));
        for (double component : c.components)
            appendArgument(arguments.object(), newNumber(component));
        // Three routes must agree: the helper, the constructor and the UTC method. UTC is held to
        // the same local standard time, so its expected value includes the five hours too.
        EXPECT_EQ(timeFromComponents(arguments.object()), c.expected);
        Held date(newDate(arguments.object()));
        EXPECT_EQ(timeOf(date), c.expected);
        EXPECT_EQ(numberFrom(UTC, nullptr, arguments.object()), c.expected);
    }
    Held summer(newDateOf({98, 6, 1, 10, 0, 0}));
    // 10:00 standard time is 15:00 UTC, which the summer clock, four hours west, shows as 11:00.
    EXPECT_EQ(numberFrom(GET_HOURS, summer.get(), nullptr), 11.0);

    // Other counts are no components at all.
    Held two(numbersOf({98, 0}));
    Held seven(numbersOf({98, 0, 5, 1, 2, 3, 4}));
    // The cast gives the list one element type; a bare nullptr beside the object pointers would
    // not let the compiler deduce it.
    for (ObjectValue *arguments : {static_cast<ObjectValue *>(nullptr), two.object(), seven.object()}) {
        EXPECT_EQ(timeFromComponents(arguments), 0.0);
        EXPECT_EQ(numberFrom(UTC, nullptr, arguments), 0.0);
    }
    // Texts count by their numbers.
    Held texts(argumentsOf({newString("98"), newString("0"), newString("5")}));
    EXPECT_EQ(timeFromComponents(texts.object()), standardMilliseconds({1998, 1, 5, 0, 0, 0}, EST));
}

// A number is stored unchanged, with its fraction and sign. A string goes through the date parser,
// so "12345" gives 0 and not 12345. Other values give 0 as well, even true, whose number would be
// 1.
TEST_F(DateTest, OneArgumentIsATimeValueOrADateText) {
    const double january5 = standardMilliseconds({1998, 1, 5, 0, 0, 0}, EST);
    struct Case { const char *label; Value *argument; double expected; };
    const Case cases[] = {
        {"number",           newNumber(12345.5),         12345.5},
        {"negative number",  newNumber(-5000.0),         -5000.0},
        {"date text",        newString("5 Jan 1998"),    january5},
        {"no date text",     newString("x"),             0.0},
        {"digits only",      newString("12345"),         0.0},
        {"boolean",          sharedBoolean(true),        0.0},
        {"object",           newObject(),                0.0},
        {"null",             sharedNull(),               0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Held arguments(argumentsOf({c.argument}));
        Held date(newDate(arguments.object()));
        EXPECT_EQ(timeOf(date), c.expected);
    }
    Held byText(argumentsOf({newString("5 Jan 1998")}));
    Held fromText(newDate(byText.object()));
    Held fromComponents(newDateOf({98, 0, 5}));
    Held fromFullYear(newDateOf({1998, 0, 5}));
    // A text, a short year and a full year that name the same day must lead to the same stored
    // number.
    EXPECT_EQ(timeOf(fromText), timeOf(fromComponents));
    EXPECT_EQ(timeOf(fromFullYear), timeOf(fromComponents));
}

TEST_F(DateTest, OtherCountsGiveTheCurrentTimeAndReseedTheGenerator) {
    Held none(numbersOf({}));
    Held two(numbersOf({98, 0}));
    Held four(numbersOf({98, 0, 5, 10}));
    Held five(numbersOf({98, 0, 5, 10, 20}));
    Held seven(numbersOf({98, 0, 5, 10, 20, 30, 0}));
    struct Case { const char *label; ObjectValue *arguments; };
    const Case cases[] = {
        {"no arguments object", nullptr}, {"0", none.object()},  {"2", two.object()},
        {"4", four.object()},              {"5", five.object()}, {"7", seven.object()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The clock is read on both sides of the construction. The date may fall anywhere in the
        // seconds between, and as its milliseconds run up to 999, the upper bound is the start of
        // the second after the later reading.
        int32_t before = currentTime32();
        Held date(newDate(c.arguments));
        int32_t after = currentTime32();
        // Has to be drawn right after the construction: the seedRandom call below resets the
        // generator, and a draw in between would shift the sequence.
        int32_t drawnNext = nextRandom();
        double value = timeOf(date);
        EXPECT_GE(value, before * 1000.0);
        EXPECT_LT(value, (after + 1) * 1000.0);

        // The milliseconds are the first draw after seeding with ten times the
        // second, and the generator goes on from there.
        int64_t second = int64_t(value / 1000.0);
        // Repeats the seeding. The product is formed in 64 bits and then cut to 32, so second
        // 885000000 gives 8850000000, which becomes the seed 260065408.
        seedRandom(uint32_t(second * 10));
        int32_t firstDraw = nextRandom();
        EXPECT_EQ(value, second * 1000.0 + firstDraw % 1000);
        // The constructor took the first draw for the milliseconds, so the number drawn after it
        // must be the second of the same sequence.
        EXPECT_EQ(drawnNext, nextRandom());
    }
}

// The milliseconds follow from a seed made of the second, so two dates of one second get the same
// ones and not two random values.
TEST_F(DateTest, TwoDatesWithinOneSecondAreEqual) {
    bool compared = false;
    // A second may turn between the two; then try again.
    for (int attempt = 0; attempt < 5 && !compared; ++attempt) {
        int32_t before = currentTime32();
        Held first(newDate(nullptr));
        Held second(newDate(nullptr));
        // The clock has moved on, so the dates may belong to different seconds and prove nothing
        // about each other.
        if (currentTime32() != before) continue;
        EXPECT_EQ(timeOf(first), timeOf(second));
        compared = true;
    }
    // Without this the test would pass even if each attempt had been skipped.
    EXPECT_TRUE(compared);
}

// A trailing zone number is read as hours and minutes and added to the clock: 10:20:30 with 130
// becomes 11:50:30, and 10:00 with -0500 becomes 05:00. A zone written as GMT or with a plus sign
// leaves the clock alone. The weekday is not compared with the date, since "Sat,5 Jan 1998" is
// accepted for a Monday, and 31 February runs on to 3 March.
TEST_F(DateTest, ParseReadsEveryAcceptedShape) {
    struct Case { const char *text; Civil expected; };
    const Case cases[] = {
        {"Mon, 5 Jan 1998 10:20:30",      {1998, 1, 5, 10, 20, 30}},
        {"Mon 5 Jan 1998",                {1998, 1, 5, 0, 0, 0}},
        {"5 January 98",                  {1998, 1, 5, 0, 0, 0}},
        {"Jan 5, 1998 10:20",             {1998, 1, 5, 10, 20, 0}},
        {"Jan 5, 1998 10:20:30",          {1998, 1, 5, 10, 20, 30}},
        {"January 5 1998 10:20:30 -0100", {1998, 1, 5, 9, 20, 30}},
        {"5 Jan 1998 10:00 -0500",        {1998, 1, 5, 5, 0, 0}},
        {"5 Jan 1998 10:20:30 130",       {1998, 1, 5, 11, 50, 30}},
        {"5 Jan 1998 10:00 GMT",          {1998, 1, 5, 10, 0, 0}},
        {"5 Jan 1998 10:00 +0500",        {1998, 1, 5, 10, 0, 0}},
        {"5 Jan 1998 10",                 {1998, 1, 5, 10, 0, 0}},
        {"5 Jan 1998 10:x",               {1998, 1, 5, 10, 0, 0}},
        // The zone is looked for after the clock's first word, although the clock's
        // scan may have read on past a blank: "20" is both minutes and zone here.
        {"5 Jan 1998 10: 20",             {1998, 1, 5, 10, 40, 0}},
        {"  mon, 5 JAN 1998",             {1998, 1, 5, 0, 0, 0}},
        {"Sat,5 Jan 1998",                {1998, 1, 5, 0, 0, 0}},
        {"janu 5 1998",                   {1998, 1, 5, 0, 0, 0}},
        {"Dec 31 99 23:59:59",            {1999, 12, 31, 23, 59, 59}},
        {"Feb 29 2000",                   {2000, 2, 29, 0, 0, 0}},
        {"31 Feb 1998",                   {1998, 3, 3, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The clock is taken as the local zone's standard time even where the text says GMT.
        double expected = standardMilliseconds(c.expected, EST);
        // parseDateText returns 32-bit seconds; multiplying by a double avoids the overflow an
        // integer product would have.
        EXPECT_EQ(parseDateText(c.text) * 1000.0, expected);
        Held arguments(argumentsOf({newString(c.text)}));
        EXPECT_EQ(numberFrom(PARSE, nullptr, arguments.object()), expected);
    }
    Held zoned(argumentsOf({newString("5 Jan 1998 10:00 -0500")}));
    Held components(numbersOf({98, 0, 5, 5, 0, 0}));
    Held date(newDate(components.object()));
    EXPECT_EQ(numberFrom(PARSE, nullptr, zoned.object()), numberFrom(GET_TIME, date.get(), nullptr));
}

// Two answers are told apart: 0 for a text of the wrong shape, and -1 for one that fits but names
// a time outside the range. The parse method turns them into 0 and -1000 ms.
TEST_F(DateTest, ParseRejectsTextsOutsideTheShapes) {
    struct Case { const char *text; int32_t seconds; };
    const Case cases[] = {
        {"Monday, 5 Jan 1998", 0},
        {"Mon5 Jan 1998",      0},
        {"Monx 5 Jan 1998",    0},
        {"Mon-5 Jan 1998",     0},
        {"5 Ju 1998",          0},
        {"Janx 5 1998",        0},
        {"Januaryy 5 1998",    0},
        {"0 Jan 1998",         0},
        {"32 Jan 1998",        0},
        {"Jan 32 1998",        0},
        {"-5 Jan 1998",        0},
        {"5 1998",             0},
        {"",                   0},
        {"x",                  0},
        // Shapes that fit but lie outside the 32-bit range.
        {"5 Jan 2040",         -1},
        {"5 Jan 1969",         -1},
        {"Jan 5",              -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseDateText(c.text), c.seconds);
        Held arguments(argumentsOf({newString(c.text)}));
        EXPECT_EQ(numberFrom(PARSE, nullptr, arguments.object()), c.seconds * 1000.0);
    }
    EXPECT_EQ(parseDateText(nullptr), 0);
    Held noValue(callByCode(PARSE, nullptr, nullptr));
    ASSERT_NE(noValue.get(), nullptr);
    // With no argument the method returns a value that is null, not a null pointer, so the pointer
    // is checked before the kind.
    EXPECT_TRUE(noValue->isNull());
    Held empty(numbersOf({}));
    Held stillNoValue(callByCode(PARSE, nullptr, empty.object()));
    ASSERT_NE(stillNoValue.get(), nullptr);
    EXPECT_TRUE(stillNoValue->isNull());
}

TEST_F(DateTest, ParseStopsAtTheEndOfEveryPrefix) {
    // Each prefix sits in a buffer of exactly its size, so a read past its end shows
    // under the address sanitizer. Every prefix is no date, out of range, or a time on
    // the day the whole text names.
    const double dayStart = standardMilliseconds({1998, 1, 5, 0, 0, 0}, EST) / 1000.0;
    for (const char *whole : {"January 5 1998 10:20:30 -0100", "Mon, 5 Jan 1998 10:20:30", "Jan 5, 98 1:2:3 +5"}) {
        // The bound includes the full length, so the whole text is tried as well as its prefixes,
        // beginning with the empty one.
        for (size_t cut = 0; cut <= strlen(whole); ++cut) {
            std::string prefix(whole, cut);
            SCOPED_TRACE(prefix);
            // One byte for each character kept and one for the terminator, so the first byte read
            // too far is already outside the allocation.
            std::unique_ptr<char[]> exact(new char[cut + 1]);
            memcpy(exact.get(), whole, cut);
            exact[cut] = '\0';
            int32_t seconds = parseDateText(exact.get());
            if (seconds == 0 || seconds == -1) continue;
            EXPECT_GE(seconds, dayStart);
            EXPECT_LT(seconds, dayStart + 86400);
        }
    }
}

// Months count from 0, weekdays from Sunday as 0, and years from 1900, so the year 2000 reads as
// 100 and its first day, a Saturday, as 6.
TEST_F(DateTest, GettersReadLocalFields) {
    Held date(newDateOf({98, 0, 5, 10, 20, 30}));  // a Monday
    struct Case { int32_t code; double expected; };
    const Case cases[] = {
        {GET_DATE, 5},   {GET_DAY, 1},      {GET_HOURS, 10}, {GET_MINUTES, 20},
        {GET_MONTH, 0},  {GET_SECONDS, 30}, {GET_YEAR, 98},
        {GET_TIME, standardMilliseconds({1998, 1, 5, 10, 20, 30}, EST)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(numberFrom(c.code, date.get(), nullptr), c.expected);
    }
    Held millennium(newDateOf({2000, 0, 1}));
    EXPECT_EQ(numberFrom(GET_YEAR, millennium.get(), nullptr), 100.0);
    EXPECT_EQ(numberFrom(GET_DAY, millennium.get(), nullptr), 6.0);

    // The fields are the zone's: the same moment is 15:20 in UTC.
    EnvironmentGuard::setZone("UTC0");
    // The date is not rebuilt: its stored number stays the same, and the getter breaks it down
    // anew in the zone of the moment.
    EXPECT_EQ(numberFrom(GET_HOURS, date.get(), nullptr), 15.0);

    // Without a receiver object, or one without inner value, there is no value.
    Held plain(newObject());
    Held number(newNumber(0));
    for (Value *receiver : {static_cast<Value *>(nullptr), plain.get(), number.get()})
        for (const Case &c : cases) {
            SCOPED_TRACE(c.code);
            // Here the result is a null pointer, so there is nothing to hold. A date whose fields
            // cannot be read answers a null value instead.
            EXPECT_EQ(callByCode(c.code, receiver, nullptr), nullptr);
        }
}

// The stored number stays readable through getTime, but the moment cannot be broken into fields.
// The answers then differ by method: field getters give a null value, toGMTString an empty text,
// toLocaleString no value at all.
TEST_F(DateTest, DatesBefore1970KeepOnlyTheirTime) {
    Held arguments(numbersOf({-86400000.0}));
    Held date(newDate(arguments.object()));
    for (int32_t code : {GET_DATE, GET_DAY, GET_HOURS, GET_MINUTES, GET_MONTH, GET_SECONDS, GET_YEAR}) {
        SCOPED_TRACE(code);
        Held result(callByCode(code, date.get(), nullptr));
        ASSERT_NE(result.get(), nullptr);
        EXPECT_TRUE(result->isNull());
    }
    EXPECT_EQ(textFrom(TO_GMT_STRING, date.get()), "");
    EXPECT_EQ(callByCode(TO_LOCALE_STRING, date.get(), nullptr), nullptr);
    EXPECT_EQ(numberFrom(GET_TIME, date.get(), nullptr), -86400000.0);
    // A setter needs the fields, so it changes nothing.
    Held hours(numbersOf({5}));
    Held result(callByCode(SET_HOURS, date.get(), hours.object()));
    ASSERT_NE(result.get(), nullptr);
    EXPECT_TRUE(result->isNull());
    // A setter answers null on success too, so only the unchanged time shows that this call did
    // nothing.
    EXPECT_EQ(timeOf(date), -86400000.0);
}

// Fields are clamped, not carried over: 75 minutes become 59, and month 14 becomes December. The
// day's lower bound is 0, so setDate(0) and setDate(-3) both give the last day of February. Years
// have no such clamp, so 5000 leaves the range and gives -1000, and setTime stores its number as
// it is.
TEST_F(DateTest, SettersClampTheirFieldAndKeepTheRest) {
    // 15 March 1998 lies in standard time, so the clamped fields read back as given.
    const Civil start = {1998, 3, 15, 10, 20, 30};
    struct Case { const char *label; int32_t code; double argument; double expected; };
    const Case cases[] = {
        {"setHours(30)",     SET_HOURS,   30,        standardMilliseconds({1998, 3, 15, 23, 20, 30}, EST)},
        {"setHours(-5)",     SET_HOURS,   -5,        standardMilliseconds({1998, 3, 15, 0, 20, 30}, EST)},
        {"setHours(7.9)",    SET_HOURS,   7.9,       standardMilliseconds({1998, 3, 15, 7, 20, 30}, EST)},
        {"setMinutes(75)",   SET_MINUTES, 75,        standardMilliseconds({1998, 3, 15, 10, 59, 30}, EST)},
        {"setSeconds(99)",   SET_SECONDS, 99,        standardMilliseconds({1998, 3, 15, 10, 20, 59}, EST)},
        {"setSeconds(0)",    SET_SECONDS, 0,         standardMilliseconds({1998, 3, 15, 10, 20, 0}, EST)},
        {"setMonth(-1)",     SET_MONTH,   -1,        standardMilliseconds({1998, 1, 15, 10, 20, 30}, EST)},
        {"setMonth(14)",     SET_MONTH,   14,        standardMilliseconds({1998, 12, 15, 10, 20, 30}, EST)},
        {"setDate(0)",       SET_DATE,    0,         standardMilliseconds({1998, 2, 28, 10, 20, 30}, EST)},
        {"setDate(-3)",      SET_DATE,    -3,        standardMilliseconds({1998, 2, 28, 10, 20, 30}, EST)},
        {"setDate(40)",      SET_DATE,    40,        standardMilliseconds({1998, 3, 31, 10, 20, 30}, EST)},
        {"setYear(97)",      SET_YEAR,    97,        standardMilliseconds({1997, 3, 15, 10, 20, 30}, EST)},
        {"setYear(1997)",    SET_YEAR,    1997,      standardMilliseconds({1997, 3, 15, 10, 20, 30}, EST)},
        {"setYear(2000)",    SET_YEAR,    2000,      standardMilliseconds({2000, 3, 15, 10, 20, 30}, EST)},
        {"setYear(5000)",    SET_YEAR,    5000,      -1000.0},
        {"setTime(12345.5)", SET_TIME,    12345.5,   12345.5},
        {"setTime(-1)",      SET_TIME,    -1,        -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The start carries 500 ms, which every field setter drops.
        Held startArguments(numbersOf({standardMilliseconds(start, EST) + 500.0}));
        // A fresh date for each row, so that one setter's effect does not carry into the next.
        Held date(newDate(startArguments.object()));
        Held arguments(numbersOf({c.argument}));
        Held result(callByCode(c.code, date.get(), arguments.object()));
        ASSERT_NE(result.get(), nullptr);
        EXPECT_TRUE(result->isNull());
        EXPECT_EQ(timeOf(date), c.expected);
    }

    // Without argument or receiver, nothing changes and the answer is still null.
    Held date(newDateOf({98, 2, 15, 10, 20, 30}));
    double before = timeOf(date);
    Held none(numbersOf({}));
    Held plain(newObject());
    Held hours(numbersOf({5}));
    struct Call { const char *label; Value *receiver; ObjectValue *arguments; };
    const Call calls[] = {
        {"no arguments object", date.get(), nullptr},
        {"no argument",         date.get(), none.object()},
        {"no receiver",         nullptr,    hours.object()},
        {"no inner value",      plain.get(), hours.object()},
    };
    for (const Call &call : calls) {
        SCOPED_TRACE(call.label);
        Held result(callByCode(SET_HOURS, call.receiver, call.arguments));
        ASSERT_NE(result.get(), nullptr);
        EXPECT_TRUE(result->isNull());
        EXPECT_EQ(timeOf(date), before);
        // A setter must not give an inner value to an object that had none.
        EXPECT_EQ(plain.object()->inner, nullptr);
    }
}

TEST_F(DateTest, SettersKeepTheSummerFlagOfTheBreakdown) {
    // Built as standard time the date reads 11:00 on the summer clock; setHours(10)
    // keeps the summer flag, so it then reads 10:00 (14:00 UTC).
    Held date(newDateOf({98, 6, 1, 10, 0, 0}));
    Held hours(numbersOf({10}));
    Held result(callByCode(SET_HOURS, date.get(), hours.object()));
    EXPECT_EQ(numberFrom(GET_HOURS, date.get(), nullptr), 10.0);
    // Written in UTC because standardMilliseconds would count the hour as standard time and give
    // 15:00 UTC.
    EXPECT_EQ(timeOf(date), utcMilliseconds({1998, 7, 1, 14, 0, 0}));
}

// The July date still gives 300 and not the 240 of summer time, and the rows without a receiver
// show that the date plays no part. Zones east of UTC come out negative: five and a half hours
// east is -(5 * 60 + 30) = -330.
TEST_F(DateTest, TimezoneOffsetIsTheStandardOffsetInMinutes) {
    Held july(newDateOf({98, 6, 15}));
    struct Case { const char *zone; Value *receiver; double minutes; };
    const Case cases[] = {
        {"EST5EDT", july.get(), 300},
        {"EST5EDT", nullptr,    300},
        {"PST8PDT", july.get(), 480},
        {"UTC0",    july.get(), 0},
        {"<+0530>-5:30", nullptr, -330},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zone);
        EnvironmentGuard::setZone(c.zone);
        EXPECT_EQ(numberFrom(GET_TIMEZONE_OFFSET, c.receiver, nullptr), c.minutes);
    }
}

TEST_F(DateTest, LocaleStringIsTheDateASpaceAndTheTime) {
    // The date and time formats follow the locale, so it is fixed before anything is formatted;
    // the literal text below holds for the C locale.
    EnvironmentGuard::set("LC_ALL", "C");
    EnvironmentGuard::set("LC_TIME", "C");
    Held date(newDateOf({98, 0, 5, 10, 20, 30}));
    std::tm fields;
    ASSERT_TRUE(breakDownLocal(int32_t(timeOf(date) / 1000.0), fields));
    char datePart[90], timePart[100];
    ASSERT_GT(formatLocalDate(fields, datePart, sizeof datePart), 0u);
    ASSERT_GT(formatLocalTime(fields, timePart, sizeof timePart), 0u);
    std::string text = textFrom(TO_LOCALE_STRING, date.get());
    EXPECT_EQ(text, std::string(datePart) + " " + timePart);
    // The check above builds its text with the same formatting helpers, so it would miss a mistake
    // they share; the literal would not.
    EXPECT_EQ(text, "01/05/98 10:20:30");

    Held plain(newObject());
    // Without a receiver or an inner value both text methods return a null pointer, unlike the
    // empty text toGMTString gives for a date it cannot render.
    EXPECT_EQ(callByCode(TO_LOCALE_STRING, nullptr, nullptr), nullptr);
    EXPECT_EQ(callByCode(TO_LOCALE_STRING, plain.get(), nullptr), nullptr);
    EXPECT_EQ(callByCode(TO_GMT_STRING, nullptr, nullptr), nullptr);
    EXPECT_EQ(callByCode(TO_GMT_STRING, plain.get(), nullptr), nullptr);
}

}  // namespace
