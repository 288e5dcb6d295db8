#include "host/HostClasses.h"

#include <array>
#include <cstdint>
#include <new>

#include "core/RowTable.h"

namespace {

// The position a digit name stands for; a name too long for any list saturates.
int64_t positionOfDigits(const char *name) {
    int64_t position = 0;
    for (const char *c = name; *c != '\0'; ++c) {
        position = position * 10 + (*c - '0');
        if (position > INT32_MAX) return INT32_MAX;
    }
    return position;
}

bool isPositionName(const char *name) { return name != nullptr && name[0] != '\0' && isDigitName(name); }

// A host may make objects that contain each other: a document among its own forms,
// two windows that are each other's frames, a group of form elements inside its own
// elements. The name searches and the groups' delegation to their only element would
// then go round in a circle, so each keeps the path of objects it is working through,
// outermost first: an object already on the path is not asked again, and a path
// longer than any page's frames, forms and groups give is not followed.
constexpr int32_t MAX_PATH = 32;
struct ObjectPath {
    const Value *objects[MAX_PATH];
    int32_t length;
};
ObjectPath namePath;   // window and document name searches
ObjectPath groupPath;  // groups handing a read or write to their only element

class PathStep {
public:
    PathStep(ObjectPath &path, const Value *object) : path(path) {
        for (int32_t i = 0; i < path.length; ++i)
            if (path.objects[i] == object) return;
        if (path.length == MAX_PATH) return;
        path.objects[path.length++] = object;
        entered = true;
    }
    PathStep(const PathStep &) = delete;
    PathStep &operator=(const PathStep &) = delete;
    ~PathStep() {
        if (entered) --path.length;
    }

    bool entered = false;  // false: the object is not asked again

private:
    ObjectPath &path;
};

// Gives the object's first fieldCount fields a new empty collection each; when one
// cannot be made, the object goes (and with it the collections it already holds).
// One function for every class: the fields are handed over as an array.
TypedObject *fillCollections(TypedObject *object, Value **fields, int16_t fieldCount,
                             HostArray *(*newFieldCollection)()) {
    for (int16_t i = 0; i < fieldCount; ++i) {
        HostArray *collection = newFieldCollection();
        if (collection == nullptr) {
            releaseUnheld(object);  // new, so nobody holds it yet
            return nullptr;
        }
        assignReference(fields[i], collection);
    }
    return object;
}

template <class Host>
TypedObject *withCollections(Host *object, int16_t fieldCount, HostArray *(*newFieldCollection)()) {
    return object != nullptr ? fillCollections(object, object->fields, fieldCount, newFieldCollection) : nullptr;
}

HostArray *newNamedCollection() { return newNamedHostArray(); }

using HostMaker = TypedObject *(*)(int32_t typeNumber, int32_t hostHandle, Value *link);

TypedObject *newWindow(int32_t, int32_t hostHandle, Value *) { return new (std::nothrow) HostWindow(hostHandle); }

TypedObject *newDocument(int32_t, int32_t hostHandle, Value *link) {
    static_assert(DOCUMENT_WINDOW == DOCUMENT_LINKS + 1, "the collections come before the window link");
    HostDocument *document = new (std::nothrow) HostDocument(hostHandle);
    if (withCollections(document, DOCUMENT_WINDOW, newHostArray) == nullptr) return nullptr;
    assignReference(document->fields[DOCUMENT_WINDOW], link);
    return document;
}

// The handle is not kept: a collection is the engine's, not an object of the host.
TypedObject *newCollection(int32_t, int32_t, Value *) { return newHostArray(); }

TypedObject *newForm(int32_t, int32_t hostHandle, Value *) {
    return withCollections(new (std::nothrow) HostForm(hostHandle), COLLECTION_FIELD_COUNT, newHostArray);
}

TypedObject *newPlain(int32_t typeNumber, int32_t hostHandle, Value *) {
    return new (std::nothrow) PlainHostObject(typeNumber, hostHandle);
}

TypedObject *newSelect(int32_t, int32_t hostHandle, Value *) {
    return withCollections(new (std::nothrow) HostSelect(hostHandle), COLLECTION_FIELD_COUNT, newHostArray);
}

TypedObject *newPlugin(int32_t, int32_t hostHandle, Value *) {
    return withCollections(new (std::nothrow) HostPlugin(hostHandle), COLLECTION_FIELD_COUNT, newHostArray);
}

// One argument carries two handles: the MIME type's in the low half, its plug-in's in
// the high half. A negative argument means the type has no plug-in.
TypedObject *newMimeType(int32_t, int32_t argument, Value *) {
    HostMimeType *mimeType = new (std::nothrow) HostMimeType(int32_t(uint32_t(argument) & 0xFFFFu));
    if (mimeType == nullptr || argument < 0) return mimeType;
    TypedObject *plugin = newPlugin(JS_TYPE_PLUGIN, argument >> 16, nullptr);
    if (plugin == nullptr) {
        releaseUnheld(mimeType);
        return nullptr;
    }
    assignReference(mimeType->fields[MIME_TYPE_PLUGIN], plugin);
    return mimeType;
}

TypedObject *newNavigator(int32_t, int32_t hostHandle, Value *) {
    return withCollections(new (std::nothrow) HostNavigator(hostHandle), NAVIGATOR_FIELD_COUNT, newNamedCollection);
}

TypedObject *newElementGroup(int32_t, int32_t hostHandle, Value *) {
    return withCollections(new (std::nothrow) HostElementGroup(hostHandle), COLLECTION_FIELD_COUNT, newHostArray);
}

struct MakerRow {
    int32_t typeNumber;
    HostMaker make;
};

// Type numbers without a row make nothing: 2, 3, 4, 7 and 8 are the built-in class
// objects, 9 is the Function constructor's, and 5, 13, 23, 24 and 25 have no class.
constexpr MakerRow makerRows[] = {
    {JS_TYPE_WINDOW,          newWindow},
    {JS_TYPE_DOCUMENT,        newDocument},
    {JS_TYPE_ARRAY,           newCollection},
    {JS_TYPE_FORM,            newForm},
    {JS_TYPE_CLICK_ELEMENT,   newPlain},
    {JS_TYPE_CHECK_ELEMENT,   newPlain},
    {JS_TYPE_PLAIN_ELEMENT,   newPlain},
    {JS_TYPE_EDIT_ELEMENT,    newPlain},
    {JS_TYPE_CHECK_ELEMENT_2, newPlain},
    {JS_TYPE_CLICK_ELEMENT_2, newPlain},
    {JS_TYPE_SELECT,          newSelect},
    {JS_TYPE_CLICK_ELEMENT_3, newPlain},
    {JS_TYPE_TEXT_ELEMENT,    newPlain},
    {JS_TYPE_TEXT_ELEMENT_2,  newPlain},
    {JS_TYPE_OPTION,          newPlain},
    {JS_TYPE_HISTORY,         newPlain},
    {JS_TYPE_IMAGE,           newPlain},
    {JS_TYPE_LINK,            newPlain},
    {JS_TYPE_LOCATION,        newPlain},
    {JS_TYPE_MIME_TYPE,       newMimeType},
    {JS_TYPE_NAVIGATOR,       newNavigator},
    {JS_TYPE_PLUGIN,          newPlugin},
    {JS_TYPE_ELEMENT_GROUP,   newElementGroup},
};

constexpr auto makerTable = tableFromRows<JS_TYPE_COUNT>(makerRows, &MakerRow::typeNumber, &MakerRow::make);

}  // namespace

TypedObject *newHostObject(int32_t typeNumber, int32_t hostHandle, Value *link) {
    if (typeNumber < 0 || typeNumber >= JS_TYPE_COUNT || makerTable[typeNumber] == nullptr) return nullptr;
    return makerTable[typeNumber](typeNumber, hostHandle, link);
}

Value *windowOfDocument(Value *document) {
    if (document == nullptr || !document->isTyped() || document->typeNumber() != JS_TYPE_DOCUMENT) return nullptr;
    return static_cast<HostDocument *>(document)->fields[DOCUMENT_WINDOW];
}

Value *HostWindow::fixedValue(int16_t which) {
    if (which != FIXED_CLOSED) return HostObject::fixedValue(which);
    // The host answers nothing for a closed window. The answer is a shared boolean:
    // describing a property must not make a value, because a write describes too and
    // would drop it uncounted.
    if (engine.host.callMethod != nullptr) {
        intptr_t word = 0;
        int32_t number = 0;
        closed = engine.host.callMethod(hostHandle, 0, WINDOW_CLOSED_QUERY, nullptr, &word, &number) == nullptr;
    }
    return sharedBoolean(closed);
}

namespace {

// What getPredefined answers for a method or class name; null leaves the read to it.
inline Value *sharedObjectOfRow(const WindowName &known) {
    bool shared = known.kind == WINDOW_NAME_OBJECT_METHOD || known.kind == WINDOW_NAME_CLASS_ROW;
    return shared ? sharedObjectOfCode(known.code) : nullptr;
}

// cachedRead of a name with a row, apart from the global variables' reads.
[[gnu::noinline]] Value *sharedObjectNamed(int32_t nameIndex) {
    return nameIndex >= 0 && nameIndex < JS_NAME_COUNT ? sharedObjectOfRow(windowNames[size_t(nameIndex)]) : nullptr;
}

}  // namespace

Value *HostWindow::cachedRead(int32_t nameIndex, const SlotCache *cache) {
    if (__builtin_expect(nameIndex == -1, 1)) {
        PropertySlot *slot = cachedSlot(cache);
        return slot != nullptr ? slot->value : nullptr;
    }
    return sharedObjectNamed(nameIndex);
}

Value *HostWindow::getKnownProperty(const char *name, int32_t nameIndex, SlotCache *cache) {
    if (nameIndex < 0 || nameIndex >= JS_NAME_COUNT) return readTyped(name, nameIndex, cache);
    const WindowName &known = windowNames[size_t(nameIndex)];
    if (known.kind == WINDOW_NAME_OWN) {
        if (PropertySlot *slot = cachedSlot(cache)) return slot->value;
    } else if (Value *shared = sharedObjectOfRow(known)) {
        return shared;
    } else if (known.kind == WINDOW_NAME_FIXED_ROW) {
        return readFixed(name, nameIndex, cache, known.code);
    }
    // The closed state and what the host holds are asked of the host on every read.
    return searchTyped(name, nameIndex, cache);
}

// Apart from the fast paths: a call here makes the caller keep its registers.
__attribute__((noinline)) Value *HostWindow::readFixed(const char *name, int32_t nameIndex, SlotCache *cache,
                                                       int16_t which) {
    if (Value *fixed = HostObject::fixedValue(which)) return fixed;
    return searchTyped(name, nameIndex, cache);
}

Value *HostWindow::putKnownProperty(const char *name, int32_t nameIndex, SlotCache *cache, Value *value, int32_t op,
                                    bool create) {
    // Only a name with a row can be written to the host; any other is an own property.
    bool own = nameIndex == -1;
    if (nameIndex >= 0 && nameIndex < JS_NAME_COUNT) {
        WindowNameKind kind = windowNames[size_t(nameIndex)].kind;
        own = kind == WINDOW_NAME_OWN || kind == WINDOW_NAME_OBJECT_METHOD;
    }
    if (own) return writeNamed(name, cache, value, op, create);
    return writeTyped(name, nameIndex, cache, value, op, create);
}

Value *HostWindow::findNamed(const char *name, int32_t nameIndex) {
    PathStep step(namePath, this);
    if (!step.entered) return nullptr;
    // A host that answers the window itself for its document or its frames would
    // send the search round in a circle.
    if (nameIndex != JS_NAME_DOCUMENT) {
        Value *document = getPredefined(JS_NAME_DOCUMENT);
        if (document != nullptr && document != this && document->isTyped())
            if (Value *found = document->findNamed(name, -1)) return found;
    }
    if (nameIndex != JS_NAME_FRAMES) {
        Value *frames = getPredefined(JS_NAME_FRAMES);
        if (frames != nullptr && frames != this && frames->isTyped()) return frames->getProperty(name);
    }
    return nullptr;
}

Value *HostDocument::findNamed(const char *name, int32_t nameIndex) {
    PathStep step(namePath, this);
    if (!step.entered) return nullptr;
    Value *forms = fields[DOCUMENT_FORMS];
    if (Value *found = forms->findNamed(name, nameIndex)) return found;
    if (Value *found = fields[DOCUMENT_IMAGES]->findNamed(name, nameIndex)) return found;
    for (ListLink *link = static_cast<ObjectValue *>(forms)->properties.first(); link != nullptr; link = nextOf(link)) {
        Value *form = static_cast<PropertySlot *>(link)->value;
        if (form->isTyped())
            if (Value *found = form->findNamed(name, nameIndex)) return found;
    }
    return nullptr;
}

Value *HostForm::findNamed(const char *name, int32_t nameIndex) {
    HostArray *elements = static_cast<HostArray *>(fields[OWN_COLLECTION]);
    if (!isPositionName(name)) return elements->findNamed(name, nameIndex);
    // A group stands for all its members, so positions count radio buttons one by one.
    int64_t position = positionOfDigits(name);
    for (ListLink *link = elements->properties.first(); link != nullptr; link = nextOf(link)) {
        Value *element = static_cast<PropertySlot *>(link)->value;
        if (element->isTyped() && element->typeNumber() == JS_TYPE_ELEMENT_GROUP) {
            HostElementGroup *group = static_cast<HostElementGroup *>(element);
            if (position < group->elementCount()) return group->elementAt(int32_t(position));
            position -= group->elementCount();
        } else {
            if (position == 0) return element;
            position -= 1;
        }
    }
    return nullptr;  // past the last element
}

Value *HostSelect::findNamed(const char *name, int32_t nameIndex) {
    return fields[OWN_COLLECTION]->findNamed(name, nameIndex);
}

int32_t HostElementGroup::elementCount() const { return int32_t(elements()->properties.count()); }

Value *HostElementGroup::elementAt(int32_t position) const {
    PropertySlot *slot = elements()->propertyAt(position);
    return slot != nullptr ? slot->value : nullptr;
}

Value *HostElementGroup::getPredefined(int32_t nameIndex) {
    if (nameIndex < 0) return nullptr;
    if (nameIndex == JS_NAME_ELEMENTS) return elements();
    if (nameIndex == JS_NAME_LENGTH) return newNumber(elementCount());
    // The name is the members' common one; any other property is a member's only
    // while the group has just one.
    if (nameIndex != JS_NAME_NAME && elementCount() != 1) return nullptr;
    PathStep step(groupPath, this);
    if (!step.entered) return nullptr;
    Value *first = elements()->getProperty("0");
    return first != nullptr && first->isObject() ? first->getPredefined(nameIndex) : nullptr;
}

Value *HostElementGroup::getProperty(const char *name) {
    if (isPositionName(name))
        if (Value *member = elements()->getProperty(name)) return member;
    return TypedObject::getProperty(name);
}

Value *HostElementGroup::findNamed(const char *name, int32_t nameIndex) {
    return elements()->findNamed(name, nameIndex);
}

Value *HostElementGroup::putPredefined(int32_t nameIndex, Value *value, int32_t op) {
    Value *only = elementCount() == 1 ? elementAt(0) : nullptr;
    PathStep step(groupPath, this);
    if (only != nullptr && only->isTyped() && step.entered) return only->putPredefined(nameIndex, value, op);
    return HostObject::putPredefined(nameIndex, value, op);
}
