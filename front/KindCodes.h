// front/KindCodes.h: one numbering for tokens, syntax-node kinds and the result codes
// of the exports. A token becomes a node of the same code unless the parser renames
// it, so lexer, parser, interpreter and regenerator switch on the same numbers. The
// numbers are fixed: nodes store them and the host receives them. The STATUS_ and
// REPORT_ codes the host sees come from the public header.
#pragma once
#include <cstdint>
#include "core/OperatorCodes.h"  // the assignment and update operators
#include "zemjs.h"

enum KindCode : int32_t {
    KIND_LPAREN          = 40,   // "(": a group node that lives until its ")"
    KIND_RPAREN          = 41,
    KIND_COMMA           = 44,   // comma list: arguments, declarators, parameters, sequence
    KIND_DOT             = 46,   // member access [object, name]
    KIND_COLON           = 58,
    KIND_SEMICOLON       = 59,
    KIND_QUESTION        = 63,
    KIND_LBRACKET        = 91,   // index access under construction, KIND_INDEX at "]"
    KIND_RBRACKET        = 93,
    KIND_LBRACE          = 123,
    KIND_RBRACE          = 125,
    KIND_BITNOT          = 126,

    // The update and assignment operators among these numbers are core's
    // (core/OperatorCodes.h): objects and numbers apply them.
    KIND_SUB             = 293,  // node only: infix "-"
    KIND_INDEX           = 299,  // node only: a[b]
    KIND_PLUS            = 300,
    KIND_MINUS           = 303,  // as a node: negation
    KIND_DIV             = 306,
    KIND_MUL             = 308,
    KIND_MOD             = 310,
    KIND_BITAND          = 312,
    KIND_AND             = 313,
    KIND_BITOR           = 315,
    KIND_OR              = 316,
    KIND_BITXOR          = 318,
    KIND_NOT             = 320,
    KIND_NE              = 321,
    KIND_EQ              = 323,
    KIND_LT              = 324,
    KIND_LE              = 325,
    KIND_SHL             = 326,
    KIND_GT              = 328,
    KIND_GE              = 329,
    KIND_SHR             = 330,
    KIND_USHR            = 332,
    KIND_CONDITIONAL     = 340,  // node only

    KIND_TYPEOF          = 400,
    KIND_NEW             = 401,
    KIND_VOID            = 402,
    KIND_BREAK           = 500,
    KIND_CONTINUE        = 501,
    KIND_FOR             = 502,
    KIND_IN              = 503,  // token only
    KIND_FUNCTION        = 504,
    KIND_IF              = 505,
    KIND_ELSE            = 506,
    KIND_RETURN          = 507,
    KIND_VAR             = 508,
    KIND_WHILE           = 509,
    KIND_WITH            = 511,
    KIND_FOR_IN          = 512,  // node only

    KIND_COMMENT         = 600,  // token only
    KIND_CALL            = 650,
    KIND_BLOCK           = 651,
    KIND_EMPTY           = 652,
    KIND_NATIVE_BODY     = 666,
    KIND_END_OF_INPUT    = 700,  // token only; the same number as STATUS_NEED_MORE
    KIND_IDENTIFIER      = 800,
    KIND_PROGRAM         = 888,

    KIND_NULL            = 900,
    KIND_FALSE           = 901,
    KIND_TRUE            = 902,
    KIND_THIS            = 903,
    KIND_NUMBER          = 950,
    KIND_OCTAL_NUMBER    = 951,
    KIND_HEX_NUMBER      = 952,
    KIND_FLOAT_NUMBER    = 953,
    KIND_STRING          = 960,
    KIND_ESCAPED_STRING  = 961,  // token only: stored as KIND_STRING, escapes resolved
    KIND_ERROR           = 1000, // token only: a character that starts no token
};

constexpr int32_t KIND_TABLE_SIZE = 1001;  // every kind indexes a table of this size

// The facts of each code (name, spelling, precedence, operands) and the questions
// asked of them, such as isAssignmentOperator, are one table: included here so that
// whoever holds a code can ask about it.
#include "front/KindTable.h"
