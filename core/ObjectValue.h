// core/ObjectValue.h: the engine's general object and its named properties, the
// rules that apply the assignment, increment and decrement operators to a property,
// and TypedObject, the base of every object with a type number.
// A property read looks at the object's own properties, then at the prototype of its
// constructor, then at the predefined names of its class. Property lists are linear
// and in insertion order; the first slot of a name wins and duplicates are kept.
// A null name is the empty name everywhere and never matches a predefined name.
// A long list (a page's global variables, a large array) also gets an index by name
// hash, so a search costs the same at any length; it answers exactly what the walk
// would: the first slot of the name, and its position. Every object also marks the
// first characters of its names (nameMarks), so that a read of a name none of them
// starts with, the usual answer of a call's locals and arguments, needs no search.
#pragma once
#include <cstdint>
#include <new>

#include "core/BlockPool.h"
#include "core/Cycles.h"
#include "core/List.h"
#include "core/NameTable.h"
#include "core/Value.h"
#include "platform/Ascii.h"


// One named property. The slot owns a copy of its name and one count on its value,
// which is never null: a new slot holds the shared null. A short name is kept in the
// slot itself: most names are, and a call binds one slot per argument.
class PropertySlot final : public ListLink {
public:
    ~PropertySlot() override;

    static constexpr size_t SHORT_NAME_SIZE = 24;  // the slot still fits the heap's 80-byte blocks

    static void *operator new(size_t, const std::nothrow_t &) noexcept { return slotBlocks.take(); }
    static void operator delete(void *block) noexcept { slotBlocks.give(block); }

    char *name = nullptr;  // owned, NUL-terminated; shortName when it fits there
    Value *value = nullptr;  // counted
    int32_t position = 0;    // 1-based place in the list, kept while the object has an index
    char shortName[SHORT_NAME_SIZE];
};

struct PropertyIndex;

// Whether a slot's name is the text. Names are short and most differ in their first
// character, so they are compared here, without a call to strcmp.
inline bool sameName(const char *slotName, const char *text) {
    for (; *slotName == *text; ++slotName, ++text)
        if (*slotName == '\0') return true;
    return false;
}

// A detached slot named by a copy of the text, holding the shared null.
// Null when memory is refused.
PropertySlot *newPropertySlot(const char *name);

// Applies an assignment operator to the slot's value. False leaves the value as it
// was: every check comes before the first store. An unshared number is updated in
// place, so the operand is copied rather than stored for numbers: a caller that
// passes a fresh number keeps it counted itself.
bool applyAssignment(PropertySlot *slot, Value *operand, int32_t op);

// Assignment, prefix and postfix operators on a slot. Increments and decrements are
// subtractions of the operand the caller picks (-1 or 1). A postfix form answers the
// value before the update; when the slot no longer holds it, it comes back with
// count 0, like any new value. Null on failure.
Value *applyUpdate(PropertySlot *slot, Value *operand, int32_t op);

// The 1-based position of the own property that the last ObjectValue read found,
// 0 when it found none. Valid until the next read of any object; a read answered
// from a slot cache does not set it.
extern int32_t lastReadPosition;
inline int32_t lastFoundPosition() { return lastReadPosition; }

// The bit of a name in an object's nameMarks: one of 32, by its first character.
inline uint32_t nameMark(const char *name) { return 1u << (uint8_t(name != nullptr ? name[0] : '\0') & 31u); }

// A walk that passes this many slots makes the list an index.
inline constexpr int32_t INDEXED_LENGTH = 16;

// A predefined property that answers a built-in method object. The name is in the
// row so that a test can check nameIndex against the name table.
struct PredefinedMethodRow {
    const char *name;
    int16_t nameIndex;
    int16_t methodCode;
};

// The shared method object of a code; null while the built-in table is not filled.
inline Value *methodObject(int32_t methodCode) {
    int32_t index = methodCode - METHOD_CODE_BASE;
    if (index < 0 || index >= METHOD_COUNT) return nullptr;
    return engine.methodTable[index];
}

// The method object of the row whose nameIndex matches, or null.
template <size_t N>
inline Value *predefinedMethod(const PredefinedMethodRow (&rows)[N], int32_t nameIndex) {
    for (const PredefinedMethodRow &row : rows)
        if (row.nameIndex == nameIndex) return methodObject(row.methodCode);
    return nullptr;
}

inline constexpr PredefinedMethodRow objectMethodRows[] = {
    {"eval",     JS_NAME_EVAL,      METHOD_EVAL},
    {"assign",   JS_NAME_ASSIGN,    METHOD_ASSIGN},
    {"toString", JS_NAME_TO_STRING, METHOD_TO_STRING},
    {"valueOf",  JS_NAME_VALUE_OF,  METHOD_VALUE_OF},
};

// A number no object has had before: the serials of core/SlotCache.h.
extern uint64_t lastObjectSerial;
inline uint64_t newObjectSerial() { return ++lastObjectSerial; }

class ObjectValue : public CollectableValue {
public:
    ObjectValue() = default;

    const char *toText() override;
    bool isObject() override { return true; }
    StringValue *typeName() override;
    Value *callable() override;
    Value *cachedRead(int32_t, const SlotCache *cache) override {
        PropertySlot *slot = answeringSlot(cache);
        return slot != nullptr ? slot->value : nullptr;
    }

    Value *getPredefined(int32_t nameIndex) override;
    Value *getProperty(const char *name) override;
    Value *putProperty(const char *name, Value *value, int32_t op, bool create) override;
    // What new with a built-in constructor of that code does to the new instance (the
    // built-in library's rule, handed in at start-up); most codes leave it without
    // inner value.
    void initFromConstructor(int32_t code, ObjectValue *arguments) override;
    // Each property's value, the inner value and the constructor.
    void forEachReference(ReferenceVisitor &visitor) override;
    // Every property goes, with the inner value and the constructor.
    void dropReferences() override;

    // A new slot at the end, given the value by plain assignment; no search for a
    // slot of the same name. Null (and the list untouched) when memory is refused.
    // A packed array's elements become slots first.
    PropertySlot *appendProperty(const char *name, Value *value);
    // The same, with the slot holding the value itself instead of a copy: a call's
    // arguments, whose cells are never changed in place while another slot holds
    // them too (a store into a shared number or truth value copies it first).
    PropertySlot *appendHeld(const char *name, Value *value);
    void setInner(Value *value);
    PropertySlot *propertyAt(int32_t position);  // 0-based; null past the end
    Value *argumentAt(int32_t position);         // 1-based; 1 or less: the first

    // A class that keeps some own properties outside the list (a packed array's
    // elements) moves them into it, in their order, for good. Whoever walks the list
    // itself calls this first; such properties are only ever kept while the list is
    // empty. False, and nothing moved, when memory is refused.
    virtual bool listOwnProperties() { return true; }
    // Those properties, which come before the list and are never null, without moving
    // them (count of them in count; valid until the object next changes), or none.
    virtual Value *const *packedElements(int32_t &count) {
        count = 0;
        return nullptr;
    }

    // Enumeration of own properties in list order. Each answers a new string, or the
    // shared null when there is no such property (and null when memory is refused).
    // A key that is null or the null value asks for the first name.
    Value *nextPropertyName(Value *key);
    Value *lastPropertyName();

    // Reads and writes by a name given as a value: a number by its integer in decimal,
    // anything else by its text. A number key, the index of nearly every a[i], goes to
    // the element inline.
    Value *getByValue(Value *key) {
        if (key != nullptr && key->isNumber()) {
            int32_t index = static_cast<NumberValue *>(key)->toInteger();
            if (index >= 0) return getElement(index);
        }
        return getByKeyText(key);
    }
    Value *putByValue(Value *key, Value *value, int32_t op, bool create) {
        if (key != nullptr && key->isNumber()) {
            int32_t index = static_cast<NumberValue *>(key)->toInteger();
            if (index >= 0) return putElement(index, value, op, create);
        }
        return putByKeyText(key, value, op, create);
    }
    // The same for a key whose integer is index >= 0. A class that keeps elements
    // answers them by the number; the others read and write by its decimal text.
    virtual Value *getElement(int32_t index);
    virtual Value *putElement(int32_t index, Value *value, int32_t op, bool create);

    bool isStringObject() const;

    // Whoever moves slots within the list (reverse, sort) says so: the index is
    // dropped, and made again by a later search that walks far enough.
    void slotsMoved();

    ListHead properties;
    Value *inner = nullptr;                 // counted: the wrapped primitive or a callable
    Value *constructor = nullptr;  // counted; the function object new ran, if any
    PropertyIndex *index = nullptr;         // owned; null while the list is short
    uint64_t serial = newObjectSerial();    // no other object's; renewed by slotsMoved (core/SlotCache.h)
    // The nameMark of every slot's name, and perhaps of names no slot has any longer.
    uint32_t nameMarks = 0;
    // Whether the slot a cache of this object holds answers every read and write of
    // its name, before anything the class would ask (no predefined name hides it).
    bool cacheAnswersFirst = false;

    // The cache's slot when it is this object's and answers first (cacheAnswersFirst),
    // else null: then the class's own read or write decides. Inline where the
    // interpreter reads and writes members, which most often end here.
    PropertySlot *answeringSlot(const SlotCache *cache) const {
        return cacheAnswersFirst ? cachedSlot(cache) : nullptr;
    }

protected:
    ~ObjectValue() override;

    // getByValue and putByValue for a key that is no index: by its text.
    Value *getByKeyText(Value *key);
    Value *putByKeyText(Value *key, Value *value, int32_t op, bool create);

    // The first slot of the name and its 1-based position (0 when there is none).
    PropertySlot *findSlot(const char *name, int32_t &position);
    PropertySlot *findSlot(const char *name) {
        int32_t position;
        return findSlot(name, position);
    }
    // getProperty's and putProperty's own rules with the name's lookupName answer, or
    // NAME_NOT_LOOKED_UP, and a slot cache for the name, or null. Inline as far as the
    // cached slot: most reads and writes of a name end there.
    Value *readNamed(const char *name, int32_t nameIndex, SlotCache *cache) {
        if (PropertySlot *slot = cachedSlot(cache)) return slot->value;
        return readUncached(name, nameIndex, cache);
    }
    Value *readUncached(const char *name, int32_t nameIndex, SlotCache *cache) {
        if (answersNothing(name, nameIndex)) {
            lastReadPosition = 0;
            return nullptr;
        }
        return searchNamed(name, nameIndex, cache);
    }
    Value *writeNamed(const char *name, SlotCache *cache, Value *value, int32_t op, bool create) {
        if (PropertySlot *slot = cachedSlot(cache)) return applyUpdate(slot, value, op);
        return searchAndWrite(name, cache, value, op, create);
    }
    // The cache's slot while it is this object's, else null.
    PropertySlot *cachedSlot(const SlotCache *cache) const {
        return cache != nullptr && cache->serial == serial ? cache->slot : nullptr;
    }
    // Whether no slot has a name of the name's first character.
    bool lacksName(const char *name) const { return (nameMarks & nameMark(name)) == 0; }
    // Whether readNamed is sure to answer null without a search: no slot of the name,
    // no prototype to ask, and a name known to be no predefined one. A call's lookup
    // of a global name asks its locals and its arguments first, and this is their
    // answer.
    bool answersNothing(const char *name, int32_t nameIndex) const {
        return nameIndex == -1 && constructor == nullptr && lacksName(name);
    }
    // readNamed and writeNamed past the cache.
    Value *searchNamed(const char *name, int32_t nameIndex, SlotCache *cache);
    // The first own slot's value for a name (not null) that neither a prototype nor a
    // predefined name can answer; the cache and the last read position as searchNamed
    // leaves them.
    Value *searchOwn(const char *name, SlotCache *cache);
    Value *searchHere(const char *name, int32_t nameIndex, SlotCache *cache);
    // A read past the own slots: the prototype, then the predefined names.
    Value *searchBeyond(const char *name, int32_t nameIndex);
    Value *searchAndWrite(const char *name, SlotCache *cache, Value *value, int32_t op, bool create);
    // appendHeld for an object that keeps every own property in its list: it is not
    // asked to list them first.
    PropertySlot *appendHeldToList(const char *name, Value *value);
    // Every slot appended to the list passes here.
    void noteAppended(PropertySlot *slot);
    void noteIndexed(PropertySlot *slot);
    void makeIndex();
};

// A value that isObject() answered for, or that is a host object, seen as the object
// class they share.
inline ObjectValue *asObject(Value *value) { return static_cast<ObjectValue *>(value); }

// A new empty object. With a constructor the object takes a count on it, and a
// built-in constructor above 2000 fills it from the arguments at once.
// Null when memory is refused.
ObjectValue *newObject(Value *constructor = nullptr, ObjectValue *arguments = nullptr);

// Objects with a type number: the class's predefined properties come before the
// property list on reading and writing.
class TypedObject : public ObjectValue {
public:
    bool isTyped() override { return true; }
    Value *getPredefined(int32_t nameIndex) override = 0;
    Value *getProperty(const char *name) override;
    Value *putProperty(const char *name, Value *value, int32_t op, bool create) override;
    int32_t typeNumber() override = 0;
    Value *findNamed(const char *, int32_t) override { return nullptr; }
    Value *putPredefined(int32_t nameIndex, Value *value, int32_t op) override = 0;

protected:
    ~TypedObject() override = default;

    // getProperty and putProperty with the name's lookupName answer, or
    // NAME_NOT_LOOKED_UP, and a slot cache for the name, or null. A name known to be
    // no predefined one hides nothing, so its cached slot answers at once.
    Value *readTyped(const char *name, int32_t nameIndex, SlotCache *cache) {
        if (nameIndex == -1) {
            if (PropertySlot *slot = cachedSlot(cache)) return slot->value;
            if (answersNothing(name, nameIndex)) {
                lastReadPosition = 0;
                return findNamed(name != nullptr ? name : "", nameIndex);
            }
        }
        return searchTyped(name, nameIndex, cache);
    }
    Value *searchTyped(const char *name, int32_t nameIndex, SlotCache *cache);
    Value *writeTyped(const char *name, int32_t nameIndex, SlotCache *cache, Value *value, int32_t op, bool create) {
        if (nameIndex == -1)
            if (PropertySlot *slot = cachedSlot(cache)) return applyUpdate(slot, value, op);
        return searchAndWriteTyped(name, nameIndex, cache, value, op, create);
    }
    Value *searchAndWriteTyped(const char *name, int32_t nameIndex, SlotCache *cache, Value *value, int32_t op,
                               bool create);
};
