// core/ArrayObject.h: script arrays and the arguments object of a call. Elements are
// ordinary properties named "0", "1", ... beside a length counter that only grows.
// Nothing keeps list order and names in step (sort and reverse move slots and keep
// their names). An arguments object reads digit names by position in the list.
// A script array starts packed: while its own properties are exactly the elements 0
// to length - 1 in that order, they are kept as a row of values instead of slots,
// which reads and answers the same; anything else lists them as slots for good.
#pragma once
#include <cstdint>

#include "core/ObjectValue.h"

inline constexpr PredefinedMethodRow arrayMethodRows[] = {
    {"join",    JS_NAME_JOIN,    METHOD_JOIN},
    {"reverse", JS_NAME_REVERSE, METHOD_REVERSE},
    {"sort",    JS_NAME_SORT,    METHOD_SORT},
};

class ArrayObject : public TypedObject {
public:
    // "join", "reverse", "sort" and "length"; nothing else, not even the methods
    // every plain object answers.
    Value *getPredefined(int32_t nameIndex) override;
    Value *getProperty(const char *name) override;
    // A created digit name k raises length to k + 1 when it is not above it already.
    Value *putProperty(const char *name, Value *value, int32_t op, bool create) override;
    int32_t typeNumber() override { return JS_TYPE_ARRAY; }
    // Nothing predefined is writable: a store to "length" makes an own property that
    // reads of "length" never reach.
    Value *putPredefined(int32_t, Value *, int32_t) override { return nullptr; }

    // Appends the value under the decimal name of the current length and raises the
    // length; no slot of that name is looked for. False (nothing changed) when memory
    // is refused.
    virtual bool appendElement(Value *value);

    // Binds a call's next argument under the parameter's name (the empty name for
    // none), holding the value itself as appendHeld does. Null when memory is refused.
    PropertySlot *appendArgument(const char *name, Value *value) {
        // An arguments object is never packed: all its properties are in the list.
        return appendHeldToList(name != nullptr ? name : "", value);
    }

    int32_t length = 0;
    bool byPosition = false;  // an arguments object: digit names select slots by position

protected:
    ~ArrayObject() override = default;

    // getProperty and putProperty with the name's lookupName answer, or
    // NAME_NOT_LOOKED_UP, and a slot cache for the name, or null.
    Value *readArray(const char *name, int32_t nameIndex, SlotCache *cache);
    Value *writeArray(const char *name, int32_t nameIndex, SlotCache *cache, Value *value, int32_t op, bool create);
};

// A new empty array, or null when memory is refused.
ArrayObject *newArray();
// A new empty arguments object (byPosition), or null when memory is refused.
ArrayObject *newArguments();

// The body of new Array(...): one argument n gives n undefined elements (n cut to a
// signed 16-bit number, so 40000 gives none); more arguments become the elements.
ArrayObject *arrayFromArguments(ObjectValue *arguments);
