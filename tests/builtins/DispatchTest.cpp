// The dispatcher and its own methods, called directly with a built call; the tables
// JS_Init makes; instances made by new with a built-in constructor.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "api/Engine.h"
#include "api/Script.h"
#include "builtins/BuiltinCall.h"
#include "builtins/DateClass.h"
#include "builtins/Dispatch.h"
#include "builtins/MathClass.h"
#include "builtins/StringClass.h"
#include "core/ArrayObject.h"
#include "core/ObjectValue.h"
#include "core/StringValue.h"
#include "core/Value.h"
#include "front/KindCodes.h"
#include "front/SyntaxNode.h"
#include "interp/EvalContext.h"
#include "interp/FunctionObject.h"
#include "support/TestHost.h"

namespace {

using testhost::Held;
using testsupport::ArgumentList;
using testsupport::ArgumentNames;
using testsupport::textOf;

// Calls a method of this module by its code, through its table row.
struct Called {
    Held result;
    // Stays null unless the handler stores a script through the pointer in the call. Whatever is
    // stored belongs to this object, and the destructor gives it back once.
    Script *script = nullptr;
    Called(int32_t code, std::initializer_list<Value *> values, Value *receiver = nullptr) {
        ArgumentList arguments(values, ArgumentNames::UNNAMED);
        // An empty value list is passed as a null arguments pointer, not as an empty array, so
        // Called(code, {}) tests a call that has no argument array at all.
        BuiltinCall call{nullptr, receiver, values.size() > 0 ? arguments.array() : nullptr, code, &script};
        const BuiltinRow *row = builtinRow(code);
        // A code without a row, or a row without a handler, leaves result empty, just as a handler
        // that gives no value does. A test that must tell these apart has to look at builtinRow
        // itself.
        if (row != nullptr && row->handler != nullptr) result = row->handler(call);
    }
    ~Called() {
        if (script != nullptr) releaseScript(script);
    }
    std::string text() const { return textOf(result.get()); }
};

Value *number(double value) { return newNumber(value); }
Value *text(const char *value) { return newString(value); }

class Dispatch : public testhost::ScriptHostTest {};

}  // namespace

// Method 1015 reads its first argument as text and its second as the radix. Without a radix the
// prefix chooses it: "0x" gives 16, so 0x1A is 26, and a leading 0 gives 8, so 017 is 8 + 7 = 15.
TEST_F(Dispatch, ParseIntReadsTheRadixAndTheSign) {
    struct Row {
        const char *label;
        Value *first;
        Value *second;  // null: not given
        const char *expected;
    };
    // A radix of 1 or above 36 gives NaN, while 0 and negative ones fall back to 10. Numbers are
    // turned into text first, so 255 with radix 16 is 2 * 256 + 5 * 16 + 5 = 597. Reading stops at
    // the first character that is no digit of the radix, and 4294967296 is held at 4294967295.
    const Row rows[] = {
        {"'0x1A'", text("0x1A"), nullptr, "26"},
        {"'017'", text("017"), nullptr, "15"},
        {"'12', 1", text("12"), number(1), "NaN"},
        {"'12', 37", text("12"), number(37), "NaN"},
        {"'12', 36", text("12"), number(36), "38"},
        {"'12', 0", text("12"), number(0), "12"},
        {"'12', -3", text("12"), number(-3), "12"},
        {"'12', '16'", text("12"), text("16"), "18"},
        {"'abc'", text("abc"), nullptr, "0"},  // no digits: 0, not NaN
        {"'-12'", text("-12"), nullptr, "-12"},
        {"-255, 16", number(-255), number(16), "-597"},
        {"255, 16", number(255), number(16), "597"},  // the text taken after the radix
        {"'4294967296'", text("4294967296"), nullptr, "4294967295"},
        {"'0X1A'", text("0X1A"), nullptr, "0"},  // only "0x" chooses 16; octal stops at X
        {"'ff', 16", text("ff"), number(16), "255"},
        {"'0x1f', 16", text("0x1f"), number(16), "31"},
        {"' 12'", text(" 12"), nullptr, "12"},
        {"'12.9'", text("12.9"), nullptr, "12"},
        {"'9', 8", text("9"), number(8), "0"},
        {"'12', 99999999999", text("12"), number(99999999999.0), "NaN"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        // A null second means that no radix is passed at all, which is a different call from
        // passing a script null as the radix.
        Called called = row.second != nullptr ? Called(1015, {row.first, row.second}) : Called(1015, {row.first});
        EXPECT_EQ(called.text(), row.expected);
    }
    // No argument and a null argument both end without a value, which is a third outcome beside a
    // number and NaN.
    EXPECT_EQ(Called(1015, {}).text(), "(none)");
    EXPECT_EQ(Called(1015, {sharedNull()}).text(), "(none)");
    // The rows above compare only text, and a string could also read "NaN". This makes sure that
    // the result is a number value carrying the NaN mark.
    EXPECT_TRUE(Called(1015, {text("12"), number(1)}).result->isNotANumber());
}

// Method 1016 takes the longest number at the start of the text and gives 0 where there is none.
// "3.5e2x" stops at x and gives 350, and "0x1F" gives 0 because only its first digit counts.
TEST_F(Dispatch, ParseFloatNeverGivesNaN) {
    const std::pair<const char *, const char *> rows[] = {
        {"3.5e2x", "350"}, {"x", "0"}, {"0x1F", "0"}, {"inf", "0"}, {"-1.5", "-1.5"}, {"  .5", "0.5"}, {"", "0"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.first);
        Called called(1016, {text(row.first)});
        EXPECT_EQ(called.text(), row.second);
        EXPECT_FALSE(called.result->isNotANumber());
    }
    // A number argument goes through the same reading and keeps its fraction.
    EXPECT_EQ(Called(1016, {number(2.25)}).text(), "2.25");
    EXPECT_EQ(Called(1016, {sharedNull()}).text(), "(none)");
}

TEST_F(Dispatch, EscapeAndUnescapeWorkByBytes) {
    // Only letters and digits pass unchanged in these rows; the dot, the underscore and the
    // percent sign are all escaped, with upper-case hex digits. The single byte E9 becomes one
    // %E9, with no wider character form.
    const std::pair<const char *, const char *> escapes[] = {
        {"a b.c", "a%20b%2Ec"}, {"AZaz09", "AZaz09"}, {"", ""}, {"\xe9", "%E9"}, {"%_", "%25%5F"},
    };
    for (const auto &row : escapes) {
        SCOPED_TRACE(row.first);
        EXPECT_EQ(Called(1112, {text(row.first)}).text(), row.second);
    }
    // An escape is decoded only when two hex digits follow, in either case; otherwise the percent
    // sign stays as it is. In "%%41" the first sign is followed by "%4" and stays, then "%41"
    // becomes A. "%00" is left alone too, so no zero byte enters the text.
    const std::pair<const char *, const char *> unescapes[] = {
        {"%41%4a%zz%00", "AJ%zz%00"}, {"%4", "%4"}, {"100%", "100%"}, {"%e9", "\xe9"}, {"a%2", "a%2"},
        {"%%41", "%A"},
    };
    for (const auto &row : unescapes) {
        SCOPED_TRACE(row.first);
        EXPECT_EQ(Called(1113, {text(row.first)}).text(), row.second);
    }
    // The number becomes the text "1.5" before escaping, and its dot then turns into %2E.
    EXPECT_EQ(Called(1112, {number(1.5)}).text(), "1%2E5");
    EXPECT_EQ(Called(1112, {}).text(), "(none)");
    EXPECT_EQ(Called(1113, {sharedNull()}).text(), "(none)");
}

TEST_F(Dispatch, SmallAnswers) {
    // Comparing pointers rather than texts shows that the answer is the shared boolean itself and
    // not a new value. Method 1116 is true only for a value with the NaN mark, so the text "abc"
    // gives false.
    EXPECT_EQ(Called(1116, {}).result.get(), sharedBoolean(false));
    EXPECT_EQ(Called(1116, {text("abc")}).result.get(), sharedBoolean(false));
    EXPECT_EQ(Called(1116, {number(5)}).result.get(), sharedBoolean(false));
    EXPECT_EQ(Called(1116, {newNaN()}).result.get(), sharedBoolean(true));
    EXPECT_EQ(Called(1110, {}).result.get(), sharedBoolean(false));
    EXPECT_EQ(Called(1111, {}).result.get(), sharedBoolean(false));

    Held object(newObject());
    EXPECT_EQ(Called(1025, {}, object.get()).result.get(), nullptr);  // valueOf: never a value
    EXPECT_EQ(Called(1024, {}, object.get()).text(), "object");
    Held wrapped(newObject());
    // An object with an inner value answers toString with the inner value's text, while the bare
    // object above gives "object".
    wrapped.object()->setInner(text("inner"));
    EXPECT_EQ(Called(1024, {}, wrapped.get()).text(), "inner");
    EXPECT_EQ(Called(1024, {}).text(), "(none)");  // no receiver

    // Codes in the gaps, taint and untaint, and codes outside the table.
    for (int32_t code : {1010, 1014, 1086, 1092, 1094, 1099, 1104, 1114, 1115}) {
        SCOPED_TRACE(code);
        // Called gives an empty result for a missing row as well, so the row must be seen to exist
        // before an empty result says anything about the code.
        ASSERT_NE(builtinRow(code), nullptr);
        EXPECT_EQ(Called(code, {text("1")}).result.get(), nullptr);
    }
    // 999 and 1117 lie just outside the table: 1116, used above, still has a row.
    EXPECT_EQ(builtinRow(999), nullptr);
    EXPECT_EQ(builtinRow(1117), nullptr);
}

TEST_F(Dispatch, EvalHandsBackACompiledScript) {
    {
        // The text is compiled but not run here: the result is empty and the tree's first child is
        // the plus node, not a 3. Each block ends the life of its Called, so its script is
        // released before the next case starts.
        Called called(1023, {text("1 + 2")});
        EXPECT_EQ(called.result.get(), nullptr);
        ASSERT_NE(called.script, nullptr);
        // One count means that nobody but the caller holds the script, so the release in the
        // destructor of Called is the last one.
        EXPECT_EQ(called.script->count, 1);
        EXPECT_TRUE(called.script->functionBody);
        ASSERT_NE(called.script->root->firstChild(), nullptr);
        EXPECT_EQ(called.script->root->firstChild()->kind, KIND_PLUS);
    }
    {
        // A syntax error is reported by the parser, and no Script is left.
        Called called(1023, {text("return )")});
        EXPECT_EQ(called.result.get(), nullptr);
        EXPECT_EQ(called.script, nullptr);
        // Comparing the whole list shows that exactly one report came, and checks its number
        // together with its text.
        EXPECT_EQ(testhost::reportTexts(), (std::vector<std::string>{"1000 return )"}));
    }
    {
        // A function given as the argument is not compiled. The answer is the shared function name
        // value, matched by pointer, and no script is made; a constructor is treated the same way
        // below.
        Called called(1023, {engine.methodTable[15]});  // parseInt
        EXPECT_EQ(called.result.get(), engine.shared[SHARED_FUNCTION_NAME]);
        EXPECT_EQ(called.script, nullptr);
    }
    {
        Called called(1023, {engine.constructorTable[9]});
        EXPECT_EQ(called.result.get(), engine.shared[SHARED_FUNCTION_NAME]);
    }
    Called none(1023, {});
    EXPECT_EQ(none.result.get(), nullptr);
    EXPECT_EQ(none.script, nullptr);
}

TEST_F(Dispatch, EveryMemberRunsItsHandler) {
    // The members core names get their handlers here; the class modules' rows carry
    // theirs, and the dispatcher runs exactly that one for the code.
    auto runs = [](int32_t code) {
        // The lambda has to return a handler, and the fatal ASSERT macros work only in functions
        // returning void. It therefore uses EXPECT and leaves by hand when the row is null.
        SCOPED_TRACE(code);
        const BuiltinRow *method = builtinRow(code);
        EXPECT_NE(method, nullptr);
        if (method == nullptr) return BuiltinMethod(nullptr);
        // The row must carry the code that it was asked for by; a table with a row left out or out
        // of order would answer with a neighbour.
        EXPECT_EQ(method->code, code);
        EXPECT_NE(method->handler, nullptr);
        return method->handler;
    };
    // These rows are read only for their codes, so all that can be checked is that some handler is
    // set. The string, math and date rows name their handler, and there the exact one is compared.
    for (const PredefinedMethodRow &row : objectMethodRows) runs(row.methodCode);
    for (const PredefinedMethodRow &row : arrayMethodRows) runs(row.methodCode);
    for (const StringMemberRow &row : stringMemberRows) EXPECT_EQ(runs(row.code), row.handler) << row.name;
    for (const MemberRow &row : mathMemberRows) EXPECT_EQ(runs(row.code), row.handler) << row.name;
    for (const MemberRow &row : dateMemberRows) EXPECT_EQ(runs(row.code), row.handler) << row.name;
}

TEST_F(Dispatch, CallBuiltinReadsTheFramesFunctionThisAndArguments) {
    EvalFrame *frame = allocateFrame();
    ASSERT_NE(frame, nullptr);
    EvalContext context{};
    Script *script = nullptr;
    // A frame whose function has not been set yet gives no value, rather than failing on the
    // missing method code.
    EXPECT_EQ(callBuiltin(context, *frame, &script), nullptr);  // no function

    frame->function = static_cast<FunctionObject *>(engine.methodTable[15]);
    ArgumentList arguments({text("0x10")}, ArgumentNames::UNNAMED);
    // The text "0x10" is reachable only through the frame, so the answer 16 proves that the
    // arguments were read from there.
    assignReference(frame->arguments, arguments.array());
    Held answer(callBuiltin(context, *frame, &script));
    ASSERT_NE(answer.get(), nullptr);
    EXPECT_STREQ(answer->toText(), "16");

    frame->function = static_cast<FunctionObject *>(engine.methodTable[24]);  // toString
    Held receiver(text("me"));
    // The arguments of the previous call are still in the frame. The answer "me" therefore shows
    // that toString takes the frame's this value and not an argument.
    assignReference(frame->thisObject, receiver.get());
    answer = callBuiltin(context, *frame, &script);
    ASSERT_NE(answer.get(), nullptr);
    EXPECT_STREQ(answer->toText(), "me");

    frame->function = static_cast<FunctionObject *>(engine.methodTable[10]);  // a code in a gap
    EXPECT_EQ(callBuiltin(context, *frame, &script), nullptr);
    // None of the calls above compiles text, so the script pointer handed to each of them must
    // still be null.
    EXPECT_EQ(script, nullptr);
    releaseFrame(frame);
}

TEST_F(Dispatch, NewFunctionCompilesTheLastArgumentWithTheOthersAsParameters) {
    FunctionObject *constructor = static_cast<FunctionObject *>(engine.constructorTable[9]);
    {
        ArgumentList arguments({text("a"), text("b"), text("return a + b")}, ArgumentNames::UNNAMED);
        Held instance(newObject(constructor, arguments.array()));
        // The compiled function is not the instance itself: new gives an object that holds the
        // function as its inner value, and callable() leads back to it.
        Value *inner = instance.object()->inner;
        ASSERT_NE(inner, nullptr);
        ASSERT_TRUE(inner->isFunction());
        FunctionObject *function = static_cast<FunctionObject *>(inner);
        EXPECT_STREQ(function->parameterName(1), "a");
        EXPECT_STREQ(function->parameterName(2), "b");
        // Parameter names count from 1. Three arguments give two parameters, because the last one
        // is the body, so asking for the third name gives null.
        EXPECT_EQ(function->parameterName(3), nullptr);
        EXPECT_EQ(instance.object()->callable(), function);
        EXPECT_STREQ(instance->toText(), "function () {...}");
    }
    {
        // Numbers as texts: each is taken and used before the next is asked for.
        ArgumentList arguments({number(7), number(8)}, ArgumentNames::UNNAMED);
        Held instance(newObject(constructor, arguments.array()));
        FunctionObject *function = static_cast<FunctionObject *>(instance.object()->inner);
        ASSERT_NE(function, nullptr);
        // With two arguments the first is again a parameter name, even though "7" is no
        // identifier; the second becomes the body, a single number node.
        EXPECT_STREQ(function->parameterName(1), "7");
        ASSERT_NE(function->body(), nullptr);
        EXPECT_EQ(function->body()->firstChild()->kind, KIND_NUMBER);
        EXPECT_STREQ(function->body()->firstChild()->text, "8");
    }
    {
        // Without arguments the body is an empty tree: a root that exists but has no child. That
        // differs from the syntax error below, where there is no body at all.
        Held instance(newObject(constructor, nullptr));
        FunctionObject *function = static_cast<FunctionObject *>(instance.object()->inner);
        ASSERT_NE(function, nullptr);
        ASSERT_NE(function->body(), nullptr);  // the empty text: a body that runs nothing
        EXPECT_EQ(function->body()->firstChild(), nullptr);
    }
    {
        ArgumentList arguments({text("return )")}, ArgumentNames::UNNAMED);
        Held instance(newObject(constructor, arguments.array()));
        FunctionObject *function = static_cast<FunctionObject *>(instance.object()->inner);
        ASSERT_NE(function, nullptr);
        // The failed parse still leaves an inner function, only without a body, and the instance's
        // text shrinks from "function () {...}" to "function". The error is reported once.
        EXPECT_EQ(function->body(), nullptr);
        EXPECT_STREQ(instance->toText(), "function");
        EXPECT_EQ(testhost::receivedReports().size(), 1u);
    }
    // Object and Number instances have no inner value.
    for (int32_t typeNumber : {2, 4}) {
        ArgumentList arguments({number(5)}, ArgumentNames::UNNAMED);
        Held instance(newObject(static_cast<FunctionObject *>(engine.constructorTable[typeNumber]), arguments.array()));
        // The argument 5 is passed but leaves no inner value behind, so the text is the plain
        // "object".
        EXPECT_EQ(instance.object()->inner, nullptr) << typeNumber;
        EXPECT_STREQ(instance->toText(), "object");
    }
}

// The tables JS_Init makes, read through the engine state.

namespace {

// Shared by both halves of the last test, so it may only ask for what holds right after JS_Init,
// before any script has run. A failed ASSERT in here leaves this helper but not the test that
// called it.
void expectFreshTables() {
    for (int32_t i = 0; i < JS_TYPE_COUNT; ++i) {
        SCOPED_TRACE(i);
        Value *constructor = engine.constructorTable[i];
        ASSERT_NE(constructor, nullptr);
        // The table holds the one count. Anything else made by JS_Init that kept a count on a
        // constructor would show up as a 2.
        EXPECT_EQ(constructor->count, 1);
        ASSERT_TRUE(constructor->isFunction());
        FunctionObject *function = static_cast<FunctionObject *>(constructor);
        EXPECT_EQ(function->methodCode, CONSTRUCTOR_CODE_BASE + i);
        EXPECT_EQ(function->body(), nullptr);
        EXPECT_EQ(function->prototypeObject, nullptr);
        EXPECT_EQ(function->ownProperties, nullptr);
        // Only these five slots may hold a class object, and a null one is accepted in this loop.
        // Slot 2 alone is required, by the check after the loop.
        bool classSlot = i == 2 || i == 3 || i == 4 || i == 7 || i == 8;
        if (!classSlot) {
            EXPECT_EQ(engine.classObjectTable[i], nullptr);
        }
        if (engine.classObjectTable[i] != nullptr) {
            EXPECT_EQ(engine.classObjectTable[i]->count, 1);
            EXPECT_EQ(engine.classObjectTable[i]->typeNumber(), i);
        }
    }
    ASSERT_NE(engine.classObjectTable[2], nullptr);
    // The loop has just seen a null prototypeObject field in this constructor, yet prototype()
    // answers the class object of the same slot.
    EXPECT_EQ(static_cast<FunctionObject *>(engine.constructorTable[2])->prototype(), engine.classObjectTable[2]);
    for (int32_t i = 0; i < METHOD_COUNT; ++i) {
        SCOPED_TRACE(METHOD_CODE_BASE + i);
        Value *method = engine.methodTable[i];
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->count, 1);
        EXPECT_EQ(static_cast<FunctionObject *>(method)->methodCode, METHOD_CODE_BASE + i);
        // All methods share one body node, which is marked as native and has no children, whereas
        // constructors have no body at all.
        EXPECT_EQ(static_cast<FunctionObject *>(method)->body(), engine.builtinBody);
    }
    for (Value *value : engine.shared) {
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->count, 1);
    }
    ASSERT_NE(engine.builtinBody, nullptr);
    EXPECT_EQ(engine.builtinBody->kind, KIND_NATIVE_BODY);
    EXPECT_EQ(engine.builtinBody->firstChild(), nullptr);
    EXPECT_FALSE(engine.modalCallActive);
    EXPECT_EQ(engine.numberPoolCount, 0);
}

}  // namespace

TEST_F(Dispatch, InitMakesEveryBuiltinObjectWithOneCountEachTime) {
    expectFreshTables();
    {
        // A run that takes counts on the tables' objects and fills the number pool.
        testhost::TestBrowser browser;
        // The last round has i = 49, so b ends as 7 + 49 = 56. The counts are read while the
        // browser still lives, since the page's variable a is what keeps the constructor's count
        // above 1.
        testhost::ScriptRun run =
            browser.run("for (i = 0; i < 50; i++) { a = new Object(); b = parseInt('7') + i; c = Array(2) } b");
        EXPECT_EQ(run.finalText, "56");
        EXPECT_GT(engine.constructorTable[2]->count, 1);  // a holds its constructor
        EXPECT_GT(engine.numberPoolCount, 0);
    }
    // Starting again after a tear-down builds everything anew.
    JS_Destroy();
    JS_Init(nullptr, nullptr, nullptr, nullptr, nullptr, testhost::recordReport);
    expectFreshTables();
}
