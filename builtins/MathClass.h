// builtins/MathClass.h: the Math and Number class objects and the Math functions, one
// row each. Constants are answered as a new number at every read, so a script that
// changes the number it read never changes the constant. Only a marked NaN counts as
// NaN: a NaN argument is handed back as the very value passed in, while a NaN that
// the C library computes comes back as an ordinary, unmarked number.
// Math.random draws from the platform's 15-bit generator, seeding it from the clock
// on its first use after engine start, and answers a number in [0, 1).
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "builtins/BuiltinCall.h"
#include "builtins/ClassObject.h"
#include "core/Arithmetic.h"


// A constant of a class object: getPredefined answers a new number of the value, or a
// new marked NaN when notANumber is set.
struct ClassConstantRow {
    const char *name;
    int16_t nameIndex;
    double value;
    bool notANumber = false;
};

inline constexpr ClassConstantRow mathConstantRows[] = {
    {"E",       JS_NAME_E,       2.718281828459045},
    {"PI",      JS_NAME_PI,      3.141592653589793},
    {"LN2",     JS_NAME_LN2,     0.6931471805599453},
    {"LN10",    JS_NAME_LN10,    2.302585092994046},
    {"LOG2E",   JS_NAME_LOG2E,   1.4426950408889634},
    {"LOG10E",  JS_NAME_LOG10E,  0.4342944819032518},
    {"SQRT2",   JS_NAME_SQRT2,   1.4142135623730951},
    {"SQRT1_2", JS_NAME_SQRT1_2, 0.7071067811865476},
};

// MIN_VALUE is the smallest normalised double, not the smallest denormal one; pages
// written for this dialect compare against that value.
inline constexpr ClassConstantRow numberConstantRows[] = {
    {"NaN",               JS_NAME_NAN,               0.0, true},
    {"MAX_VALUE",         JS_NAME_MAX_VALUE,         1.7976931348623157e308},
    {"MIN_VALUE",         JS_NAME_MIN_VALUE,         2.2250738585072014e-308},
    {"NEGATIVE_INFINITY", JS_NAME_NEGATIVE_INFINITY, -std::numeric_limits<double>::infinity()},
    {"POSITIVE_INFINITY", JS_NAME_POSITIVE_INFINITY, std::numeric_limits<double>::infinity()},
};

class MathClass final : public ClassObject {
public:
    Value *getPredefined(int32_t nameIndex) override;
    // Every Math call reads its function here first: a predefined name is answered
    // from the rows before the general read (whose first step it is) is entered.
    Value *getKnownProperty(const char *name, int32_t nameIndex, SlotCache *cache) override;
    int32_t typeNumber() override { return JS_TYPE_MATH; }
};

class NumberClass final : public ClassObject {
public:
    Value *getPredefined(int32_t nameIndex) override;
    int32_t typeNumber() override { return JS_TYPE_NUMBER; }
};

// C++'s nearest-integer rules are not the dialect's: halves go up, toward positive
// infinity, so 2.5 gives 3 and -2.5 gives -2.
inline double roundHalfUp(double x) {
    double below = std::floor(x);
    double above = std::ceil(x);
    if (below == above) return x;
    return above - x <= x - below ? above : below;
}
// Equal values give the second: min(0, -0) is -0.
inline double largerNumber(double a, double b) { return a > b ? a : b; }
inline double smallerNumber(double a, double b) { return a < b ? a : b; }

// The number a given argument reads as; false for a marked NaN. A number cell, the
// argument of nearly every call, is read by its fields.
inline bool argumentNumber(Value *argument, double &number) {
    if (argument->isNumber()) {
        NumberValue *cell = static_cast<NumberValue *>(argument);
        number = cell->value;
        return !cell->notANumber;
    }
    if (argument->isNotANumber()) return false;
    number = argument->toNumber();
    return true;
}

// A Math member: its row as every class member has one, and the function of numbers
// it computes (none for random). One handler serves them all, so that the function
// stated in the row is the only place it is named; the interpreter's work at once
// computes the same function from the same row.
// Argument 1 must be given (and argument 2 for a function of two); the null value is
// a number here and reads as 0, so abs(null) is 0. More are ignored. Deliberate:
// max(1, 2, 3) is 2. A NaN argument is answered as the very value, not a copy: the
// script sees the NaN it passed.
struct MathMemberRow : MemberRow {
    NumberFunction function;
};

Value *callMathFunction(BuiltinCall &call);
Value *mathRandom(BuiltinCall &call);

// The Math functions; getPredefined answers the method object of the code.
inline constexpr MathMemberRow mathMemberRows[] = {
    {{"abs",    JS_NAME_ABS,    1047, callMathFunction}, {1, std::fabs}},
    {{"acos",   JS_NAME_ACOS,   1048, callMathFunction}, {1, std::acos}},
    {{"asin",   JS_NAME_ASIN,   1049, callMathFunction}, {1, std::asin}},
    {{"atan",   JS_NAME_ATAN,   1050, callMathFunction}, {1, std::atan}},
    {{"ceil",   JS_NAME_CEIL,   1051, callMathFunction}, {1, std::ceil}},
    {{"cos",    JS_NAME_COS,    1052, callMathFunction}, {1, std::cos}},
    {{"exp",    JS_NAME_EXP,    1053, callMathFunction}, {1, std::exp}},
    {{"floor",  JS_NAME_FLOOR,  1054, callMathFunction}, {1, std::floor}},
    {{"log",    JS_NAME_LOG,    1055, callMathFunction}, {1, std::log}},
    {{"max",    JS_NAME_MAX,    1056, callMathFunction}, {2, nullptr, largerNumber}},
    {{"min",    JS_NAME_MIN,    1057, callMathFunction}, {2, nullptr, smallerNumber}},
    {{"pow",    JS_NAME_POW,    1058, callMathFunction}, {2, nullptr, std::pow}},
    {{"random", JS_NAME_RANDOM, 1059, mathRandom},       {}},
    {{"round",  JS_NAME_ROUND,  1060, callMathFunction}, {1, roundHalfUp}},
    {{"sin",    JS_NAME_SIN,    1061, callMathFunction}, {1, std::sin}},
    {{"sqrt",   JS_NAME_SQRT,   1062, callMathFunction}, {1, std::sqrt}},
    {{"tan",    JS_NAME_TAN,    1063, callMathFunction}, {1, std::tan}},
};

// The function of numbers a method of the code computes: the row's, for every Math
// function but random; null for any other code (interp/EvalContext.h).
const NumberFunction *numberFunctionOf(int32_t methodCode);
