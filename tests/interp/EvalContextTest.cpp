// Evaluation contexts: the step budget and resumption, re-entry from host callbacks,
// repeated runs, contexts made from handler functions, the frame pool, and the
// handler table.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "api/Script.h"
#include "core/ObjectValue.h"
#include "core/Value.h"
#include "front/KindCodes.h"
#include "front/Parser.h"
#include "front/SyntaxNode.h"
#include "interp/EvalContext.h"
#include "interp/FunctionObject.h"
#include "interp/Handlers.h"
#include "support/TestHost.h"

namespace {

using testhost::evaluateToEnd;
using testhost::Held;
using testhost::loadScript;
using testhost::putOnGlobal;
using testhost::reportTexts;
using testhost::runScript;
using testhost::ScriptRun;
using testhost::TestGlobal;

std::string repeated(const char *piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

Value *numberGlobal(TestGlobal &global, std::initializer_list<std::pair<const char *, double>> values) {
    for (const auto &entry : values) putOnGlobal(global.get(), entry.first, newNumber(entry.second));
    return global.get();
}

// A global object whose "probe" calls back into the engine, as a host callback does
// while a script reads a host value.
class ProbeGlobal final : public ObjectValue {
public:
    Value *getProperty(const char *name) override {
        if (name != nullptr && strcmp(name, "probe") == 0) {
            Value *cell = sharedNull();
            nestedStatus = JS_Evaluate(target != nullptr ? target : testhost::runningContext(), &cell);
            nestedCellEmpty = cell == nullptr;
            if (cell != nullptr) {
                nestedText = cell->toText();
                testhost::releaseHostCount(cell);
            }
            return ObjectValue::getProperty("answer");
        }
        return ObjectValue::getProperty(name);
    }

    EvalContext *target = nullptr;  // null: the context being run
    int32_t nestedStatus = 0;
    bool nestedCellEmpty = false;
    std::string nestedText;  // of the nested run's final value
};

struct Context {
    Script *script = nullptr;
    EvalContext *context = nullptr;
    Context(const char *source, Value *global) {
        int32_t status;
        script = loadScript(source, status);
        EXPECT_EQ(status, STATUS_COMPLETE);
        if (script != nullptr) context = JS_CreateEvalContext(global, script, nullptr, nullptr);
    }
    ~Context() {
        JS_DeleteEvalContext(context);
        JS_DeleteScript(script);
    }
};

}  // namespace

class EvalContexts : public testhost::ScriptHostTest {};

TEST_F(EvalContexts, TheBudgetPausesAtTheEightThousandthPush) {
    // Each statement of this script is one push: the root is never pushed.
    const struct {
        int statements;
        int32_t pauses;
    } rows[] = {{1, 0}, {7999, 0}, {8000, 1}, {8001, 1}, {16000, 2}, {16001, 2}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.statements);
        std::string source = repeated("1;", row.statements - 1) + "2";
        ScriptRun run = runScript(source.c_str());
        EXPECT_EQ(run.status, STATUS_FINISHED);
        EXPECT_EQ(run.pauses, row.pauses);
        EXPECT_EQ(run.finalText, "2");
    }
}

TEST_F(EvalContexts, StatementsAndOperatorsRunAtOnceCountEachOfTheirPushes) {
    // The definition, the statements, then the call: its frame, the argument list and
    // its two literals, the body, then the body's statement. "return i - j * 2" is six
    // pushes, the 7995th to 8000th with 7988 statements; the if adds four before them
    // (the if and "i > j"). The slice ends after the 8000th push, also where that
    // falls inside a statement or an operator that runs at once.
    const struct {
        const char *body;
        int statements;
        int32_t pauses;
    } rows[] = {
        {"return i - j * 2", 7987, 0},
        {"return i - j * 2", 7988, 1},
        {"return i - j * 2", 7990, 1},
        {"return i - j * 2", 7992, 1},
        {"return i - j * 2", 7993, 1},
        {"if (i > j) return i - j * 2", 7983, 0},
        {"if (i > j) return i - j * 2", 7984, 1},
        {"if (i > j) return i - j * 2", 7986, 1},
        {"if (i > j) return i - j * 2", 7990, 1},
        {"if (i > j) return i - j * 2", 7993, 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.body) + " after " + std::to_string(row.statements));
        std::string source = std::string("function f(i, j) { ") + row.body + " }" + repeated("1;", row.statements) +
                             "f(9, 3)";
        ScriptRun run = runScript(source.c_str());
        EXPECT_EQ(run.status, STATUS_FINISHED);
        EXPECT_EQ(run.pauses, row.pauses);
        EXPECT_EQ(run.finalText, "3");
    }
}

TEST_F(EvalContexts, ACallRunAtOnceCountsThePushesOfTheBranchesItTakes) {
    // The second "r = f(9, 3)" runs its call at once (the first read of f fills the
    // name's cache): the assignment, the call, the argument list and its two literals,
    // the body, the if and "i < j", then "return i - j * 2" (the other branch, a push
    // fewer, is not taken); with the definition, the loop, the statements and the final
    // "r", 48 pushes besides the statements. With "j = j + 1" before that return, the
    // body goes on in its frames after the if, from the call's frame with its arguments
    // bound: 56 pushes.
    const struct {
        const char *body;
        int statements;
        int32_t pauses;
        const char *finalText;
    } rows[] = {
        {"if (i < j) return j; return i - j * 2", 7949, 0, "3"},
        {"if (i < j) return j; return i - j * 2", 7951, 0, "3"},
        {"if (i < j) return j; return i - j * 2", 7952, 1, "3"},
        {"if (i < j) return j; return i - j * 2", 7955, 1, "3"},
        {"if (i < j) return j; j = j + 1; return i - j * 4", 7941, 0, "-7"},
        {"if (i < j) return j; j = j + 1; return i - j * 4", 7943, 0, "-7"},
        {"if (i < j) return j; j = j + 1; return i - j * 4", 7944, 1, "-7"},
        {"if (i < j) return j; j = j + 1; return i - j * 4", 7947, 1, "-7"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.body) + " before " + std::to_string(row.statements));
        std::string source = std::string("function f(i, j) { ") + row.body +
                             " } for (k = 0; k < 2; k++) r = f(9, 3);" + repeated("1;", row.statements) + "r";
        ScriptRun run = runScript(source.c_str());
        EXPECT_EQ(run.status, STATUS_FINISHED);
        EXPECT_EQ(run.pauses, row.pauses);
        EXPECT_EQ(run.finalText, row.finalText);
    }
}

TEST_F(EvalContexts, CallsOfNumberFunctionsRunAtOnceCountEachOfTheirPushes) {
    // As above on a window, which answers Math: "return Math.floor(i / j) + Math.max(i, j)"
    // is 17 pushes (the return, the sum, and per call its own, the callee, Math, the
    // argument list, each argument's and the body), the 7984th to 8000th after 7977
    // statements.
    const struct {
        int statements;
        int32_t pauses;
    } rows[] = {{7976, 0}, {7977, 1}, {7980, 1}, {7985, 1}, {7992, 1}};
    for (const auto &row : rows) {
        SCOPED_TRACE("after " + std::to_string(row.statements));
        std::string source = "function f(i, j) { return Math.floor(i / j) + Math.max(i, j) }" +
                             repeated("1;", row.statements) + "f(9, 3)";
        testhost::TestBrowser browser;
        ScriptRun run = runScript(source.c_str(), browser.window);
        EXPECT_EQ(run.status, STATUS_FINISHED);
        EXPECT_EQ(run.pauses, row.pauses);
        EXPECT_EQ(run.finalText, "12");
    }
}

TEST_F(EvalContexts, ARecursionRunAtOnceCountsThePushesOfItsFrames) {
    // f(3) is 49 pushes: its frame, the argument list and its literal, then per level
    // the body, the if and "n < 1" (five), and above the last "return f(n - 1) + 1"
    // (the return, the sum, the call, its list, "n - 1" and the literal 1: eight),
    // where the last returns 0 (two). The first f(3) fills the name's cache; with the
    // definition, 99 pushes besides the statements, so the slice ends inside the second
    // f(3), at one level or another, from 7901 statements on.
    const struct {
        int statements;
        int32_t pauses;
    } rows[] = {{7900, 0}, {7901, 1}, {7905, 1}, {7915, 1}, {7925, 1}, {7940, 1}, {7949, 1}, {7950, 1}};
    for (const auto &row : rows) {
        SCOPED_TRACE("after " + std::to_string(row.statements));
        std::string source = "function f(n) { if (n < 1) return 0; return f(n - 1) + 1 } f(3);" +
                             repeated("1;", row.statements) + "f(3)";
        ScriptRun run = runScript(source.c_str());
        EXPECT_EQ(run.status, STATUS_FINISHED);
        EXPECT_EQ(run.pauses, row.pauses);
        EXPECT_EQ(run.finalText, "3");
    }
}

TEST_F(EvalContexts, APausedRunEndsAsAnUninterruptedOne) {
    const char *loop = "while (i < end) { s += i * i % 7; i++ } s";

    TestGlobal pausedGlobal;
    ScriptRun paused = runScript(loop, numberGlobal(pausedGlobal, {{"i", 0}, {"s", 0}, {"end", 3000}}));
    EXPECT_EQ(paused.status, STATUS_FINISHED);
    EXPECT_GE(paused.pauses, 2);

    // The same loop in slices small enough to run in one call each.
    TestGlobal sliceGlobal;
    numberGlobal(sliceGlobal, {{"i", 0}, {"s", 0}, {"end", 0}});
    ScriptRun slice;
    for (int end = 100; end <= 3000; end += 100) {
        putOnGlobal(sliceGlobal.get(), "end", newNumber(end));
        slice = runScript(loop, sliceGlobal.get());
        ASSERT_EQ(slice.pauses, 0) << "a slice ending at " << end << " paused";
    }
    EXPECT_EQ(paused.finalText, slice.finalText);
    long expected = 0;
    for (long i = 0; i < 3000; ++i) expected += i * i % 7;
    EXPECT_EQ(paused.finalText, std::to_string(expected));
}

TEST_F(EvalContexts, AThisOrWithObjectGetsItsCountsBackAfterAPausedRun) {
    // Frames that share a call's or a with statement's scopes hold no counts of their
    // own; whether the run ends or is dropped while paused deep inside, every count
    // it took of the object comes back.
    const struct {
        const char *source;
        const char *finalText;
    } rows[] = {
        {"var s = 0; for (var i = 0; i < 3000; i++) s += this.w; s", "12000"},
        {"var s = 0; with (this) { for (var i = 0; i < 3000; i++) s += w } s", "12000"},
        {"function g(o) { var t = 0; for (var i = 0; i < 3000; i++) t += o.w; return t } g(this)", "12000"},
        {"function F(o) { with (o) for (var i = 0; i < 3000; i++) this.v = i + w } new F(this).v", "3003"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.source);
        TestGlobal global;
        Held element(newObject());
        putOnGlobal(element.get(), "w", newNumber(4));
        const int32_t heldBefore = element.get()->count;
        int32_t status;
        Script *script = loadScript(row.source, status);
        ASSERT_NE(script, nullptr);
        for (bool toEnd : {true, false}) {
            SCOPED_TRACE(toEnd ? "run to its end" : "dropped while paused");
            EvalContext *context = JS_CreateEvalContext(global.get(), script, nullptr, element.get());
            ASSERT_NE(context, nullptr);
            if (toEnd) {
                ScriptRun run;
                evaluateToEnd(context, run);
                EXPECT_EQ(run.status, STATUS_FINISHED);
                EXPECT_GE(run.pauses, 1);
                EXPECT_EQ(run.finalText, row.finalText);
            } else {
                Value *cell = nullptr;
                EXPECT_EQ(JS_Evaluate(context, &cell), STATUS_PAUSED);
                EXPECT_GT(element.get()->count, heldBefore);
            }
            JS_DeleteEvalContext(context);
            EXPECT_EQ(element.get()->count, heldBefore);
        }
        JS_DeleteScript(script);
    }
}

TEST_F(EvalContexts, EachPausedCallLeavesTheResultCellEmpty) {
    TestGlobal global;
    Context run("i = 0; while (i < 2000) i++; i", numberGlobal(global, {}));
    Value *cell = sharedNull();
    int32_t status = JS_Evaluate(run.context, &cell);
    int calls = 1;
    while (status == STATUS_PAUSED) {
        EXPECT_EQ(cell, nullptr);
        status = JS_Evaluate(run.context, &cell);
        ++calls;
    }
    EXPECT_GT(calls, 1);
    EXPECT_EQ(status, STATUS_FINISHED);
    ASSERT_NE(cell, nullptr);
    EXPECT_STREQ(cell->toText(), "2000");
    testhost::releaseHostCount(cell);
}

TEST_F(EvalContexts, DeepExpressionsNeedNoMachineStack) {
    // A left-nested sum 20000 deep: its frames outnumber the budget twice over.
    std::string source = "x = 1" + repeated("+1", 19999) + "; x";
    ScriptRun run = runScript(source.c_str());
    EXPECT_EQ(run.status, STATUS_FINISHED);
    EXPECT_GE(run.pauses, 2);
    EXPECT_EQ(run.finalText, "20000");
}

TEST_F(EvalContexts, ANestedEvaluationOfTheRunningContextIsRefused) {
    ProbeGlobal *probe = new ProbeGlobal;
    TestGlobal global(probe);
    putOnGlobal(probe, "answer", newNumber(41));
    ScriptRun run = runScript("x = probe + 1", probe);
    EXPECT_EQ(probe->nestedStatus, STATUS_PAUSED);
    EXPECT_TRUE(probe->nestedCellEmpty);
    EXPECT_EQ(run.status, STATUS_FINISHED);
    EXPECT_EQ(run.finalText, "42");
    EXPECT_TRUE(run.reports.empty());
}

TEST_F(EvalContexts, ACallbackMayRunAnotherContext) {
    TestGlobal otherGlobal;
    Context other("n = n + 1", numberGlobal(otherGlobal, {{"n", 0}}));

    ProbeGlobal *probe = new ProbeGlobal;
    TestGlobal global(probe);
    probe->target = other.context;
    putOnGlobal(probe, "answer", newNumber(1));
    Context outer("probe + probe", probe);

    Value *cell = nullptr;
    EXPECT_EQ(JS_Evaluate(outer.context, &cell), STATUS_FINISHED);
    ASSERT_NE(cell, nullptr);
    EXPECT_STREQ(cell->toText(), "2");
    testhost::releaseHostCount(cell);
    EXPECT_EQ(probe->nestedStatus, STATUS_FINISHED);
    EXPECT_EQ(probe->nestedText, "2");  // the other context ran twice

    // Neither context is left busy.
    EXPECT_EQ(JS_Evaluate(other.context, &cell), STATUS_FINISHED);
    ASSERT_NE(cell, nullptr);
    EXPECT_STREQ(cell->toText(), "3");
    testhost::releaseHostCount(cell);
    EXPECT_EQ(JS_Evaluate(outer.context, &cell), STATUS_FINISHED);
    testhost::releaseHostCount(cell);
    EXPECT_EQ(probe->nestedText, "5");
}

TEST_F(EvalContexts, AModalHostCallRefusesEveryEvaluation) {
    TestGlobal global;
    Context run("x = 1", numberGlobal(global, {}));
    engine.modalCallActive = true;
    Value *cell = sharedNull();
    EXPECT_EQ(JS_Evaluate(run.context, &cell), STATUS_PAUSED);
    EXPECT_EQ(cell, nullptr);
    EXPECT_EQ(global->getProperty("x"), nullptr);  // nothing ran
    engine.modalCallActive = false;
    EXPECT_EQ(JS_Evaluate(run.context, &cell), STATUS_FINISHED);
    testhost::releaseHostCount(cell);
    EXPECT_EQ(JS_Evaluate(nullptr, &cell), STATUS_NULL_ARGUMENT);
    EXPECT_EQ(cell, nullptr);
}

TEST_F(EvalContexts, ACompletedContextRunsItsScriptAgain) {
    TestGlobal global;
    Context run("t = typeof f; f = 5; n = n + 1; t + n; function f() {}", numberGlobal(global, {{"n", 0}}));
    const char *expected[] = {"'function'", "'number'", "'number'"};  // hoisting is not repeated
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Value *cell = nullptr;
        EXPECT_EQ(JS_Evaluate(run.context, &cell), STATUS_FINISHED);
        EXPECT_EQ(cell, nullptr);  // the last statement, a definition, gives nothing
        Value *t = global->getProperty("t");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(testhost::finalTextOf(t), expected[i]);
        EXPECT_EQ(global->getProperty("n")->toNumber(), i + 1);
    }

    Context single("n = n + 1", global.get());
    for (int i = 0; i < 2; ++i) {
        Value *cell = nullptr;
        EXPECT_EQ(JS_Evaluate(single.context, &cell), STATUS_FINISHED);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->toNumber(), 4 + i);
        testhost::releaseHostCount(cell);
    }
}

TEST_F(EvalContexts, FinalValueDecidesTheStatus) {
    const struct {
        const char *source;
        int32_t status;
        const char *finalText;
    } rows[] = {
        {"false", STATUS_FINISHED_FALSE, "false"},
        {"x = 1 == 1", STATUS_FINISHED_TRUE, "true"},
        {"5", STATUS_FINISHED, "5"},
        {"null", STATUS_FINISHED, nullptr},
        {"undef", STATUS_FINISHED, nullptr},
        {"'false'", STATUS_FINISHED, "'false'"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.source);
        TestGlobal global;
        putOnGlobal(global.get(), "undef", sharedUndefined());
        ScriptRun run = runScript(row.source, global.get());
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.hasFinal, row.finalText != nullptr);
        if (row.finalText != nullptr) {
            EXPECT_EQ(run.finalText, row.finalText);
        }
    }
}

TEST_F(EvalContexts, AnErrorIsReportedOnceAndTheFailingFrameCanBeEnteredAgain) {
    TestGlobal global;
    Context run("x = 1; y = zz.q; x = 2", numberGlobal(global, {}));
    Value *cell = nullptr;
    EXPECT_EQ(JS_Evaluate(run.context, &cell), REPORT_RUNTIME_ERROR);
    EXPECT_EQ(cell, nullptr);
    EXPECT_EQ(reportTexts(), std::vector<std::string>{"1001 zz.q"});
    EXPECT_EQ(testhost::receivedReports()[0].hostHandle, 0);  // a plain global has no handle

    // The frames stayed: once zz exists, the failing member read starts over and the
    // script goes on from there.
    Held zz(newObject());
    putOnGlobal(zz.get(), "q", newNumber(5));
    putOnGlobal(global.get(), "zz", zz.get());
    EXPECT_EQ(JS_Evaluate(run.context, &cell), STATUS_FINISHED);
    ASSERT_NE(cell, nullptr);
    EXPECT_STREQ(cell->toText(), "2");
    testhost::releaseHostCount(cell);
    EXPECT_EQ(global->getProperty("y")->toNumber(), 5);
    EXPECT_EQ(testhost::receivedReports().size(), 1u);
}

TEST_F(EvalContexts, AStoreThatFailsLeavesItsOwnFrameHoldingTheValue) {
    // "zz += v" fails while zz does not exist; the store is made at once (v is a
    // parameter), yet the frame of the assignment is the failing frame, holding the
    // value, and the run goes on from it once zz exists.
    TestGlobal global;
    Held object(newObject());
    putOnGlobal(global.get(), "h", object.get());
    Context run("c = 1; function f(v) { c = c + 1; zz += v; return 3 } f(h); x = 2", numberGlobal(global, {}));
    int32_t countBefore = object->count;
    Value *cell = nullptr;
    EXPECT_EQ(JS_Evaluate(run.context, &cell), REPORT_RUNTIME_ERROR);
    EXPECT_EQ(reportTexts(), std::vector<std::string>{"1001 zz+=v"});
    // The call's arguments and the assignment's frame hold it.
    EXPECT_EQ(object->count, countBefore + 2);

    putOnGlobal(global.get(), "zz", newString("a"));
    EXPECT_EQ(JS_Evaluate(run.context, &cell), STATUS_FINISHED);
    ASSERT_NE(cell, nullptr);
    EXPECT_STREQ(cell->toText(), "2");
    testhost::releaseHostCount(cell);
    EXPECT_EQ(global->getProperty("c")->toNumber(), 2);  // the statement before it ran once
    EXPECT_EQ(object->count, countBefore);
}

TEST_F(EvalContexts, AContextWithoutFramesReportsTheEmptyText) {
    TestGlobal global;
    Held o(newObject());
    putOnGlobal(o.get(), "k", sharedNull());
    putOnGlobal(global.get(), "o", o.get());
    Context run("for (k in o) { break }", global.get());
    Value *cell = nullptr;
    EXPECT_EQ(JS_Evaluate(run.context, &cell), STATUS_FINISHED);  // break emptied the stack
    EXPECT_TRUE(testhost::receivedReports().empty());
    EXPECT_EQ(JS_Evaluate(run.context, &cell), REPORT_RUNTIME_ERROR);
    EXPECT_EQ(cell, nullptr);
    EXPECT_EQ(reportTexts(), std::vector<std::string>{"1001 "});
}

TEST_F(EvalContexts, SteadyStateEvaluationTakesNoFramesFromTheHeap) {
    const char *loop = "i = 0; while (i < end) { if (i % 2) t.odd = i; else t.even = i; i++ } i";
    TestGlobal global;
    numberGlobal(global, {{"end", 10}});
    putOnGlobal(global.get(), "t", newObject());
    EXPECT_EQ(runScript(loop, global.get()).finalText, "10");  // fills the pool

    uint64_t before = framesMadeOnHeap();
    putOnGlobal(global.get(), "end", newNumber(5000));
    ScriptRun run = runScript(loop, global.get());
    EXPECT_EQ(run.finalText, "5000");
    EXPECT_GE(run.pauses, 1);
    EXPECT_EQ(framesMadeOnHeap(), before);
}

TEST_F(EvalContexts, HoistingInstallsTopLevelDefinitionsInOrder) {
    TestGlobal global;
    Context run("function f(a) {}; x = 1; function f(b) {}; { function g() {} }", global.get());
    Value *f = global->getProperty("f");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->isFunction());
    // The later definition wins, being stored last.
    SyntaxNode *root = run.script->root;
    SyntaxNode *second = nullptr;
    for (SyntaxNode *child = root->firstChild(); child != nullptr; child = child->nextSibling())
        if (child->kind == KIND_FUNCTION) second = child;
    EXPECT_EQ(static_cast<FunctionObject *>(f)->node, second);
    EXPECT_EQ(static_cast<FunctionObject *>(f)->globalObject, global.get());
    EXPECT_EQ(global->getProperty("g"), nullptr);  // nested definitions are never installed
}

TEST_F(EvalContexts, AHandlerFunctionRunsAgainstItsOwnGlobalAndThisObject) {
    TestGlobal hostGlobal;
    TestGlobal ownGlobal;
    Held element(newObject());
    putOnGlobal(element.get(), "w", newNumber(4));

    const char *source = "if (1) return false; y = w * 10; this.seen = 1; y";
    Script *script = newScript(true, 0);
    ASSERT_NE(script, nullptr);
    const char *cursor = source;
    ASSERT_EQ(parseText(script, cursor, source + strlen(source), false), STATUS_COMPLETE);
    FunctionObject *handler = new FunctionObject(1);
    Held handlerHeld(handler);
    ++script->count;
    handler->script = script;
    assignReference(handler->globalObject, ownGlobal.get());

    EXPECT_EQ(JS_CreateEvalContext(nullptr, nullptr, handler, element.get()), nullptr);
    EXPECT_EQ(JS_CreateEvalContext(hostGlobal.get(), nullptr, nullptr, element.get()), nullptr);
    EvalContext *context = JS_CreateEvalContext(hostGlobal.get(), nullptr, handler, element.get());
    ASSERT_NE(context, nullptr);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Value *cell = nullptr;
        // The return ends only the statement that holds it; the rest still runs.
        EXPECT_EQ(JS_Evaluate(context, &cell), STATUS_FINISHED);
        ASSERT_NE(cell, nullptr);
        EXPECT_STREQ(cell->toText(), "40");
        testhost::releaseHostCount(cell);
    }
    EXPECT_EQ(hostGlobal->getProperty("y"), nullptr);
    ASSERT_NE(ownGlobal->getProperty("y"), nullptr);
    EXPECT_NE(element->getProperty("seen"), nullptr);
    JS_DeleteEvalContext(context);
}

TEST_F(EvalContexts, AHandlerEndingInReturnFalseFinishesFalse) {
    TestGlobal global;
    const char *source = "x = 1; return false";
    Script *script = newScript(true, 0);
    ASSERT_NE(script, nullptr);
    const char *cursor = source;
    ASSERT_EQ(parseText(script, cursor, source + strlen(source), false), STATUS_COMPLETE);
    ++script->count;
    EvalContext *context = JS_CreateEvalContext(global.get(), script, nullptr, nullptr);
    Value *cell = nullptr;
    EXPECT_EQ(JS_Evaluate(context, &cell), STATUS_FINISHED_FALSE);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->toBoolean());
    testhost::releaseHostCount(cell);
    JS_DeleteEvalContext(context);
    releaseScript(script);
}

TEST(HandlerTable, EveryKindTheInterpreterEvaluatesHasAHandler) {
    const int32_t kinds[] = {
        KIND_COMMA, KIND_DOT, KIND_BITNOT, KIND_POST_INC, KIND_SUB, KIND_POST_DEC, KIND_INDEX,
        KIND_PLUS, KIND_INC, KIND_ADD_ASSIGN, KIND_MINUS, KIND_DEC, KIND_SUB_ASSIGN, KIND_DIV,
        KIND_DIV_ASSIGN, KIND_MUL, KIND_MUL_ASSIGN, KIND_MOD, KIND_MOD_ASSIGN, KIND_BITAND, KIND_AND,
        KIND_AND_ASSIGN, KIND_BITOR, KIND_OR, KIND_OR_ASSIGN, KIND_BITXOR, KIND_XOR_ASSIGN, KIND_NOT,
        KIND_NE, KIND_ASSIGN, KIND_EQ, KIND_LT, KIND_LE, KIND_SHL, KIND_SHL_ASSIGN, KIND_GT, KIND_GE,
        KIND_SHR, KIND_SHR_ASSIGN, KIND_USHR, KIND_USHR_ASSIGN, KIND_CONDITIONAL, KIND_TYPEOF,
        KIND_VOID, KIND_BREAK, KIND_CONTINUE, KIND_FOR, KIND_FUNCTION, KIND_IF, KIND_RETURN,
        KIND_VAR, KIND_WHILE, KIND_WITH, KIND_FOR_IN, KIND_BLOCK, KIND_EMPTY, KIND_IDENTIFIER,
        KIND_PROGRAM, KIND_NULL, KIND_FALSE, KIND_TRUE, KIND_THIS, KIND_NUMBER, KIND_OCTAL_NUMBER,
        KIND_HEX_NUMBER, KIND_FLOAT_NUMBER, KIND_STRING,
    };
    for (int32_t kind : kinds) {
        SCOPED_TRACE(kind);
        EXPECT_NE(handlerFor(kind), nullptr);
    }
    // Token-only codes and numbers outside the table have none.
    for (int32_t kind : {int32_t(KIND_IN), int32_t(KIND_END_OF_INPUT), int32_t(KIND_ERROR), -1, 5000})
        EXPECT_EQ(handlerFor(kind), nullptr) << kind;
}
