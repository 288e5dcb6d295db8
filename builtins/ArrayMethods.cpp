#include "builtins/ArrayMethods.h"

#include <cstring>
#include <iterator>
#include <new>
#include <utility>

#include "core/ArrayObject.h"
#include "core/StringValue.h"

namespace {

PropertySlot *firstSlot(ObjectValue *array) { return static_cast<PropertySlot *>(array->properties.first()); }
PropertySlot *nextSlot(PropertySlot *slot) { return static_cast<PropertySlot *>(nextOf(slot)); }

// The receiver's own property list, when it is an array or a host collection of the
// array type; every typed value is an object.
ObjectValue *arrayReceiver(const BuiltinCall &call) {
    Value *receiver = call.receiver;
    if (receiver == nullptr || !receiver->isTyped() || receiver->typeNumber() != JS_TYPE_ARRAY)
        return nullptr;
    return static_cast<ObjectValue *>(receiver);
}

// A value's text that stays put while another value is converted. A string's text is
// its own; any other value's may be the one buffer that every number writes its text
// into, so that one is copied: into the local buffer when it fits, as number texts
// always do, else onto the heap.
class HeldText {
public:
    HeldText() = default;
    HeldText(const HeldText &) = delete;
    HeldText &operator=(const HeldText &) = delete;
    ~HeldText() { delete[] heap; }

    // False when the copy could not be made; text is then null.
    bool take(Value *value) {
        delete[] heap;
        heap = nullptr;
        text = value->toText();
        if (text == nullptr || value->isString()) return true;
        size_t size = strlen(text) + 1;
        char *copy = local;
        if (size > sizeof local) {
            copy = heap = new (std::nothrow) char[size];
            if (copy == nullptr) {
                text = nullptr;
                return false;
            }
        }
        memcpy(copy, text, size);
        text = copy;
        return true;
    }

    const char *text = nullptr;

private:
    char local[64];
    char *heap = nullptr;  // owned
};

}  // namespace

StringValue *joinArray(ObjectValue *array, const char *separator) {
    // The separator may be a number's text, which the first number element's text
    // would overwrite.
    StringValue *separatorCopy = nullptr;  // counted while the join is made
    if (separator != nullptr) {
        assignReference(separatorCopy, newString(separator));
        if (separatorCopy == nullptr) return nullptr;
    }
    const char *between = separatorCopy != nullptr ? separatorCopy->toText() : nullptr;
    StringValue *joined = newString("");
    if (joined != nullptr) {
        for (PropertySlot *slot = firstSlot(array); slot != nullptr; slot = nextSlot(slot)) {
            if (slot->value == nullptr) continue;
            if (const char *text = slot->value->toText()) joined->appendText(text);
            if (between != nullptr) joined->appendText(between);
        }
    }
    assignReference(separatorCopy, nullptr);
    return joined;
}

void reverseArray(ObjectValue *array) {
    array->slotsMoved();
    ListHead &list = array->properties;
    ListLink *first = list.first();
    // The slots not yet moved keep their old neighbours, so the walk toward the front
    // can step through them while the moved ones gather at the end.
    for (ListLink *slot = list.last(); slot != nullptr;) {
        ListLink *before = previousOf(slot);
        unlink(slot);
        insertBefore(slot, &list);
        if (slot == first) break;
        slot = before;
    }
}

void exchangeEntries(PropertySlot *p, PropertySlot *q) {
    // Raw links: either neighbour may be the list head. When q follows p at once,
    // neither anchor is p or q, so the same two moves swap the neighbours.
    ListLink *beforeP = p->previous;
    ListLink *afterQ = q->next;
    unlink(q);
    insertAfter(q, beforeP);
    unlink(p);
    insertBefore(p, afterQ);
}

bool sortArray(ObjectValue *array) {
    array->slotsMoved();
    bool copied = true;
    HeldText first;
    for (PropertySlot *atI = firstSlot(array); atI != nullptr; atI = nextSlot(atI)) {
        if (atI->value == nullptr) continue;
        if (!first.take(atI->value)) copied = false;
        for (PropertySlot *atJ = nextSlot(atI); atJ != nullptr && first.text != nullptr; atJ = nextSlot(atJ)) {
            if (atJ->value == nullptr) continue;
            const char *second = atJ->value->toText();
            if (second == nullptr || strcmp(first.text, second) <= 0) continue;
            exchangeEntries(atI, atJ);
            // Position i now holds the former slot at j, and the walk goes on after
            // position j, where the former slot at i stands.
            std::swap(atI, atJ);
            if (!first.take(atI->value)) copied = false;
        }
    }
    return copied;
}

Value *arrayJoin(BuiltinCall &call) {
    ObjectValue *array = arrayReceiver(call);
    if (array == nullptr) return nullptr;
    Value *separator = givenArgument(call, 1);
    return joinArray(array, separator != nullptr ? separator->toText() : nullptr);
}

Value *arrayReverse(BuiltinCall &call) {
    if (ObjectValue *array = arrayReceiver(call)) reverseArray(array);
    return nullptr;
}

Value *arraySort(BuiltinCall &call) {
    // An argument plays no part: the order is always by text.
    if (ObjectValue *array = arrayReceiver(call)) sortArray(array);
    return nullptr;
}

