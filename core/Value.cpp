#include "core/Value.h"

#include <cmath>
#include <cstring>
#include <new>

#include "core/Arithmetic.h"
#include "core/Handles.h"
#include "core/StringValue.h"
#include "core/OperatorCodes.h"
#include "platform/Runtime.h"

Value::~Value() {
    if (heldByHost) forgetHostCounts(this);
}

void Value::destroy(int32_t flags) {
    if (flags & DESTROY_FREE)
        delete this;
    else
        this->~Value();
}

ReleaseQueue releaseQueue;

void drainReleaseQueue() {
    while (Value *next = releaseQueue.pending) {
        releaseQueue.pending = next->pendingRelease;
        next->destroy(DESTROY_FREE);
    }
}

namespace {

// The part of releaseValue that destroys: out of the way of the number cells, which
// mostly go back to the pool.
[[gnu::noinline]] void destroyReleased(Value *value) {
    // A destructor that lets go of its last count on another value lands back here:
    // queue that value and let the outermost call destroy it.
    if (value->spreadMark != 0) leaveSpreadCollection(value);
    value->pendingRelease = releaseQueue.pending;
    releaseQueue.pending = value;
    if (releaseQueue.draining) return;
    releaseQueue.draining = true;
    drainReleaseQueue();
    releaseQueue.draining = false;
}

}  // namespace

void releaseValue(Value *value) {
    // Only code that gave back the host's count by hand leaves one registered here.
    if (value->heldByHost) forgetHostCounts(value);
    if (value->isNumber()) {
        NumberValue *number = static_cast<NumberValue *>(value);
        if (engine.numberPool != nullptr && engine.numberPoolCount < NUMBER_POOL_SIZE) {
            engine.numberPool[engine.numberPoolCount++] = number;
            return;
        }
        // A number holds no other value, so its destruction releases nothing more
        // and needs no turn in the queue (an array let go of frees its cells here).
        if (number->spreadMark == 0) {
            delete number;
            return;
        }
    }
    destroyReleased(value);
}

CellPool numberCells(sizeof(NumberValue));

NumberValue *newHeapNumber(double value) {
    NumberValue *number = new (std::nothrow) NumberValue;
    if (number != nullptr) number->value = value;
    return number;
}

NumberValue *newNaN() {
    NumberValue *number = new (std::nothrow) NumberValue;
    if (number != nullptr) number->notANumber = true;
    return number;
}

BooleanValue *newBoolean(bool truth) {
    BooleanValue *boolean = new (std::nothrow) BooleanValue;
    if (boolean != nullptr) boolean->truth = truth;
    return boolean;
}

int32_t pooledNumberCount() { return engine.numberPoolCount; }

const char *NumberValue::toText() {
    // One buffer for every number: the text lasts until the next conversion.
    static char buffer[68];
    if (notANumber) return "NaN";
    // An integer below 10^15 is written by "%.16g" as its plain digits (-0 as "-0"):
    // written here without printf, since joins, sorts and concatenations convert
    // numbers all the time.
    if (value < 1e15 && value > -1e15 && value == double(int64_t(value))) {
        if (value == 0.0) return std::signbit(value) ? "-0" : "0";
        char digits[INTEGER_TEXT_SIZE];
        const char *text = integerText(int64_t(value), digits);
        memcpy(buffer, text, size_t(digits + sizeof digits - text));
        return buffer;
    }
    return formatDouble(value, buffer, sizeof buffer);
}

StringValue *NumberValue::typeName() { return sharedString(SHARED_NUMBER_NAME); }

int32_t NumberValue::compare(Value *other) {
    if (other == nullptr || notANumber || other->isNotANumber()) return 1;
    return numberOrder(value, other->toNumber());
}

StringValue *BooleanValue::typeName() { return sharedString(SHARED_BOOLEAN_NAME); }

int32_t BooleanValue::compare(Value *other) {
    if (other == nullptr) return 1;
    return other->toBoolean() == truth ? 0 : 1;
}

StringValue *NullValue::typeName() { return sharedString(SHARED_NULL_NAME); }
StringValue *UndefinedValue::typeName() { return sharedString(SHARED_UNDEFINED_NAME); }
