// host/HostObject.h: objects the host browser mirrors into the engine (windows,
// documents, forms and their elements, links, images, location, history, navigator,
// plug-ins). A host object carries the host's handle and a type number and owns
// almost nothing: each predefined property of its class is a method, a fixed value,
// or a value that lives on the host side and is read and written through the host
// callbacks, as the class's property table (host/HostCatalogue.h) says.
// Reading and writing a predefined property are one routine each, driven by the
// descriptor that the table gives; the classes (host/HostClasses.h) only add their
// own fields and name searches.
#pragma once
#include <cstdint>

#include "core/ObjectValue.h"

// What a predefined name of a host class is. describeProperty fills it from the row.
struct PropertyDescriptor {
    Value *immediate = nullptr;  // not counted: answered unchanged (held by its owner or shared)
    bool writable = false;       // scripts may assign it
    int32_t methodCode = -1;     // >= 0: the shared method or constructor object of this code
    bool objectValued = false;   // the host holds an object: read with hostGetObject, written with it
};

class HostObject : public TypedObject {
public:
    bool isHost() override { return true; }

    // Host read: a fixed value, the shared method or constructor object, or what the
    // host answers. A name the class does not know gets what every object answers.
    Value *getPredefined(int32_t nameIndex) override;
    // The host's own name for the object, as the host keeps it (not copied); null
    // when the host has none or no hostGetValue is registered.
    const char *hostName() override;
    int32_t typeNumber() override { return type; }
    // Host write. Null when the property is not predefined or not writable, or when
    // the host cannot be told: the caller then stores an ordinary own property.
    Value *putPredefined(int32_t nameIndex, Value *value, int32_t op) override;
    // The one table-driven answer for every class: false when the name is not in the
    // class's table. The window's "closed" asks the host each time.
    bool describeProperty(int32_t nameIndex, PropertyDescriptor &descriptor) final;
    // getProperty and putProperty with the name's index as the reader found it, and
    // its slot cache: a page's code reads its forms and their elements in loops.
    Value *getKnownProperty(const char *name, int32_t nameIndex, SlotCache *cache) override {
        return readTyped(name, nameIndex, cache);
    }
    Value *putKnownProperty(const char *name, int32_t nameIndex, SlotCache *cache, Value *value, int32_t op,
                            bool create) override {
        return writeTyped(name, nameIndex, cache, value, op, create);
    }

    // What hostGetValue answers for a property of this object: a copy of the text, a
    // number (the host's signed 32-bit answer), the shared null when the host answers
    // zero, and null without the callback or when memory is refused.
    Value *readHostValue(int32_t nameIndex);

    int32_t hostHandle = 0;  // the host's own value, passed back in every callback

protected:
    HostObject(int32_t typeNumber, int32_t handle) : hostHandle(handle), type(typeNumber) {}
    // For a class that answers its properties itself: its table is empty.
    HostObject() = default;
    ~HostObject() override = default;

    // The value a fixed row names: the object itself, the shared null, or one of the
    // object's fields (the shared null while that field is empty).
    virtual Value *fixedValue(int16_t which);
    // A counted field by number; classes with fields answer them.
    virtual Value *field(int16_t) { return nullptr; }

private:
    int32_t type = -1;
};

// The shared method or constructor object of a method or constructor code; null for
// a code below the method codes, or while the tables are not filled.
inline Value *sharedObjectOfCode(int32_t code) {
    if (code < CONSTRUCTOR_CODE_BASE) return methodObject(code);
    int32_t index = code - CONSTRUCTOR_CODE_BASE;
    return index < JS_TYPE_COUNT ? engine.constructorTable[index] : nullptr;
}

// The handle of a value that is a host object, else 0.
inline int32_t hostHandleOf(Value *value) {
    return value != nullptr && value->isHost() ? static_cast<HostObject *>(value)->hostHandle : 0;
}

