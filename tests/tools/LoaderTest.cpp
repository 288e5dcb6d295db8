// The loader against the engine: text fed in pieces of any size loads and runs as the
// whole text does, and a syntax error's excerpt is found on its line in what was fed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ObjectValue.h"
#include "core/Value.h"
#include "tools/zemjs/ErrorReport.h"
#include "tools/zemjs/Loader.h"
#include "zemjs.h"

using namespace zemjs_cli;

namespace {

// The error lines the report callback found, by what was being fed.
Feeding *feedingNow = nullptr;
std::vector<int32_t> reportedLines;

void recordSyntaxError(int32_t, int32_t code, const char *text) {
    if (code == STATUS_SYNTAX_ERROR && feedingNow != nullptr && feedingNow->active)
        reportedLines.push_back(syntaxErrorLine(feedingNow->fed, text));
    else
        reportedLines.push_back(-code);
}

// A window for one run, without callbacks: the built-in constructors and functions are
// there, the host's properties read as null. Top-level functions hold the global object
// they belong to while it holds them, so like a host closing a page this empties it
// before letting go.
class PageGlobal {
public:
    PageGlobal() : held(JS_CreateObject(0, 1, nullptr)) {}
    PageGlobal(const PageGlobal &) = delete;
    PageGlobal &operator=(const PageGlobal &) = delete;
    ~PageGlobal() {
        if (held == nullptr) return;
        ObjectValue *object = static_cast<ObjectValue *>(held);
        while (ListLink *slot = object->properties.first()) {
            unlink(slot);
            slot->destroy(DESTROY_FREE);
        }
        JS_DeleteObject(held);
    }
    Value *get() const { return held; }

private:
    Value *held;  // the host's count
};

class CliLoader : public ::testing::Test {
protected:
    void SetUp() override {
        JS_Init(nullptr, nullptr, nullptr, nullptr, nullptr, recordSyntaxError);
        reportedLines.clear();
        feedingNow = &feeding;
    }
    void TearDown() override {
        feedingNow = nullptr;
        JS_Destroy();
    }

    // Loads in pieces of chunk bytes (0: whole) and runs to the end; the status of the
    // load when it failed, else the text of the final value.
    std::string loadAndRun(const std::string &text, int64_t chunk, int32_t firstLine = 1) {
        Script *script = JS_CreateScript(0);
        int32_t loaded = loadScriptText(script, text, firstLine, chunk, feeding);
        std::string answer = "load " + std::to_string(loaded);
        if (loaded == STATUS_COMPLETE) {
            PageGlobal global;
            EvalContext *context = JS_CreateEvalContext(global.get(), script, nullptr, nullptr);
            Value *result = nullptr;
            int32_t status;
            while ((status = JS_Evaluate(context, &result)) == STATUS_PAUSED) {}
            answer = "run " + std::to_string(status) + ": ";
            if (result != nullptr) answer += JS_GetStringValue(result);
            JS_DeleteObject(result);
            JS_DeleteEvalContext(context);
        }
        JS_DeleteScript(script);
        return answer;
    }

    Feeding feeding;
};

// Scripts full of the places where a parser that resumes may trip: declarations with
// commas, function definitions, new, strings with quotes and escapes, comments of
// every kind, operators that grow, numbers with fractions and exponents.
const char *const pageScripts[] = {
    "var a = 1, b = 2,\n    c = a + b;\nfunction add(x, y) { return x + y }\nvar d = new Object()\nd.p = add(c, 10)\nd.p",
    "// a comment, with a comma\nvar s = \"it's \\\"quoted\\\"\" + 'x;y' /* block, */ + '\\n'\n<!-- an old comment\ns.length",
    "x = 0\nfor (var i = 0; i < 10; i++) { x += i; x <<= 1; x >>>= 1 }\nif (x >= 45 && x != 46) x = x * 1.5e1\nx",
    "function fact(n) { if (n <= 1) return 1; return n * fact(n - 1) }\nvar list = new Array(3)\nlist[0] = fact(5)\nlist[1] = .5\nlist[2] = 0x1F\nlist.join('-')",
};

}  // namespace

TEST_F(CliLoader, PiecesOfAnySizeLoadAsTheWholeText) {
    for (const char *text : pageScripts) {
        SCOPED_TRACE(text);
        std::string whole = loadAndRun(text, 0);
        EXPECT_EQ(whole.rfind("run 1789: ", 0), 0u) << whole;
        for (int64_t chunk = 1; chunk <= 24; ++chunk) {
            SCOPED_TRACE("chunk " + std::to_string(chunk));
            EXPECT_EQ(loadAndRun(text, chunk), whole);
        }
        EXPECT_TRUE(reportedLines.empty());
    }
}

TEST_F(CliLoader, SyntaxErrorsAreFoundOnTheirLine) {
    struct ErrorCase {
        const char *text;
        int32_t line;
    };
    const ErrorCase cases[] = {
        {"a = 1 +* 2", 1},
        {"var a = 1\nvar b = 2\n\n  c = (a + ) * b\nd = 4\n", 4},
        {"a = 1\nb = 2\nc = 3\nd = 4\ne = 5\nf = 6 +* 7\n", 6},
        {"// one\n// two\nif (x) { y = 1 } } else\n", 3},
        {"x = 1\n) y\n", 2},  // the excerpt starts at the line end before the error
        {"s = 'a long string before the mistake on the same line, far to its left' +* 2\n", 1},
    };
    for (const ErrorCase &test : cases) {
        SCOPED_TRACE(test.text);
        for (int64_t chunk : {0, 1, 2, 3, 5, 7, 11, 64}) {
            SCOPED_TRACE("chunk " + std::to_string(chunk));
            reportedLines.clear();
            EXPECT_EQ(loadAndRun(test.text, chunk), "load " + std::to_string(STATUS_SYNTAX_ERROR));
            EXPECT_EQ(reportedLines, std::vector<int32_t>{test.line});
        }
        // A text that does not start the file (a prompt's line) counts on from its first line.
        reportedLines.clear();
        loadAndRun(test.text, 0, 20);
        EXPECT_EQ(reportedLines, std::vector<int32_t>{test.line + 19});
    }
}
