#include "builtins/MathClass.h"
#include "builtins/MethodTable.h"

#include <cmath>
#include <iterator>

#include "platform/Runtime.h"

namespace {

const ClassConstantRow *constantRowOf(const ClassConstantRow *rows, size_t count, int32_t nameIndex) {
    for (size_t i = 0; i < count; ++i)
        if (rows[i].nameIndex == nameIndex) return &rows[i];
    return nullptr;
}

// A fresh value every time: a number read from a class may be updated in place by
// the script that holds it, and the constant must not change with it.
Value *newConstant(const ClassConstantRow &row) {
    if (row.notANumber) return newNaN();
    return newNumber(row.value);
}

struct OneArgumentRow {
    int32_t code;
    double (*function)(double);
};

constexpr OneArgumentRow oneArgumentRows[] = {
    {1047, std::fabs},
    {1048, std::acos},
    {1049, std::asin},
    {1050, std::atan},
    {1051, std::ceil},
    {1052, std::cos},
    {1053, std::exp},
    {1054, std::floor},
    {1055, std::log},
    {1060, roundHalfUp},
    {1061, std::sin},
    {1062, std::sqrt},
    {1063, std::tan},
};

double larger(double a, double b) { return a > b ? a : b; }
// Equal values give b: min(0, -0) is -0.
double smaller(double a, double b) { return a < b ? a : b; }

struct TwoArgumentRow {
    int32_t code;
    double (*function)(double, double);
};

constexpr TwoArgumentRow twoArgumentRows[] = {
    {1056, larger},
    {1057, smaller},
    {1058, std::pow},
};

template <class Row, size_t N>
constexpr const Row *rowOfCode(const Row (&rows)[N], int32_t code) {
    for (const Row &row : rows)
        if (row.code == code) return &row;
    return nullptr;
}

// The generator's draw scaled into [0, 1): a 15-bit draw by 1/32767, anything larger
// by 1/2147483647. The largest 15-bit draw takes the second scale, so 1 is never
// reached.
constexpr double SMALL_DRAW_SCALE = 3.051850947599719e-05;
constexpr double LARGE_DRAW_SCALE = 4.656612875245797e-10;

}  // namespace

Value *MathClass::getPredefined(int32_t nameIndex) {
    if (const ClassConstantRow *row = constantRowOf(mathConstantRows, std::size(mathConstantRows), nameIndex))
        return newConstant(*row);
    return predefinedMethod(mathMemberRows, nameIndex);
}

Value *NumberClass::getPredefined(int32_t nameIndex) {
    const ClassConstantRow *row = constantRowOf(numberConstantRows, std::size(numberConstantRows), nameIndex);
    return row != nullptr ? newConstant(*row) : nullptr;
}

int32_t mathMemberCode(int32_t nameIndex) {
    for (const PredefinedMethodRow &row : mathMemberRows)
        if (row.nameIndex == nameIndex) return row.methodCode;
    return 0;
}

double roundHalfUp(double x) {
    double below = std::floor(x);
    double above = std::ceil(x);
    if (below == above) return x;
    return above - x <= x - below ? above : below;
}

Value *mathOneArgument(BuiltinCall &call) {
    const OneArgumentRow *row = rowOfCode(oneArgumentRows, call.methodCode);
    // Given is enough: a null argument is a number like any other value, and reads as 0.
    Value *argument = givenArgument(call, 1);
    if (row == nullptr || argument == nullptr) return nullptr;
    // The very value, not a copy: the script sees the NaN it passed.
    if (argument->isNotANumber()) return argument;
    return newNumber(row->function(argument->toNumber()));
}

Value *mathTwoArguments(BuiltinCall &call) {
    const TwoArgumentRow *row = rowOfCode(twoArgumentRows, call.methodCode);
    Value *first = givenArgument(call, 1);
    Value *second = givenArgument(call, 2);
    if (row == nullptr || first == nullptr || second == nullptr) return nullptr;
    if (first->isNotANumber()) return first;
    if (second->isNotANumber()) return second;
    return newNumber(row->function(first->toNumber(), second->toNumber()));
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



namespace {


// Every member name leads to the function of that name, and every code sent to a
// family handler has its function there.
constexpr bool mathTablesAgree() {
    for (const PredefinedMethodRow &member : mathMemberRows) {
        const BuiltinRow &method = methodRowOf(member.methodCode);
        if (!sameText(method.name, member.name)) return false;
        if ((rowOfCode(oneArgumentRows, method.code) != nullptr) != (method.handler == mathOneArgument)) return false;
        if ((rowOfCode(twoArgumentRows, method.code) != nullptr) != (method.handler == mathTwoArguments)) return false;
    }
    return true;
}
static_assert(mathTablesAgree(), "a Math method row is missing, out of place or without its function");

}  // namespace
