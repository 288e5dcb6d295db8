// Each run-time failure names the check that fired: the host hears the same code and
// text whatever the reason, and the context keeps the reason for tests and fuzzing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "interp/EvalContext.h"
#include "support/TestHost.h"

namespace {

using testhost::evaluateToEnd;
using testhost::loadScript;
using testhost::ScriptRun;
using testhost::TestGlobal;

// Runs a table of short failing scripts, each to its end in its own context, then compares the
// status, the reports and the reason left on the context. Rows share no global, so a name set by
// one is unknown to the next.
class FailReasons : public testhost::ScriptHostTest {};

TEST_F(FailReasons, EachFailingScriptNamesItsCheck) {
    struct Row {
        const char *source;
        const char *report;
        FailReason reason;
    };
    // The report is the code, a space and the failing node's text: `b.x()` gives `1001 b.x`
    // because the member read fails before the call is tried.
    const Row rows[] = {
        {"x()",                         "1001 x()",        FAIL_NOT_CALLABLE},
        {"f = 5; f(1)",                 "1001 f(1)",       FAIL_NOT_CALLABLE},
        {"new Nothing",                 "1001 new Nothing", FAIL_NOT_A_CONSTRUCTOR},
        {"b = true; b.x",               "1001 b.x",        FAIL_NO_MEMBERS},
        {"b = true; b.x()",             "1001 b.x",        FAIL_NO_MEMBERS},
        {"u = void 0",                  "1001 u=",         FAIL_MISSING_VALUE},
        {"n = null; n.x",               "1001 n.x",        FAIL_NO_MEMBERS},
        // Statements are rendered as nothing.
        {"for (p in 5) {}",             "1001 ",           FAIL_NOT_AN_OBJECT},
        {"with (true) {}",              "1001 ",           FAIL_NOT_AN_OBJECT},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.source);
        // The comparison below wants exactly one report, so one left from an earlier row would
        // fail this one.
        testhost::receivedReports().clear();
        TestGlobal global;
        int32_t status = 0;
        Script *script = loadScript(row.source, status);
        // A fatal assertion leaves the whole test, so later rows do not run.
        ASSERT_NE(script, nullptr) << status;
        EvalContext *context = JS_CreateEvalContext(global.get(), script, nullptr, nullptr);
        ASSERT_NE(context, nullptr);
        ScriptRun run;
        evaluateToEnd(context, run);
        EXPECT_EQ(run.status, REPORT_RUNTIME_ERROR);
        EXPECT_EQ(testhost::reportTexts(), std::vector<std::string>{row.report});
        EXPECT_EQ(context->lastFailure, row.reason);
        // The reason is read from the context, so deletion waits until after the checks.
        JS_DeleteEvalContext(context);
        JS_DeleteScript(script);
    }
}

}  // namespace
