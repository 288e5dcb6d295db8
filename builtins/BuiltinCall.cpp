/*
 * Converts a non-null value to a position.
 */
#include "builtins/BuiltinCall.h"

#include "platform/Runtime.h"

bool positionOf(Value *value, int32_t &position) {
    double number = value->toNumber();
    // NaN passes; refusal leaves position untouched.
    if (number >= 2147483647.0) return false;
    position = truncateToInt32(number);
    return true;
}
