#include <gtest/gtest.h>

#include <string>

#include "tools/zemjs/PieceCuts.h"
#include "zemjs.h"

using zemjs_cli::PieceCuts;

namespace {

// Loads text in two pieces cut at cut, the first with more to follow; true when the
// engine completes the load.
bool loadsWhenCutAt(const std::string &text, size_t cut) {
    Script *script = JS_CreateScript(0);
    std::string first = text.substr(0, cut);
    const char *cursor = first.data();
    int32_t status = JS_LoadScript(script, &cursor, first.data() + first.size(), 1);
    if (status == STATUS_NEED_MORE) {
        std::string rest = text.substr(size_t(cursor - first.data()));
        const char *restCursor = rest.data();
        status = JS_LoadScript(script, &restCursor, rest.data() + rest.size(), 0);
    }
    JS_DeleteScript(script);
    return status == STATUS_COMPLETE;
}

class CliPieceCuts : public ::testing::Test {
protected:
    void SetUp() override { JS_Init(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }
    void TearDown() override { JS_Destroy(); }
};

}  // namespace

TEST_F(CliPieceCuts, NamesAfterKeywordsAndCommasAreNotCut) {
    struct CutCase {
        const char *marked;  // '|' marks the cut
        bool resumable;
    };
    const CutCase cases[] = {
        {"var| a = 1", true},   // a word at the end is held back whole
        {"var |a = 1", false},
        {"var a| = 1", false},  // the name is held back: "var" was the last word taken
        {"var a |= 1", true},
        {"var a = 1,| b = 2", false},
        {"var a = 1, |b = 2", false},
        {"var a = 1, b| = 2", false},
        {"var a = 1, b |= 2", true},
        {"function |add(x) {}", false},
        {"function add|(x) {}", false},
        {"function add |(x) {}", false},  // a function's name followed by white space
        {"function add(|x) {}", true},
        {"function /* c */ |add(x) {}", false},
        {"d = new |Date()", false},
        {"d = new Date|()", false},
        {"d = new Date(|)", true},
        {"s = 'var |x'", true},  // inside a string nothing is a keyword
        {"x = 1 // var |y", true},
        {"variable |= 1", true},
        {"renew |= 1", true},
    };
    for (const CutCase &test : cases) {
        SCOPED_TRACE(test.marked);
        std::string text = test.marked;
        size_t cut = text.find('|');
        text.erase(cut, 1);
        EXPECT_EQ(PieceCuts(text).isResumable(cut), test.resumable);
    }
}

TEST_F(CliPieceCuts, EveryCutItAcceptsTheEngineResumesAt) {
    const char *const scripts[] = {
        "var a = 1, b = 2;\nfunction add(x, y) { return x + y; }\nvar d = new Date(96, 1, 1);\n",
        "x = \"a;b\" + 'c' // comment, here\n/* block */ y = a >= b ? a : b;\n<!-- old\nz = .5 + 1e3",
        "for (var i = 0; i < 3; i++) { document.write(i, ',') }\nwith (Math) w = floor(2.5)\n",
        "function f  (a,b) {\n  var t = new  Object(), u\n  return a }\nfor (k in o) f(k, 'x')",
    };
    for (const char *script : scripts) {
        std::string text = script;
        PieceCuts cuts(text);
        for (size_t cut = 0; cut <= text.size(); ++cut) {
            if (!cuts.isResumable(cut)) continue;
            SCOPED_TRACE(text.substr(0, cut) + "|" + text.substr(cut));
            EXPECT_TRUE(loadsWhenCutAt(text, cut));
        }
    }
}

TEST_F(CliPieceCuts, CutsMoveOnOnlyPastWhatCannotBeCut) {
    std::string text = "var abc = 1";
    PieceCuts cuts(text);
    EXPECT_EQ(cuts.resumableCutFrom(2), 2u);  // inside "var"
    EXPECT_EQ(cuts.resumableCutFrom(4), 8u);  // past the name, to before "="
    EXPECT_EQ(cuts.resumableCutFrom(100), text.size());
    // Where nothing asks for a name, every cut is taken as it is.
    std::string plain = "x = \"a b, c\" + 12.5 * (y - 3); z = x;";
    PieceCuts plainCuts(plain);
    for (size_t cut = 0; cut <= plain.size(); ++cut) EXPECT_TRUE(plainCuts.isResumable(cut)) << cut;
}
