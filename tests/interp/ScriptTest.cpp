// Script-level behaviour: each row is a source text run on a fresh window, the global
// object a browser host gives its scripts, through the test browser, with the status,
// the final value and the reports the host received. The window carries a few values
// made in C++ (see makeGlobal); everything else it answers itself.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "api/Engine.h"
#include "core/ArrayObject.h"
#include "core/ObjectValue.h"
#include "core/StringValue.h"
#include "core/Value.h"
#include "platform/Runtime.h"
#include "support/Environment.h"
#include "support/TestHost.h"

namespace {

using testhost::Held;
using testhost::putOnGlobal;
using testhost::runScript;
using testhost::ScriptCase;
using testhost::ScriptRun;
using testhost::TestBrowser;
using testsupport::EnvironmentGuard;
using namespace testhost::rowstatus;

// o: a plain object with x = 5, a = 'A', b = 'B' in that order; p: another plain
// object with no properties; t: an object to store through; arr: an empty array;
// undef: the undefined value; n0: the number 0.
Value *makeGlobal(TestBrowser &browser) {
    Value *window = browser.window;
    Held o(newObject());
    {
        Held five(newNumber(5));
        o->putProperty("x", five.get(), KIND_ASSIGN, true);
    }
    o->putProperty("a", newString("A"), KIND_ASSIGN, true);
    o->putProperty("b", newString("B"), KIND_ASSIGN, true);
    putOnGlobal(window, "o", o.get());
    putOnGlobal(window, "p", newObject());
    putOnGlobal(window, "t", newObject());
    putOnGlobal(window, "arr", newArray());
    putOnGlobal(window, "undef", sharedUndefined());
    putOnGlobal(window, "n0", newNumber(0));
    return window;
}

void runCases(const ScriptCase *cases, size_t count) { testhost::runScriptRows(cases, count, makeGlobal); }

}  // namespace

class Scripts : public testhost::ScriptHostTest {};

TEST_F(Scripts, CompoundAssignmentConvertsByTheOldValue) {
    const ScriptCase cases[] = {
        {"x = '5'; x -= '2'", DONE, "3", {}},
        {"x = '5'; x += '2'", DONE, "'52'", {}},
        {"x = '5'; x += 2", DONE, "'52'", {}},
        {"x = 7; x += true", DONE, "8", {}},
        {"x = 7; x -= true; x", DONE, "6", {}},
        {"x = 1.5; x %= 1", DONE, "0", {}},
        {"x = -7; x %= 2", DONE, "-1", {}},
        {"x = 5; x %= 0", DONE, "NaN", {}},
        {"x = 5; x %= 0.5; x", DONE, "NaN", {}},
        {"x = -2147483648; x %= -1", DONE, "0", {}},
        {"x = 1; x <<= 33", DONE, "2", {}},
        {"x = -8; x >>= 1", DONE, "-4", {}},
        {"x = -1; x >>>= 28", DONE, "15", {}},
        {"x = -1; x >>>= 0; x", DONE, "4294967295", {}},
        {"x = 6; x &= 3", DONE, "2", {}},
        {"x = 6; x |= 3", DONE, "7", {}},
        {"x = 6; x ^= 3", DONE, "5", {}},
        {"x = 6; x *= 2; x /= 4", DONE, "3", {}},
        {"x = 1; y = x += 2; y + x", DONE, "6", {}},
        // A name that exists nowhere takes only a plain assignment.
        {"x += 1", FAILED, nullptr, {"1001 x+=1"}},
        {"x = null; x += 1", FAILED, nullptr, {"1001 x+=1"}},
        {"x = undef; x -= 1", FAILED, nullptr, {"1001 x-=1"}},
        {"x = 'a'; x -= 1", FAILED, nullptr, {"1001 x-=1"}},
        {"x = 1; x", DONE, "1", {}},
    };
    runCases(cases, std::size(cases));
}

// Operators of numbers over literals and names are computed at once where every read
// is sure to do nothing but answer (a call's arguments, a variable read before);
// whatever else they meet is left to their frames. Each row must give what the frames
// give; most read parameters, which are computed at once from the first pass on.
TEST_F(Scripts, OperatorsOfNumbersAnswerAsTheirFramesDo) {
    const ScriptCase cases[] = {
        {"function f(a, b) { return a - b * 3 + -a % b } f(7, 2)", DONE, "0", {}},
        {"function f(a, b) { return (a << b) + (a >>> 1) * 100 + (-a >> 1) * 1000 + (a ^ b) * 10000 } f(7, 2)", DONE,
         "46328", {}},
        {"function f(a, b) { return '' + (a < b) + (a >= b) + (a == 1) + (a != 1) } f(1, 2)", DONE,
         "'truefalsetruefalse'", {}},
        // A text, a NaN cell, a zero divisor, an unmarked NaN double, a truth value, null.
        {"function f(s, a) { return (s + a) + (a + s) } f('x', 1)", DONE, "'x11x'", {}},
        {"function f(n) { return '' + (n != n) + (n < 1) + (n + 1) } f(7 / 0)", DONE, "'truefalseNaN'", {}},
        {"function f(b, z) { return b / z + 1 } f(2, 0)", DONE, "NaN", {}},
        {"function f(big) { return '' + (big * 10 - big * 10) } f(1e308)", DONE, "'-1.#IND'", {}},
        {"function f(t) { return t + 1 } f(true)", DONE, "2", {}},
        {"function f(a, k) { return (~k & 15) + ~a * 2 } '' + f(5, 37) + f(7 / 0, 1) + f(2.7, -3.5)", DONE,
         "'-2NaN-4'", {}},
        {"function g(x) { return ~(x * 1e308 * 10 - x * 1e308 * 10) } g(1) + g(1)", DONE, "4294967294", {}},
        {"function f(u) { return nothere * 2 + u * 1 } f(undef)", DONE, "-2147483648", {}},  // undefined has the no-number mark
        // One node met with numbers, then a text, then numbers again.
        {"function add(x, y) { return x + y } add(1, 2) + add('a', 2) + add(3, 4)", DONE, "'3a27'", {}},
        // The arguments object's length, a fresh number at each read, left to the frames.
        {"function n(a, b) { return length * 10 + a + 7 } function m(a) { return Math.max(length, a) }"
         " s = 0; for (i = 0; i < 3; i++) s = s + n(1, 2) + m(i); s", DONE, "27", {}},
        // Who answers a name first: the call's this, its variables and arguments, a with object.
        {"x = 1; function m() { return x + 1 } o.m = m; m() + m() + o.m() * 10", DONE, "64", {}},
        {"x = 100; function g(x) { var y = x * 2; return y - x } g(5)", DONE, "5", {}},
        {"x = 1; r = 0; for (i = 0; i < 2; i++) with (o) r = r + x * 2; r", DONE, "20", {}},
        {"q = 0; for (i = 0; i < 20; i++) q = q + i * 3 - i % 4; q", DONE, "540", {}},
        // Past the largest subtree and the deepest chain taken: left to the frames.
        {"function f(a) { return a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a+a }"
         " f(1) + f(2)", DONE, "120", {}},
        {"function f(a) { return -(-(-(-(-(-(-(-(-(-(-(-(-(-(a)))))))))))))) * (1 - (1 - (1 - (1 - (1 - (1 - (1 - (1 - a)))))))) }"
         " f(3) + f(3)", DONE, "18", {}},
    };
    runCases(cases, std::size(cases));
}

// Argument lists of such operators and of leaves are bound at once in the same way.
TEST_F(Scripts, ArgumentListsBindAsTheirFramesDo) {
    const ScriptCase cases[] = {
        {"function f(a, b, c) { return '' + a + b + c } f(1, 'x', n0 - 1) + f(null, false, 0x10)", DONE,
         "'1x-1nullfalse16'", {}},
        {"function g(a, b) { return '' + a + b } g(1) + '/' + g(1, 2, 3)", DONE, "'1null/12'", {}},
        {"function k(a) { return k.arguments.length * 10 + k.arguments[2] } k(1, 2, 3)", DONE, "33", {}},
        {"function h(t) { return t == window } h(this)", TRUE_, "true", {}},
        {"s = 'q'; function f(a, b) { return a + b } f(s + 1, -n0) + f(1, 2)", DONE, "'q103'", {}},
        {"function r(a) { return a * 2 } t = 0; for (i = 0; i < 10; i++) t = t + r(i) + r(1); t", DONE, "110", {}},
        {"nofn(1, 2)", FAILED, nullptr, {"1001 nofn(1,2)"}},
        {"function n(a, b, c, d, e, f, g, h, i) { return a + i } n(1, 2, 3, 4, 5, 6, 7, 8, 9) + n(1, 2, 3, 4, 5, 6, 7, 8, 9)",
         DONE, "20", {}},
    };
    runCases(cases, std::size(cases));
}

// Calls of Math's number functions inside such operators, or as their own value, are
// computed at once where the name reads at once and the member read is the one a
// call of Math makes; any other callee, argument or count is left to the frames.
TEST_F(Scripts, CallsOfNumberFunctionsAnswerAsTheirFramesDo) {
    const ScriptCase cases[] = {
        {"function f(x) { return Math.sqrt(x) + Math.max(x, 3) * 2 - Math.floor(x / 3) } f(16) + f(9)", DONE, "49", {}},
        // Not-a-number, the infinities, rounding and a signed zero as the C functions give them.
        {"function g(x) { return '' + Math.sqrt(x) + Math.log(x + 1) + Math.pow(2, 1024) * x + Math.round(x - 0.5) +"
         " Math.min(x, -0) } g(-1)", DONE, "'-1.#IND-1.#INF-1.#INF-1-1'", {}},
        // More or fewer arguments than the function takes.
        {"'' + Math.max(1, 2, 3) + Math.sqrt() + Math.sqrt(4, 9) + Math.max(5)", DONE, "'2undefined2undefined'", {}},
        // Math under another name, a parameter named Math, a with object's Math.
        {"function dbl(x) { return x * 2 } t.sqrt = dbl; t.Math = t; M = Math;"
         " function h(Math) { return Math.sqrt(9) + 1 } r = '' + M.sqrt(16) + h(t); with (t) r = r + Math.sqrt(25); r",
         DONE, "'41950'", {}},
        // A function's own member of a Math function's name.
        {"function dbl(x) { return x * 2 } function F() {} F.sqrt = dbl; F.sqrt(3) + 1", DONE, "7", {}},
        // A marked NaN, a text and null as arguments; new of a Math function.
        {"n = Number.NaN; s = '7.5'; '' + (Math.floor(n) + 1) + Math.floor(s) + Math.abs(null) + typeof new Math.sqrt(4)",
         DONE, "'NaN70object'", {}},
    };
    runCases(cases, std::size(cases));
}

// A call by name of a function whose body is ifs and returns of such values runs at
// once where it reads nothing but its plain parameters; whatever else it meets leaves
// it to its frames. A returned parameter is the argument's own value, as the frames
// hand it up.
TEST_F(Scripts, CallsRunAtOnceAnswerAsTheirFramesDo) {
    // Each runs twice: the first read of a function's name fills its cache.
    const ScriptCase cases[] = {
        {"function c(v, lo, hi) { if (v < lo) return lo; if (v > hi) return hi; return v } for (i = 0; i < 2; i++)"
         " r = '' + c(1, 2, 9) + c(5, 2, 9) + c(12, 2, 9) + c('5', 1, 9) + c(5) + c(5, 1, 2, 3) + c(null, 1, 2); r",
         DONE, "'2595null21'", {}},
        {"function id(x) { if (x > 0) return x; return 0 } for (i = 0; i < 2; i++) { y = 5; z = id(y); z++; w = 2.5;"
         " v = id(w); v += 1 } '' + y + z + w + v", DONE, "'562.53.5'", {}},
        // Parameters of one name, or named as the arguments object's own; a global, this.
        {"function d(a, a) { return a } function l(length) { return length } function j(join) { return join }"
         " for (i = 0; i < 2; i++) r = '' + d(1, 2) + l(3) + typeof j(4); r", DONE, "'10function'", {}},
        {"y = 5; function g(a) { return a + y } function t(a) { return this } for (i = 0; i < 2; i++)"
         " r = '' + g(1) + typeof t(1); r", DONE, "'6object'", {}},
        // Variables of its own, no parameters, a bare return, a body that runs out, an else.
        {"function v(a) { var b = a; return b } function n() { return 8 } function b(a) { if (a) return; return 1 }"
         " function r(a) { if (a > 1) return 2 } function e(a) { if (a > 1) return 2; else return 3 }"
         " for (i = 0; i < 2; i++) x = '' + v(7) + n() + b(1) + b(0) + r(1) + r(5) + e(1) + e(5); x", DONE,
         "'78undefined1undefined232'", {}},
        {"function s(a, b) { return a } function q(a) { return a * 1e308 * 10 - a * 1e308 * 10 }"
         " for (i = 0; i < 2; i++) r = '' + s('x', 'y') + s(true, 1) + q(1) + s(7 / 0, 1); r", DONE,
         "'xtrue-1.#INDNaN'", {}},
        {"function c(v, lo) { if (v < lo) return lo; return v } function O() { this.c = c } o = new O();"
         " for (i = 0; i < 2; i++) r = '' + o.c(5, 6) + (new c(1, 2).constructor == c); r", DONE, "'6false'", {}},
        // Bodies that go on in their frames past the leading statements, from the bound arguments.
        {"function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2) }"
         " function tak(x, y, z) { if (y >= x) return z; return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y)) }"
         " function h(a, b, c) { if (a > 100) return a; document.write(''); return '' + a + b + c }"
         " function g(a) { if (a == 'x') return 1; return a + 1 }"
         " for (k = 0; k < 2; k++) r = '' + fib(15) + tak(12, 8, 4) + h(1, 'x', 3) + h(200, 0, 0) + g('x') + g(2) + g('y'); r",
         DONE, "'61051x320013y1'", {}},
    };
    runCases(cases, std::size(cases));
}

// A recursion whose bodies are ifs and returns over numbers, truth values and calls by
// name runs whole at once, over as many slices as it takes; whatever else it meets
// (another value, another callee, a name the call's scopes answer, the call depth
// limit, tests/api/HostilePagesTest.cpp) leaves it to its frames, which give what they
// always gave. Each first runs once, so that the names' caches are filled.
TEST_F(Scripts, RecursionsRunAtOnceAnswerAsTheirFramesDo) {
    const ScriptCase cases[] = {
        {"function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2) } fib(2); fib(18)", DONE, "2584", {}},
        {"function tak(x, y, z) { if (y >= x) return z; return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y)) }"
         " tak(2, 1, 0); tak(18, 12, 6)", DONE, "7", {}},
        {"function ack(m, n) { if (m == 0) return n + 1; if (n == 0) return ack(m - 1, 1); return ack(m - 1, ack(m, n - 1)) }"
         " ack(0, 0); '' + ack(2, 3) + ack(3, 3)", DONE, "'961'", {}},
        {"function even(n) { if (n == 0) return true; return odd(n - 1) } function odd(n) { if (n == 0) return false;"
         " return even(n - 1) } even(1); '' + even(301) + odd(301) + even(true) + even(2.5 - 0.5)", DONE,
         "'falsetruefalsetrue'", {}},
        {"function g(n) { if (n > 0) return -g(-n + 1) * 2 % 7 | 1; else return ~n ^ 5 } g(0); '' + g(9) + (g(3) >= 1)",
         DONE, "'-3false'", {}},
        // Values it does not take: a zero divisor, an unmarked NaN, a text, null (an
// unmarked NaN is a number, and goes on as one).
        {"function z(n) { if (n < 1) return n / 0; return z(n - 1) + 1 } function q(n) { if (n < 1) return 1e308 * 10 -"
         " 1e308 * 10; return q(n - 1) + 1 } z(0); q(0); '' + z(3) + q(3) + z('3') + z(null)", DONE,
         "'NaN-1.#INDNaNNaN'", {}},
        // The callee is read again at each call: another function, then no function.
        {"function k(n) { if (n < 1) return 0; return k(n - 1) + h(n) } function h(n) { return n * 2 }"
         " function h3(n) { return n * 3 } k(40); x = k(30); h = h3; '' + x + ',' + k(30)", DONE, "'930,1395'", {}},
        {"function k(n) { if (n < 1) return 0; return k(n - 1) + h(n) } function h(n) { return n * 2 }"
         " k(1); x = k(30); h = 5; k(3)", FAILED, nullptr, {"1001 h(n)"}},
        // Fewer or more arguments than parameters, a callee named by a parameter or by
        // the arguments object, a body that runs out.
        {"function s(n, m) { if (n < 1) return m; return s(n - 1) } function t(n) { if (n < 1) return 0;"
         " return t(n - 1, 5) + 1 } function u(n) { if (n < 1) return n; if (n > 5) return 0 } function w(n) {"
         " if (n > 1) return w(n - 1) + u(n) } s(0, 0); t(0); u(0); '' + s(3, 2) + t(3) + w(3)", DONE,
         "'null3-6442450944'", {}},
        {"function p(n, p) { if (n < 1) return 0; return p(n - 1, p) + 1 } p(0, 0); p(3, 4)", FAILED, nullptr,
         {"1001 p(n-1,p)"}},
        {"function join(n) { if (n < 1) return 0; return join(n - 1) + 1 } join(0); join(5)", DONE, "-2147483647", {}},
        // Called with a with object as this.
        {"function w(n) { if (n < 1) return 0; return w(n - 1) + 1 } w(0); r = w(3); with (o) r = r + w(3) * 10; r",
         DONE, "33", {}},
    };
    runCases(cases, std::size(cases));
}

// A return of nothing, a leaf or such an operator unwinds as its frame would.
TEST_F(Scripts, AReturnReachesItsCallThroughEveryFrameBetween) {
    const ScriptCase cases[] = {
        {"function a(x) { with (x) { while (1) { return 7 } } } a(o) + a(o)", DONE, "14", {}},
        {"function b() { return } typeof b()", DONE, "'undefined'", {}},
        {"function c(n) { if (n < 1) return n; return c(n - 1) + 1 } c(5)", DONE, "5", {}},
        {"function e(s) { return s } e('x') + e(this == window) + e(null)", DONE, "'xtruenull'", {}},
        {"function T() { this.v = 3; return 7 } t = new T(); t.v", DONE, "3", {}},
        {"function f(i) { for (;;) { if (i > 2) return i * 10; i++ } } f(0) + f(5)", DONE, "80", {}},
        // An if whose branch is none or such a return runs at once; any other branch
        // leaves it to its frame, for good after a few times.
        {"function g(n) { if (n > 0) return 1; else return -1 } g(3) * 10 + g(-3)", DONE, "9", {}},
        {"function k(n) { if (n) return 'a'; else { return 'b' } } k(1) + k(0) + k(1) + k(0)", DONE, "'abab'", {}},
        {"function h(n) { var r = 0; if (n > 0) { r = 5 } if (n < 0) return -1; return r }"
         " h(1) + h(0) + h(1) + h(1) + h(1) + h(1) + h(-1)", DONE, "24", {}},
    };
    runCases(cases, std::size(cases));
}

// A function's method called through a dot: the call takes what the member read.
TEST_F(Scripts, AFunctionsMethodIsCalledWithTheObjectItWasReadFrom) {
    const ScriptCase cases[] = {
        {"function h(a) { return a * 3 } function f() {} f.g = h; f.g(2) + Math.max(3, 9)", DONE, "15", {}},
        {"function h(a) { return a * 3 } function sf(n) { sf.k = h; return sf.k(n) } sf(4)", DONE, "12", {}},
        {"Math.nosuch(1)", FAILED, nullptr, {"1001 Math.nosuch"}},
        {"function f() {} f.length(1)", FAILED, nullptr, {"1001 f.length(1)"}},
        {"Math.PI(1)", FAILED, nullptr, {"1001 Math.PI(1)"}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(Scripts, IncrementsAnswerTheOldOrTheNewValue) {
    const ScriptCase cases[] = {
        {"x = 7; x++", DONE, "7", {}},
        {"x = 7; x++; x", DONE, "8", {}},
        {"x = 7; ++x", DONE, "8", {}},
        {"x = 7; x--", DONE, "7", {}},
        {"x = 7; x--; x", DONE, "6", {}},
        {"x = 7; --x", DONE, "6", {}},
        {"x = 7; y = x++; y + x * 10", DONE, "87", {}},
        {"x = '7'; x++; x", DONE, "8", {}},
        {"t.n = 1; t.n++; t.n", DONE, "2", {}},
        {"arr[0] = 1; arr[0]++", DONE, "1", {}},
        {"arr[0] = 1; ++arr[0]; arr[0]", DONE, "2", {}},
        {"zz++", FAILED, nullptr, {"1001 zz++"}},
        {"t.m++", FAILED, nullptr, {"1001 t.m++"}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(Scripts, ArithmeticQuirks) {
    const ScriptCase cases[] = {
        {"'1' + 2", DONE, "'12'", {}},
        {"1 + '2'", DONE, "'12'", {}},
        {"true + 1", DONE, "2", {}},
        {"'a' + 7 / 0", DONE, "'aNaN'", {}},
        {"7 / 0", DONE, "NaN", {}},   // deliberate: no infinities
        // Assignment operators, methods and large literals do make infinities and NaN
        // doubles; their texts are the original platform's.
        {"x = 5; x /= 0; '' + x", DONE, "'1.#INF'", {}},
        {"x = -5; x /= 0", DONE, "-1.#INF", {}},
        {"'' + Math.log(0)", DONE, "'-1.#INF'", {}},
        {"y = 0; y /= 0; '' + y", DONE, "'-1.#IND'", {}},
        {"'' + Math.sqrt(-1)", DONE, "'-1.#IND'", {}},
        {"Number.POSITIVE_INFINITY + '/' + Number.NEGATIVE_INFINITY", DONE, "'1.#INF/-1.#INF'", {}},
        {"'' + 1e999", DONE, "'1.#INF'", {}},
        {"x = 5; x /= 0; x.length", DONE, "6", {}},
        {"arr[1e999] = 7; arr['1.#INF']", DONE, "7", {}},
        {"7 % 0", DONE, "NaN", {}},
        {"7 % 0.5", DONE, "NaN", {}},
        {"-7 % 2", DONE, "-1", {}},
        {"7 % -2", DONE, "1", {}},
        {"5.9 % 2", DONE, "1", {}},
        {"-2147483648 % -1", DONE, "0", {}},
        {"7 - '2'", DONE, "5", {}},
        {"-'3'", DONE, "-3", {}},
        {"2 * 3 + 4", DONE, "10", {}},
        {"1 - 2 - 3", DONE, "-4", {}},
        {"7 / 0 + 1", DONE, "NaN", {}},
        {"1 + 7 / 0", DONE, "NaN", {}},
        {"o + 1", DONE, "-2147483647", {}},  // an object's number is the no-number mark
        {"-1 >>> 28", DONE, "15", {}},
        {"-1 >>> 0", DONE, "4294967295", {}},
        {"16 >>> 2", DONE, "4", {}},
        {"1 << 33", DONE, "2", {}},
        {"1 << 31", DONE, "-2147483648", {}},
        {"-8 >> 1", DONE, "-4", {}},
        {"-1 >> 31", DONE, "-1", {}},
        {"5000000000 >> 0", DONE, "-2147483648", {}},
        {"6 & 3", DONE, "2", {}},
        {"6 | 3", DONE, "7", {}},
        {"6 ^ 3", DONE, "5", {}},
        {"~5", DONE, "-6", {}},
        {"~(7 / 0)", DONE, "NaN", {}},
        {"(7 / 0) & 1", DONE, "NaN", {}},
        {"0x10 + 010", DONE, "24", {}},
        {"0xFFFFFFFF", DONE, "4294967295", {}},
        {"1.5e1", DONE, "15", {}},
        {"'abc'.length", DONE, "3", {}},
        {"x = 12; x.length", DONE, "2", {}},
        {"z = null; z.y", FAILED, nullptr, {"1001 z.y"}},
        {"z = true; z.y", FAILED, nullptr, {"1001 z.y"}},
        {"void 1", DONE, nullptr, {}},
        {"x = void 1", FAILED, nullptr, {"1001 x="}},
    };
    runCases(cases, std::size(cases));
}

// An operator may write its result into an operand's cell when its frame holds the
// only count: every other holder of a cell (a variable, an element, an argument, the
// shared zero a negation starts from) must see it unchanged.
TEST_F(Scripts, OperatorResultsLeaveEveryOtherHolderOfAnOperandAlone) {
    const ScriptCase cases[] = {
        {"a = 5; b = a + 1; a", DONE, "5", {}},
        {"a = 5; b = 1 + a; '' + a + ',' + b", DONE, "'5,6'", {}},
        {"a = 5; b = a * a; '' + a + ',' + b", DONE, "'5,25'", {}},
        {"a = 2; b = (a + 1) * a; '' + a + ',' + b", DONE, "'2,6'", {}},
        {"x = 3; y = -x; z = -x; '' + y + ',' + z + ',' + (0 + 0)", DONE, "'-3,-3,0'", {}},
        {"arr[0] = 7; b = arr[0] - 1; '' + arr[0] + ',' + b", DONE, "'7,6'", {}},
        {"function f(n) { return n * 2 + 1 } a = 4; '' + f(a) + ',' + f(a) + ',' + a", DONE, "'9,9,4'", {}},
        {"function g(n) { return n - 1 } '' + g(10) + ',' + g(10)", DONE, "'9,9'", {}},
        {"(1 + 2) * (3 + 4) - (5 - 6)", DONE, "22", {}},
        {"s = 0; for (i = 0; i < 4; i++) s = s + i * 2 - i % 3; '' + s + ',' + i", DONE, "'9,4'", {}},
    };
    runCases(cases, std::size(cases));
}

// Two numbers compare without asking the general comparison, which must answer the
// same: a NaN double a computation leaves unmarked is unordered, taken as greater.
TEST_F(Scripts, AnUnmarkedNaNComparesAsUnorderedAndGreater) {
    const ScriptCase cases[] = {
        {"y = 0; y /= 0; y > 1", TRUE_, "true", {}},
        {"y = 0; y /= 0; y < 1", FALSE_, "false", {}},
        {"y = 0; y /= 0; 1 > y", TRUE_, "true", {}},
        {"y = 0; y /= 0; y == y", FALSE_, "false", {}},
        {"y = 0; y /= 0; y != y", TRUE_, "true", {}},
        {"y = 0; y /= 0; y >= y", TRUE_, "true", {}},
        {"n = 0 / 0; n >= n", FALSE_, "false", {}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(Scripts, ComparisonsAndLogicAlwaysGiveBooleans) {
    const ScriptCase cases[] = {
        {"n = 0 / 0; n != n", TRUE_, "true", {}},
        {"n = 0 / 0; n == n", FALSE_, "false", {}},
        {"n = 0 / 0; n < 1", FALSE_, "false", {}},
        {"null == undef", FALSE_, "false", {}},
        {"null == null", TRUE_, "true", {}},
        {"undef == undef", TRUE_, "true", {}},
        {"'10' < 9", FALSE_, "false", {}},
        {"9 < '10'", TRUE_, "true", {}},
        {"'10' > 9", TRUE_, "true", {}},
        {"'b' > 'a'", TRUE_, "true", {}},
        {"1 == true", TRUE_, "true", {}},
        {"2 >= 2", TRUE_, "true", {}},
        {"2 <= 1", FALSE_, "false", {}},
        {"o == p", FALSE_, "false", {}},
        {"o != p", TRUE_, "true", {}},
        {"o == o", TRUE_, "true", {}},
        {"o <= o", FALSE_, "false", {}},
        {"1 && 0", FALSE_, "false", {}},
        {"1 && 'x'", TRUE_, "true", {}},
        {"0 || 'x'", TRUE_, "true", {}},
        {"'' || 0", FALSE_, "false", {}},
        {"0 && zz.y", FALSE_, "false", {}},   // the right side is not evaluated
        {"1 || zz.y", TRUE_, "true", {}},
        {"!0", TRUE_, "true", {}},
        {"!'a'", FALSE_, "false", {}},
        // A NaN double a computation leaves unmarked is false like a marked one.
        {"!Math.sqrt(-1)", TRUE_, "true", {}},
        {"y = 0; y /= 0; !y", TRUE_, "true", {}},
        {"if (Math.sqrt(-1)) 5; else 6", DONE, "6", {}},
        {"Math.log(-1) ? 2 : 3", DONE, "3", {}},
        {"Math.sqrt(-1) || 0", FALSE_, "false", {}},
        {"i = 0; while (Math.sqrt(-1)) if (++i > 2) break; i", DONE, "0", {}},
        {"1 ? 2 : 3", DONE, "2", {}},
        {"0 ? 2 : 3", DONE, "3", {}},
        {"x = 1 < 2 ? 'y' : 'n'", DONE, "'y'", {}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(Scripts, NamesAndTypes) {
    const ScriptCase cases[] = {
        {"typeof zz", DONE, "'null'", {}},  // undeclared names read as null
        {"typeof null", DONE, "'null'", {}},
        {"typeof undef", DONE, "'undefined'", {}},
        {"typeof 1", DONE, "'number'", {}},
        {"typeof 'a'", DONE, "'string'", {}},
        {"typeof true", DONE, "'boolean'", {}},
        {"typeof o", DONE, "'object'", {}},
        {"function f() {}; typeof f", DONE, "'function'", {}},
        {"zz", DONE, nullptr, {}},
        {"this.q = 4; q", DONE, "4", {}},
        {"q = 4; this.q", DONE, "4", {}},
        {"x = 5; var x; x", DONE, "5", {}},
        {"var x; typeof x", DONE, "'null'", {}},
        {"var x = 3", DONE, "3", {}},
        {"var a = 1, b = 2; a + b", DONE, "3", {}},
        {"var a, b = 2, c; typeof a + b", DONE, "'null2'", {}},
        {"x = 1, 2", DONE, "2", {}},
        {"x = 1, 2; x", DONE, "1", {}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(Scripts, WithReadsThroughItsObjectButNeverStoresThere) {
    const ScriptCase cases[] = {
        {"with (o) { y = x }; y", DONE, "5", {}},
        {"with (o) { x = 1 }; o.x", DONE, "5", {}},
        {"with (o) { x = 1 }; x", DONE, "1", {}},
        {"x = 9; with (o) { y = x }; y", DONE, "5", {}},
        {"with (o) with (p) y = a + x; y", DONE, "'A5'", {}},
        {"with (o) x", DONE, nullptr, {}},
        {"with (zz) x", FAILED, nullptr, {"1001 "}},  // a with statement renders as nothing
        {"with (3) x", FAILED, nullptr, {"1001 "}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(Scripts, NestedWithAsksEachObjectInnermostFirst) {
    // q: x = 'Q' and no a. A name is looked for in the with objects from the
    // innermost out, an object met again further out asked again, up to the body of
    // the running call; thousands of levels, which pause the run, read the same.
    const ScriptCase cases[] = {
        {"q = new Object(); q.x = 'Q'; with (o) with (q) with (o) y = x; y", DONE, "5", {}},
        {"q = new Object(); q.x = 'Q'; with (q) with (o) with (o) with (p) y = x; y", DONE, "5", {}},
        {"q = new Object(); q.x = 'Q'; with (o) with (q) with (p) with (p) y = x + a; y", DONE, "'QA'", {}},
        {"q = new Object(); q.x = 'Q'; with (o) with (q) { with (o) y = x; z = x } y + z", DONE, "'5Q'", {}},
        // The caller's with objects are not asked; the innermost one is the call's this.
        {"function g() { with (p) return typeof b } q = new Object(); with (o) with (q) r = g(); r", DONE,
         "'null'", {}},
        {"function g() { with (p) return typeof x } with (o) r = g(); r", DONE, "'number'", {}},
        {"q = new Object(); q.x = 'Q'; s = ''\n"
         "for (i = 0; i < 5000; i++) s += i % 2 ? 'with (o) ' : 'with (q) '\n"
         "eval(s + 'with (q) y = x + a'); y",
         DONE, "'QA'", {}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(Scripts, AppendingToAStringLeavesEveryOtherHolderAlone) {
    // s += t may extend the string in place only where nothing else holds it.
    const ScriptCase cases[] = {
        {"s = 'ab'; t = s; s += 'c'; t + ' ' + s", DONE, "'ab abc'", {}},
        {"s = 'ab'; arr[0] = s; s += 'c'; arr[0] + ' ' + s", DONE, "'ab abc'", {}},
        {"s = 'ab'; s += s; s += s; s", DONE, "'abababab'", {}},
        {"s = 'ab'; t = (s += 'c'); s += 'd'; t + ' ' + s", DONE, "'abc abcd'", {}},
        {"function f(a) { s += 'x'; return a } s = 'ab'; f(s) + ' ' + s", DONE, "'ab abx'", {}},
        {"s = ''; for (i = 0; i < 3000; i++) { s += 'ab'; if (i == 1000) t = s } t.length + ' ' + s.length",
         DONE, "'2002 6000'", {}},
        {"s = 'n'; s += 1; s += 2.5; s += true; s += null; s", DONE, "'n12.5truenull'", {}},
        {"o.a += 'x'; o.a += 'y'; o.a", DONE, "'Axy'", {}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(Scripts, AChainOfAdditionsLeavesEveryOtherHolderOfItsTextsAlone) {
    // s + t may append to s in place only where its frame holds the only count: a text
    // a variable, an element, an assignment or a call's caller also holds stays as it
    // was, and every piece reads as a join would.
    const ScriptCase cases[] = {
        {"s = 'ab'; t = s + 'c' + 'd'; s + ' ' + t", DONE, "'ab abcd'", {}},
        {"s = 'a' + 'b'; t = s + 'c' + 'd'; u = t + 'e'; s + ' ' + t + ' ' + u", DONE, "'ab abcd abcde'", {}},
        {"t = (s = 'a' + 'b') + 'c' + 'd'; s + ' ' + t", DONE, "'ab abcd'", {}},
        {"function f() { g = 'x' + 'y'; return g } t = f() + 'z' + 'w'; g + ' ' + t", DONE, "'xy xyzw'", {}},
        {"arr[0] = 'p' + 'q'; t = arr[0] + 'r' + 's'; arr[0] + ' ' + t", DONE, "'pq pqrs'", {}},
        {"s = 'ab'; t = s + s + s + s; s + ' ' + t", DONE, "'ab abababab'", {}},
        {"t = 'a' + 1 + 2.5 + true + null + 'z'; t", DONE, "'a12.5truenullz'", {}},
        {"t = 1 + 2 + 'x' + 3 + 4; t", DONE, "'3x34'", {}},
        {"t = 'a' + ''; u = t + '' + 'b'; t + ' ' + u", DONE, "'a ab'", {}},
        {"p = 'abcdefghijklmnopqrstuvwxyz0123456789'; t = 'a' + 'b' + p + p + 'c'; t.length + ' ' + t.substring(36, 42)",
         DONE, "'75 89abcd'", {}},
        {"s = ''; for (i = 0; i < 3000; i++) { s = s + 'a' + 'b'; if (i == 1000) t = s } t.length + ' ' + s.length",
         DONE, "'2002 6000'", {}},
        {"s = ''; for (i = 0; i < 50; i++) s = s + (i % 10) + ','; s.substring(0, 20) + ' ' + s.length", DONE,
         "'0,1,2,3,4,5,6,7,8,9, 100'", {}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(Scripts, ForInEnumeratesOwnPropertiesInOrder) {
    const ScriptCase cases[] = {
        {"s = ''; for (k in o) s += k; s", DONE, "'xab'", {}},
        {"for (k in o) {}", DONE, "'b'", {}},  // the last name is the loop's value
        {"for (k in o) {} k", DONE, "'b'", {}},
        {"n = 0; for (k in p) n++; n", DONE, "0", {}},
        {"for (k in p) zz.y", DONE, nullptr, {}},     // no properties: the body never runs
        {"s = ''; for (var k in o) s += o[k]; s", DONE, "'5AB'", {}},
        {"s = ''; for (t.p in o) s += t.p; s", DONE, "'xab'", {}},
        {"for (k in zz) {}", FAILED, nullptr, {"1001 "}},
        {"for (k in 'abc') {}", FAILED, nullptr, {"1001 "}},
        // for-in is no loop for break: the enclosing while ends.
        {"i = 0; s = ''; while (i < 3) { i++; for (k in o) { s += k; break } } s + i", DONE, "'x1'", {}},
        // Without a for or while around it, break ends the run with an empty stack.
        {"s = ''; for (k in o) { s += k; break }; s", DONE, nullptr, {}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(Scripts, LoopsBreakContinueAndReturn) {
    const ScriptCase cases[] = {
        {"i = 0; n = 0; for (;;) { n++; if (i++ > 3) break; } n", DONE, "5", {}},
        {"i = 0; while (i++ < 5) continue; i", DONE, "6", {}},
        {"for (i = 0; i < 3; i++) continue; i", DONE, "3", {}},
        {"s = 0; for (i = 0; i < 5; i++) { if (i == 2) continue; s += i } s", DONE, "8", {}},
        {"s = 0; i = 0; while (i < 5) { i++; if (i == 2) continue; s += i } s", DONE, "13", {}},
        {"for (i = 0; i < 3; i++) ;", FALSE_, "false", {}},  // the condition that ended it
        {"i = 0; while (i < 3) i++", DONE, nullptr, {}},
        {"i = 0; for (; i < 3;) i++; i", DONE, "3", {}},
        {"i = 0; while (1) { while (1) break; if (++i > 2) break } i", DONE, "3", {}},
        {"if (1) 5; else 6", DONE, "5", {}},
        {"if (0) 5; else 6", DONE, "6", {}},
        {"if (0) 5", DONE, nullptr, {}},
        {"{ 1; 2 }", DONE, "2", {}},
        {"{}", DONE, nullptr, {}},
        {"", DONE, nullptr, {}},
        // In an ordinary script return belongs in functions only.
        {"return 5", STATUS_SYNTAX_ERROR, nullptr, {"1000 return 5"}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(Scripts, ArrayLengthFollowsCreatedDigitNames) {
    const ScriptCase cases[] = {
        {"arr.length", DONE, "0", {}},
        {"arr[5] = 1; arr.length", DONE, "6", {}},
        {"arr[5] = 1; arr[2]", DONE, nullptr, {}},
        {"arr['x'] = 1; arr.length", DONE, "0", {}},
        {"arr[3] = 1; arr.length = 0; arr.length", DONE, "4", {}},
        {"arr[0x10] = 5; arr['16']", DONE, "5", {}},
        {"arr[0x10] = 5; arr[0x10]", DONE, nullptr, {}},  // the read asks for "0x10"
        {"arr[0x10] = 5; arr.length", DONE, "17", {}},
        {"i = 2; arr[i] = 7; arr[2]", DONE, "7", {}},
        {"arr[1 + 1] = 7; i = 2; arr[i]", DONE, "7", {}},
        {"arr['2'] = 7; arr[1 + 1]", DONE, "7", {}},
        {"arr[1.5] = 7; arr['1.5']", DONE, "7", {}},
        {"x = 1.5; arr[x] = 7; arr[1]", DONE, "7", {}},  // a number key is named by its integer
        {"arr[2] = 7; arr[2] += 1; arr['2']", DONE, "8", {}},
        {"arr[zz] = 1", DONE, "1", {}},
        {"n0[1] = 2; n0[1]", DONE, nullptr, {}},  // stored on a wrapper that is gone
        {"z = true; z.y = 1", FAILED, nullptr, {"1001 z.y"}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(Scripts, RunTimeErrorsReachTheHostOnce) {
    const ScriptCase cases[] = {
        {"x = 1; y = zz.q.r; x = 2", FAILED, nullptr, {"1001 zz.q"}},
        {"x = (1 + zz.q) * 2", FAILED, nullptr, {"1001 zz.q"}},
        {"t.q.r = 1", FAILED, nullptr, {"1001 t.q.r"}},
        // A name that exists nowhere is not callable: the call node is reported.
        {"f(1, 'a')", FAILED, nullptr, {"1001 f(1,\"a\")"}},
        // A built-in constructor has no own properties: a member its class lacks is
        // handed on as a missing object, and the store or the call that wanted it fails.
        {"Math.zz = 1", FAILED, nullptr, {"1001 Math.zz=1"}},
        {"Date.zz = 1", FAILED, nullptr, {"1001 Date.zz=1"}},
        {"Math.zz += 1", FAILED, nullptr, {"1001 Math.zz+=1"}},
        {"Math.zz++", FAILED, nullptr, {"1001 Math.zz++"}},
        {"i = 0; Math[i] = 1", FAILED, nullptr, {"1001 Math[i]=1"}},
        {"Math.zz()", FAILED, nullptr, {"1001 Math.zz"}},
        // Without a prototype the member itself fails, in either mode.
        {"parseInt.zz = 1", FAILED, nullptr, {"1001 parseInt.zz"}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(Scripts, TheWindowAnswersItsOwnNames) {
    const ScriptCase cases[] = {
        {"typeof Object + typeof String + typeof Array + typeof Function", DONE,
         "'functionfunctionfunctionfunction'", {}},
        {"typeof Math + typeof Date + typeof Number + typeof Image", DONE, "'functionfunctionfunctionfunction'", {}},
        {"typeof parseInt + typeof isNaN + typeof escape + typeof alert", DONE, "'functionfunctionfunctionfunction'", {}},
        {"self == window", TRUE_, "true", {}},
        {"top == self && parent == window", TRUE_, "true", {}},
        {"window.document == document", TRUE_, "true", {}},
        {"typeof sun + typeof frames", DONE, "'nullnull'", {}},
        {"name", DONE, "'main'", {}},  // the host's value
        {"name = 'w'; name + window.name", DONE, "'ww'", {}},
        {"length = 5; length", DONE, "0", {}},  // read-only: the host keeps answering
        // The script's names land on the window.
        {"x = 1; var v = 2; window.x + self.v", DONE, "3", {}},
        {"function f() {} window.f == f", TRUE_, "true", {}},
        // A constructor name assigned keeps answering the constructor.
        {"Object = 5; typeof Object", DONE, "'function'", {}},
    };
    runCases(cases, std::size(cases));
}

// The String methods through scripts.

TEST_F(Scripts, StringPositionsOutOfRangeGiveEmptyTextsOrSearchFromTheStart) {
    const ScriptCase cases[] = {
        {"'abc'.charAt(1)", DONE, "'b'", {}},
        {"'abc'.charAt(3)", DONE, "''", {}},
        {"'abc'.charAt(-1)", DONE, "''", {}},
        {"'abc'.charAt('x')", DONE, "''", {}},
        {"'abc'.charAt(1.9)", DONE, "'b'", {}},
        // A built-in without a value makes the call yield undefined, which is no final
        // value for the host.
        {"'abc'.charAt()", DONE, nullptr, {}},
        {"typeof 'abc'.charAt()", DONE, "'undefined'", {}},
        {"typeof 'abc'.charAt(null)", DONE, "'undefined'", {}},
        {"typeof 'abc'.charAt(2147483647)", DONE, "'undefined'", {}},
        {"'abcabc'.indexOf('c')", DONE, "2", {}},
        {"'abcabc'.indexOf('c', 3)", DONE, "5", {}},
        {"'abcabc'.indexOf('a', 10)", DONE, "0", {}},  // a start beyond the end searches from the start
        {"'abcabc'.indexOf('a', -4)", DONE, "0", {}},
        {"'abcabc'.indexOf('x')", DONE, "-1", {}},
        {"'abcabc'.indexOf('')", DONE, "0", {}},
        {"typeof 'abc'.indexOf()", DONE, "'undefined'", {}},
        {"'abcabc'.lastIndexOf('c')", DONE, "5", {}},
        {"'abcabc'.lastIndexOf('c', 4)", DONE, "2", {}},
        {"'abcabc'.lastIndexOf('c', 5)", DONE, "5", {}},
        {"'abcabc'.lastIndexOf('a', 0)", DONE, "0", {}},
        {"'abcabc'.lastIndexOf('x')", DONE, "-1", {}},
        {"typeof 'abc'.lastIndexOf()", DONE, "'undefined'", {}},
        {"'abcdef'.substring(1, 3)", DONE, "'bc'", {}},
        {"'abcdef'.substring(3, 1)", DONE, "'bc'", {}},
        {"'abcdef'.substring(4)", DONE, "'ef'", {}},
        {"'abcdef'.substring(-2, 2)", DONE, "'ab'", {}},
        {"'abcdef'.substring(2, -1)", DONE, "''", {}},  // clamped before the exchange
        {"'abcdef'.substring(10)", DONE, "''", {}},
        {"'abcdef'.substring(2, 100)", DONE, "'cdef'", {}},
        {"typeof 'abcdef'.substring()", DONE, "'undefined'", {}},
        {"typeof 'abcdef'.substring(2147483647)", DONE, "'undefined'", {}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(Scripts, SplitGivesOneElementMoreThanSeparators) {
    const ScriptCase cases[] = {
        {"a = 'a,b,,c'.split(','); a.length + ':' + a.join('|')", DONE, "'4:a|b||c|'", {}},
        {"a = 'a,b,,c'.split(','); a[2] == '' && a[3] == 'c'", TRUE_, "true", {}},
        {"a = 'a,b,'.split(','); a.length + '[' + a[2] + ']'", DONE, "'3[]'", {}},
        {"a = 'abc'.split('x'); a.length + a[0]", DONE, "'1abc'", {}},
        {"a = 'abc'.split(); a.length + a[0]", DONE, "'1abc'", {}},
        {"a = ''.split(','); a.length + '[' + a[0] + ']'", DONE, "'1[]'", {}},
        {"a = 'a--b'.split('--'); a.length + a.join('|')", DONE, "'2a|b|'", {}},
        // An empty separator cuts every character apart; the empty text stays one
        // empty element.
        {"a = 'abc'.split(''); a.length + ':' + a.join('|')", DONE, "'3:a|b|c|'", {}},
        {"a = ''.split(''); a.length + '[' + a[0] + ']'", DONE, "'1[]'", {}},
        {"a = 'anullb'.split(null); a.length + a.join('|')", DONE, "'2a|b|'", {}},  // null is "null"
    };
    runCases(cases, std::size(cases));
}

TEST_F(Scripts, CaseConversionsAndHtmlWrappers) {
    const ScriptCase cases[] = {
        {"'AbC'.toLowerCase()", DONE, "'abc'", {}},
        {"'AbC'.toUpperCase()", DONE, "'ABC'", {}},
        {"'a1-_ z'.toUpperCase()", DONE, "'A1-_ Z'", {}},
        {"''.toUpperCase()", DONE, "''", {}},
        {"'x'.anchor('n')", DONE, "'<A NAME=n>x</A>'", {}},
        {"'x'.big()", DONE, "'<BIG>x</BIG>'", {}},
        {"'x'.blink()", DONE, "'<BLINK>x</BLINK>'", {}},
        {"'x'.bold()", DONE, "'<B>x</B>'", {}},
        {"'x'.fixed()", DONE, "'<TT>x</TT>'", {}},
        {"'x'.fontcolor('red')", DONE, "'<FONT COLOR=red>x</FONT>'", {}},
        {"'x'.fontsize(7)", DONE, "'<FONT SIZE=7>x</FONT>'", {}},
        {"'x'.italics()", DONE, "'<I>x</I>'", {}},
        {"'x'.link('a b')", DONE, "'<A HREF=a b>x</A>'", {}},  // unquoted, unescaped
        {"'x'.small()", DONE, "'<SMALL>x</SMALL>'", {}},
        {"'x'.strike()", DONE, "'<STRIKE>x</STRIKE>'", {}},
        {"'x'.sub()", DONE, "'<SUB>x</SUB>'", {}},
        {"'x'.sup()", DONE, "'<SUP>x</SUP>'", {}},
        {"''.bold()", DONE, "'<B></B>'", {}},
        {"'x'.bold('ignored')", DONE, "'<B>x</B>'", {}},
        {"'x'.link('\"q\"')", DONE, "'<A HREF=\"q\">x</A>'", {}},
        {"typeof 'x'.fontcolor()", DONE, "'undefined'", {}},
        {"typeof 'x'.fontsize(null)", DONE, "'undefined'", {}},
        {"typeof 'x'.anchor()", DONE, "'undefined'", {}},
        {"typeof 'x'.link()", DONE, "'undefined'", {}},
        {"'x'.bold().italics()", DONE, "'<I><B>x</B></I>'", {}},
        {"typeof 'x'.valueOf()", DONE, "'undefined'", {}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(Scripts, StringObjectsAndOtherReceivers) {
    const ScriptCase cases[] = {
        {"new String('abc').length", DONE, "3", {}},
        {"s = new String('abc'); s.charAt(2) + s.toUpperCase() + s.length", DONE, "'cABC3'", {}},
        {"s = new String(5); s.length", DONE, "0", {}},
        {"s = new String(5); '' + s", DONE, "'object'", {}},  // no inner value: the text of an object
        {"typeof new String(5)", DONE, "'object'", {}},
        {"typeof String(5)", DONE, "'object'", {}},
        {"typeof new String(5).charAt(0)", DONE, "'undefined'", {}},
        {"new String(5).bold()", DONE, "'<B>object</B>'", {}},
        // Applied to a receiver that is no String instance: charAt and the searches need
        // a string value, the wrappers, split and the conversions take the text.
        {"o.c = 'abc'.charAt; typeof o.c(1)", DONE, "'undefined'", {}},
        {"o.i = 'abc'.indexOf; typeof o.i('b')", DONE, "'undefined'", {}},
        {"o.s = 'abc'.substring; typeof o.s(1)", DONE, "'undefined'", {}},
        {"o.b = 'x'.bold; o.b()", DONE, "'<B>object</B>'", {}},
        {"o.u = 'x'.toUpperCase; o.u()", DONE, "'OBJECT'", {}},
        {"o.p = 'x'.split; a = o.p('j'); a.length + a.join('|')", DONE, "'2ob|ect|'", {}},
        {"arr.b = 'x'.bold; arr[0] = 'v'; arr.b()", DONE, "'<B>object</B>'", {}},
        {"function f() { return 1 } f.b = 'x'.bold; typeof f.b()", DONE, "'string'", {}},
    };
    runCases(cases, std::size(cases));
}

// A string's length is read without its wrapper; everything else about the member
// reads, stores and calls the wrapper answers stays as it was.
TEST_F(Scripts, AStringsLengthReadsAsItsWrappersLength) {
    const ScriptCase cases[] = {
        {"s = 'abc'; '' + s.length + ''.length + (s + 'de').length + s.substring(1).length", DONE, "'3052'", {}},
        {"s = 'abc'; t = s.length; t++; '' + t + s.length + typeof s.length", DONE, "'43number'", {}},
        {"s = 'abc'; s.length = 7; s.length", DONE, "3", {}},
        {"s = 'abc'; s.length++; s.length", DONE, "3", {}},
        {"s = 'abc'; s['length'] + s.length", DONE, "6", {}},
        {"n = 12345; n.length", DONE, "5", {}},
        {"String = null; 'abcd'.length + 'abcd'.substring(1, 3)", DONE, "'4bc'", {}},
        {"s = 'abc'; s.length()", FAILED, nullptr, {"1001 s.length()"}},
    };
    runCases(cases, std::size(cases));
}

// A String method called on a string runs on the string itself, without its wrapper:
// what it answers, where it is found and what any other method sees as this stay as
// they were with the wrapper.
TEST_F(Scripts, AStringMethodOfAStringAnswersAsOnItsWrapper) {
    const ScriptCase cases[] = {
        {"s = 'abcabc'; s.charAt(1) + s.indexOf('c') + s.lastIndexOf('a') + s.substring(4, 1) + s.toUpperCase() +\n"
         "s.split('b').length + 'ab'.bold() + 'ab'.anchor('x')", DONE, "'b23bcaABCABC3<B>ab</B><A NAME=x>ab</A>'", {}},
        {"'' + 'abc'.fontcolor() + 'abc'.fontcolor('red') + 'abc'.charAt() + 'abc'.indexOf()", DONE,
         "'undefined<FONT COLOR=red>abc</FONT>undefinedundefined'", {}},
        {"s = 'abc'; t = s.toUpperCase(); s + t + s.substring(1).toUpperCase().lastIndexOf('C')", DONE, "'abcABC1'", {}},
        {"'abc'.toString() + 'abc'.valueOf() + 'abc'.eval('1+2')", DONE, "'abcundefined3'", {}},
        {"k = 'charAt'; 'abc'[k](2) + 'abc'['substring'](1)", DONE, "'cbc'", {}},
        // Found elsewhere than under its own name, or under its name on a String object.
        {"String.prototype.cut = 'x'.substring; 'abcd'.cut(2)", DONE, "'cd'", {}},
        {"String.prototype.charAt = 0; 'abc'.charAt(1)", DONE, "'b'", {}},
        {"o = new String('q'); o.k = 'abc'.charAt; o.k(0) + o.charAt(0)", DONE, "'qq'", {}},
        {"f = 'abc'.charAt; f(1)", DONE, nullptr, {}},
        {"String = null; 'abc'.charAt(1) + 'abc'.toUpperCase()", DONE, "'bABC'", {}},
        {"function F() { this.s = 'hey'; this.t = this.s.toUpperCase() } f = new F(); f.t", DONE, "'HEY'", {}},
        // Calls that pause between their member, their arguments and the method.
        {"s = 'abc'; n = 0; for (i = 0; i < 5000; i++) n += s.indexOf('c') + s.charAt(i % 3).length +\n"
         "s.substring(i % 3).length; n", DONE, "25001", {}},
        {"'abc'.length()", FAILED, nullptr, {"1001 \"abc\".length()"}},
        {"'abc'.nosuch(1)", FAILED, nullptr, {"1001 \"abc\".nosuch(1)"}},
    };
    runCases(cases, std::size(cases));
}

// A member named by a string literal is read and stored as the same name after a dot
// is, and its node keeps a slot cache as an identifier does: the cache must answer for
// the object it was filled on only, and never past a change of the object's slots.
TEST_F(Scripts, MembersNamedByTextReadTheirOwnObjectsSlot) {
    const ScriptCase cases[] = {
        {"function g(r) { return r['k'] } a = new Object(); a.k = 1; b = new Object(); b.j = 0; b.k = 2\n"
         "'' + g(a) + g(b) + g(a) + g(p)", DONE, "'121null'", {}},
        {"a = new Object(); for (i = 0; i < 3; i++) { a['k'] = i; a['k'] += 10 } a.k + ' ' + a['k']", DONE,
         "'12 12'", {}},
        {"a = new Object(); a.k = 1; s = ''; for (i = 0; i < 2; i++) { s += a['k']; a = new Object(); a.k = 2 } s",
         DONE, "'12'", {}},
        // Reversing moves the slots and keeps their names.
        {"a = new Array(); a[0] = 'x'; a[1] = 'y'; s = ''; for (i = 0; i < 3; i++) { s += a['0'] + a['1']; a.reverse() } s",
         DONE, "'xyxyxy'", {}},
        {"a = new Array(); a[3] = 1; a['length'] + ' ' + 'abc'['length'] + ' ' + 'abcd'['length']", DONE, "'4 3 4'",
         {}},
        {"function f() {} f['z'] = 3; f.z + f['z']", DONE, "6", {}},
        // Names that begin like the ones a function answers itself are its own properties.
        {"function f() {} f.prototyp = 1; f.argument = 2; f.lengthy = 3; f.p = 4; f.a = 5\n"
         "f.prototyp + f.argument + f.lengthy + f.p + f.a + ' ' + typeof f.prototype + ' ' + (f.arguments == f)",
         DONE, "'15 object true'", {}},
        // One member node read with bases of every kind, in both orders (objects,
        // arrays, texts, functions), each as its own kind reads it.
        {"function len(x) { return x.length } o = new Object(); o.length = 7; a = new Array(); a[2] = 0\n"
         "function f(p, q) {}\n"
         "len(o) + ',' + len(a) + ',' + len('abcd') + ',' + len(f) + ',' + len(o) + ' ' + len('xy') + ',' + len(o)",
         DONE, "'7,3,4,1,7 2,7'", {}},
        {"function m(x) { return x.k } o = new Object(); o.k = 'ok'\n"
         "m(o) + ',' + m('text') + ',' + m(o) + ',' + m(Math.PI) + ',' + m(o)", DONE, "'ok,null,ok,null,ok'", {}},
        // A member as the target of a store and as a method, its object a name or this.
        {"function P() { this.v = 1; this.w = this.v + 1 } P.prototype.get = new Function('return this.w')\n"
         "p = new P(); q = new Object(); q.n = 0; for (i = 0; i < 3; i++) q.n = q.n + p.w\n"
         "'' + p.v + p.w + q.n + p.get()", DONE, "'1262'", {}},
    };
    runCases(cases, std::size(cases));
}

// Math and Number.

TEST_F(Scripts, MathRoundsHalvesUpAndPassesNaNThrough) {
    const ScriptCase cases[] = {
        {"Math.round(2.5)", DONE, "3", {}},
        {"Math.round(-2.5)", DONE, "-2", {}},
        {"Math.round(-2.6)", DONE, "-3", {}},
        {"Math.round(4)", DONE, "4", {}},
        {"Math.round(0.49)", DONE, "0", {}},
        {"Math.max(1, 2)", DONE, "2", {}},
        {"Math.max(2, 1)", DONE, "2", {}},
        {"Math.max(1, 2, 3)", DONE, "2", {}},  // further arguments are ignored
        {"Math.min(3, 3)", DONE, "3", {}},
        {"Math.min(1, 2) + Math.min(2, 1)", DONE, "2", {}},
        {"Math.pow(2, 10)", DONE, "1024", {}},
        {"Math.pow(4, 0.5)", DONE, "2", {}},
        {"typeof Math.max(1)", DONE, "'undefined'", {}},
        {"typeof Math.min()", DONE, "'undefined'", {}},
        {"typeof Math.pow(2)", DONE, "'undefined'", {}},
        {"typeof Math.abs()", DONE, "'undefined'", {}},
        {"typeof Math.round()", DONE, "'undefined'", {}},
        {"isNaN(Math.max(Number.NaN, 1))", TRUE_, "true", {}},
        {"isNaN(Math.max(1, Number.NaN))", TRUE_, "true", {}},
        {"isNaN(Math.min(Number.NaN, Number.NaN))", TRUE_, "true", {}},
        {"isNaN(Math.pow(Number.NaN, 0))", TRUE_, "true", {}},
        {"isNaN(Math.abs(Number.NaN))", TRUE_, "true", {}},
        {"isNaN(Math.round(Number.NaN))", TRUE_, "true", {}},
        // A NaN a computation leaves unmarked is an ordinary number.
        {"isNaN(Math.sqrt(-1))", FALSE_, "false", {}},
        {"Math.abs('abc')", DONE, "2147483648", {}},
        {"Math.abs(-3) + Math.abs('-4')", DONE, "7", {}},
        {"Math.floor(-1.5) + '/' + Math.ceil(-1.5)", DONE, "'-2/-1'", {}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(Scripts, MathAndNumberConstants) {
    const ScriptCase cases[] = {
        {"Math.E", DONE, "2.718281828459045", {}},
        {"Math.PI", DONE, "3.141592653589793", {}},
        {"Math.LN2 + '/' + Math.LN10", DONE, "'0.6931471805599453/2.302585092994046'", {}},
        {"Math.LOG2E + '/' + Math.LOG10E", DONE, "'1.442695040888963/0.4342944819032518'", {}},
        {"Math.SQRT2 + '/' + Math.SQRT1_2", DONE, "'1.414213562373095/0.7071067811865476'", {}},
        // Every read is a new number: changing one leaves the constant alone.
        {"e = Math.PI; e++; Math.PI", DONE, "3.141592653589793", {}},
        {"Number.MAX_VALUE", DONE, "1.797693134862316e+308", {}},
        {"Number.MIN_VALUE", DONE, "2.225073858507201e-308", {}},
        {"Number.POSITIVE_INFINITY > Number.MAX_VALUE", TRUE_, "true", {}},
        {"Number.NEGATIVE_INFINITY < -Number.MAX_VALUE", TRUE_, "true", {}},
        {"isNaN(Number.NaN)", TRUE_, "true", {}},
        {"typeof Number.NaN", DONE, "'number'", {}},
        // A built-in constructor has no own properties: a name its class lacks fails.
        {"typeof Math.nothing", FAILED, nullptr, {"1001 Math.nothing"}},
        {"typeof Number.nothing", FAILED, nullptr, {"1001 Number.nothing"}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(Scripts, RandomStaysBelowOneAndIsSeededFromTheClockOnFirstUse) {
    EXPECT_FALSE(engine.randomSeeded);
    TestBrowser browser;
    uint32_t before = uint32_t(currentTime32());
    ScriptRun first = browser.run("Math.random()");
    uint32_t after = uint32_t(currentTime32());
    EXPECT_TRUE(engine.randomSeeded);
    ASSERT_EQ(first.status, DONE);
    // The first draw comes from the generator seeded with the clock's seconds.
    bool fromTheClock = false;
    for (uint32_t seconds = before; seconds <= after && !fromTheClock; ++seconds) {
        seedRandom(seconds);
        int32_t draw = nextRandom();
        double expected = draw < RANDOM_MAX ? draw * (1.0 / 32767) : draw * (1.0 / 2147483647);
        char text[32];
        snprintf(text, sizeof text, "%.16g", expected);
        fromTheClock = first.finalText == text;
    }
    EXPECT_TRUE(fromTheClock) << first.finalText;

    ScriptRun run = browser.run(
        "ok = true; low = 1; for (i = 0; i < 1000; i++) { r = Math.random(); if (r < 0 || r >= 1) ok = false; "
        "if (r < low) low = r } ok && low < 0.1");
    EXPECT_EQ(run.status, TRUE_);
    EXPECT_TRUE(run.reports.empty()) << testing::PrintToString(run.reports);
}

// Array methods.

TEST_F(Scripts, JoinReverseAndSortWorkOnTheListAndKeepTheNames) {
    const ScriptCase cases[] = {
        {"a = new Array('c', 'a', 'b'); a.join('-')", DONE, "'c-a-b-'", {}},  // a separator after each
        {"a = new Array('c', 'a', 'b'); a.join()", DONE, "'cab'", {}},
        {"a = new Array('c', 'a', 'b'); a.reverse(); a.join('') + a[0]", DONE, "'bacc'", {}},
        {"a = new Array('c', 'a', 'b'); a.sort(); a.join('') + a[0] + a.length", DONE, "'abcc3'", {}},
        {"a = new Array('c', 'a', 'b'); typeof a.reverse() + typeof a.sort()", DONE, "'undefinedundefined'", {}},
        // Numbers are ordered by their texts.
        {"a = new Array(10, 9, 1); a.sort(); a.join(',') + a[0]", DONE, "'1,10,9,10'", {}},
        {"a = new Array(10, 9, 1); a.reverse(); a.join(',')", DONE, "'1,9,10,'", {}},
        {"arr[0] = 'b'; arr[1] = 'a'; arr.sort(); arr.join('')", DONE, "'ab'", {}},
        {"a = new Array('x', 'z'); a.extra = 'y'; a.join('+')", DONE, "'x+z+y+'", {}},  // every slot joins
        {"a = new Array('x'); a.length + a.join('+')", DONE, "'0'", {}},  // one argument is a count
        {"a = Array(3); a.join('-')", DONE, "'undefined-undefined-undefined-'", {}},
        // join on what is not an array yields no value.
        {"o.j = arr.join; typeof o.j()", DONE, "'undefined'", {}},
        {"s = new String('abc'); s.j = arr.join; typeof s.j(',')", DONE, "'undefined'", {}},
        {"typeof 'abc'.join", DONE, "'null'", {}},
        // Long enough for the property index: moves keep names, reads find them anew.
        {"a = new Array(); for (i = 0; i < 30; i++) a[i] = 'v' + i; a.reverse();"
         " a[0] + a[29] + a.length + a.join('').substring(0, 6)", DONE, "'v0v2930v29v28'", {}},
        {"a = new Array(); for (i = 0; i < 30; i++) a[i] = 30 - i; a.sort();"
         " a[0] + ',' + a.join(',').substring(0, 8) + a[29]", DONE, "'30,1,10,11,1'", {}},
        {"o = new Object(); for (i = 0; i < 300; i++) o['k' + i] = i; n = 0; for (k in o) n++;"
         " o.k0 + o.k150 + o.k299 + n", DONE, "749", {}},
    };
    runCases(cases, std::size(cases));
}

// Date, in a fixed zone and locale.

// In EST5EDT: five hours west of UTC in standard time.
class DatedScripts : public Scripts {
protected:
    void SetUp() override {
        environment = std::make_unique<EnvironmentGuard>();
        EnvironmentGuard::set("LC_ALL", "C");
        EnvironmentGuard::set("LC_TIME", "C");
        EnvironmentGuard::setZone("EST5EDT");
        Scripts::SetUp();
    }
    void TearDown() override {
        Scripts::TearDown();
        environment.reset();
    }

private:
    std::unique_ptr<EnvironmentGuard> environment;
};

TEST_F(DatedScripts, DatesAreMadeFromNumbersComponentsAndTexts) {
    const ScriptCase cases[] = {
        {"new Date(0).toGMTString()", DONE, "'Thu, 1 Jan 1970 00:00:00 GMT'", {}},
        {"'' + new Date(0)", DONE, "'Thu, 1 Jan 1970 00:00:00 GMT'", {}},
        {"new Date(884000000000).toGMTString()", DONE, "'Mon, 5 Jan 1998 11:33:20 GMT'", {}},
        {"new Date(0).getDate() + '/' + new Date(0).getHours()", DONE, "'31/19'", {}},  // local time
        // Midnight of 5 January 1998, local standard time.
        {"new Date(98, 0, 5).getTime()", DONE, "883976400000", {}},
        {"new Date(98, 0, 5).getTime() == new Date(1998, 0, 5).getTime()", TRUE_, "true", {}},
        {"new Date(98, 0, 5).getTime() == new Date('5 Jan 1998').getTime()", TRUE_, "true", {}},
        {"d = new Date(98, 0, 5); d.getYear() + '/' + d.getMonth() + '/' + d.getDay()", DONE, "'98/0/1'", {}},
        {"new Date(2000, 0, 1).getYear()", DONE, "100", {}},
        {"new Date(98, 0, 5, 10, 20, 30).getHours()", DONE, "10", {}},
        {"new Date(98, 12, 1).getYear() + '/' + new Date(98, 12, 1).getMonth()", DONE, "'99/0'", {}},
        {"new Date('x').getTime() + new Date(true).getTime()", DONE, "0", {}},
        {"new Date('884000000').getTime()", DONE, "0", {}},  // digits are no date text
        {"Date.UTC(98, 0, 5) == new Date(98, 0, 5).getTime()", TRUE_, "true", {}},  // local, not UTC
        {"new Date(98, 0, 5).getTimezoneOffset()", DONE, "300", {}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(DatedScripts, OtherArgumentCountsGiveTheCurrentTime) {
    // A made date lies between two dates made before and after it (each has a
    // pseudo-random millisecond part within its second).
    TestBrowser browser;
    ScriptRun run = browser.run(
        "a = new Date(); b = new Date(98, 0); c = new Date(98, 0, 5, 10); d = new Date(98, 0, 5, 10, 20); "
        "f = new Date(98, 0, 5, 10, 20, 30, 40); e = new Date(); "
        "function near(x) { return x.getTime() - a.getTime() > -1000 && e.getTime() - x.getTime() > -1000 } "
        "near(b) && near(c) && near(d) && near(f) && !near(new Date(98, 0, 5))");
    EXPECT_EQ(run.status, TRUE_) << testing::PrintToString(run.reports);
}

TEST_F(DatedScripts, TwoDatesOfOneSecondAreEqual) {
    // The milliseconds come from the generator seeded with the second itself. A run
    // that straddles a second is tried again.
    bool sameSecond = false;
    for (int attempt = 0; attempt < 5 && !sameSecond; ++attempt) {
        TestBrowser browser;
        int32_t before = currentTime32();
        ScriptRun run = browser.run("new Date().getTime() == new Date().getTime()");
        sameSecond = currentTime32() == before;
        if (sameSecond) {
            EXPECT_EQ(run.status, TRUE_);
        }
    }
    EXPECT_TRUE(sameSecond);
}

TEST_F(DatedScripts, ParseAcceptsItsShapesAndGivesZeroForOthers) {
    const ScriptCase cases[] = {
        {"Date.parse('Mon, 5 Jan 1998 10:20:30') == new Date(98, 0, 5, 10, 20, 30).getTime()", TRUE_, "true", {}},
        {"Date.parse('Mon 5 Jan 1998') == new Date(98, 0, 5).getTime()", TRUE_, "true", {}},
        {"Date.parse('5 January 98') == new Date(98, 0, 5).getTime()", TRUE_, "true", {}},
        {"Date.parse('  5 janu 1998') == new Date(98, 0, 5).getTime()", TRUE_, "true", {}},
        {"Date.parse('Jan 5, 1998 10:20') == new Date(98, 0, 5, 10, 20, 0).getTime()", TRUE_, "true", {}},
        {"Date.parse('Jan 5, 1998 10:20:30') == new Date(98, 0, 5, 10, 20, 30).getTime()", TRUE_, "true", {}},
        {"Date.parse('5 Jan 1998 10:20:30 GMT') == new Date(98, 0, 5, 10, 20, 30).getTime()", TRUE_, "true", {}},
        // A zone offset in the text moves the fields.
        {"Date.parse('January 5 1998 10:20:30 -0100') == new Date(98, 0, 5, 9, 20, 30).getTime()", TRUE_, "true", {}},
        {"Date.parse('5 Jan 1998 10:00 -0500') == new Date(98, 0, 5, 5, 0, 0).getTime()", TRUE_, "true", {}},
        {"Date.parse('5 Jan 1998 10:00 0130') == new Date(98, 0, 5, 11, 30, 0).getTime()", TRUE_, "true", {}},
        {"Date.parse('Monday, 5 Jan 1998')", DONE, "0", {}},
        {"Date.parse('5 Ju 1998')", DONE, "0", {}},
        {"Date.parse('Janx 5 1998')", DONE, "0", {}},
        {"Date.parse('32 Jan 1998')", DONE, "0", {}},
        {"Date.parse('')", DONE, "0", {}},
        {"typeof Date.parse()", DONE, "'null'", {}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(DatedScripts, SettersClampTheirFieldAndAnswerNull) {
    // Each setter answers null and clamps its field; the reading is of that field.
    struct SetterCase {
        const char *change;
        const char *reading;
        const char *finalText;
    };
    const SetterCase setters[] = {
        {"d.setHours(30)", "d.getHours()", "'null/23'"},
        {"d.setMinutes(75)", "d.getMinutes()", "'null/59'"},
        {"d.setSeconds(-5)", "d.getSeconds()", "'null/0'"},
        {"d.setMonth(-1)", "d.getMonth()", "'null/0'"},
        {"d.setMonth(14)", "d.getMonth()", "'null/11'"},
        {"d.setDate(40)", "d.getDate()", "'null/31'"},
        {"d.setYear(97)", "d.getYear()", "'null/97'"},
        {"d.setYear(1997)", "d.getYear()", "'null/97'"},
    };
    for (const SetterCase &row : setters) {
        std::string source =
            std::string("d = new Date(98, 0, 5, 10, 20, 30); n = ") + row.change + "; typeof n + '/' + " + row.reading;
        SCOPED_TRACE(source);
        TestBrowser browser;
        ScriptRun run = browser.run(source.c_str());
        EXPECT_EQ(run.finalText, row.finalText);
        EXPECT_TRUE(run.reports.empty()) << testing::PrintToString(run.reports);
    }
    const ScriptCase cases[] = {
        // Day 0 is the last day of the month before.
        {"d = new Date(98, 2, 5); d.setDate(0); d.getMonth() + '/' + d.getDate()", DONE, "'1/28'", {}},
        {"d = new Date(98, 0, 5); d.setTime(1234.5); d.getTime()", DONE, "1234.5", {}},
        {"d = new Date(98, 0, 5); d.setHours(); d.getTime()", DONE, "883976400000", {}},
        {"d = new Date(98, 0, 5, 10, 20, 30); d.setYear(1997); d.getMonth() + '/' + d.getDate() + ' ' + d.getHours()",
         DONE, "'0/5 10'", {}},
    };
    runCases(cases, std::size(cases));
}

TEST_F(DatedScripts, DatesBefore1970HaveOnlyTheirTime) {
    const ScriptCase cases[] = {
        {"d = new Date(-86400000); typeof d.getDate()", DONE, "'null'", {}},
        {"d = new Date(-86400000); d.toGMTString()", DONE, "''", {}},
        {"d = new Date(-86400000); typeof d.toLocaleString()", DONE, "'undefined'", {}},
        {"d = new Date(-86400000); d.getTime()", DONE, "-86400000", {}},
        {"d = new Date(1969, 11, 31); d.getTime()", DONE, "-1000", {}},  // mktime failed
    };
    runCases(cases, std::size(cases));
}

TEST_F(DatedScripts, LocaleTextIsTheDateASpaceAndTheTime) {
    const ScriptCase cases[] = {
        {"new Date(98, 0, 5, 10, 20, 30).toLocaleString()", DONE, "'01/05/98 10:20:30'", {}},
        // Components are standard time: in summer the clock reads an hour later.
        {"new Date(98, 6, 5, 10, 20, 30).toLocaleString()", DONE, "'07/05/98 11:20:30'", {}},
        {"o.l = new Date(0).toLocaleString; typeof o.l()", DONE, "'undefined'", {}},  // no date value
    };
    runCases(cases, std::size(cases));
}

// The parser keeps a statement that follows a function definition without a
// semicolon apart from the function's body.
TEST_F(Scripts, AStatementAfterABlockWithoutSemicolonStandsAlone) {
    const ScriptCase cases[] = {
        {"function f() { return 1 } !x", TRUE_, "true", {}},
        {"function f() { return 1 } !x; f()", DONE, "1", {}},
        {"function f() { return 2 } new Object()", DONE, "object", {}},
        {"function f() { return 2 } new Object(); f()", DONE, "2", {}},
        {"function f() { return 3 } typeof f", DONE, "'function'", {}},
        {"function f() { return 4 } -f()", DONE, "-4", {}},
        {"for (i = 0; i < 2; i++) {} typeof i", DONE, "'number'", {}},
        // A negation climbs out of a definition or a statement the same way.
        {"for (i = 0; i < 2; i++) {} -i", DONE, "-2", {}},
        {"if (1) {} -1", DONE, "-1", {}},
        {"while (0) {} -2", DONE, "-2", {}},
        {"if (1) -3", DONE, "-3", {}},
        {"x = 1 - -2", DONE, "3", {}},
        {"i = 5; while (i > 3) { i-- } !i", FALSE_, "false", {}},
        {"if (1) {} new Object()", DONE, "object", {}},
    };
    runCases(cases, std::size(cases));
}
