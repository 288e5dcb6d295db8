// builtins/BuiltinCall.h: what a built-in method sees of its call, the row a class
// module states each of its members in, and the argument conventions every built-in
// method follows. An argument is given when the call has that many; present when
// given and not the null value. A method answers a new value (count 0), a shared
// value, or null for "no value".
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/ObjectValue.h"

struct EvalContext;
struct Script;

struct BuiltinCall {
    EvalContext *context;    // the running context; its global object serves the window group
    Value *receiver;         // the call's this; may be null
    ObjectValue *arguments;  // the call's arguments in order; may be null
    int32_t methodCode;
    Script **scriptOut;      // eval hands the Script to run back through this; null on entry
};

using BuiltinMethod = Value *(*)(BuiltinCall &call);

// One method of the dispatcher's table: the handler that runs for a method code.
struct BuiltinRow { int32_t code; BuiltinMethod handler; };

// One member a class object of this folder answers, with every fact about it: the
// name (so that a test can check nameIndex against the name table), the method code
// the member's method object carries, and the handler a call of that code runs. The
// dispatcher's table is joined from these rows (builtins/Dispatch.cpp).
struct MemberRow {
    const char *name;
    int16_t nameIndex;
    int16_t code;
    BuiltinMethod handler;
};

// getPredefined of a class object: the method object of the row whose nameIndex
// matches, or null.
template <class Row, size_t N>
Value *memberMethod(const Row (&rows)[N], int32_t nameIndex) {
    for (const Row &row : rows)
        if (row.nameIndex == nameIndex) return methodObject(row.code);
    return nullptr;
}

inline int32_t argumentCount(const BuiltinCall &call) {
    return call.arguments == nullptr ? 0 : int32_t(call.arguments->properties.count());
}

// Argument n counted from 1, or null when the call has fewer. One walk to the
// position, not a count of the whole list first.
inline Value *givenArgument(const BuiltinCall &call, int32_t n) {
    if (n < 1 || call.arguments == nullptr) return nullptr;
    PropertySlot *slot = call.arguments->propertyAt(n - 1);
    return slot != nullptr ? slot->value : nullptr;
}

// Argument n when it is given and not the null value, else null.
inline Value *presentArgument(const BuiltinCall &call, int32_t n) {
    Value *argument = givenArgument(call, n);
    return argument != nullptr && !argument->isNull() ? argument : nullptr;
}

// A position is a number truncated toward zero to 32 bits; 2147483647.0 or more is
// no position at all, and the method then yields no value.
bool positionOf(Value *value, int32_t &position);
