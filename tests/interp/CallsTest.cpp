// Calls at script level: arguments and parameters, this, new, members of a running
// function, the Function constructor, eval, the argument conversion of write, host
// methods forwarded from a call, event handlers, and the function variants. Rows run
// through the test host on a global object that carries the built-in names.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "api/Engine.h"
#include "api/Script.h"
#include "core/ObjectValue.h"
#include "core/StringValue.h"
#include "core/Value.h"
#include "front/KindCodes.h"
#include "front/Parser.h"
#include "front/SyntaxNode.h"
#include "host/HostClasses.h"
#include "host/HostObject.h"
#include "interp/EvalContext.h"
#include "interp/FunctionObject.h"
#include "support/TestHost.h"

namespace {

using testhost::Held;
using testhost::putBuiltinNames;
using testhost::putOnGlobal;
using testhost::runScript;
using testhost::ScriptRun;
using testhost::TestGlobal;

struct ScriptCase {
    const char *source;
    int32_t status;
    const char *finalText;  // null: the result cell stays empty
    std::vector<std::string> reports;
};

constexpr int32_t DONE = STATUS_FINISHED;
constexpr int32_t TRUE_ = STATUS_FINISHED_TRUE;
constexpr int32_t FAILED = REPORT_RUNTIME_ERROR;

// The built-in names, and o: a plain object with x = 5.
Value *makeGlobal(TestGlobal &global) {
    putBuiltinNames(global.get());
    Held o(newObject());
    putOnGlobal(o.get(), "x", newNumber(5));
    putOnGlobal(global.get(), "o", o.get());
    return global.get();
}

void expectRun(const ScriptRun &run, const ScriptCase &row) {
    EXPECT_EQ(run.status, row.status);
    if (row.finalText == nullptr) {
        EXPECT_FALSE(run.hasFinal) << "final value " << run.finalText;
    } else {
        EXPECT_TRUE(run.hasFinal);
        EXPECT_EQ(run.finalText, row.finalText);
    }
    EXPECT_EQ(run.reports, row.reports);
}

template <size_t N>
void runCases(const ScriptCase (&cases)[N]) {
    for (const ScriptCase &row : cases) {
        SCOPED_TRACE(row.source);
        TestGlobal global;
        expectRun(runScript(row.source, makeGlobal(global)), row);
    }
}

// A host object for one test: a type number, a handle, and method members by name.
class FakeHost final : public HostObject {
public:
    FakeHost(int32_t type, int32_t handle, std::vector<std::pair<std::string, int32_t>> members)
        : type(type), members(std::move(members)) {
        hostHandle = handle;
    }
    Value *getProperty(const char *name) override {
        for (const auto &member : members)
            if (name != nullptr && member.first == name) return methodObject(member.second);
        return TypedObject::getProperty(name);
    }
    // Like every host object it answers the methods of all objects.
    Value *getPredefined(int32_t nameIndex) override { return predefinedMethod(objectMethodRows, nameIndex); }
    int32_t typeNumber() override { return type; }
    Value *putPredefined(int32_t, Value *, int32_t) override { return nullptr; }

private:
    int32_t type;
    std::vector<std::pair<std::string, int32_t>> members;
};

// What the recording hostCallMethod saw of one call.
struct HostCall {
    int32_t receiverHandle;
    int32_t secondHandle;
    int32_t code;
    bool modal;                         // engine.modalCallActive during the call
    std::vector<std::string> arguments; // texts, by position
    intptr_t inOutWord;                 // as it came in
    int32_t outWord;                    // as it came in
};

std::vector<HostCall> &hostCalls() {
    static std::vector<HostCall> calls;
    return calls;
}

// How the recording host answers.
const char *promptAnswer = nullptr;  // written over prompt's in-out word when set
int32_t timerNumber = 0;             // written to setTimeout's out word
Value *methodAnswer = nullptr;       // the callback's answer

Value *recordCallMethod(int32_t receiverHandle, int32_t secondHandle, int32_t code, Value *arguments,
                        intptr_t *inOutWord, int32_t *outWord) {
    HostCall call{receiverHandle, secondHandle, code, engine.modalCallActive, {}, *inOutWord, *outWord};
    if (arguments != nullptr)
        for (ListLink *link = static_cast<ObjectValue *>(arguments)->properties.first(); link != nullptr;
             link = nextOf(link)) {
            const char *text = static_cast<PropertySlot *>(link)->value->toText();
            call.arguments.push_back(text != nullptr ? text : "(null)");
        }
    hostCalls().push_back(call);
    if (code == 1007 && promptAnswer != nullptr) *inOutWord = reinterpret_cast<intptr_t>(promptAnswer);
    if (code == 1009) *outWord = timerNumber;
    return methodAnswer;
}

struct SetValueCall {
    int32_t hostHandle;
    int32_t propertyCode;
    int32_t typeNumber;
    std::string text;
    int32_t assignOperator;
};

std::vector<SetValueCall> &setValueCalls() {
    static std::vector<SetValueCall> calls;
    return calls;
}

const char *recordSetValue(int32_t hostHandle, int32_t propertyCode, int32_t typeNumber, const char *text, Value *,
                           int32_t assignOperator) {
    setValueCalls().push_back({hostHandle, propertyCode, typeNumber, text != nullptr ? text : "(null)", assignOperator});
    return "http://answered/";
}

// Host memory for Scripts whose nodes the host allocates: every block is kept until
// the test ends, as a host that reclaims a page's memory at once would.
std::vector<std::vector<char>> &hostBlocks() {
    static std::vector<std::vector<char>> blocks;
    return blocks;
}

void *hostAllocate(uint32_t, size_t size) {
    hostBlocks().emplace_back(size);
    return hostBlocks().back().data();
}

// The engine with every callback recorded.
class HostCalls : public ::testing::Test {
protected:
    void SetUp() override {
        testhost::receivedReports().clear();
        hostCalls().clear();
        setValueCalls().clear();
        promptAnswer = nullptr;
        timerNumber = 0;
        methodAnswer = nullptr;
        JS_Init(nullptr, nullptr, recordSetValue, recordCallMethod, hostAllocate, testhost::recordReport);
    }
    void TearDown() override {
        JS_Destroy();
        hostBlocks().clear();
    }
};

std::string repeated(char c, size_t count) { return std::string(count, c); }

}  // namespace

class Calls : public testhost::ScriptHostTest {};

TEST_F(Calls, ArgumentsBindToParametersByPosition) {
    const ScriptCase cases[] = {
        {"function f(a, b) { return a } f(1)", DONE, "1", {}},
        {"function f(a, b) { return typeof b } f(1)", DONE, "'null'", {}},  // unbound reads as null
        {"function f(a, b) { return b } f(1, 2, 3)", DONE, "2", {}},
        // The third value has no parameter: only its position reaches it.
        {"function f(a, b) { return f[2] } f(1, 2, 3)", DONE, "3", {}},
        {"function f(a) { return a + f[0] + f.length } f(4, 5, 6)", DONE, "11", {}},
        {"function f(a, b) { return f.b } f(7, 8)", DONE, "8", {}},
        {"function f(a) { return f.arguments == f } f()", TRUE_, "true", {}},
        {"function f() { return f.length } f()", DONE, "0", {}},
        {"function f() { i = 0; return f[i] } f('x', 'y')", DONE, "'x'", {}},
        {"function f() { i = 0; return f[i + 0] } f('x', 'y')", DONE, "'x'", {}},
        {"function f() { i = 1; return f[i + 0] } f('x', 'y')", DONE, "'y'", {}},
        {"function f(a) { var a; return typeof a } f(1)", DONE, "'null'", {}},  // var resets to null
        {"function f(a) { a = 2; return a } a = 1; f(5) + a", DONE, "3", {}},  // a is local
        {"function f(a, b) { return a + b } f(f(1, 2), f(3, 4))", DONE, "10", {}},
        {"function f() { 5 }; typeof f()", DONE, "'undefined'", {}},  // no return: undefined
        {"function f() { return; }; typeof f()", DONE, "'undefined'", {}},
        {"function f() { return 1; 2 } f()", DONE, "1", {}},
        {"function f(n) { if (n < 2) return n; return f(n - 1) + f(n - 2) } f(15)", DONE, "610", {}},
        // Nested calls need no machine stack, and pause like anything else.
        {"function d(n) { if (n == 0) return 0; return d(n - 1) + 1 } d(5000)", DONE, "5000", {}},
    };
    runCases(cases);
}

TEST_F(Calls, ThisIsTheReceiverTheWithObjectOrTheGlobalObject) {
    const ScriptCase cases[] = {
        {"function g() { return this.x } o.m = g; o.m()", DONE, "5", {}},
        {"function g() { return this == o } o.m = g; o.m()", TRUE_, "true", {}},
        {"function g() { return this.x } x = 9; g()", DONE, "9", {}},
        {"function g() { return this == o } with (o) { r = g() } r", TRUE_, "true", {}},
        // The body starts outside the with, but the with object is its this.
        {"function g() { return x } with (o) { r = g() } r", DONE, "5", {}},
        {"function g() { return y } y = 1; with (o) { r = g() } r", DONE, "1", {}},
        {"function g() { this.y = 3 } o.m = g; o.m(); o.y", DONE, "3", {}},
        {"function g() { return this.x } o.m = g; o['m']()", DONE, "5", {}},
        {"function g() { return this.x } o.m = g; k = 'm'; o[k]()", DONE, "5", {}},
    };
    runCases(cases);
}

TEST_F(Calls, NewGivesTheNewObjectWhateverTheConstructorReturns) {
    const ScriptCase cases[] = {
        {"function F() { this.x = 1; return 5 } y = new F(); y.x", DONE, "1", {}},
        {"function F() { this.x = 1; return 5 }; typeof new F()", DONE, "'object'", {}},
        {"function F(a) { this.v = a } y = new F(3); y.v", DONE, "3", {}},
        {"function F() { this.x = 2 } y = new F; y.x", DONE, "2", {}},
        {"function F() { return 1 } y = new F; typeof y", DONE, "'object'", {}},
        // A return in a constructor reached without an argument list ends the
        // constructor only: the enclosing call goes on.
        {"function F() { return 1 } function g() { x = new F; y = 1; return 7 } z = g(); typeof x + y + z",
         DONE, "'object17'", {}},
        {"function F() { this.p = 1; return; this.q = 1 } y = new F; typeof y.q + y.p", DONE, "'null1'", {}},
        // `new Array` takes the arguments of the enclosing call.
        {"function f() { return new Array } a = f(1, 2); a.length * 100 + a[0] * 10 + a[1]", DONE, "212", {}},
        {"a = new Array; a.length", DONE, "0", {}},
        {"a = new Array(4, 5); a.length + a[1]", DONE, "7", {}},
        {"Array(3).length", DONE, "3", {}},
        {"typeof Array(3)[1]", DONE, "'undefined'", {}},
        {"y = new Object(); y.z = 1; y.z", DONE, "1", {}},
        {"typeof new Object()", DONE, "'object'", {}},
        {"Object() == Object()", STATUS_FINISHED_FALSE, "false", {}},
        {"y = new Object(); y.toString()", DONE, "'object'", {}},
        {"new zz", FAILED, nullptr, {"1001 new zz"}},
        {"q = 5; new q", FAILED, nullptr, {"1001 new q"}},
        {"function f() { return new zz } f()", FAILED, nullptr, {"1001 new zz"}},
    };
    runCases(cases);
}

TEST_F(Calls, TheFunctionConstructorCompilesItsLastArgument) {
    std::string longName = repeated('n', 5000);
    std::string longSource = "function " + longName + "() {} '' + " + longName;
    std::string longText = "'function " + repeated('n', 1006) + "() {...}'";
    const ScriptCase cases[] = {
        {"f = new Function('a', 'b', 'return a + b'); f(2, 3)", DONE, "5", {}},
        {"f = Function('return 7'); f()", DONE, "7", {}},
        {"f = new Function('a', 'return a * 2'); f(4)", DONE, "8", {}},
        // The instance wraps the function: its members are the instance's, not the call's.
        {"f = new Function('a', 'return f.a'); typeof f(4)", DONE, "'null'", {}},
        {"f = new Function(); typeof f()", DONE, "'undefined'", {}},
        {"f = new Function('return 1'); '' + f", DONE, "'function () {...}'", {}},
        {"f = new Function('x', 'this.x = x'); y = new f(6); y.x", DONE, "6", {}},
        // A faulty text is reported by the parser and gives a function that runs nothing.
        {"f = new Function('return )'); f(); '' + f", DONE, "'function'", {"1000 return )"}},
        {"function abc(a, b) { return 1 } '' + abc", DONE, "'function abc() {...}'", {}},
        {"'' + parseInt", DONE, "'function'", {}},
        {"'' + Object", DONE, "'function'", {}},
        {"typeof Function", DONE, "'function'", {}},
        // The text of a function is cut to fit its buffer, whatever the name's length.
        {longSource.c_str(), DONE, longText.c_str(), {}},
    };
    runCases(cases);
}

TEST_F(Calls, EvalRunsItsTextInTheCallersGlobalScope) {
    const ScriptCase cases[] = {
        {"eval('1 + 2')", DONE, "3", {}},
        {"x = 4; eval('x * 2')", DONE, "8", {}},
        {"eval(5)", DONE, "5", {}},
        {"function f() { eval('q = 5'); return q } f()", DONE, "5", {}},
        // Its own names land in the call's temporary scope, not in the caller's.
        {"function f(a) { return eval('typeof a') } f(1)", DONE, "'null'", {}},
        {"eval('var v = 3'); typeof v", DONE, "'null'", {}},
        {"eval('var v = 3; v')", DONE, "3", {}},
        {"eval(parseInt)", DONE, "'function'", {}},
        {"typeof eval()", DONE, "'undefined'", {}},
        // A return in the text ends the eval call, not the function around it; the
        // eval's tree is gone by the time the call sees the return.
        {"eval('return 3')", DONE, "3", {}},
        {"function f() { x = eval('return 3'); return x + 1 } f()", DONE, "4", {}},
        {"function f() { x = eval('if (1) return 3; 4'); return x } f()", DONE, "3", {}},
        {"typeof eval('return )')", DONE, "'undefined'", {"1000 return )"}},
        {"eval('zz.q')", FAILED, nullptr, {"1001 zz.q"}},
    };
    runCases(cases);
}

TEST_F(Calls, GlobalFunctionsAnswerThroughCalls) {
    const ScriptCase cases[] = {
        {"parseInt('0x1A') + parseInt('017')", DONE, "41", {}},
        {"parseInt(-255, 16)", DONE, "-597", {}},
        {"parseInt('12', 37)", DONE, "NaN", {}},
        {"parseFloat('3.5e2x')", DONE, "350", {}},
        {"escape('a b.c')", DONE, "'a%20b%2Ec'", {}},
        {"unescape('%41%4a%zz%00')", DONE, "'AJ%zz%00'", {}},
        {"isNaN(parseInt('1', 1))", TRUE_, "true", {}},
        {"isNaN('abc')", STATUS_FINISHED_FALSE, "false", {}},
        {"typeof taint(1)", DONE, "'undefined'", {}},  // no value at all: undefined
        {"o.valueOf() == undefined", STATUS_FINISHED_FALSE, "false", {}},
        {"typeof o.valueOf()", DONE, "'undefined'", {}},
    };
    runCases(cases);
}

TEST_F(Calls, FailingCallsReportTheirNode) {
    const ScriptCase cases[] = {
        {"zz()", FAILED, nullptr, {"1001 zz()"}},
        {"o.nothing(1)", FAILED, nullptr, {"1001 o.nothing(1)"}},
        {"z = null; z.m()", FAILED, nullptr, {"1001 z.m"}},
        {"o.x()", FAILED, nullptr, {"1001 o.x()"}},  // a number is not callable
        {"function f(a) {} f(zz.q)", FAILED, nullptr, {"1001 zz.q"}},
        {"function f() { zz() } x = 1; f(); x = 2", FAILED, nullptr, {"1001 zz()"}},
    };
    runCases(cases);
}

TEST_F(Calls, ALongChainOfObjectsIsMadeAndFreedWithoutRecursion) {
    TestGlobal global;
    ScriptRun run = runScript(
        "prev = null; for (i = 0; i < 300000; i++) { c = new Object(); c.next = prev; prev = c }; "
        "typeof prev.next.next + i",
        makeGlobal(global));
    EXPECT_EQ(run.status, STATUS_FINISHED);
    EXPECT_EQ(run.finalText, "'object300000'");
    EXPECT_TRUE(run.reports.empty());
    // The chain goes with the global object at the end of the test, one object after
    // another: a recursive release would overflow the machine stack here.
}

TEST_F(HostCalls, WriteArgumentsAreConvertedByAScriptToString) {
    TestGlobal global;
    makeGlobal(global);
    Held window(new FakeHost(0, 30, {}));
    Held document(makeHostObject(1, 31, window.get()));
    putOnGlobal(global.get(), "doc", document.get());
    Held lonely(makeHostObject(1, 32, nullptr));
    putOnGlobal(global.get(), "lonely", lonely.get());
    ScriptRun run = runScript(
        "function t() { return 'T' } function u() { 1 } function id(a) { return a }"
        "p = new Object(); p.toString = t; q = new Object(); q.toString = u;"
        "doc.write(p, 5, q); lonely.writeln(o); id(p) == p",
        global.get());
    EXPECT_EQ(run.status, STATUS_FINISHED_TRUE) << testing::PrintToString(run.reports);
    ASSERT_EQ(hostCalls().size(), 2u);
    const HostCall &write = hostCalls()[0];
    EXPECT_EQ(write.code, 1020);
    EXPECT_EQ(write.receiverHandle, 31);
    EXPECT_EQ(write.secondHandle, 30);  // the document's window
    EXPECT_EQ(write.inOutWord, 1020);
    EXPECT_FALSE(write.modal);
    // A toString that returns gives its value; one that does not leaves the object.
    EXPECT_EQ(write.arguments, (std::vector<std::string>{"T", "5", "object"}));
    const HostCall &writeln = hostCalls()[1];
    EXPECT_EQ(writeln.code, 1021);
    EXPECT_EQ(writeln.secondHandle, 32);  // a document without a window stands for itself
    EXPECT_EQ(writeln.arguments, (std::vector<std::string>{"object"}));
}

TEST_F(HostCalls, ToStringOverwritingItselfDuringWriteIsSafe) {
    TestGlobal global;
    makeGlobal(global);
    Held document(makeHostObject(1, 31, nullptr));
    putOnGlobal(global.get(), "doc", document.get());
    ScriptRun run = runScript(
        "p = new Object(); p.toString = new Function('this.toString = 0; return \"gone\"'); doc.write(p); 1",
        global.get());
    EXPECT_EQ(run.status, STATUS_FINISHED);
    ASSERT_EQ(hostCalls().size(), 1u);
    EXPECT_EQ(hostCalls()[0].arguments, (std::vector<std::string>{"gone"}));
}

TEST_F(HostCalls, WindowMethodsGoToTheWindowAndModalOnesBlockEvaluation) {
    Held window(new FakeHost(0, 77, {{"alert", 1000}, {"confirm", 1004}, {"prompt", 1007}, {"setTimeout", 1009}}));
    Held other(new FakeHost(0, 88, {{"alert", 1000}}));
    TestGlobal global(static_cast<ObjectValue *>(window.get()));
    putOnGlobal(global.get(), "w2", other.get());
    Held plain(newObject());
    putOnGlobal(global.get(), "o", plain.get());

    struct WindowCase {
        const char *source;
        const char *finalText;
        int32_t receiverHandle;
        int32_t code;
        bool modal;
    };
    static const char typed[] = "typed";
    const WindowCase cases[] = {
        {"alert('hi'); 1", "1", 77, 1000, true},
        // Not a window: the call goes to the context's global object.
        {"o.m = alert; o.m('hi'); 1", "1", 77, 1000, true},
        // Another window's method runs against that window.
        {"w2.alert('hi'); 1", "1", 88, 1000, true},
        {"confirm('hi')", "false", 77, 1004, true},
        {"setTimeout('hi', 10)", "42", 77, 1009, false},
        {"prompt('hi')", "'typed'", 77, 1007, true},
    };
    timerNumber = 42;
    promptAnswer = typed;
    for (const WindowCase &row : cases) {
        SCOPED_TRACE(row.source);
        hostCalls().clear();
        ScriptRun run = runScript(row.source, global.get());
        EXPECT_TRUE(run.reports.empty()) << testing::PrintToString(run.reports);
        EXPECT_EQ(run.finalText, row.finalText);
        ASSERT_EQ(hostCalls().size(), 1u);
        const HostCall &call = hostCalls()[0];
        EXPECT_EQ(call.receiverHandle, row.receiverHandle);
        EXPECT_EQ(call.secondHandle, row.receiverHandle);
        EXPECT_EQ(call.code, row.code);
        EXPECT_EQ(call.inOutWord, row.code);
        EXPECT_EQ(call.modal, row.modal);
        EXPECT_EQ(call.arguments.front(), "hi");
        EXPECT_FALSE(engine.modalCallActive);
    }

    // confirm is true exactly when the host answers something; a prompt the host
    // leaves alone answers what the callback answered.
    promptAnswer = nullptr;
    methodAnswer = plain.get();
    EXPECT_EQ(runScript("confirm('sure?')", global.get()).finalText, "true");
    methodAnswer = nullptr;
    EXPECT_EQ(runScript("typeof prompt('name?')", global.get()).finalText, "'undefined'");
}

TEST_F(HostCalls, ElementMethodsAndAssignGoToTheirReceiver) {
    TestGlobal global(new FakeHost(0, 77, {}));
    Held form(new FakeHost(20, 55, {{"submit", 1085}, {"write", 1020}}));
    Held history(new FakeHost(28, 66, {{"go", 1109}}));
    Held location(new FakeHost(29, 44, {}));
    putOnGlobal(global.get(), "form", form.get());
    putOnGlobal(global.get(), "hist", history.get());
    putOnGlobal(global.get(), "loc", location.get());
    putOnGlobal(global.get(), "o", newObject());

    ScriptRun run = runScript("form.submit(1); hist.go(-1); form.write('x'); typeof o.assign('u')", global.get());
    EXPECT_EQ(run.finalText, "'undefined'");  // assign acts on a location only
    ASSERT_EQ(hostCalls().size(), 2u);        // write needs a document
    EXPECT_EQ(hostCalls()[0].receiverHandle, 55);
    EXPECT_EQ(hostCalls()[0].secondHandle, 0);
    EXPECT_EQ(hostCalls()[0].code, 1085);
    EXPECT_EQ(hostCalls()[0].outWord, 0);
    EXPECT_EQ(hostCalls()[1].receiverHandle, 66);
    EXPECT_EQ(hostCalls()[1].secondHandle, 77);  // go navigates the running window
    EXPECT_EQ(hostCalls()[1].outWord, 77);
    EXPECT_EQ(hostCalls()[1].arguments, (std::vector<std::string>{"-1"}));

    run = runScript("loc.assign('http://next/')", global.get());
    EXPECT_EQ(run.finalText, "'http://answered/'");
    ASSERT_EQ(setValueCalls().size(), 1u);
    EXPECT_EQ(setValueCalls()[0].hostHandle, 44);
    EXPECT_EQ(setValueCalls()[0].propertyCode, 151);
    EXPECT_EQ(setValueCalls()[0].typeNumber, 0);
    EXPECT_EQ(setValueCalls()[0].text, "http://next/");
    EXPECT_EQ(setValueCalls()[0].assignOperator, KIND_ASSIGN);
}

// Event handlers.

TEST_F(Calls, AHandlerReturningFalseFinishesFalseEachTime) {
    TestGlobal global;
    Value *handler = JS_LoadEventHandler(7, "x = 1; return false", 19, global.get());
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->isFunction());
    EXPECT_EQ(handler->count, 1);
    EXPECT_EQ(static_cast<FunctionObject *>(handler)->methodCode, 7);
    EvalContext *context = JS_CreateEvalContext(global.get(), nullptr, handler, nullptr);
    ASSERT_NE(context, nullptr);
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        Value *cell = nullptr;
        EXPECT_EQ(JS_Evaluate(context, &cell), STATUS_FINISHED_FALSE);
        ASSERT_NE(cell, nullptr);
        EXPECT_FALSE(cell->toBoolean());
        testhost::releaseHostCount(cell);
    }
    EXPECT_NE(global->getProperty("x"), nullptr);
    JS_DeleteEvalContext(context);
    testhost::releaseHostCount(handler);  // the Script goes with it
    EXPECT_TRUE(testhost::receivedReports().empty());
}

TEST_F(Calls, AHandlerReadsOnlyTheGivenLength) {
    TestGlobal global;
    const char text[] = "return true; zz.q";
    Value *handler = JS_LoadEventHandler(7, text, 11, global.get());
    ASSERT_NE(handler, nullptr);
    EvalContext *context = JS_CreateEvalContext(global.get(), nullptr, handler, nullptr);
    Value *cell = nullptr;
    EXPECT_EQ(JS_Evaluate(context, &cell), STATUS_FINISHED_TRUE);
    testhost::releaseHostCount(cell);
    JS_DeleteEvalContext(context);
    testhost::releaseHostCount(handler);
    EXPECT_EQ(JS_LoadEventHandler(7, nullptr, 3, global.get()), nullptr);
    EXPECT_EQ(JS_LoadEventHandler(7, text, -1, global.get()), nullptr);
}

TEST_F(Calls, AHandlerWithASyntaxErrorIsNullAfterOneReport) {
    TestGlobal global;
    EXPECT_EQ(JS_LoadEventHandler(7, "return )", 8, global.get()), nullptr);
    EXPECT_EQ(testhost::reportTexts(), (std::vector<std::string>{"1000 return )"}));
}

TEST_F(Calls, AHandlersOwnGlobalObjectWins) {
    TestGlobal own;
    TestGlobal given;
    Held element(newObject());
    Value *handler = JS_LoadEventHandler(7, "y = 2; this.seen = 1; y", 23, own.get());
    ASSERT_NE(handler, nullptr);
    EvalContext *context = JS_CreateEvalContext(given.get(), nullptr, handler, element.get());
    ASSERT_NE(context, nullptr);
    Value *cell = nullptr;
    EXPECT_EQ(JS_Evaluate(context, &cell), STATUS_FINISHED);
    ASSERT_NE(cell, nullptr);
    EXPECT_STREQ(cell->toText(), "2");
    testhost::releaseHostCount(cell);
    EXPECT_NE(own->getProperty("y"), nullptr);
    EXPECT_EQ(given->getProperty("y"), nullptr);
    EXPECT_NE(element->getProperty("seen"), nullptr);
    JS_DeleteEvalContext(context);
    testhost::releaseHostCount(handler);
}

// The function variants.

namespace {

// The first top-level definition of a parsed source.
struct Definition {
    Script *script = nullptr;
    SyntaxNode *node = nullptr;
    explicit Definition(const char *source, uint32_t allocatorHandle = 0) {
        script = JS_CreateScript(allocatorHandle);
        const char *cursor = source;
        EXPECT_EQ(JS_LoadScript(script, &cursor, source + strlen(source), 0), STATUS_COMPLETE);
        node = script->root->firstChild();
    }
    ~Definition() { JS_DeleteScript(script); }
};

std::string textOrNull(const char *text) { return text != nullptr ? text : "(null)"; }

}  // namespace

TEST_F(Calls, ParametersComeFromTheDefinitionsSecondChild) {
    struct ParameterCase {
        const char *source;
        const char *names[3];  // of parameters 1 to 3
    };
    const ParameterCase cases[] = {
        {"function f() {}", {nullptr, nullptr, nullptr}},
        {"function f(a) { return a }", {"a", nullptr, nullptr}},
        {"function f(a, b) {}", {"a", "b", nullptr}},
        {"function f(a, b, c) {}", {"a", "b", "c"}},
    };
    for (const ParameterCase &row : cases) {
        SCOPED_TRACE(row.source);
        Definition definition(row.source);
        Held function(newScriptFunction(definition.node, definition.script, nullptr));
        FunctionObject *f = static_cast<FunctionObject *>(function.get());
        EXPECT_EQ(f->body(), definition.node->lastChild());
        for (int32_t n = 1; n <= 3; ++n) EXPECT_EQ(textOrNull(f->parameterName(n)), textOrNull(row.names[n - 1])) << n;
        EXPECT_EQ(f->parameterName(0), nullptr);
        EXPECT_STREQ(f->toText(), "function f() {...}");

        // A handler copy runs the same body but has no parameters.
        Held copy(copyAsHandler(f));
        FunctionObject *handler = static_cast<FunctionObject *>(copy.get());
        EXPECT_EQ(handler->body(), definition.node->lastChild());
        EXPECT_EQ(handler->parameterName(1), nullptr);
        EXPECT_EQ(handler->script, definition.script);
        EXPECT_EQ(handler->ownProperties, f->ownProperties);
        EXPECT_EQ(handler->prototypeObject, f->prototypeObject);
        EXPECT_EQ(definition.script->count, 3);  // the host, the function, the copy
    }
}

TEST_F(Calls, BuiltinObjectsRunTheSharedBodyAndConstructorsNone) {
    Held method(newBuiltinFunction(1015));
    Held constructor(newBuiltinFunction(2009));
    EXPECT_EQ(static_cast<FunctionObject *>(method.get())->body(), engine.builtinBody);
    EXPECT_EQ(static_cast<FunctionObject *>(constructor.get())->body(), nullptr);
    EXPECT_STREQ(method->toText(), "function");
    EXPECT_EQ(static_cast<FunctionObject *>(method.get())->parameterName(1), nullptr);

    // A handler copy of a constructor takes the class prototype as its own.
    Held copy(copyAsHandler(static_cast<FunctionObject *>(engine.constructorTable[2])));
    EXPECT_EQ(static_cast<FunctionObject *>(copy.get())->prototypeObject, engine.classObjectTable[2]);
    EXPECT_EQ(static_cast<FunctionObject *>(copy.get())->methodCode, 2002);
}

TEST_F(Calls, CompiledFunctionsTakeTheirParametersInOrder) {
    Held function(compileFunction("return a + b", nullptr));
    FunctionObject *f = static_cast<FunctionObject *>(function.get());
    ASSERT_NE(f->node, nullptr);
    EXPECT_EQ(f->parameterName(1), nullptr);  // the body block stands where the list goes
    addParameter(f, "a");
    addParameter(f, "b");
    EXPECT_STREQ(f->parameterName(1), "a");
    EXPECT_STREQ(f->parameterName(2), "b");
    EXPECT_EQ(f->parameterName(3), nullptr);
    ASSERT_NE(f->body(), nullptr);
    EXPECT_EQ(f->body()->kind, KIND_BLOCK);
    EXPECT_STREQ(f->toText(), "function () {...}");

    Held faulty(compileFunction("return )", nullptr));
    FunctionObject *g = static_cast<FunctionObject *>(faulty.get());
    EXPECT_EQ(g->body(), nullptr);
    addParameter(g, "a");  // nothing to add to
    EXPECT_EQ(g->parameterName(1), nullptr);
    EXPECT_STREQ(g->toText(), "function");
    EXPECT_EQ(testhost::receivedReports().size(), 1u);
}

TEST_F(HostCalls, AFunctionOfADiscardedTreeHasNoBodyAndNoText) {
    Definition definition("function f(a) { return a }", 5);
    Held function(newScriptFunction(definition.node, definition.script, nullptr));
    FunctionObject *f = static_cast<FunctionObject *>(function.get());
    Held copy(copyAsHandler(f));
    EXPECT_STREQ(f->toText(), "function f() {...}");
    JS_DeleteScript(definition.script);  // the host takes the memory back at once
    definition.script = nullptr;
    // Nothing may reach into the discarded tree now.
    EXPECT_EQ(f->body(), nullptr);
    EXPECT_EQ(f->parameterName(1), nullptr);
    EXPECT_STREQ(f->toText(), "function");
    EXPECT_EQ(static_cast<FunctionObject *>(copy.get())->body(), nullptr);
}

TEST_F(Calls, ArgumentsMoveFromPreparedToActive) {
    EvalFrame *frame = allocateFrame();
    ASSERT_NE(frame, nullptr);
    Held first(newString("one"));
    ASSERT_TRUE(bindArgument(*frame, "a", first.get()));
    ASSERT_TRUE(bindArgument(*frame, nullptr, first.get()));
    Value *prepared = frame->pendingArguments;
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(prepared->count, 1);
    activateArguments(*frame);
    EXPECT_EQ(frame->arguments, prepared);
    EXPECT_EQ(frame->pendingArguments, nullptr);
    EXPECT_EQ(prepared->count, 1);
    ObjectValue *arguments = static_cast<ObjectValue *>(prepared);
    EXPECT_EQ(arguments->properties.count(), 2u);
    EXPECT_EQ(arguments->getProperty("a"), first.get());
    EXPECT_EQ(arguments->getProperty("1"), first.get());  // digits select by position
    EXPECT_STREQ(arguments->propertyAt(1)->name, "");
    // A call without arguments runs without an arguments object.
    activateArguments(*frame);
    EXPECT_EQ(frame->arguments, nullptr);
    releaseFrame(frame);
}
