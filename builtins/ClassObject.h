// builtins/ClassObject.h: the static side of a built-in class (Object, String, Number,
// Math, Date): a typed object that answers its members by name index. Nothing it
// answers is writable, so a store to a member name becomes an own property that reads
// of the name never reach.
#pragma once
#include "core/ObjectValue.h"

class ClassObject : public TypedObject {
public:
    Value *putPredefined(int32_t, Value *, int32_t) override { return nullptr; }
    // Every class reads and writes as TypedObject does (none has a getProperty or
    // putProperty of its own), so a name already looked up is not looked up again.
    Value *getKnownProperty(const char *name, int32_t nameIndex, SlotCache *cache) override {
        return readTyped(name, nameIndex, cache);
    }
    Value *putKnownProperty(const char *name, int32_t nameIndex, SlotCache *cache, Value *value, int32_t op,
                            bool create) override {
        return writeTyped(name, nameIndex, cache, value, op, create);
    }

protected:
    ~ClassObject() override = default;
};

class ObjectClass final : public ClassObject {
public:
    Value *getPredefined(int32_t) override { return nullptr; }
    int32_t typeNumber() override { return JS_TYPE_OBJECT; }
};
