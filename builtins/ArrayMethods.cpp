#include "builtins/ArrayMethods.h"

#include <cstring>
#include <iterator>
#include <new>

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

// One slot that takes part in a sort: it has a value, and the value has a text.
struct SortEntry {
    PropertySlot *slot;
    const char *text;   // the value's own text, or copy
    char *copy;         // owned: a non-string's text, which the next conversion may overwrite
    size_t listPlace;   // the slot's place in the whole list
};

// Counts over places 0 to size - 1 (a Fenwick tree): how many are marked before a
// place, and which is the k-th marked one, each in log size steps.
class PlaceCounts {
public:
    PlaceCounts(size_t *cells, size_t size) : cells(cells), size(size) {}

    void clear() {
        for (size_t i = 0; i <= size; ++i) cells[i] = 0;
    }
    void markAll() {
        cells[0] = 0;
        for (size_t i = 1; i <= size; ++i) cells[i] = i & (~i + 1);
    }
    void mark(size_t place) {
        for (size_t i = place + 1; i <= size; i += i & (~i + 1)) ++cells[i];
    }
    size_t markedBefore(size_t place) const {
        size_t count = 0;
        for (size_t i = place; i > 0; i -= i & (~i + 1)) count += cells[i];
        return count;
    }
    // The place of the k-th marked one (from 0), which is unmarked.
    size_t takeMarked(size_t k) {
        size_t step = 1;
        while (step * 2 <= size) step *= 2;
        size_t at = 0;
        size_t left = k + 1;
        for (; step > 0; step /= 2)
            if (at + step <= size && cells[at + step] < left) {
                at += step;
                left -= cells[at];
            }
        for (size_t i = at + 1; i <= size; i += i & (~i + 1)) --cells[i];
        return at;
    }

private:
    size_t *cells;  // 1-based inside; cells[0] unused
    size_t size;
};

// What a sort works on, freed as a whole.
class SortWork {
public:
    SortWork() = default;
    SortWork(const SortWork &) = delete;
    SortWork &operator=(const SortWork &) = delete;
    ~SortWork() {
        for (size_t i = 0; i < entryCount; ++i) freeArray(entries[i].copy);
        freeArray(entries);
        freeArray(slots);
        freeArray(numbers);
    }

    // Room for a list of slotCount slots. False when memory is refused.
    bool reserve(size_t slotCount) {
        entries = allocateArray<SortEntry>(slotCount);
        slots = allocateArray<PropertySlot *>(slotCount);
        numbers = allocateArray<size_t>(NUMBER_ROWS * (slotCount + 1));
        if (entries == nullptr || slots == nullptr || numbers == nullptr) return false;
        for (size_t row = 0; row < NUMBER_ROWS; ++row) rows[row] = numbers + row * (slotCount + 1);
        return true;
    }

    // Takes the slot when it has a value with a text. False when memory is refused.
    bool take(PropertySlot *slot, size_t listPlace) {
        slots[listPlace] = slot;
        if (slot->value == nullptr) return true;
        const char *text = slot->value->toText();
        if (text == nullptr) return true;
        SortEntry &entry = entries[entryCount];
        entry = {slot, text, nullptr, listPlace};
        if (!slot->value->isString()) {
            size_t size = strlen(text) + 1;
            entry.copy = allocateArray<char>(size);
            if (entry.copy == nullptr) return false;
            memcpy(entry.copy, text, size);
            entry.text = entry.copy;
        }
        ++entryCount;
        return true;
    }

    static constexpr size_t NUMBER_ROWS = 6;
    SortEntry *entries = nullptr;  // owned: the slots with texts, in list order
    size_t entryCount = 0;
    PropertySlot **slots = nullptr;  // owned: every slot, in list order, then in the new one
    size_t *numbers = nullptr;       // owned: the rows below
    size_t *rows[NUMBER_ROWS] = {};
};

bool textBefore(const SortWork &work, size_t a, size_t b) {
    return strcmp(work.entries[a].text, work.entries[b].text) < 0;
}

// The entries by text, those of one text in list order: a merge sort, n log n
// comparisons.
void orderByText(const SortWork &work, size_t *order, size_t *scratch) {
    size_t count = work.entryCount;
    for (size_t i = 0; i < count; ++i) order[i] = i;
    for (size_t width = 1; width < count; width *= 2) {
        for (size_t from = 0; from < count; from += 2 * width) {
            size_t middle = from + width < count ? from + width : count;
            size_t to = middle + width < count ? middle + width : count;
            size_t left = from, right = middle, out = from;
            while (left < middle && right < to)
                scratch[out++] = textBefore(work, order[right], order[left]) ? order[right++] : order[left++];
            while (left < middle) scratch[out++] = order[left++];
            while (right < to) scratch[out++] = order[right++];
        }
        for (size_t i = 0; i < count; ++i) order[i] = scratch[i];
    }
}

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
    auto append = [&](StringValue *joined, Value *value) {
        if (value == nullptr) return;
        if (const char *text = value->toText()) joined->appendText(text);
        if (between != nullptr) joined->appendText(between);
    };
    // A packed array is joined from its row, which stays packed.
    int32_t packed = 0;
    Value *const *elements = array->packedElements(packed);
    StringValue *joined = newString("");
    if (joined != nullptr) {
        for (int32_t i = 0; i < packed; ++i) append(joined, elements[i]);
        for (PropertySlot *slot = firstSlot(array); slot != nullptr; slot = nextSlot(slot)) append(joined, slot->value);
    }
    assignReference(separatorCopy, nullptr);
    return joined;
}

void reverseArray(ObjectValue *array) {
    if (!array->listOwnProperties()) return;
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
    // The order is the exchange sort's: for each position i, every later position j
    // whose text is below the one now at i trades places with it. Across texts that
    // is byte order. Among slots of one text the exchanges leave an order of their
    // own, which follows from where the smaller texts stood, so it is worked out for
    // each text in turn instead of making the exchanges, whose number grows with the
    // square of the length.
    //
    // While smaller texts are being placed, a turn moves a slot of text T only when
    // the first T slot not yet placed comes before every smaller slot not yet placed;
    // that slot then goes to where the first of those smaller slots stood, behind the
    // T slots between. In terms of the list as it was: the turn that places the i-th
    // smaller slot moves the front T slot behind k - 1 others, k being the number of
    // T slots before that smaller slot. With e1, e2, ... the T slots in list order and
    // t(j) the number of smaller slots between ej and the next (after the last: up to
    // the end), T's order is a ring built by adding e1, e2, ... at its end, turning
    // its start on by t(j) mod j after adding ej, and read from the start. The ring
    // is a row with a start place; ej goes in at the start place, pushing the rest
    // on. Where each slot ends up in the row follows from those places, taken from
    // the last slot added back to the first: each takes its place counted among the
    // places the later ones left free.
    if (!array->listOwnProperties()) return false;
    array->slotsMoved();
    size_t slotCount = 0;
    for (PropertySlot *slot = firstSlot(array); slot != nullptr; slot = nextSlot(slot)) ++slotCount;
    if (slotCount < 2) return true;
    SortWork work;
    if (!work.reserve(slotCount)) return false;
    size_t listPlace = 0;
    for (PropertySlot *slot = firstSlot(array); slot != nullptr; slot = nextSlot(slot))
        if (!work.take(slot, listPlace++)) return false;

    const size_t count = work.entryCount;
    size_t *byText = work.rows[0];    // entries by text
    size_t *sorted = work.rows[1];    // entries in their new order
    size_t *ringPlace = work.rows[2]; // per slot of one text: the place in the row it went in at
    size_t *ringEntry = work.rows[3]; // per place in that row at the end: its entry
    PlaceCounts smaller(work.rows[4], count);
    orderByText(work, byText, sorted);
    smaller.clear();
    for (size_t first = 0; first < count;) {
        size_t last = first + 1;
        while (last < count && strcmp(work.entries[byText[last]].text, work.entries[byText[first]].text) == 0) ++last;
        const size_t size = last - first;
        size_t start = 0;
        for (size_t j = 1; j <= size; ++j) {
            size_t entry = byText[first + j - 1];
            size_t next = j < size ? byText[first + j] : count;
            size_t between = smaller.markedBefore(next) - smaller.markedBefore(entry);
            ringPlace[j - 1] = start;
            start = (start + 1 + between % j) % j;
        }
        PlaceCounts ring(work.rows[5], size);
        ring.markAll();
        for (size_t j = size; j > 0; --j) ringEntry[ring.takeMarked(ringPlace[j - 1])] = byText[first + j - 1];
        for (size_t i = 0; i < size; ++i) sorted[first + i] = ringEntry[(start + i) % size];
        for (size_t i = first; i < last; ++i) smaller.mark(byText[i]);
        first = last;
    }

    // The slots with texts take their new order in the places such slots held;
    // the others stay where they were.
    for (size_t i = 0; i < count; ++i) work.slots[work.entries[i].listPlace] = work.entries[sorted[i]].slot;
    for (size_t i = 0; i < slotCount; ++i) {
        unlink(work.slots[i]);
        insertBefore(work.slots[i], &array->properties);
    }
    return true;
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

