#include "builtins/MathClass.h"

#include <cmath>
#include <iterator>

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

// No name is both a constant and a function, so the order in which the rows are asked
// is free: the functions, read at every call, come first.
constexpr bool namesApart() {
    for (const ClassConstantRow &constant : mathConstantRows)
        for (const MathMemberRow &member : mathMemberRows)
            if (constant.nameIndex == member.nameIndex) return false;
    return true;
}
static_assert(namesApart(), "a Math name is both a constant and a function");

// The rows lie in code order, one code after the other, so a code finds its row by
// subtraction.
constexpr bool codesInOrder() {
    for (size_t i = 0; i < std::size(mathMemberRows); ++i)
        if (mathMemberRows[i].code != mathMemberRows[0].code + int32_t(i)) return false;
    return true;
}
static_assert(codesInOrder(), "the Math rows are not in code order");

const MathMemberRow &mathRowOf(int32_t code) { return mathMemberRows[size_t(code - mathMemberRows[0].code)]; }

}  // namespace

Value *MathClass::getPredefined(int32_t nameIndex) {
    if (const MemberRow *row = rowNamed<mathMemberRows>(nameIndex)) return methodObject(row->code);
    if (const ClassConstantRow *row = rowNamed<mathConstantRows>(nameIndex)) return newConstant(*row);
    return nullptr;
}

Value *MathClass::getKnownProperty(const char *name, int32_t nameIndex, SlotCache *cache) {
    if (nameIndex >= 0)
        if (Value *predefined = MathClass::getPredefined(nameIndex)) return predefined;
    return readTyped(name, nameIndex, cache);
}

Value *NumberClass::getPredefined(int32_t nameIndex) {
    const ClassConstantRow *row = rowNamed<numberConstantRows>(nameIndex);
    return row != nullptr ? newConstant(*row) : nullptr;
}

Value *callMathFunction(BuiltinCall &call) {
    const NumberFunction &function = mathRowOf(call.methodCode).function;
    Value *first = givenArgument(call, 1);
    Value *second = function.arity == 2 ? givenArgument(call, 2) : nullptr;
    if (first == nullptr || (function.arity == 2 && second == nullptr)) return nullptr;
    double x, y = 0;
    if (!argumentNumber(first, x)) return first;
    if (function.arity == 1) return newNumber(function.one(x));
    if (!argumentNumber(second, y)) return second;
    return newNumber(function.two(x, y));
}

const NumberFunction *numberFunctionOf(int32_t methodCode) {
    int32_t first = mathMemberRows[0].code;
    if (methodCode < first || methodCode >= first + int32_t(std::size(mathMemberRows))) return nullptr;
    const NumberFunction &function = mathRowOf(methodCode).function;
    return function.arity != 0 ? &function : nullptr;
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
