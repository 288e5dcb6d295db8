// front/KindTable.h: every fact of a kind code in one row: its name, how source text
// writes it, where its operands stand, how tightly it binds, how many operands complete
// it and what number arithmetic it computes. The lexer's keywords and operators, the
// tree printer's names, the symbols of regenerated text and the parser's placement are
// derived from these rows at compile time; the parser's token actions and the
// interpreter's handlers stay in their own tables and are checked against these rows.
// What an assignment operator applies in a store is core's (core/Arithmetic.h),
// because stores apply it below the front end; the check below keeps the two in step.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/Arithmetic.h"
#include "core/FixedText.h"
#include "front/KindCodes.h"

// Where a kind's operands stand around its text.
enum Fixity : uint8_t {
    FIX_NONE,     // statements, groups, lists, calls, member access: shapes of their own
    FIX_OPERAND,  // a literal or a name: complete by itself
    FIX_PREFIX,   // [operand], the text before it
    FIX_POSTFIX,  // [operand], the text after it
    FIX_INFIX,    // [left, right], the text between; the assignments too
};

// Bits of KindRow::facts.
constexpr uint8_t FACT_TOKEN      = 1;   // the lexer answers it, spelled as its text when it has one
constexpr uint8_t FACT_NODE       = 2;   // a finished tree may hold it
constexpr uint8_t FACT_ASSIGNMENT = 4;   // stores its right operand into its left: groups to the right
constexpr uint8_t FACT_STEP       = 8;   // adds one to or takes one from its operand, in place
constexpr uint8_t FACT_KEEPS_TEXT = 16;  // the node keeps the token's text

constexpr int8_t OPERANDS_NEVER = -1;  // never counts as a finished operand
constexpr int8_t LEVEL_OTHER = 100;    // binds loosest: statements, groups, lists, the root

struct KindRow {
    int32_t kind;
    const char *name;   // the printer's name: the code's name without KIND_
    const char *text;   // as source writes it; for a node-only operator, as regenerated text does
    Fixity fixity;
    int8_t level;       // smaller binds tighter: -1 operands, 0 member and call, 1 unary, 13 assignments
    int8_t operands;    // the children that complete it (0: complete by itself), or OPERANDS_NEVER
    Arithmetic arithmetic;  // what a value operator computes (a prefix one from 0 and its operand)
    uint8_t facts;
};

// The short fact names keep the rows on one line each; they mean nothing elsewhere.
namespace kind_rows {

constexpr uint8_t TK = FACT_TOKEN;
constexpr uint8_t ND = FACT_NODE;
constexpr uint8_t AS = FACT_ASSIGNMENT;
constexpr uint8_t ST = FACT_STEP;
constexpr uint8_t TX = FACT_KEEPS_TEXT;

// Rows in the order of their codes.
inline constexpr KindRow kindRows[] = {
    // kind                 name              text        fixity       level operands        arithmetic                  facts
    {KIND_LPAREN,           "LPAREN",         "(",        FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK},
    {KIND_RPAREN,           "RPAREN",         ")",        FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK},
    {KIND_COMMA,            "COMMA",          ",",        FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK | ND},
    {KIND_DOT,              "DOT",            ".",        FIX_NONE,    0,   2,              ARITH_NONE,                 TK | ND},
    {KIND_COLON,            "COLON",          ":",        FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK},
    {KIND_SEMICOLON,        "SEMICOLON",      ";",        FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK},
    {KIND_QUESTION,         "QUESTION",       "?",        FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK},
    {KIND_LBRACKET,         "LBRACKET",       "[",        FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK},
    {KIND_RBRACKET,         "RBRACKET",       "]",        FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK},
    {KIND_LBRACE,           "LBRACE",         "{",        FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK},
    {KIND_RBRACE,           "RBRACE",         "}",        FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK},
    {KIND_BITNOT,           "BITNOT",         "~",        FIX_PREFIX,  1,   1,              ARITH_NONE,                 TK | ND},
    {KIND_POST_INC,         "POST_INC",       "++",       FIX_POSTFIX, 1,   1,              ARITH_NONE,                 ND | ST},
    {KIND_SUB,              "SUB",            "-",        FIX_INFIX,   3,   2,              ARITH_SUBTRACT,             ND},
    {KIND_POST_DEC,         "POST_DEC",       "--",       FIX_POSTFIX, 1,   1,              ARITH_NONE,                 ND | ST},
    {KIND_INDEX,            "INDEX",          nullptr,    FIX_NONE,    0,   2,              ARITH_NONE,                 ND},
    {KIND_PLUS,             "PLUS",           "+",        FIX_INFIX,   3,   2,              ARITH_ADD,                  TK | ND},
    {KIND_INC,              "INC",            "++",       FIX_PREFIX,  1,   1,              ARITH_NONE,                 TK | ND | ST},
    {KIND_ADD_ASSIGN,       "ADD_ASSIGN",     "+=",       FIX_INFIX,   13,  2,              ARITH_NONE,                 TK | ND | AS},
    {KIND_MINUS,            "MINUS",          "-",        FIX_PREFIX,  1,   1,              ARITH_SUBTRACT,             TK | ND},
    {KIND_DEC,              "DEC",            "--",       FIX_PREFIX,  1,   1,              ARITH_NONE,                 TK | ND | ST},
    {KIND_SUB_ASSIGN,       "SUB_ASSIGN",     "-=",       FIX_INFIX,   13,  2,              ARITH_NONE,                 TK | ND | AS},
    // Deliberate: '/' by zero gives NaN, not an infinity; pages rely on it.
    {KIND_DIV,              "DIV",            "/",        FIX_INFIX,   2,   2,              ARITH_DIVIDE_CHECKED,       TK | ND},
    {KIND_DIV_ASSIGN,       "DIV_ASSIGN",     "/=",       FIX_INFIX,   13,  2,              ARITH_NONE,                 TK | ND | AS},
    {KIND_MUL,              "MUL",            "*",        FIX_INFIX,   2,   2,              ARITH_MULTIPLY,             TK | ND},
    {KIND_MUL_ASSIGN,       "MUL_ASSIGN",     "*=",       FIX_INFIX,   13,  2,              ARITH_NONE,                 TK | ND | AS},
    {KIND_MOD,              "MOD",            "%",        FIX_INFIX,   2,   2,              ARITH_REMAINDER,            TK | ND},
    {KIND_MOD_ASSIGN,       "MOD_ASSIGN",     "%=",       FIX_INFIX,   13,  2,              ARITH_NONE,                 TK | ND | AS},
    {KIND_BITAND,           "BITAND",         "&",        FIX_INFIX,   7,   2,              ARITH_AND,                  TK | ND},
    {KIND_AND,              "AND",            "&&",       FIX_INFIX,   10,  2,              ARITH_NONE,                 TK | ND},
    {KIND_AND_ASSIGN,       "AND_ASSIGN",     "&=",       FIX_INFIX,   13,  2,              ARITH_NONE,                 TK | ND | AS},
    {KIND_BITOR,            "BITOR",          "|",        FIX_INFIX,   9,   2,              ARITH_OR,                   TK | ND},
    {KIND_OR,               "OR",             "||",       FIX_INFIX,   11,  2,              ARITH_NONE,                 TK | ND},
    {KIND_OR_ASSIGN,        "OR_ASSIGN",      "|=",       FIX_INFIX,   13,  2,              ARITH_NONE,                 TK | ND | AS},
    {KIND_BITXOR,           "BITXOR",         "^",        FIX_INFIX,   8,   2,              ARITH_XOR,                  TK | ND},
    {KIND_XOR_ASSIGN,       "XOR_ASSIGN",     "^=",       FIX_INFIX,   13,  2,              ARITH_NONE,                 TK | ND | AS},
    {KIND_NOT,              "NOT",            "!",        FIX_PREFIX,  1,   1,              ARITH_NONE,                 TK | ND},
    {KIND_NE,               "NE",             "!=",       FIX_INFIX,   6,   2,              ARITH_NONE,                 TK | ND},
    {KIND_ASSIGN,           "ASSIGN",         "=",        FIX_INFIX,   13,  2,              ARITH_NONE,                 TK | ND | AS},
    {KIND_EQ,               "EQ",             "==",       FIX_INFIX,   6,   2,              ARITH_NONE,                 TK | ND},
    {KIND_LT,               "LT",             "<",        FIX_INFIX,   5,   2,              ARITH_NONE,                 TK | ND},
    {KIND_LE,               "LE",             "<=",       FIX_INFIX,   5,   2,              ARITH_NONE,                 TK | ND},
    {KIND_SHL,              "SHL",            "<<",       FIX_INFIX,   4,   2,              ARITH_SHIFT_LEFT,           TK | ND},
    {KIND_SHL_ASSIGN,       "SHL_ASSIGN",     "<<=",      FIX_INFIX,   13,  2,              ARITH_NONE,                 TK | ND | AS},
    {KIND_GT,               "GT",             ">",        FIX_INFIX,   5,   2,              ARITH_NONE,                 TK | ND},
    {KIND_GE,               "GE",             ">=",       FIX_INFIX,   5,   2,              ARITH_NONE,                 TK | ND},
    {KIND_SHR,              "SHR",            ">>",       FIX_INFIX,   4,   2,              ARITH_SHIFT_RIGHT,          TK | ND},
    {KIND_SHR_ASSIGN,       "SHR_ASSIGN",     ">>=",      FIX_INFIX,   13,  2,              ARITH_NONE,                 TK | ND | AS},
    {KIND_USHR,             "USHR",           ">>>",      FIX_INFIX,   4,   2,              ARITH_SHIFT_RIGHT_UNSIGNED, TK | ND},
    {KIND_USHR_ASSIGN,      "USHR_ASSIGN",    ">>>=",     FIX_INFIX,   13,  2,              ARITH_NONE,                 TK | ND | AS},
    {KIND_CONDITIONAL,      "CONDITIONAL",    nullptr,    FIX_NONE,    12,  3,              ARITH_NONE,                 ND},
    {KIND_TYPEOF,           "TYPEOF",         "typeof",   FIX_PREFIX,  1,   1,              ARITH_NONE,                 TK | ND},
    {KIND_NEW,              "NEW",            "new",      FIX_PREFIX,  1,   OPERANDS_NEVER, ARITH_NONE,                 TK | ND},
    {KIND_VOID,             "VOID",           "void",     FIX_PREFIX,  1,   OPERANDS_NEVER, ARITH_NONE,                 TK | ND},
    {KIND_BREAK,            "BREAK",          "break",    FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK | ND},
    {KIND_CONTINUE,         "CONTINUE",       "continue", FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK | ND},
    {KIND_FOR,              "FOR",            "for",      FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK | ND},
    {KIND_IN,               "IN",             "in",       FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK},
    {KIND_FUNCTION,         "FUNCTION",       "function", FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK | ND},
    {KIND_IF,               "IF",             "if",       FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK | ND},
    {KIND_ELSE,             "ELSE",           "else",     FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK | ND},
    {KIND_RETURN,           "RETURN",         "return",   FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK | ND},
    {KIND_VAR,              "VAR",            "var",      FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK | ND},
    {KIND_WHILE,            "WHILE",          "while",    FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK | ND},
    {KIND_WITH,             "WITH",           "with",     FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK | ND},
    {KIND_FOR_IN,           "FOR_IN",         nullptr,    FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 ND},
    {KIND_COMMENT,          "COMMENT",        nullptr,    FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK},
    {KIND_CALL,             "CALL",           nullptr,    FIX_NONE,    0,   2,              ARITH_NONE,                 ND},
    {KIND_BLOCK,            "BLOCK",          nullptr,    FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 ND},
    {KIND_EMPTY,            "EMPTY",          nullptr,    FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 ND},
    {KIND_NATIVE_BODY,      "NATIVE_BODY",    nullptr,    FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 ND},
    {KIND_END_OF_INPUT,     "END_OF_INPUT",   nullptr,    FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK},
    {KIND_IDENTIFIER,       "IDENTIFIER",     nullptr,    FIX_OPERAND, -1,  0,              ARITH_NONE,                 TK | ND | TX},
    {KIND_PROGRAM,          "PROGRAM",        nullptr,    FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 ND},
    {KIND_NULL,             "NULL",           "null",     FIX_OPERAND, -1,  0,              ARITH_NONE,                 TK | ND},
    {KIND_FALSE,            "FALSE",          "false",    FIX_OPERAND, -1,  0,              ARITH_NONE,                 TK | ND},
    {KIND_TRUE,             "TRUE",           "true",     FIX_OPERAND, -1,  0,              ARITH_NONE,                 TK | ND},
    {KIND_THIS,             "THIS",           "this",     FIX_OPERAND, -1,  0,              ARITH_NONE,                 TK | ND},
    {KIND_NUMBER,           "NUMBER",         nullptr,    FIX_OPERAND, -1,  0,              ARITH_NONE,                 TK | ND | TX},
    {KIND_OCTAL_NUMBER,     "OCTAL_NUMBER",   nullptr,    FIX_OPERAND, -1,  0,              ARITH_NONE,                 TK | ND | TX},
    {KIND_HEX_NUMBER,       "HEX_NUMBER",     nullptr,    FIX_OPERAND, -1,  0,              ARITH_NONE,                 TK | ND | TX},
    {KIND_FLOAT_NUMBER,     "FLOAT_NUMBER",   nullptr,    FIX_OPERAND, -1,  0,              ARITH_NONE,                 TK | ND | TX},
    {KIND_STRING,           "STRING",         nullptr,    FIX_OPERAND, -1,  0,              ARITH_NONE,                 TK | ND | TX},
    // Made into a KIND_STRING node with its escapes resolved.
    {KIND_ESCAPED_STRING,   "ESCAPED_STRING", nullptr,    FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK | TX},
    {KIND_ERROR,            "ERROR",          nullptr,    FIX_NONE,    100, OPERANDS_NEVER, ARITH_NONE,                 TK},
};

}  // namespace kind_rows

using kind_rows::kindRows;

// What every number without a row answers: a statement-level kind that completes
// nothing, binds loosest and has no name.
inline constexpr KindRow otherKindRow = {-1, nullptr, nullptr, FIX_NONE, LEVEL_OTHER, OPERANDS_NEVER, ARITH_NONE, 0};

namespace kind_table_detail {

constexpr uint8_t NO_ROW = 255;
static_assert(std::size(kindRows) < NO_ROW, "row numbers are stored in bytes");

constexpr std::array<uint8_t, KIND_TABLE_SIZE> buildRowIndex() {
    std::array<uint8_t, KIND_TABLE_SIZE> index{};
    for (uint8_t &row : index) row = NO_ROW;
    for (size_t i = 0; i < std::size(kindRows); ++i) index[size_t(kindRows[i].kind)] = uint8_t(i);
    return index;
}

}  // namespace kind_table_detail

inline constexpr std::array<uint8_t, KIND_TABLE_SIZE> kindRowIndex = kind_table_detail::buildRowIndex();

// The row of a kind; otherKindRow for a number without one (a node in host memory may
// carry any number).
constexpr const KindRow &kindRowOf(int32_t kind) {
    if (kind < 0 || kind >= KIND_TABLE_SIZE) return otherKindRow;
    uint8_t at = kindRowIndex[size_t(kind)];
    return at == kind_table_detail::NO_ROW ? otherKindRow : kindRows[at];
}

constexpr bool hasFact(int32_t kind, uint8_t fact) { return (kindRowOf(kind).facts & fact) != 0; }
constexpr const char *kindText(int32_t kind) { return kindRowOf(kind).text; }

inline bool isAssignmentOperator(int32_t kind) { return hasFact(kind, FACT_ASSIGNMENT); }
inline bool isInfixOperator(int32_t kind) { return kindRowOf(kind).fixity == FIX_INFIX; }
inline bool isLiteralOperandKind(int32_t kind) { return kindRowOf(kind).fixity == FIX_OPERAND; }

namespace kind_table_detail {


// The promises the readers of the table build on: one row per code, in order and in
// range; every operand kind completes by itself and binds tightest; an infix kind has
// two operands and a text; the assignment kinds are exactly those that core applies
// in stores; one-character punctuation is coded as its character; and no two tokens
// are spelled alike.
constexpr bool kindRowsAreSound() {
    for (size_t i = 0; i < std::size(kindRows); ++i) {
        const KindRow &row = kindRows[i];
        if (row.kind < 0 || row.kind >= KIND_TABLE_SIZE || row.name == nullptr) return false;
        if (i > 0 && row.kind <= kindRows[i - 1].kind) return false;
        if ((row.fixity == FIX_OPERAND) != (row.level == -1)) return false;
        if (row.fixity == FIX_OPERAND && row.operands != 0) return false;
        if (row.fixity == FIX_INFIX && (row.operands != 2 || row.text == nullptr)) return false;
        bool assignment = (row.facts & FACT_ASSIGNMENT) != 0;
        if (assignment != (assignmentArithmetic(row.kind) != ARITH_NONE)) return false;
        if (assignment && (row.fixity != FIX_INFIX || row.arithmetic != ARITH_NONE)) return false;
        if (row.text != nullptr && row.kind < 128 && (fixedTextLength(row.text) != 1 || row.text[0] != row.kind))
            return false;
        for (size_t j = 0; j < i; ++j) {
            const KindRow &earlier = kindRows[j];
            if ((row.facts & earlier.facts & FACT_TOKEN) != 0 && row.text != nullptr && earlier.text != nullptr &&
                sameFixedText(row.text, earlier.text))
                return false;
        }
    }
    for (const AssignmentRow &assignment : assignmentRows)
        if (!hasFact(assignment.operatorCode, FACT_ASSIGNMENT)) return false;
    return true;
}
static_assert(kindRowsAreSound(), "a kind row is out of place, or its facts contradict each other or core's");

}  // namespace kind_table_detail
