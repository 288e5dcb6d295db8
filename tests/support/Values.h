// tests/support/Values.h: values made by hand for tests below the script level. Held
// keeps one count for a scope, so every value a test makes is freed even when an
// assertion ends the test early; textOf and slotsOf show values as text; makeValue
// reads a short shape; the argument lists are arguments objects as a call builds them;
// callByCode runs a built-in method through the dispatcher's row for its code, as a
// script call does.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "builtins/BuiltinCall.h"
#include "builtins/Dispatch.h"
#include "core/ArrayObject.h"
#include "core/ObjectValue.h"
#include "core/StringValue.h"
#include "core/Value.h"

namespace testsupport {

// One count held for the length of a scope. Kept is the class the test reads the
// value as (HeldAs string(newString("a")) reads a StringValue); Held reads a Value.
template <class Kept>
class HeldAs {
public:
    HeldAs() = default;
    explicit HeldAs(Kept *value) { assignReference(held, value); }
    HeldAs(const HeldAs &) = delete;
    HeldAs &operator=(const HeldAs &) = delete;
    ~HeldAs() { assignReference(held, nullptr); }
    void operator=(Kept *value) { assignReference(held, value); }
    Kept *get() const { return held; }
    Kept *operator->() const { return held; }
    ObjectValue *object() const { return static_cast<ObjectValue *>(held); }
    ArrayObject *array() const { return static_cast<ArrayObject *>(held); }

private:
    Kept *held = nullptr;
};

using Held = HeldAs<Value>;

// "(none)" for no value and "(null)" for a value without a text, so that neither
// can pass for a text a test expects.
inline std::string textOf(Value *value) {
    if (value == nullptr) return "(none)";
    const char *text = value->toText();
    return text != nullptr ? text : "(null)";
}

// An object's slots as "name=text" pairs in list order, which is not always the order
// of the names (sort and reverse move slots and keep their names). A packed array's
// elements become slots first.
inline std::string slotsOf(ObjectValue *object) {
    std::string out;
    if (!object->listOwnProperties()) return "(not listed)";
    for (ListLink *link = object->properties.first(); link != nullptr; link = nextOf(link)) {
        PropertySlot *slot = static_cast<PropertySlot *>(link);
        if (!out.empty()) out += ' ';
        out += std::string(slot->name) + '=' + textOf(slot->value);
    }
    return out;
}

// "n:7" a number, "s:abc" a string, "b:1" / "b:0" the shared booleans, "nan",
// "null", "undef", "obj" a new plain object. Anything else fails the test.
inline Value *makeValue(const char *shape) {
    if (strncmp(shape, "n:", 2) == 0) return newNumber(atof(shape + 2));
    if (strncmp(shape, "s:", 2) == 0) return newString(shape + 2);
    if (strcmp(shape, "b:1") == 0) return sharedBoolean(true);
    if (strcmp(shape, "b:0") == 0) return sharedBoolean(false);
    if (strcmp(shape, "nan") == 0) return newNaN();
    if (strcmp(shape, "null") == 0) return sharedNull();
    if (strcmp(shape, "undef") == 0) return sharedUndefined();
    if (strcmp(shape, "obj") == 0) return newObject();
    ADD_FAILURE() << "bad value shape " << shape;
    return sharedNull();
}

// How an argument list names its slots. Either way a store copies a number into a
// cell of its own, so a handler sees the list's value, not the one that was passed.
enum class ArgumentNames {
    ELEMENTS,  // "0", "1", ... with the array's length raised, as appendElement makes them
    UNNAMED,   // "", as a script call binds a value that has no parameter
};

// Stores a value at the end of an argument list. A fresh value is held while it is
// stored and let go after, so the copy of a number is all that stays; a refused
// store fails the test.
inline void appendArgument(ObjectValue *arguments, Value *value, ArgumentNames names = ArgumentNames::ELEMENTS) {
    Held made(value);
    if (names == ArgumentNames::ELEMENTS)
        EXPECT_TRUE(static_cast<ArrayObject *>(arguments)->appendElement(made.get()));
    else
        EXPECT_NE(arguments->appendProperty("", made.get()), nullptr);
}

// An arguments object as a call builds it: the values in call order, read by
// position. Count 0 (the caller holds it), or null when memory is refused; the
// values are freed either way.
inline ArrayObject *argumentsOf(std::initializer_list<Value *> values, ArgumentNames names = ArgumentNames::ELEMENTS) {
    ArrayObject *arguments = newArray();
    if (arguments == nullptr) {
        for (Value *value : values) Held drop(value);
        return nullptr;
    }
    arguments->byPosition = true;
    for (Value *value : values) appendArgument(arguments, value, names);
    return arguments;
}

inline ArrayObject *numbersOf(std::initializer_list<double> numbers) {
    ArrayObject *arguments = argumentsOf({});
    if (arguments == nullptr) return nullptr;
    for (double number : numbers) appendArgument(arguments, newNumber(number));
    return arguments;
}

// The same from makeValue shapes.
inline ArrayObject *argumentsFromShapes(const std::vector<const char *> &shapes,
                                       ArgumentNames names = ArgumentNames::ELEMENTS) {
    ArrayObject *arguments = argumentsOf({}, names);
    if (arguments == nullptr) return nullptr;
    for (const char *shape : shapes) appendArgument(arguments, makeValue(shape), names);
    return arguments;
}

// An argument list held for a scope and filled a value at a time.
class ArgumentList {
public:
    explicit ArgumentList(std::initializer_list<Value *> values = {}, ArgumentNames names = ArgumentNames::ELEMENTS)
        : held(argumentsOf(values, names)), names(names) {
        EXPECT_NE(held.get(), nullptr);
    }
    ArgumentList &add(Value *value) {
        appendArgument(held.array(), value, names);
        return *this;
    }
    ArgumentList &add(double number) { return add(newNumber(number)); }
    Value *argument(int32_t n) const { return held.array()->argumentAt(n); }  // 1-based
    ArrayObject *array() const { return held.array(); }

private:
    Held held;
    ArgumentNames names;
};

// Runs a built-in method through the dispatcher's row for its code, as CallBuiltin
// will. A code without a handler fails the test and gives no value.
inline Value *callByCode(int32_t code, Value *receiver, ObjectValue *arguments) {
    const BuiltinRow *row = builtinRow(code);
    if (row == nullptr || row->handler == nullptr) {
        ADD_FAILURE() << "no handler for code " << code;
        return nullptr;
    }
    BuiltinCall call{nullptr, receiver, arguments, code, nullptr};
    return row->handler(call);
}

}  // namespace testsupport
