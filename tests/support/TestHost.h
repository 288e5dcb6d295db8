// tests/support/TestHost.h: a small host for script-level tests. It registers callbacks
// that record what the engine tells the host, and runScript loads a source text,
// evaluates it on a global object to completion (calling again while the engine
// pauses) and answers the status, the final value as text and the reports received.
// Final texts are the value's text, strings in single quotes ('52' is a string, 52 a
// number); a run without a final value has none. Reports read "<code> <text>".
// TestBrowser is the host a page's script meets: a window and its document made with
// JS_CreateObject, the window as global object, and every callback answered for them
// and recorded. A test that wants a plain global object instead keeps it in a
// TestGlobal; either may carry objects made in C++ through putOnGlobal.
// A script table is an array of ScriptCase rows, each run by runScriptRows on a fresh
// TestBrowser and checked by expectRun.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "api/Engine.h"
#include "api/Script.h"
#include "core/ObjectValue.h"
#include "core/Value.h"
#include "front/KindCodes.h"
#include "interp/EvalContext.h"
#include "support/Values.h"
#include "zemjs.h"

namespace testhost {

struct Report {
    int32_t hostHandle;
    int32_t code;
    std::string text;
};

inline std::vector<Report> &receivedReports() {
    static std::vector<Report> reports;
    return reports;
}

// The context runScript is evaluating, for host-side code that wants to call back in.
inline EvalContext *&runningContext() {
    static EvalContext *context = nullptr;
    return context;
}

inline void recordReport(int32_t hostHandle, int32_t code, const char *text) {
    receivedReports().push_back({hostHandle, code, text != nullptr ? text : "(null)"});
}

// Gives back a count the engine handed to the host (a final value).
inline void releaseHostCount(Value *value) {
    Value *holder = value;
    assignReference(holder, nullptr);
}

using testsupport::Held;

// A plain global object for one test.
class TestGlobal {
public:
    explicit TestGlobal(ObjectValue *object = newObject()) : held(object) {}
    TestGlobal(const TestGlobal &) = delete;
    TestGlobal &operator=(const TestGlobal &) = delete;
    // Given back as a host gives back its object, so the cycles a page makes through
    // its global object (every top-level function) are collected with it.
    ~TestGlobal() {
        Value *object = JS_NewInstance(held.get());
        held = nullptr;
        JS_DeleteObject(object);
    }
    Value *get() const { return held.get(); }
    Value *operator->() const { return held.get(); }

private:
    Held held;
};

inline void putOnGlobal(Value *global, const char *name, Value *value) {
    Held keep(value);  // a fresh number is copied by the store, not kept
    global->putProperty(name, value, KIND_ASSIGN, true);
}

inline std::string finalTextOf(Value *value) {
    const char *text = value->toText();
    std::string rendered = text != nullptr ? text : "(null)";
    return value->isString() ? "'" + rendered + "'" : rendered;
}

inline std::vector<std::string> reportTexts() {
    std::vector<std::string> texts;
    for (const Report &report : receivedReports()) texts.push_back(std::to_string(report.code) + " " + report.text);
    return texts;
}

struct ScriptRun {
    int32_t status = 0;             // of the load when it did not complete, else of the last JS_Evaluate
    bool hasFinal = false;          // the result cell received a value
    std::string finalText;          // finalTextOf that value
    std::vector<std::string> reports;
    int32_t pauses = 0;             // JS_Evaluate calls that answered STATUS_PAUSED
};

// Loads the whole source as one piece. Null, with the load status, when it does not
// parse.
inline Script *loadScript(const char *source, int32_t &status) {
    Script *script = JS_CreateScript(0);
    const char *cursor = source;
    status = JS_LoadScript(script, &cursor, source + strlen(source), 0);
    if (status == STATUS_COMPLETE) return script;
    JS_DeleteScript(script);
    return nullptr;
}

// Evaluates until the run stops pausing; the final value's count is given back.
inline void evaluateToEnd(EvalContext *context, ScriptRun &run) {
    constexpr int32_t MAX_CALLS = 100000;  // a runaway script ends the test, not the machine
    for (int32_t call = 0; call < MAX_CALLS; ++call) {
        Value *result = nullptr;
        run.status = JS_Evaluate(context, &result);
        if (result != nullptr) {
            run.hasFinal = true;
            run.finalText = finalTextOf(result);
            releaseHostCount(result);
        }
        if (run.status != STATUS_PAUSED) return;
        ++run.pauses;
    }
    ADD_FAILURE() << "the script was still paused after " << MAX_CALLS << " calls";
}

// Runs the source on the given global object (a new plain object when null; a caller
// that passes its own keeps it in a TestGlobal or a TestBrowser).
inline ScriptRun runScript(const char *source, Value *global = nullptr) {
    receivedReports().clear();
    ScriptRun run;
    TestGlobal ownGlobal;
    if (global == nullptr) global = ownGlobal.get();
    if (Script *script = loadScript(source, run.status)) {
        EvalContext *context = JS_CreateEvalContext(global, script, nullptr, nullptr);
        EvalContext *outer = runningContext();  // a host method may run a script in turn
        runningContext() = context;
        evaluateToEnd(context, run);
        runningContext() = outer;
        JS_DeleteEvalContext(context);
        JS_DeleteScript(script);
    }
    run.reports = reportTexts();
    return run;
}

// The test browser -------------------------------------------------------------------

// One hostCallMethod as the browser saw it.
struct HostCall {
    int32_t receiverHandle;
    int32_t secondHandle;
    int32_t code;
    std::vector<std::string> arguments;  // JS_GetObjectStringValue(arguments, i, 1), "(null)" for none
    bool modal;                          // engine.modalCallActive during the call
    intptr_t inOutWord;                  // as it came in
    int32_t outWord;                     // as it came in
    int32_t nestedStatus;                // of the JS_Evaluate made inside the call; 0 when none was
};

// One hostSetValue.
struct HostWrite {
    int32_t hostHandle;
    int32_t propertyCode;
    int32_t typeNumber;
    std::string text;  // "(null)" for none
    Value *object;     // not counted: compared only
    int32_t assignOperator;
};

// What hostGetValue answers for one property: a text, or a number.
struct HostValue {
    bool isText;
    std::string text;
    int32_t number;
};

class TestBrowser;

inline TestBrowser *&currentBrowser() {
    static TestBrowser *browser = nullptr;
    return browser;
}

// A window (type 0) and its document (type 1), with the history (type 26) the window
// answers, made as a browser makes them. While it lives it is the browser every
// callback answers for (the engine must have been started with them, as
// ScriptHostTest does). The host's answers start as a top-level window named "main"
// would give them, and a test may change them before a run.
class TestBrowser {
public:
    static constexpr int32_t WINDOW_HANDLE = 10;
    static constexpr int32_t DOCUMENT_HANDLE = 11;
    static constexpr int32_t HISTORY_HANDLE = 12;
    static constexpr int32_t IMAGE_HANDLE = 13;  // of every image new Image makes

    // Property codes the defaults use.
    static constexpr int32_t TOP = 16, NAME = 24, PARENT = 91, LENGTH = 97, HISTORY = 112, DOCUMENT = 145;

    TestBrowser() : previous(currentBrowser()) {
        window = create(0, WINDOW_HANDLE);
        document = create(1, DOCUMENT_HANDLE, window);
        history = create(26, HISTORY_HANDLE);
        objects[{WINDOW_HANDLE, DOCUMENT}] = document;
        objects[{WINDOW_HANDLE, HISTORY}] = history;
        // A top-level window is its own top and parent. Its frames stay null: a window
        // searches its frames for names it does not know.
        objects[{WINDOW_HANDLE, TOP}] = window;
        objects[{WINDOW_HANDLE, PARENT}] = window;
        setText(WINDOW_HANDLE, NAME, "main");
        setNumber(WINDOW_HANDLE, LENGTH, 0);
        setNumber(HISTORY_HANDLE, LENGTH, 2);
        currentBrowser() = this;
    }
    TestBrowser(const TestBrowser &) = delete;
    TestBrowser &operator=(const TestBrowser &) = delete;
    ~TestBrowser() {
        currentBrowser() = previous;
        for (auto object = made.rbegin(); object != made.rend(); ++object) JS_DeleteObject(*object);
    }

    // A host object made as the browser makes its objects (another window, a
    // location, an image); the browser holds the host's count until it goes.
    Value *create(int32_t typeNumber, int32_t handle, Value *link = nullptr) {
        Value *object = JS_CreateObject(typeNumber, handle, link);
        if (object != nullptr) made.push_back(object);
        return object;
    }

    // Runs a script with the window as global object.
    ScriptRun run(const char *source) { return runScript(source, window); }

    void setText(int32_t handle, int32_t code, const char *text) { values[{handle, code}] = {true, text, 0}; }
    void setNumber(int32_t handle, int32_t code, int32_t number) { values[{handle, code}] = {false, "", number}; }

    // The codes of the method calls seen, in order.
    std::vector<int32_t> callCodes() const {
        std::vector<int32_t> codes;
        for (const HostCall &call : calls) codes.push_back(call.code);
        return codes;
    }

    Value *window;    // the host's counts on the three
    Value *document;
    Value *history;

    // How the host answers.
    std::map<std::pair<int32_t, int32_t>, HostValue> values;  // hostGetValue, by handle and property code
    std::map<std::pair<int32_t, int32_t>, Value *> objects;   // hostGetObject; not counted: their makers hold them
    bool confirmAnswer = false;            // confirm answers the window when set, else null
    const char *promptAnswer = nullptr;    // written over prompt's in-out word (null writes 0)
    int32_t timerNumber = 0;               // written to setTimeout's out word
    Value *methodAnswer = nullptr;         // what every other method call answers
    EvalContext *nestedContext = nullptr;  // evaluated from inside every method call when set

    // What the host saw.
    std::vector<HostCall> calls;
    std::vector<HostWrite> writes;
    std::string output;  // the text of document.write and writeln, writeln adding a line end

private:
    std::vector<Value *> made;  // the host's counts, in the order of making
    TestBrowser *previous;
};

inline int32_t browserGetValue(int32_t hostHandle, int32_t propertyCode, int32_t, const char **outText,
                               int32_t *outNumber) {
    TestBrowser *browser = currentBrowser();
    if (browser == nullptr) return 0;
    auto found = browser->values.find({hostHandle, propertyCode});
    if (found == browser->values.end()) return 0;
    if (found->second.isText)
        *outText = found->second.text.c_str();
    else
        *outNumber = found->second.number;
    return 1;
}

inline Value *browserGetObject(int32_t hostHandle, int32_t propertyCode, int32_t) {
    TestBrowser *browser = currentBrowser();
    if (browser == nullptr) return nullptr;
    auto found = browser->objects.find({hostHandle, propertyCode});
    return found != browser->objects.end() ? found->second : nullptr;
}

// A written text is kept, so the property reads back what was assigned.
inline const char *browserSetValue(int32_t hostHandle, int32_t propertyCode, int32_t typeNumber, const char *text,
                                   Value *object, int32_t assignOperator) {
    TestBrowser *browser = currentBrowser();
    if (browser == nullptr) return nullptr;
    browser->writes.push_back(
        {hostHandle, propertyCode, typeNumber, text != nullptr ? text : "(null)", object, assignOperator});
    if (text == nullptr) return nullptr;
    browser->setText(hostHandle, propertyCode, text);
    return browser->values[{hostHandle, propertyCode}].text.c_str();
}

// Read as a host reads them: through the export, by position. The texts are copied at
// once, since the next read may overwrite them.
inline std::vector<std::string> argumentTexts(Value *arguments) {
    std::vector<std::string> texts;
    size_t count = arguments != nullptr ? static_cast<ObjectValue *>(arguments)->properties.count() : 0;
    for (size_t position = 1; position <= count; ++position) {
        const char *text = JS_GetObjectStringValue(arguments, int32_t(position), 1);
        texts.push_back(text != nullptr ? text : "(null)");
    }
    return texts;
}

inline Value *browserCallMethod(int32_t receiverHandle, int32_t secondHandle, int32_t code, Value *arguments,
                                intptr_t *inOutWord, int32_t *outWord) {
    TestBrowser *browser = currentBrowser();
    if (browser == nullptr) return nullptr;
    HostCall call{receiverHandle,   secondHandle, code, argumentTexts(arguments), engine.modalCallActive,
                  *inOutWord,       *outWord,     0};
    if (browser->nestedContext != nullptr) {
        Value *cell = nullptr;
        call.nestedStatus = JS_Evaluate(browser->nestedContext, &cell);
        if (cell != nullptr) releaseHostCount(cell);
    }
    browser->calls.push_back(call);

    constexpr int32_t CLOSED_QUERY = WINDOW_CLOSED_QUERY, CONFIRM = 1004, PROMPT = 1007, SET_TIMEOUT = 1009,
                      WRITE = 1020, WRITELN = 1021, IMAGE = 2027;
    if (code == CLOSED_QUERY) return browser->window;  // non-null: the window is open
    if (code == WRITE || code == WRITELN) {
        for (const std::string &text : call.arguments) browser->output += text;
        if (code == WRITELN) browser->output += "\n";
    }
    if (code == CONFIRM) return browser->confirmAnswer ? browser->window : nullptr;
    // The entered text in place of the code, or 0 when the user cancelled.
    if (code == PROMPT) *inOutWord = reinterpret_cast<intptr_t>(browser->promptAnswer);
    if (code == SET_TIMEOUT) *outWord = browser->timerNumber;
    if (code == IMAGE) return browser->create(27, TestBrowser::IMAGE_HANDLE);
    return browser->methodAnswer;
}

// Script tables -----------------------------------------------------------------------

// One row: a source text and what running it must give.
struct ScriptCase {
    const char *source;
    int32_t status;
    const char *finalText;  // null: the result cell stays empty
    std::vector<std::string> reports;
};

// Short names for the statuses a row expects, so that the rows stay one line each.
namespace rowstatus {
constexpr int32_t DONE = STATUS_FINISHED;
constexpr int32_t TRUE_ = STATUS_FINISHED_TRUE;
constexpr int32_t FALSE_ = STATUS_FINISHED_FALSE;
constexpr int32_t FAILED = REPORT_RUNTIME_ERROR;
}  // namespace rowstatus

inline void expectRun(const ScriptRun &run, const ScriptCase &row) {
    EXPECT_EQ(run.status, row.status);
    if (row.finalText == nullptr) {
        EXPECT_FALSE(run.hasFinal) << "final value " << run.finalText;
    } else {
        EXPECT_TRUE(run.hasFinal);
        EXPECT_EQ(run.finalText, row.finalText);
    }
    EXPECT_EQ(run.reports, row.reports);
}

// Runs each row on a TestBrowser of its own, its window furnished by makeGlobal (which
// answers the global object to run on), so no row sees what another left behind.
inline void runScriptRows(const ScriptCase *cases, size_t count, Value *(*makeGlobal)(TestBrowser &)) {
    for (size_t i = 0; i < count; ++i) {
        const ScriptCase &row = cases[i];
        SCOPED_TRACE(row.source);
        TestBrowser browser;
        expectRun(runScript(row.source, makeGlobal(browser)), row);
    }
}

// Host memory for Scripts whose nodes the host allocates: every block is kept until
// the engine stops, as a host that reclaims a page's memory only then would.
inline std::vector<std::vector<char>> &hostBlocks() {
    static std::vector<std::vector<char>> blocks;
    return blocks;
}

inline void *browserAllocate(uint32_t, size_t size) {
    hostBlocks().emplace_back(size);
    return hostBlocks().back().data();
}

// Starts the engine with the browser's callbacks for one test and stops it after.
// Without a TestBrowser the callbacks answer nothing and record nothing, so a plain
// global object sees an engine without a host model.
class ScriptHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        receivedReports().clear();
        JS_Init(browserGetValue, browserGetObject, browserSetValue, browserCallMethod, browserAllocate,
                recordReport);
    }
    void TearDown() override {
        JS_Destroy();
        hostBlocks().clear();
        runningContext() = nullptr;
    }
};

}  // namespace testhost
