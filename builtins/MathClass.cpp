#include "builtins/MathClass.h"

#include <cmath>

#include "platform/Runtime.h"

namespace {

// A fresh value every time: a number read from a class may be updated in place by
// the script that holds it, and the constant must not change with it.
Value *newConstant(const ClassConstantRow &row) {
    if (row.notANumber) return newNaN();
    return newNumber(row.value);
}

// The generator's draw scaled into [0, 1): a 15-bit draw by 1/32767, anything larger
// by 1/2147483647. The largest 15-bit draw takes the second scale, so 1 is never
// reached.
constexpr double SMALL_DRAW_SCALE = 3.051850947599719e-05;
constexpr double LARGE_DRAW_SCALE = 4.656612875245797e-10;

}  // namespace

Value *MathClass::getPredefined(int32_t nameIndex) {
    if (const ClassConstantRow *row = rowNamed<mathConstantRows>(nameIndex)) return newConstant(*row);
    return memberMethod<mathMemberRows>(nameIndex);
}

Value *NumberClass::getPredefined(int32_t nameIndex) {
    const ClassConstantRow *row = rowNamed<numberConstantRows>(nameIndex);
    return row != nullptr ? newConstant(*row) : nullptr;
}

double roundHalfUp(double x) {
    double below = std::floor(x);
    double above = std::ceil(x);
    if (below == above) return x;
    return above - x <= x - below ? above : below;
}

double largerNumber(double a, double b) { return a > b ? a : b; }
double smallerNumber(double a, double b) { return a < b ? a : b; }

Value *applyToArgument(BuiltinCall &call, double (*function)(double)) {
    // Given is enough: a null argument is a number like any other value, and reads as 0.
    Value *argument = givenArgument(call, 1);
    if (argument == nullptr) return nullptr;
    // The very value, not a copy: the script sees the NaN it passed.
    if (argument->isNotANumber()) return argument;
    return newNumber(function(argument->toNumber()));
}

Value *applyToArguments(BuiltinCall &call, double (*function)(double, double)) {
    Value *first = givenArgument(call, 1);
    Value *second = givenArgument(call, 2);
    if (first == nullptr || second == nullptr) return nullptr;
    if (first->isNotANumber()) return first;
    if (second->isNotANumber()) return second;
    return newNumber(function(first->toNumber(), second->toNumber()));
}

Value *mathRandom(BuiltinCall &) {
    // Seeded once per engine life; a later new Date() reseeds the same generator
    // without touching the flag.
    if (!engine.randomSeeded) {
        engine.randomSeeded = true;
        seedRandom(uint32_t(currentTime32()));
    }
    double drawn = nextRandom();
    if (drawn < 0) drawn = -drawn;
    return newNumber(drawn < RANDOM_MAX ? drawn * SMALL_DRAW_SCALE : drawn * LARGE_DRAW_SCALE);
}
