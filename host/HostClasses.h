// host/HostClasses.h: the host classes of the type numbers, and the one table that
// maps a type number to the maker of its objects. What a class's predefined names
// are is its property table (host/HostCatalogue.h); a class here adds only its own
// counted fields (collections and sub-objects, made at creation and released with
// the object) and its search for named sub-objects. Element kinds, option, history,
// image, link and location add nothing and share one class.
#pragma once
#include <cstdint>

#include "host/HostArray.h"
#include "host/HostCatalogue.h"
#include "host/HostObject.h"

// A host object with counted fields, released through assignReference when the
// object goes: a chain of objects is then freed in a loop, never by recursion.
template <int16_t FIELD_COUNT>
class HostObjectWithFields : public HostObject {
public:
    // The object's own properties and the rest of what every object holds, then the fields.
    void forEachReference(ReferenceVisitor &visitor) override {
        HostObject::forEachReference(visitor);
        for (Value *held : fields)
            if (held != nullptr) visitor.visit(held);
    }
    void dropReferences() override {
        HostObject::dropReferences();
        for (Value *&held : fields) assignReference(held, nullptr);
    }

    Value *fields[FIELD_COUNT] = {};  // counted; numbered by the class's field enum

protected:
    HostObjectWithFields(int32_t typeNumber, int32_t handle) : HostObject(typeNumber, handle) {}
    ~HostObjectWithFields() override { HostObjectWithFields::dropReferences(); }
    Value *field(int16_t which) override { return which >= 0 && which < FIELD_COUNT ? fields[which] : nullptr; }
};

// Form elements (11, 12, 14 to 17, 19 to 21), option (22), history (26), image (27),
// link (28) and location (29).
class PlainHostObject final : public HostObject {
public:
    PlainHostObject(int32_t typeNumber, int32_t handle) : HostObject(typeNumber, handle) {}
};

class HostWindow final : public HostObject {
public:
    explicit HostWindow(int32_t handle) : HostObject(JS_TYPE_WINDOW, handle) {}
    // A name no other property has: the forms and images of the document, then the
    // frames.
    Value *findNamed(const char *name, int32_t nameIndex) override;
    // A window's reads and writes are TypedObject's, and every global variable is one:
    // a name already looked up is not looked up again. A name that the window's table
    // lacks hides nothing but the names every object answers, so its cached slot
    // answers at once; a method, a constructor, the window itself and the shared null
    // are answered from the row; what the host holds is asked of it on every read.
    Value *getKnownProperty(const char *name, int32_t nameIndex, SlotCache *cache) override;
    Value *putKnownProperty(const char *name, int32_t nameIndex, SlotCache *cache, Value *value, int32_t op,
                            bool create) override;
    // A global variable (a name of no row, whose cached slot answers at once), or a
    // method or class object its row answers.
    Value *cachedRead(int32_t nameIndex, const SlotCache *cache) override;

    bool closed = false;  // the host's last answer to the closed query

protected:
    Value *fixedValue(int16_t which) override;

private:
    // getKnownProperty for the window itself or the shared null.
    Value *readFixed(const char *name, int32_t nameIndex, SlotCache *cache, int16_t which);
};

class HostDocument final : public HostObjectWithFields<DOCUMENT_FIELD_COUNT> {
public:
    explicit HostDocument(int32_t handle) : HostObjectWithFields(JS_TYPE_DOCUMENT, handle) {}
    // Forms by name, then images by name, then the elements of each form.
    Value *findNamed(const char *name, int32_t nameIndex) override;
};

class HostForm final : public HostObjectWithFields<COLLECTION_FIELD_COUNT> {
public:
    explicit HostForm(int32_t handle) : HostObjectWithFields(JS_TYPE_FORM, handle) {}
    // A digit name counts through the elements, a group standing for its members;
    // any other name is an element's host name.
    Value *findNamed(const char *name, int32_t nameIndex) override;
};

class HostSelect final : public HostObjectWithFields<COLLECTION_FIELD_COUNT> {
public:
    explicit HostSelect(int32_t handle) : HostObjectWithFields(JS_TYPE_SELECT, handle) {}
    Value *findNamed(const char *name, int32_t nameIndex) override;  // an option's host name
};

// The MIME type's plug-in comes from the high half of the creation argument.
class HostMimeType final : public HostObjectWithFields<MIME_TYPE_FIELD_COUNT> {
public:
    explicit HostMimeType(int32_t handle) : HostObjectWithFields(JS_TYPE_MIME_TYPE, handle) {}
};

class HostNavigator final : public HostObjectWithFields<NAVIGATOR_FIELD_COUNT> {
public:
    explicit HostNavigator(int32_t handle) : HostObjectWithFields(JS_TYPE_NAVIGATOR, handle) {}
};

class HostPlugin final : public HostObjectWithFields<COLLECTION_FIELD_COUNT> {
public:
    explicit HostPlugin(int32_t handle) : HostObjectWithFields(JS_TYPE_PLUGIN, handle) {}
};

// Form elements that share one name (a set of radio buttons). Read through the group,
// a property is that of its only element; a group of several answers only its name,
// its length and its elements.
class HostElementGroup final : public HostObjectWithFields<COLLECTION_FIELD_COUNT> {
public:
    explicit HostElementGroup(int32_t handle) : HostObjectWithFields(JS_TYPE_ELEMENT_GROUP, handle) {}

    Value *getPredefined(int32_t nameIndex) override;
    Value *getProperty(const char *name) override;  // a digit name is a position first
    // A digit name read through a cache would find an own property before the member.
    Value *getKnownProperty(const char *name, int32_t, SlotCache *) override { return getProperty(name); }
    Value *findNamed(const char *name, int32_t nameIndex) override;
    Value *putPredefined(int32_t nameIndex, Value *value, int32_t op) override;

    HostArray *elements() const { return static_cast<HostArray *>(fields[OWN_COLLECTION]); }
    int32_t elementCount() const;
    Value *elementAt(int32_t position) const;  // 0-based, in list order; null past the end
};

// A new object of the type number, with its collections made empty, and count 0; null
// for a number without a class or when memory is refused. The link is kept by a
// document only (its window). A MIME type's handle is the low half of the argument.
TypedObject *newHostObject(int32_t typeNumber, int32_t hostHandle, Value *link);

// The window a document was created with, or null (also for a value that is not a
// document).
Value *windowOfDocument(Value *document);
