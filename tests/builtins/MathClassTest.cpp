/*
 * Runs the Math methods through their codes and reads the constants of MathClass and NumberClass,
 * checking both the numbers and which value object comes back. A test gives a method's name,
 * codeOf finds its code in mathMemberRows, and callMath runs it with an argument array or with
 * null. Computed results are new values with one count, while a marked NaN argument comes back as
 * the same object. The random tests share the engine's seeded flag and the generator's state, so
 * the order of seeding and drawing matters in them. The last tests compare the member tables with
 * the name table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "builtins/MathClass.h"
#include "builtins/Dispatch.h"
#include "core/ArrayObject.h"
#include "core/NameTable.h"
#include "core/StringValue.h"
#include "core/Value.h"
#include "platform/Runtime.h"
#include "support/EngineFixture.h"
#include "support/Values.h"

namespace {

using testsupport::ArgumentList;
using testsupport::Held;

// Runs a Math method, which has no receiver. A stored number is copied into its
// slot, so the value a handler sees is the list's argument(n), not the one added.
Value *callMath(int32_t code, ObjectValue *arguments) { return testsupport::callByCode(code, nullptr, arguments); }

int32_t codeOf(const char *name) {
    for (const MemberRow &row : mathMemberRows)
        if (strcmp(row.name, name) == 0) return row.code;
    // The failure is recorded without stopping, since a function that returns a value cannot use
    // the fatal macros. The caller goes on with code 0.
    ADD_FAILURE() << "no row for " << name;
    return 0;
}

// The two lists let the NaN and the missing-argument tests cover each method by its number of
// arguments. The method random takes none, so it is in neither list.
const char *const oneArgumentNames[] = {"abs", "acos", "asin", "atan", "ceil", "cos", "exp",
                                        "floor", "log", "round", "sin", "sqrt", "tan"};
const char *const twoArgumentNames[] = {"max", "min", "pow"};

// The first draw of the generator after seeding it with this seed.
int32_t firstDrawAfter(uint32_t seed) {
    // This resets the generator and uses up one draw. A test that wants the handler to make the
    // same draw must seed again afterwards.
    seedRandom(seed);
    return nextRandom();
}

// The factors are 1/32767 and 1/2147483647. The comparison has to be strict: 32767 on the first
// scale would give 1, which is outside the range, so it moves to the second.
double scaledDraw(int32_t drawn) { return drawn < 32767 ? drawn * 3.051850947599719e-05 : drawn * 4.656612875245797e-10; }

class MathClassTest : public EngineTest {};

}  // namespace

TEST_F(MathClassTest, OneArgumentFunctionsGiveNewNumbers) {
    const double pi = std::acos(-1.0);
    struct Case { const char *name; double argument; double expected; };
    // The round rows pin the direction on both sides of a half: -2.5 goes up to -2, but -2.6 and
    // -0.51 lie past the half and go down to -3 and -1.
    const Case cases[] = {
        {"abs",   -3.5,  3.5},
        {"abs",   7.0,   7.0},
        {"acos",  1.0,   0.0},
        {"asin",  1.0,   pi / 2},
        {"atan",  1.0,   pi / 4},
        {"ceil",  -1.5,  -1.0},
        {"ceil",  1.2,   2.0},
        {"cos",   0.0,   1.0},
        {"exp",   1.0,   std::exp(1.0)},
        {"floor", -1.5,  -2.0},
        {"floor", 1.8,   1.0},
        {"log",   1.0,   0.0},
        {"round", 2.5,   3.0},
        {"round", -2.5,  -2.0},
        {"round", -2.6,  -3.0},
        {"round", 4.0,   4.0},
        {"round", 0.49,  0.0},
        {"round", -0.51, -1.0},
        {"sin",   pi / 2, 1.0},
        {"sqrt",  16.0,  4.0},
        {"tan",   0.0,   0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + "(" + std::to_string(c.argument) + ")");
        ArgumentList arguments;
        arguments.add(c.argument);
        Held result(callMath(codeOf(c.name), arguments.array()));
        ASSERT_NE(result.get(), nullptr);
        ASSERT_TRUE(result->isNumber());
        EXPECT_FALSE(result->isNotANumber());
        // The expected values come partly from inexact steps such as the sine of a rounded pi / 2,
        // so a difference of a few last bits is allowed.
        EXPECT_DOUBLE_EQ(result->toNumber(), c.expected);
        EXPECT_NE(result.get(), arguments.argument(1));
        EXPECT_EQ(result->count, 1);  // only ours: a new value, not a held one
    }
}

TEST_F(MathClassTest, RoundSendsHalvesTowardPositiveInfinity) {
    struct Case { double x; double expected; };
    // The results agree with floor(x + 0.5): -2.5 gives -2 and -2.6 gives floor(-2.1) = -3. For
    // -0.5 the comparison treats 0 and -0 as equal, so the sign of that zero is not checked. 1e300
    // has no fraction and must come back unchanged.
    const Case cases[] = {{2.5, 3}, {-2.5, -2}, {-2.6, -3}, {4, 4}, {0.5, 1}, {-0.5, -0.0},
                          {-1.5, -1}, {1e300, 1e300}, {-7, -7}, {2.4999, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(roundHalfUp(c.x), c.expected);
    }
}

TEST_F(MathClassTest, ArgumentsConvertAsNumbers) {
    // Each row holds a function and not a value, so a value is made only in the round that uses
    // it. The casts in the rows are needed because a lambda converts to this pointer type only if
    // it returns exactly Value *.
    struct Case { const char *name; Value *(*make)(); double expected; };
    const Case cases[] = {
        // A value without numeric meaning reads as -2147483648.
        {"abs 'abc'",     [] { return static_cast<Value *>(newString("abc")); },  2147483648.0},
        {"abs undefined", [] { return sharedUndefined(); },                       2147483648.0},
        {"abs '-4'",      [] { return static_cast<Value *>(newString("-4")); },   4.0},
        {"abs null",      [] { return sharedNull(); },                            0.0},
        {"abs false",     [] { return sharedBoolean(false); },                    0.0},
        {"abs true",      [] { return sharedBoolean(true); },                     1.0},
        {"abs object",    [] { return static_cast<Value *>(newObject()); },       2147483648.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ArgumentList arguments;
        arguments.add(c.make());
        Held result(callMath(codeOf("abs"), arguments.array()));
        ASSERT_NE(result.get(), nullptr);
        // The absolute value of -2147483648 does not fit in 32 signed bits, so 2147483648 also
        // shows that the method works on doubles.
        EXPECT_EQ(result->toNumber(), c.expected);
    }
}

TEST_F(MathClassTest, NaNArgumentComesBackAsTheVeryValue) {
    for (const char *name : oneArgumentNames) {
        SCOPED_TRACE(name);
        ArgumentList arguments;
        arguments.add(newNaN());
        // A plain pointer is enough here, because the value expected back is the one already kept
        // in the argument list's slot.
        Value *result = callMath(codeOf(name), arguments.array());
        EXPECT_EQ(result, arguments.argument(1));
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(result->isNotANumber());
    }
    for (const char *name : twoArgumentNames) {
        SCOPED_TRACE(name);
        ArgumentList firstNaN;
        firstNaN.add(newNaN()).add(2.0);
        EXPECT_EQ(callMath(codeOf(name), firstNaN.array()), firstNaN.argument(1));
        ArgumentList secondNaN;
        secondNaN.add(2.0).add(newNaN());
        EXPECT_EQ(callMath(codeOf(name), secondNaN.array()), secondNaN.argument(2));
        // With two NaNs the first one is returned, which fixes the order in which the arguments
        // are tested.
        ArgumentList bothNaN;
        bothNaN.add(newNaN()).add(newNaN());
        EXPECT_EQ(callMath(codeOf(name), bothNaN.array()), bothNaN.argument(1));
    }
}

TEST_F(MathClassTest, ComputedNaNIsAnOrdinaryNumber) {
    ArgumentList minusOne;
    minusOne.add(-1.0);
    Held root(callMath(codeOf("sqrt"), minusOne.array()));
    ASSERT_NE(root.get(), nullptr);
    // The NaN mark and the number are separate things: the square root of -1 stores a NaN as its
    // number, but the value is not marked, so isNotANumber() stays false.
    EXPECT_FALSE(root->isNotANumber());
    EXPECT_TRUE(std::isnan(root->toNumber()));

    // Not marked, so it is computed on rather than passed through.
    ArgumentList again;
    again.add(root.get());
    Held absolute(callMath(codeOf("abs"), again.array()));
    ASSERT_NE(absolute.get(), nullptr);
    EXPECT_NE(absolute.get(), again.argument(1));
    EXPECT_FALSE(absolute->isNotANumber());
}

TEST_F(MathClassTest, MissingArgumentsGiveNoValue) {
    ArgumentList none;
    ArgumentList one;
    // One argument is still too few for max, min and pow. They must give no value rather than
    // treat the missing one as 0 or NaN.
    one.add(1.0);
    for (const char *name : oneArgumentNames) {
        SCOPED_TRACE(name);
        EXPECT_EQ(callMath(codeOf(name), none.array()), nullptr);
        EXPECT_EQ(callMath(codeOf(name), nullptr), nullptr);
    }
    for (const char *name : twoArgumentNames) {
        SCOPED_TRACE(name);
        EXPECT_EQ(callMath(codeOf(name), none.array()), nullptr);
        EXPECT_EQ(callMath(codeOf(name), one.array()), nullptr);
        EXPECT_EQ(callMath(codeOf(name), nullptr), nullptr);
    }
}

TEST_F(MathClassTest, MaxMinAndPowTakeTwoArguments) {
    struct Case { const char *name; double a; double b; double expected; };
    const Case cases[] = {
        {"max", 1, 2, 2},  {"max", 2, 1, 2},  {"max", -1, -5, -1},
        {"min", 3, 3, 3},  {"min", 1, 2, 1},  {"min", 2, 1, 1},
        {"pow", 2, 10, 1024}, {"pow", 9, 0.5, 3}, {"pow", 2, -1, 0.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + "(" + std::to_string(c.a) + ", " + std::to_string(c.b) + ")");
        ArgumentList arguments;
        arguments.add(c.a).add(c.b);
        Held result(callMath(codeOf(c.name), arguments.array()));
        ASSERT_NE(result.get(), nullptr);
        EXPECT_EQ(result->toNumber(), c.expected);
        // The number may equal one of the arguments, as in max(1, 2), but the result must still be
        // a separate object and not the argument itself.
        EXPECT_NE(result.get(), arguments.argument(1));
        EXPECT_NE(result.get(), arguments.argument(2));
    }

    // Arguments past the second are ignored: max(1, 2, 3) is 2.
    ArgumentList three;
    three.add(1.0).add(2.0).add(3.0);
    Held largest(callMath(codeOf("max"), three.array()));
    ASSERT_NE(largest.get(), nullptr);
    EXPECT_EQ(largest->toNumber(), 2.0);

    // A null argument is given and reads as 0.
    ArgumentList withNull;
    // If null counted as missing there would be no result, and if it read as -2147483648, as
    // undefined does, the larger value would be -1. Only reading it as 0 gives 0.
    withNull.add(sharedNull()).add(-1.0);
    Held fromNull(callMath(codeOf("max"), withNull.array()));
    ASSERT_NE(fromNull.get(), nullptr);
    EXPECT_EQ(fromNull->toNumber(), 0.0);

    // Equal values give the second's number, which tells 0 from -0.
    ArgumentList zeroFirst;
    zeroFirst.add(0.0).add(-0.0);
    Held minimum(callMath(codeOf("min"), zeroFirst.array()));
    Held maximum(callMath(codeOf("max"), zeroFirst.array()));
    ASSERT_NE(minimum.get(), nullptr);
    ASSERT_NE(maximum.get(), nullptr);
    // 0 == -0 holds for doubles, so an equality check could not tell which argument was chosen;
    // the sign bit can.
    EXPECT_TRUE(std::signbit(minimum->toNumber()));
    EXPECT_TRUE(std::signbit(maximum->toNumber()));
}

TEST_F(MathClassTest, RandomSeedsFromTheClockOnItsFirstCall) {
    // The test needs an engine in which nothing has drawn yet; otherwise the first call below
    // would not take its seed from the clock.
    ASSERT_FALSE(engine.randomSeeded);
    // The clock is read on both sides of the call because the second may change in between. The
    // seed used must then lie from before to after, both included.
    int32_t before = currentTime32();
    Held first(callMath(codeOf("random"), nullptr));
    int32_t after = currentTime32();
    ASSERT_NE(first.get(), nullptr);
    EXPECT_TRUE(engine.randomSeeded);

    // The draw follows from the seed of a second between the two clock reads.
    bool matched = false;
    // Every guess seeds the generator again and so destroys its state. That does no harm, since
    // the value to match is already stored in first and the next step sets a seed of its own.
    for (int32_t second = before; second <= after && !matched; ++second)
        matched = scaledDraw(firstDrawAfter(uint32_t(second))) == first->toNumber();
    EXPECT_TRUE(matched) << "first value " << first->toNumber();

    // Seeded once: a later call draws on from whatever seed the generator has.
    int32_t expected = firstDrawAfter(12345u);
    // Working out the expected draw used it up, so the same seed is set again. Were the handler to
    // seed from the clock a second time, its number would no longer follow from 12345.
    seedRandom(12345u);
    Held next(callMath(codeOf("random"), nullptr));
    ASSERT_NE(next.get(), nullptr);
    EXPECT_EQ(next->toNumber(), scaledDraw(expected));
}

TEST_F(MathClassTest, RandomStaysBelowOne) {
    // The limits start at the wrong ends on purpose, so the first draw replaces both of them.
    double lowest = 1.0;
    double highest = 0.0;
    for (int i = 0; i < 100000; ++i) {
        Held drawn(callMath(codeOf("random"), nullptr));
        ASSERT_NE(drawn.get(), nullptr);
        double value = drawn->toNumber();
        // The fatal form stops at the first bad draw instead of repeating the message up to 100000
        // times.
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
        lowest = std::fmin(lowest, value);
        highest = std::fmax(highest, value);
    }
    // The draws spread over the range rather than sticking to one scale.
    EXPECT_LT(lowest, 0.01);
    // On the first scale this takes a draw of at least 32440, as 0.99 * 32767 is about 32439.3,
    // and the check for the low end takes one of at most 327.
    EXPECT_GT(highest, 0.99);
}

TEST_F(MathClassTest, RandomMapsEveryDrawIntoTheUnitRange) {
    engine.randomSeeded = true;  // keep the handler from reseeding over ours
    // Seeds whose first draw is 0, 32766 and 32767, found by trying.
    struct Case { int32_t draw; double expected; };
    // Neighbouring draws land at opposite ends of the range: 32766 gives about 0.99997 on the
    // first scale, and 32767 gives about 0.0000153 on the second.
    const Case cases[] = {{0, 0.0}, {32766, 32766.0 / 32767.0}, {32767, 32767.0 / 2147483647.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.draw);
        uint32_t seed = 0;
        while (firstDrawAfter(seed) != c.draw && seed < 1u << 24) ++seed;
        // The search also ends when it reaches 1 << 24 without a match, so the seed is tried once
        // more before it is relied on.
        ASSERT_EQ(firstDrawAfter(seed), c.draw);
        // The check above consumed the draw; seeding again makes the handler the one that receives
        // it.
        seedRandom(seed);
        Held drawn(callMath(codeOf("random"), nullptr));
        ASSERT_NE(drawn.get(), nullptr);
        EXPECT_DOUBLE_EQ(drawn->toNumber(), c.expected);
        EXPECT_LT(drawn->toNumber(), 1.0);
    }
}

TEST_F(MathClassTest, MathConstantsAreFreshNumbers) {
    // The nothrow form gives null when memory runs out, which the next line turns into a test
    // failure instead of an exception.
    Held math(new (std::nothrow) MathClass);
    ASSERT_NE(math.get(), nullptr);
    struct Case { const char *name; double expected; };
    const Case cases[] = {
        {"E",       std::exp(1.0)},
        {"PI",      std::acos(-1.0)},
        {"LN2",     std::log(2.0)},
        {"LN10",    std::log(10.0)},
        {"LOG2E",   1.0 / std::log(2.0)},
        {"LOG10E",  1.0 / std::log(10.0)},
        {"SQRT2",   std::sqrt(2.0)},
        {"SQRT1_2", std::sqrt(0.5)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int32_t nameIndex = lookupName(c.name, strlen(c.name));
        ASSERT_GE(nameIndex, 0);
        Held once(math->getPredefined(nameIndex));
        // The first value is still held while the second is read. If it had been released, the new
        // number could take over its address and the two pointers could be equal by chance.
        Held twice(math->getPredefined(nameIndex));
        ASSERT_NE(once.get(), nullptr);
        ASSERT_NE(twice.get(), nullptr);
        EXPECT_NE(once.get(), twice.get());
        EXPECT_EQ(once->count, 1);
        EXPECT_TRUE(once->isNumber());
        EXPECT_DOUBLE_EQ(once->toNumber(), c.expected);
        // Constants and methods are asked for through the same name index, so a name standing in
        // both tables would hide one of them.
        for (const MemberRow &row : mathMemberRows) EXPECT_NE(row.nameIndex, nameIndex) << row.name;
    }
    // Full precision, not a five-decimal e.
    Held e(math->getProperty("E"));
    ASSERT_NE(e.get(), nullptr);
    // This compares exactly, unlike the loop above, and the text below must show all sixteen
    // digits as well.
    EXPECT_EQ(e->toNumber(), 2.718281828459045);
    EXPECT_STREQ(e->toText(), "2.718281828459045");
}

TEST_F(MathClassTest, NumberConstantsAreFreshValues) {
    Held number(new (std::nothrow) NumberClass);
    ASSERT_NE(number.get(), nullptr);
    // Goes through the name table like the Math constants above, so a constant is found only if
    // its spelling and its index agree.
    auto read = [&](const char *name) { return number->getPredefined(lookupName(name, strlen(name))); };

    Held nan(read("NaN"));
    Held nanAgain(read("NaN"));
    ASSERT_NE(nan.get(), nullptr);
    // Here NaN is the marked kind, the one that the Math methods pass through, and not just a
    // number that happens to be NaN.
    EXPECT_TRUE(nan->isNotANumber());
    EXPECT_NE(nan.get(), nanAgain.get());

    Held largest(read("MAX_VALUE"));
    Held smallest(read("MIN_VALUE"));
    Held below(read("NEGATIVE_INFINITY"));
    Held above(read("POSITIVE_INFINITY"));
    ASSERT_NE(largest.get(), nullptr);
    ASSERT_NE(smallest.get(), nullptr);
    ASSERT_NE(below.get(), nullptr);
    ASSERT_NE(above.get(), nullptr);
    EXPECT_EQ(largest->toNumber(), std::numeric_limits<double>::max());
    // The smallest normalised double, not the smallest denormal one.
    EXPECT_EQ(smallest->toNumber(), std::numeric_limits<double>::min());
    EXPECT_EQ(smallest->toNumber(), 2.2250738585072014e-308);
    EXPECT_TRUE(std::isinf(below->toNumber()));
    EXPECT_LT(below->toNumber(), 0.0);
    EXPECT_GT(above->toNumber(), largest->toNumber());
    EXPECT_TRUE(std::isinf(above->toNumber()));
    // The infinities and the limits are ordinary numbers; the mark belongs to the NaN constant
    // alone.
    for (Value *value : {largest.get(), smallest.get(), below.get(), above.get()})
        EXPECT_FALSE(value->isNotANumber());

    Held largestAgain(read("MAX_VALUE"));
    EXPECT_NE(largest.get(), largestAgain.get());
}

TEST_F(MathClassTest, MemberTablesMatchTheNameTable) {
    // Each row stores a spelling and an index side by side. If the name table were renumbered, a
    // row with an old index would answer for another name; comparing the two catches that.
    for (const ClassConstantRow &row : mathConstantRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(lookupName(row.name, strlen(row.name)), row.nameIndex);
        // No Math constant may be marked. The loop over the Number constants leaves this check out
        // because NaN is one of them.
        EXPECT_FALSE(row.notANumber);
    }
    for (const ClassConstantRow &row : numberConstantRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(lookupName(row.name, strlen(row.name)), row.nameIndex);
    }
    for (const MemberRow &row : mathMemberRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(lookupName(row.name, strlen(row.name)), row.nameIndex);
    }
}

TEST_F(MathClassTest, OnlyTheTablesNamesAreAnswered) {
    Held math(new (std::nothrow) MathClass);
    Held number(new (std::nothrow) NumberClass);
    ASSERT_NE(math.get(), nullptr);
    ASSERT_NE(number.get(), nullptr);
    // The range starts at -1 and includes NAME_COUNT itself, so the indexes at both edges of the
    // name table are asked for too.
    for (int32_t nameIndex = -1; nameIndex <= NAME_COUNT; ++nameIndex) {
        SCOPED_TRACE(nameIndex);
        bool mathConstant = false;
        bool numberConstant = false;
        // 0 stands for an index that is no Math method, which works only as long as no row uses 0
        // as its code.
        int32_t code = 0;
        for (const ClassConstantRow &row : mathConstantRows) mathConstant = mathConstant || row.nameIndex == nameIndex;
        for (const ClassConstantRow &row : numberConstantRows) numberConstant = numberConstant || row.nameIndex == nameIndex;
        for (const MemberRow &row : mathMemberRows)
            if (row.nameIndex == nameIndex) code = row.code;

        Held fromMath(math->getPredefined(nameIndex));
        // A constant is only required to give some value, as it is new on each read. A method must
        // be the very object from the method table, and any other index must give null.
        if (mathConstant)
            EXPECT_NE(fromMath.get(), nullptr);
        else
            EXPECT_EQ(fromMath.get(), code != 0 ? methodObject(code) : nullptr);

        Held fromNumber(number->getPredefined(nameIndex));
        // NumberClass has no method rows to consult in this test, so it must answer exactly for
        // its constants and give null for every other index, Math names included.
        EXPECT_EQ(fromNumber.get() != nullptr, numberConstant);
    }
}
