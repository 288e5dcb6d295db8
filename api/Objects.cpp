// The exports through which the host creates host objects, fills their collections,
// gives back its counts and reads values: the arguments of a host method call, host
// properties by name index, and properties by name. Each answers null, and changes
// nothing, when given null or a value of the wrong kind. JS_DeleteObject gives back
// only counts the registry of handles says the host holds.
#include <cstdint>

#include "api/Engine.h"

#include "core/ArrayObject.h"
#include "core/Cycles.h"
#include "core/Handles.h"
#include "core/ObjectValue.h"
#include "core/Value.h"
#include "host/HostCatalogue.h"
#include "host/HostClasses.h"
#include "zemjs.h"

namespace {

// A value made for one answer: nobody holds it yet.
bool isFresh(Value *value) { return value != nullptr && value->count == 0; }

// By position: the 1-based own property of an object (position 0 is the first too),
// which is how the host reads the arguments of a method call. Otherwise the index is
// a name index, and only host objects answer it.
Value *selectValue(Value *object, int32_t index, int32_t byPosition) {
    if (object == nullptr) return nullptr;
    if (byPosition != 0) return object->isObject() ? static_cast<ObjectValue *>(object)->argumentAt(index) : nullptr;
    return object->isHost() ? object->getPredefined(index) : nullptr;
}

// What an export hands out belongs to the engine. A value made for the answer (a
// host text, a number) would never be freed, or be freed under the host's feet: each
// export keeps its last such answer until its next call, which is how long the
// answer, and its text, stay valid. A host that wants to keep a value longer takes a
// count with JS_NewInstance.
struct KeptAnswer {
    Value *value = nullptr;  // counted

    void keep(Value *answer) {
        if (answer != value) assignReference(value, isFresh(answer) ? answer : nullptr);
    }
};
KeptAnswer keptText;
KeptAnswer keptByName;

}  // namespace

void releaseKeptAnswers() {
    assignReference(keptText.value, nullptr);
    assignReference(keptByName.value, nullptr);
}

Value *JS_CreateObject(int32_t typeNumber, int32_t hostHandle, Value *link) {
    ExportCall call;
    if (call.refused()) return nullptr;
    // Only a document keeps its link, and only an object can be its window.
    if (typeNumber == JS_TYPE_DOCUMENT && link != nullptr && !link->isObject()) return nullptr;
    TypedObject *object = newHostObject(typeNumber, hostHandle, link);
    if (object == nullptr || giveHostCount(object)) return object;
    releaseUnheld(object);
    return nullptr;
}

void JS_DeleteObject(Value *object) {
    ExportCall call;
    // A value the host holds no count on is left alone: it may be gone already.
    if (call.refused() || !takeHostCount(object)) return;
    // What stays may be held only by its own cycles now (a page's functions hold their
    // window), and what goes may have been the last outside holder of some.
    object->hostLetGo = true;
    releaseAndCollect(object);
    collectIfGrown();
}

Value *JS_AddObjectIdx(Value *owner, int32_t collectionNameIndex, int32_t typeNumber, int32_t,
                       int32_t hostHandle, Value *existing) {
    ExportCall call;
    if (call.refused()) return nullptr;
    CollectionBarrier askingTheHost;
    if (owner == nullptr || !owner->isTyped()) return nullptr;
    if (existing != nullptr && !existing->isObject()) return nullptr;
    Value *collection = owner->getPredefined(collectionNameIndex);
    if (collection == nullptr || !collection->isTyped() || collection->typeNumber() != JS_TYPE_ARRAY) {
        releaseUnheld(collection);  // the name was a host value: its text or number is not wanted
        return nullptr;
    }
    Value *element = existing != nullptr ? existing : newHostObject(typeNumber, hostHandle, nullptr);
    if (element == nullptr) return nullptr;
    if (!static_cast<ArrayObject *>(collection)->appendElement(element)) {
        if (existing == nullptr) releaseUnheld(element);
        return nullptr;
    }
    return call.answer(element);
}

const char *JS_GetObjectStringValue(Value *object, int32_t index, int32_t byPosition) {
    ExportCall call;
    if (call.refused()) return nullptr;
    CollectionBarrier askingTheHost;
    Value *value = selectValue(object, index, byPosition);
    if (value == nullptr) return nullptr;
    const char *text = value->toText();
    keptText.keep(value);
    return call.answer(text);
}

Value *JS_GetObjectHandleValue(Value *object, int32_t index, int32_t byPosition) {
    ExportCall call;
    if (call.refused()) return nullptr;
    CollectionBarrier askingTheHost;
    Value *value = selectValue(object, index, byPosition);
    if (value != nullptr && value->isObject()) return call.answer(value);
    releaseUnheld(value);
    return nullptr;
}

const char *JS_GetStringValue(Value *value) {
    ExportCall call;
    if (call.refused() || value == nullptr) return nullptr;
    return call.answer(value->toText());
}

Value *JS_GetObjectByName(Value *object, const char *name) {
    ExportCall call;
    if (call.refused()) return nullptr;
    CollectionBarrier askingTheHost;
    if (object == nullptr) return nullptr;
    Value *value = object->getProperty(name);
    keptByName.keep(value);
    return call.answer(value);
}
