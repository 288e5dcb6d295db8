// Hostile pages through the public interface: each runs in a window of its own and
// must end with the report a host can tell from a script fault, after which a normal
// script in the same window runs as if nothing had happened. Also the allocation
// sweep: a real page with each allocation refused in turn, once and from there on,
// never ends in a success status with wrong output.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Memory.h"
#include "zemjs.h"
#include "zemjs_codes.h"
#include "zemjs_ext.h"

namespace {

constexpr int32_t WINDOW_HANDLE = 1;
constexpr int32_t DOCUMENT_HANDLE = 2;

// What the page showed: document.write's texts, and each report as "CODE TEXT".
struct Page {
    std::string written;
    std::vector<std::string> reports;
};
Page page;
Value *documentObject = nullptr;  // not counted here: the window's page holds it

Value *getObject(int32_t handle, int32_t code, int32_t type) {
    if (handle == WINDOW_HANDLE && type == JS_TYPE_WINDOW && code == JS_NAME_DOCUMENT) return documentObject;
    return nullptr;
}

Value *callMethod(int32_t, int32_t, int32_t code, Value *arguments, intptr_t *, int32_t *) {
    if (code != JS_METHOD_WRITE) return nullptr;
    const char *text;
    for (int32_t position = 1; (text = JS_GetObjectStringValue(arguments, position, 1)) != nullptr; ++position)
        page.written += text;
    return nullptr;
}

void reportError(int32_t, int32_t code, const char *text) {
    page.reports.push_back(std::to_string(code) + " " + (text != nullptr ? text : "(null)"));
}

// One window and its document for a test, made and given back as a browser does.
class Window {
public:
    Window() {
        window = JS_CreateObject(JS_TYPE_WINDOW, WINDOW_HANDLE, nullptr);
        documentObject = JS_CreateObject(JS_TYPE_DOCUMENT, DOCUMENT_HANDLE, window);
        document = documentObject;
    }
    ~Window() {
        JS_DeleteObject(document);
        JS_DeleteObject(window);
        documentObject = nullptr;
    }
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;

    // Loads and runs one script to its end; answers the status of the load when it
    // fails, else of the last JS_Evaluate.
    int32_t run(const char *source) {
        Script *script = JS_CreateScript(0);
        if (script == nullptr) return STATUS_NULL_ARGUMENT;
        const char *cursor = source;
        int32_t status = JS_LoadScript(script, &cursor, source + strlen(source), 0);
        if (status == STATUS_COMPLETE) {
            EvalContext *context = JS_CreateEvalContext(window, script, nullptr, nullptr);
            status = context != nullptr ? STATUS_PAUSED : STATUS_NULL_ARGUMENT;
            for (int32_t call = 0; call < 1000000 && status == STATUS_PAUSED; ++call) {
                Value *result = nullptr;
                status = JS_Evaluate(context, &result);
                JS_DeleteObject(result);
            }
            JS_DeleteEvalContext(context);
        }
        JS_DeleteScript(script);
        return status;
    }

    Value *window;
    Value *document;
};

class HostilePages : public ::testing::Test {
protected:
    void SetUp() override {
        JS_Init(nullptr, getObject, nullptr, callMethod, nullptr, reportError);
        page = Page{};
    }
    void TearDown() override {
        refuseAllocations(-1, false);
        JS_Destroy();
    }
};

// Only the limits a row names differ from the defaults.
struct Limits {
    int32_t callDepth;
    size_t memory;
    uint32_t longestString;
};
constexpr Limits DEFAULTS = {0, 0, 0};

TEST_F(HostilePages, EachStopsWithItsReportAndTheNextScriptRuns) {
    // The report's expression is the node whose turn it was. Where memory runs out
    // that depends on the heap's block sizes, so those rows accept either node that
    // allocates in the loop.
    struct Row {
        const char *name;
        Limits limits;
        const char *source;
        std::vector<std::string> reports;  // any one of them, as the only report
    };
    const Row rows[] = {
        {"recursion", DEFAULTS,
         "n = 5; function f() { return f() } f()",
         {"1002 too much recursion in: f()"}},
        {"mutual recursion", DEFAULTS,
         "n = 5; function a() { return b() } function b() { return a() } a()",
         {"1002 too much recursion in: a()"}},
        {"recursion through new", DEFAULTS,
         "n = 5; function F() { new F() } new F()",
         {"1002 too much recursion in: F()"}},
        {"recursion through eval", DEFAULTS,
         "n = 5; function f() { eval('f()') } f()",
         {"1002 too much recursion in: f()"}},
        {"eval of itself", DEFAULTS,
         "n = 5; s = 'eval(s)'; eval(s)",
         {"1002 too much recursion in: eval(s)"}},
        {"recursion through toString", DEFAULTS,
         "n = 5; function show() { document.write(this) } o = new Object(); o.toString = show; document.write(o)",
         {"1002 too much recursion in: document.write()"}},
        {"recursion through Function", DEFAULTS,
         "n = 5; f = Function('f()'); f()",
         {"1002 too much recursion in: f()"}},
        {"recursion past a Math call", {50, 0, 0},
         "n = 5; function f(k) { return Math.floor(k) + f(k + 1) } f(0)",
         {"1002 too much recursion in: Math.floor(k)"}},
        {"recursion past a leaf call", {50, 0, 0},
         "n = 5; function leaf(x) { return x + 1 } function f(k) { return leaf(k) + f(k + 1) } f(0)",
         {"1002 too much recursion in: leaf(k)"}},
        {"recursion of numbers", {50, 0, 0},
         "n = 5; function f(k) { if (k < 0) return 0; return f(k + 1) + 1 } f(0)",
         {"1002 too much recursion in: f(k+1)"}},
        {"recursion of numbers under a lower depth", {50, 0, 0},
         "n = 5; function f(k) { if (k < 1) return 0; return f(k - 1) + 1 } f(2); document.write(f(49) + ' fit '); f(50)",
         {"1002 too much recursion in: f(k-1)"}},
        {"recursion under a lower depth", {50, 0, 0},
         "n = 5; function f(k) { return k > 0 ? f(k - 1) : 0 } f(49); document.write('49 fit '); f(50)",
         {"1002 too much recursion in: f(k-1)"}},
        // What the run keeps in variables of its own goes with it.
        {"endless array", {0, 16 << 20, 0},
         "n = 5; function fill() { var a = new Array(); for (var i = 0;; i++) a[i] = i } fill()",
         {"1002 out of memory in: a[i]=i", "1002 out of memory in: i++", "1002 out of memory in: a[i]",
          "1002 out of memory in: i"}},
        {"endless properties", {0, 16 << 20, 0},
         "n = 5; function fill() { var o = new Object(); for (var i = 0;; i++) o['p' + i] = i } fill()",
         {"1002 out of memory in: o[\"p\"+i]=i", "1002 out of memory in: \"p\"+i", "1002 out of memory in: i++",
          "1002 out of memory in: o[\"p\"+i]", "1002 out of memory in: i", "1002 out of memory in: \"p\""}},
        {"endless objects", {0, 16 << 20, 0},
         "n = 5; function fill() { var o = null; for (;;) { var p = new Object(); p.next = o; o = p } } fill()",
         {"1002 out of memory in: new Object()", "1002 out of memory in: p=new Object()",
          "1002 out of memory in: p.next=o", "1002 out of memory in: o=p", "1002 out of memory in: p.next",
          "1002 out of memory in: Object()"}},
        {"string doubling", DEFAULTS,
         "n = 5; s = 'x'; while (1) s += s",
         {"1002 string too long in: s+=s"}},
        {"string joins under a lower length", {0, 0, 1000},
         "n = 5; s = 'x'; while (1) s = s + s",
         {"1002 string too long in: s+s"}},
        // A chain of additions stops at the addition whose text passes the length.
        {"string chains under a lower length", {0, 0, 1000},
         "n = 5; s = 'x'; while (1) s = s + 'a' + 'b'",
         {"1002 string too long in: s+\"a\"+\"b\""}},
        {"string chains under a lower length, one over", {0, 0, 1000},
         "n = 5; s = 'xy'; while (1) s = s + 'a' + 'b'",
         {"1002 string too long in: s+\"a\""}},
        {"string as long as allowed", {0, 0, 1024},
         "n = 5; s = 'x'; while (s.length < 1024) s += s; document.write(s.length); s += 'x'",
         {"1002 string too long in: s+=\"x\""}},
        // A built-in's body has no text: the call names where the run stopped.
        {"a built-in's answer past the length", {0, 0, 1000},
         "n = 5; s = 'x'; while (s.length < 400) s += s; a = new Array(); a[0] = s; a[1] = s; t = a.join('')",
         {"1002 string too long in: a.join(\"\")"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        JS_SetCallDepthLimit(row.limits.callDepth);
        JS_SetMemoryLimit(row.limits.memory);
        JS_SetStringLengthLimit(row.limits.longestString);
        {
            Window window;
            page = Page{};
            EXPECT_EQ(window.run(row.source), REPORT_LIMIT_REACHED);
            ASSERT_EQ(page.reports.size(), 1u);
            bool expected = false;
            for (const std::string &report : row.reports) expected = expected || page.reports[0] == report;
            EXPECT_TRUE(expected) << page.reports[0];

            // The window keeps what the page stored, and its next script runs in full.
            page = Page{};
            EXPECT_EQ(window.run("s = null; o = null; p = null; a = null; "
                                 "t = ''; for (i = 0; i < 100; i++) t += i % 10; "
                                 "document.write(n, ' ', t.length, ' <TD>' + 2 + '</TD>')"),
                      STATUS_FINISHED);
            EXPECT_EQ(page.written, "5 100 <TD>2</TD>");
            EXPECT_TRUE(page.reports.empty());
        }
        JS_SetCallDepthLimit(0);
        JS_SetMemoryLimit(0);
        JS_SetStringLengthLimit(0);
    }
}

TEST_F(HostilePages, TheDepthCountsCallsNotFrames) {
    // A call nested in deep expressions and statements is one call: the limit is not
    // reached by nesting of another kind.
    JS_SetCallDepthLimit(3);
    Window window;
    EXPECT_EQ(window.run("function f(x) { if (1) { while (1) { return ((((x + 1) * 2) - 1) / 1) } } } "
                         "function g(x) { return f(f(f(x))) } document.write(g(1), ' ', g(g(0)))"),
              STATUS_FINISHED);
    EXPECT_EQ(page.written, "15 63");
    EXPECT_TRUE(page.reports.empty());
}

TEST_F(HostilePages, MemoryRefusedWhileLoadingIsNoSyntaxError) {
    // A large script under a small budget: the load fails as out of memory, once, and
    // every later piece answers the same; a script that fits still loads and runs.
    JS_SetMemoryLimit(2 << 20);
    std::string source = "x = 0";
    for (int32_t i = 0; i < 100000; ++i) source += " + " + std::to_string(i);
    Script *script = JS_CreateScript(0);
    ASSERT_NE(script, nullptr);
    const char *cursor = source.c_str();
    EXPECT_EQ(JS_LoadScript(script, &cursor, source.c_str() + source.size(), 1), REPORT_LIMIT_REACHED);
    const char *more = "+ 1";
    EXPECT_EQ(JS_LoadScript(script, &more, more + 3, 0), REPORT_LIMIT_REACHED);
    JS_DeleteScript(script);
    EXPECT_EQ(page.reports, std::vector<std::string>{"1002 out of memory while loading"});

    page = Page{};
    JS_SetMemoryLimit(0);
    Window window;
    EXPECT_EQ(window.run("document.write('loaded')"), STATUS_FINISHED);
    EXPECT_EQ(page.written, "loaded");

    page = Page{};
    JS_SetMemoryLimit(memoryInUse() + 64);
    const char *handler = "document.write('a handler of a few nodes, more than the budget has room for')";
    EXPECT_EQ(JS_LoadEventHandler(0, handler, int32_t(strlen(handler)), window.window), nullptr);
    EXPECT_EQ(page.reports, std::vector<std::string>{"1002 out of memory while loading"});
}

TEST_F(HostilePages, ARunawayGivesItsMemoryBack) {
    // What a stopped run made is freed with it: the engine holds about what it held
    // before, the frame pool included.
    Window window;
    EXPECT_EQ(window.run("n = 5"), STATUS_FINISHED);
    size_t before = memoryInUse();
    EXPECT_EQ(window.run("function f(a, b) { var c = a + b; return f(c, b) + 1 } f(1, 2)"), REPORT_LIMIT_REACHED);
    EXPECT_LT(memoryInUse(), before + (1 << 20));
    // A deep run that finishes gives its frames back as well.
    EXPECT_EQ(window.run("function g(k) { return k > 0 ? g(k - 1) : 0 } g(90000)"), STATUS_FINISHED);
    EXPECT_LT(memoryInUse(), before + (1 << 20));
    JS_SetMemoryLimit(8 << 20);
    EXPECT_EQ(window.run("a = new Array(); for (i = 0;; i++) a[i] = 'element ' + i"), REPORT_LIMIT_REACHED);
    EXPECT_EQ(window.run("a = null"), STATUS_FINISHED);
    EXPECT_LT(memoryInUse(), before + (1 << 20));
}

TEST_F(HostilePages, ARefusedAllocationInAConcatenationLosesNoText) {
    // Whichever allocation of the run is refused, the cell is written whole or not at
    // all, and the page says so; the next script writes it whole.
    const char *cellPage = "document.write('<TD>' + 2 + '</TD>')";
    Window window;
    refuseAllocations(-1, false);
    ASSERT_EQ(window.run(cellPage), STATUS_FINISHED);
    int64_t calls = allocationsCounted();
    int32_t stopped = 0;
    for (int64_t refused = 0; refused < calls; ++refused) {
        SCOPED_TRACE("call " + std::to_string(refused));
        page = Page{};
        refuseAllocations(refused, false);
        int32_t status = window.run(cellPage);
        refuseAllocations(-1, false);
        if (status == STATUS_FINISHED) {
            EXPECT_EQ(page.written, "<TD>2</TD>");
            EXPECT_TRUE(page.reports.empty());
        } else if (status == REPORT_LIMIT_REACHED) {
            ++stopped;
            EXPECT_EQ(page.written, "");
            ASSERT_EQ(page.reports.size(), 1u);
            EXPECT_EQ(page.reports[0].rfind("1002 out of memory ", 0), 0u) << page.reports[0];
        } else {
            EXPECT_EQ(status, STATUS_NULL_ARGUMENT);  // the Script or context itself was refused
            EXPECT_EQ(page.written, "");
        }
        page = Page{};
        EXPECT_EQ(window.run(cellPage), STATUS_FINISHED);
        EXPECT_EQ(page.written, "<TD>2</TD>");
    }
    EXPECT_GT(stopped, int32_t(calls / 2)) << "of " << calls;
}

// A page of the usual kind: a table written row by row, texts joined and converted,
// an object and an array, a function called in a loop.
constexpr const char *SWEEP_PAGE =
    "function cell(x) { return '<TD>' + x + '</TD>' }\n"
    "var names = new Array('Su', 'Mo', 'Tu');\n"
    "var row = new Object(); row.count = 0;\n"
    "document.write('<TABLE>');\n"
    "for (var i = 0; i < 3; i++) { document.write('<TR>' + cell(names[i]) + cell(i * 2) + '</TR>'); row.count++ }\n"
    "document.write('</TABLE>', row.count, ' ', names.join('-'), ' ', 'abc'.toUpperCase())\n";
constexpr const char *SWEEP_OUTPUT =
    "<TABLE><TR><TD>Su</TD><TD>0</TD></TR><TR><TD>Mo</TD><TD>2</TD></TR><TR><TD>Tu</TD><TD>4</TD></TR></TABLE>"
    "3 Su-Mo-Tu- ABC";  // the dialect's join ends with the separator

TEST_F(HostilePages, EveryRefusedAllocationIsReported) {
    // Refusing call N, once and from N on, for every N the page makes: the page either
    // writes exactly what it writes with all memory granted, or the load or the run
    // answers 1002 with one report saying so, and what it wrote is a prefix of the
    // whole. Never a success status with a piece of text lost.
    int64_t calls;
    {
        Window window;
        refuseAllocations(-1, false);
        ASSERT_EQ(window.run(SWEEP_PAGE), STATUS_FINISHED);
        calls = allocationsCounted();
        ASSERT_EQ(page.written, SWEEP_OUTPUT);
    }
    ASSERT_GT(calls, 50);
    int32_t refusedRuns = 0;
    for (bool onward : {false, true})
        for (int64_t refused = 0; refused <= calls; ++refused) {
            SCOPED_TRACE((onward ? "from call " : "call ") + std::to_string(refused));
            Window window;
            page = Page{};
            refuseAllocations(refused, onward);
            int32_t status = window.run(SWEEP_PAGE);
            refuseAllocations(-1, false);

            if (status == REPORT_LIMIT_REACHED) {
                ++refusedRuns;
                ASSERT_EQ(page.reports.size(), 1u);
                EXPECT_EQ(page.reports[0].rfind("1002 out of memory ", 0), 0u) << page.reports[0];
                EXPECT_EQ(std::string(SWEEP_OUTPUT).rfind(page.written, 0), 0u) << page.written;
            } else if (status == STATUS_NULL_ARGUMENT) {
                // The Script or the context was refused: the host sees a null, and
                // nothing ran.
                EXPECT_EQ(page.written, "");
                EXPECT_TRUE(page.reports.empty());
            } else {
                // Refused where nothing of the page's depends on it (a collection).
                ASSERT_EQ(status, STATUS_FINISHED) << "reports: " << page.reports.size();
                EXPECT_EQ(page.written, SWEEP_OUTPUT);
                EXPECT_TRUE(page.reports.empty());
            }
        }
    EXPECT_GT(refusedRuns, int32_t(calls));
}

}  // namespace
