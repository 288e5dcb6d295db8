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
#include "host/HostCatalogue.h"
#include "support/EngineFixture.h"
#include "support/TestHost.h"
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
    EXPECT_TRUE(list->listOwnProperties());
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
    EXPECT_TRUE(array->listOwnProperties());
    for (ListLink *link = array->properties.first(); link != nullptr; link = nextOf(link)) {
        PropertySlot *slot = static_cast<PropertySlot *>(link);
        out[slot->name] = slot->value;
    }
    return out;
}

class ArrayMethodsTest : public EngineTest {};

// The exchange sort as it was first written, and the reference for the order sortArray
// gives: for each position i with a text, every later position j whose text is below
// the one now at i trades places with it, and the walk goes on after j.
void exchangeSort(ObjectValue *array) {
    auto next = [](PropertySlot *slot) { return static_cast<PropertySlot *>(nextOf(slot)); };
    EXPECT_TRUE(array->listOwnProperties());
    for (PropertySlot *atI = static_cast<PropertySlot *>(array->properties.first()); atI != nullptr; atI = next(atI)) {
        if (atI->value == nullptr || atI->value->toText() == nullptr) continue;
        std::string first = atI->value->toText();
        for (PropertySlot *atJ = next(atI); atJ != nullptr; atJ = next(atJ)) {
            if (atJ->value == nullptr) continue;
            const char *second = atJ->value->toText();
            if (second == nullptr || strcmp(first.c_str(), second) <= 0) continue;
            exchangeEntries(atI, atJ);
            std::swap(atI, atJ);
            first = atI->value->toText();
        }
    }
}

std::string namesInOrder(ObjectValue *object) {
    std::string out;
    EXPECT_TRUE(object->listOwnProperties());
    for (ListLink *link = object->properties.first(); link != nullptr; link = nextOf(link))
        out += std::string(out.empty() ? "" : " ") + static_cast<PropertySlot *>(link)->name;
    return out;
}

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

TEST_F(ArrayMethodsTest, SortGivesTheExchangeSortsOrderAmongEqualTexts) {
    // Equal texts are where the exchanges leave their own order: the same string many
    // times, numbers and strings of one text (10 and "10"), values without text among
    // them, and slots that are no elements. Each list is sorted both ways and the
    // slots, told apart by their names, must stand in the same order.
    std::mt19937 generator(17);
    enum Mix { FEW_TEXTS, STRINGS_AND_NUMBERS, MIXED_VALUES, MIX_COUNT };
    auto makeElement = [&](Mix mix) -> Value * {
        unsigned pick = generator() % 16;
        if (mix == FEW_TEXTS) return newString(std::string(1, char('a' + pick % 3)).c_str());
        if (mix == STRINGS_AND_NUMBERS || pick < 8) {
            int number = int(generator() % 13);
            if (pick % 2 == 0) return newNumber(double(number));
            return newString(std::to_string(number).c_str());
        }
        switch (pick) {
        case 8: return sharedBoolean(true);
        case 9: return sharedBoolean(false);
        case 10: return sharedNull();
        case 11: return sharedUndefined();
        case 12: return new (std::nothrow) StringValue;  // no text
        case 13: return newObject();
        case 14: return newString("");
        default: return nullptr;  // a slot without value
        }
    };
    for (int round = 0; round < 240; ++round) {
        const Mix mix = Mix(round % MIX_COUNT);
        const size_t count = round < 12 ? size_t(round) : size_t(generator() % 201);
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(count) + " slots");
        Held sortedHere(newArray());
        Held reference(newArray());
        for (size_t i = 0; i < count; ++i) {
            Held element(makeElement(mix));
            // Now and then a property a script added, which takes part like an element.
            std::string name = generator() % 10 == 0 ? "p" + std::to_string(i) : std::to_string(i);
            for (ArrayObject *array : {sortedHere.array(), reference.array()}) {
                PropertySlot *slot = array->appendProperty(name.c_str(), sharedNull());
                ASSERT_NE(slot, nullptr);
                assignReference(slot->value, element.get());
            }
        }
        EXPECT_TRUE(sortArray(sortedHere.array()));
        exchangeSort(reference.array());
        EXPECT_EQ(namesInOrder(sortedHere.array()), namesInOrder(reference.array()));
        EXPECT_EQ(slotsOf(sortedHere.array()), slotsOf(reference.array()));
    }
}

TEST_F(ArrayMethodsTest, SortOfRunsAndDescendingTextsMatchesTheExchangeSort) {
    // Shapes a random list seldom has: one text throughout, descending runs of equal
    // texts, and equal texts spread between ever smaller ones.
    const size_t size = 150;
    std::vector<std::vector<std::string>> lists(4);
    for (size_t i = 0; i < size; ++i) {
        lists[0].push_back("same");
        lists[1].push_back(std::string(1, char('z' - i / 7)));
        lists[2].push_back(i % 2 == 0 ? "m" : std::string(1, char('l' - i % 12)));
        lists[3].push_back(std::to_string((size - i) % 5));
    }
    for (size_t row = 0; row < lists.size(); ++row) {
        SCOPED_TRACE(row);
        Held sortedHere(newArray());
        Held reference(newArray());
        for (const std::string &text : lists[row]) {
            Held element(newString(text.c_str()));
            ASSERT_TRUE(sortedHere.array()->appendElement(element.get()));
            ASSERT_TRUE(reference.array()->appendElement(element.get()));
        }
        EXPECT_TRUE(sortArray(sortedHere.array()));
        exchangeSort(reference.array());
        EXPECT_EQ(namesInOrder(sortedHere.array()), namesInOrder(reference.array()));
    }
}

TEST_F(ArrayMethodsTest, ACompareFunctionPlaysNoPartInTheOrder) {
    // Script arrays sorted with and without a compare function come out alike, slot
    // for slot, in the order of their texts, and the function is never called.
    Value *window = JS_CreateObject(JS_TYPE_WINDOW, 1, nullptr);  // the constructors' home
    ASSERT_NE(window, nullptr);
    testhost::ScriptRun run = testhost::runScript(
        "function backwards(x, y) { called = 'yes'; return y < x }\n"
        "a = new Array(); b = new Array()\n"
        "for (i = 0; i < 60; i++) { a[i] = (i * 7) % 11; if (i % 3 == 0) a[i] = '' + a[i]; b[i] = a[i] }\n"
        "a.sort(backwards); b.sort()\n"
        "keys = ''; for (k in a) keys += k + ','\n"
        "otherKeys = ''; for (k in b) otherKeys += k + ','\n"
        "result = (keys == otherKeys) + ' ' + a.join(',') + ' ' + called\n"
        "result",
        window);
    JS_DeleteObject(window);
    std::vector<std::string> texts;
    for (int i = 0; i < 60; ++i) texts.push_back(std::to_string(i * 7 % 11));
    std::sort(texts.begin(), texts.end());
    std::string joinedTexts;
    for (const std::string &text : texts) joinedTexts += text + ",";
    EXPECT_EQ(run.status, STATUS_FINISHED);
    EXPECT_EQ(run.finalText, "'true " + joinedTexts + " null'");
    EXPECT_TRUE(run.reports.empty());
}

TEST_F(ArrayMethodsTest, ReverseTurnsAnyListAround) {
    for (size_t count = 0; count <= 5; ++count) {
        SCOPED_TRACE(count);
        Held array(newArray());
        std::vector<PropertySlot *> slots;
        for (size_t i = 0; i < count; ++i) ASSERT_TRUE(array.array()->appendElement(Held(newNumber(double(i))).get()));
        ASSERT_TRUE(array.array()->listOwnProperties());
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
