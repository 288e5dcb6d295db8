/*
 * Searches the collections inside host objects by the names the host gives their elements. Both
 * searches walk the property list, but HostArray goes forwards and reads hostName, while
 * NamedHostArray goes backwards and asks the host for each element's name. The factories answer
 * null when memory is refused.
 */
#include "host/HostArray.h"

#include <cstring>
#include <new>

#include "host/HostCatalogue.h"
#include "host/HostObject.h"

namespace {

// A null on either side matches nothing, not even another null.
bool sameText(const char *a, const char *b) { return a != nullptr && b != nullptr && strcmp(a, b) == 0; }

}  // namespace

Value *HostArray::findNamed(const char *name, int32_t) {
    for (ListLink *link = properties.first(); link != nullptr; link = nextOf(link)) {
        Value *element = static_cast<PropertySlot *>(link)->value;
        if (element->isObject() && sameText(element->hostName(), name)) return element;
    }
    return nullptr;
}

// With two elements of one name the later wins; without a match, the ordinary array lookup
// answers.
Value *NamedHostArray::getProperty(const char *name) {
    for (ListLink *link = properties.last(); link != nullptr; link = previousOf(link)) {
        Value *element = static_cast<PropertySlot *>(link)->value;
        if (!element->isHost()) continue;
        // The host's answer is made for this comparison only; the count lets it go.
        Value *elementName = nullptr;
        assignReference(elementName, static_cast<HostObject *>(element)->readHostValue(JS_NAME_NAME));
        bool matches = elementName != nullptr && sameText(elementName->toText(), name != nullptr ? name : "");
        assignReference(elementName, nullptr);
        if (matches) return element;
    }
    return ArrayObject::getProperty(name);
}

HostArray *newHostArray() { return new (std::nothrow) HostArray; }

NamedHostArray *newNamedHostArray() { return new (std::nothrow) NamedHostArray; }
