#include "core/ArrayObject.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/OperatorCodes.h"
#include "core/StringValue.h"
#include "platform/Runtime.h"

namespace {

constexpr int32_t LARGEST_LENGTH = 2147483647;

}  // namespace

Value *ArrayObject::getPredefined(int32_t nameIndex) {
    if (nameIndex == JS_NAME_LENGTH) return newNumber(length);
    return predefinedMethod(arrayMethodRows, nameIndex);
}


Value *ArrayObject::putProperty(const char *name, Value *value, int32_t op, bool create) {
    return writeArray(name, NAME_NOT_LOOKED_UP, nullptr, value, op, create);
}

// Inline: a script function's parameters are read through here on every use.
inline Value *ArrayObject::readArray(const char *name, int32_t nameIndex, SlotCache *cache) {
    if (byPosition && isDigitName(name)) {
        // Digits past the 32-bit range name a position no list reaches.
        double position = atof(name != nullptr ? name : "");
        if (position > LARGEST_LENGTH) return nullptr;
        PropertySlot *slot = propertyAt(int32_t(position));
        return slot != nullptr ? slot->value : nullptr;
    }
    bool isLength = nameIndex == NAME_NOT_LOOKED_UP ? name != nullptr && strcmp(name, "length") == 0
                                                    : nameIndex == JS_NAME_LENGTH;
    if (isLength) return newNumber(length);
    return readTyped(name, nameIndex, cache);
}

Value *ArrayObject::getProperty(const char *name) { return readArray(name, NAME_NOT_LOOKED_UP, nullptr); }

Value *ArrayObject::writeArray(const char *name, int32_t nameIndex, SlotCache *cache, Value *value, int32_t op,
                               bool create) {
    Value *written = writeTyped(name, nameIndex, cache, value, op, create);
    if (written == nullptr || !create || !isDigitName(name)) return written;
    double highest = atof(name != nullptr ? name : "");
    // The counter is 32-bit: a name past its range leaves it at the largest length
    // instead of wrapping round to a negative one.
    if (length <= highest) length = highest >= LARGEST_LENGTH ? LARGEST_LENGTH : int32_t(highest) + 1;
    return written;
}

bool ArrayObject::appendElement(Value *value) {
    if (length == LARGEST_LENGTH) return false;
    char digits[INTEGER_TEXT_SIZE];
    if (appendProperty(integerText(length, digits), value) == nullptr) return false;
    ++length;
    return true;
}

namespace {

// The element a name stands for when it is written as integerText writes it (no sign,
// no leading zero), else -1: only such a name is the name of a packed element.
int32_t elementIndexOf(const char *name) {
    if (name == nullptr || !isAsciiDigit(name[0]) || (name[0] == '0' && name[1] != '\0')) return -1;
    int64_t index = 0;
    for (const char *c = name; *c != '\0'; ++c) {
        if (!isAsciiDigit(*c)) return -1;
        index = index * 10 + (*c - '0');
        if (index > LARGEST_LENGTH) return -1;
    }
    return int32_t(index);
}

// A form's element group stays out of the row: a read that finds one counts the
// entries before it in the list (interp/Expressions.cpp, memberOfGroup).
bool isElementGroup(Value *value) {
    return value != nullptr && value->isTyped() && value->typeNumber() == JS_TYPE_ELEMENT_GROUP;
}

// A packed element seen as a slot, so that the assignment rules, which work on slots,
// apply to it unchanged; the cell's count moves into the view and back.
class ElementView {
public:
    explicit ElementView(Value *&cell) : cell(cell) {
        slot.name = slot.shortName;  // nothing for the slot's destructor to free
        slot.value = cell;
    }
    ~ElementView() {
        cell = slot.value;
        slot.value = nullptr;
    }
    ElementView(const ElementView &) = delete;
    ElementView &operator=(const ElementView &) = delete;

    PropertySlot slot;

private:
    Value *&cell;
};

// Few: they serve the calls in progress at one moment, one for each function that the
// innermost calls run through, and each keeps its block and its slots' blocks.
constexpr int32_t SPARE_ARGUMENTS_LIMIT = 16;
// A call with more arguments than this frees its object as before.
constexpr int32_t SPARE_SLOT_LIMIT = 8;

class ScriptArray;
ScriptArray *spareArguments[SPARE_ARGUMENTS_LIMIT];
int32_t spareArgumentCount = 0;

// What newArray makes: script arrays and arguments objects. Its reads and writes are
// ArrayObject's own, so a name already looked up is not looked up again, and an
// element key is not read back from its digits. No predefined name begins with a
// digit (tests/core/NameTableTest.cpp), so digits never name a predefined property.
// Packed, the list is empty and elements[k] holds element k (counted), with
// elementCount equal to length; a read found there leaves lastFoundPosition as it
// was, which only a read that finds an element group asks for. An arguments object
// is never packed: its slots carry the parameters' names.
class ScriptArray final : public ArrayObject {
public:
    static void *operator new(size_t, const std::nothrow_t &) noexcept { return arrayBlocks.take(); }
    static void operator delete(void *block) noexcept { arrayBlocks.give(block); }

    Value *getProperty(const char *name) override { return getKnownProperty(name, NAME_NOT_LOOKED_UP, nullptr); }
    Value *putProperty(const char *name, Value *value, int32_t op, bool create) override {
        return writeByName(name, NAME_NOT_LOOKED_UP, nullptr, value, op, create);
    }
    Value *getKnownProperty(const char *name, int32_t nameIndex, SlotCache *cache) override {
        if (elementCount != 0) return readBesideElements(name, nameIndex, cache);
        if (byPosition) return readArgument(name, nameIndex, cache);
        return readArray(name, nameIndex, cache);
    }
    Value *putKnownProperty(const char *name, int32_t nameIndex, SlotCache *cache, Value *value, int32_t op,
                            bool create) override {
        return writeByName(name, nameIndex, cache, value, op, create);
    }
    Value *getElement(int32_t index) override {
        if (index < elementCount) return elements[index];
        char digits[INTEGER_TEXT_SIZE];
        if (!byPosition) return readNamed(integerText(index, digits), -1, nullptr);
        PropertySlot *slot = propertyAt(index);
        return slot != nullptr ? slot->value : nullptr;
    }
    Value *putElement(int32_t index, Value *value, int32_t op, bool create) override;
    bool appendElement(Value *value) override;
    bool listOwnProperties() override;
    Value *const *packedElements(int32_t &count) override {
        count = elementCount;
        return elements;
    }
    void forEachReference(ReferenceVisitor &visitor) override {
        for (int32_t i = 0; i < elementCount; ++i) visitor.visit(elements[i]);
        ObjectValue::forEachReference(visitor);
    }
    void dropReferences() override {
        dropElements();
        ObjectValue::dropReferences();
    }
    void destroy(int32_t flags) override {
        if ((flags & DESTROY_FREE) != 0 && becameSpare()) return;
        ArrayObject::destroy(flags);
    }

    // Inline: every call's first argument takes one, nearly always the latest kept.
    static ScriptArray *takeSpare(const char *firstName) {
        if (spareArgumentCount == 0) return nullptr;
        ScriptArray *latest = spareArguments[spareArgumentCount - 1];
        if (!sameName(latest->firstSlot()->name, firstName)) return takeOlderSpare(firstName);
        --spareArgumentCount;
        latest->startAgain();
        return latest;
    }
    // Whether it can be kept for the next call instead of freed, when nothing but its
    // slots' names would be lost by it: then keepAsSpare keeps it.
    bool keepable() const;
    void keepAsSpare() {
        // The bottom one makes room: mostly of a function no recent call has run (one
        // taken from below the latest leaves the latest in its place).
        if (spareArgumentCount == SPARE_ARGUMENTS_LIMIT) freeOldestSpare();
        // The place is taken first: letting go of the values may release another.
        spareArguments[spareArgumentCount++] = this;
        // As the destructor would, in the same order: every value goes, the slots stay.
        for (ListLink *link = properties.next; link != &properties; link = link->next)
            assignReference(static_cast<PropertySlot *>(link)->value, nullptr);
        leaveCollectables();
    }
    // argumentUpTo: the name and its position passed readArgument's checks of the name
    // when the position was kept, so only the object's own are made again.
    Value *readKeptPosition(const char *name, int32_t position) {
        // An arguments object never packs, so it has no elements apart from its slots.
        if (constructor != nullptr || position >= INDEXED_LENGTH) return nullptr;
        return readUpTo(name, position);
    }
    static void freeSpares();
    // Inline as far as a kept slot of the name, where nearly every binding ends.
    bool bindNext(const char *name, Value *value) {
        PropertySlot *kept = nextKept;
        const char *text = name != nullptr ? name : "";
        if (kept == nullptr || value == nullptr || !sameName(kept->name, text)) return bindNewSlot(text, value);
        assignReference(kept->value, value);
        nextKept = kept->next != &properties ? static_cast<PropertySlot *>(kept->next) : nullptr;
        return true;
    }
    void endBinding() {
        if (nextKept != nullptr) dropKeptFrom(nextKept);
    }

protected:
    ~ScriptArray() override {
        if (elements != nullptr) dropElements();
    }

private:
    PropertySlot *firstSlot() const { return static_cast<PropertySlot *>(properties.next); }
    // takeSpare past the latest: the latest first, as it ended last.
    [[gnu::noinline]] static ScriptArray *takeOlderSpare(const char *firstName);
    [[gnu::noinline]] static void freeOldestSpare();
    // What a new object starts with; the slots, their names, the name marks and the
    // serial are the ones kept.
    void startAgain() {
        count = 0;
        colour = 0;
        hostLetGo = false;
        pendingRelease = nullptr;
        length = 0;
        listed = false;
        nextKept = firstSlot();
        joinCollectables();
    }
    // bindNext past a kept slot of the name.
    [[gnu::noinline]] bool bindNewSlot(const char *text, Value *value);
    bool packs() const { return !listed && !byPosition && properties.isEmpty(); }
    // Apart from the read by name that every use of a parameter makes, so that one
    // stays short.
    [[gnu::noinline]] Value *readBesideElements(const char *name, int32_t nameIndex, SlotCache *cache) {
        int32_t index = elementIndexOf(name);
        if (index >= 0 && index < elementCount) return elements[index];
        return readArray(name, nameIndex, cache);
    }
    // Every name a call's body reads asks its arguments, so a name that only the
    // slots can answer goes to them at once: readArray's answer, with fewer steps.
    Value *readArgument(const char *name, int32_t nameIndex, SlotCache *cache) {
        if (nameIndex >= 0 && nameIndex != JS_NAME_LENGTH && predefinedMethod(arrayMethodRows, nameIndex) == nullptr)
            nameIndex = -1;
        // Only a name that starts with a digit, or the empty one, can be a digit name.
        if (nameIndex != -1 || constructor != nullptr || name == nullptr || name[0] == '\0' || isAsciiDigit(name[0]))
            return readArray(name, nameIndex, cache);
        // A global name, asked here first on every read: no slot has a name that starts
        // as it does, so neither a cache nor a walk can find one.
        if (lacksName(name)) {
            lastReadPosition = 0;
            return nullptr;
        }
        if (PropertySlot *slot = cachedSlot(cache)) return slot->value;
        // Further out, the search's index by name answers sooner than a walk.
        if (cache != nullptr && cache->serial == SLOT_CACHE_POSITION && cache->position < INDEXED_LENGTH)
            if (Value *found = readUpTo(name, cache->position)) return found;
        Value *found = searchOwn(name, cache);
        if (found != nullptr && cache != nullptr) {
            cache->serial = SLOT_CACHE_POSITION;
            cache->position = lastReadPosition - 1;
        }
        return found;
    }
    // The first slot of the name among the first through the one at position (0-based),
    // as a search would answer it: the first slot of a name wins wherever it is.
    Value *readUpTo(const char *name, int32_t position) {
        int32_t walked = 0;
        for (ListLink *link = properties.next; link != &properties && walked <= position; link = link->next) {
            ++walked;
            PropertySlot *slot = static_cast<PropertySlot *>(link);
            if (sameName(slot->name, name)) {
                lastReadPosition = walked;
                return slot->value;
            }
        }
        return nullptr;
    }
    Value *writeByName(const char *name, int32_t nameIndex, SlotCache *cache, Value *value, int32_t op, bool create);
    // Room for one more element; false when memory is refused.
    bool reserveElement() { return elementCount < capacity || growElements(); }
    bool growElements();
    void dropElements();

    // Kept for the next call instead of freed when it is keepable; true when it now is.
    bool becameSpare() {
        if (!keepable()) return false;
        keepAsSpare();
        return true;
    }
    // The slot and every one after it go; caches of them must not find them.
    void dropKeptFrom(PropertySlot *first);

    Value **elements = nullptr;  // owned; capacity cells, the first elementCount counted
    int32_t elementCount = 0;
    int32_t capacity = 0;
    bool listed = false;  // the elements are slots of the list, for good
    // An arguments object taken as a spare: the first of its slots that the call has
    // not bound again (they hold nothing), or null. Not counted: a slot of the list.
    PropertySlot *nextKept = nullptr;
};


bool ScriptArray::keepable() const {
    // Under AddressSanitizer a freed arguments object stays freed, so that a use after
    // the end of its call is still reported.
    if (KEPT_BLOCKS_POISONED) return false;
    // Without slots (the cycle collector has taken them) there is nothing to match.
    if (!byPosition || heldByHost || spreadMark != 0 || index != nullptr || constructor != nullptr ||
        inner != nullptr || elements != nullptr || properties.isEmpty())
        return false;
    int32_t slots = 0;
    for (const ListLink *link = properties.next; link != &properties; link = link->next)
        if (++slots > SPARE_SLOT_LIMIT) return false;
    return true;
}

void ScriptArray::freeOldestSpare() {
    ScriptArray *oldest = spareArguments[0];
    for (int32_t i = 1; i < spareArgumentCount; ++i) spareArguments[i - 1] = spareArguments[i];
    --spareArgumentCount;
    oldest->joinCollectables();  // which the destructor leaves
    delete oldest;
}

ScriptArray *ScriptArray::takeOlderSpare(const char *firstName) {
    for (int32_t i = spareArgumentCount - 2; i >= 0; --i) {
        ScriptArray *spare = spareArguments[i];
        if (!sameName(spare->firstSlot()->name, firstName)) continue;
        // The latest takes its place instead of every newer one moving down: a few
        // functions called in turn find theirs among the last few whatever the order.
        spareArguments[i] = spareArguments[--spareArgumentCount];
        spare->startAgain();
        return spare;
    }
    return nullptr;
}

void ScriptArray::freeSpares() {
    while (spareArgumentCount > 0) {
        ScriptArray *spare = spareArguments[--spareArgumentCount];
        spare->joinCollectables();  // which the destructor leaves
        delete spare;
    }
}

bool ScriptArray::bindNewSlot(const char *text, Value *value) {
    if (value == nullptr) return false;  // a slot always holds a value
    if (nextKept != nullptr) dropKeptFrom(nextKept);
    // Never packed: all its properties are in the list.
    return appendHeldToList(text, value) != nullptr;
}

void ScriptArray::dropKeptFrom(PropertySlot *first) {
    nextKept = nullptr;
    ListLink *link = first;
    while (link != &properties) {
        ListLink *next = link->next;
        unlink(link);
        delete static_cast<PropertySlot *>(link);
        link = next;
    }
    slotsMoved();
}

Value *ScriptArray::putElement(int32_t index, Value *value, int32_t op, bool create) {
    // A number stored by a = on the row, the store of nearly every a[i] = x: what
    // applyAssignment does for it, without the slot. A number is never an element group.
    if (op == KIND_ASSIGN && value != nullptr && value->isNumber() && !static_cast<NumberValue *>(value)->notANumber &&
        packs()) {
        double number = static_cast<NumberValue *>(value)->value;
        if (index < elementCount) {
            // A cell that only the row holds is written in place; a NaN is kept.
            Value *old = elements[index];
            if (old != nullptr && old->isNumber() && old->count == 1) {
                if (!static_cast<NumberValue *>(old)->notANumber) static_cast<NumberValue *>(old)->value = number;
                return old;
            }
        } else if (index == elementCount && create) {
            if (!reserveElement()) return nullptr;
            // As on the general path, a refused cell leaves the element null, and
            // that null is the answer.
            NumberValue *copy = newNumber(number);
            Value *&cell = elements[elementCount++];
            cell = nullptr;
            assignReference(cell, copy != nullptr ? static_cast<Value *>(copy) : sharedNull());
            length = elementCount;
            return cell;
        }
    }
    if (packs() && !isElementGroup(value)) {
        if (index < elementCount) {
            ElementView view(elements[index]);
            return applyUpdate(&view.slot, value, op);
        }
        if (index > elementCount || !create) {
            // Past the end nothing is stored without create, exactly as no slot is found.
            if (!create) return nullptr;
        } else {
            if (!reserveElement()) return nullptr;
            elements[elementCount] = nullptr;
            assignReference(elements[elementCount], sharedNull());
            Value *&cell = elements[elementCount++];
            length = elementCount;
            // Deliberate, as for a new slot: the element is kept even when the operator
            // refuses, and the answer is then that null.
            ElementView view(cell);
            applyAssignment(&view.slot, value, op);
            return view.slot.value;
        }
    }
    if (!listOwnProperties()) return nullptr;
    char digits[INTEGER_TEXT_SIZE];
    Value *written = ObjectValue::putProperty(integerText(index, digits), value, op, create);
    if (written != nullptr && create && length <= index) length = index == LARGEST_LENGTH ? index : index + 1;
    return written;
}

Value *ScriptArray::writeByName(const char *name, int32_t nameIndex, SlotCache *cache, Value *value, int32_t op,
                                bool create) {
    if (!listed && !byPosition) {
        int32_t index = elementIndexOf(name);
        if (index >= 0) return putElement(index, value, op, create);
        // A miss without create stores nothing, listed or not.
        if (create && !listOwnProperties()) return nullptr;
    }
    return writeArray(name, nameIndex, cache, value, op, create);
}

bool ScriptArray::appendElement(Value *value) {
    if (!packs() || isElementGroup(value)) return listOwnProperties() && ArrayObject::appendElement(value);
    if (length == LARGEST_LENGTH || !reserveElement()) return false;
    Value *&cell = elements[elementCount];
    cell = nullptr;
    assignReference(cell, sharedNull());
    bool stored;
    {
        ElementView view(cell);
        stored = applyAssignment(&view.slot, value, KIND_ASSIGN);
    }
    if (!stored) {
        assignReference(cell, nullptr);
        return false;
    }
    length = ++elementCount;
    return true;
}

bool ScriptArray::growElements() {
    // A quarter more each time: a large array holds at most a quarter of its row
    // unused, and the copies still come to a few per element.
    int32_t larger = capacity < 8 ? 8 : capacity + capacity / 4;
    Value **cells = allocateArray<Value *>(size_t(larger));
    if (cells == nullptr) return false;
    for (int32_t i = 0; i < elementCount; ++i) cells[i] = elements[i];
    freeArray(elements);
    elements = cells;
    capacity = larger;
    return true;
}

bool ScriptArray::listOwnProperties() {
    if (listed || elementCount == 0) return true;
    // Every slot is made before any value moves, so a refusal leaves the row as it was.
    for (int32_t i = 0; i < elementCount; ++i) {
        char digits[INTEGER_TEXT_SIZE];
        PropertySlot *slot = newPropertySlot(integerText(i, digits));
        if (slot == nullptr) {
            while (ListLink *link = properties.first()) {
                unlink(link);
                link->destroy(DESTROY_FREE);
            }
            return false;
        }
        insertBefore(slot, &properties);
    }
    int32_t i = 0;
    for (ListLink *link = properties.first(); link != nullptr; link = nextOf(link), ++i) {
        PropertySlot *slot = static_cast<PropertySlot *>(link);
        assignReference(slot->value, elements[i]);  // the element's own count stays until the row goes
        noteAppended(slot);
    }
    dropElements();
    listed = true;
    return true;
}

void ScriptArray::dropElements() {
    // The row is detached first: a value let go of here may take others with it.
    Value **cells = elements;
    int32_t held = elementCount;
    elements = nullptr;
    elementCount = capacity = 0;
    for (int32_t i = 0; i < held; ++i) assignReference(cells[i], nullptr);
    freeArray(cells);
}

}  // namespace

BlockPool arrayBlocks(sizeof(ScriptArray));

ArrayObject *newArray() { return new (std::nothrow) ScriptArray; }

namespace {

inline ScriptArray *makeArguments(const char *firstName) {
    if (ScriptArray *spare = ScriptArray::takeSpare(firstName != nullptr ? firstName : "")) return spare;
    ScriptArray *arguments = new (std::nothrow) ScriptArray;
    // Digit names select by position, so f[0] is the first argument whatever its name.
    if (arguments != nullptr) arguments->byPosition = true;
    return arguments;
}

}  // namespace

ArrayObject *newArguments(const char *firstName) { return makeArguments(firstName); }

bool bindNextArgument(ArrayObject *arguments, const char *name, Value *value) {
    return static_cast<ScriptArray *>(arguments)->bindNext(name, value);
}

bool bindArgumentInto(Value *&prepared, const char *name, Value *value) {
    if (prepared == nullptr) {
        ScriptArray *arguments = makeArguments(name);
        if (arguments == nullptr) return false;
        assignReference(prepared, arguments);
    }
    return static_cast<ScriptArray *>(prepared)->bindNext(name, value);
}

void releaseArguments(Value *&arguments) {
    Value *old = arguments;
    arguments = nullptr;
    if (old == nullptr) return;
    if (__builtin_expect(old->spreadMark != 0, 0)) noteSpreadStore(old);
    if (--old->count != 0) return;
    // What releaseValue comes to when nothing else is being destroyed and the object is
    // kept, without its turn in the queue.
    ScriptArray *kept = static_cast<ScriptArray *>(old);
    if (releaseQueue.draining || !kept->keepable()) {
        releaseValue(old);
        return;
    }
    releaseQueue.draining = true;
    kept->keepAsSpare();
    if (releaseQueue.pending != nullptr) drainReleaseQueue();
    releaseQueue.draining = false;
}

void endArguments(ArrayObject *arguments) { static_cast<ScriptArray *>(arguments)->endBinding(); }

Value *argumentUpTo(ArrayObject *arguments, const char *name, int32_t position) {
    return static_cast<ScriptArray *>(arguments)->readKeptPosition(name, position);
}

void releaseSpareArguments() { ScriptArray::freeSpares(); }

ArrayObject *arrayFromArguments(ObjectValue *arguments) {
    ArrayObject *array = newArray();
    if (array == nullptr || arguments == nullptr) return array;
    size_t given = arguments->properties.count();
    if (given == 1) {
        Value *first = arguments->argumentAt(1);
        // Deliberate: the count is cut to a signed 16-bit number, so new Array(40000)
        // is empty and new Array(65537) has one element; pages written for this
        // dialect expect it.
        int16_t wanted = first != nullptr ? int16_t(truncateToInt32(first->toNumber())) : 0;
        for (int32_t i = 0; i < wanted; ++i)
            if (!array->appendElement(sharedUndefined())) break;
        return array;
    }
    for (ListLink *link = arguments->properties.first(); link != nullptr; link = nextOf(link))
        if (!array->appendElement(static_cast<PropertySlot *>(link)->value)) break;
    return array;
}
