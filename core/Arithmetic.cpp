/*
 * Computes a binary operation on two doubles through a table of small functions. computeArithmetic
 * picks a row by its number, and that row's function either writes the result and answers true, or
 * answers false before touching it. The integer operations truncate both operands to 32 bits first
 * and hand the answer back as a double. No state is kept between calls.
 */
#include "core/Arithmetic.h"

#include <iterator>

#include "core/RowTable.h"
#include "platform/Runtime.h"

namespace {

using Operation = bool (*)(double x, double y, double &result);

// Only the low five bits count, since C++ leaves a shift of a 32-bit value by 32 or more
// undefined: 33 shifts by 1, and -1 by 31.
uint32_t shiftCount(double y) { return uint32_t(truncateToInt32(y)) & 31u; }

bool none(double, double, double &) { return false; }
bool store(double, double y, double &r) { r = y; return true; }
bool add(double x, double y, double &r) { r = x + y; return true; }
bool subtract(double x, double y, double &r) { r = x - y; return true; }
bool multiply(double x, double y, double &r) { r = x * y; return true; }
bool divide(double x, double y, double &r) { r = x / y; return true; }
bool divideChecked(double x, double y, double &r) {
    // Negative zero compares equal to 0.0 and is refused too; a NaN divisor passes and yields NaN
    // with true.
    if (y == 0.0) return false;
    r = x / y;
    return true;
}
bool remainder(double x, double y, double &r) {
    int32_t divisor = truncateToInt32(y);
    // Tested after truncation, so a divisor of 0.5 is refused as well, while 7.9 and 2.5 give 7 %
    // 2 = 1.
    if (divisor == 0) return false;
    // -2147483648 % -1 overflows in hardware; every remainder by -1 is 0.
    r = divisor == -1 ? 0.0 : double(truncateToInt32(x) % divisor);
    return true;
}
bool bitAnd(double x, double y, double &r) { r = double(truncateToInt32(x) & truncateToInt32(y)); return true; }
bool bitOr(double x, double y, double &r) { r = double(truncateToInt32(x) | truncateToInt32(y)); return true; }
bool bitXor(double x, double y, double &r) { r = double(truncateToInt32(x) ^ truncateToInt32(y)); return true; }
bool shiftLeft(double x, double y, double &r) {
    // Shifted as unsigned so that bits may pass through the sign position: 1 shifted by 31 gives
    // -2147483648.
    r = double(int32_t(uint32_t(truncateToInt32(x)) << shiftCount(y)));
    return true;
}
bool shiftRight(double x, double y, double &r) {
    // For example, -5 by 1: the complement 4 shifts to 2, whose complement is -3.
    int32_t left = truncateToInt32(x);
    uint32_t count = shiftCount(y);
    // The sign is copied in: complement, shift the non-negative value, complement back.
    r = double(left < 0 ? ~(~left >> count) : left >> count);
    return true;
}
bool shiftRightUnsigned(double x, double y, double &r) {
    // The result stays unsigned, so -1 shifted by 0 gives 4294967295, which a double holds
    // exactly.
    r = double(uint32_t(truncateToInt32(x)) >> shiftCount(y));
    return true;
}

struct OperationRow { Arithmetic arithmetic; Operation operation; };
constexpr OperationRow operationRows[] = {
    {ARITH_NONE,                 none},
    {ARITH_STORE,                store},
    {ARITH_ADD,                  add},
    {ARITH_SUBTRACT,             subtract},
    {ARITH_MULTIPLY,             multiply},
    {ARITH_DIVIDE,               divide},
    {ARITH_DIVIDE_CHECKED,       divideChecked},
    {ARITH_REMAINDER,            remainder},
    {ARITH_AND,                  bitAnd},
    {ARITH_OR,                   bitOr},
    {ARITH_XOR,                  bitXor},
    {ARITH_SHIFT_LEFT,           shiftLeft},
    {ARITH_SHIFT_RIGHT,          shiftRight},
    {ARITH_SHIFT_RIGHT_UNSIGNED, shiftRightUnsigned},
};

// computeArithmetic indexes by position without comparing the row's own number, so a misplaced row
// would run another operation.
static_assert(rowsNumberedInOrder(operationRows, &OperationRow::arithmetic, ARITH_COUNT),
              "an arithmetic row is missing or out of place");

}  // namespace

bool computeArithmetic(Arithmetic arithmetic, double x, double y, double &result) {
    // A number outside the table falls back to the first row, which answers false.
    return operationRows[arithmetic < ARITH_COUNT ? arithmetic : ARITH_NONE].operation(x, y, result);
}
