// core/Value.h: the value interface every script datum answers, reference counting,
// the four primitive classes and the pool that recycles number cells.
// A new value has count 0 and operations hand values back without adding a count;
// whoever keeps one stores it with assignReference and lets go the same way.
// The operations are declared in the order of the value operation table; the object
// part (from primitiveText on) has answers for non-objects that mean "nothing here".
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/Arithmetic.h"
#include "core/BlockPool.h"
#include "core/Engine.h"
#include "core/Memory.h"
#include "core/SlotCache.h"

struct Value;
class StringValue;
class ObjectValue;
class SyntaxNode;
struct PropertyDescriptor;

// What Value::forEachReference calls for each value referred to (never null).
class ReferenceVisitor {
public:
    virtual void visit(Value *referent) = 0;

protected:
    ~ReferenceVisitor() = default;
};

struct Value : EngineAllocated {
public:
    Value() = default;
    Value(const Value &) = delete;
    Value &operator=(const Value &) = delete;

    // Runs the destructor; with DESTROY_FREE also frees the memory.
    virtual void destroy(int32_t flags);
    virtual bool isNotANumber() { return false; }
    virtual bool toBoolean() { return true; }
    // -2147483648.0 marks a value without a numeric meaning; ask isNumeric first.
    virtual double toNumber() { return -2147483648.0; }
    virtual int32_t toInteger() { return 0; }
    // The text stays owned by the value (numbers: one static buffer).
    virtual const char *toText() = 0;
    virtual bool isString() { return false; }
    virtual bool isNumber() { return false; }
    virtual bool isBoolean() { return false; }
    virtual bool isObject() { return false; }
    virtual bool isTyped() { return false; }
    virtual bool isHost() { return false; }
    virtual bool isFunction() { return false; }
    virtual bool isNull() { return false; }
    virtual bool isUndefined() { return false; }
    virtual bool isNumeric() { return false; }
    virtual StringValue *typeName() = 0;
    virtual Value *callable() { return nullptr; }
    // 0 equal; negative: this is less; positive: greater, unordered or incomparable.
    virtual int32_t compare(Value *other) { return other == this ? 0 : 1; }

    // The object part of the table.
    virtual const char *primitiveText(Value *) { return nullptr; }
    virtual Value *getPredefined(int32_t) { return nullptr; }
    virtual Value *getProperty(const char *) { return nullptr; }
    virtual Value *putProperty(const char *, Value *, int32_t, bool) { return nullptr; }
    // The same by a name whose lookupName answer the caller already has (the
    // interpreter keeps it in the identifier's node), or NAME_NOT_LOOKED_UP, and with
    // the caller's slot cache for that name, or null (core/SlotCache.h). Only a class
    // whose getProperty and putProperty are exactly ObjectValue's, TypedObject's or
    // ArrayObject's answers these without them; every other class, and every class
    // derived from one that does, reads and writes through getProperty and putProperty.
    virtual Value *getKnownProperty(const char *name, int32_t, SlotCache *) { return getProperty(name); }
    virtual Value *putKnownProperty(const char *name, int32_t, SlotCache *, Value *value, int32_t op, bool create) {
        return putProperty(name, value, op, create);
    }
    // What getKnownProperty answers for the name when the cache holds the slot that
    // answers it before anything else the class, a prototype or a host could be asked:
    // a read that does nothing but answer. Null when that is not sure.
    virtual Value *cachedRead(int32_t, const SlotCache *) { return nullptr; }
    virtual const char *hostName() { return nullptr; }
    virtual void initFromConstructor(int32_t, ObjectValue *) {}
    virtual int32_t typeNumber() { return -1; }
    virtual Value *findNamed(const char *, int32_t) { return nullptr; }
    virtual Value *putPredefined(int32_t, Value *, int32_t) { return nullptr; }
    // Host objects only: what a predefined name of the class is (host/HostObject.h).
    virtual bool describeProperty(int32_t, PropertyDescriptor &) { return false; }

    // The cycle collector's part (core/Cycles.h). Visits every counted reference the
    // value holds to another value, once per count held, in the same order each time.
    virtual void forEachReference(ReferenceVisitor &) {}
    // Lets go of every such reference. Each class's destructor lets go of its fields
    // through this, so that one place per class knows them.
    virtual void dropReferences() {}

    int32_t count = 0;
    uint8_t colour = 0;  // the cycle collector's mark; 0 outside a collection
    bool hostLetGo = false;  // the host has given back a count on it (JS_DeleteObject)
    bool heldByHost = false;  // the host holds counts on it, kept in core/Handles.h
    uint8_t spreadMark = 0;  // in a collection spread over calls (core/Cycles.h); 0 outside one
    union {
        Value *pendingRelease = nullptr;  // link of the deferred release list, see releaseValue
        // While spreadMark is set: the value's place in the spread collection's working
        // set. A value leaves that set before it joins the deferred release list.
        int32_t spreadIndex;
        // A number cell's NaN mark (NumberValue; the double then holds 0.0). Here, so
        // that a cell is 32 bytes: a number is in no collection, and one that is let go
        // of is pooled or freed at once (releaseValue), never listed while it lives.
        bool notANumber;
    };

protected:
    virtual ~Value();  // takes it out of the registry of host handles
};

// Disposes of a value whose count reached 0. Numbers go back to the pool while it
// has room. Destroying an object lets go of what it holds, which may release more:
// those releases are queued and drained here in a loop, never by recursion, so a
// chain of any length is freed on a bounded machine stack.
void releaseValue(Value *value);

// The values whose destruction waits for the outermost release (releaseValue), last
// queued first, and whether that release is draining them now. A value that lets go of
// what it holds without being destroyed (a call's arguments object kept for the next
// call), where no release is draining, sets draining, lets go, drains the queue and
// clears draining: what it let go of goes in the order its destruction would have set.
struct ReleaseQueue {
    Value *pending = nullptr;
    bool draining = false;
};
extern ReleaseQueue releaseQueue;
// Destroys every queued value, and what their destruction queues, until none is left.
void drainReleaseQueue();

// A counted reference to a value that a collection spread over calls is weighing was
// let go of: the value is alive for that collection (core/Cycles.h).
__attribute__((cold)) void noteSpreadStore(Value *value);

// A value released or destroyed while that collection weighs it leaves its working set.
void leaveSpreadCollection(Value *value);

// Replaces a counted reference. The count on the new value is taken before the old
// one is let go: the old value may be the new one's only holder (o = o.child).
template <class Slot, class Given>
inline void assignReference(Slot *&slot, Given *given) {
    Slot *value = given;
    if (slot == value) return;
    if (value != nullptr) ++value->count;
    Slot *old = slot;
    slot = value;
    if (old == nullptr) return;
    if (__builtin_expect(old->spreadMark != 0, 0)) noteSpreadStore(old);
    if (--old->count == 0) releaseValue(old);
}
template <class Slot>
inline void assignReference(Slot *&slot, std::nullptr_t) {
    Slot *old = slot;
    slot = nullptr;
    if (old == nullptr) return;
    if (__builtin_expect(old->spreadMark != 0, 0)) noteSpreadStore(old);
    if (--old->count == 0) releaseValue(old);
}

// Frees a value that nobody has stored, as a fresh one (count 0) is; a value that
// someone holds, or null, is left alone. For values made for a question and not kept.
inline void releaseUnheld(Value *value) {
    Value *holder = nullptr;
    assignReference(holder, value);
    assignReference(holder, nullptr);
}

// How a number compares with another (Value::compare): an unordered pair, which a
// NaN double that a computation left unmarked makes, answers 1 like a greater one.
inline int32_t numberOrder(double value, double other) {
    if (other > value) return -1;
    if (other < value) return 1;
    if (other == value) return 0;
    return 1;
}

class NumberValue final : public Value {
public:
    // From numberCells (core/BlockPool.h): an array holds a cell for each element.
    static void *operator new(size_t, const std::nothrow_t &) noexcept { return numberCells.take(); }
    static void operator delete(void *cell) noexcept { numberCells.give(cell); }

    bool isNotANumber() override { return notANumber; }
    // Both comparisons fail for a NaN double, so one that a computation left unmarked
    // is false like a marked one.
    bool toBoolean() override { return !notANumber && (value < 0.0 || value > 0.0); }
    double toNumber() override { return value; }
    // Inline: a number key's index is read through here.
    int32_t toInteger() override { return truncateToInt32(value); }
    const char *toText() override;
    bool isNumber() override { return true; }
    bool isNumeric() override { return true; }
    StringValue *typeName() override;
    int32_t compare(Value *other) override;

    // The in-place arithmetic of an assignment operator, by its operator code, as its
    // row in core/Arithmetic.h says (>>>= included); a code that is no assignment
    // operator leaves the number as it is. The NaN mark is never touched.
    // A zero remainder divisor leaves the number alone: the caller stores a NaN instead.
    void applyOperator(int32_t op, double operand) {
        double result;
        if (computeArithmetic(assignmentArithmetic(op), value, operand, result)) value = result;
    }

    double value = 0.0;
};
static_assert(sizeof(NumberValue) == 32, "a number cell is 32 bytes: an array holds one for each element");

class BooleanValue final : public Value {
public:
    bool toBoolean() override { return truth; }
    double toNumber() override { return truth ? 1.0 : 0.0; }
    const char *toText() override { return truth ? "true" : "false"; }
    bool isBoolean() override { return true; }
    bool isNumeric() override { return true; }
    StringValue *typeName() override;
    int32_t compare(Value *other) override;

    bool truth = false;
};

class NullValue final : public Value {
public:
    bool toBoolean() override { return false; }
    double toNumber() override { return 0.0; }
    const char *toText() override { return "null"; }
    bool isNull() override { return true; }
    bool isNumeric() override { return true; }
    StringValue *typeName() override;
};

class UndefinedValue final : public Value {
public:
    bool toBoolean() override { return false; }
    const char *toText() override { return "undefined"; }
    bool isUndefined() override { return true; }
    StringValue *typeName() override;
};

// Number cells: from the pool when it has one (last in, first out), else the heap.
// Null when memory is refused. Inline: every operator result and literal takes one.
NumberValue *newHeapNumber(double value);
inline NumberValue *newNumber(double value) {
    if (engine.numberPoolCount <= 0) return newHeapNumber(value);
    NumberValue *number = engine.numberPool[--engine.numberPoolCount];
    number->count = 0;
    number->value = value;
    number->notANumber = false;
    return number;
}
NumberValue *newNaN();                 // never from the pool
BooleanValue *newBoolean(bool truth);  // a private cell, not a shared instance

constexpr int32_t NUMBER_POOL_SIZE = 256;
int32_t pooledNumberCount();

// The shared instances made by JS_Init.
inline Value *sharedNull() { return engine.shared[SHARED_NULL]; }
inline Value *sharedUndefined() { return engine.shared[SHARED_UNDEFINED]; }
inline Value *sharedBoolean(bool truth) { return engine.shared[truth ? SHARED_TRUE : SHARED_FALSE]; }
