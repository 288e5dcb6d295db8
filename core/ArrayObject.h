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
// The arguments object of a call (byPosition): made by newArguments, filled by
// bindNextArgument, closed by endArguments before the body runs.
// One that a finished call let go of is not freed but kept, up to a few: its values
// are let go of exactly when they would have been, its slots stay with their names,
// and it is off the list of values. The next call whose first parameter has the same
// name takes it, so each argument lands in the slot of its name without one being
// made, and the object keeps its serial: the slot caches of the parameters stay good.
// A slot that is bound again is the same slot, still first of its name; when a name
// differs, the slots from there on go and the serial is renewed.
// Null when memory is refused.
ArrayObject *newArguments(const char *firstName);
// The argument's value under the parameter's name (null: the empty name), the value
// itself held as appendHeld does. False when memory is refused.
bool bindNextArgument(ArrayObject *arguments, const char *name, Value *value);
// bindNextArgument into the arguments object a call prepares in the field (counted),
// which newArguments makes on the first argument. False when memory is refused.
bool bindArgumentInto(Value *&prepared, const char *name, Value *value);
// Slots kept from an earlier call and not bound again go.
void endArguments(ArrayObject *arguments);
// Lets go of a call's arguments object (one newArguments made, counted in the field,
// or null) exactly as assignReference(arguments, nullptr) would; one that is kept for
// the next call takes no turn in the release queue.
void releaseArguments(Value *&arguments);
// A parameter's read at the position the name's last read in an arguments object kept
// (SLOT_CACHE_POSITION): what the object's own read answers when the name's first slot
// lies at or before that position, else null, and then the own read is what answers.
// Non-virtual, for the name reads of a call's body that every use of a parameter is.
Value *argumentUpTo(ArrayObject *arguments, const char *name, int32_t position);
// The kept arguments objects are freed (JS_Destroy, before the pools are emptied).
void releaseSpareArguments();

// The body of new Array(...): one argument n gives n undefined elements (n cut to a
// signed 16-bit number, so 40000 gives none); more arguments become the elements.
ArrayObject *arrayFromArguments(ObjectValue *arguments);
