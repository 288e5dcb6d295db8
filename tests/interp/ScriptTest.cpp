// Script-level behaviour: each row is a source text run on a fresh global object
// through the test host, with the status, the final value and the reports the host
// received. The global object carries a few values made in C++ (see makeGlobal).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ArrayObject.h"
#include "core/ObjectValue.h"
#include "core/StringValue.h"
#include "core/Value.h"
#include "support/TestHost.h"

namespace {

using testhost::Held;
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

// o: a plain object with x = 5, a = 'A', b = 'B' in that order; p: another plain
// object with no properties; t: an object to store through; arr: an empty array;
// undef: the undefined value; n0: the number 0.
Value *makeGlobal(TestGlobal &global) {
    Held o(newObject());
    {
        Held five(newNumber(5));
        o->putProperty("x", five.get(), KIND_ASSIGN, true);
    }
    o->putProperty("a", newString("A"), KIND_ASSIGN, true);
    o->putProperty("b", newString("B"), KIND_ASSIGN, true);
    putOnGlobal(global.get(), "o", o.get());
    putOnGlobal(global.get(), "p", newObject());
    putOnGlobal(global.get(), "t", newObject());
    putOnGlobal(global.get(), "arr", newArray());
    putOnGlobal(global.get(), "undef", sharedUndefined());
    putOnGlobal(global.get(), "n0", newNumber(0));
    return global.get();
}

void runCases(const ScriptCase *cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const ScriptCase &row = cases[i];
        SCOPED_TRACE(row.source);
        TestGlobal global;
        ScriptRun run = runScript(row.source, makeGlobal(global));
        EXPECT_EQ(run.status, row.status);
        if (row.finalText == nullptr) {
            EXPECT_FALSE(run.hasFinal) << "final value " << run.finalText;
        } else {
            EXPECT_TRUE(run.hasFinal);
            EXPECT_EQ(run.finalText, row.finalText);
        }
        EXPECT_EQ(run.reports, row.reports);
    }
}

constexpr int32_t DONE = STATUS_FINISHED;
constexpr int32_t TRUE_ = STATUS_FINISHED_TRUE;
constexpr int32_t FALSE_ = STATUS_FINISHED_FALSE;
constexpr int32_t FAILED = REPORT_RUNTIME_ERROR;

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
        // Calls are not evaluated yet: a call fails like a kind without a handler.
        {"f(1, 'a')", FAILED, nullptr, {"1001 f(1,\"a\")"}},
    };
    runCases(cases, std::size(cases));
}
