#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "builtins/ArrayMethods.h"
#include "builtins/Dispatch.h"
#include "builtins/StringClass.h"
#include "core/ArrayObject.h"
#include "core/NameTable.h"
#include "core/StringValue.h"
#include "core/Value.h"
#include "front/KindCodes.h"
#include "support/EngineFixture.h"
#include "support/Values.h"

namespace {

using testsupport::argumentsOf;
using testsupport::callByCode;
using testsupport::Held;
using testsupport::slotsOf;
using testsupport::textOf;

// A host collection of the array type stands in for the host's: typed, type 6, but
// not an ArrayObject. The other type number shows the check is by number.
class FakeCollection final : public TypedObject {
public:
    explicit FakeCollection(int32_t type) : type(type) {}
    Value *getPredefined(int32_t) override { return nullptr; }
    int32_t typeNumber() override { return type; }
    Value *putPredefined(int32_t, Value *, int32_t) override { return nullptr; }

private:
    int32_t type;
};

// Appends under the decimal name of the slot's position, as an array's elements are.
void append(ObjectValue *list, Value *value) {
    Held made(value);
    char name[24];
    snprintf(name, sizeof name, "%zu", list->properties.count());
    EXPECT_NE(list->appendProperty(name, made.get()), nullptr);
}

void appendTexts(ArrayObject *array, const std::vector<const char *> &texts) {
    for (const char *text : texts) EXPECT_TRUE(array->appendElement(Held(newString(text)).get()));
}

// Runs an Array method with at most one argument (none when argument is null), or
// with no arguments object at all.
Value *callArray(int32_t code, Value *receiver, Value *argument = nullptr, bool withArguments = true) {
    Held arguments;
    if (withArguments) arguments = argument != nullptr ? argumentsOf({argument}) : argumentsOf({});
    return callByCode(code, receiver, arguments.object());
}

constexpr int32_t JOIN = 1096;
constexpr int32_t REVERSE = 1097;
constexpr int32_t SORT = 1098;

// join with the separator's text, or with no argument at all.
std::string joined(Value *receiver, const char *separator) {
    Held result(callArray(JOIN, receiver, separator != nullptr ? newString(separator) : nullptr));
    if (result.get() == nullptr) return "(no value)";
    EXPECT_TRUE(result->isString());
    return textOf(result.get());
}

std::string elementText(Value *array, const char *name) { return textOf(array->getProperty(name)); }

// Which value each name holds: moving slots must keep every pair as it was.
std::map<std::string, Value *> valuesByName(ObjectValue *array) {
    std::map<std::string, Value *> out;
    for (ListLink *link = array->properties.first(); link != nullptr; link = nextOf(link)) {
        PropertySlot *slot = static_cast<PropertySlot *>(link);
        out[slot->name] = slot->value;
    }
    return out;
}

class ArrayMethodsTest : public EngineTest {};

}  // namespace

TEST_F(ArrayMethodsTest, JoinPutsTheSeparatorAfterEveryElement) {
    Held letters(newArray());
    appendTexts(letters.array(), {"c", "a", "b"});
    EXPECT_EQ(joined(letters.get(), "-"), "c-a-b-");
    EXPECT_EQ(joined(letters.get(), nullptr), "cab");
    EXPECT_EQ(joined(letters.get(), ""), "cab");
    EXPECT_EQ(joined(letters.get(), ", "), "c, a, b, ");

    // Without any arguments object the texts are joined with nothing between them.
    Held bare(callArray(JOIN, letters.get(), nullptr, /*withArguments=*/false));
    EXPECT_EQ(textOf(bare.get()), "cab");

    // A given null is a separator too: its text is "null".
    Held nullSeparated(callArray(JOIN, letters.get(), sharedNull()));
    EXPECT_EQ(textOf(nullSeparated.get()), "cnullanullbnull");

    Held none(newArray());
    appendTexts(none.array(), {});
    EXPECT_EQ(joined(none.get(), ","), "");

    // The result is a new string each time, not one of the elements.
    Held one(newArray());
    appendTexts(one.array(), {"x"});
    Held result(callArray(JOIN, one.get()));
    ASSERT_NE(result.get(), nullptr);
    EXPECT_NE(result.get(), one.get()->getProperty("0"));
    EXPECT_EQ(result->count, 1);
}

TEST_F(ArrayMethodsTest, JoinKeepsANumberSeparatorWhileNumbersConvert) {
    // Every number writes its text into one buffer; the separator's must survive the
    // elements' conversions.
    Held numbers(newArray());
    for (double n : {1.0, 2.5, 30.0}) ASSERT_TRUE(numbers.array()->appendElement(Held(newNumber(n)).get()));
    Held result(callArray(JOIN, numbers.get(), newNumber(0)));
    EXPECT_EQ(textOf(result.get()), "102.50300");
}

TEST_F(ArrayMethodsTest, JoinTakesEverySlotAndSkipsMissingTexts) {
    Held mixed(newArray());
    appendTexts(mixed.array(), {"a"});
    ArrayObject *array = mixed.array();
    ASSERT_TRUE(array->appendElement(sharedNull()));
    ASSERT_TRUE(array->appendElement(sharedBoolean(true)));
    // A string without a chunk has no text at all; it adds only the separator.
    ASSERT_TRUE(array->appendElement(Held(new (std::nothrow) StringValue).get()));
    ASSERT_NE(array->appendProperty("extra", Held(newString("z")).get()), nullptr);
    EXPECT_EQ(joined(array, "|"), "a|null|true||z|");
}

TEST_F(ArrayMethodsTest, OnlyArrayTypedReceiversQualify) {
    Held plain(newObject());
    ASSERT_NE(plain->putProperty("0", Held(newString("a")).get(), KIND_ASSIGN, true), nullptr);
    Held text(newString("abc"));
    Held stringClass(new (std::nothrow) StringClass);
    Held otherType(new (std::nothrow) FakeCollection(5));
    append(static_cast<ObjectValue *>(otherType.get()), newString("b"));
    append(static_cast<ObjectValue *>(otherType.get()), newString("a"));

    struct Case { const char *name; Value *receiver; };
    const Case cases[] = {
        {"no receiver",   nullptr},
        {"plain object",  plain.get()},
        {"string",        text.get()},
        {"String class",  stringClass.get()},
        {"typed, type 5", otherType.get()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(callArray(JOIN, c.receiver, newString(",")), nullptr);
        EXPECT_EQ(callArray(REVERSE, c.receiver), nullptr);
        EXPECT_EQ(callArray(SORT, c.receiver), nullptr);
    }
    EXPECT_EQ(slotsOf(static_cast<ObjectValue *>(otherType.get())), "0=b 1=a");
    EXPECT_EQ(elementText(plain.get(), "0"), "a");
}

TEST_F(ArrayMethodsTest, HostCollectionOfTheArrayTypeQualifies) {
    Held collection(new (std::nothrow) FakeCollection(6));
    ASSERT_NE(collection.get(), nullptr);
    ObjectValue *list = static_cast<ObjectValue *>(collection.get());
    for (const char *text : {"b", "c", "a"}) append(list, newString(text));
    EXPECT_EQ(joined(list, ","), "b,c,a,");
    EXPECT_EQ(callArray(REVERSE, list), nullptr);
    EXPECT_EQ(slotsOf(list), "2=a 1=c 0=b");
    EXPECT_EQ(callArray(SORT, list), nullptr);
    EXPECT_EQ(slotsOf(list), "2=a 0=b 1=c");
}

TEST_F(ArrayMethodsTest, ReverseAndSortMoveSlotsAndKeepNames) {
    Held letters(newArray());
    appendTexts(letters.array(), {"c", "a", "b"});
    ArrayObject *array = letters.array();
    std::map<std::string, Value *> before = valuesByName(array);

    EXPECT_EQ(callArray(REVERSE, array), nullptr);
    EXPECT_EQ(joined(array, ""), "bac");
    EXPECT_EQ(elementText(array, "0"), "c");
    EXPECT_EQ(array->length, 3);
    EXPECT_EQ(Held(array->getProperty("length"))->toNumber(), 3.0);
    EXPECT_EQ(valuesByName(array), before);

    // An argument plays no part: the order is by text.
    EXPECT_EQ(callArray(SORT, array, newString("ignored")), nullptr);
    EXPECT_EQ(joined(array, ""), "abc");
    EXPECT_EQ(elementText(array, "0"), "c");
    EXPECT_EQ(elementText(array, "1"), "a");
    EXPECT_EQ(elementText(array, "2"), "b");
    EXPECT_EQ(slotsOf(array), "1=a 2=b 0=c");
    EXPECT_EQ(array->length, 3);
    EXPECT_EQ(Held(array->getProperty("length"))->toNumber(), 3.0);
    EXPECT_EQ(valuesByName(array), before);
}

TEST_F(ArrayMethodsTest, NumbersSortByTheirTexts) {
    Held numbers(newArray());
    for (double n : {10.0, 9.0, 1.0}) ASSERT_TRUE(numbers.array()->appendElement(Held(newNumber(n)).get()));
    EXPECT_EQ(callArray(SORT, numbers.get()), nullptr);
    EXPECT_EQ(joined(numbers.get(), ","), "1,10,9,");
    EXPECT_EQ(slotsOf(numbers.array()), "2=1 0=10 1=9");
    EXPECT_EQ(numbers.array()->length, 3);
}

TEST_F(ArrayMethodsTest, SlotsWithoutTextKeepTheirPlaces) {
    Held mixed(newArray());
    appendTexts(mixed.array(), {"b"});
    ArrayObject *array = mixed.array();
    ASSERT_TRUE(array->appendElement(Held(new (std::nothrow) StringValue).get()));
    ASSERT_TRUE(array->appendElement(Held(newString("a")).get()));
    ASSERT_TRUE(array->appendElement(Held(new (std::nothrow) StringValue).get()));
    ASSERT_TRUE(array->appendElement(Held(newString("0")).get()));
    sortArray(array);
    EXPECT_EQ(slotsOf(array), "4=0 1=(null) 2=a 3=(null) 0=b");  // the chunkless strings stay values
}

TEST_F(ArrayMethodsTest, SortOrdersAnyListByBytes) {
    // Byte order, as strcmp has it: upper case before lower, and a byte above 127
    // after every ASCII one.
    std::mt19937 generator(7);
    const char alphabet[] = {'a', 'b', 'B', '0', '~', char(0xE9)};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        Held array(newArray());
        std::vector<std::string> texts;
        size_t count = generator() % 24;
        for (size_t i = 0; i < count; ++i) {
            std::string text;
            for (size_t k = generator() % 4; k > 0; --k) text += alphabet[generator() % sizeof alphabet];
            texts.push_back(text);
            ASSERT_TRUE(array.array()->appendElement(Held(newString(text.c_str())).get()));
        }
        std::map<std::string, Value *> before = valuesByName(array.array());
        EXPECT_TRUE(sortArray(array.array()));

        std::vector<std::string> sorted;
        for (ListLink *link = array.array()->properties.first(); link != nullptr; link = nextOf(link))
            sorted.push_back(textOf(static_cast<PropertySlot *>(link)->value));
        std::vector<std::string> expected = texts;
        std::sort(expected.begin(), expected.end(), [](const std::string &a, const std::string &b) {
            return strcmp(a.c_str(), b.c_str()) < 0;
        });
        EXPECT_EQ(sorted, expected);
        EXPECT_EQ(valuesByName(array.array()), before);
        EXPECT_EQ(array.array()->length, int32_t(count));
    }
}

TEST_F(ArrayMethodsTest, ReverseTurnsAnyListAround) {
    for (size_t count = 0; count <= 5; ++count) {
        SCOPED_TRACE(count);
        Held array(newArray());
        std::vector<PropertySlot *> slots;
        for (size_t i = 0; i < count; ++i) ASSERT_TRUE(array.array()->appendElement(Held(newNumber(double(i))).get()));
        for (ListLink *link = array.array()->properties.first(); link != nullptr; link = nextOf(link))
            slots.push_back(static_cast<PropertySlot *>(link));

        reverseArray(array.array());
        std::vector<PropertySlot *> walked;
        for (ListLink *link = array.array()->properties.first(); link != nullptr; link = nextOf(link))
            walked.push_back(static_cast<PropertySlot *>(link));
        std::vector<PropertySlot *> backward;
        for (ListLink *link = array.array()->properties.last(); link != nullptr; link = previousOf(link))
            backward.push_back(static_cast<PropertySlot *>(link));
        EXPECT_EQ(walked, std::vector<PropertySlot *>(slots.rbegin(), slots.rend()));
        EXPECT_EQ(backward, slots);

        reverseArray(array.array());
        walked.clear();
        for (ListLink *link = array.array()->properties.first(); link != nullptr; link = nextOf(link))
            walked.push_back(static_cast<PropertySlot *>(link));
        EXPECT_EQ(walked, slots);
    }
}

TEST_F(ArrayMethodsTest, ExchangeEntriesSwapsPlacesAnywhereInTheList) {
    struct Case { size_t p; size_t q; const char *after; };
    const Case cases[] = {
        {0, 1, "1 0 2 3"},  // neighbours at the front
        {2, 3, "0 1 3 2"},  // neighbours at the back
        {1, 2, "0 2 1 3"},  // neighbours inside
        {0, 3, "3 1 2 0"},  // the two ends
        {1, 3, "0 3 2 1"},
        {0, 2, "2 1 0 3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.p) + " with " + std::to_string(c.q));
        Held array(newArray());
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(array.array()->appendElement(sharedNull()));
        ObjectValue *list = array.array();
        exchangeEntries(list->propertyAt(int32_t(c.p)), list->propertyAt(int32_t(c.q)));
        std::string names;
        for (ListLink *link = list->properties.first(); link != nullptr; link = nextOf(link))
            names += std::string(names.empty() ? "" : " ") + static_cast<PropertySlot *>(link)->name;
        EXPECT_EQ(names, c.after);
        std::string backward;
        for (ListLink *link = list->properties.last(); link != nullptr; link = previousOf(link))
            backward = std::string(static_cast<PropertySlot *>(link)->name) + (backward.empty() ? "" : " ") + backward;
        EXPECT_EQ(backward, c.after);
    }
}

TEST_F(ArrayMethodsTest, HandlerRowsMatchTheArrayMemberNames) {
    for (const PredefinedMethodRow &member : arrayMethodRows) {
        SCOPED_TRACE(member.name);
        const BuiltinRow *row = builtinRow(member.methodCode);
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row->handler, nullptr);
        EXPECT_EQ(lookupName(member.name, strlen(member.name)), member.nameIndex);
    }
}
