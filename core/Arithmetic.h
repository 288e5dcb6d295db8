// core/Arithmetic.h: the number arithmetic of the operators, written once for the
// infix operators the interpreter evaluates and the assignment operators a store
// applies in place. An operation is a small number that indexes one table
// (core/Arithmetic.cpp). The integer operations work on the 32-bit integers of their
// operands and are defined for every input: shifts and remainders are done where they
// cannot overflow.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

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

// x op y into result. False when the operation gives no number (the caller makes a
// NaN) or is ARITH_NONE; result is then left alone. One index into the operations,
// no search.
bool computeArithmetic(Arithmetic arithmetic, double x, double y, double &result);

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
