// core/Arithmetic.h: the number arithmetic of the operators, written once for the
// infix operators the interpreter evaluates and the assignment operators a store
// applies in place. An operation is a small number that indexes one table
// (operationRows below). The integer operations work on the 32-bit integers of their
// operands and are defined for every input: shifts and remainders are done where they
// cannot overflow.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "core/RowTable.h"
#include "platform/Runtime.h"
#include "zemjs_codes.h"

// A built-in whose answer is a new number computed from its number arguments alone
// (Math.sqrt, Math.max): of one argument or of two, the other function null. The
// built-in library states them; the interpreter computes them at once
// (interp/EvalContext.h, numberFunctionOf).
struct NumberFunction {
    int32_t arity = 0;
    double (*one)(double) = nullptr;
    double (*two)(double, double) = nullptr;
};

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

// The operations, by their number; each answers false where it gives no number. Here
// rather than in a source file, so that a caller's operator is one index and one call.
using ArithmeticOperation = bool (*)(double x, double y, double &result);
struct OperationRow { Arithmetic arithmetic; ArithmeticOperation operation; };

inline uint32_t shiftCountOf(double y) { return uint32_t(truncateToInt32(y)) & 31u; }

inline constexpr OperationRow operationRows[] = {
    {ARITH_NONE,     [](double, double, double &) { return false; }},
    {ARITH_STORE,    [](double, double y, double &r) { r = y; return true; }},
    {ARITH_ADD,      [](double x, double y, double &r) { r = x + y; return true; }},
    {ARITH_SUBTRACT, [](double x, double y, double &r) { r = x - y; return true; }},
    {ARITH_MULTIPLY, [](double x, double y, double &r) { r = x * y; return true; }},
    {ARITH_DIVIDE,   [](double x, double y, double &r) { r = x / y; return true; }},
    {ARITH_DIVIDE_CHECKED, [](double x, double y, double &r) {
         if (y == 0.0) return false;
         r = x / y;
         return true;
     }},
    {ARITH_REMAINDER, [](double x, double y, double &r) {
         int32_t divisor = truncateToInt32(y);
         if (divisor == 0) return false;
         // -2147483648 % -1 overflows in hardware; every remainder by -1 is 0.
         r = divisor == -1 ? 0.0 : double(truncateToInt32(x) % divisor);
         return true;
     }},
    {ARITH_AND, [](double x, double y, double &r) { r = double(truncateToInt32(x) & truncateToInt32(y)); return true; }},
    {ARITH_OR,  [](double x, double y, double &r) { r = double(truncateToInt32(x) | truncateToInt32(y)); return true; }},
    {ARITH_XOR, [](double x, double y, double &r) { r = double(truncateToInt32(x) ^ truncateToInt32(y)); return true; }},
    {ARITH_SHIFT_LEFT, [](double x, double y, double &r) {
         r = double(int32_t(uint32_t(truncateToInt32(x)) << shiftCountOf(y)));
         return true;
     }},
    {ARITH_SHIFT_RIGHT, [](double x, double y, double &r) {
         int32_t left = truncateToInt32(x);
         uint32_t count = shiftCountOf(y);
         // The sign is copied in: complement, shift the non-negative value, complement back.
         r = double(left < 0 ? ~(~left >> count) : left >> count);
         return true;
     }},
    {ARITH_SHIFT_RIGHT_UNSIGNED, [](double x, double y, double &r) {
         r = double(uint32_t(truncateToInt32(x)) >> shiftCountOf(y));
         return true;
     }},
};
static_assert(rowsNumberedInOrder(operationRows, &OperationRow::arithmetic, ARITH_COUNT),
              "an arithmetic row is missing or out of place");

// x op y into result. False when the operation gives no number (the caller makes a
// NaN) or is ARITH_NONE; result is then left alone. One index into the operations,
// no search.
inline bool computeArithmetic(Arithmetic arithmetic, double x, double y, double &result) {
    return operationRows[arithmetic < ARITH_COUNT ? arithmetic : ARITH_NONE].operation(x, y, result);
}

// What each assignment operator applies, by its operator code: the kind code of its
// node, which stores receive and hand on to the host (include/zemjs_codes.h). The
// symbols are the front end's (front/KindTable.h), which checks at compile time that
// these are exactly its assignment kinds. Deliberate: "/=" divides as the machine does, so
// x /= 0 stores an infinity where x / 0 gives NaN.
struct AssignmentRow { int32_t operatorCode; Arithmetic arithmetic; };
constexpr AssignmentRow assignmentRows[] = {
    {JS_OP_ADD_ASSIGN,  ARITH_ADD},
    {JS_OP_SUB_ASSIGN,  ARITH_SUBTRACT},
    {JS_OP_DIV_ASSIGN,  ARITH_DIVIDE},
    {JS_OP_MUL_ASSIGN,  ARITH_MULTIPLY},
    {JS_OP_MOD_ASSIGN,  ARITH_REMAINDER},
    {JS_OP_AND_ASSIGN,  ARITH_AND},
    {JS_OP_OR_ASSIGN,   ARITH_OR},
    {JS_OP_XOR_ASSIGN,  ARITH_XOR},
    {JS_OP_ASSIGN,      ARITH_STORE},
    {JS_OP_SHL_ASSIGN,  ARITH_SHIFT_LEFT},
    {JS_OP_SHR_ASSIGN,  ARITH_SHIFT_RIGHT},
    {JS_OP_USHR_ASSIGN, ARITH_SHIFT_RIGHT_UNSIGNED},
};

constexpr int32_t ASSIGNMENT_CODE_FIRST = JS_OP_ADD_ASSIGN;
constexpr int32_t ASSIGNMENT_CODE_LAST = JS_OP_USHR_ASSIGN;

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
