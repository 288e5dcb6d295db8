// core/OperatorCodes.h: the operator codes a property store or update takes. They are
// kind codes too (front/KindCodes.h holds the rest of that numbering), but objects
// and numbers apply them, so they live here. The assignment operators are the codes
// hostSetValue receives, defined once in the public header.
#pragma once
#include <cstdint>

#include "zemjs_codes.h"

enum OperatorCode : int32_t {
    KIND_POST_INC    = 291,  // node only
    KIND_POST_DEC    = 294,  // node only
    KIND_INC         = 301,
    KIND_ADD_ASSIGN  = JS_OP_ADD_ASSIGN,
    KIND_DEC         = 304,
    KIND_SUB_ASSIGN  = JS_OP_SUB_ASSIGN,
    KIND_DIV_ASSIGN  = JS_OP_DIV_ASSIGN,
    KIND_MUL_ASSIGN  = JS_OP_MUL_ASSIGN,
    KIND_MOD_ASSIGN  = JS_OP_MOD_ASSIGN,
    KIND_AND_ASSIGN  = JS_OP_AND_ASSIGN,
    KIND_OR_ASSIGN   = JS_OP_OR_ASSIGN,
    KIND_XOR_ASSIGN  = JS_OP_XOR_ASSIGN,
    KIND_ASSIGN      = JS_OP_ASSIGN,  // also the operator code of every plain assignment
    KIND_SHL_ASSIGN  = JS_OP_SHL_ASSIGN,
    KIND_SHR_ASSIGN  = JS_OP_SHR_ASSIGN,
    KIND_USHR_ASSIGN = JS_OP_USHR_ASSIGN,
};
