#include "core/ArrayObject.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/StringValue.h"
#include "platform/Runtime.h"

namespace {

constexpr int32_t LARGEST_LENGTH = 2147483647;

}  // namespace

Value *ArrayObject::getPredefined(int32_t nameIndex) {
    if (nameIndex == JS_NAME_LENGTH) return newNumber(length);
    return predefinedMethod(arrayMethodRows, nameIndex);
}

Value *ArrayObject::getProperty(const char *name) { return readArray(name, NAME_NOT_LOOKED_UP, nullptr); }

Value *ArrayObject::putProperty(const char *name, Value *value, int32_t op, bool create) {
    return writeArray(name, NAME_NOT_LOOKED_UP, nullptr, value, op, create);
}

Value *ArrayObject::readArray(const char *name, int32_t nameIndex, SlotCache *cache) {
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

// What newArray makes: script arrays and arguments objects. Its reads and writes are
// ArrayObject's own, so a name already looked up is not looked up again, and an
// element key is not read back from its digits. No predefined name begins with a
// digit (tests/core/NameTableTest.cpp), so digits never name a predefined property.
class ScriptArray final : public ArrayObject {
public:
    static void *operator new(size_t, const std::nothrow_t &) noexcept { return arrayBlocks.take(); }
    static void operator delete(void *block) noexcept { arrayBlocks.give(block); }

    Value *getKnownProperty(const char *name, int32_t nameIndex, SlotCache *cache) override {
        return readArray(name, nameIndex, cache);
    }
    Value *putKnownProperty(const char *name, int32_t nameIndex, SlotCache *cache, Value *value, int32_t op,
                            bool create) override {
        return writeArray(name, nameIndex, cache, value, op, create);
    }
    Value *getElement(int32_t index, const char *digits) override {
        if (!byPosition) return readNamed(digits, -1, nullptr);
        PropertySlot *slot = propertyAt(index);
        return slot != nullptr ? slot->value : nullptr;
    }
    Value *putElement(int32_t index, const char *digits, Value *value, int32_t op, bool create) override {
        Value *written = ObjectValue::putProperty(digits, value, op, create);
        if (written != nullptr && create && length <= index) length = index == LARGEST_LENGTH ? index : index + 1;
        return written;
    }

protected:
    ~ScriptArray() override = default;
};

}  // namespace

BlockPool arrayBlocks(sizeof(ScriptArray));

ArrayObject *newArray() { return new (std::nothrow) ScriptArray; }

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
