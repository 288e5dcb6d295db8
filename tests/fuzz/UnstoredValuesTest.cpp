// Values that a property read makes for its answer (a host value read through
// hostGetValue, a class constant such as Number.MAX_VALUE: a new number that nobody
// holds yet) must be freed by a caller that only looks at them. A run starts with a
// full number pool: every number it makes comes from the pool and every number freed
// goes back, so a pool that ends the run short shows a number that leaked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Value.h"
#include "support/TestHost.h"
#include "zemjs.h"

namespace {

constexpr int32_t NAME_CODE = 24;

// The window's "name" is the number 5 on the host's side; nothing else has a value.
int32_t getValue(int32_t, int32_t code, int32_t, const char **, int32_t *outNumber) {
    if (code != NAME_CODE) return 0;
    *outNumber = 5;
    return 1;
}

// Host writes: the window keeps nothing; each write answers the host's text.
std::vector<std::string> hostWrites;
const char *setValue(int32_t, int32_t code, int32_t, const char *text, Value *, int32_t) {
    hostWrites.push_back(std::to_string(code) + " " + (text != nullptr ? text : "(null)"));
    return "stored";
}

std::vector<std::string> reports;
void recordReport(int32_t, int32_t code, const char *text) { reports.push_back(std::to_string(code) + " " + text); }

class UnstoredValues : public ::testing::Test {
protected:
    void SetUp() override {
        reports.clear();
        hostWrites.clear();
        JS_Init(getValue, nullptr, setValue, nullptr, nullptr, recordReport);
        window = JS_CreateObject(0, 1, nullptr);
    }
    void TearDown() override {
        JS_DeleteObject(window);
        JS_Destroy();
    }

    // Runs the script on the window to its end and answers its last status.
    int32_t run(const char *source) { return testhost::runScript(source, window).status; }

    // Fills the pool: each cell taken is held until all are, then all are let go.
    void fillNumberPool() {
        std::vector<Value *> held(NUMBER_POOL_SIZE, nullptr);
        for (Value *&cell : held) assignReference(cell, newNumber(1));
        for (Value *&cell : held) assignReference(cell, nullptr);
        ASSERT_EQ(pooledNumberCount(), NUMBER_POOL_SIZE);
    }

    Value *window = nullptr;
};

TEST_F(UnstoredValues, ExistenceChecksFreeTheValueTheyRead) {
    struct Case {
        const char *source;
        int32_t status;
        const char *report;  // null: none
    };
    const Case cases[] = {
        {"var name",          STATUS_FINISHED,      nullptr},  // declared at the top level: exists already
        {"var a = 'x', name", STATUS_FINISHED,      nullptr},  // a declarator list asks the global object
        {"new name",          REPORT_RUNTIME_ERROR, "1001 new name"},  // the value is no function
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.source);
        reports.clear();
        fillNumberPool();
        EXPECT_EQ(run(row.source), row.status);
        EXPECT_EQ(pooledNumberCount(), NUMBER_POOL_SIZE);
        if (row.report == nullptr)
            EXPECT_TRUE(reports.empty());
        else
            EXPECT_EQ(reports, std::vector<std::string>{row.report});
    }
}

TEST_F(UnstoredValues, MemberReadsFreeWhatOnlyChoseTheObject) {
    struct Case {
        const char *source;
        int32_t status;
    };
    const Case cases[] = {
        // An assignment reads the member of a function to choose between its own
        // properties and its prototype, then stores: the constant read is not kept.
        // Stored values are texts: a stored number would rightly keep its cell.
        {"Number.MAX_VALUE = 'x'",                  STATUS_FINISHED},
        {"(Number.MAX_VALUE < 1) = 'x'",            REPORT_RUNTIME_ERROR},
        {"Number.MAX_VALUE += 'x'",                 STATUS_FINISHED},
        // A host value as an index is read, used and let go.
        {"a = new Array(); a[5] = 'five'; a[name]", STATUS_FINISHED},
        {"a = new Array(); a[name] = 'five'",       STATUS_FINISHED},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.source);
        fillNumberPool();
        EXPECT_EQ(run(row.source), row.status);
        EXPECT_EQ(pooledNumberCount(), NUMBER_POOL_SIZE);
    }
}

// A store into a host property answers a new string holding the host's text. Where
// the store's answer is not the statement's value (a for-in loop variable, a
// top-level function installed on the window) it must be let go: the sanitizer run
// of the tests finds it leaked otherwise.
TEST_F(UnstoredValues, StoresWhoseAnswerIsNotKeptFreeIt) {
    struct Case {
        const char *source;
        std::vector<std::string> writes;
    };
    const Case cases[] = {
        {"o = new Object(); o.a = 1; for (name in o) {}",               {"24 a"}},
        {"o = new Object(); o.a = 1; o.b = 2; for (name in o) {}",      {"24 a", "24 b"}},
        {"o = new Object(); o.a = 1; o.b = 2; for (self.name in o) {}", {"24 a", "24 b"}},
        {"function onload() { }",                                      {"104 function onload() {...}"}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.source);
        hostWrites.clear();
        EXPECT_EQ(run(row.source), STATUS_FINISHED);
        EXPECT_EQ(hostWrites, row.writes);
    }
}

}  // namespace
