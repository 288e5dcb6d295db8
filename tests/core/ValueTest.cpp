/*
 * Checks the engine's values from outside: the pool of number cells, conversions, comparison,
 * in-place arithmetic and reference counting. A value is created with a count of zero and gets its
 * first count when assignReference stores it in a slot; storing nullptr gives the count back, and
 * at zero the value is released. A slot therefore has to start as nullptr, and each test empties
 * its slots before it ends. The last test calls JS_Init and JS_Destroy itself and so does not use
 * the EngineTest fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/StringValue.h"
#include "core/Value.h"
#include "front/KindCodes.h"
#include "front/SyntaxNode.h"
#include "support/EngineFixture.h"

namespace {

// A value that holds one other value, as an object holds a property.
class Holder final : public Value {
public:
    // The counter belongs to the test and must outlive the holder, because the destructor writes
    // through this pointer.
    explicit Holder(int *destroyed) : destroyed(destroyed) {}
    ~Holder() override {
        ++*destroyed;
        // Gives back the counted reference, which may destroy the child as well. In a chain of
        // holders this line passes the release on from link to link.
        assignReference(child, nullptr);
    }
    const char *toText() override { return "holder"; }
    StringValue *typeName() override { return sharedString(SHARED_OBJECT_NAME); }
    Value *child = nullptr;  // counted
    int *destroyed;
};

using ValueTest = EngineTest;

TEST_F(ValueTest, NumberPoolKeepsAtMost256Cells) {
    Value *slots[NUMBER_POOL_SIZE + 1] = {};
    // The slot is taken by reference, since assignReference has to change the array element
    // itself.
    for (Value *&slot : slots) assignReference(slot, newNumber(1.5));
    EXPECT_EQ(pooledNumberCount(), 0);
    for (int i = 0; i < NUMBER_POOL_SIZE; ++i) assignReference(slots[i], nullptr);
    EXPECT_EQ(pooledNumberCount(), NUMBER_POOL_SIZE);
    // With all 256 places taken, this one extra cell must leave the pool count as it is.
    assignReference(slots[NUMBER_POOL_SIZE], nullptr);  // freed, not pooled (ASan checks)
    EXPECT_EQ(pooledNumberCount(), NUMBER_POOL_SIZE);

    // Last in, first out, and a reused cell starts like a new one.
    NumberValue *reused = newNumber(7.0);
    EXPECT_EQ(pooledNumberCount(), NUMBER_POOL_SIZE - 1);
    // Nobody holds the cell yet, so a count left over from its earlier use would keep it from ever
    // being released.
    EXPECT_EQ(reused->count, 0);
    EXPECT_EQ(reused->value, 7.0);
    EXPECT_FALSE(reused->notANumber);
    Value *slot = nullptr;
    assignReference(slot, reused);
    // Going from 0 to 1 and back to 0 returns the cell, so the pool is full again when the test
    // ends.
    assignReference(slot, nullptr);
    // JS_Destroy in TearDown frees the 256 pooled cells once each.
}

TEST_F(ValueTest, PrimitiveAnswers) {
    Value *undefinedValue = sharedUndefined();
    Value *nullValue = sharedNull();
    // The number of undefined is the lowest 32-bit integer and not NaN, so isNumeric is what tells
    // it from a real number.
    EXPECT_EQ(undefinedValue->toNumber(), -2147483648.0);
    EXPECT_FALSE(undefinedValue->isNumeric());
    EXPECT_EQ(nullValue->toNumber(), 0.0);
    EXPECT_TRUE(nullValue->isNumeric());
    EXPECT_STREQ(nullValue->typeName()->toText(), "null");
    EXPECT_STREQ(undefinedValue->typeName()->toText(), "undefined");
    EXPECT_STREQ(sharedBoolean(true)->typeName()->toText(), "boolean");
    EXPECT_EQ(sharedBoolean(true)->toNumber(), 1.0);

    Value *nan = nullptr;
    assignReference(nan, newNaN());
    EXPECT_STREQ(nan->toText(), "NaN");
    EXPECT_FALSE(nan->toBoolean());
    EXPECT_TRUE(nan->isNumeric());
    // The same object stands on both sides, so a shortcut that answers 0 for equal pointers would
    // break this.
    EXPECT_NE(nan->compare(nan), 0);
    EXPECT_NE(engine.shared[SHARED_ONE]->compare(nan), 0);
    assignReference(nan, nullptr);

    // One buffer for every number text.
    const char *first = engine.shared[SHARED_ONE]->toText();
    EXPECT_STREQ(first, "1");
    // The result is dropped because only the side effect matters: the text that first points to
    // changes from "1" to "-1". A caller who needs a number's text for longer has to copy it.
    engine.shared[SHARED_MINUS_ONE]->toText();
    EXPECT_STREQ(first, "-1");
}

TEST_F(ValueTest, NumberCompare) {
    struct Row { double left, right; int sign; };
    // NaN on either side answers 1, as if the left were greater, and the two zeros are equal.
    const Row rows[] = {{1, 2, -1}, {2, 1, 1}, {3, 3, 0}, {NAN, 1, 1}, {1, NAN, 1}, {0, -0.0, 0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.left) + " vs " + std::to_string(row.right));
        Value *left = nullptr, *right = nullptr;
        assignReference(left, newNumber(row.left));
        assignReference(right, newNumber(row.right));
        int32_t answer = left->compare(right);
        // Reduces the answer to its sign, as the size of a nonzero result is not part of the
        // check.
        EXPECT_EQ(answer < 0 ? -1 : answer > 0 ? 1 : 0, row.sign);
        assignReference(left, nullptr);
        assignReference(right, nullptr);
    }
    EXPECT_EQ(engine.shared[SHARED_ONE]->compare(nullptr), 1);
    EXPECT_EQ(engine.shared[SHARED_TRUE]->compare(engine.shared[SHARED_ONE]), 0);
    // False against 1 answers 1 although 0 is less than 1, so across these kinds the result tells
    // equal from different and gives no order.
    EXPECT_EQ(engine.shared[SHARED_FALSE]->compare(engine.shared[SHARED_ONE]), 1);
}

TEST_F(ValueTest, NumberTruthTreatsEveryNaNAsZero) {
    struct Row { const char *name; double value; bool marked; bool truth; };
    // NaN arrives either as a NaN double or as the notANumber flag beside a plain 0.0, and both
    // must be false.
    const Row rows[] = {
        {"zero", 0.0, false, false},
        {"negative zero", -0.0, false, false},
        {"one", 1.0, false, true},
        {"negative", -2.5, false, true},
        {"smallest subnormal", 4.9406564584124654e-324, false, true},
        {"infinity", INFINITY, false, true},
        {"negative infinity", -INFINITY, false, true},
        {"quiet NaN double", std::nan(""), false, false},
        {"negative NaN double", -std::nan(""), false, false},
        {"square root of -1", std::sqrt(-1.0), false, false},
        {"marked NaN", 0.0, true, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Lives on the stack and is never stored with assignReference, so no release can touch it.
        NumberValue number;
        number.value = row.value;
        number.notANumber = row.marked;
        EXPECT_EQ(number.toBoolean(), row.truth);
    }
}

TEST_F(ValueTest, InPlaceArithmetic) {
    struct Row { const char *name; double start; int32_t op; double operand; double expected; };
    // The modulo, bitwise and shift rows work on truncated integers. For 5 % 0.5 the right side
    // becomes 0 and the 5 stays; a shift by 33 counts as 33 - 32 = 1, so 1 becomes 2. The lowest
    // integer modulo -1 has a row because that division overflows in C++.
    const Row rows[] = {
        {"add", 1.5, KIND_ADD_ASSIGN, 2, 3.5},
        {"sub", 1, KIND_SUB_ASSIGN, 3, -2},
        {"div by zero", 1, KIND_DIV_ASSIGN, 0, INFINITY},
        {"mul", 2, KIND_MUL_ASSIGN, 4, 8},
        {"mod truncates both", 1.5, KIND_MOD_ASSIGN, 1, 0},
        {"mod sign of left", -7, KIND_MOD_ASSIGN, 2, -1},
        {"mod of int min by -1", -2147483648.0, KIND_MOD_ASSIGN, -1, 0},
        {"mod by zero leaves it", 5, KIND_MOD_ASSIGN, 0.5, 5},
        {"and", 6, KIND_AND_ASSIGN, 3, 2},
        {"or", 4, KIND_OR_ASSIGN, 1, 5},
        {"xor", 6, KIND_XOR_ASSIGN, 3, 5},
        {"assign", 6, KIND_ASSIGN, 9, 9},
        {"shl modulo 32", 1, KIND_SHL_ASSIGN, 33, 2},
        {"shl into the sign", 1, KIND_SHL_ASSIGN, 31, -2147483648.0},
        {"shl of a negative", -1, KIND_SHL_ASSIGN, 4, -16},
        {"shr copies the sign", -16, KIND_SHR_ASSIGN, 2, -4},
        {"ushr unsigned", -1, KIND_USHR_ASSIGN, 28, 15},
        {"ushr by zero", -1, KIND_USHR_ASSIGN, 0, 4294967295.0},
        {"out of range truncates to int min", 1e300, KIND_OR_ASSIGN, 0, -2147483648.0},
        {"no row", 6, KIND_EQ, 1, 6},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        NumberValue number;
        number.value = row.start;
        number.applyOperator(row.op, row.operand);
        EXPECT_EQ(number.value, row.expected);
        EXPECT_FALSE(number.notANumber);
    }
}

TEST_F(ValueTest, AssignReferenceKeepsTheNewValueAliveWhenTheOldOneHeldIt) {
    int destroyed = 0;
    Holder *parent = new Holder(&destroyed);
    Holder *child = new Holder(&destroyed);
    Value *slot = nullptr;
    assignReference(slot, parent);
    assignReference(parent->child, child);  // the parent is the child's only holder

    // The slot is the parent's only holder. The child must be counted, from 1 to 2, before the
    // parent is released, whose destructor takes it back to 1. In the other order the child would
    // be destroyed while it is being stored.
    assignReference(slot, parent->child);  // o = o.child
    EXPECT_EQ(slot, child);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(child->count, 1);
    assignReference(slot, nullptr);
    EXPECT_EQ(destroyed, 2);
}

TEST_F(ValueTest, ReleasingALongChainNeedsNoDeepStack) {
    int destroyed = 0;
    Value *head = nullptr;
    constexpr int length = 300000;
    for (int i = 0; i < length; ++i) {
        Holder *link = new Holder(&destroyed);
        // The link must hold the old head before head moves on; otherwise that head would drop to
        // zero and take the whole chain with it.
        assignReference(link->child, head);
        assignReference(head, link);
    }
    // This one release sets off all 300000. A nested destructor call for each link would exhaust
    // an ordinary stack.
    assignReference(head, nullptr);
    EXPECT_EQ(destroyed, length);
}

TEST(Engine, SharedValuesHoldOneCountAndRestartFromScratch) {
    // The second round shows that JS_Destroy leaves nothing behind that a new JS_Init would trip
    // over.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        JS_Init(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        for (Value *value : engine.shared) {
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->count, 1);
        }
        EXPECT_STREQ(engine.shared[SHARED_FUNCTION_NAME]->toText(), "function");
        EXPECT_EQ(engine.shared[SHARED_MINUS_ONE]->toNumber(), -1.0);
        EXPECT_EQ(pooledNumberCount(), 0);
        EXPECT_FALSE(engine.randomSeeded);
        ASSERT_NE(engine.builtinBody, nullptr);
        EXPECT_EQ(engine.builtinBody->kind, KIND_NATIVE_BODY);

        EXPECT_EQ(JS_NewInstance(nullptr), nullptr);
        EXPECT_EQ(JS_NewInstance(engine.shared[SHARED_ONE]), engine.shared[SHARED_ONE]);
        // JS_NewInstance hands back the number itself with one more reference taken for the
        // caller.
        EXPECT_EQ(engine.shared[SHARED_ONE]->count, 2);
        // Returns that reference by hand; the engine's own count remains, so nothing has to be
        // released here.
        --engine.shared[SHARED_ONE]->count;

        // Cells left in the pool are freed by JS_Destroy, once each.
        Value *slot = nullptr;
        assignReference(slot, newNumber(3));
        assignReference(slot, nullptr);
        JS_Destroy();
        for (Value *value : engine.shared) EXPECT_EQ(value, nullptr);
    }
}

}  // namespace
