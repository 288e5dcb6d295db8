/*
 * Feeds JavaScript source to the parser and compares the printed tree, status, unread position and
 * error reports with expected values. Text goes through a Loader, which keeps one Script alive
 * over several calls, so a source can arrive whole, cut in two or one character at a time. The
 * parser's callbacks are plain functions, so what they see is collected in two file-level vectors
 * that the fixture empties around each test. The engine must be initialised before a Loader is
 * made, and a Loader must be gone before the engine is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "api/Script.h"
#include "front/KindCodes.h"
#include "front/Lexer.h"
#include "front/Parser.h"
#include "front/SyntaxNode.h"
#include "front/TreePrinter.h"
#include "zemjs.h"

namespace {

// Report texts in order of arrival, copied into strings so they outlive the callback's pointer.
// SetUp clears them once per test, so a test that loops over sources and counts reports has to
// clear them itself.
std::vector<std::string> reports;
std::vector<void *> hostBlocks;

// Checks the handle and code on the spot, so a report of another kind fails whichever test is
// running, even one that never looks at the vector.
void recordReport(int32_t hostHandle, int32_t code, const char *text) {
    EXPECT_EQ(hostHandle, 0);
    EXPECT_EQ(code, STATUS_SYNTAX_ERROR);
    reports.push_back(text);
}

// Host memory the test owns: the engine must never free it.
void *allocateBlock(uint32_t allocatorHandle, size_t size) {
    // Only a Script made with HOST_MEMORY may lead here. A Script with the default handle 0 that
    // asked for a block would fail this check.
    EXPECT_EQ(allocatorHandle, 77u);
    void *block = malloc(size);
    hostBlocks.push_back(block);
    return block;
}

constexpr uint32_t HOST_MEMORY = 77;

class ParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        reports.clear();
        // The fifth argument supplies host memory and the sixth receives error reports. The value
        // and object callbacks stay null because these tests parse without evaluating.
        JS_Init(nullptr, nullptr, nullptr, nullptr, allocateBlock, recordReport);
    }
    void TearDown() override {
        // The engine is shut down before the blocks are freed, so it cannot touch host memory that
        // is already gone.
        JS_Destroy();
        for (void *block : hostBlocks) free(block);
        hostBlocks.clear();
    }
};

// Prints in two passes. The first call has no buffer and only measures, the second writes into a
// string of that size and must return the same length.
std::string printed(const SyntaxNode *root) {
    size_t length = printTree(root, nullptr, 0);
    // One character more than the measured length, for the terminating zero the printer writes;
    // the resize below drops it again.
    std::string text(length + 1, '\0');
    EXPECT_EQ(printTree(root, &text[0], text.size()), length);
    text.resize(length);
    return text;
}

// The text in a heap block of exactly its size, so AddressSanitizer sees any read
// past the end, and any pointer kept into it after the block is gone.
std::unique_ptr<char[]> exactCopy(const std::string &text) {
    std::unique_ptr<char[]> buffer(new char[text.size() + 1]);
    memcpy(buffer.get(), text.data(), text.size());
    return buffer;
}

// The outcome of one load() call. The tree is that of the whole Script so far, while status and
// consumed belong to the last piece only.
struct Parsed {
    int32_t status;
    std::string tree;
    size_t consumed;  // where the cursor was left, of the last call's text
};

// Each call of load() parses one piece into the same Script; the Script is released
// when the Loader goes.
class Loader {
public:
    explicit Loader(bool functionBody = false, uint32_t allocatorHandle = 0)
        : script(newScript(functionBody, allocatorHandle)) {
        EXPECT_NE(script, nullptr);
        // EXPECT_NE records a failure but does not stop, so the null check is still needed before
        // the pointer is used. The count of one stands for the Loader's own hold, which the
        // destructor gives up.
        if (script != nullptr) script->count = 1;
    }
    ~Loader() { releaseScript(script); }

    // The buffer dies when this returns, while the Script lives on. A later tree() or load()
    // therefore works only if the nodes keep nothing that points into the text. The parser moves
    // the cursor forward, and its distance from the start tells the caller which characters to
    // offer again.
    Parsed load(const std::string &text, bool moreFollows) {
        std::unique_ptr<char[]> buffer = exactCopy(text);
        const char *cursor = buffer.get();
        int32_t status = parseText(script, cursor, buffer.get() + text.size(), moreFollows);
        return Parsed{status, tree(), size_t(cursor - buffer.get())};
    }
    std::string tree() const { return script->root != nullptr ? printed(script->root) : "(no root)"; }

    Script *script;
};

// The Loader goes on return, but the result holds a printed string and no nodes, so it stays
// valid.
Parsed parseWhole(const std::string &source, bool functionBody = false, uint32_t allocatorHandle = 0) {
    Loader loader(functionBody, allocatorHandle);
    return loader.load(source, false);
}

// The first piece with more to follow, then what it left unread together with the
// rest, in a new buffer, as the last piece.
Parsed parseInTwo(const std::string &source, size_t cut) {
    // If the first piece ends in anything but STATUS_NEED_MORE, that result is returned and the
    // rest is never loaded. Otherwise the second piece starts at consumed, not at cut: "x = 1; var
    // y" cut after "var" consumes 7 characters, so the second piece is "var y".
    Loader loader;
    Parsed first = loader.load(source.substr(0, cut), true);
    if (first.status != STATUS_NEED_MORE) return first;
    EXPECT_LE(first.consumed, cut);
    return loader.load(source.substr(first.consumed), false);
}

// Whether a piece that ends here leaves a name (or the "(" after a function's name)
// expected: the parser then fails at the end of the piece even with more to follow.
// Worked out from the tokens the lexer takes from the piece.
bool namePendingAtEnd(const std::string &piece) {
    std::vector<int32_t> tokens;
    const char *cursor = piece.data();
    const char *end = cursor + piece.size();
    for (;;) {
        const char *text = nullptr;
        size_t length = 0;
        // The last argument announces more text, as the first piece of parseInTwo does. A word
        // that touches the end is then not taken, since it could still grow: "var" alone gives no
        // token here, while "var " does.
        int32_t token = nextToken(cursor, text, length, end, true);
        if (token == KIND_END_OF_INPUT || token == KIND_ERROR) break;
        tokens.push_back(token);
    }
    if (tokens.empty()) return false;
    int32_t last = tokens.back();
    // These keywords need a name directly after them, so being the last token is enough.
    if (last == KIND_VAR || last == KIND_FUNCTION || last == KIND_NEW) return true;
    // After "function f" the parameter list's opening parenthesis is required. The size check
    // keeps the index from going below zero when the name is the only token.
    if (last == KIND_IDENTIFIER && tokens.size() >= 2 && tokens[tokens.size() - 2] == KIND_FUNCTION)
        return true;
    if (last != KIND_COMMA) return false;
    // The first comma after "var", outside parentheses, starts the declarator list.
    int depth = 0;
    // Starts at the token before the final comma and runs down to index 0. Going backwards, a
    // closing parenthesis opens a nested level and an opening one leaves it, so "for (var i = 0, "
    // reaches var at depth 0 and counts as pending.
    for (size_t i = tokens.size() - 1; i-- > 0;) {
        int32_t token = tokens[i];
        if (token == KIND_RPAREN) ++depth;
        if (token == KIND_LPAREN) --depth;
        // A comma met on the way back means the list is already open, as in "var a, b, ", where
        // the parser can wait for the next piece. A semicolon ends the statement, so a var before
        // it has no bearing.
        if (depth < 0 || token == KIND_SEMICOLON || token == KIND_COMMA) return false;
        if (token == KIND_VAR) return depth == 0;
    }
    return false;
}

struct ShapeRow {
    const char *source;
    const char *tree;
};

// Each row serves three tests: parsed whole, cut at each position, and fed by single characters. A
// new row must therefore parse without error, and namePendingAtEnd must judge each of its prefixes
// correctly. In the printed form a node without children is a bare word and one with children is
// parenthesised, so a call without arguments still shows its COMMA node, and an omitted for clause
// shows as EMPTY.
constexpr ShapeRow shapeRows[] = {
    {"a - b - c",                          "(PROGRAM (SUB (SUB a b) c))"},
    {"a = b = c",                          "(PROGRAM (ASSIGN a (ASSIGN b c)))"},
    {"-a * b",                             "(PROGRAM (MUL (MINUS a) b))"},
    {"a ? b : c",                          "(PROGRAM (CONDITIONAL a b c))"},
    {"x = a < b ? c : d",                  "(PROGRAM (ASSIGN x (CONDITIONAL (LT a b) c d)))"},
    {"x = (a + b) * c",                    "(PROGRAM (ASSIGN x (MUL (PLUS a b) c)))"},
    {"a * (b + c) - d",                    "(PROGRAM (SUB (MUL a (PLUS b c)) d))"},
    {"f(a, b)",                            "(PROGRAM (CALL f (COMMA a b)))"},
    {"f()",                                "(PROGRAM (CALL f COMMA))"},
    {"a.b.c(x)",                           "(PROGRAM (CALL (DOT (DOT a b) c) (COMMA x)))"},
    {"f(x)(y)",                            "(PROGRAM (CALL f (COMMA x)) y)"},
    {"f(a ? b : c, d)",                    "(PROGRAM (CALL f (COMMA (CONDITIONAL a b c) d)))"},
    {"a.b = c[1]",                         "(PROGRAM (ASSIGN (DOT a b) (INDEX c 1)))"},
    {"this.x = null",                      "(PROGRAM (ASSIGN (DOT THIS x) NULL))"},
    {"x = typeof y == \"u\" && !z",        "(PROGRAM (ASSIGN x (AND (EQ (TYPEOF y) \"u\") (NOT z))))"},
    {"s = \"a\\tb\" + 'it\\'s'",           "(PROGRAM (ASSIGN s (PLUS \"a\\tb\" \"it's\")))"},
    {"n = 0x1F + 1.5e3 + 017",             "(PROGRAM (ASSIGN n (PLUS (PLUS 0x1F 1.5e3) 017)))"},
    {"a /* note */ = 1 // to the end",     "(PROGRAM (ASSIGN a 1))"},
    {"function f() { }",                   "(PROGRAM (FUNCTION f EMPTY BLOCK))"},
    {"function f(a, b) {}",                "(PROGRAM (FUNCTION f (COMMA a b) BLOCK))"},
    {"function f(a) { return\n a }",       "(PROGRAM (FUNCTION f a (BLOCK (RETURN a))))"},
    {"function f() { return; }",           "(PROGRAM (FUNCTION f EMPTY (BLOCK RETURN)))"},
    {"for (;;) {}",                        "(PROGRAM (FOR EMPTY EMPTY EMPTY BLOCK))"},
    {"for (i = 0; i < n; i++) x",          "(PROGRAM (FOR (ASSIGN i 0) (LT i n) (POST_INC i) x))"},
    {"for (i = 0; i < n;) ;",              "(PROGRAM (FOR (ASSIGN i 0) (LT i n) EMPTY))"},
    {"for (var k in o) s",                 "(PROGRAM (FOR_IN (VAR k) o s))"},
    {"for (a.b in o) { }",                 "(PROGRAM (FOR_IN (DOT a b) o BLOCK))"},
    {"for (i = 0, j = 9; i < j; i++, j--) x",
     "(PROGRAM (FOR (COMMA (ASSIGN i 0) (ASSIGN j 9)) (LT i j) (COMMA (POST_INC i) (POST_DEC j)) x))"},
    {"for (var i = 0, j = 0; i < 3; i++) x",
     "(PROGRAM (FOR (VAR (COMMA (ASSIGN i 0) (ASSIGN j 0))) (LT i 3) (POST_INC i) x))"},
    {"if (a) ; else b;",                   "(PROGRAM (IF a EMPTY (ELSE b)))"},
    {"if (a) if (b) x; else y;",           "(PROGRAM (IF a (IF b x (ELSE y))))"},
    {"if (a) x; else if (b) y; else z",    "(PROGRAM (IF a x (ELSE (IF b y (ELSE z)))))"},
    {"while (x) ++i;",                     "(PROGRAM (WHILE x (INC i)))"},
    {"while (x) ;",                        "(PROGRAM (WHILE x EMPTY))"},
    {"while (i < n) { if (a[i] == x) break; i += 1 }",
     "(PROGRAM (WHILE (LT i n) (BLOCK (IF (EQ (INDEX a i) x) BREAK) (ADD_ASSIGN i 1))))"},
    {"with (o) x = 1",                     "(PROGRAM (WITH o (ASSIGN x 1)))"},
    {"a = 1 b = 2",                        "(PROGRAM (ASSIGN a 1) (ASSIGN b 2))"},
    {"x = a, b",                           "(PROGRAM (ASSIGN x a) (COMMA b))"},
    // The comma list takes every expression after it, across the ";".
    {"x = 1, y = 2; z = 3",                "(PROGRAM (ASSIGN x 1) (COMMA (ASSIGN y 2) (ASSIGN z 3)))"},
    {"var a, b; c = 1",                    "(PROGRAM (VAR (COMMA a b (ASSIGN c 1))))"},
    {"var a; b = 1",                       "(PROGRAM (VAR a) (ASSIGN b 1))"},
    {"a[i]++",                             "(PROGRAM (POST_INC (INDEX a i)))"},
    {"x = a.b++",                          "(PROGRAM (ASSIGN x (POST_INC (DOT a b))))"},
    {"var x = ++i; var v = a[i]--",
     "(PROGRAM (VAR (ASSIGN x (INC i))) (VAR (ASSIGN v (POST_DEC (INDEX a i)))))"},
    {"new Date(0).toGMTString()",          "(PROGRAM (CALL (DOT (NEW (CALL Date (COMMA 0))) toGMTString) COMMA))"},
    {"new Array(3).length",                "(PROGRAM (DOT (NEW (CALL Array (COMMA 3))) length))"},
    {"new a.b(x)",                         "(PROGRAM (NEW (CALL (DOT a b) (COMMA x))))"},
    {"x = new Image",                      "(PROGRAM (ASSIGN x (NEW Image)))"},
};

TEST_F(ParserTest, BuildsTheTreeShapes) {
    for (const ShapeRow &row : shapeRows) {
        SCOPED_TRACE(row.source);
        Parsed whole = parseWhole(row.source);
        EXPECT_EQ(whole.status, STATUS_COMPLETE);
        EXPECT_EQ(whole.tree, row.tree);
        // The cursor must end behind the last character, trailing blanks and comments included.
        EXPECT_EQ(whole.consumed, strlen(row.source));
        // In host memory, dissolved groups stay where they are, and the tree is the same.
        Parsed hosted = parseWhole(row.source, false, HOST_MEMORY);
        EXPECT_EQ(hosted.status, STATUS_COMPLETE);
        EXPECT_EQ(hosted.tree, row.tree);
    }
    // The vector is not cleared between rows, so this one check covers each source in both kinds
    // of memory.
    EXPECT_TRUE(reports.empty());
}

// The functionBody flag is what permits a return outside any function. The same statement without
// the flag is one of the error rows further down.
TEST_F(ParserTest, ReturnIsAllowedAnywhereInAFunctionBody) {
    Parsed body = parseWhole("if (a) return a + 1; return", true);
    EXPECT_EQ(body.status, STATUS_COMPLETE);
    EXPECT_EQ(body.tree, "(PROGRAM (IF a (RETURN (PLUS a 1))) RETURN)");

    // The Function constructor's road: a block opened under a function root.
    Loader loader(true);
    // The root's kind is changed before the block is opened, so the block becomes the child of a
    // function node and the text loaded next lands inside that block.
    loader.script->root->kind = KIND_FUNCTION;
    ASSERT_TRUE(openBlock(loader.script, KIND_BLOCK));
    EXPECT_EQ(loader.load("return a * b", false).tree, "(FUNCTION (BLOCK (RETURN (MUL a b))))");
    EXPECT_TRUE(reports.empty());
}

// Operators of each family group to the left among themselves, assignments to the
// right, and a tighter family binds first whichever side it stands on.
TEST_F(ParserTest, OperatorsGroupByTheirFamily) {
    // A lower level binds tighter. Only the comparison between two levels matters, apart from 13,
    // which marks the assignments that group to the right.
    struct OperatorRow { const char *text; const char *name; int level; };
    const OperatorRow operators[] = {
        {"*", "MUL", 2}, {"/", "DIV", 2}, {"%", "MOD", 2},
        {"+", "PLUS", 3}, {"-", "SUB", 3},
        {"<<", "SHL", 4}, {">>", "SHR", 4}, {">>>", "USHR", 4},
        {"<", "LT", 5}, {"<=", "LE", 5}, {">", "GT", 5}, {">=", "GE", 5},
        {"==", "EQ", 6}, {"!=", "NE", 6},
        {"&", "BITAND", 7}, {"^", "BITXOR", 8}, {"|", "BITOR", 9},
        {"&&", "AND", 10}, {"||", "OR", 11},
        {"=", "ASSIGN", 13}, {"+=", "ADD_ASSIGN", 13}, {"-=", "SUB_ASSIGN", 13},
        {"*=", "MUL_ASSIGN", 13}, {"/=", "DIV_ASSIGN", 13}, {"%=", "MOD_ASSIGN", 13},
        {"&=", "AND_ASSIGN", 13}, {"|=", "OR_ASSIGN", 13}, {"^=", "XOR_ASSIGN", 13},
        {"<<=", "SHL_ASSIGN", 13}, {">>=", "SHR_ASSIGN", 13}, {">>>=", "USHR_ASSIGN", 13},
    };
    // Pairs each operator with each, itself included, in both orders: 31 operators give 961
    // sources.
    for (const OperatorRow &first : operators)
        for (const OperatorRow &second : operators) {
            std::string source = std::string("a ") + first.text + " b " + second.text + " c";
            SCOPED_TRACE(source);
            // For "a - b * c" the levels are 3 and 2, so the right pair binds first: (SUB a (MUL b
            // c)). Equal levels go left, as in "a - b + c", unless both are 13. "a + b = c" has 3
            // before 13 and is expected to parse with the sum as the target.
            bool leftFirst = first.level < second.level || (first.level == second.level && first.level != 13);
            std::string expected = leftFirst
                ? std::string("(PROGRAM (") + second.name + " (" + first.name + " a b) c))"
                : std::string("(PROGRAM (") + first.name + " a (" + second.name + " b c)))";
            Parsed parsed = parseWhole(source);
            EXPECT_EQ(parsed.status, STATUS_COMPLETE);
            EXPECT_EQ(parsed.tree, expected);
        }
}

TEST_F(ParserTest, AnyCutGivesTheSameTreeUnlessANameIsStillExpected) {
    for (const ShapeRow &row : shapeRows) {
        std::string source = row.source;
        // The bounds include 0 and the full length, so an empty first piece and an empty last
        // piece are tried as well.
        for (size_t cut = 0; cut <= source.size(); ++cut) {
            SCOPED_TRACE(source.substr(0, cut) + "|" + source.substr(cut));
            // Cuts that are meant to fail leave a report behind, which would spoil the counts of
            // the next cut.
            reports.clear();
            Parsed parsed = parseInTwo(source, cut);
            if (namePendingAtEnd(source.substr(0, cut))) {
                // A keyword that wants a name, with the piece ending before the name
                // is complete: an error even though more was announced.
                EXPECT_EQ(parsed.status, STATUS_SYNTAX_ERROR);
                // Exactly one report, since parseInTwo stops after the failed piece.
                EXPECT_EQ(reports.size(), 1u);
                continue;
            }
            EXPECT_EQ(parsed.status, STATUS_COMPLETE);
            EXPECT_EQ(parsed.tree, row.tree);
            EXPECT_TRUE(reports.empty());
        }
    }
}

TEST_F(ParserTest, OneCharacterAtATimeGivesTheSameTree) {
    for (const ShapeRow &row : shapeRows) {
        std::string source = row.source;
        // One bad prefix rules out the whole row, because feeding single characters passes through
        // each prefix in turn.
        bool namesFollowKeywords = false;
        for (size_t cut = 0; cut <= source.size(); ++cut)
            namesFollowKeywords = namesFollowKeywords || namePendingAtEnd(source.substr(0, cut));
        if (namesFollowKeywords) continue;  // some piece would end where a name is expected
        SCOPED_TRACE(source);
        Loader loader;
        std::string unread;
        for (char c : source) {
            // Text the parser did not take stays at the front and is offered again with one more
            // character, so a word or operator grows until something after it shows that it is
            // finished. Erasing the consumed part keeps any token from being parsed twice.
            unread += c;
            Parsed piece = loader.load(unread, true);
            ASSERT_EQ(piece.status, STATUS_NEED_MORE);
            unread.erase(0, piece.consumed);
        }
        // Loads what is still held back, this time as the final piece, so a token touching the end
        // is accepted. The text may be empty here.
        Parsed last = loader.load(unread, false);
        EXPECT_EQ(last.status, STATUS_COMPLETE);
        EXPECT_EQ(last.tree, row.tree);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(ParserTest, PiecesEndingAtAKeyword) {
    {
        SCOPED_TRACE("'var' at the very end is not yet taken");
        Loader loader;
        Parsed first = loader.load("x = 1; var", true);
        EXPECT_EQ(first.status, STATUS_NEED_MORE);
        // "x = 1; " is 7 characters, so the cursor rests on the "v" of the word that was not
        // taken.
        EXPECT_EQ(first.consumed, 7u);
        EXPECT_EQ(loader.load("var y = 2;", false).tree, "(PROGRAM (ASSIGN x 1) (VAR (ASSIGN y 2)))");
    }
    {
        SCOPED_TRACE("'va' stays unread");
        Loader loader;
        Parsed first = loader.load("va", true);
        EXPECT_EQ(first.status, STATUS_NEED_MORE);
        EXPECT_EQ(first.consumed, 0u);
        EXPECT_EQ(loader.load("var x = 1;", false).tree, "(PROGRAM (VAR (ASSIGN x 1)))");
    }
    {
        SCOPED_TRACE("'var x = ' then '1;'");
        Loader loader;
        // What is missing here is a value, not a name, so the parser can wait for it.
        EXPECT_EQ(loader.load("var x = ", true).status, STATUS_NEED_MORE);
        Parsed last = loader.load("1;", false);
        EXPECT_EQ(last.status, STATUS_COMPLETE);
        EXPECT_EQ(last.tree, parseWhole("var x = 1;").tree);
    }
    {
        SCOPED_TRACE("'var ' wants its name in the same piece");
        Loader loader;
        Parsed first = loader.load("var ", true);
        EXPECT_EQ(first.status, STATUS_SYNTAX_ERROR);
        ASSERT_EQ(reports.size(), 1u);
        // The space after the keyword completes it, and the name is then missing at the end of the
        // piece.
        EXPECT_EQ(reports[0], "var ");
    }
    // The token before a pause still counts as the previous one: 'for (;;' then ')'.
    Loader loader;
    EXPECT_EQ(loader.load("for (;;", true).status, STATUS_NEED_MORE);
    EXPECT_EQ(loader.load(") x", false).tree, "(PROGRAM (FOR EMPTY EMPTY EMPTY x))");
    // Still the single report from the "var " block above; the pieces around it added none.
    EXPECT_EQ(reports.size(), 1u);
}

// STATUS_COMPLETE says the text was used up, not that each bracket was closed. The function block
// is still open after the first call, and the finished operand "a" still becomes the left side of
// the "+" that arrives later.
TEST_F(ParserTest, CompleteLeavesTheTreeOpenForMoreText) {
    Loader loader;
    EXPECT_EQ(loader.load("function f(a) { x = a", false).status, STATUS_COMPLETE);
    Parsed more = loader.load(" + 1 }", false);
    EXPECT_EQ(more.status, STATUS_COMPLETE);
    EXPECT_EQ(more.tree, "(PROGRAM (FUNCTION f a (BLOCK (ASSIGN x (PLUS a 1)))))");
}

// The excerpt is the exact text the callback must receive. It runs on past the offending token to
// the end of the source, up to the length limit checked after the loop.
struct ErrorRow {
    const char *source;
    const char *excerpt;
};

const std::string longLine = "abcdefghijklmnopqrstuvwxyz = ) tail";  // the ")" ends at column 30

TEST_F(ParserTest, SyntaxErrorsAreReportedOnceWithAnExcerpt) {
    // Declared before the table, which keeps only a pointer into this string. The ")" ends 30
    // characters into its line and the expected excerpt begins at "k", 10 characters in, so it
    // reaches back 20 characters. In the row before it the line break is nearer than that, and the
    // excerpt starts at the break itself.
    const std::string lineAfterLine = "y = 1;\n" + longLine;
    const std::string longText = "}" + std::string(3000, ' ');
    const ErrorRow rows[] = {
        {"(a, b)",                 "(a, b)"},
        {"if (a, b) x",            "if (a, b) x"},
        {"+a",                     "+a"},
        {"function f(a,) {}",      "function f(a,) {}"},
        {"function f(,a) {}",      "function f(,a) {}"},
        {"function (a) {}",        "function (a) {}"},
        {"function f {}",          "function f {}"},
        {"var 5",                  "var 5"},
        {"var /* name */ x",       "var /* name */ x"},
        {"x = new 5",              "x = new 5"},
        {"f(a,, b)",               "f(a,, b)"},
        {"break",                  "break"},
        {"x = 1; continue",        "x = 1; continue"},
        {"return 1",               "return 1"},
        {"else x",                 "else x"},
        {"if (a) x; y; else z",    "if (a) x; y; else z"},
        {"x = {",                  "x = {"},
        {"}",                      "}"},
        {"a]",                     "a]"},
        {"a[1, 2]",                "a[1, 2]"},
        {"x = ? 1 : 2",            "x = ? 1 : 2"},
        {"a : b",                  "a : b"},
        {"for (i = 0; i < n) x",   "for (i = 0; i < n) x"},
        {"for (a; b; c; d) x",     "for (a; b; c; d) x"},
        {"for (k in o; p) x",      "for (k in o; p) x"},
        {"x in o",                 "x in o"},
        {"with (o) ;",             "with (o) ;"},
        {"x = #",                  "x = #"},
        {"x = '",                  "x = '"},
        {"x = 1\n) tail",          "\n) tail"},
        {lineAfterLine.c_str(),    "klmnopqrstuvwxyz = ) tail"},
    };
    for (const ErrorRow &row : rows) {
        SCOPED_TRACE(row.source);
        reports.clear();
        Loader loader;
        Parsed parsed = loader.load(row.source, false);
        EXPECT_EQ(parsed.status, STATUS_SYNTAX_ERROR);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], row.excerpt);
        // A failed Script touches nothing again, its insertion point may be gone.
        EXPECT_EQ(loader.load("y = 2", false).status, STATUS_SYNTAX_ERROR);
        // Even an empty piece with more announced returns the error, so a caller cannot mistake a
        // failed Script for one that is waiting. The report count stays at one.
        EXPECT_EQ(loader.load("", true).status, STATUS_SYNTAX_ERROR);
        EXPECT_EQ(reports.size(), 1u);
    }
    reports.clear();
    EXPECT_EQ(parseWhole(longText).status, STATUS_SYNTAX_ERROR);
    ASSERT_EQ(reports.size(), 1u);
    // The source is 3001 characters long, and the report stops after 1024.
    EXPECT_EQ(reports[0], longText.substr(0, 1024));
}

TEST_F(ParserTest, TheExcerptStartsInThisCallsText) {
    Loader loader;
    Parsed first = loader.load("x = 1; y = 2;", true);
    EXPECT_EQ(first.status, STATUS_NEED_MORE);
    // All 13 characters are taken: unlike a word, a final ";" cannot grow, so it need not wait for
    // more text.
    EXPECT_EQ(first.consumed, 13u);
    EXPECT_EQ(loader.load("z = )", false).status, STATUS_SYNTAX_ERROR);
    ASSERT_EQ(reports.size(), 1u);
    // The excerpt may not reach back into the first piece, whose buffer is already freed.
    EXPECT_EQ(reports[0], "z = )");
}

TEST_F(ParserTest, AnErrorWithoutAReportCallbackIsStillAnError) {
    // The fixture has already initialised the engine with callbacks, so it is shut down and
    // started again without any. TearDown then ends this second run.
    JS_Destroy();
    JS_Init(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(parseWhole("x = {").status, STATUS_SYNTAX_ERROR);
    EXPECT_TRUE(reports.empty());
}

// Neither parsing, nor printing, nor releasing a tree may recurse on its depth.
TEST_F(ParserTest, DeepAndLongInputIsSafe) {
    constexpr size_t terms = 200000;
    std::string sum = "x=1";
    // Gives 200,000 ones joined by 199,999 plus signs. They group to the left, so the tree is as
    // deep as there are operators. With three terms it would print as (PLUS (PLUS 1 1) 1), which
    // is the pattern the two loops below build.
    for (size_t i = 1; i < terms; ++i) sum += "+1";
    {
        Loader loader;
        EXPECT_EQ(loader.load(sum, false).status, STATUS_COMPLETE);
        std::string expected = "(PROGRAM (ASSIGN x ";
        for (size_t i = 1; i < terms; ++i) expected += "(PLUS ";
        expected += "1";
        for (size_t i = 1; i < terms; ++i) expected += " 1)";
        expected += "))";
        // Compared as a plain condition, so a failure does not print two strings of about 1.8
        // million characters each.
        EXPECT_TRUE(loader.tree() == expected);
    }
    std::string open(terms, '(');
    std::string closed = open + "1" + std::string(terms, ')');
    // A closed group around a single value leaves no node, however deeply it is nested.
    EXPECT_EQ(parseWhole(closed).tree, "(PROGRAM 1)");
    {
        Loader loader;  // never closed: a chain of 200,000 groups
        EXPECT_EQ(loader.load(open + "1", false).status, STATUS_COMPLETE);
        std::string expected = "(PROGRAM ";
        for (size_t i = 0; i < terms; ++i) expected += "(LPAREN ";
        // One closing parenthesis for each open group and one more for PROGRAM.
        expected += "1" + std::string(terms + 1, ')');
        EXPECT_TRUE(loader.tree() == expected);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(ParserTest, ThePrinterNeverWritesPastItsBuffer) {
    Loader loader;
    loader.load("if (a) s = \"q\\\"\" + f(1, b.c); else x = -y", false);
    const std::string full = loader.tree();
    EXPECT_EQ(full, "(PROGRAM (IF a (ASSIGN s (PLUS \"q\\\"\" (CALL f (COMMA 1 (DOT b c))))) (ELSE (ASSIGN x (MINUS y)))))");
    EXPECT_EQ(printTree(loader.script->root, nullptr, 0), full.size());
    // Runs to one more than the text length, the first size at which the text and its terminating
    // zero both fit.
    for (size_t size = 0; size <= full.size() + 1; ++size) {
        SCOPED_TRACE(size);
        // Eight marker characters follow the space the printer is told about. Any that changes
        // shows a write past the given size.
        std::vector<char> buffer(size + 8, '#');
        // The returned length is that of the full text even when the output is cut, which is what
        // lets printed() measure first.
        EXPECT_EQ(printTree(loader.script->root, buffer.data(), size), full.size());
        for (size_t i = size; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '#');
        // With size 0 not even a terminating zero is written, so the buffer must not be read as a
        // string.
        if (size == 0) continue;
        // One place goes to the terminating zero: size 5 keeps 4 characters.
        size_t kept = size - 1 < full.size() ? size - 1 : full.size();
        EXPECT_EQ(std::string(buffer.data()), full.substr(0, kept));
    }
    // A subtree prints on its own, without its siblings.
    const SyntaxNode *condition = loader.script->root->firstChild()->firstChild();
    EXPECT_EQ(printed(condition), "a");
    // An absent tree has length 0, and the null pointer is accepted.
    EXPECT_EQ(printTree(nullptr, nullptr, 0), 0u);
}

}  // namespace
