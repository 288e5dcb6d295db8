#include "host/HostObject.h"

#include "core/NameTable.h"
#include "core/StringValue.h"
#include "front/KindCodes.h"
#include "host/HostCatalogue.h"
#include "interp/FunctionObject.h"

namespace {

// What the host receives for a value stored into an event property: a handler copy of
// the function it is or wraps, so that the host can run it as a handler of its own;
// anything else reaches the host as no object at all.
Value *handlerArgument(Value *value) {
    Value *function = nullptr;
    if (value->isFunction())
        function = value;
    else if (value->isObject()) {
        Value *inner = static_cast<ObjectValue *>(value)->inner;
        if (inner != nullptr && inner->isFunction()) function = inner;
    }
    return function != nullptr ? copyAsHandler(static_cast<FunctionObject *>(function)) : nullptr;
}

}  // namespace

bool HostObject::describeProperty(int32_t nameIndex, PropertyDescriptor &descriptor) {
    descriptor = PropertyDescriptor{};
    const CatalogueRow *row = findCatalogueRow(type, nameIndex);
    if (row == nullptr) return false;
    descriptor.writable = row->writable;
    switch (row->kind) {
    case PROPERTY_METHOD:
    case PROPERTY_CONSTRUCTOR: descriptor.methodCode = row->code; break;
    case PROPERTY_FIXED: descriptor.immediate = fixedValue(row->code); break;
    case PROPERTY_HOST_OBJECT: descriptor.objectValued = true; break;
    case PROPERTY_HOST_VALUE: break;
    }
    return true;
}

Value *HostObject::fixedValue(int16_t which) {
    if (which == FIXED_SELF) return this;
    if (which < 0) return sharedNull();
    Value *held = field(which);
    return held != nullptr ? held : sharedNull();
}

Value *HostObject::readHostValue(int32_t nameIndex) {
    if (engine.host.getValue == nullptr) return nullptr;
    const char *text = nullptr;
    int32_t number = 0;
    if (engine.host.getValue(hostHandle, nameIndex, type, &text, &number) == 0) return sharedNull();
    if (text != nullptr) return newString(text);
    return newNumber(number);
}

Value *HostObject::getPredefined(int32_t nameIndex) {
    if (nameIndex < 0) return nullptr;
    PropertyDescriptor descriptor;
    if (!describeProperty(nameIndex, descriptor)) return ObjectValue::getPredefined(nameIndex);
    if (descriptor.immediate != nullptr) return descriptor.immediate;
    if (descriptor.methodCode >= METHOD_CODE_BASE) return sharedObjectOfCode(descriptor.methodCode);
    if (descriptor.objectValued)
        return engine.host.getObject != nullptr ? engine.host.getObject(hostHandle, nameIndex, type) : nullptr;
    return readHostValue(nameIndex);
}

const char *HostObject::hostName() {
    if (engine.host.getValue == nullptr) return nullptr;
    const char *text = nullptr;
    int32_t number = 0;
    if (engine.host.getValue(hostHandle, NAME_PROPERTY_CODE, type, &text, &number) == 0) return nullptr;
    return text;
}

Value *HostObject::putPredefined(int32_t nameIndex, Value *value, int32_t op) {
    if (nameIndex < 0 || value == nullptr) return nullptr;
    PropertyDescriptor descriptor;
    if (!describeProperty(nameIndex, descriptor) || !descriptor.writable) return nullptr;
    // A method name is reassigned as an own property, which reads never reach: the
    // method keeps answering first.
    if (descriptor.methodCode >= 0)
        return ObjectValue::putProperty(nameText(nameIndex), value, op, op == KIND_ASSIGN);
    if (engine.host.setValue == nullptr) return nullptr;

    // The window's location is the one object-valued property the host also gets
    // as text: assigning a text to it navigates.
    bool locationOfWindow = type == JS_TYPE_WINDOW && nameIndex == JS_NAME_LOCATION;
    const char *text = !descriptor.objectValued || locationOfWindow ? value->toText() : nullptr;
    Value *object = nullptr;  // not counted: a handler copy is handed on to the host and the caller
    if (descriptor.objectValued)
        object = isEventProperty(type, nameIndex) ? handlerArgument(value) : value;

    const char *answer = engine.host.setValue(hostHandle, nameIndex, type, text, object, op);
    if (descriptor.objectValued) return object;
    return newString(answer);
}
