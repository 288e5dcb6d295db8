/*
 * Defines the engine's one state object and fills and empties its shared value slots from a single
 * table. Creation runs each row's maker and stores the result, with one count, in the slot the row
 * names; destruction walks the same rows in the same order.
 */
#include "core/Engine.h"

#include <iterator>
#include <new>

#include "core/StringValue.h"
#include "core/RowTable.h"
#include "core/Value.h"

EngineState engine;

namespace {

Value *freshNumber(double value) {
    NumberValue *number = new (std::nothrow) NumberValue;  // never a pooled cell
    if (number != nullptr) number->value = value;
    return number;
}

struct SharedValueRow {
    SharedValueIndex index;
    Value *(*make)();
};

// One row per shared value, in the order they are made and destroyed.
constexpr SharedValueRow sharedValueRows[] = {
    {SHARED_TRUE,           [] { return static_cast<Value *>(newBoolean(true)); }},
    {SHARED_FALSE,          [] { return static_cast<Value *>(newBoolean(false)); }},
    {SHARED_UNDEFINED,      [] { return static_cast<Value *>(new (std::nothrow) UndefinedValue); }},
    {SHARED_NULL,           [] { return static_cast<Value *>(new (std::nothrow) NullValue); }},
    {SHARED_MINUS_ONE,      [] { return freshNumber(-1.0); }},
    {SHARED_ONE,            [] { return freshNumber(1.0); }},
    {SHARED_ZERO,           [] { return freshNumber(0.0); }},
    {SHARED_EMPTY_STRING,   [] { return static_cast<Value *>(newString("")); }},
    {SHARED_STRING_NAME,    [] { return static_cast<Value *>(newString("string")); }},
    {SHARED_BOOLEAN_NAME,   [] { return static_cast<Value *>(newString("boolean")); }},
    {SHARED_NUMBER_NAME,    [] { return static_cast<Value *>(newString("number")); }},
    {SHARED_NULL_NAME,      [] { return static_cast<Value *>(newString("null")); }},
    {SHARED_UNDEFINED_NAME, [] { return static_cast<Value *>(newString("undefined")); }},
    {SHARED_OBJECT_NAME,    [] { return static_cast<Value *>(newString("object")); }},
    {SHARED_FUNCTION_NAME,  [] { return static_cast<Value *>(newString("function")); }},
};

// Row i must carry index i, so SHARED_MINUS_ONE, with value 4, is the fifth row. A forgotten row
// would leave its slot unfilled by createSharedValues.
static_assert(rowsNumberedInOrder(sharedValueRows, &SharedValueRow::index, SHARED_VALUE_COUNT),
              "a shared value row is missing or out of place");

}  // namespace

void createSharedValues() {
    for (const SharedValueRow &row : sharedValueRows) {
        // Cleared first because assignReference looks at the old value it replaces, and a stale
        // pointer here would be taken for a held reference.
        engine.shared[row.index] = nullptr;
        assignReference(engine.shared[row.index], row.make());
    }
}

void destroySharedValues() {
    for (const SharedValueRow &row : sharedValueRows) {
        Value *&value = engine.shared[row.index];
        // Counts are not consulted, so no pointer to a shared value may be used afterwards. A slot
        // whose maker got no memory is null and skipped.
        if (value != nullptr) value->destroy(DESTROY_FREE);
        value = nullptr;
    }
}
