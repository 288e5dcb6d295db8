// builtins/MethodCodes.h: the method and constructor codes that the engine's own code
// names, where a call needs more than its row's handler (a modal dialog, the argument
// conversion of write, the arguments a constructor takes). builtins/MethodTable.h
// checks each method code against the name of its row.
#pragma once
#include <cstdint>

#include "zemjs.h"

enum MethodCode : int32_t {
    METHOD_ALERT       = 1000,
    METHOD_CONFIRM     = 1004,
    METHOD_PROMPT      = 1007,
    METHOD_SET_TIMEOUT = 1009,
    METHOD_WRITE       = 1020,
    METHOD_WRITELN     = 1021,
    METHOD_RESET       = 1084,
    METHOD_SUBMIT      = 1085,
    METHOD_GO          = 1109,
};

// A constructor's code is CONSTRUCTOR_CODE_BASE plus the type number of what it makes.
enum ConstructorCode : int32_t {
    CONSTRUCTOR_STRING = CONSTRUCTOR_CODE_BASE + 3,
    CONSTRUCTOR_ARRAY  = CONSTRUCTOR_CODE_BASE + 6,
    CONSTRUCTOR_IMAGE  = CONSTRUCTOR_CODE_BASE + 27,
};
