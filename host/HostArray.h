// host/HostArray.h: the collections inside host objects (a document's forms, a form's
// elements, a select's options, the navigator's plug-ins). A collection is an array
// of type number 6 that the host fills with JS_AddObjectIdx; besides positions it is
// searched by the host's names of its elements. A collection carries no host handle
// and is not a host object itself.
#pragma once
#include <cstdint>

#include "core/ArrayObject.h"

class HostArray : public ArrayObject {
public:
    // The first element, in list order, whose host name is the name.
    Value *findNamed(const char *name, int32_t nameIndex) override;

protected:
    ~HostArray() override = default;
};

// The navigator's MIME types and plug-ins: a name is first looked for among the
// elements' "name" properties as the host answers them, the last element first.
class NamedHostArray final : public HostArray {
public:
    Value *getProperty(const char *name) override;
};

// New empty collections, or null when memory is refused.
HostArray *newHostArray();
NamedHostArray *newNamedHostArray();
