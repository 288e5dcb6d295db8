// Calls at script level: arguments and parameters, this, new, members of a running
// function, the Function constructor, eval, the argument conversion of write, host
// methods forwarded from a call, event handlers, and the function variants. Rows run
// through the test browser on its window, which answers the built-in names itself.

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

using testhost::expectRun;
using testhost::Held;
using testhost::HostCall;
using testhost::putOnGlobal;
using testhost::runScript;
using testhost::ScriptCase;
using testhost::ScriptRun;
using testhost::TestBrowser;
using testhost::TestGlobal;
using namespace testhost::rowstatus;

// The window, with o: a plain object with x = 5.
Value *makeGlobal(TestBrowser &browser) {
    Held o(newObject());
    putOnGlobal(o.get(), "x", newNumber(5));
    putOnGlobal(browser.window, "o", o.get());
    return browser.window;
}

template <size_t N>
void runCases(const ScriptCase (&cases)[N]) { testhost::runScriptRows(cases, N, makeGlobal); }

std::string repeated(char c, size_t count) { return std::string(count, c); }

}  // namespace

class Calls : public testhost::ScriptHostTest {};

TEST_F(Calls, EachArgumentBindsAtItsOwnPositionAcrossNestedCallsAndSlices) {
    // Calls inside an argument list bind their own arguments in between; a list long
    // enough to pause the run goes on at the position where it stopped.
    const ScriptCase cases[] = {
        {"function f(a, b, c) { return c } function g(x, y) { return y } f(1, g(2, 3), 4)", DONE, "4", {}},
        {"function f(a, b, c) { return a + b + c } function g(x, y) { return y } f(g(1, 2), g(3, 4), g(5, 6))",
         DONE, "12", {}},
        {"function f(a, b) { return b + f[2] } f(1, f(2, 3, 4), 5)", DONE, "12", {}},
        {"function f(a) { return f.length + ' ' + f[0] + ' ' + f[4999] }\n"
         "s = 'f(0'; for (i = 1; i < 5000; i++) s += ',' + i; eval(s + ')')",
         DONE, "'5000 0 4999'", {}},
        {"s = 'f = new Function(\\'p0\\''; for (i = 1; i < 3000; i++) s += ', \\'p' + i + '\\''\n"
         "eval(s + ', \\'return p2999 + p0 + p1\\')')\n"
         "a = 'f(0'; for (i = 1; i < 3000; i++) a += ',' + i; eval(a + ')')",
         DONE, "3000", {}},
    };
    runCases(cases);
}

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

// An argument is bound as the caller's value itself, not a copy: a change on either
// side, in place or by a new value, is never seen on the other.
TEST_F(Calls, AnArgumentAndTheCallersVariableChangeApart) {
    const ScriptCase cases[] = {
        {"function f(n) { n++; n += 2; n *= 3; return n } i = 5; r = f(i); r + ' ' + i", DONE, "'24 5'", {}},
        {"function f(n) { g++; g += 10; return n } g = 1; r = f(g); r + ' ' + g", DONE, "'1 12'", {}},
        {"function f(n) { f.n += 1; return n + ' ' + f.n } i = 1; f(i) + ' ' + i", DONE, "'2 2 1'", {}},
        {"function f(a, b) { a++; return a + b } i = 1; f(i, i) + ' ' + i", DONE, "'3 1'", {}},
        {"function f(b) { b = !b; return b } t = true; f(t) + ' ' + t", DONE, "'false true'", {}},
        {"function f(s) { s += 'b'; return s } t = 'a'; f(t) + ' ' + t", DONE, "'ab a'", {}},
        {"function f(n) { n = 3; return n } x = 0 / 0; typeof f(x)", DONE, "'number'", {}},
        {"function f(n) { n++ } for (i = 0; i < 3; i++) f(i); i", DONE, "3", {}},
    };
    runCases(cases);
}

// A name node keeps the slot it last found; each row reads or writes through the same
// nodes on objects that come and go (made again at the addresses of freed ones), on
// locals of successive calls, through changing with objects and after slots moved.
TEST_F(Calls, NamesFindTheSlotOfTheObjectAtHandEachTime) {
    const ScriptCase cases[] = {
        {"function make(v) { var o = new Object(); o.p = v; return o } s = 0;"
         " for (i = 0; i < 50; i++) { t = make(i); t.p = t.p + 1; s = s + t.p } s", DONE, "1275", {}},
        {"function f(v) { var w = v * 2; return w } s = 0; for (i = 0; i < 20; i++) s = s + f(i); s", DONE, "380", {}},
        {"function mk(v) { var o = new Object(); o.q = v; return o } s = 0;"
         " for (i = 0; i < 10; i++) with (mk(i)) s = s + q; s", DONE, "45", {}},
        {"a = new Array(3, 4); a.x = 7; r = 0; for (i = 0; i < 3; i++) { r = r + a.x; a.reverse() } r + a[0]",
         DONE, "24", {}},  // the slots keep their names as they move
        {"a = new Array(); for (i = 0; i < 40; i++) a[i] = i * i; s = 0;"
         " for (i = 0; i < 40; i++) s = s + a[i]; s + a.length", DONE, "20580", {}},
        {"function f(a, a) { return a } f(1, 2) + f(3, 4)", DONE, "4", {}},
        {"function f(a, b) { return f[1] + b } f('x', 'y') + f('z', 'w')", DONE, "'yyww'", {}},
        // A parameter's node keeps where the last call's arguments had it: a later call
        // that binds fewer, or whose slots moved, still reads the first slot of the name.
        {"a = 'g'; function f(x, a) { return a } f(1, 2) + f() + f(5) + f(3, 4)", DONE, "'2gg4'", {}},
        {"function f(a, a, b) { if (b) f.reverse(); return a } f(1, 2, 0) + ' ' + f(1, 2, 1) + ' ' + f(1, 2, 0)",
         DONE, "'1 2 1'", {}},
        // Only the array's own predefined names hide a parameter.
        {"function f(value, length, join) { return value + ' ' + length + ' ' + typeof join } f(1, 2, 3) + ' ' + f(4, 5, 6)",
         DONE, "'1 0 function 4 0 function'", {}},
    };
    runCases(cases);
}

// The arguments object a call lets go of may serve a later call (core/ArrayObject.h):
// each row makes a call see fewer, other or more arguments than one before it, through
// names, positions and the count, with the same name nodes reading them each time.
TEST_F(Calls, ACallSeesOnlyItsOwnArgumentsAfterAnother) {
    const ScriptCase cases[] = {
        {"function f(a, b, c) { return f.length } f(1, 2, 3) + ' ' + f(4)", DONE, "'3 1'", {}},
        {"function f(a, b) { return typeof b } f(1, 2); f(3)", DONE, "'null'", {}},
        {"function f(a, b) { return f.b } f(1, 2); typeof f(3)", DONE, "'null'", {}},
        // The same first parameter, another second one.
        {"function f(a, b) { return b } function g(a, c) { return g[1] + ' ' + typeof b + ' ' + c }"
         " f(1, 2); g(3, 4)", DONE, "'4 null 4'", {}},
        {"function f(a, b) { return a + b } function g(a) { return a } s = '';"
         " for (i = 0; i < 3; i++) s += f(i, 1) + g(i) + f(i, 2); s", DONE, "'369'", {}},
        {"function f(x) { return x } function g(x, y) { return y } f(1) + ' ' + g(2, 3) + ' ' + f(4) + ' ' + typeof g(5)",
         DONE, "'1 3 4 null'", {}},
        // More functions in turn than objects are kept, and calls past the slots kept.
        {"fs = new Array(); for (i = 0; i < 20; i++) fs[i] = new Function('p' + i, 'return p' + i + ' * 2');"
         " s = 0; for (r = 0; r < 3; r++) for (i = 0; i < 20; i++) s = s + fs[i](i); s", DONE, "1140", {}},
        {"function f(a) { return f.length + ' ' + f[8] } f(1, 2, 3, 4, 5, 6, 7, 8, 9) + ' ' + f(1) + ' ' + f(1, 2, 3, 4, 5, 6, 7, 8, 9)",
         DONE, "'9 9 1 null 9 9'", {}},
        {"function f(n) { if (n == 0) return f.length; return f(n - 1, n, n) } f(3)", DONE, "3", {}},
        {"Math.max(1, 5) + ' ' + Math.max(2) + ' ' + Math.min(7, 3)", DONE, "'5 undefined 3'", {}},
    };
    runCases(cases);
}

// A body that declares nothing runs without variables of its own; one with a var
// anywhere in it, nested functions included, has them.
TEST_F(Calls, NamesOfABodyWithAndWithoutVarGoWhereTheyWent) {
    const ScriptCase cases[] = {
        {"function f(a) { b = a; return b } f(3) + ' ' + b", DONE, "'3 3'", {}},
        {"function f() { if (1) { for (var i = 0; i < 2; i++) ; } return i } i = 9; f() + ' ' + i", DONE, "'2 9'", {}},
        {"function f(o) { s = ''; for (var k in o) s += k; return s + typeof k } f(new Array(1, 2)) + ' ' + typeof k",
         DONE, "'01string null'", {}},
        {"g = new Function('var q = 5; return q'); q = 1; g() + ' ' + q", DONE, "'5 1'", {}},
        {"function F() { x = 1; this.y = 2 } o = new F(); o.y + ' ' + x", DONE, "'2 1'", {}},
        {"function F() { var v = 3; this.y = v } o = new F; o.y + ' ' + typeof v", DONE, "'3 null'", {}},
        {"function f() { eval('var e = 4'); return typeof e } f() + ' ' + typeof e", DONE, "'null null'", {}},
        {"function f() { function inner() { var z = 1 } z = 2; return z } f() + ' ' + typeof z", DONE, "'2 number'", {}},
        // A for-in without var makes its name a variable of the call, not a member of
        // this or of the arguments.
        {"function m(p) { for (k in p) p.seen = 1; return typeof k } o.m = m; m(o) + ' ' + o.m(o) + ' ' + typeof o.k",
         DONE, "'string string null'", {}},
        {"function f(p) { for (k in p) p.seen = 2; return f.length } f(o) + ' ' + typeof k", DONE, "'1 null'", {}},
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

// A function's member (Math's among them) is read once, before the arguments, and
// that method is called, whatever the arguments do to the member.
TEST_F(Calls, AFunctionsMemberIsCalledAsReadBeforeTheArguments) {
    const ScriptCase cases[] = {
        {"function f() { return 7 } function h() {} h.m = f; h.m() + Math.abs(-2) + Math.max(1, 3)", DONE, "12", {}},
        {"function f() { return 1 } function g(a) { h.m = f; return 5 } function h() {} h.m = g; h.m(h.m())", DONE,
         "5", {}},
        {"function f() { return 1 } function h() {} h.m = f; s = 0; for (i = 0; i < 3; i++) s += h.m() + Math.sqrt(4); s",
         DONE, "9", {}},
    };
    runCases(cases);
}

TEST_F(Calls, FailingCallsReportTheirNode) {
    const ScriptCase cases[] = {
        {"zz()", FAILED, nullptr, {"1001 zz()"}},
        {"o.nothing(1)", FAILED, nullptr, {"1001 o.nothing(1)"}},
        {"z = null; z.m()", FAILED, nullptr, {"1001 z.m"}},
        {"o.x()", FAILED, nullptr, {"1001 o.x()"}},  // a number is not callable
        {"Math.PI()", FAILED, nullptr, {"1001 Math.PI()"}},
        // Math has no own properties and its class lacks the name: no receiver is handed on.
        {"Math.nothing(1)", FAILED, nullptr, {"1001 Math.nothing"}},
        {"function h() {} h.q = 1; h.q()", FAILED, nullptr, {"1001 h.q()"}},
        {"function f(a) {} f(zz.q)", FAILED, nullptr, {"1001 zz.q"}},
        {"function f() { zz() } x = 1; f(); x = 2", FAILED, nullptr, {"1001 zz()"}},
    };
    runCases(cases);
}

TEST_F(Calls, ALongChainOfObjectsIsMadeAndFreedWithoutRecursion) {
    TestBrowser browser;
    ScriptRun run = runScript(
        "prev = null; for (i = 0; i < 300000; i++) { c = new Object(); c.next = prev; prev = c }; "
        "typeof prev.next.next + i",
        makeGlobal(browser));
    EXPECT_EQ(run.status, STATUS_FINISHED);
    EXPECT_EQ(run.finalText, "'object300000'");
    EXPECT_TRUE(run.reports.empty());
    // The chain goes with the window at the end of the test, one object after
    // another: a recursive release would overflow the machine stack here.
}

// Host methods, forwarded from calls on the browser's window and document.

namespace {

constexpr int32_t WINDOW = TestBrowser::WINDOW_HANDLE;
constexpr int32_t DOCUMENT = TestBrowser::DOCUMENT_HANDLE;
constexpr int32_t HISTORY = TestBrowser::HISTORY_HANDLE;
constexpr int32_t OTHER_WINDOW = 20;
constexpr int32_t LONELY_DOCUMENT = 30;  // a document made without a window
constexpr int32_t FORM = 40;
constexpr int32_t LOCATION = 14;

constexpr int32_t OPENER = 108, LOCATION_PROPERTY = 151, FORMS = 63;

// What one hostCallMethod must have seen.
struct ExpectedCall {
    int32_t receiverHandle;
    int32_t secondHandle;
    int32_t code;
    bool modal;
    std::vector<std::string> arguments;
};

void expectCalls(const std::vector<HostCall> &calls, const std::vector<ExpectedCall> &expected) {
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i));
        EXPECT_EQ(calls[i].receiverHandle, expected[i].receiverHandle);
        EXPECT_EQ(calls[i].secondHandle, expected[i].secondHandle);
        EXPECT_EQ(calls[i].code, expected[i].code);
        EXPECT_EQ(calls[i].modal, expected[i].modal);
        EXPECT_EQ(calls[i].arguments, expected[i].arguments);
        // A method gets its code in the in-out word; constructors and the closed
        // query get scratch cells.
        if (calls[i].code >= METHOD_CODE_BASE && calls[i].code < CONSTRUCTOR_CODE_BASE) {
            EXPECT_EQ(calls[i].inOutWord, calls[i].code);
        }
    }
}

// The browser of the forwarding rows: besides its window, document and history, an
// opener window, a document without a window ("lonely"), a form in the document and
// the window's location. The host answers setTimeout with timer 42 and prompt with
// the text "typed".
struct ForwardingPage {
    TestBrowser browser;
    Value *opener = browser.create(0, OTHER_WINDOW);
    Value *lonely = browser.create(1, LONELY_DOCUMENT);
    Value *location = browser.create(29, LOCATION);

    ForwardingPage() {
        makeGlobal(browser);
        browser.objects[{WINDOW, OPENER}] = opener;
        browser.objects[{WINDOW, LOCATION_PROPERTY}] = location;
        putOnGlobal(browser.window, "lonely", lonely);
        EXPECT_NE(JS_AddObjectIdx(browser.document, FORMS, 10, 0, FORM, nullptr), nullptr);
        browser.timerNumber = 42;
        browser.promptAnswer = "typed";
    }
};

}  // namespace

TEST_F(Calls, HostMethodsReachTheHostWithTheirHandlesAndArguments) {
    struct ForwardCase {
        const char *source;
        int32_t status;
        const char *finalText;  // null: the result cell stays empty
        std::vector<ExpectedCall> calls;
        std::string output;     // what document.write and writeln wrote
    };
    const ForwardCase cases[] = {
        {"alert('hi'); 1", DONE, "1", {{WINDOW, WINDOW, 1000, true, {"hi"}}}, ""},
        // Not a window: the call goes to the context's global object.
        {"o.m = alert; o.m('hi'); 1", DONE, "1", {{WINDOW, WINDOW, 1000, true, {"hi"}}}, ""},
        // The host answered nothing: the call yields no value.
        {"self.alert(1, 'b')", DONE, nullptr, {{WINDOW, WINDOW, 1000, true, {"1", "b"}}}, ""},
        {"typeof window.alert()", DONE, "'undefined'", {{WINDOW, WINDOW, 1000, true, {}}}, ""},
        // Another window's method runs against that window.
        {"opener.alert('there'); 1", DONE, "1", {{OTHER_WINDOW, OTHER_WINDOW, 1000, true, {"there"}}}, ""},
        {"confirm('sure?')", FALSE_, "false", {{WINDOW, WINDOW, 1004, true, {"sure?"}}}, ""},
        {"setTimeout('go()', 10)", DONE, "42", {{WINDOW, WINDOW, 1009, false, {"go()", "10"}}}, ""},
        {"prompt('name?', 'anon')", DONE, "'typed'", {{WINDOW, WINDOW, 1007, true, {"name?", "anon"}}}, ""},
        {"closed", FALSE_, "false", {{WINDOW, 0, WINDOW_CLOSED_QUERY, false, {}}}, ""},
        // The document group passes the document's window.
        {"document.write('a', 1); document.writeln('b')", DONE, nullptr,
         {{DOCUMENT, WINDOW, 1020, false, {"a", "1"}}, {DOCUMENT, WINDOW, 1021, false, {"b"}}}, "a1b\n"},
        {"document.open(); document.clear(); document.close(); 1", DONE, "1",
         {{DOCUMENT, WINDOW, 1019, false, {}}, {DOCUMENT, WINDOW, 1017, false, {}}, {DOCUMENT, WINDOW, 1018, false, {}}},
         ""},
        // A document without a window stands for itself.
        {"lonely.writeln('x')", DONE, nullptr, {{LONELY_DOCUMENT, LONELY_DOCUMENT, 1021, false, {"x"}}}, "x\n"},
        // write needs a document as its receiver.
        {"o.w = document.write; o.w('x'); 1", DONE, "1", {}, ""},
        {"document.write('hi'.bold())", DONE, nullptr, {{DOCUMENT, WINDOW, 1020, false, {"<B>hi</B>"}}}, "<B>hi</B>"},
        // A script toString that returns gives its value; one that does not leaves the
        // object itself. Other functions receive the object.
        {"function t() { return 'T' } function u() { 1 } p = new Object(); p.toString = t; "
         "q = new Object(); q.toString = u; document.write(p, 5, q)",
         DONE, nullptr, {{DOCUMENT, WINDOW, 1020, false, {"T", "5", "object"}}}, "T5object"},
        {"function t() { return 'T' } function id(a) { return a } p = new Object(); p.toString = t; id(p) == p",
         TRUE_, "true", {}, ""},
        {"p = new Object(); p.toString = new Function('this.toString = 0; return \"gone\"'); document.write(p); 1",
         DONE, "1", {{DOCUMENT, WINDOW, 1020, false, {"gone"}}}, "gone"},
        // The element group: go passes the global object's handle, the others 0.
        {"history.go(-1); history.back(); history.forward(); history.length", DONE, "2",
         {{HISTORY, WINDOW, 1109, false, {"-1"}}, {HISTORY, 0, 1107, false, {}}, {HISTORY, 0, 1108, false, {}}}, ""},
        {"document.forms[0].submit(); document.forms[0].reset(); 1", DONE, "1",
         {{FORM, 0, 1085, false, {}}, {FORM, 0, 1084, false, {}}}, ""},
        {"location.reload(true); location.replace('u'); 1", DONE, "1",
         {{LOCATION, 0, 1102, false, {"true"}}, {LOCATION, 0, 1103, false, {"u"}}}, ""},
        // Image instances are the host's: the global object's handle twice.
        {"i = new Image(1, 2); typeof i + i.width", DONE, "'objectnull'", {{WINDOW, WINDOW, 2027, false, {"1", "2"}}},
         ""},
    };
    for (const ForwardCase &row : cases) {
        SCOPED_TRACE(row.source);
        ForwardingPage page;
        ScriptRun run = page.browser.run(row.source);
        expectRun(run, {row.source, row.status, row.finalText, {}});
        expectCalls(page.browser.calls, row.calls);
        EXPECT_EQ(page.browser.output, row.output);
        EXPECT_FALSE(engine.modalCallActive);
    }
}

TEST_F(Calls, ConfirmAndPromptAnswerWhatTheHostGave) {
    TestBrowser browser;
    browser.confirmAnswer = true;
    EXPECT_EQ(browser.run("confirm('sure?')").status, TRUE_);
    browser.confirmAnswer = false;
    EXPECT_EQ(browser.run("confirm('sure?')").status, STATUS_FINISHED_FALSE);

    // A cancelled prompt (0 in the in-out word) answers what the callback answered.
    Held answer(newString("fallback"));
    browser.promptAnswer = nullptr;
    EXPECT_EQ(browser.run("typeof prompt('name?')").finalText, "'undefined'");
    browser.methodAnswer = answer.get();
    EXPECT_EQ(browser.run("prompt('name?')").finalText, "'fallback'");
    browser.promptAnswer = "entered";
    EXPECT_EQ(browser.run("prompt('name?')").finalText, "'entered'");
}

TEST_F(Calls, ModalMethodsHoldEveryEvaluationWhileTheHostHasThem) {
    TestBrowser browser;
    int32_t status = 0;
    Script *script = testhost::loadScript("n = 1", status);
    ASSERT_NE(script, nullptr);
    browser.nestedContext = JS_CreateEvalContext(browser.window, script, nullptr, nullptr);
    ASSERT_NE(browser.nestedContext, nullptr);
    browser.promptAnswer = "typed";

    ScriptRun run = browser.run("alert('a'); confirm('b'); prompt('c'); setTimeout('d', 1); document.write('e'); 1");
    EXPECT_EQ(run.finalText, "1");
    EXPECT_TRUE(run.reports.empty()) << testing::PrintToString(run.reports);
    const std::vector<int32_t> codes = {1000, 1004, 1007, 1009, 1020};
    ASSERT_EQ(browser.callCodes(), codes);
    for (const HostCall &call : browser.calls) {
        SCOPED_TRACE(call.code);
        bool modal = call.code == 1000 || call.code == 1004 || call.code == 1007;
        EXPECT_EQ(call.modal, modal);
        // Another context runs from inside a host call, unless a modal one is open.
        EXPECT_EQ(call.nestedStatus, modal ? STATUS_PAUSED : STATUS_FINISHED);
    }
    EXPECT_FALSE(engine.modalCallActive);
    JS_DeleteEvalContext(browser.nestedContext);
    browser.nestedContext = nullptr;
    JS_DeleteScript(script);
}

TEST_F(Calls, ElementMethodsAndAssignGoToTheirReceiver) {
    ForwardingPage page;
    TestBrowser &browser = page.browser;
    ScriptRun run = browser.run("document.forms[0].submit(1); history.go(-1); typeof o.assign('u')");
    EXPECT_EQ(run.finalText, "'undefined'");  // assign acts on a location only
    ASSERT_EQ(browser.calls.size(), 2u);
    // The word after the in-out word holds the second handle as it was passed.
    EXPECT_EQ(browser.calls[0].outWord, 0);
    EXPECT_EQ(browser.calls[1].outWord, WINDOW);
    EXPECT_TRUE(browser.writes.empty());

    run = browser.run("location.assign('http://next/')");
    EXPECT_EQ(run.finalText, "'http://next/'");  // the text the host answered
    ASSERT_EQ(browser.writes.size(), 1u);
    EXPECT_EQ(browser.writes[0].hostHandle, LOCATION);
    EXPECT_EQ(browser.writes[0].propertyCode, LOCATION_PROPERTY);
    EXPECT_EQ(browser.writes[0].typeNumber, 0);
    EXPECT_EQ(browser.writes[0].text, "http://next/");
    EXPECT_EQ(browser.writes[0].object, nullptr);
    EXPECT_EQ(browser.writes[0].assignOperator, KIND_ASSIGN);
}

TEST_F(Calls, AFunctionOfAnotherWindowRunsAgainstThatWindowUntilItReturns) {
    TestBrowser browser;
    Value *other = browser.create(0, OTHER_WINDOW);
    browser.objects[{WINDOW, OPENER}] = other;
    ScriptRun defined = runScript(
        "seen = 'other'; function f() { x = seen; return seen } function h() { alert('from h') } "
        "function bad() { zz() }",
        other);
    ASSERT_EQ(defined.status, DONE);

    ScriptRun run = browser.run(
        "seen = 'main'; r = opener.f(); k = opener.f; s = k(); opener.h(); alert('back'); "
        "function g() { return seen } opener.g = g; "
        "r + '/' + s + '/' + seen + '/' + opener.x + '/' + typeof x + '/' + opener.g()");
    EXPECT_EQ(run.status, DONE);
    EXPECT_TRUE(run.reports.empty()) << testing::PrintToString(run.reports);
    // f's names are the other window's, also when called without a receiver; after
    // the call the script's own names are back. A function keeps its own window
    // whatever window it is called on.
    EXPECT_EQ(run.finalText, "'other/other/main/other/null/main'");
    expectCalls(browser.calls, {{OTHER_WINDOW, OTHER_WINDOW, 1000, true, {"from h"}}, {WINDOW, WINDOW, 1000, true, {"back"}}});

    // An error inside is reported against the window the function runs in.
    run = browser.run("opener.bad()");
    EXPECT_EQ(run.reports, (std::vector<std::string>{"1001 zz()"}));
    ASSERT_EQ(testhost::receivedReports().size(), 1u);
    EXPECT_EQ(testhost::receivedReports()[0].hostHandle, OTHER_WINDOW);
    run = browser.run("zz()");
    ASSERT_EQ(testhost::receivedReports().size(), 1u);
    EXPECT_EQ(testhost::receivedReports()[0].hostHandle, WINDOW);
}

// The typical event of a page, end to end: the host makes a window and its document,
// loads the script, makes a context on the window and evaluates it.
TEST_F(Calls, DocumentWriteOfABoldTextReachesTheHostAsOneCall) {
    TestBrowser browser;
    const char source[] = "document.write(\"hi\".bold())";
    Script *script = JS_CreateScript(0);
    const char *cursor = source;
    ASSERT_EQ(JS_LoadScript(script, &cursor, source + strlen(source), 0), STATUS_COMPLETE);
    EvalContext *context = JS_CreateEvalContext(browser.window, script, nullptr, nullptr);
    ASSERT_NE(context, nullptr);

    Value *cell = nullptr;
    EXPECT_EQ(JS_Evaluate(context, &cell), STATUS_FINISHED);
    EXPECT_EQ(cell, nullptr);  // the host answered null
    expectCalls(browser.calls, {{DOCUMENT, WINDOW, 1020, false, {"<B>hi</B>"}}});
    EXPECT_EQ(browser.output, "<B>hi</B>");

    // Evaluated again, the script runs again; the final value is what the host's
    // callback answered, a boolean finishing true.
    Held answer(newString("written"));
    browser.methodAnswer = answer.get();
    EXPECT_EQ(JS_Evaluate(context, &cell), STATUS_FINISHED);
    EXPECT_EQ(cell, answer.get());
    testhost::releaseHostCount(cell);
    cell = nullptr;
    browser.methodAnswer = sharedBoolean(true);
    EXPECT_EQ(JS_Evaluate(context, &cell), STATUS_FINISHED_TRUE);
    EXPECT_EQ(cell, sharedBoolean(true));
    testhost::releaseHostCount(cell);
    EXPECT_EQ(browser.calls.size(), 3u);
    EXPECT_EQ(browser.output, "<B>hi</B><B>hi</B><B>hi</B>");
    EXPECT_TRUE(testhost::receivedReports().empty());

    JS_DeleteEvalContext(context);
    JS_DeleteScript(script);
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

TEST_F(Calls, AFunctionOfADiscardedTreeHasNoBodyAndNoText) {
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
