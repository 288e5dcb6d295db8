// core/Arithmetic.h: the number arithmetic of the operators, written once for the
// infix operators the interpreter evaluates and the assignment operators a store
// applies in place. An operation is a small number that indexes one table, so callers
// pay one indirect call and no search. The integer operations work on the 32-bit
// integers of their operands and are defined for every input: shifts and remainders
// are done where they cannot overflow.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/Runtime.h"

enum Arithmetic : uint8_t {
    ARITH_NONE,
    ARITH_STORE,          // the right operand replaces the left
    ARITH_ADD,            // on texts the callers join instead
    ARITH_SUBTRACT,
    ARITH_MULTIPLY,
    ARITH_DIVIDE,         // as the machine divides: a zero divisor gives an infinity
    ARITH_DIVIDE_CHECKED, // a zero divisor gives no number
    ARITH_REMAINDER,      // a divisor that truncates to 0 gives no number
    ARITH_AND,
    ARITH_OR,
    ARITH_XOR,
    ARITH_SHIFT_LEFT,
    ARITH_SHIFT_RIGHT,
    ARITH_SHIFT_RIGHT_UNSIGNED,
    ARITH_COUNT,
};

namespace arithmetic_detail {

using Operation = bool (*)(double x, double y, double &result);

inline uint32_t shiftCount(double y) { return uint32_t(truncateToInt32(y)) & 31u; }

inline bool none(double, double, double &) { return false; }
inline bool store(double, double y, double &r) { r = y; return true; }
inline bool add(double x, double y, double &r) { r = x + y; return true; }
inline bool subtract(double x, double y, double &r) { r = x - y; return true; }
inline bool multiply(double x, double y, double &r) { r = x * y; return true; }
inline bool divide(double x, double y, double &r) { r = x / y; return true; }
inline bool divideChecked(double x, double y, double &r) {
    if (y == 0.0) return false;
    r = x / y;
    return true;
}
inline bool remainder(double x, double y, double &r) {
    int32_t divisor = truncateToInt32(y);
    if (divisor == 0) return false;
    // -2147483648 % -1 overflows in hardware; every remainder by -1 is 0.
    r = divisor == -1 ? 0.0 : double(truncateToInt32(x) % divisor);
    return true;
}
inline bool bitAnd(double x, double y, double &r) { r = double(truncateToInt32(x) & truncateToInt32(y)); return true; }
inline bool bitOr(double x, double y, double &r) { r = double(truncateToInt32(x) | truncateToInt32(y)); return true; }
inline bool bitXor(double x, double y, double &r) { r = double(truncateToInt32(x) ^ truncateToInt32(y)); return true; }
inline bool shiftLeft(double x, double y, double &r) {
    r = double(int32_t(uint32_t(truncateToInt32(x)) << shiftCount(y)));
    return true;
}
inline bool shiftRight(double x, double y, double &r) {
    int32_t left = truncateToInt32(x);
    uint32_t count = shiftCount(y);
    // The sign is copied in: complement, shift the non-negative value, complement back.
    r = double(left < 0 ? ~(~left >> count) : left >> count);
    return true;
}
inline bool shiftRightUnsigned(double x, double y, double &r) {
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

constexpr bool operationRowsInOrder() {
    if (std::size(operationRows) != ARITH_COUNT) return false;
    for (size_t i = 0; i < std::size(operationRows); ++i)
        if (operationRows[i].arithmetic != Arithmetic(i)) return false;
    return true;
}
static_assert(operationRowsInOrder(), "an arithmetic row is missing or out of place");

}  // namespace arithmetic_detail

// x op y into result. False when the operation gives no number (the caller makes a
// NaN) or is ARITH_NONE; result is then left alone.
inline bool computeArithmetic(Arithmetic arithmetic, double x, double y, double &result) {
    return arithmetic_detail::operationRows[arithmetic < ARITH_COUNT ? arithmetic : ARITH_NONE].operation(x, y, result);
}

// What each assignment operator applies, by its operator code: the kind code of its
// node, which stores receive and hand on to the host. The codes and the symbols are
// the front end's (front/KindTable.h), which checks at compile time that these are
// exactly its assignment kinds. Deliberate: "/=" divides as the machine does, so
// x /= 0 stores an infinity where x / 0 gives NaN.
struct AssignmentRow { int32_t operatorCode; Arithmetic arithmetic; };
constexpr AssignmentRow assignmentRows[] = {
    {302, ARITH_ADD},                   // +=
    {305, ARITH_SUBTRACT},              // -=
    {307, ARITH_DIVIDE},                // /=
    {309, ARITH_MULTIPLY},              // *=
    {311, ARITH_REMAINDER},             // %=
    {314, ARITH_AND},                   // &=
    {317, ARITH_OR},                    // |=
    {319, ARITH_XOR},                   // ^=
    {322, ARITH_STORE},                 // =
    {327, ARITH_SHIFT_LEFT},            // <<=
    {331, ARITH_SHIFT_RIGHT},           // >>=
    {333, ARITH_SHIFT_RIGHT_UNSIGNED},  // >>>=
};

constexpr int32_t ASSIGNMENT_CODE_FIRST = 302;
constexpr int32_t ASSIGNMENT_CODE_LAST = 333;

constexpr bool assignmentRowsInOrder() {
    for (size_t i = 0; i < std::size(assignmentRows); ++i) {
        const AssignmentRow &row = assignmentRows[i];
        if (row.operatorCode < ASSIGNMENT_CODE_FIRST || row.operatorCode > ASSIGNMENT_CODE_LAST) return false;
        if (row.arithmetic == ARITH_NONE || row.arithmetic >= ARITH_COUNT) return false;
        if (i > 0 && row.operatorCode <= assignmentRows[i - 1].operatorCode) return false;
    }
    return true;
}
static_assert(assignmentRowsInOrder(), "an assignment row is out of order, out of range or does nothing");

constexpr std::array<Arithmetic, ASSIGNMENT_CODE_LAST - ASSIGNMENT_CODE_FIRST + 1> buildAssignmentTable() {
    std::array<Arithmetic, ASSIGNMENT_CODE_LAST - ASSIGNMENT_CODE_FIRST + 1> table{};
    for (const AssignmentRow &row : assignmentRows) table[size_t(row.operatorCode - ASSIGNMENT_CODE_FIRST)] = row.arithmetic;
    return table;
}
constexpr auto assignmentTable = buildAssignmentTable();

// The arithmetic an operator code applies in a store; ARITH_NONE for any other number.
constexpr Arithmetic assignmentArithmetic(int32_t operatorCode) {
    if (operatorCode < ASSIGNMENT_CODE_FIRST || operatorCode > ASSIGNMENT_CODE_LAST) return ARITH_NONE;
    return assignmentTable[size_t(operatorCode - ASSIGNMENT_CODE_FIRST)];
}
