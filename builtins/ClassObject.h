// builtins/ClassObject.h: the static side of a built-in class (Object, String, Number,
// Math, Date): a typed object that answers its members by name index. Nothing it
// answers is writable, so a store to a member name becomes an own property that reads
// of the name never reach.
#pragma once
#include "core/ObjectValue.h"

class ClassObject : public TypedObject {
public:
    Value *putPredefined(int32_t, Value *, int32_t) override { return nullptr; }

protected:
    ~ClassObject() override = default;
};

class ObjectClass final : public ClassObject {
public:
    Value *getPredefined(int32_t) override { return nullptr; }
    int32_t typeNumber() override { return JS_TYPE_OBJECT; }
};
