/*
 * Runs the script engine's String methods by numeric code and compares their results, then tests
 * the text functions beneath them, such as findText and changeCase, directly. The table tests pass
 * rows of receiver text, argument shapes and expected text through runRows to callOn, which builds
 * a String instance, and on to call, which runs the method and copies the result into an Outcome.
 * Outcomes are compared as the short text that shown makes of them. Values sit in Held locals
 * while they are in use, so plain copies are all that outlives a call. The last test changes the
 * engine's shared method table and has to put the old entries back before it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "builtins/BuiltinCall.h"
#include "builtins/Dispatch.h"
#include "builtins/StringClass.h"
#include "core/ArrayObject.h"
#include "core/NameTable.h"
#include "core/ObjectValue.h"
#include "core/StringValue.h"
#include "core/Value.h"
#include "front/KindCodes.h"
#include "interp/FunctionObject.h"
#include "support/EngineFixture.h"
#include "support/Values.h"

namespace {

using testsupport::argumentsFromShapes;
using testsupport::argumentsOf;
using testsupport::callByCode;
using testsupport::Held;
using testsupport::textOf;

// Gives null both for a code without a row and for a row without a handler, so one check against
// null covers the two cases.
BuiltinMethod handlerOf(int32_t code) {
    const BuiltinRow *row = builtinRow(code);
    return row != nullptr ? row->handler : nullptr;
}

// What a call gave back, taken apart before the result is released.
struct Outcome {
    // Stays false when the call gave back null. This is what keeps "no value" apart from an empty
    // string, whose text is empty too.
    bool hasValue = false;
    std::string type;
    std::string text;
    std::vector<std::string> elements;  // an array result's elements in list order
};

// "(none)" for no value, else the result's text; arrays as their elements joined by "|".
std::string shown(const Outcome &outcome) {
    if (!outcome.hasValue) return "(none)";
    // A result of type "object" is shown by its elements and its own text is ignored, so an object
    // that is not an array would read "[]".
    if (outcome.type != "object") return outcome.text;
    std::string joined;
    // The bar goes before each element except the first, so empty elements stay countable: "a",
    // "", "c" gives "a||c". The exception is a single empty element, which looks the same as no
    // element at all.
    for (size_t i = 0; i < outcome.elements.size(); ++i) joined += (i > 0 ? "|" : "") + outcome.elements[i];
    return "[" + joined + "]";
}

// Fixture that owns the constructor object every String instance here links to, and that offers
// three steps building on each other: make an instance, call a method on a given receiver, or do
// both at once. The members are public because the free function runRows calls callOn from outside
// the class.
class StringMethods : public EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        constructor = new (std::nothrow) FunctionObject(2003);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // constructor without checking it again.
        ASSERT_NE(constructor.get(), nullptr);
    }
    void TearDown() override {
        // The holder is emptied while the engine is still up. Left alone, it would keep its object
        // until the fixture is destroyed, which is after the base class has torn the engine down.
        constructor = nullptr;
        EngineTest::TearDown();
    }

    // The cast relies on SetUp being the one place that fills the holder, and on its putting a
    // FunctionObject there. The pointer is usable only between SetUp and TearDown.
    FunctionObject *stringConstructor() const { return static_cast<FunctionObject *>(constructor.get()); }

    // new String(arguments...): the instance takes its constructor link, then the
    // constructor's body runs on it as the object's construction will run it.
    ObjectValue *constructed(ObjectValue *arguments) {
        ObjectValue *instance = newObject(stringConstructor());
        // Skipped when no instance could be made, so the caller gets null instead of a crash. The
        // result is a bare pointer that callers put into a Held at once.
        if (instance != nullptr) initStringInstance(instance, arguments);
        return instance;
    }

    // Goes through the constructor's argument list rather than setting the inner value directly,
    // so instances used by the method tests are built the way the constructor test checks.
    ObjectValue *stringInstance(const char *text) {
        Held arguments(argumentsOf({newString(text)}));
        return constructed(arguments.object());
    }

    // Runs one method and copies out everything the tests look at while the result is still held.
    // The receiver may be null and is passed on as it is. An array is also checked for its form
    // here, so every split test gets those checks without asking for them.
    Outcome call(int32_t code, Value *receiver, const std::vector<const char *> &args) {
        Outcome outcome;
        Held arguments(argumentsFromShapes(args));
        Held result(callByCode(code, receiver, arguments.object()));
        // The default Outcome already means "no value", so nothing else has to be filled in.
        if (result.get() == nullptr) return outcome;
        outcome.hasValue = true;
        outcome.type = textOf(result->typeName());
        outcome.text = textOf(result.get());
        // The type name "object" does not single out arrays, so the type number is tested before
        // the cast.
        if (result->isTyped() && result->typeNumber() == JS_TYPE_ARRAY) {
            ArrayObject *array = static_cast<ArrayObject *>(result.get());
            // The walk ends at the first position without a property. For "[a|b]" it visits slots
            // named "0" and "1" and stops at 2.
            for (int32_t i = 0; PropertySlot *slot = array->propertyAt(i); ++i) {
                EXPECT_EQ(std::string(slot->name), std::to_string(i));
                EXPECT_EQ(textOf(slot->value->typeName()), "string");
                outcome.elements.push_back(textOf(slot->value));
            }
            // Compares the array's own length with the slots actually found, which catches a
            // length that was not kept in step with the elements.
            EXPECT_EQ(size_t(array->length), outcome.elements.size());
        }
        return outcome;
    }

    // A call on a String instance of the text.
    Outcome callOn(const char *text, int32_t code, const std::vector<const char *> &args) {
        // The instance must stay held until call returns, since call takes a bare pointer and does
        // not hold the receiver itself.
        Held receiver(stringInstance(text));
        return call(code, receiver.get(), args);
    }

    Held constructor;
};

// These codes select the method in callByCode. They also serve as offsets into the engine's method
// table once METHOD_CODE_BASE is subtracted, as the last test does.
constexpr int32_t CODE_ANCHOR = 1026;
constexpr int32_t CODE_BOLD = 1029;
constexpr int32_t CODE_CHAR_AT = 1030;
constexpr int32_t CODE_FONTSIZE = 1033;
constexpr int32_t CODE_INDEX_OF = 1034;
constexpr int32_t CODE_LAST_INDEX_OF = 1036;
constexpr int32_t CODE_SPLIT = 1039;
constexpr int32_t CODE_SUBSTRING = 1042;
constexpr int32_t CODE_TO_LOWER = 1044;
constexpr int32_t CODE_TO_UPPER = 1045;
constexpr int32_t CODE_VALUE_OF = 1046;

// A receiver's text, the call's arguments and the expected result: the text of a
// string or number, "[a|b]" for an array, "(none)" for no value.
struct CallRow {
    const char *receiver;
    // Each string is a shape that argumentsFromShapes turns into a value: "n:1.9" is a number,
    // "s:1" a string, "b:1" the boolean true. An empty list means a call without arguments, which
    // is different from passing "null".
    std::vector<const char *> args;
    const char *expected;
};

// Every row gets a fresh receiver, so no row can depend on what an earlier one did. All rows of a
// table share one result type.
void runRows(StringMethods &test, int32_t code, const std::vector<CallRow> &rows, const char *type) {
    for (const CallRow &row : rows) {
        std::string trace = std::string("'") + row.receiver + "' with";
        for (const char *arg : row.args) trace += std::string(" ") + arg;
        // Names the row in failure messages, for example 'abc' with n:1, because the failing line
        // number is the same for all rows.
        SCOPED_TRACE(trace);
        Outcome outcome = test.callOn(row.receiver, code, row.args);
        EXPECT_EQ(shown(outcome), row.expected);
        // A row that expects "(none)" has no type to compare; shown has already confirmed the
        // missing value.
        if (outcome.hasValue) {
            EXPECT_EQ(outcome.type, type);
        }
    }
}

}  // namespace

// Fractions are cut off, so 1.9 reads index 1, and true counts as 1. A position outside the text
// gives an empty string, but a missing or null argument gives no value. The largest 32-bit integer
// is treated like a missing position, as is 1e300, while 2147483646, one less, is just out of
// range.
TEST_F(StringMethods, CharAt) {
    runRows(*this, CODE_CHAR_AT,
            {
                {"abc", {"n:1"},          "b"},
                {"abc", {"n:0"},          "a"},
                {"abc", {"n:2"},          "c"},
                {"abc", {"n:1.9"},        "b"},
                {"abc", {"s:1"},          "b"},
                {"abc", {"b:1"},          "b"},
                {"abc", {"n:3"},          ""},
                {"abc", {"n:-1"},         ""},
                {"abc", {"s:x"},          ""},
                {"abc", {"undef"},        ""},
                {"abc", {"n:2147483646"}, ""},
                {"",    {"n:0"},          ""},
                {"abc", {},               "(none)"},
                {"abc", {"null"},         "(none)"},
                {"abc", {"n:2147483647"}, "(none)"},
                {"abc", {"n:1e300"},      "(none)"},
            },
            "string");
}

// A start outside the text is replaced by 0 and does not make the search fail. In "abcabc", of
// length 6, start 5 still finds the "c" at 5, but start 6 begins again and finds the one at 2, as
// does -5. A null second argument counts as absent, whereas a null pattern gives no value.
TEST_F(StringMethods, IndexOf) {
    runRows(*this, CODE_INDEX_OF,
            {
                {"abcabc", {"s:c"},                 "2"},
                {"abcabc", {"s:c", "n:3"},          "5"},
                {"abcabc", {"s:c", "n:5"},          "5"},
                {"abcabc", {"s:bc", "n:2"},         "4"},
                {"abcabc", {"s:a", "n:10"},         "0"},
                {"abcabc", {"s:c", "n:6"},          "2"},
                {"abcabc", {"s:c", "n:-5"},         "2"},
                {"abcabc", {"s:c", "null"},         "2"},
                {"abcabc", {"s:x"},                 "-1"},
                {"abcabc", {"s:"},                  "0"},
                {"abcabc", {"s:abcabcd"},           "-1"},
                {"a1b1",   {"n:1"},                 "1"},
                {"",       {"s:"},                  "0"},
                {"",       {"s:a"},                 "-1"},
                {"abcabc", {},                      "(none)"},
                {"abcabc", {"null"},                "(none)"},
                {"abcabc", {"s:c", "n:2147483647"}, "(none)"},
            },
            "number");
}

// The second argument limits where a match may begin, not where it ends. In "abcabc" the "c" at 5
// is allowed by limit 5, while limit 4 falls back to the one at 2 and limit 1 leaves none. A
// negative limit is not replaced by 0, unlike a negative start in the forward search. The empty
// pattern is found at 5, the last character, not at the length.
TEST_F(StringMethods, LastIndexOf) {
    runRows(*this, CODE_LAST_INDEX_OF,
            {
                {"abcabc", {"s:c"},                 "5"},
                {"abcabc", {"s:c", "n:4"},          "2"},
                {"abcabc", {"s:c", "n:5"},          "5"},
                {"abcabc", {"s:c", "n:100"},        "5"},
                {"abcabc", {"s:c", "null"},         "5"},
                {"abcabc", {"s:a", "n:0"},          "0"},
                {"abcabc", {"s:c", "n:1"},          "-1"},
                {"abcabc", {"s:c", "n:-1"},         "-1"},
                {"abcabc", {"s:abc"},               "3"},
                {"abcabc", {"s:x"},                 "-1"},
                {"abcabc", {"s:"},                  "5"},
                {"aaa",    {"s:aa"},                "1"},
                {"a1b1",   {"n:1"},                 "3"},
                {"",       {"s:"},                  "-1"},
                {"abcabc", {},                      "(none)"},
                {"abcabc", {"null"},                "(none)"},
                {"abcabc", {"s:c", "n:2147483647"}, "(none)"},
            },
            "number");
}

TEST_F(StringMethods, ABackwardSearchFindsWhatRepeatedForwardSearchesFind) {
    // The forward rule: findText from 0, then from each match plus 1, while the match
    // is at or before the limit and further on than the last one (a search from the
    // end starts again at 0). Every limit around the text, for overlapping, repeated,
    // empty and missing patterns.
    auto forward = [](StringValue *value, const char *pattern, int32_t limit) {
        // Starting at -1 serves twice: it is the answer when nothing matches, and it lets a match
        // at position 0 pass the test for being further on.
        int32_t last = -1;
        // The last condition ends the loop when a search wraps. In "a" the empty pattern is found
        // at 0; the next search starts at 1, the end, and finds 0 again, which would repeat
        // forever. For "aa" in "aaaa" with limit 1 the matches are 0 and 1, then 2 exceeds the
        // limit and the answer is 1.
        for (int32_t p = findText(value, pattern, 0); p >= 0 && p <= limit && p > last;
             p = findText(value, pattern, p + 1))
            last = p;
        return last;
    };
    const char *texts[] = {"", "a", "abcabc", "aaaa", "the quick brown fox jumps over the lazy dog"};
    const char *patterns[] = {"", "a", "aa", "abc", "o", "the", "dog", "x", "abcabcabc"};
    for (const char *text : texts) {
        Held value(newString(text));
        StringValue *string = static_cast<StringValue *>(value.get());
        int32_t length = int32_t(strlen(text));
        for (const char *pattern : patterns)
            for (int32_t limit = -2; limit <= length + 2; ++limit) {
                // Three nested loops share one assertion, so the trace has to give text, pattern
                // and limit together.
                SCOPED_TRACE(std::string(text) + " / " + pattern + " / " + std::to_string(limit));
                EXPECT_EQ(findTextBackwards(string, pattern, limit), forward(string, pattern, limit));
            }
    }
    EXPECT_EQ(findTextBackwards(nullptr, "a", 5), -1);
    Held value(newString("abc"));
    EXPECT_EQ(findTextBackwards(static_cast<StringValue *>(value.get()), nullptr, 5), -1);
    // A limit far beyond the text must neither overflow nor be used as a position to read from;
    // the match at 2 is still found.
    EXPECT_EQ(findTextBackwards(static_cast<StringValue *>(value.get()), "c", 2147483646), 2);
}

// The end is exclusive, and bounds in the wrong order are exchanged, so 3 and 1 give "bc" just as
// 1 and 3 do. A negative or non-numeric start counts as 0. The exchange does not extend to bounds
// outside the text: 2 and -1, or 100 and 2, give an empty string. A null end means up to the end
// of the text, but a null start gives no value.
TEST_F(StringMethods, Substring) {
    runRows(*this, CODE_SUBSTRING,
            {
                {"abcdef", {"n:1", "n:3"},          "bc"},
                {"abcdef", {"n:3", "n:1"},          "bc"},
                {"abcdef", {"n:4"},                 "ef"},
                {"abcdef", {"n:-2", "n:2"},         "ab"},
                {"abcdef", {"n:0"},                 "abcdef"},
                {"abcdef", {"n:0", "n:100"},        "abcdef"},
                {"abcdef", {"n:5", "null"},         "f"},
                {"abcdef", {"n:1.7", "n:3.9"},      "bc"},
                {"abcdef", {"s:x", "n:2"},          "ab"},
                {"abcdef", {"n:2", "n:-1"},         ""},
                {"abcdef", {"n:100", "n:2"},        ""},
                {"abcdef", {"n:10"},                ""},
                {"abcdef", {"n:6"},                 ""},
                {"abcdef", {"n:2", "n:2"},          ""},
                {"",       {"n:0"},                 ""},
                {"abcdef", {},                      "(none)"},
                {"abcdef", {"null"},                "(none)"},
                {"abcdef", {"null", "n:2"},         "(none)"},
                {"abcdef", {"n:2147483647"},        "(none)"},
                {"abcdef", {"n:1", "n:2147483647"}, "(none)"},
            },
            "string");
}

// Matches are taken from the left without overlap: "aa" in "aaa" matches at 0, leaving an empty
// piece and "a". A separator at either end therefore adds an empty element. Null is not refused
// here as it is by the position methods; it becomes the text "null" and cuts "anullb" in two.
// Without an argument the whole text is the only element.
TEST_F(StringMethods, Split) {
    runRows(*this, CODE_SPLIT,
            {
                {"a,b,,c",  {"s:,"},   "[a|b||c]"},
                {"a,b,",    {"s:,"},   "[a|b|]"},
                {",",       {"s:,"},   "[|]"},
                {"abc",     {"s:x"},   "[abc]"},
                {"abc",     {},        "[abc]"},
                {"",        {"s:,"},   "[]"},
                {"",        {},        "[]"},
                {"a<>b<>",  {"s:<>"},  "[a|b|]"},
                {"abc",     {"s:abc"}, "[|]"},
                {"aaa",     {"s:aa"},  "[|a]"},
                {"a1b1c",   {"n:1"},   "[a|b|c]"},
                {"anullb",  {"null"},  "[a|b]"},
                {"atrueb",  {"b:1"},   "[a|b]"},
                // An empty separator gives each character; before the mend it never ended.
                {"abc",     {"s:"},    "[a|b|c]"},
                {"",        {"s:"},    "[]"},
            },
            "object");
}

TEST_F(StringMethods, SplitOfEmptyTextsHasOneEmptyElement) {
    // shown() cannot tell [] (no element) from [""] (one empty element).
    for (const char *separator : {"s:,", "s:"}) {
        SCOPED_TRACE(separator);
        Outcome outcome = callOn("", CODE_SPLIT, {separator});
        ASSERT_TRUE(outcome.hasValue);
        // Compares the list itself, because an empty vector and a vector with one empty string
        // differ in size even though both are shown as "[]".
        EXPECT_EQ(outcome.elements, std::vector<std::string>{""});
    }
}

TEST_F(StringMethods, CaseConversionMapsAsciiLettersOnly) {
    struct CaseRow {
        const char *text;
        const char *lower;
        const char *upper;
    };
    // The neighbours of the letter ranges and bytes above 127 stay as they are.
    const CaseRow rows[] = {
        {"AbC",          "abc",          "ABC"},
        {"",             "",             ""},
        {"@[`{ 09_-",    "@[`{ 09_-",    "@[`{ 09_-"},
        {"Az\xC9\xE9\xFF", "az\xC9\xE9\xFF", "AZ\xC9\xE9\xFF"},
        {"Hello World!", "hello world!", "HELLO WORLD!"},
    };
    for (const CaseRow &row : rows) {
        SCOPED_TRACE(row.text);
        Held receiver(stringInstance(row.text));
        // Both conversions use the same receiver, and its text is read again afterwards. A
        // lower-casing done in place would leave "abc" where the last check expects "AbC".
        EXPECT_EQ(shown(call(CODE_TO_LOWER, receiver.get(), {})), row.lower);
        EXPECT_EQ(shown(call(CODE_TO_UPPER, receiver.get(), {})), row.upper);
        // The result is a copy: the receiver's own string is shared and stays as it was.
        EXPECT_EQ(textOf(receiver.get()), row.text);
    }
}

// The codes missing from this run belong to the text methods, such as 1030 for charAt and 1034 for
// indexOf. The three-letter and longer tags are not derived from a pattern, so each wrapper needs
// its own row.
TEST_F(StringMethods, EveryHtmlWrapper) {
    struct WrapperCase {
        int32_t code;
        std::vector<const char *> args;
        const char *expected;
    };
    const WrapperCase cases[] = {
        {1026, {"s:n"},    "<A NAME=n>x</A>"},
        {1027, {},         "<BIG>x</BIG>"},
        {1028, {},         "<BLINK>x</BLINK>"},
        {1029, {},         "<B>x</B>"},
        {1031, {},         "<TT>x</TT>"},
        {1032, {"s:red"},  "<FONT COLOR=red>x</FONT>"},
        {1033, {"n:3"},    "<FONT SIZE=3>x</FONT>"},
        {1035, {},         "<I>x</I>"},
        {1037, {"s:a b"},  "<A HREF=a b>x</A>"},
        {1038, {},         "<SMALL>x</SMALL>"},
        {1040, {},         "<STRIKE>x</STRIKE>"},
        {1041, {},         "<SUB>x</SUB>"},
        {1043, {},         "<SUP>x</SUP>"},
    };
    for (const WrapperCase &row : cases) {
        SCOPED_TRACE(row.code);
        Outcome outcome = callOn("x", row.code, row.args);
        EXPECT_EQ(outcome.type, "string");
        EXPECT_EQ(shown(outcome), row.expected);
    }
}

// A missing or null first argument makes an argument-taking wrapper give no value, while undefined
// is inserted as its text. An empty string is a real argument and leaves "NAME=" with nothing
// after it. A second argument has no effect.
TEST_F(StringMethods, HtmlWrapperArguments) {
    const CallRow rows[] = {
        // An argument is inserted as it comes: no quotes, nothing escaped.
        {"x",  {"s:\"q\"<&"},  "<A NAME=\"q\"<&>x</A>"},
        {"x",  {"s:"},         "<A NAME=>x</A>"},
        {"x",  {"undef"},      "<A NAME=undefined>x</A>"},
        {"",   {"s:n"},        "<A NAME=n></A>"},
        {"x",  {"s:n", "s:m"}, "<A NAME=n>x</A>"},
        {"x",  {},             "(none)"},
        {"x",  {"null"},       "(none)"},
    };
    for (const CallRow &row : rows) {
        // The empty list is tested first, since reading element 0 of an empty vector is undefined
        // behaviour.
        SCOPED_TRACE(row.args.empty() ? "(no argument)" : row.args[0]);
        EXPECT_EQ(shown(callOn(row.receiver, CODE_ANCHOR, row.args)), row.expected);
    }
    for (int32_t code : {1032, 1033, 1037}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(callOn("x", code, {}).hasValue);
    }
    // A wrapper without an argument ignores what it is given.
    EXPECT_EQ(shown(callOn("x", CODE_BOLD, {"s:y"})), "<B>x</B>");
    // Null makes the wrappers that insert an argument refuse; here it has to be ignored like any
    // other value.
    EXPECT_EQ(shown(callOn("x", CODE_BOLD, {"null"})), "<B>x</B>");
}

TEST_F(StringMethods, ValueOfYieldsNoValue) {
    EXPECT_FALSE(callOn("abc", CODE_VALUE_OF, {}).hasValue);
    EXPECT_FALSE(callOn("abc", CODE_VALUE_OF, {"s:x"}).hasValue);
}

TEST_F(StringMethods, ReceiverThatIsNotAStringInstance) {
    Held plain(newObject());
    Held numberInside(newObject());
    numberInside.object()->setInner(newNumber(5));
    Held bareString(newString("abc"));

    // Position methods need the receiver's string value, which none of these has.
    for (Value *receiver : {plain.get(), numberInside.get(), bareString.get(), static_cast<Value *>(nullptr)}) {
        SCOPED_TRACE(textOf(receiver));
        // The arguments are ones that work on a String instance, so a missing result can only come
        // from the receiver. Even the bare string "abc" is refused, because the value is looked
        // for inside an instance.
        EXPECT_FALSE(call(CODE_CHAR_AT, receiver, {"n:0"}).hasValue);
        EXPECT_FALSE(call(CODE_INDEX_OF, receiver, {"s:a"}).hasValue);
        EXPECT_FALSE(call(CODE_LAST_INDEX_OF, receiver, {"s:a"}).hasValue);
        EXPECT_FALSE(call(CODE_SUBSTRING, receiver, {"n:0"}).hasValue);
    }

    // The others work on any receiver's text.
    EXPECT_EQ(shown(call(CODE_BOLD, plain.get(), {})), "<B>object</B>");
    EXPECT_EQ(shown(call(CODE_BOLD, numberInside.get(), {})), "<B>5</B>");
    EXPECT_EQ(shown(call(CODE_BOLD, bareString.get(), {})), "<B>abc</B>");
    EXPECT_EQ(shown(call(CODE_SPLIT, plain.get(), {"s:j"})), "[ob|ect]");
    EXPECT_EQ(shown(call(CODE_TO_UPPER, plain.get(), {})), "OBJECT");
    EXPECT_EQ(shown(call(CODE_TO_LOWER, bareString.get(), {})), "abc");

    // Without a receiver there is nothing to work on.
    for (int32_t code : {CODE_BOLD, CODE_SPLIT, CODE_TO_LOWER, CODE_TO_UPPER}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(call(code, nullptr, {}).hasValue);
    }
}

TEST_F(StringMethods, ReceiverWithoutText) {
    // A string without a chunk has no text: split refuses it, the others read it as empty.
    Held noText(new (std::nothrow) StringValue);
    ASSERT_NE(noText.get(), nullptr);
    // Confirms the premise of the test: this string's text is null, not an empty text.
    ASSERT_EQ(noText->toText(), nullptr);
    // The separator is valid, so the refusal is about the receiver's text. A receiver with an
    // empty text would give one empty element instead.
    EXPECT_FALSE(call(CODE_SPLIT, noText.get(), {"s:,"}).hasValue);
    EXPECT_EQ(shown(call(CODE_BOLD, noText.get(), {})), "<B></B>");
    EXPECT_EQ(shown(call(CODE_TO_UPPER, noText.get(), {})), "");

    // As the inner value of a String instance it has length 0 and no characters.
    Held instance(newObject(stringConstructor()));
    instance.object()->setInner(noText.get());
    EXPECT_EQ(shown(call(CODE_CHAR_AT, instance.get(), {"n:0"})), "");
    // Differs from a string that holds an empty text, where the same search answers 0: with no
    // chunk there is nothing for even the empty pattern to match.
    EXPECT_EQ(shown(call(CODE_INDEX_OF, instance.get(), {"s:"})), "-1");
    EXPECT_EQ(shown(call(CODE_LAST_INDEX_OF, instance.get(), {"s:"})), "-1");
    EXPECT_EQ(shown(call(CODE_SUBSTRING, instance.get(), {"n:0"})), "");
}

TEST_F(StringMethods, NumberTextsDoNotOverwriteEachOther) {
    // Every number writes its text into one buffer. A receiver whose text is a number's
    // still meets a number argument intact.
    Held number(newNumber(121));
    // Cutting "121" at "1" leaves "", "2" and "". Had the argument's text replaced the receiver's
    // in the shared buffer, "1" would be cut at "1" and the result would be "[|]".
    EXPECT_EQ(shown(call(CODE_SPLIT, number.get(), {"n:1"})), "[|2|]");
    EXPECT_EQ(shown(call(CODE_FONTSIZE, number.get(), {"n:3"})), "<FONT SIZE=3>121</FONT>");
    Held numberInside(newObject());
    // The receiver's text now comes from a number inside an object, so it passes through the same
    // buffer by a longer way.
    numberInside.object()->setInner(newNumber(7.5));
    EXPECT_EQ(shown(call(CODE_ANCHOR, numberInside.get(), {"n:2"})), "<A NAME=2>7.5</A>");
}

TEST_F(StringMethods, MultiChunkStringReadsItsFirstChunkOnly) {
    // Positions refer to the first chunk; the length counts every chunk. Nothing may
    // read past the first chunk's buffer.
    Held value(newString("abc"));
    StringValue *string = static_cast<StringValue *>(value.get());
    TextChunk *second = new (std::nothrow) TextChunk;
    ASSERT_NE(second, nullptr);
    second->text = new (std::nothrow) char[4];
    ASSERT_NE(second->text, nullptr);
    // Four bytes are copied to include the terminating zero; the chunk's length of 3 leaves it
    // out.
    memcpy(second->text, "dEf", 4);
    second->length = 3;
    // Inserting before the list head puts the chunk at the end of the list, so "abc" remains the
    // first chunk.
    insertBefore(second, &string->chunks);

    EXPECT_EQ(textLength(string), 6u);
    EXPECT_EQ(charAtIndex(string, 2), 'c');
    // Index 3 is below the total length of 6 but past the first chunk, so a check against
    // textLength alone would not stop the read.
    EXPECT_EQ(charAtIndex(string, 3), '\0');
    EXPECT_EQ(charAtIndex(string, 5), '\0');
    EXPECT_EQ(findText(string, "d", 0), -1);
    // The end of 6 agrees with the total length, yet the copy has to stop at the first chunk's
    // three characters.
    Held tail(substringOf(string, 1, 6));
    EXPECT_EQ(textOf(tail.get()), "bc");

    Held instance(newObject(stringConstructor()));
    instance.object()->setInner(string);
    EXPECT_EQ(shown(call(CODE_SUBSTRING, instance.get(), {"n:1"})), "bc");
    EXPECT_EQ(shown(call(CODE_LAST_INDEX_OF, instance.get(), {"s:c"})), "2");
    EXPECT_EQ(shown(call(CODE_CHAR_AT, instance.get(), {"n:4"})), "");

    // The flag selects the direction: false gives upper case, true lower case. The change is made
    // in place and, unlike the reading functions, reaches every chunk. The second chunk is
    // compared directly because textOf shows only the first.
    changeCase(string, false);
    EXPECT_EQ(textOf(string), "ABC");
    EXPECT_EQ(std::string(second->text), "DEF");
    changeCase(string, true);
    EXPECT_EQ(std::string(second->text), "def");
}

TEST_F(StringMethods, TextOperationsOnNullValues) {
    EXPECT_EQ(textLength(nullptr), 0u);
    EXPECT_EQ(charAtIndex(nullptr, 0), '\0');
    EXPECT_EQ(findText(nullptr, "a", 0), -1);
    Held empty(substringOf(nullptr, 0, 1));
    EXPECT_EQ(textOf(empty.get()), "");
    // There is no result to compare; the call passes by returning without touching the null
    // string.
    changeCase(nullptr, true);
    Held value(newString("abc"));
    EXPECT_EQ(findText(static_cast<StringValue *>(value.get()), nullptr, 0), -1);
}

TEST_F(StringMethods, Constructor) {
    // new String('abc'): the very string argument becomes the inner value.
    Held text(newString("abc"));
    Held arguments(argumentsOf({}));
    static_cast<ArrayObject *>(arguments.get())->appendElement(text.get());
    // Read after the text has joined the argument list, so the list is not part of the difference
    // and the increase of 1 comes from the instance alone.
    int32_t countBefore = text->count;
    Held instance(constructed(arguments.object()));
    ASSERT_NE(instance.get(), nullptr);
    // Compares pointers, since a copy of the string would have the same text and go unnoticed.
    EXPECT_EQ(instance.object()->inner, text.get());
    EXPECT_EQ(text->count, countBefore + 1);
    EXPECT_EQ(textOf(instance.get()), "abc");
    Value *length = instance->getProperty("length");
    ASSERT_NE(length, nullptr);
    EXPECT_TRUE(length->isNumber());
    EXPECT_EQ(length->toNumber(), 3.0);

    struct EmptyCase {
        const char *label;
        std::vector<const char *> args;
        // Tells an empty argument list from no list at all; the constructor has to accept both.
        bool hasArguments;
        // The text "object" also marks an instance without an inner value, because that is how
        // such an instance reads. Only the empty string case has an inner value here.
        const char *text;
    };
    // A non-string argument is ignored, and so is everything after argument 1.
    const EmptyCase cases[] = {
        {"new String(5)",        {"n:5"},        true,  "object"},
        {"new String(null)",     {"null"},       true,  "object"},
        {"new String(obj)",      {"obj"},        true,  "object"},
        {"new String(5, 'abc')", {"n:5", "s:abc"}, true, "object"},
        {"new String()",         {},             true,  "object"},
        {"without arguments",    {},             false, "object"},
        {"new String('')",       {"s:"},         true,  ""},
    };
    for (const EmptyCase &row : cases) {
        SCOPED_TRACE(row.label);
        Held args(row.hasArguments ? argumentsFromShapes(row.args) : nullptr);
        Held made(constructed(args.object()));
        ASSERT_NE(made.get(), nullptr);
        // Both sides are truth values: an inner value must exist exactly when the expected text is
        // not "object".
        EXPECT_EQ(made.object()->inner != nullptr, strcmp(row.text, "object") != 0);
        EXPECT_EQ(textOf(made.get()), row.text);
        Value *madeLength = made->getProperty("length");
        ASSERT_NE(madeLength, nullptr);
        EXPECT_TRUE(madeLength->isNumber());
        // The length is a number and 0 in every case, whether the inner string is empty or there
        // is none.
        EXPECT_EQ(madeLength->toNumber(), 0.0);
    }
}

TEST_F(StringMethods, ConstructedInstanceServesTheMethods) {
    // One instance serves the whole sequence, unlike callOn, which makes a new one per call. The
    // length read at the end shows that splitting left the text as it was.
    Held instance(stringInstance("a,b"));
    EXPECT_EQ(shown(call(CODE_CHAR_AT, instance.get(), {"n:2"})), "b");
    EXPECT_EQ(shown(call(CODE_SPLIT, instance.get(), {"s:,"})), "[a|b]");
    EXPECT_EQ(instance->getProperty("length")->toNumber(), 3.0);
}

TEST_F(StringMethods, ClassObjectAnswersEveryMethodName) {
    // The rows' indices agree with the name table.
    for (const StringMemberRow &row : stringMemberRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(lookupName(row.name, strlen(row.name)), row.nameIndex);
        // Fails both when the code is unknown to the dispatch table and when its row has no
        // handler.
        EXPECT_NE(handlerOf(row.code), nullptr);
    }

    // getPredefined answers the method table's object of the code; stand-ins fill the
    // table while the built-in objects do not exist yet.
    Held standIns[METHOD_COUNT];
    Value *saved[METHOD_COUNT];
    for (int32_t i = 0; i < METHOD_COUNT; ++i) {
        saved[i] = engine.methodTable[i];
        standIns[i] = new (std::nothrow) FunctionObject(METHOD_CODE_BASE + i);
        engine.methodTable[i] = standIns[i].get();
    }
    Held stringClass(new (std::nothrow) StringClass);
    ASSERT_NE(stringClass.get(), nullptr);
    EXPECT_EQ(stringClass->typeNumber(), 3);
    // Walks all names, not just the method names, so that a name without a row is also shown to
    // answer null.
    for (int32_t nameIndex = 0; nameIndex < NAME_COUNT; ++nameIndex) {
        int32_t code = 0;
        // Zero means no row found yet, and the first row with this name index wins.
        for (const StringMemberRow &row : stringMemberRows)
            if (code == 0 && row.nameIndex == nameIndex) code = row.code;
        Value *expected = code != 0 ? standIns[code - METHOD_CODE_BASE].get() : nullptr;
        EXPECT_EQ(stringClass->getPredefined(nameIndex), expected) << nameText(nameIndex);
    }
    // A store to a method name becomes an own property that reads never reach.
    Held replacement(newString("x"));
    stringClass->putProperty("bold", replacement.get(), KIND_ASSIGN, true);
    EXPECT_EQ(stringClass->getProperty("bold"), standIns[CODE_BOLD - METHOD_CODE_BASE].get());
    for (int32_t i = 0; i < METHOD_COUNT; ++i) engine.methodTable[i] = saved[i];
}
