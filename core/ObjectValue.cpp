#include "core/ObjectValue.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/NameTable.h"
#include "core/OperatorCodes.h"
#include "core/StringValue.h"
#include "platform/Runtime.h"

namespace {

const char *nameOrEmpty(const char *name) { return name != nullptr ? name : ""; }

// Whether new with the built-in constructor of the type made the object.
bool madeByConstructorOf(Value *constructor, int32_t typeNumber) {
    return constructor != nullptr && engine.hooks.constructorCode(constructor) == CONSTRUCTOR_CODE_BASE + typeNumber;
}

bool isUnsharedNumber(Value *value) { return value != nullptr && value->isNumber() && value->count == 1; }

// The slot takes a value made for it; a value that could not be made fails the
// assignment and leaves the slot alone.
bool storeNew(PropertySlot *slot, Value *made) {
    if (made == nullptr) return false;
    assignReference(slot->value, made);
    return true;
}

// old's text followed by the operand's. A string on the left keeps its own text, so
// only then may the right side be converted while the left text is in use: number
// texts share one buffer, and an object's text may be its inner number's.
// A string only the slot holds is extended in place instead, which reads the same:
// appending in a loop then costs time in proportion to the text, not its square.
StringValue *concatenate(Value *old, Value *operand) {
    if (old->isString()) {
        StringValue *left = static_cast<StringValue *>(old);
        if (old->count == 1 && left->appendInPlace(operand)) return left;
        if (operand->isString()) return joinStrings(left, static_cast<StringValue *>(operand));
        return newStringThenText(left, operand->toText());
    }
    if (operand->isString()) return newTextThenString(old->toText(), static_cast<StringValue *>(operand));
    StableText left(old);
    if (left.refused) return nullptr;
    return newStringOfTexts(left.text, operand->toText());
}

// The arithmetic of the assignment operators, on numbers, booleans and numeric texts.
bool applyNumeric(PropertySlot *slot, Value *operand, int32_t op) {
    Value *old = slot->value;
    double start = 0.0;
    if (old != nullptr) {
        if (op != KIND_ASSIGN && !old->isNumeric()) return false;
        start = old->toNumber();
    }
    double x = operand->toNumber();
    // A remainder by a divisor that truncates to 0 has no value: NaN, like '/' by 0.
    if (op == KIND_MOD_ASSIGN && truncateToInt32(x) == 0) return storeNew(slot, newNaN());
    if (!isUnsharedNumber(old) && !storeNew(slot, newNumber(start))) return false;
    static_cast<NumberValue *>(slot->value)->applyOperator(op, x);
    return true;
}

// A number cell of the same number: a NaN stays a NaN.
NumberValue *copyOfNumber(NumberValue *number) { return number->notANumber ? newNaN() : newNumber(number->value); }

// Plain assignment, the store of nearly every write and of every argument a call
// binds: the general rules below with the operator fixed, so that a number costs a
// cell and no arithmetic.
bool assignPlain(PropertySlot *slot, Value *operand) {
    Value *old = slot->value;
    if (operand->isNumber()) {
        // Only a number is ever a NaN, so a number over anything else needs no more
        // questions.
        NumberValue *number = static_cast<NumberValue *>(operand);
        if (old != nullptr && old->isNumber()) {
            NumberValue *oldNumber = static_cast<NumberValue *>(old);
            if (oldNumber->notANumber) return true;
            if (!number->notANumber && oldNumber->count == 1) {
                oldNumber->value = number->value;
                return true;
            }
        }
        return storeNew(slot, copyOfNumber(number));
    }
    if (old != nullptr && old->isNotANumber()) return true;
    if (operand->isBoolean()) {
        // The shared true and false are always held elsewhere too, so they are never
        // the cell written here.
        bool truth = static_cast<BooleanValue *>(operand)->truth;
        if (old != nullptr && old->isBoolean() && old->count == 1) {
            static_cast<BooleanValue *>(old)->truth = truth;
            return true;
        }
        return storeNew(slot, newBoolean(truth));
    }
    return storeNew(slot, operand);
}

// Any other operator of a number on a number (i++, sum += x): the general rules below
// for that case, without asking again what the two are.
bool updateNumber(PropertySlot *slot, NumberValue *old, NumberValue *operand, int32_t op) {
    if (old->notANumber) return true;
    if (operand->notANumber) return storeNew(slot, newNaN());
    double x = operand->value;
    if (op == KIND_MOD_ASSIGN && truncateToInt32(x) == 0) return storeNew(slot, newNaN());
    if (old->count != 1) {
        NumberValue *copy = newNumber(old->value);
        if (!storeNew(slot, copy)) return false;
        old = copy;
    }
    old->applyOperator(op, x);
    return true;
}

// What a plain store of the operand leaves in a new slot: assignPlain over the shared
// null. Null when memory is refused.
Value *freshSlotValue(Value *operand) {
    if (operand->isNumber()) return copyOfNumber(static_cast<NumberValue *>(operand));
    if (operand->isBoolean()) return newBoolean(static_cast<BooleanValue *>(operand)->truth);
    return operand;
}

// A detached slot named by a copy of the text, holding nothing yet; null when memory
// is refused.
PropertySlot *newEmptySlot(const char *name) {
    const char *text = nameOrEmpty(name);
    PropertySlot *slot = new (std::nothrow) PropertySlot;
    if (slot == nullptr) return nullptr;
    // Copied as it is measured: a call binds a slot per argument, and nearly every
    // name fits in the slot.
    slot->name = slot->shortName;
    for (size_t i = 0; i < PropertySlot::SHORT_NAME_SIZE; ++i)
        if ((slot->shortName[i] = text[i]) == '\0') return slot;
    size_t length = strlen(text);
    char *copy = allocateArray<char>(length + 1);
    if (copy == nullptr) {
        delete slot;
        return nullptr;
    }
    memcpy(copy, text, length + 1);
    slot->name = copy;
    return slot;
}

}  // namespace

BlockPool slotBlocks(sizeof(PropertySlot));

// Read by the interpreter to tell which entry of a collection a read found.
int32_t lastReadPosition = 0;

uint64_t lastObjectSerial = 0;

PropertySlot::~PropertySlot() {
    if (name != shortName) freeArray(name);
    assignReference(value, nullptr);
}

PropertySlot *newPropertySlot(const char *name) {
    PropertySlot *slot = newEmptySlot(name);
    if (slot != nullptr) assignReference(slot->value, sharedNull());
    return slot;
}

bool applyAssignment(PropertySlot *slot, Value *operand, int32_t op) {
    if (operand == nullptr) return false;  // a slot always holds a value
    if (op == KIND_ASSIGN) return assignPlain(slot, operand);
    Value *old = slot->value;
    if (old != nullptr && operand->isNumber() && old->isNumber())
        return updateNumber(slot, static_cast<NumberValue *>(old), static_cast<NumberValue *>(operand), op);
    if (op != KIND_ASSIGN && (old == nullptr || old->isNull())) return false;
    // Deliberate: a NaN stays NaN under every operator, plain assignment included.
    if (old != nullptr && old->isNotANumber()) return true;
    bool oldIsString = old != nullptr && old->isString();

    if (operand->isNumber()) {
        if (op == KIND_ADD_ASSIGN && oldIsString) return storeNew(slot, concatenate(old, operand));
        if (operand->isNotANumber()) return storeNew(slot, newNaN());
        return applyNumeric(slot, operand, op);
    }
    if (operand->isBoolean()) {
        if (op == KIND_ADD_ASSIGN && oldIsString) return storeNew(slot, concatenate(old, operand));
        if (op != KIND_ASSIGN) return applyNumeric(slot, operand, op);
        // The shared true and false are always held elsewhere too, so they are never
        // the cell written here.
        bool unshared = old != nullptr && old->isBoolean() && old->count == 1;
        if (!unshared && !storeNew(slot, newBoolean(false))) return false;
        static_cast<BooleanValue *>(slot->value)->truth = operand->toBoolean();
        return true;
    }
    if (operand->isString()) {
        if (op == KIND_ASSIGN) return storeNew(slot, operand);
        if (op == KIND_ADD_ASSIGN) return storeNew(slot, concatenate(old, operand));
        if (!old->isNumeric() || !operand->isNumeric()) return false;
        return applyNumeric(slot, operand, op);
    }
    // Objects, functions, null and undefined.
    if (op == KIND_ASSIGN) return storeNew(slot, operand);
    if (op != KIND_ADD_ASSIGN) return false;
    bool stringObject = old->isObject() && static_cast<ObjectValue *>(old)->isStringObject();
    if (!oldIsString && !stringObject) return false;
    return storeNew(slot, concatenate(old, operand));
}

namespace {

// A plain store as applyUpdate answers it. Apart from the other operators, so that the
// store of nearly every write saves only the registers it needs.
[[gnu::noinline]] Value *storePlain(PropertySlot *slot, Value *operand) {
    return assignPlain(slot, operand) ? slot->value : nullptr;
}

}  // namespace

Value *applyUpdate(PropertySlot *slot, Value *operand, int32_t op) {
    if (op == KIND_ASSIGN) return operand != nullptr ? storePlain(slot, operand) : nullptr;
    if (op == KIND_POST_INC || op == KIND_POST_DEC) {
        // The temporary count keeps the old value alive as the result and stops an
        // unshared number from being updated in place: the slot gets a new one.
        Value *old = slot->value;
        if (old != nullptr) ++old->count;
        bool done = applyAssignment(slot, operand, KIND_SUB_ASSIGN);
        if (old == nullptr) return done ? slot->value : nullptr;
        if (done) {
            --old->count;  // not released at 0: the result goes to the caller
            return old;
        }
        if (--old->count == 0) releaseValue(old);
        return nullptr;
    }
    if (op == KIND_INC || op == KIND_DEC) op = KIND_SUB_ASSIGN;
    return applyAssignment(slot, operand, op) ? slot->value : nullptr;
}

ObjectValue::~ObjectValue() { ObjectValue::dropReferences(); }

void ObjectValue::forEachReference(ReferenceVisitor &visitor) {
    // A slot made before the shared null existed holds nothing.
    for (ListLink *link = properties.first(); link != nullptr; link = nextOf(link))
        if (Value *value = static_cast<PropertySlot *>(link)->value) visitor.visit(value);
    if (inner != nullptr) visitor.visit(inner);
    if (constructor != nullptr) visitor.visit(constructor);
}

void ObjectValue::dropReferences() {
    slotsMoved();
    // Each slot lets go of its value through releaseValue, which only queues it while
    // a release is running: a chain of objects is freed in a loop, not by recursion.
    // The chain is taken off the head first, so that whatever a release runs finds
    // the list empty (and a slot it adds is let go of in the next round), and the
    // slots need not be unlinked one by one.
    while (!properties.isEmpty()) {
        ListLink *link = properties.next;
        ListLink *end = &properties;
        end->previous->next = nullptr;
        properties.next = properties.previous = &properties;
        while (link != nullptr) {
            ListLink *next = link->next;
            delete static_cast<PropertySlot *>(link);  // the only kind of element, and final
            link = next;
        }
    }
    nameMarks = 0;
    assignReference(constructor, nullptr);
    assignReference(inner, nullptr);
}

namespace {

// What newObject makes. Its reads are ObjectValue's own, so a read by a name already
// looked up need not look it up again.
class PlainObject final : public ObjectValue {
public:
    static void *operator new(size_t, const std::nothrow_t &) noexcept { return objectBlocks.take(); }
    static void operator delete(void *block) noexcept { objectBlocks.give(block); }

    PlainObject() { cacheAnswersFirst = true; }

    Value *getKnownProperty(const char *name, int32_t nameIndex, SlotCache *cache) override {
        // Without a prototype to hand it on to, a name index that no predefined method
        // here answers is as good as none, and a miss is then answered at once: the
        // locals of a call are asked for each of its arguments, whose names (value,
        // width, name) are often predefined elsewhere.
        if (PropertySlot *slot = cachedSlot(cache)) return slot->value;
        if (nameIndex >= 0 && constructor == nullptr && predefinedMethod(objectMethodRows, nameIndex) == nullptr)
            nameIndex = -1;
        return readUncached(name, nameIndex, cache);
    }
    Value *putKnownProperty(const char *name, int32_t, SlotCache *cache, Value *value, int32_t op, bool create) override {
        return writeNamed(name, cache, value, op, create);
    }

protected:
    ~PlainObject() override = default;
};

}  // namespace

BlockPool objectBlocks(sizeof(PlainObject));

ObjectValue *newObject(Value *constructor, ObjectValue *arguments) {
    ObjectValue *object = new (std::nothrow) PlainObject;
    if (object == nullptr || constructor == nullptr) return object;
    assignReference(object->constructor, constructor);
    int32_t code = engine.hooks.constructorCode(constructor);
    if (code > CONSTRUCTOR_CODE_BASE) object->initFromConstructor(code, arguments);
    return object;
}

void ObjectValue::initFromConstructor(int32_t code, ObjectValue *arguments) {
    engine.hooks.fillFromConstructor(this, code, arguments);
}

const char *ObjectValue::toText() {
    if (inner == nullptr) return "object";
    if (constructor != nullptr) {
        // A class turns its instances' primitives into text its own way (dates).
        if (ObjectValue *prototype = engine.hooks.prototypeOf(constructor))
            if (const char *text = prototype->primitiveText(inner)) return text;
    }
    return inner->toText();
}

StringValue *ObjectValue::typeName() { return sharedString(SHARED_OBJECT_NAME); }

Value *ObjectValue::callable() { return inner != nullptr ? inner->callable() : nullptr; }

Value *ObjectValue::getPredefined(int32_t nameIndex) { return predefinedMethod(objectMethodRows, nameIndex); }

namespace {

// Property lists are walked on every access by name, and a page's global object
// holds every global variable. The walk steps along the raw links to the head itself
// rather than asking each neighbour for its element, the one virtual call per slot
// that would otherwise cost as much as the comparison (sameName).

// 32 bits over the whole text: the name table's 16-bit hash (core/NameTable.h) would
// leave most of a large array's index unused.
uint32_t slotNameHash(const char *text) {
    uint32_t hash = 2166136261u;
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(text); *c != '\0'; ++c)
        hash = (hash ^ *c) * 16777619u;
    return hash;
}

}  // namespace

// The first slot of each name, by open addressing over a table of a power of two
// entries, at most half of them used; the slots carry their positions. Every append
// keeps it in step, so it is only ever made again after slots have moved.
struct PropertyIndex : EngineAllocated {
    PropertySlot **entries = nullptr;
    uint32_t mask = 0;        // entries - 1
    int32_t used = 0;         // distinct names
    int32_t slotCount = 0;    // slots in the list
    bool duplicates = false;  // some name has more than one slot

    ~PropertyIndex() { freeArray(entries); }

    PropertySlot **place(const char *text) {
        uint32_t at = slotNameHash(text) & mask;
        while (entries[at] != nullptr && !sameName(entries[at]->name, text)) at = (at + 1) & mask;
        return &entries[at];
    }

    PropertySlot *find(const char *text) { return *place(text); }
    PropertySlot *find(const char *text, int32_t &position) {
        PropertySlot *slot = *place(text);
        position = slot != nullptr ? slot->position : 0;
        return slot;
    }

    // False when memory for a larger table is refused.
    bool add(PropertySlot *slot) {
        if (uint32_t(used + 1) * 2 > mask + 1 && !grow()) return false;
        slot->position = ++slotCount;
        PropertySlot **entry = place(slot->name);
        if (*entry == nullptr) {
            *entry = slot;
            ++used;
        } else {
            duplicates = true;  // a later slot of a name already there is never found
        }
        return true;
    }

    bool grow() {
        uint32_t size = mask == 0 ? 2 * INDEXED_LENGTH : 2 * (mask + 1);
        PropertySlot **larger = allocateArray<PropertySlot *>(size);
        if (larger == nullptr) return false;
        for (uint32_t i = 0; i < size; ++i) larger[i] = nullptr;
        PropertySlot **old = entries;
        uint32_t oldSize = mask == 0 ? 0 : mask + 1;
        entries = larger;
        mask = size - 1;
        for (uint32_t i = 0; i < oldSize; ++i)
            if (old[i] != nullptr) *place(old[i]->name) = old[i];
        freeArray(old);
        return true;
    }
};

void ObjectValue::slotsMoved() {
    delete index;
    index = nullptr;
    serial = newObjectSerial();
}

void ObjectValue::noteAppended(PropertySlot *slot) {
    nameMarks |= nameMark(slot->name);
    if (index != nullptr) noteIndexed(slot);
}

void ObjectValue::noteIndexed(PropertySlot *slot) {
    if (!index->add(slot)) slotsMoved();
}

// Without memory for it the list is walked, as before.
void ObjectValue::makeIndex() {
    index = new (std::nothrow) PropertyIndex;
    for (ListLink *link = properties.next; index != nullptr && link != &properties; link = link->next)
        noteAppended(static_cast<PropertySlot *>(link));
}

// Inline: every read and write by name comes here, and the walk of a short list is
// the common case.
inline PropertySlot *ObjectValue::findSlot(const char *name, int32_t &position) {
    const char *text = nameOrEmpty(name);
    if (lacksName(text)) {
        position = 0;
        return nullptr;
    }
    if (index != nullptr) return index->find(text, position);
    int32_t walked = 0;  // counted here, not through the reference
    for (ListLink *link = properties.next; link != &properties; link = link->next) {
        ++walked;
        PropertySlot *slot = static_cast<PropertySlot *>(link);
        if (sameName(slot->name, text)) {
            if (walked >= INDEXED_LENGTH) makeIndex();
            position = walked;
            return slot;
        }
    }
    if (walked >= INDEXED_LENGTH) makeIndex();
    position = 0;
    return nullptr;
}

Value *ObjectValue::getProperty(const char *name) { return readNamed(name, NAME_NOT_LOOKED_UP, nullptr); }

// Inline in the reads of this file, so that a typed read is one call deep.
inline Value *ObjectValue::searchHere(const char *name, int32_t nameIndex, SlotCache *cache) {
    const char *text = nameOrEmpty(name);
    if (PropertySlot *slot = findSlot(text, lastReadPosition)) {
        if (cache != nullptr) *cache = {serial, {slot}};
        return slot->value;
    }
    if (constructor == nullptr && nameIndex == -1) return nullptr;
    return searchBeyond(name, nameIndex);
}

// Never inline: a read that its cache answers then saves no registers.
__attribute__((noinline)) Value *ObjectValue::searchNamed(const char *name, int32_t nameIndex, SlotCache *cache) {
    return searchHere(name, nameIndex, cache);
}

Value *ObjectValue::searchOwn(const char *name, SlotCache *cache) {
    PropertySlot *slot = findSlot(name, lastReadPosition);
    if (slot == nullptr) return nullptr;
    if (cache != nullptr) *cache = {serial, {slot}};
    return slot->value;
}

Value *ObjectValue::searchBeyond(const char *name, int32_t nameIndex) {
    const char *text = nameOrEmpty(name);
    if (constructor != nullptr) {
        if (ObjectValue *prototype = engine.hooks.prototypeOf(constructor))
            if (Value *inherited = prototype->getKnownProperty(text, nameIndex, nullptr)) return inherited;
    }
    if (nameIndex == NAME_NOT_LOOKED_UP) nameIndex = name != nullptr ? lookupName(text, strlen(text)) : -1;
    return nameIndex >= 0 ? getPredefined(nameIndex) : nullptr;
}

Value *ObjectValue::putProperty(const char *name, Value *value, int32_t op, bool create) {
    return writeNamed(name, nullptr, value, op, create);
}

__attribute__((noinline)) Value *ObjectValue::searchAndWrite(const char *name, SlotCache *cache, Value *value, int32_t op, bool create) {
    if (PropertySlot *slot = findSlot(name)) {
        if (cache != nullptr) *cache = {serial, {slot}};
        return applyUpdate(slot, value, op);
    }
    if (!create) return nullptr;
    PropertySlot *slot = newEmptySlot(name);
    if (slot == nullptr) return nullptr;
    // Deliberate: the slot is kept even when the operator refuses (+= on a missing
    // name leaves a null property behind), and the answer is then that null. A plain
    // store (this.x = x in a constructor) is given its value at once: what
    // assignPlain would leave over the null.
    Value *fresh = op == KIND_ASSIGN && value != nullptr ? freshSlotValue(value) : nullptr;
    assignReference(slot->value, fresh != nullptr ? fresh : sharedNull());
    if (op != KIND_ASSIGN) applyAssignment(slot, value, op);
    insertBefore(slot, &properties);
    noteAppended(slot);
    Value *answer = slot->value;

    // Objects made by the Array constructor keep a "length" property one past the
    // highest digit name created on them.
    if (!isDigitName(name) || !madeByConstructorOf(constructor, JS_TYPE_ARRAY)) return answer;
    double highest = atof(nameOrEmpty(name));
    Value *raised = nullptr;  // counted: an unshared length is updated in place, not replaced
    auto raise = [&](PropertySlot *lengthSlot) {
        if (lengthSlot->value->isNull() || lengthSlot->value->toNumber() > highest) return true;
        if (raised == nullptr) assignReference(raised, newNumber(highest + 1.0));
        if (raised == nullptr) return false;
        applyAssignment(lengthSlot, raised, KIND_ASSIGN);  // a NaN length stays NaN
        return true;
    };
    // Every slot of that name; with an index and no name twice, that is the one found.
    if (index != nullptr && !index->duplicates) {
        if (PropertySlot *lengthSlot = index->find("length")) raise(lengthSlot);
    } else {
        for (ListLink *link = properties.first(); link != nullptr; link = nextOf(link)) {
            PropertySlot *lengthSlot = static_cast<PropertySlot *>(link);
            if (strcmp(lengthSlot->name, "length") == 0 && !raise(lengthSlot)) break;
        }
    }
    assignReference(raised, nullptr);
    return answer;
}

PropertySlot *ObjectValue::appendProperty(const char *name, Value *value) {
    if (value == nullptr) return nullptr;
    if (properties.isEmpty() && !listOwnProperties()) return nullptr;
    PropertySlot *slot = newEmptySlot(name);
    if (slot == nullptr) return nullptr;
    // A plain store fails only when a copy cannot be made: then nothing is added.
    assignReference(slot->value, freshSlotValue(value));
    if (slot->value == nullptr) {
        delete slot;
        return nullptr;
    }
    insertBefore(slot, &properties);
    noteAppended(slot);
    return slot;
}

PropertySlot *ObjectValue::appendHeld(const char *name, Value *value) {
    if (properties.isEmpty() && !listOwnProperties()) return nullptr;
    return appendHeldToList(name, value);
}

PropertySlot *ObjectValue::appendHeldToList(const char *name, Value *value) {
    if (value == nullptr) return nullptr;  // a slot always holds a value
    PropertySlot *slot = newEmptySlot(name);
    if (slot == nullptr) return nullptr;
    assignReference(slot->value, value);
    insertBefore(slot, &properties);
    noteAppended(slot);
    return slot;
}

void ObjectValue::setInner(Value *value) { assignReference(inner, value); }

PropertySlot *ObjectValue::propertyAt(int32_t position) {
    if (position < 0 || (properties.isEmpty() && !listOwnProperties())) return nullptr;
    ListLink *link = properties.first();
    for (int32_t i = 0; link != nullptr && i < position; ++i) link = nextOf(link);
    return static_cast<PropertySlot *>(link);
}

Value *ObjectValue::argumentAt(int32_t position) {
    PropertySlot *slot = propertyAt(position <= 1 ? 0 : position - 1);
    return slot != nullptr ? slot->value : nullptr;
}

Value *ObjectValue::nextPropertyName(Value *key) {
    if (properties.isEmpty() && !listOwnProperties()) return nullptr;
    ListLink *next = properties.first();
    if (key != nullptr && !key->isNull()) {
        PropertySlot *current = findSlot(key->toText());
        next = current != nullptr ? nextOf(current) : nullptr;
    }
    if (next == nullptr) return sharedNull();
    return newString(static_cast<PropertySlot *>(next)->name);
}

Value *ObjectValue::lastPropertyName() {
    if (properties.isEmpty() && !listOwnProperties()) return nullptr;
    ListLink *last = properties.last();
    if (last == nullptr) return sharedNull();
    return newString(static_cast<PropertySlot *>(last)->name);
}

namespace {

// The name a key value stands for. A number is named by its integer: a[1.7] is a[1].
const char *keyName(Value *key, char (&buffer)[INTEGER_TEXT_SIZE]) {
    if (key == nullptr) return nullptr;
    if (!key->isNumber()) return key->toText();
    return integerText(key->toInteger(), buffer);
}

}  // namespace

Value *ObjectValue::getByKeyText(Value *key) {
    char buffer[INTEGER_TEXT_SIZE];
    return getProperty(keyName(key, buffer));
}

Value *ObjectValue::putByKeyText(Value *key, Value *value, int32_t op, bool create) {
    char buffer[INTEGER_TEXT_SIZE];
    return putProperty(keyName(key, buffer), value, op, create);
}

Value *ObjectValue::getElement(int32_t index) {
    char buffer[INTEGER_TEXT_SIZE];
    return getProperty(integerText(index, buffer));
}

Value *ObjectValue::putElement(int32_t index, Value *value, int32_t op, bool create) {
    char buffer[INTEGER_TEXT_SIZE];
    return putProperty(integerText(index, buffer), value, op, create);
}

bool ObjectValue::isStringObject() const {
    return madeByConstructorOf(constructor, JS_TYPE_STRING);
}

Value *TypedObject::getProperty(const char *name) { return readTyped(name, NAME_NOT_LOOKED_UP, nullptr); }

Value *TypedObject::putProperty(const char *name, Value *value, int32_t op, bool create) {
    return writeTyped(name, NAME_NOT_LOOKED_UP, nullptr, value, op, create);
}

Value *TypedObject::searchTyped(const char *name, int32_t nameIndex, SlotCache *cache) {
    if (nameIndex == NAME_NOT_LOOKED_UP) nameIndex = name != nullptr ? lookupName(name, strlen(name)) : -1;
    // Predefined names come first and hide own properties of the same name.
    if (nameIndex >= 0)
        if (Value *predefined = getPredefined(nameIndex)) return predefined;
    if (Value *own = cachedSlot(cache) != nullptr ? cache->slot->value : searchHere(name, nameIndex, cache)) return own;
    return findNamed(nameOrEmpty(name), nameIndex);
}

Value *TypedObject::searchAndWriteTyped(const char *name, int32_t nameIndex, SlotCache *cache, Value *value,
                                        int32_t op, bool create) {
    if (nameIndex == NAME_NOT_LOOKED_UP) nameIndex = name != nullptr ? lookupName(name, strlen(name)) : -1;
    if (nameIndex >= 0)
        if (Value *written = putPredefined(nameIndex, value, op)) return written;
    return writeNamed(name, cache, value, op, create);
}
