#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/ArrayObject.h"
#include "core/NameTable.h"
#include "core/StringValue.h"
#include "core/Value.h"
#include "front/KindCodes.h"
#include "interp/FunctionObject.h"
#include "support/EngineFixture.h"
#include "support/TestHost.h"
#include "support/Values.h"

namespace {

using testsupport::ArgumentNames;
using testsupport::argumentsFromShapes;
using testsupport::Held;
using testsupport::slotsOf;
using testsupport::textOf;

double lengthRead(Held &array) {
    Held length(array->getProperty("length"));
    return length.get() != nullptr ? length->toNumber() : -1.0;
}

using ArrayObjectConstruction = EngineTest;
using ArrayObjectProperties = EngineTest;

struct ConstructionRow {
    const char *label;
    std::vector<const char *> arguments;
    int32_t length;
    const char *slots;
};

TEST_F(ArrayObjectConstruction, NewArrayFromItsArguments) {
    const ConstructionRow rows[] = {
        {"()",          {},              0, ""},
        {"(0)",         {"n:0"},         0, ""},
        {"(2)",         {"n:2"},         2, "0=undefined 1=undefined"},
        {"(2.9)",       {"n:2.9"},       2, "0=undefined 1=undefined"},
        {"('a','b')",   {"s:a", "s:b"},  2, "0=a 1=b"},
        {"(5,'b',7)",   {"n:5", "s:b", "n:7"}, 3, "0=5 1=b 2=7"},
        {"(-1)",        {"n:-1"},        0, ""},
        {"(40000)",     {"n:40000"},     0, ""},   // negative as a 16-bit number
        {"(65537)",     {"n:65537"},     1, "0=undefined"},
        {"('x')",       {"s:x"},         0, ""},
        {"('3')",       {"s:3"},         3, "0=undefined 1=undefined 2=undefined"},
    };
    for (const ConstructionRow &row : rows) {
        SCOPED_TRACE(row.label);
        // Unnamed slots in call order, as a script call binds them.
        Held arguments(argumentsFromShapes(row.arguments, ArgumentNames::UNNAMED));
        Held array(arrayFromArguments(static_cast<ObjectValue *>(arguments.get())));
        ASSERT_NE(array.get(), nullptr);
        EXPECT_EQ(array.array()->length, row.length);
        EXPECT_FALSE(array.array()->byPosition);
        EXPECT_EQ(slotsOf(array.array()), row.slots);
        EXPECT_EQ(lengthRead(array), row.length);
    }
    Held none(arrayFromArguments(nullptr));
    EXPECT_EQ(none.array()->length, 0);
    EXPECT_TRUE(none.array()->properties.isEmpty());
    EXPECT_EQ(none->typeNumber(), JS_TYPE_ARRAY);
    EXPECT_TRUE(none->isTyped());
}

TEST_F(ArrayObjectConstruction, ElementsAreSharedOrCopiedLikeAssignments) {
    Held text(newString("t"));
    Held arguments(newArray());
    arguments.array()->appendProperty("", text.get());
    arguments.array()->appendProperty("", text.get());
    Held array(arrayFromArguments(static_cast<ObjectValue *>(arguments.get())));
    EXPECT_EQ(array->getProperty("0"), text.get());
    EXPECT_EQ(array->getProperty("1"), text.get());
    EXPECT_EQ(text->count, 5);
}

TEST_F(ArrayObjectProperties, CreatedDigitNamesRaiseLength) {
    Held one(newNumber(1));
    Held array(newArray());
    ArrayObject *a = array.array();

    ASSERT_NE(a->putProperty("5", one.get(), KIND_ASSIGN, true), nullptr);
    EXPECT_EQ(a->length, 6);
    EXPECT_EQ(lengthRead(array), 6.0);
    EXPECT_EQ(a->getProperty("2"), nullptr);  // the slots between are not made
    EXPECT_EQ(a->properties.count(), 1u);

    a->putProperty("x", one.get(), KIND_ASSIGN, true);
    a->putProperty("3", one.get(), KIND_ASSIGN, true);
    a->putProperty("5", one.get(), KIND_ADD_ASSIGN, false);
    EXPECT_EQ(a->length, 6);
    EXPECT_EQ(a->getProperty("5")->toNumber(), 2.0);
    a->putProperty("6", one.get(), KIND_ASSIGN, true);  // the name equal to the length
    EXPECT_EQ(a->length, 7);

    // The next element goes after the highest index, under its decimal name.
    Held text(newString("t"));
    ASSERT_TRUE(a->appendElement(text.get()));
    EXPECT_EQ(a->length, 8);
    EXPECT_STREQ(a->propertyAt(int32_t(a->properties.count()) - 1)->name, "7");
    EXPECT_EQ(a->getProperty("7"), text.get());

    // A compound store to a missing digit name still creates (a null) and counts.
    EXPECT_EQ(a->putProperty("9", one.get(), KIND_ADD_ASSIGN, true), sharedNull());
    EXPECT_EQ(a->length, 10);
    // Without the create flag, an existing slot past the length leaves it alone.
    a->appendProperty("20", one.get());
    a->putProperty("20", one.get(), KIND_ASSIGN, false);
    EXPECT_EQ(a->length, 10);
    a->putProperty("20", one.get(), KIND_ASSIGN, true);
    EXPECT_EQ(a->length, 21);
    // A missing name without the create flag is refused and counts for nothing.
    EXPECT_EQ(a->putProperty("30", one.get(), KIND_ASSIGN, false), nullptr);
    EXPECT_EQ(a->length, 21);
}

TEST_F(ArrayObjectProperties, LengthPastThe32BitRangeStopsAtTheLargest) {
    Held one(newNumber(1));
    Held array(newArray());
    ArrayObject *a = array.array();
    a->putProperty("2147483646", one.get(), KIND_ASSIGN, true);
    EXPECT_EQ(a->length, 2147483647);
    a->length = 3;
    a->putProperty("99999999999", one.get(), KIND_ASSIGN, true);
    EXPECT_EQ(a->length, 2147483647);
    EXPECT_EQ(lengthRead(array), 2147483647.0);
    EXPECT_FALSE(a->appendElement(one.get()));
    EXPECT_EQ(a->length, 2147483647);
}

TEST_F(ArrayObjectProperties, StoringLengthMakesAPropertyTheReadNeverReaches) {
    Held zero(newNumber(0));
    Held array(newArray());
    ArrayObject *a = array.array();
    Held text(newString("t"));
    a->appendElement(text.get());
    a->appendElement(text.get());
    ASSERT_NE(a->putProperty("length", zero.get(), KIND_ASSIGN, true), nullptr);
    EXPECT_EQ(a->length, 2);
    EXPECT_EQ(lengthRead(array), 2.0);
    ASSERT_EQ(a->properties.count(), 3u);
    EXPECT_STREQ(a->propertyAt(2)->name, "length");
    EXPECT_EQ(a->propertyAt(2)->value->toNumber(), 0.0);
    Held name(a->lastPropertyName());
    EXPECT_EQ(textOf(name.get()), "length");
}

TEST_F(ArrayObjectProperties, PredefinedMethodsAndLength) {
    Value *saved[METHOD_COUNT];
    Value *standIns[METHOD_COUNT] = {};
    for (int32_t i = 0; i < METHOD_COUNT; ++i) {
        saved[i] = engine.methodTable[i];
        assignReference(standIns[i], new FunctionObject(METHOD_CODE_BASE + i));
        engine.methodTable[i] = standIns[i];
    }
    {
        Held array(newArray());
        for (const PredefinedMethodRow &row : arrayMethodRows) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(lookupName(row.name, strlen(row.name)), row.nameIndex);
            EXPECT_EQ(array->getProperty(row.name), standIns[row.methodCode - METHOD_CODE_BASE]);
        }
        EXPECT_EQ(lookupName("length", 6), JS_NAME_LENGTH);
        // An array answers none of the methods every plain object has.
        EXPECT_EQ(array->getProperty("toString"), nullptr);
        EXPECT_EQ(array->getProperty("valueOf"), nullptr);
        // Predefined names win over own properties of the same name.
        Held text(newString("own"));
        array.array()->appendProperty("join", text.get());
        EXPECT_EQ(array->getProperty("join"), standIns[1096 - METHOD_CODE_BASE]);
        array.array()->length = 4;
        Held length(array->getPredefined(JS_NAME_LENGTH));
        EXPECT_EQ(length->toNumber(), 4.0);
        EXPECT_EQ(array->putPredefined(JS_NAME_LENGTH, text.get(), KIND_ASSIGN), nullptr);
    }
    for (int32_t i = 0; i < METHOD_COUNT; ++i) {
        engine.methodTable[i] = saved[i];
        assignReference(standIns[i], nullptr);
    }
}

TEST_F(ArrayObjectProperties, ArgumentsReadDigitNamesByPosition) {
    Held x(newString("x")), y(newString("y")), z(newString("z"));
    // The list order differs from the names, as after reverse or sort.
    Held script(newArray());
    Held arguments(newArray());
    for (ArrayObject *a : {script.array(), arguments.array()}) {
        a->appendProperty("1", x.get());
        a->appendProperty("0", y.get());
        a->appendProperty("p", z.get());
    }
    arguments.array()->byPosition = true;

    struct { const char *name; Value *scriptValue; Value *argumentValue; } rows[] = {
        {"0", y.get(), x.get()}, {"1", x.get(), y.get()}, {"2", nullptr, z.get()}, {"3", nullptr, nullptr},
        {"p", z.get(), z.get()}, {"01", nullptr, y.get()}, {"99999999999", nullptr, nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(script->getProperty(row.name), row.scriptValue);
        EXPECT_EQ(arguments->getProperty(row.name), row.argumentValue);
    }
}

// A call's arguments object let go of is kept for the next call of the same first
// parameter: the values go with it at once, a slot bound again answers through the
// cache filled in the earlier call, and a slot not bound again is gone, caches
// included. Whether kept or not (never under AddressSanitizer), the second call sees
// only its own arguments.
TEST_F(ArrayObjectProperties, AKeptArgumentsObjectShowsOnlyTheNextCallsArguments) {
    struct Row { const char *label; std::vector<const char *> names; const char *slots; bool bindsQ; };
    const Row rows[] = {
        {"fewer",          {"p"},           "p",     false},
        {"another second", {"p", "r"},      "p r",   false},
        {"the same",       {"p", "q"},      "p q",   true},
        {"more",           {"p", "q", "r"}, "p q r", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        Held one(newString("one")), two(newString("two")), later(newString("later"));
        SlotCache pCache{0, {nullptr}}, qCache{0, {nullptr}};
        {
            Held arguments(newArguments("p"));
            ASSERT_NE(arguments.get(), nullptr);
            ASSERT_TRUE(bindNextArgument(arguments.array(), "p", one.get()));
            ASSERT_TRUE(bindNextArgument(arguments.array(), "q", two.get()));
            endArguments(arguments.array());
            EXPECT_EQ(arguments->getKnownProperty("p", -1, &pCache), one.get());
            EXPECT_EQ(arguments->getKnownProperty("q", -1, &qCache), two.get());
        }
        EXPECT_EQ(one->count, 1);
        EXPECT_EQ(two->count, 1);

        Held arguments(newArguments("p"));
        ASSERT_NE(arguments.get(), nullptr);
        for (const char *name : row.names) ASSERT_TRUE(bindNextArgument(arguments.array(), name, later.get()));
        endArguments(arguments.array());
        std::string names;
        for (ListLink *link = arguments.object()->properties.first(); link != nullptr; link = nextOf(link))
            names += std::string(names.empty() ? "" : " ") + static_cast<PropertySlot *>(link)->name;
        EXPECT_EQ(names, row.slots);
        EXPECT_EQ(arguments->getKnownProperty("p", -1, &pCache), later.get());
        EXPECT_EQ(arguments->getKnownProperty("q", -1, &qCache), row.bindsQ ? later.get() : nullptr);
        EXPECT_EQ(arguments->getProperty("1"), row.names.size() > 1 ? later.get() : nullptr);
        EXPECT_EQ(lengthRead(arguments), 0.0);
    }
}

// Logs its destruction, so that a test sees in which order values go.
class LoggedObject final : public ObjectValue {
public:
    LoggedObject(std::string *log, char mark) : log(log), mark(mark) {}
    ~LoggedObject() override { *log += mark; }
    std::string *log;
    char mark;
};

// A call's arguments object let go of through releaseArguments, which skips the release
// queue when it is kept, lets go of exactly what assignReference would, in the same
// order: its arguments, each after what it holds was queued, last queued first.
TEST_F(ArrayObjectProperties, ReleasingArgumentsGoesAsAnyReleaseWould) {
    struct Row {
        const char *label;
        int32_t argumentCount;  // arguments A, B, C, ... each holding a child a, b, c, ...
        int32_t alsoHeld;       // the argument the test holds too, or -1
        bool objectHeld;        // the test holds the arguments object too
    };
    const Row rows[] = {
        {"one",                      1,  -1, false},
        {"two",                      2,  -1, false},
        {"three, the middle held",   3,  1,  false},
        {"more than are kept",       10, -1, false},
        {"the object held elsewhere", 2, -1, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        std::string logs[2];
        for (int32_t way = 0; way < 2; ++way) {
            std::string &log = logs[way];
            Held extraArgument, extraObject;
            Value *field = nullptr;
            {
                Held arguments(newArguments("p"));
                ASSERT_NE(arguments.get(), nullptr);
                for (int32_t i = 0; i < row.argumentCount; ++i) {
                    LoggedObject *argument = new LoggedObject(&log, char('A' + i));
                    argument->putProperty("child", new LoggedObject(&log, char('a' + i)), KIND_ASSIGN, true);
                    ASSERT_TRUE(bindNextArgument(arguments.array(), i == 0 ? "p" : "q", argument));
                    if (i == row.alsoHeld) extraArgument = argument;
                }
                endArguments(arguments.array());
                assignReference(field, arguments.get());
                if (row.objectHeld) extraObject = arguments.get();
            }
            if (way == 0)
                releaseArguments(field);
            else
                assignReference(field, nullptr);
            EXPECT_EQ(field, nullptr);
            log += '|';
            extraArgument = nullptr;
            log += '|';
            extraObject = nullptr;
        }
        EXPECT_EQ(logs[0], logs[1]);
        // Something went at the end of the call unless the object is held elsewhere.
        EXPECT_EQ(logs[0].find('|') == 0, row.objectHeld);
    }
}

TEST_F(ArrayObjectProperties, PackedElementsReadAsSlotsWouldAtEveryChange) {
    // A script array keeps its elements apart from the list until something needs the
    // list; each row changes such an array in a way that must read exactly as the
    // slots did: order with other names, holes, names that are digits but no element,
    // moves, operators on elements, and an array that holds itself.
    struct Row {
        const char *source;
        const char *finalText;
    };
    const Row rows[] = {
        {"a = new Array(); a[0] = 'x'; a[1] = 'y'; a.k = 'z'; a[2] = 'w'; s = ''; for (p in a) s += p + ','; s", "'0,1,k,2,'"},
        {"a = new Array(); a[0] = 1; a[5] = 2; a.length + ' ' + a.join('-')", "'6 1-2-'"},
        {"a = new Array(); a[0] = 'a'; a[1] = 'b'; a.reverse(); a[0] + ' ' + a.join('')", "'a ba'"},
        {"a = new Array(); a[0] = 'p'; a['01'] = 'q'; a.length + ' ' + a[1] + ' ' + a['01']", "'2 null q'"},
        {"a = new Array(); a[0] = 1; a.length = 7; a[1] = 2; a.length + ' ' + a.join()", "'2 172'"},
        {"a = new Array(); a[0] = 5; b = a[0]++; a[0] += 10; b + ' ' + a[0] + ' ' + a.length", "'5 16 1'"},
        {"a = new Array(3); a[1] = 'm'; a.length + ' ' + a.join(':')", "'3 undefined:m:undefined:'"},
        {"a = new Array(); a['0'] = 'u'; a[1] = 'v'; a['1'] = 'w'; a.join('') + a.length", "'uw2'"},
        {"a = new Array(); for (i = 0; i < 12; i++) a[i] = i * i; a.sort(); a.join(' ')", "'0 1 100 121 16 25 36 4 49 64 81 9 '"},
        {"function f(x, y) { return f[1] + ' ' + f.length } f(3, 4)", "'4 2'"},
        {"a = new Array('b', 'a'); s = ''; for (p in a) s += p + a[p]; s + a.length", "'0b1a2'"},
        {"a = new Array(); a[0] = 1; c = a[3]; a[2] = 'z'; c + ' ' + a.length + ' ' + a.join('/')", "'null 3 1/z/'"},
        {"a = new Array(); a[0] = 'q'; a[1] = 'r'; t = a[1]; a[1] = 7; a[1] *= 3; t + a[1] + a.length", "'r212'"},
        {"a = new Array(); a[0] = 1; a[1] = a; a[0] = a[1][0] + 1; r = a[0] + ' ' + a[1][1][0]; a = null; r", "'2 2'"},
        // Numbers stored by = on the row: a cell read or stored elsewhere keeps its
        // number, a NaN element stays NaN, and the answer is the element.
        {"a = new Array(); a[0] = 1; x = a[0]; a[0] = 2; b = new Array(); y = 3; b[0] = y; b[0] = 4; "
         "x + ' ' + a[0] + ' ' + y + ' ' + b[0]", "'1 2 3 4'"},
        {"a = new Array(); a[0] = 1; function f(v) { a[0] = 9; return v } r = f(a[0]); a[1] = 2; s = a[1] + (a[1] = 5); "
         "r + ' ' + a[0] + ' ' + s + ' ' + a[1]", "'1 9 7 5'"},
        {"a = new Array(); a[0] = 0/0; a[0] = 5; a[1] = 0/0; a[2] = 2; a[2] = 3; a.join(',') + a.length", "'NaN,NaN,3,3'"},
        {"a = new Array(); a[0] = (a[0] = 5) + 1; h = (a[1] = 7); a[1] = 8; a.join(',') + h", "'6,8,7'"},
        {"a = new Array(); a[0] = 1; k = 1.7; a[k] = 3; a[1.7] = 5; a[-1] = 4; a.length + ' ' + a[1] + a[-1] + a['1.7']",
         "'2 345'"},
    };
    Value *window = JS_CreateObject(JS_TYPE_WINDOW, 1, nullptr);  // the constructors' home
    ASSERT_NE(window, nullptr);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.source);
        testhost::ScriptRun run = testhost::runScript(row.source, window);
        EXPECT_EQ(run.status, STATUS_FINISHED);
        EXPECT_EQ(run.finalText, row.finalText);
        EXPECT_TRUE(run.reports.empty());
    }
    JS_DeleteObject(window);
}

}  // namespace
