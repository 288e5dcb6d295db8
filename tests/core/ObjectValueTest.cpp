/*
 * Exercises assignment, property lookup, typed objects, function prototypes and release of
 * reference-counted values through the engine's real calls. Most tests build operands from short
 * shape strings such as "n:7" or "s:x", run one operation, then check the answer, the slot's type
 * and text, and often the pointer itself. Pointer checks tell an in-place update from a
 * replacement and a shared value from a copy. Fresh values start with no count, so each must go
 * into a Held, a Slot or another owner, and the count checks rely on that. Two helpers swap
 * entries of the engine's global tables and put the old ones back when they leave scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/NameTable.h"
#include "core/ObjectValue.h"
#include "core/StringValue.h"
#include "core/Value.h"
#include "builtins/ArrayMethods.h"
#include "front/KindCodes.h"
#include "interp/FunctionObject.h"
#include "support/EngineFixture.h"
#include "support/Values.h"

namespace {

using testsupport::Held;
using testsupport::makeValue;
using testsupport::textOf;

// A detached slot, destroyed with the test.
class Slot {
public:
    // assignReference takes a count for the slot, so a fresh value passed in ends up with a count
    // of exactly one. The in-place tests depend on this, because a second holder changes the
    // outcome.
    explicit Slot(Value *initial) : slot(newPropertySlot("p")) { assignReference(slot->value, initial); }
    // The destructor destroys the slot, so a copy holding the same pointer would destroy it twice.
    Slot(const Slot &) = delete;
    Slot &operator=(const Slot &) = delete;
    ~Slot() { slot->destroy(DESTROY_FREE); }
    PropertySlot *operator->() const { return slot; }
    PropertySlot *get() const { return slot; }

private:
    PropertySlot *slot;
};

std::string typeOf(Value *value) { return textOf(value->typeName()); }

// Stand-in objects for the engine's tables while a test runs: reads must answer the
// very object of a code, whether or not the built-in objects exist yet.
class MethodStandIns {
public:
    MethodStandIns() {
        for (int32_t i = 0; i < METHOD_COUNT; ++i) {
            saved[i] = engine.methodTable[i];
            assignReference(standIns[i], new FunctionObject(METHOD_CODE_BASE + i));
            engine.methodTable[i] = standIns[i];
        }
    }
    ~MethodStandIns() {
        for (int32_t i = 0; i < METHOD_COUNT; ++i) {
            engine.methodTable[i] = saved[i];
            assignReference(standIns[i], nullptr);
        }
    }
    // Takes the full code, not a table position, and does no range check: the code must lie from
    // METHOD_CODE_BASE up to METHOD_COUNT - 1 above it.
    Value *method(int32_t code) const { return standIns[code - METHOD_CODE_BASE]; }

private:
    Value *saved[METHOD_COUNT];
    // Must start as null, because assignReference gives up whatever the pointer held before.
    Value *standIns[METHOD_COUNT] = {};
};

class ClassObjectStandIn {
public:
    ClassObjectStandIn(int32_t typeNumber, Value *standIn) : typeNumber(typeNumber) {
        saved = engine.classObjectTable[typeNumber];
        engine.classObjectTable[typeNumber] = standIn;
    }
    ~ClassObjectStandIn() { engine.classObjectTable[typeNumber] = saved; }

private:
    int32_t typeNumber;
    Value *saved;
};

// The result has no count yet; the caller must put it in a Held or another owner.
FunctionObject *newConstructor(int32_t code) { return new FunctionObject(code); }

// The Held must contain a FunctionObject, as the cast is unchecked. The new object takes its own
// count on the constructor, which then stands at two.
ObjectValue *constructedObject(Held &constructor) {
    return newObject(static_cast<FunctionObject *>(constructor.get()));
}

using ObjectValueAssignment = EngineTest;
using ObjectValueProperties = EngineTest;
using ObjectValueTyped = EngineTest;
using ObjectValueRelease = EngineTest;
using ObjectValueFunction = EngineTest;

// When succeeds is false, the type and text columns are not read; the test then requires the old
// value to be untouched.
struct AssignmentRow {
    const char *old;
    int32_t op;
    const char *operand;
    bool succeeds;
    const char *type;  // of the slot's value after a success
    const char *text;
};

// Addition joins when a string is involved, while subtraction converts: "5" += "2" gives "52", but
// "5" -= "2" gives 3. In the integer rows 7 % 0.5 becomes 7 % 0 and so NaN, -1 >>> 28 is
// 0xFFFFFFFF shifted down to 15, and 1 << 33 shifts by 33 mod 32 = 1 and gives 2.
constexpr AssignmentRow assignmentRows[] = {
    {"null",  KIND_ADD_ASSIGN, "n:1",   false, "", ""},
    {"undef", KIND_ADD_ASSIGN, "n:1",   false, "", ""},
    {"null",  KIND_SUB_ASSIGN, "s:1",   false, "", ""},
    {"s:5",   KIND_SUB_ASSIGN, "s:2",   true,  "number", "3"},
    {"s:5",   KIND_ADD_ASSIGN, "s:2",   true,  "string", "52"},
    {"s:5",   KIND_ADD_ASSIGN, "n:2",   true,  "string", "52"},
    {"n:7",   KIND_ADD_ASSIGN, "b:1",   true,  "number", "8"},
    {"b:1",   KIND_ADD_ASSIGN, "n:1",   true,  "number", "2"},
    {"n:7",   KIND_SUB_ASSIGN, "s:2",   true,  "number", "5"},
    {"n:7",   KIND_SUB_ASSIGN, "s:x",   false, "", ""},
    {"s:x",   KIND_SUB_ASSIGN, "n:1",   false, "", ""},
    {"n:3",   KIND_ADD_ASSIGN, "s:x",   true,  "string", "3x"},
    {"obj",   KIND_ADD_ASSIGN, "s:x",   true,  "string", "objectx"},
    {"s:a",   KIND_ADD_ASSIGN, "b:0",   true,  "string", "afalse"},
    {"s:a",   KIND_ADD_ASSIGN, "undef", true,  "string", "aundefined"},
    {"s:a",   KIND_ADD_ASSIGN, "obj",   true,  "string", "aobject"},
    {"obj",   KIND_ADD_ASSIGN, "undef", false, "", ""},
    {"obj",   KIND_ADD_ASSIGN, "n:1",   false, "", ""},
    {"n:7",   KIND_MUL_ASSIGN, "undef", false, "", ""},
    {"n:7",   KIND_SUB_ASSIGN, "null",  false, "", ""},
    {"undef", KIND_MUL_ASSIGN, "b:1",   false, "", ""},
    {"n:7",   KIND_ASSIGN,     "undef", true,  "undefined", "undefined"},
    {"n:5",   KIND_ASSIGN,     "null",  true,  "null", "null"},
    {"null",  KIND_ASSIGN,     "s:hi",  true,  "string", "hi"},
    {"null",  KIND_ASSIGN,     "n:4",   true,  "number", "4"},
    {"s:x",   KIND_ASSIGN,     "n:4",   true,  "number", "4"},
    // A NaN stays NaN under every operator, plain assignment included.
    {"nan",   KIND_ADD_ASSIGN, "n:1",   true,  "number", "NaN"},
    {"nan",   KIND_ASSIGN,     "s:x",   true,  "number", "NaN"},
    {"n:1",   KIND_ADD_ASSIGN, "nan",   true,  "number", "NaN"},
    {"n:1",   KIND_ASSIGN,     "nan",   true,  "number", "NaN"},
    // Integer rows: both sides truncated to 32 bits first.
    {"n:7",   KIND_MOD_ASSIGN, "n:0",   true,  "number", "NaN"},
    {"n:7",   KIND_MOD_ASSIGN, "n:0.5", true,  "number", "NaN"},
    {"s:7",   KIND_MOD_ASSIGN, "s:0",   true,  "number", "NaN"},
    {"n:-2147483648", KIND_MOD_ASSIGN, "n:-1", true, "number", "0"},
    {"n:-7",  KIND_MOD_ASSIGN, "n:2",   true,  "number", "-1"},
    {"n:1.5", KIND_MOD_ASSIGN, "n:1",   true,  "number", "0"},
    {"s:12",  KIND_MOD_ASSIGN, "s:5",   true,  "number", "2"},
    {"n:-1",  KIND_USHR_ASSIGN, "n:28", true,  "number", "15"},
    {"s:-1",  KIND_USHR_ASSIGN, "s:31", true,  "number", "1"},
    {"n:-1",  KIND_USHR_ASSIGN, "b:0",  true,  "number", "4294967295"},
    {"n:-8",  KIND_SHR_ASSIGN, "n:1",   true,  "number", "-4"},
    {"n:1",   KIND_SHL_ASSIGN, "n:33",  true,  "number", "2"},
    {"n:6",   KIND_AND_ASSIGN, "n:3",   true,  "number", "2"},
    {"n:6",   KIND_OR_ASSIGN,  "n:3",   true,  "number", "7"},
    {"n:6",   KIND_XOR_ASSIGN, "n:3",   true,  "number", "5"},
    {"n:6",   KIND_DIV_ASSIGN, "n:4",   true,  "number", "1.5"},
    {"b:0",   KIND_SUB_ASSIGN, "b:1",   true,  "number", "-1"},
};

TEST_F(ObjectValueAssignment, OperatorRulesByOperandKind) {
    for (const AssignmentRow &row : assignmentRows) {
        SCOPED_TRACE(std::string(row.old) + " op " + std::to_string(row.op) + " " + row.operand);
        Slot slot(makeValue(row.old));
        Held operand(makeValue(row.operand));
        // A plain pointer with no count: after a success the old value may be gone, so it is
        // compared only on the failure path.
        Value *before = slot->value;
        // The text is copied now because an assignment may rewrite the value in place, which a
        // pointer comparison alone would not show.
        std::string beforeText = textOf(before);

        bool done = applyAssignment(slot.get(), operand.get(), row.op);

        ASSERT_EQ(done, row.succeeds);
        // A refused assignment must leave both the same object in the slot and the same contents
        // in it.
        if (!row.succeeds) {
            EXPECT_EQ(slot->value, before);
            EXPECT_EQ(textOf(slot->value), beforeText);
            continue;
        }
        EXPECT_EQ(typeOf(slot->value), row.type);
        EXPECT_EQ(textOf(slot->value), row.text);
    }
}

TEST_F(ObjectValueAssignment, UnsharedNumberUpdatedInPlaceSharedOneReplaced) {
    // The slot is the only holder, so 5 + 2 may be written into the existing cell.
    Slot alone(newNumber(5));
    NumberValue *cell = static_cast<NumberValue *>(alone->value);
    Held two(newNumber(2));
    ASSERT_TRUE(applyAssignment(alone.get(), two.get(), KIND_ADD_ASSIGN));
    EXPECT_EQ(alone->value, cell);
    EXPECT_EQ(cell->value, 7.0);

    Held other(newNumber(5));
    // The Held and the slot both count this number, so adding in place would change the value seen
    // through the other holder. The slot must get a new cell with 7 while the old one still reads
    // 5.
    Slot shared(other.get());
    ASSERT_TRUE(applyAssignment(shared.get(), two.get(), KIND_ADD_ASSIGN));
    EXPECT_NE(shared->value, other.get());
    EXPECT_EQ(shared->value->toNumber(), 7.0);
    EXPECT_EQ(other->toNumber(), 5.0);

    // A number operand is copied, never stored: the slot must not alias it.
    Slot fresh(sharedNull());
    ASSERT_TRUE(applyAssignment(fresh.get(), two.get(), KIND_ASSIGN));
    EXPECT_NE(fresh->value, two.get());
    EXPECT_EQ(fresh->value->toNumber(), 2.0);
}

TEST_F(ObjectValueAssignment, BooleansGoIntoPrivateCellsSharedOnesNeverChange) {
    // The slot starts out holding the engine-wide false itself. Writing true into that object
    // would change false for every other user, so the store has to make a new cell.
    Slot slot(sharedBoolean(false));
    ASSERT_TRUE(applyAssignment(slot.get(), sharedBoolean(true), KIND_ASSIGN));
    Value *cell = slot->value;
    EXPECT_NE(cell, sharedBoolean(true));
    EXPECT_NE(cell, sharedBoolean(false));
    EXPECT_TRUE(cell->isBoolean());
    EXPECT_TRUE(cell->toBoolean());
    EXPECT_FALSE(sharedBoolean(false)->toBoolean());
    EXPECT_TRUE(sharedBoolean(true)->toBoolean());

    // The private cell, held by this slot alone, is rewritten in place.
    ASSERT_TRUE(applyAssignment(slot.get(), sharedBoolean(false), KIND_ASSIGN));
    EXPECT_EQ(slot->value, cell);
    EXPECT_FALSE(cell->toBoolean());
    EXPECT_TRUE(sharedBoolean(true)->toBoolean());

    // Held elsewhere as well, it is replaced instead.
    Held elsewhere(cell);
    // The extra Held brings the cell to two counts, so the slot must move to another cell and the
    // old one keeps reading false.
    ASSERT_TRUE(applyAssignment(slot.get(), sharedBoolean(true), KIND_ASSIGN));
    EXPECT_NE(slot->value, cell);
    EXPECT_FALSE(cell->toBoolean());
    EXPECT_TRUE(slot->value->toBoolean());
}

TEST_F(ObjectValueAssignment, StringsAndObjectsAreSharedNotCopied) {
    Held text(newString("hi"));
    Held object(newObject());
    Slot slot(sharedNull());
    ASSERT_TRUE(applyAssignment(slot.get(), text.get(), KIND_ASSIGN));
    EXPECT_EQ(slot->value, text.get());
    ASSERT_TRUE(applyAssignment(slot.get(), object.get(), KIND_ASSIGN));
    EXPECT_EQ(slot->value, object.get());
    // One count belongs to the Held and one to the slot, which shows that the store shared the
    // object and counted it.
    EXPECT_EQ(object->count, 2);
}

TEST_F(ObjectValueAssignment, StringObjectConcatenatesWithAnyOperand) {
    // Code 2003 is what makes the objects built from this constructor answer true to
    // isStringObject, whatever their inner value is.
    Held stringConstructor(newConstructor(2003));
    Held wrapper(constructedObject(stringConstructor));
    wrapper.object()->setInner(newString("ab"));
    ASSERT_TRUE(wrapper.object()->isStringObject());
    Slot slot(wrapper.get());
    ASSERT_TRUE(applyAssignment(slot.get(), sharedUndefined(), KIND_ADD_ASSIGN));
    // The slot no longer holds the wrapper: the joined text replaces it as a plain string.
    EXPECT_EQ(typeOf(slot->value), "string");
    EXPECT_EQ(textOf(slot->value), "abundefined");

    // A wrapped number on both sides: each text is taken before the other is made.
    Held numberWrapper(constructedObject(stringConstructor));
    numberWrapper.object()->setInner(newNumber(12));
    Held numberObject(newObject());
    numberObject.object()->setInner(newNumber(34));
    // The left side wraps a number but was built with code 2003, so += joins the texts "12" and
    // "34" into "1234" instead of adding them to 46.
    Slot numbers(numberWrapper.get());
    ASSERT_TRUE(applyAssignment(numbers.get(), numberObject.get(), KIND_ADD_ASSIGN));
    EXPECT_EQ(textOf(numbers->value), "1234");
}

TEST_F(ObjectValueAssignment, PostfixAnswersOldValuePrefixAnswersNew) {
    // The operand of these operators is subtracted, so an increment passes minus one and a
    // decrement passes one: 7 - (-1) = 8 and 5 - 1 = 4. Subtraction also makes a string operand a
    // number, where addition would join texts.
    Value *minusOne = engine.shared[SHARED_MINUS_ONE];
    {
        Slot slot(newNumber(7));
        Value *seven = slot->value;
        Value *result = applyUpdate(slot.get(), minusOne, KIND_POST_INC);
        ASSERT_EQ(result, seven);
        // The slot has given up its count without the value being freed. The caller must take it
        // over, as the Held on the next line does, or it leaks.
        EXPECT_EQ(result->count, 0);  // the caller's to keep
        Held kept(result);
        EXPECT_EQ(result->toNumber(), 7.0);
        EXPECT_NE(slot->value, seven);
        EXPECT_EQ(slot->value->toNumber(), 8.0);
    }
    {
        Slot slot(newString("5"));
        Value *five = slot->value;
        // The old string comes back unconverted, while the slot receives the number 4.
        Held kept(applyUpdate(slot.get(), engine.shared[SHARED_ONE], KIND_POST_DEC));
        EXPECT_EQ(kept.get(), five);
        EXPECT_EQ(textOf(kept.get()), "5");
        EXPECT_EQ(typeOf(slot->value), "number");
        EXPECT_EQ(slot->value->toNumber(), 4.0);
    }
    {
        // A postfix form that fails leaves the slot and its value as they were.
        Slot slot(newString("x"));
        Value *x = slot->value;
        EXPECT_EQ(applyUpdate(slot.get(), minusOne, KIND_POST_INC), nullptr);
        EXPECT_EQ(slot->value, x);
        // The count is back to the slot's single one, so a failed postfix form must not leave
        // behind an extra hold on the old value.
        EXPECT_EQ(x->count, 1);
        Slot empty(sharedNull());
        EXPECT_EQ(applyUpdate(empty.get(), minusOne, KIND_POST_INC), nullptr);
        EXPECT_TRUE(empty->value->isNull());
    }
    {
        Slot slot(newNumber(7));
        Value *seven = slot->value;
        // The prefix answer still belongs to the slot, so it goes into no Held here, unlike the
        // postfix answers above.
        Value *result = applyUpdate(slot.get(), minusOne, KIND_INC);
        EXPECT_EQ(result, seven);  // updated in place
        EXPECT_EQ(result, slot->value);
        EXPECT_EQ(result->toNumber(), 8.0);
        result = applyUpdate(slot.get(), engine.shared[SHARED_ONE], KIND_DEC);
        EXPECT_EQ(result->toNumber(), 7.0);
        Held two(newNumber(2));
        // Compound assignments pass through the same call and, like the prefix forms, answer the
        // slot's new value: 7 * 2 = 14.
        result = applyUpdate(slot.get(), two.get(), KIND_MUL_ASSIGN);
        EXPECT_EQ(result, slot->value);
        EXPECT_EQ(result->toNumber(), 14.0);
    }
}

TEST_F(ObjectValueProperties, PutPropertyCreatesOnlyWhenAsked) {
    Held object(newObject());
    ObjectValue *o = object.object();
    Held one(newNumber(1));

    // With creation off, a missing name answers nullptr and must not leave an empty slot behind.
    EXPECT_EQ(o->putProperty("a", one.get(), KIND_ASSIGN, false), nullptr);
    EXPECT_TRUE(o->properties.isEmpty());

    // A compound operator on a missing name keeps the slot, holding null.
    EXPECT_EQ(o->putProperty("a", one.get(), KIND_ADD_ASSIGN, true), sharedNull());
    ASSERT_EQ(o->properties.count(), 1u);
    EXPECT_TRUE(o->propertyAt(0)->value->isNull());
    EXPECT_STREQ(o->propertyAt(0)->name, "a");

    // That slot refuses += (null) and takes a plain store; no second slot appears.
    EXPECT_EQ(o->putProperty("a", one.get(), KIND_ADD_ASSIGN, true), nullptr);
    Value *stored = o->putProperty("a", one.get(), KIND_ASSIGN, true);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->toNumber(), 1.0);
    EXPECT_EQ(o->properties.count(), 1u);
    // Creation is off here, but the slot exists by now, so 1 + 1 is stored.
    EXPECT_EQ(o->putProperty("a", one.get(), KIND_ADD_ASSIGN, false)->toNumber(), 2.0);
    EXPECT_EQ(o->getProperty("a")->toNumber(), 2.0);

    // A null name is the empty name.
    Held text(newString("e"));
    ASSERT_NE(o->putProperty(nullptr, text.get(), KIND_ASSIGN, true), nullptr);
    EXPECT_EQ(o->getProperty(""), text.get());
    EXPECT_EQ(o->getProperty(nullptr), text.get());
}

TEST_F(ObjectValueProperties, ReadsOwnThenPrototypeThenPredefined) {
    // Puts known objects in the method table, so the reads below can be compared by address.
    MethodStandIns methods;
    Held constructor(newConstructor(0));
    FunctionObject *f = static_cast<FunctionObject *>(constructor.get());
    // The prototype hangs on the constructor, not on the object; objects built from this
    // constructor reach it through their constructor pointer.
    assignReference(f->prototypeObject, newObject());
    Held inheritedValue(newString("inherited"));
    Held ownValue(newString("own"));
    f->prototypeObject->appendProperty("shared", inheritedValue.get());
    f->prototypeObject->appendProperty("toString", inheritedValue.get());

    Held object(constructedObject(constructor));
    ObjectValue *o = object.object();
    o->appendProperty("first", ownValue.get());
    o->appendProperty("mine", ownValue.get());

    EXPECT_EQ(o->getProperty("mine"), ownValue.get());
    // Positions count from one, so the second slot answers 2 and zero is left to mean that nothing
    // was found.
    EXPECT_EQ(lastFoundPosition(), 2);
    EXPECT_EQ(o->getProperty("shared"), inheritedValue.get());
    EXPECT_EQ(o->getProperty("toString"), inheritedValue.get());  // the prototype comes first
    o->appendProperty("shared", ownValue.get());
    EXPECT_EQ(o->getProperty("shared"), ownValue.get());
    EXPECT_EQ(lastFoundPosition(), 3);
    EXPECT_EQ(o->getProperty("Mine"), nullptr);  // case-sensitive
    EXPECT_EQ(lastFoundPosition(), 0);

    // Predefined methods, by name index; any other predefined name answers nothing.
    EXPECT_EQ(o->getProperty("eval"), methods.method(1023));
    EXPECT_EQ(o->getProperty("assign"), methods.method(1022));
    EXPECT_EQ(o->getProperty("valueOf"), methods.method(1025));
    Held plain(newObject());
    // This object was made without a constructor, so no prototype hides the predefined method,
    // unlike the toString read above.
    EXPECT_EQ(plain->getProperty("toString"), methods.method(1024));
    EXPECT_EQ(plain->getProperty("length"), nullptr);
    EXPECT_EQ(plain->getProperty("nothing"), nullptr);
    EXPECT_EQ(lastFoundPosition(), 0);
}

TEST_F(ObjectValueProperties, MethodRowsMatchTheNameTable) {
    for (const PredefinedMethodRow &row : objectMethodRows) {
        SCOPED_TRACE(row.name);
        // Predefined methods are picked by name index, so a row whose index differs from the
        // table's would answer for the wrong name.
        EXPECT_EQ(lookupName(row.name, strlen(row.name)), row.nameIndex);
    }
}

struct LengthRow {
    const char *initialLength;  // value shape of the "length" property
    const char *name;           // created, unless it already exists
    bool nameExists;
    const char *lengthAfter;
};

// A created digit name raises length to its number plus one, and never lowers it: with length 2,
// "3" gives 4 and "007" gives 8, but "1" gives 2 and changes nothing. The empty name counts as 0,
// so it lifts length 0 to 1. A string length "2" is read as a number, while null and NaN stay as
// they are.
constexpr LengthRow lengthRows[] = {
    {"n:2",  "3",   false, "4"},
    {"n:2",  "1",   false, "2"},
    {"n:2",  "2",   false, "3"},
    {"n:2",  "",    false, "2"},
    {"n:0",  "",    false, "1"},
    {"n:2",  "007", false, "8"},
    {"n:2",  "3",   true,  "2"},
    {"n:2",  "3a",  false, "2"},
    {"s:2",  "5",   false, "6"},
    {"null", "5",   false, "null"},
    {"nan",  "5",   false, "NaN"},
};

TEST_F(ObjectValueProperties, ArrayConstructorRaisesLengthOnCreatedDigitNames) {
    Held arrayConstructor(newConstructor(2006));
    for (const LengthRow &row : lengthRows) {
        SCOPED_TRACE(std::string(row.initialLength) + " '" + row.name + "'");
        Held object(constructedObject(arrayConstructor));
        ObjectValue *o = object.object();
        Held length(makeValue(row.initialLength));
        o->appendProperty("length", length.get());
        Held x(newString("x"));
        // Appending directly does not raise length. The store below then finds this slot and
        // creates nothing, so length stays 2 even though "3" is in the list.
        if (row.nameExists) o->appendProperty(row.name, x.get());

        ASSERT_NE(o->putProperty(row.name, x.get(), KIND_ASSIGN, true), nullptr);
        EXPECT_EQ(textOf(o->getProperty("length")), row.lengthAfter);
    }

    // Only objects of the Array constructor keep such a length.
    Held numberConstructor(newConstructor(2004));
    Held other(constructedObject(numberConstructor));
    Held two(newNumber(2));
    other.object()->appendProperty("length", two.get());
    other->putProperty("7", two.get(), KIND_ASSIGN, true);
    EXPECT_EQ(other->getProperty("length")->toNumber(), 2.0);
}

TEST_F(ObjectValueProperties, EnumerationFollowsListOrder) {
    Held object(newObject());
    ObjectValue *o = object.object();
    {
        Held none(o->nextPropertyName(nullptr));
        EXPECT_EQ(none.get(), sharedNull());
        EXPECT_EQ(o->lastPropertyName(), sharedNull());
    }
    o->appendProperty("a", sharedNull());
    o->appendProperty("b", sharedNull());
    o->appendProperty("c", sharedNull());

    // Both a missing key and a null value start the enumeration. The last name and a name not in
    // the list both end it. In the next column "null" means the shared null value, not a property
    // of that name.
    struct { const char *key; const char *next; } rows[] = {
        {nullptr, "a"}, {"null", "a"}, {"s:a", "b"}, {"s:b", "c"}, {"s:c", "null"}, {"s:zz", "null"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.key != nullptr ? row.key : "no key");
        Held key(row.key != nullptr ? makeValue(row.key) : nullptr);
        Held next(o->nextPropertyName(key.get()));
        if (strcmp(row.next, "null") == 0) {
            EXPECT_EQ(next.get(), sharedNull());
        } else {
            ASSERT_TRUE(next->isString());
            EXPECT_EQ(textOf(next.get()), row.next);
        }
    }
    Held last(o->lastPropertyName());
    EXPECT_EQ(textOf(last.get()), "c");
    EXPECT_TRUE(last->isString());
}

TEST_F(ObjectValueProperties, ValueKeysNameNumbersByTheirInteger) {
    // Number keys are cut toward zero, so 2.9 names "2" and -1.5 names "-1"; 1e10 does not fit 32
    // bits and names "-2147483648". A string key such as "2.5" is used as written.
    struct { const char *key; const char *name; } rows[] = {
        {"n:2.9", "2"}, {"n:-1.5", "-1"}, {"n:1e10", "-2147483648"}, {"s:x", "x"}, {"s:2.5", "2.5"},
        {"b:1", "true"}, {"null", "null"}, {"undef", "undefined"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.key);
        Held object(newObject());
        Held key(makeValue(row.key));
        Held value(newString("v"));
        ASSERT_NE(object.object()->putByValue(key.get(), value.get(), KIND_ASSIGN, true), nullptr);
        EXPECT_STREQ(object.object()->propertyAt(0)->name, row.name);
        // The slot must be reachable both by its plain text name and by the key it was stored
        // under, so reads and writes have to convert keys alike.
        EXPECT_EQ(object->getProperty(row.name), value.get());
        EXPECT_EQ(object.object()->getByValue(key.get()), value.get());
    }
}

TEST_F(ObjectValueProperties, PositionsAndArguments) {
    Held object(newObject());
    ObjectValue *o = object.object();
    EXPECT_EQ(o->argumentAt(1), nullptr);
    EXPECT_EQ(o->propertyAt(0), nullptr);
    Held a(newString("a")), b(newString("b")), c(newString("c"));
    o->appendProperty("x", a.get());
    o->appendProperty("x", b.get());  // duplicates are kept; the first wins by name
    o->appendProperty("", c.get());
    EXPECT_EQ(o->getProperty("x"), a.get());

    // argumentAt counts from one and treats anything lower as one, so -5 and 0 answer the first
    // slot. propertyAt below counts from zero and answers nullptr outside the list, so argument 3
    // is property 2.
    struct { int32_t position; Value *value; } rows[] = {
        {-5, a.get()}, {0, a.get()}, {1, a.get()}, {2, b.get()}, {3, c.get()}, {4, nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.position);
        EXPECT_EQ(o->argumentAt(row.position), row.value);
    }
    EXPECT_EQ(o->propertyAt(-1), nullptr);
    EXPECT_EQ(o->propertyAt(2)->value, c.get());
    EXPECT_EQ(o->propertyAt(3), nullptr);
}

// A slot appended for an argument holds what a plain store into a new slot would:
// numbers and booleans in cells of its own, everything else shared.
TEST_F(ObjectValueProperties, AppendedSlotsHoldWhatAPlainStoreLeaves) {
    const char *const operands[] = {"n:4", "n:-0.5", "nan", "b:1", "b:0", "s:x", "obj", "null", "undef"};
    for (const char *shape : operands) {
        SCOPED_TRACE(shape);
        Held operand(makeValue(shape));
        Held object(newObject());
        PropertySlot *appended = object.object()->appendProperty("p", operand.get());
        ASSERT_NE(appended, nullptr);
        Slot stored(sharedNull());
        ASSERT_TRUE(applyAssignment(stored.get(), operand.get(), KIND_ASSIGN));

        EXPECT_EQ(typeOf(appended->value), typeOf(stored->value));
        EXPECT_EQ(textOf(appended->value), textOf(stored->value));
        EXPECT_EQ(appended->value->isNotANumber(), stored->value->isNotANumber());
        bool copied = operand->isNumber() || operand->isBoolean();
        // A number or boolean must not be the operand itself, or a later in-place update of the
        // slot would change the caller's value as well.
        EXPECT_EQ(appended->value == operand.get(), !copied);
        EXPECT_EQ(stored->value == operand.get(), !copied);
    }
    Held object(newObject());
    // A null pointer is not the null value: it is refused and no slot is added.
    EXPECT_EQ(object.object()->appendProperty("p", nullptr), nullptr);
    EXPECT_TRUE(object.object()->properties.isEmpty());
}

// Reads by a name known to be no predefined one, with a slot cache, as the
// interpreter makes them: a name no slot can have is answered without a search, so
// names that share their first character's mark with a slot's, names that differ
// only later, and an object emptied and filled again must all answer as the plain
// read does.
TEST_F(ObjectValueProperties, KnownNameReadsAnswerAsPlainReads) {
    const char *const slotNames[] = {"a", "ab", "x1", ""};
    // 'A' and '!' share 'a''s mark; "abc" and "x" share a first character only.
    const char *const asked[] = {"a", "ab", "x1", "", "A", "!", "abc", "x", "b", "y", "1"};
    Held plain(newObject());
    Held array(newArray());
    // The array answers isTyped and the plain object does not, so the same names are tried on both
    // kinds of object.
    for (Held *held : {&plain, &array}) {
        ObjectValue *o = held->object();
        SCOPED_TRACE(o->isTyped() ? "array" : "plain object");
        // The second round refills an object that dropReferences has emptied, so anything
        // remembered about the first set of names must not hide or invent a slot.
        for (int32_t round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "filled" : "emptied and filled again");
            for (const char *name : slotNames) o->appendProperty(name, newString(name));
            for (const char *name : asked) {
                SCOPED_TRACE(std::string("'") + name + "'");
                // The plain read comes first and its position is saved at once, because the next
                // read overwrites lastFoundPosition.
                Value *expected = o->getProperty(name);
                int32_t expectedPosition = lastFoundPosition();
                // A fresh cache for each name makes the first read below search and fill it, and
                // the second answer from it. The -1 passed along is the index of a name that is
                // not predefined.
                SlotCache cache{0, {nullptr}};
                EXPECT_EQ(o->getKnownProperty(name, -1, &cache), expected);
                EXPECT_EQ(lastFoundPosition(), expectedPosition);
                EXPECT_EQ(o->getKnownProperty(name, -1, &cache), expected);  // now from the cache
            }
            o->dropReferences();
            // The cache is optional: nullptr is passed here, and every name must miss once the
            // list is empty.
            for (const char *name : asked) EXPECT_EQ(o->getKnownProperty(name, -1, nullptr), nullptr) << name;
        }
    }
}

// Long lists are searched through an index by name: every answer must be the walk's,
// the first slot of a name and its position, across appends, duplicates and moves.
TEST_F(ObjectValueProperties, LongListsAnswerAsTheWalkDoes) {
    struct Row { int32_t length; int32_t distinct; };  // names n0 .. n(distinct-1), in turn
    // The lengths step closely past 16 and then go well beyond it. Where distinct is smaller than
    // length the names repeat: 17 slots over 9 names run n0 to n8 and then n0 to n7, so eight
    // names have two slots.
    const Row rows[] = {{1, 1}, {15, 15}, {16, 16}, {17, 9}, {40, 40}, {200, 70}};
    for (const Row &row : rows) {
        SCOPED_TRACE("length " + std::to_string(row.length) + ", names " + std::to_string(row.distinct));
        Held object(newObject());
        ObjectValue *o = object.object();
        std::vector<std::string> names;
        // names mirrors the object's list slot by slot, so every change to one must be made to the
        // other. The name is pushed first, so the value's text is the slot's position counted from
        // one.
        auto append = [&](const std::string &name) {
            names.push_back(name);  // the slot holds the new text's one count
            ASSERT_NE(o->appendProperty(name.c_str(), newString(std::to_string(names.size()).c_str())), nullptr);
        };
        auto expectAsWalked = [&](const char *stage) {
            SCOPED_TRACE(stage);
            std::vector<std::string> asked(names);
            asked.push_back("missing");
            for (const std::string &name : asked) {
                // The plain walk over the mirror gives the expected slot: the first one with the
                // name, or names.size() when there is none.
                size_t first = 0;
                while (first < names.size() && names[first] != name) ++first;
                Value *found = o->getProperty(name.c_str());
                if (first == names.size()) {
                    EXPECT_EQ(found, nullptr) << name;
                    EXPECT_EQ(lastFoundPosition(), 0) << name;
                } else {
                    EXPECT_EQ(found, o->propertyAt(int32_t(first))->value) << name;
                    EXPECT_EQ(lastFoundPosition(), int32_t(first) + 1) << name;
                }
            }
        };
        for (int32_t i = 0; i < row.length; ++i) append("n" + std::to_string(i % row.distinct));
        expectAsWalked("appended");
        // Asking twice shows any answer that depends on what earlier reads left behind.
        expectAsWalked("asked again");
        // Moving the slots makes earlier positions wrong. In the row of 17 slots over 9 names, the
        // first n0 goes from position 1 to position 8, because the repeats n7 to n0 now lead the
        // list.
        reverseArray(o);
        std::reverse(names.begin(), names.end());
        expectAsWalked("reversed");
        // Stores find the first slot of a name and create the rest at the end.
        Held stored(newString("stored"));
        // n0 already exists, so this store replaces a value and the mirror stays as it is; only
        // "late" adds a slot.
        o->putProperty("n0", stored.get(), KIND_ASSIGN, true);
        o->putProperty("late", stored.get(), KIND_ASSIGN, true);
        names.push_back("late");
        EXPECT_EQ(o->getProperty("n0"), stored.get());
        // Adds a second slot named "late" behind the stored one; reads must still find the earlier
        // one.
        append("late");
        expectAsWalked("stored and appended");
    }
}

TEST_F(ObjectValueProperties, ALongArrayRaisesEveryLengthSlotAsTheWalkDoes) {
    Held arrayConstructor(newConstructor(2006));
    for (bool twice : {false, true}) {
        SCOPED_TRACE(twice ? "two length slots" : "one length slot");
        Held object(constructedObject(arrayConstructor));
        ObjectValue *o = object.object();
        Held zero(newNumber(0)), other(newNumber(0));
        o->appendProperty("length", zero.get());
        if (twice) o->appendProperty("length", other.get());
        Held x(newString("x"));
        // Each store creates a digit name and raises length to i + 1, so the last one, "49",
        // leaves 50.
        for (int32_t i = 0; i < 50; ++i) o->putProperty(std::to_string(i).c_str(), x.get(), KIND_ASSIGN, true);
        EXPECT_EQ(o->getProperty("length")->toNumber(), 50.0);
        if (twice) {
            // A read by name stops at the first length slot, so the second is checked by its
            // zero-based position.
            EXPECT_EQ(o->propertyAt(1)->value->toNumber(), 50.0);  // the later slot too
        }
    }
}

// An object whose class turns primitives into text its own way, as the Date class does.
class TextClass final : public ObjectValue {
public:
    // Answering nullptr declines, and the caller then falls back to the inner value's own text.
    const char *primitiveText(Value *inner) override { return inner->isNumber() ? "from the class" : nullptr; }
};

TEST_F(ObjectValueProperties, TextCallableAndStringObject) {
    Held plain(newObject());
    EXPECT_EQ(textOf(plain.get()), "object");
    EXPECT_EQ(typeOf(plain.get()), "object");
    EXPECT_EQ(plain->callable(), nullptr);
    EXPECT_FALSE(plain.object()->isStringObject());
    EXPECT_TRUE(plain->toBoolean());
    EXPECT_FALSE(plain->isNumeric());
    EXPECT_EQ(plain->compare(plain.get()), 0);
    Held other(newObject());
    // Two empty objects still compare as different, so having the same contents is not enough to
    // be equal.
    EXPECT_NE(plain->compare(other.get()), 0);

    plain.object()->setInner(newString("inner"));
    EXPECT_EQ(textOf(plain.get()), "inner");
    EXPECT_EQ(plain->callable(), nullptr);
    Held function(newConstructor(0));
    plain.object()->setInner(function.get());
    // An object passes on the function it wraps; with a string inside it was not callable.
    EXPECT_EQ(plain->callable(), function.get());

    Held constructor(newConstructor(0));
    // The class sits on the constructor as its prototype object. The object made below is a plain
    // one and gets its text through that prototype.
    assignReference(static_cast<FunctionObject *>(constructor.get())->prototypeObject, new TextClass);
    Held dated(constructedObject(constructor));
    dated.object()->setInner(newNumber(5));
    EXPECT_EQ(textOf(dated.get()), "from the class");
    dated.object()->setInner(newString("not a number"));
    EXPECT_EQ(textOf(dated.get()), "not a number");  // the class declined

    Held stringConstructor(newConstructor(2003));
    Held arrayConstructor(newConstructor(2006));
    Held wrapper(constructedObject(stringConstructor));
    Held array(constructedObject(arrayConstructor));
    EXPECT_TRUE(wrapper.object()->isStringObject());
    EXPECT_FALSE(array.object()->isStringObject());
    EXPECT_EQ(textOf(wrapper.get()), "object");
}

// A typed class with one predefined name ("name"), writable, and a last-resort search.
class NamedTyped final : public TypedObject {
public:
    // A small typed class that records what it is asked, so the tests can see which step of a read
    // or write reached it.
    Value *getPredefined(int32_t index) override { return index == nameIndex ? engine.shared[SHARED_ONE] : nullptr; }
    int32_t typeNumber() override { return 9; }
    Value *putPredefined(int32_t index, Value *value, int32_t) override {
        // Answering nullptr sends the store on to the ordinary property list.
        if (index != nameIndex) return nullptr;
        written = value;
        return engine.shared[SHARED_ZERO];
    }
    Value *findNamed(const char *name, int32_t index) override {
        searchedIndex = index;
        return strcmp(name, "fallback") == 0 ? engine.shared[SHARED_MINUS_ONE] : nullptr;
    }
    int32_t nameIndex = lookupName("name", 4);
    // Starts at -2 because -1 is a real answer, the index of an unknown name; a value still at -2
    // means the search did not run.
    int32_t searchedIndex = -2;
    Value *written = nullptr;  // not counted: checked at once
};

TEST_F(ObjectValueTyped, PredefinedNamesHideOwnPropertiesOnReadNotOnEnumeration) {
    Held typed(new NamedTyped);
    NamedTyped *t = static_cast<NamedTyped *>(typed.get());
    Held own(newString("own"));
    // Appending goes straight to the list without asking the class, which is how a predefined name
    // gets an own slot here.
    t->appendProperty("name", own.get());
    t->appendProperty("other", own.get());

    EXPECT_TRUE(t->isTyped());
    EXPECT_EQ(t->getProperty("name"), engine.shared[SHARED_ONE]);
    EXPECT_EQ(t->getProperty("other"), own.get());
    // Enumeration walks only the list, so it meets the own "name" slot that reads cannot see.
    Held first(t->nextPropertyName(nullptr));
    EXPECT_EQ(textOf(first.get()), "name");

    // Neither predefined nor own: the last-resort search, told the name index.
    EXPECT_EQ(t->getProperty("fallback"), engine.shared[SHARED_MINUS_ONE]);
    EXPECT_EQ(t->searchedIndex, -1);
    EXPECT_EQ(t->getProperty("title"), nullptr);
    EXPECT_EQ(t->searchedIndex, lookupName("title", 5));

    // Writes go to the predefined property first, to the list otherwise.
    Held two(newNumber(2));
    EXPECT_EQ(t->putProperty("name", two.get(), KIND_ASSIGN, true), engine.shared[SHARED_ZERO]);
    EXPECT_EQ(t->written, two.get());
    // The class took the write, so the list keeps its two slots and the own "name" slot is left
    // alone.
    EXPECT_EQ(t->properties.count(), 2u);
    Value *stored = t->putProperty("title", two.get(), KIND_ASSIGN, true);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(t->properties.count(), 3u);
    EXPECT_EQ(t->getProperty("title"), stored);
}

// Counts its destructions, so a test can see a whole chain go.
class CountedObject final : public ObjectValue {
public:
    // The counter belongs to the test and must outlive every object that points to it.
    explicit CountedObject(int32_t *destroyed) : destroyed(destroyed) {}
    ~CountedObject() override { ++*destroyed; }
    int32_t *destroyed;
};

// The three kinds of reference through which one object can keep the next alive in the test below.
enum class ChainLink { PROPERTY, INNER, CONSTRUCTOR_PROTOTYPE };

TEST_F(ObjectValueRelease, LongChainIsFreedWithoutRecursion) {
    // Long enough that releasing each object from inside its predecessor's release, with stack
    // frames for every link, would be likely to exhaust the call stack.
    constexpr int32_t CHAIN_LENGTH = 300000;
    for (ChainLink link : {ChainLink::PROPERTY, ChainLink::INNER, ChainLink::CONSTRUCTOR_PROTOTYPE}) {
        SCOPED_TRACE(int(link));
        int32_t destroyed = 0;
        Held head(new CountedObject(&destroyed));
        ObjectValue *tail = head.object();
        // Starts at one because head is already the first object, so the total is exactly
        // CHAIN_LENGTH.
        for (int32_t i = 1; i < CHAIN_LENGTH; ++i) {
            ObjectValue *next = new CountedObject(&destroyed);
            switch (link) {
            case ChainLink::PROPERTY:
                // Objects are stored shared, so the answer is next itself and the slot holds its
                // only count.
                ASSERT_EQ(tail->putProperty("next", next, KIND_ASSIGN, true), next);
                break;
            case ChainLink::INNER:
                tail->setInner(next);
                break;
            case ChainLink::CONSTRUCTOR_PROTOTYPE: {
                FunctionObject *constructor = newConstructor(0);
                // Each step here is two objects: the tail holds a constructor, which holds the
                // next object as its prototype. The constructors are not CountedObjects, so the
                // total stays the same.
                assignReference(constructor->prototypeObject, next);
                assignReference(tail->constructor, constructor);
                break;
            }
            }
            tail = next;
        }
        EXPECT_EQ(destroyed, 0);
        // Drops the only count from outside the chain, so every object must go before this
        // statement ends.
        head = nullptr;
        EXPECT_EQ(destroyed, CHAIN_LENGTH);
    }
}

TEST_F(ObjectValueRelease, ObjectGivesBackCountsOnWhatItHolds) {
    Held kept(newString("kept"));
    Held constructor(newConstructor(0));
    {
        Held object(constructedObject(constructor));
        object.object()->appendProperty("a", kept.get());
        object.object()->appendProperty("b", kept.get());
        object.object()->setInner(kept.get());
        // One count from the Held, one from each of the two slots and one from the inner value
        // make four.
        EXPECT_EQ(kept->count, 4);
        EXPECT_EQ(constructor->count, 2);
    }
    EXPECT_EQ(kept->count, 1);
    EXPECT_EQ(constructor->count, 1);
}

TEST_F(ObjectValueFunction, PrototypeOfAFunction) {
    Held classObject(newObject());
    Held notAnObject(newNumber(3));
    // The table position is the code less 2000, so this entry serves code 2002 and the two below
    // serve 2005 and 2033.
    ClassObjectStandIn objectClass(2, classObject.get());
    ClassObjectStandIn oddSlot(5, notAnObject.get());
    ClassObjectStandIn lastSlot(33, classObject.get());

    // Code 2005 finds a number in its table entry, and since that is not an object the answer is
    // nullptr. Codes 1999 and 2034 lie on either side of the class codes and must not read the
    // table out of range.
    struct { int32_t code; Value *prototype; } rows[] = {
        {2002, classObject.get()}, {2033, classObject.get()}, {2005, nullptr}, {2001, nullptr},
        {2034, nullptr}, {1999, nullptr}, {0, nullptr}, {1024, nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.code);
        Held function(newConstructor(row.code));
        EXPECT_EQ(static_cast<FunctionObject *>(function.get())->prototype(), row.prototype);
    }

    // Its own prototype object comes before the class object.
    Held function(newConstructor(2002));
    FunctionObject *f = static_cast<FunctionObject *>(function.get());
    assignReference(f->prototypeObject, newObject());
    // The class object for code 2002 is still in the table, so this shows which of the two wins.
    EXPECT_EQ(f->prototype(), f->prototypeObject);

    EXPECT_TRUE(f->isFunction());
    // A function is its own kind: code that tests isObject does not cover functions and has to ask
    // isFunction as well.
    EXPECT_FALSE(f->isObject());
    EXPECT_EQ(f->callable(), f);
    EXPECT_EQ(typeOf(f), "function");
    EXPECT_EQ(textOf(f), "function");
}

TEST_F(ObjectValueFunction, ReleasesWhatItHolds) {
    Held global(newObject());
    Held own(newObject());
    Script *script = newScript(false, 0);
    ASSERT_NE(script, nullptr);
    // A new script starts without a count. With this one and the function's below it stands at
    // two, so the function's release must bring it to one and not free it.
    ++script->count;  // the test's own count, given back below
    {
        Held function(newConstructor(0));
        FunctionObject *f = static_cast<FunctionObject *>(function.get());
        assignReference(f->globalObject, global.get());
        assignReference(f->ownProperties, own.object());
        // The script pointer is set by hand, so its count has to be raised by hand too; the
        // function gives that count back when it is destroyed.
        f->script = script;
        ++script->count;
        EXPECT_EQ(global->count, 2);
    }
    EXPECT_EQ(global->count, 1);
    EXPECT_EQ(own->count, 1);
    EXPECT_EQ(script->count, 1);
    // Gives back the test's own count, the last one left.
    releaseScript(script);
}

}  // namespace
