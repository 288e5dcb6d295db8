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


// A constant of a class object: getPredefined answers a new number of the value, or a
// new marked NaN when notANumber is set.
struct ClassConstantRow {
    const char *name;
    int16_t nameIndex;
    double value;
    bool notANumber = false;
};

inline constexpr ClassConstantRow mathConstantRows[] = {
    {"E",       0,   2.718281828459045},
    {"PI",      1,   3.141592653589793},
    {"LN2",     3,   0.6931471805599453},
    {"LN10",    48,  2.302585092994046},
    {"LOG2E",   72,  1.4426950408889634},
    {"LOG10E",  98,  0.4342944819032518},
    {"SQRT2",   73,  1.4142135623730951},
    {"SQRT1_2", 122, 0.7071067811865476},
};

// MIN_VALUE is the smallest normalised double, not the smallest denormal one; pages
// written for this dialect compare against that value.
inline constexpr ClassConstantRow numberConstantRows[] = {
    {"NaN",               6,   0.0, true},
    {"MAX_VALUE",         173, 1.7976931348623157e308},
    {"MIN_VALUE",         174, 2.2250738585072014e-308},
    {"NEGATIVE_INFINITY", 208, -std::numeric_limits<double>::infinity()},
    {"POSITIVE_INFINITY", 209, std::numeric_limits<double>::infinity()},
};

class MathClass final : public ClassObject {
public:
    Value *getPredefined(int32_t nameIndex) override;
    int32_t typeNumber() override { return JS_TYPE_MATH; }
};

class NumberClass final : public ClassObject {
public:
    Value *getPredefined(int32_t nameIndex) override;
    int32_t typeNumber() override { return JS_TYPE_NUMBER; }
};

// C++'s nearest-integer rules are not the dialect's: halves go up, toward positive
// infinity, so 2.5 gives 3 and -2.5 gives -2.
double roundHalfUp(double x);
// Equal values give the second: min(0, -0) is -0.
double largerNumber(double a, double b);
double smallerNumber(double a, double b);

// Argument 1 must be given; the null value is a number here and reads as 0, so
// abs(null) is 0.
Value *applyToArgument(BuiltinCall &call, double (*function)(double));
// Arguments 1 and 2 must be given (null reads as 0), more are ignored. Deliberate:
// max(1, 2, 3) is 2.
Value *applyToArguments(BuiltinCall &call, double (*function)(double, double));

// The handler of each Math function is made from its C function, so that the
// function's row below says everything about it.
template <double (*function)(double)>
Value *mathOneArgument(BuiltinCall &call) { return applyToArgument(call, function); }
template <double (*function)(double, double)>
Value *mathTwoArguments(BuiltinCall &call) { return applyToArguments(call, function); }
Value *mathRandom(BuiltinCall &call);

// The Math functions; getPredefined answers the method object of the code.
inline constexpr MemberRow mathMemberRows[] = {
    {"abs",    9,  1047, mathOneArgument<std::fabs>},
    {"acos",   34, 1048, mathOneArgument<std::acos>},
    {"asin",   41, 1049, mathOneArgument<std::asin>},
    {"atan",   42, 1050, mathOneArgument<std::atan>},
    {"ceil",   30, 1051, mathOneArgument<std::ceil>},
    {"cos",    13, 1052, mathOneArgument<std::cos>},
    {"exp",    21, 1053, mathOneArgument<std::exp>},
    {"floor",  64, 1054, mathOneArgument<std::floor>},
    {"log",    14, 1055, mathOneArgument<std::log>},
    {"max",    7,  1056, mathTwoArguments<largerNumber>},
    {"min",    11, 1057, mathTwoArguments<smallerNumber>},
    {"pow",    15, 1058, mathTwoArguments<std::pow>},
    {"random", 90, 1059, mathRandom},
    {"round",  66, 1060, mathOneArgument<roundHalfUp>},
    {"sin",    12, 1061, mathOneArgument<std::sin>},
    {"sqrt",   47, 1062, mathOneArgument<std::sqrt>},
    {"tan",    8,  1063, mathOneArgument<std::tan>},
};
