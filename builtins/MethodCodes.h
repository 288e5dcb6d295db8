// builtins/MethodCodes.h: the codes that the engine's own code names beyond the rows
// of the dispatcher's table. The methods a host carries out have their codes in the
// public zemjs_methods.h, which this header brings along; here are the constructors
// whose new sets up the instance or that the interpreter and objects tell apart.
#pragma once
#include <cstdint>

#include "zemjs.h"
#include "zemjs_methods.h"

// A constructor's code is CONSTRUCTOR_CODE_BASE plus the type number of what it makes.
enum ConstructorCode : int32_t {
    CONSTRUCTOR_STRING   = CONSTRUCTOR_CODE_BASE + 3,
    CONSTRUCTOR_ARRAY    = CONSTRUCTOR_CODE_BASE + 6,
    CONSTRUCTOR_DATE     = CONSTRUCTOR_CODE_BASE + 8,
    CONSTRUCTOR_FUNCTION = CONSTRUCTOR_CODE_BASE + 9,
};
