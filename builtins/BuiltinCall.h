// builtins/BuiltinCall.h: what a built-in method sees of its call, the row a class
// module states each of its members in, and the argument conventions every built-in
// method follows. An argument is given when the call has that many; present when
// given and not the null value. A method answers a new value (count 0), a shared
// value, or null for "no value".
#pragma once
#include <array>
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
    // The receiver is a string that stands for the String object its wrapper would be:
    // a String method called on a string runs on the string itself.
    bool receiverUnwrapped = false;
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

// For each name index, one more than the position of the first row of that name, 0
// where no row has it: derived from a class's rows at compile time, so that a read of
// a member (at every call of a Math function) is one index instead of a walk.
using RowsByName = std::array<uint8_t, NAME_COUNT>;

template <class Row, size_t N>
constexpr RowsByName rowsByName(const Row (&rows)[N]) {
    static_assert(N < 255, "a row position must fit the table's bytes");
    RowsByName table{};
    for (size_t i = N; i > 0; --i) {  // backwards: the first row of a name wins
        int32_t nameIndex = rows[i - 1].nameIndex;
        if (nameIndex >= 0 && nameIndex < NAME_COUNT) table[size_t(nameIndex)] = uint8_t(i);
    }
    return table;
}

// Every row's name is a predefined one; a row outside the table would never be found.
template <class Row, size_t N>
constexpr bool namesInRange(const Row (&rows)[N]) {
    for (const Row &row : rows)
        if (row.nameIndex < 0 || row.nameIndex >= NAME_COUNT) return false;
    return true;
}

// The first row of a class's rows whose nameIndex matches, or null.
template <const auto &rows>
auto rowNamed(int32_t nameIndex) -> decltype(&rows[0]) {
    static_assert(namesInRange(rows), "a row's name index lies outside the name table");
    static constexpr RowsByName byName = rowsByName(rows);
    if (nameIndex < 0 || nameIndex >= NAME_COUNT) return nullptr;
    uint8_t position = byName[size_t(nameIndex)];
    if (position == 0) return nullptr;
    return &rows[position - 1];
}

// getPredefined of a class object: the method object of the row whose nameIndex
// matches, or null.
template <const auto &rows>
Value *memberMethod(int32_t nameIndex) {
    const auto *row = rowNamed<rows>(nameIndex);
    return row != nullptr ? methodObject(row->code) : nullptr;
}

inline int32_t argumentCount(const BuiltinCall &call) {
    return call.arguments == nullptr ? 0 : int32_t(call.arguments->properties.count());
}

// Argument n counted from 1, or null when the call has fewer. One walk to the
// position, not a count of the whole list first. Listed slots (those of every
// arguments object) are walked here, inline, as propertyAt walks them; only an object
// with none listed yet asks propertyAt, which may list them.
inline Value *givenArgument(const BuiltinCall &call, int32_t n) {
    if (n < 1 || call.arguments == nullptr) return nullptr;
    const ListHead &slots = call.arguments->properties;
    if (slots.isEmpty()) {
        PropertySlot *slot = call.arguments->propertyAt(n - 1);
        return slot != nullptr ? slot->value : nullptr;
    }
    const ListLink *link = slots.next;
    for (int32_t i = 1; i < n; ++i) {
        link = link->next;
        if (link == &slots) return nullptr;
    }
    return static_cast<const PropertySlot *>(link)->value;
}

// Argument n when it is given and not the null value, else null.
inline Value *presentArgument(const BuiltinCall &call, int32_t n) {
    Value *argument = givenArgument(call, n);
    return argument != nullptr && !argument->isNull() ? argument : nullptr;
}

// A position is a number truncated toward zero to 32 bits; 2147483647.0 or more is
// no position at all, and the method then yields no value.
bool positionOf(Value *value, int32_t &position);
