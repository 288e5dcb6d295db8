/*
 * Checks that regenerateSource turns a syntax tree into source text inside a buffer of limited
 * size, dropping whole parts where room runs out. Trees are described as Shape values, turned into
 * heap nodes by buildNode and owned by a Tree, then passed to render, which guards the bytes
 * behind the buffer on each call. The tests go from fixed expectations per form, through exact
 * size limits, to chains too deep for recursion. The last one compares random trees at many sizes
 * with referenceRender, a plain recursive statement of the same rules. Both it and the operator
 * tests read symbols from operatorCases, so a wrong row there misleads several tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "front/KindCodes.h"
#include "front/SyntaxNode.h"
#include "regen/Regenerate.h"

namespace {

// A tree written as a nested description, built into heap nodes by build().
struct Shape {
    int32_t kind;
    std::string text;
    // Separates an empty text from no text: buildNode passes nullptr when this is false, while
    // str("") passes a real empty string and is expected to render as two quotes.
    bool hasText;
    std::vector<Shape> children;
};
Shape id(const std::string &name) { return {KIND_IDENTIFIER, name, true, {}}; }
// The digits stay text and are not converted to a value, so 0x1F or 017 can be expected back
// exactly as written.
Shape num(const std::string &digits, int32_t kind = KIND_NUMBER) { return {kind, digits, true, {}}; }
Shape str(const std::string &chars) { return {KIND_STRING, chars, true, {}}; }
Shape op(int32_t kind, std::vector<Shape> children = {}) { return {kind, "", false, std::move(children)}; }
// The second child is a comma node even when there are no arguments. call("f") is therefore a call
// with two children, unlike the bare callee case, which builds its call node with op.
Shape call(const std::string &callee, std::vector<Shape> arguments = {}) {
    return op(KIND_CALL, {id(callee), op(KIND_COMMA, std::move(arguments))});
}

// Only the root is handed to destroy, so a node must not be held by a Tree and also be appended to
// a parent. unique_ptr skips the deleter for a null root.
struct TreeDeleter {
    void operator()(SyntaxNode *root) const { root->destroy(DESTROY_FREE); }
};
using Tree = std::unique_ptr<SyntaxNode, TreeDeleter>;

// Builds depth first: a child is complete before it is appended, and appending in list order keeps
// the order of the operands. Answers nullptr as soon as one node can't be had, after destroying
// what was built at this level. It recurses once per level of the Shape, so it suits shallow
// descriptions only.
SyntaxNode *buildNode(const Shape &shape) {
    SyntaxNode *node = newHeapNode(shape.kind, shape.hasText ? shape.text.c_str() : nullptr, shape.text.size());
    if (node == nullptr) return nullptr;
    for (const Shape &childShape : shape.children) {
        SyntaxNode *child = buildNode(childShape);
        if (child == nullptr) {
            node->destroy(DESTROY_FREE);
            return nullptr;
        }
        child->appendTo(node);
    }
    return node;
}
Tree build(const Shape &shape) { return Tree(buildNode(shape)); }

// Renders into a buffer of size bytes followed by guard bytes, and checks what every
// call promises: nothing at or past size is touched, the answer is below size and
// the terminator sits at the answer.
constexpr size_t GUARD_BYTES = 64;
// Differs from the terminator and from the ASCII text the tests use, so a stray write of either
// shows up as a changed byte.
constexpr char UNTOUCHED = '\xA5';
std::string render(const SyntaxNode *node, size_t size = 1024) {
    std::vector<char> buffer(size + GUARD_BYTES, UNTOUCHED);
    size_t written = regenerateSource(node, buffer.data(), size);
    for (size_t i = size; i < buffer.size(); ++i)
        if (buffer[i] != UNTOUCHED) {
            ADD_FAILURE() << "byte " << i << " written with a size of " << size;
            break;
        }
    // With no room at all not even a terminator may be written, so the only valid answer is 0 and
    // there is no byte to inspect.
    if (size == 0) {
        EXPECT_EQ(written, 0u);
        return {};
    }
    EXPECT_LT(written, size);
    // EXPECT_LT lets the function go on after a failure, so this return keeps the checks below
    // from indexing with a length that is out of range.
    if (written >= size) return {};
    EXPECT_EQ(buffer[written], '\0');
    // The returned string is made with an explicit length and would carry an embedded terminator
    // along, so it is looked for here.
    EXPECT_EQ(std::find(buffer.begin(), buffer.begin() + long(written), '\0'), buffer.begin() + long(written))
        << "a terminator inside the text";
    return std::string(buffer.data(), written);
}

std::string renderShape(const Shape &shape, size_t size = 1024) {
    Tree tree = build(shape);
    // Without this check a failed build would reach render as a null node, which gives an empty
    // text, and the cases that expect "" would pass for the wrong reason.
    if (tree == nullptr) {
        ADD_FAILURE() << "heap refused a test tree";
        return {};
    }
    return render(tree.get(), size);
}

struct OperatorCase {
    int32_t kind;
    const char *symbol;
};
constexpr OperatorCase operatorCases[] = {
    {KIND_DOT, "."},         {KIND_SUB, "-"},          {KIND_PLUS, "+"},         {KIND_ADD_ASSIGN, "+="},
    {KIND_SUB_ASSIGN, "-="}, {KIND_DIV, "/"},          {KIND_DIV_ASSIGN, "/="},  {KIND_MUL, "*"},
    {KIND_MUL_ASSIGN, "*="}, {KIND_MOD, "%"},          {KIND_MOD_ASSIGN, "%="},  {KIND_BITAND, "&"},
    {KIND_AND, "&&"},        {KIND_AND_ASSIGN, "&="},  {KIND_BITOR, "|"},        {KIND_OR, "||"},
    {KIND_OR_ASSIGN, "|="},  {KIND_BITXOR, "^"},       {KIND_XOR_ASSIGN, "^="},  {KIND_NE, "!="},
    {KIND_ASSIGN, "="},      {KIND_EQ, "=="},          {KIND_LT, "<"},           {KIND_LE, "<="},
    {KIND_SHL, "<<"},        {KIND_SHL_ASSIGN, "<<="}, {KIND_GT, ">"},           {KIND_GE, ">="},
    {KIND_SHR, ">>"},        {KIND_SHR_ASSIGN, ">>="}, {KIND_USHR, ">>>"},       {KIND_USHR_ASSIGN, ">>>="},
};

// Answers nullptr for a kind outside the table. referenceRender relies on that to give such kinds
// no text at all.
const char *symbolOf(int32_t kind) {
    for (const OperatorCase &row : operatorCases)
        if (row.kind == kind) return row.symbol;
    return nullptr;
}

TEST(RegenerateForms, EachKindRendersItsForm) {
    struct Case {
        const char *label;
        Shape tree;
        const char *expected;
    };
    // Fixed text and operands are independent: an operand that renders to nothing still leaves its
    // commas or brackets, so f(a, this, null, b) becomes f(a,,,b). An else node gives no text,
    // which is why its branch vanishes, while any other third child of an if follows the second
    // without a separator. Infix forms write the second operand only when there are exactly two
    // children, so three operands give "a+".
    const Case cases[] = {
        {"assignment of a sum", op(KIND_ASSIGN, {id("x"), op(KIND_PLUS, {id("a"), num("1")})}), "x=a+1"},
        {"call with two arguments", call("f", {id("a"), id("b")}), "f(a,b)"},
        {"call with a string", call("f", {str("s")}), "f(\"s\")"},
        {"call without arguments", call("f"), "f()"},
        {"conditional", op(KIND_CONDITIONAL, {id("a"), id("b"), id("c")}), "(a) ? b : c"},
        {"block", op(KIND_BLOCK, {op(KIND_ASSIGN, {id("x"), num("1")}), op(KIND_ASSIGN, {id("y"), num("2")})}),
         "{x=1;y=2}"},
        {"empty block", op(KIND_BLOCK), ""},
        {"if with its else branch dropped",
         op(KIND_IF, {id("c"), call("f"), op(KIND_ELSE, {call("g")})}), "if (c) f()"},
        {"if with a block", op(KIND_IF, {id("c"), op(KIND_BLOCK, {op(KIND_ASSIGN, {id("x"), num("1")})})}),
         "if (c) {x=1}"},
        {"index", op(KIND_INDEX, {id("a"), id("i")}), "a[i]"},
        {"index of a sum", op(KIND_INDEX, {id("a"), op(KIND_PLUS, {id("i"), num("1")})}), "a[i+1]"},
        {"postfix increment", op(KIND_POST_INC, {id("i")}), "i++"},
        {"postfix decrement", op(KIND_POST_DEC, {id("i")}), "i--"},
        {"prefix decrement", op(KIND_DEC, {id("i")}), "--i"},
        {"prefix increment", op(KIND_INC, {id("i")}), "++i"},
        {"negation", op(KIND_MINUS, {id("a")}), "-a"},
        {"negation of a negation, no parentheses", op(KIND_MINUS, {op(KIND_MINUS, {id("a")})}), "--a"},
        {"typeof", op(KIND_TYPEOF, {id("x")}), "typeof(x)"},
        {"new of a name", op(KIND_NEW, {id("F")}), "new F"},
        {"new of a call", op(KIND_NEW, {call("F", {id("a")})}), "new F(a)"},
        {"var", op(KIND_VAR, {op(KIND_ASSIGN, {id("x"), num("1")})}), "var x=1"},
        {"var of a list", op(KIND_VAR, {op(KIND_COMMA, {id("x"), op(KIND_ASSIGN, {id("y"), num("2")})})}),
         "var x,y=2"},
        {"return", op(KIND_RETURN, {id("x")}), "return x"},
        {"while", op(KIND_WHILE, {id("c"), call("f")}), "while (c) f()"},
        {"while with a block",
         op(KIND_BLOCK, {op(KIND_WHILE, {id("c"), op(KIND_BLOCK, {op(KIND_POST_INC, {id("i")})})}),
                         op(KIND_RETURN, {id("i")})}),
         "{while (c) {i++};return i}"},
        {"member", op(KIND_DOT, {id("a"), id("b")}), "a.b"},
        {"method call", op(KIND_CALL, {op(KIND_DOT, {id("document"), id("write")}), op(KIND_COMMA, {str("hi")})}),
         "document.write(\"hi\")"},
        {"numbers as written",
         op(KIND_COMMA, {num("0x1F", KIND_HEX_NUMBER), num("017", KIND_OCTAL_NUMBER),
                         num("1.5e3", KIND_FLOAT_NUMBER), num("42")}),
         "0x1F,017,1.5e3,42"},
        {"string written as stored, not escaped again", op(KIND_ASSIGN, {id("x"), str("say \"hi\"\\")}),
         "x=\"say \"hi\"\\\""},
        {"empty string", str(""), "\"\""},
        {"empty identifier", id(""), ""},
        {"this as an argument leaves a gap", call("f", {op(KIND_THIS)}), "f()"},
        {"gaps between commas", call("f", {id("a"), op(KIND_THIS), op(KIND_NULL), id("b")}), "f(a,,,b)"},
        {"an operand without text", op(KIND_ASSIGN, {id("x"), op(KIND_NOT, {id("a")})}), "x="},
        // Shapes the forms refuse as a whole.
        {"call without callee", op(KIND_CALL), ""},
        {"typeof without operand", op(KIND_TYPEOF), ""},
        {"new without operand", op(KIND_NEW), ""},
        {"var without declarator", op(KIND_VAR), ""},
        {"return without value", op(KIND_RETURN), ""},
        {"empty comma list", op(KIND_COMMA), ""},
        {"conditional of two", op(KIND_CONDITIONAL, {id("a"), id("b")}), ""},
        {"conditional of four", op(KIND_CONDITIONAL, {id("a"), id("b"), id("c"), id("d")}), ""},
        {"if without statement", op(KIND_IF, {id("c")}), ""},
        {"while without body", op(KIND_WHILE, {id("c")}), ""},
        // Forms whose fixed text stands even where operands are missing.
        {"infix of three: the second operand needs a pair", op(KIND_PLUS, {id("a"), id("b"), id("c")}), "a+"},
        {"infix of one", op(KIND_PLUS, {id("a")}), "a+"},
        {"index without index", op(KIND_INDEX, {id("a")}), "a[]"},
        {"negation without operand", op(KIND_MINUS), "-"},
        {"call with a bare callee", op(KIND_CALL, {id("f")}), "f()"},
        {"if with a third child of text", op(KIND_IF, {id("c"), call("f"), call("g")}), "if (c) f()g()"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(renderShape(row.tree), row.expected);
    }
}

TEST(RegenerateForms, KindsWithoutTextGiveNothing) {
    const int32_t kinds[] = {KIND_NOT,   KIND_BITNOT,   KIND_VOID,  KIND_THIS,  KIND_NULL,     KIND_TRUE,
                             KIND_FALSE, KIND_ELSE,     KIND_FOR,   KIND_FOR_IN, KIND_WITH,    KIND_FUNCTION,
                             KIND_BREAK, KIND_CONTINUE, KIND_EMPTY, KIND_PROGRAM, KIND_LPAREN, KIND_NATIVE_BODY};
    // Each kind gets a fresh tree, and the trace names the kind by number because these rows carry
    // no label.
    for (int32_t kind : kinds) {
        SCOPED_TRACE(kind);
        // With children and a text, so a form that looked at either would show.
        Shape shape = op(kind, {id("a"), id("b"), id("c")});
        shape.text = "t";
        shape.hasText = true;
        EXPECT_EQ(renderShape(shape), "");
    }
    // The escaped-string token is stored as a string with its escapes resolved.
    Tree escaped(newHeapNode(KIND_ESCAPED_STRING, "a\\tb\\\"", 7));
    ASSERT_NE(escaped, nullptr);
    EXPECT_EQ(render(escaped.get()), "\"a\tb\"\"");
    // A null node is valid input and counts as an empty tree. render still insists on a terminator
    // at position 0.
    EXPECT_EQ(render(nullptr), "");
}

// Works in both directions: every row of the table must render its symbol, and every kind that the
// front end classes as an operator must have a row. A new operator kind thus fails here until
// operatorCases knows it.
TEST(RegenerateForms, OperatorSymbols) {
    for (const OperatorCase &row : operatorCases) {
        SCOPED_TRACE(row.symbol);
        EXPECT_EQ(renderShape(op(row.kind, {id("a"), id("b")})), std::string("a") + row.symbol + "b");
    }
    // Every kind the front end calls an infix or assignment operator has its symbol.
    for (int32_t kind = 0; kind < KIND_TABLE_SIZE; ++kind) {
        if (!isInfixOperator(kind) && !isAssignmentOperator(kind)) continue;
        SCOPED_TRACE(kind);
        EXPECT_NE(symbolOf(kind), nullptr) << "operator missing from this test's table";
        std::string text = renderShape(op(kind, {id("a"), id("b")}));
        // Two operands of one letter each leave at least one character for the symbol, so a length
        // of 2 or less means that something was dropped.
        EXPECT_GT(text.size(), 2u);
        EXPECT_EQ(text.front(), 'a');
        EXPECT_EQ(text.back(), 'b');
    }
}

TEST(RegenerateFit, TextIsWrittenWholeOrNotAtAll) {
    // The lengths lie around the point where the two limits meet. With 17 or 18 characters the
    // floor of 20 decides and the text first appears at size 21. From 19 on the length decides: 19
    // needs size 22 and 30 needs size 33. Length 1 is tried only up to size 7, so it must give
    // nothing.
    for (size_t length : {1u, 17u, 18u, 19u, 20u, 30u}) {
        std::string name(length, 'n');
        for (size_t size = 0; size <= length + 6; ++size) {
            SCOPED_TRACE("length " + std::to_string(length) + ", size " + std::to_string(size));
            // The 2 pays for the quotes of a string, and names and numbers are held to the same
            // limit although they have none. A string of 18 in 21 bytes uses 20 for text and
            // quotes and the last one for the terminator.
            bool fits = size > 20 && length + 2 < size;
            EXPECT_EQ(renderShape(id(name), size), fits ? name : "");
            EXPECT_EQ(renderShape(num(name, KIND_FLOAT_NUMBER), size), fits ? name : "");
            EXPECT_EQ(renderShape(str(name), size), fits ? "\"" + name + "\"" : "");
        }
    }
}

TEST(RegenerateFit, PartsNearTheEndAreDropped) {
    // The filler letter is a capital so that it can't be confused with the short operands a, b, c,
    // f and i in the expected text.
    auto name = [](size_t length) { return std::string(length, 'X'); };
    struct Case {
        const char *label;
        Shape tree;
        // Size of the whole buffer. An operand sees only what is left of it: with 30 bytes, "a+"
        // leaves 28, so a name of 25 fits because 27 is below 28, and one of 26 is dropped.
        size_t size;
        std::string expected;
    };
    // A part that is dropped takes no room, so a later and cheaper part may still appear. With a
    // name of 36 in 40 bytes, "[" fails because 36 + 4 is not below 40, but "]" passes with 36 +
    // 1. In the same way a conditional can lose ") ? " and keep " : ".
    const Case cases[] = {
        // An identifier whose length + 2 is not below the room left goes entirely.
        {"right operand just fits", op(KIND_PLUS, {id("a"), id(name(25))}), 30, "a+" + name(25)},
        {"right operand one too long", op(KIND_PLUS, {id("a"), id(name(26))}), 30, "a+"},
        {"argument too long, call still closed", call("f", {id(name(26))}), 30, "f()"},
        // A sub-expression needs more than 20 bytes of room.
        {"21 bytes left for the operand", op(KIND_PLUS, {id(name(18)), id("b")}), 40, name(18) + "+b"},
        {"20 bytes left for the operand", op(KIND_PLUS, {id(name(19)), id("b")}), 40, name(19) + "+"},
        // An operator symbol needs pos + 4 < room, whatever its length.
        {"symbol at the limit", op(KIND_PLUS, {id(name(35)), id("b")}), 40, name(35) + "+"},
        {"symbol past the limit", op(KIND_PLUS, {id(name(36)), id("b")}), 40, name(36)},
        {"longest symbol at the limit", op(KIND_USHR_ASSIGN, {id(name(35)), id("b")}), 40, name(35) + ">>>="},
        // "[" needs pos + 4 < room, "]" only pos + 1 < room.
        {"index bracket at the limit", op(KIND_INDEX, {id(name(35)), id("i")}), 40, name(35) + "[]"},
        {"index bracket past the limit", op(KIND_INDEX, {id(name(36)), id("i")}), 40, name(36) + "]"},
        // ") ? " needs pos + 4 < room, " : " pos + 3 < room.
        {"conditional gap at the limit", op(KIND_CONDITIONAL, {id(name(34)), id("b"), id("c")}), 40,
         "(" + name(34) + ") ? "},
        {"conditional gap past the limit", op(KIND_CONDITIONAL, {id(name(35)), id("b"), id("c")}), 40,
         "(" + name(35) + " : "},
        {"both conditional gaps past the limit", op(KIND_CONDITIONAL, {id(name(36)), id("b"), id("c")}), 40,
         "(" + name(36)},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(renderShape(row.tree, row.size), row.expected);
    }
}

TEST(RegenerateFit, SmallBuffersGetOnlyTheTerminator) {
    Tree tree = build(op(KIND_ASSIGN, {id("x"), op(KIND_PLUS, {id("a"), num("1")})}));
    ASSERT_NE(tree, nullptr);
    for (size_t size = 0; size <= 20; ++size) {
        SCOPED_TRACE(size);
        // Calls regenerateSource directly instead of through render, because here the bytes inside
        // the buffer must stay untouched too, not just the guard bytes behind it.
        std::vector<char> buffer(size + GUARD_BYTES, UNTOUCHED);
        EXPECT_EQ(regenerateSource(tree.get(), buffer.data(), size), 0u);
        if (size > 0) {
            EXPECT_EQ(buffer[0], '\0');
        }
        // At size 0 the check starts at byte 0, since even the terminator would be out of bounds.
        // Otherwise byte 0 holds the terminator and is skipped.
        for (size_t i = size == 0 ? 0 : 1; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], UNTOUCHED) << "byte " << i;
    }
    // Above 20 bytes the outer parts appear first; each sub-expression needs its own 21.
    EXPECT_EQ(render(tree.get(), 21), "x=");
    // The operand after "x=a+" starts at byte 4. Size 24 leaves it 20 bytes, which is too little,
    // and size 25 leaves the 21 it needs.
    EXPECT_EQ(render(tree.get(), 24), "x=a+");
    EXPECT_EQ(render(tree.get(), 25), "x=a+1");
}

TEST(RegenerateFit, NeverWritesPastTheBuffer) {
    // Long texts make wide ranges of sizes in which a name, string or number is dropped while the
    // shorter parts around it still fit.
    std::string longName(300, 'n');
    std::string longString(200, 's');
    std::string longNumber(100, '7');
    Shape shape = op(
        KIND_BLOCK,
        {op(KIND_IF, {op(KIND_EQ, {id(longName), str(longString)}),
                      op(KIND_CALL, {op(KIND_DOT, {id(longName), id("m")}),
                                     op(KIND_COMMA, {str(longString), op(KIND_PLUS, {num(longNumber), id("b")}),
                                                     op(KIND_CONDITIONAL, {id("c"), id(longName), num("1")})})})}),
         op(KIND_VAR, {op(KIND_ASSIGN, {id("v"), op(KIND_INDEX, {id(longName), op(KIND_POST_INC, {id("i")})})})}),
         op(KIND_RETURN, {op(KIND_TYPEOF, {op(KIND_NEW, {id(longName)})})})});
    Tree tree = build(shape);
    ASSERT_NE(tree, nullptr);
    const std::string full = render(tree.get(), 4096);
    const std::string expected = "{if (" + longName + "==\"" + longString + "\") " + longName + ".m(\"" +
                                 longString + "\"," + longNumber + "+b,(c) ? " + longName + " : 1);var v=" +
                                 longName + "[i++];return typeof(new " + longName + ")}";
    EXPECT_EQ(full, expected);
    // Starts at 0 and runs a little past the full length, so the buffer end falls on every byte of
    // the text once, including the place of the terminator.
    for (size_t size = 0; size <= full.size() + 4; ++size) {
        SCOPED_TRACE(size);
        std::string text = render(tree.get(), size);  // checks the guard bytes and the terminator
        // Whatever is dropped, nothing is invented: the text keeps the full text's order.
        size_t at = 0;
        // Checks that the text is a subsequence of the full text. Taking the earliest match for
        // each character is enough, because it leaves the longest remainder for the characters
        // that follow.
        for (char c : text) {
            at = full.find(c, at);
            ASSERT_NE(at, std::string::npos) << "'" << c << "' out of order in " << text;
            ++at;
        }
    }
}

// Builds a chain of depth levels bottom-up, without recursion: wrap takes the
// chain so far and answers a new node that holds it.
Tree buildChain(Shape leaf, size_t depth, const std::function<SyntaxNode *(SyntaxNode *)> &wrap) {
    SyntaxNode *node = buildNode(leaf);
    // Ownership of the chain passes to wrap on each round. When wrap fails it has to free the
    // chain itself, since the loop then holds only nullptr.
    for (size_t level = 0; node != nullptr && level < depth; ++level) node = wrap(node);
    return Tree(node);
}

// A parent of the given kind whose children are: shapes before, the chain, shapes after.
std::function<SyntaxNode *(SyntaxNode *)> wrapIn(int32_t kind, std::vector<Shape> before, std::vector<Shape> after) {
    // Captures by value because the returned function outlives this call and its parameters, and
    // is then called once per level with the same shapes.
    return [=](SyntaxNode *inner) -> SyntaxNode * {
        SyntaxNode *parent = newHeapNode(kind, nullptr, 0);
        if (parent == nullptr) {
            // The caller has handed inner over and keeps no other pointer to it, so it would leak
            // without this.
            inner->destroy(DESTROY_FREE);
            return nullptr;
        }
        bool built = true;
        // A failure is only noted here. The siblings still go on, and inner is attached in any
        // case, so one destroy call on the parent can clean up afterwards.
        auto add = [&](const Shape &shape) {
            SyntaxNode *child = buildNode(shape);
            if (child == nullptr) built = false;
            else child->appendTo(parent);
        };
        for (const Shape &shape : before) add(shape);
        // The position between the two loops decides which operand the chain becomes: with an
        // empty before list it is the left operand, and after {id("c")} it is the statement of an
        // if.
        inner->appendTo(parent);
        for (const Shape &shape : after) add(shape);
        if (!built) {
            parent->destroy(DESTROY_FREE);
            return nullptr;
        }
        return parent;
    };
}

std::string repeat(const std::string &piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(RegenerateDepth, DeepChainsRenderWithoutExhaustingTheStack) {
    // Far more levels than 1024 bytes can show. The tree is also released through its root at the
    // end of each round, so destroy has to cope with the same depth as the walk.
    constexpr size_t DEPTH = 200000;
    struct Case {
        const char *label;
        Shape leaf;
        std::function<SyntaxNode *(SyntaxNode *)> wrap;
        std::string expected;
    };
    // The counts follow from the limits at size 1024. In the sum, "+1" needs 21 bytes after the
    // "+", which holds for 501 levels and ends at byte 1003; a bare "+" then needs pos + 4 below
    // 1024, which holds for 17 more. Each nested if takes 7 bytes, so the one at byte 1001 still
    // has 23 and opens, but its condition has only 19 and is dropped. The blocks open 1004 times,
    // and 19 closing braces fill bytes 1004 to 1022, leaving byte 1023 for the terminator.
    const Case cases[] = {
        // One character per level: the room runs out after 1004 levels.
        {"negation chain", id("a"), wrapIn(KIND_MINUS, {}, {}), repeat("-", 1004)},
        // The left operand starts where its parent does, so the walk goes all the way
        // down before writing; the symbols outlast the operands, which need 21 bytes.
        {"left-deep sum", id("a"), wrapIn(KIND_PLUS, {}, {num("1")}), "a" + repeat("+1", 501) + repeat("+", 17)},
        {"left-deep calls", id("f"), wrapIn(KIND_CALL, {}, {op(KIND_COMMA)}), "f" + repeat("()", 511)},
        {"left-deep index", id("a"), wrapIn(KIND_INDEX, {}, {id("i")}),
         "a" + repeat("[i]", 334) + repeat("[]", 9) + repeat("]", 2)},
        {"nested ifs", call("f"), wrapIn(KIND_IF, {id("c")}, {}), repeat("if (c) ", 143) + "if () "},
        {"nested blocks", id("x"), wrapIn(KIND_BLOCK, {}, {}), repeat("{", 1004) + repeat("}", 1004 - 985)},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.label);
        Tree tree = buildChain(row.leaf, DEPTH, row.wrap);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(render(tree.get(), 1024), row.expected);
    }
}

// The recursive definition of the forms, kept literal (pos and room per call) to
// check the stackless walk against on shallow trees.
size_t referenceRender(const SyntaxNode *node, char *buffer, size_t room) {
    if (room == 0) return 0;
    // Written before the floor of 20 is tested, so a buffer too small for any text still holds a
    // valid empty string.
    buffer[0] = '\0';
    if (room <= 20) return 0;
    size_t pos = 0;
    // Copies text whole or not at all. need is the room asked for, which may exceed the length:
    // "+" asks for 4 like the longest symbol, ">>>=".
    auto fixed = [&](const char *text, size_t need) {
        if (pos + need < room) {
            memcpy(buffer + pos, text, strlen(text));
            pos += strlen(text);
        }
    };
    // The operand gets the remaining room as its own, so the limits apply afresh from its start.
    // Its terminator lands at the new pos, where the next part overwrites it.
    auto child = [&](const SyntaxNode *operand) {
        if (operand != nullptr && pos < room) pos += referenceRender(operand, buffer + pos, room - pos);
    };
    // Answers nullptr when there are fewer children, which child() accepts as an operand that adds
    // nothing.
    auto nth = [&](size_t n) {
        const SyntaxNode *c = node->firstChild();
        while (c != nullptr && n-- > 0) c = c->nextSibling();
        return c;
    };
    const size_t children = node->childCount();
    const SyntaxNode *first = nth(0);
    // The separator depends on position only, not on whether the neighbours produced text, so
    // silent operands leave visible gaps.
    auto list = [&](const char *separator) {
        for (const SyntaxNode *c = first; c != nullptr; c = c->nextSibling()) {
            if (c != first) fixed(separator, 1);
            child(c);
        }
    };
    const char *text = node->text;
    switch (node->kind) {
    case KIND_IDENTIFIER: case KIND_NUMBER: case KIND_OCTAL_NUMBER: case KIND_HEX_NUMBER: case KIND_FLOAT_NUMBER:
        if (text != nullptr && strlen(text) + 2 < room) fixed(text, strlen(text));
        break;
    case KIND_STRING:
        // Tested before the opening quote so that all three parts are sure to fit. Without it a
        // long string could leave a lone pair of quotes.
        if (text != nullptr && strlen(text) + 2 < room) {
            fixed("\"", 1);
            fixed(text, strlen(text));
            fixed("\"", 1);
        }
        break;
    case KIND_INDEX: child(first); fixed("[", 4); child(nth(1)); fixed("]", 1); break;
    case KIND_INC: fixed("++", 2); child(first); break;
    case KIND_DEC: fixed("--", 2); child(first); break;
    case KIND_MINUS: fixed("-", 1); child(first); break;
    case KIND_POST_INC: child(first); fixed("++", 2); break;
    case KIND_POST_DEC: child(first); fixed("--", 2); break;
    case KIND_CALL:
        if (first == nullptr) break;
        child(first); fixed("(", 1); child(nth(1)); fixed(")", 1);
        break;
    case KIND_COMMA: list(","); break;
    case KIND_BLOCK:
        // A block without children gives nothing, not even an empty pair of braces.
        if (first == nullptr) break;
        fixed("{", 1); list(";"); fixed("}", 1);
        break;
    case KIND_TYPEOF:
        if (first == nullptr) break;
        fixed("typeof(", 7); child(first); fixed(")", 1);
        break;
    case KIND_NEW: case KIND_VAR: case KIND_RETURN:
        if (first == nullptr) break;
        // The shared need of 7 can't fail here: pos is 0 and the room is at least 21 by this
        // point.
        fixed(node->kind == KIND_NEW ? "new " : node->kind == KIND_VAR ? "var " : "return ", 7);
        child(first);
        break;
    case KIND_CONDITIONAL:
        if (children != 3) break;
        fixed("(", 1); child(first); fixed(") ? ", 4); child(nth(1)); fixed(" : ", 3); child(nth(2));
        break;
    case KIND_IF: case KIND_WHILE:
        // Without both a condition and a statement nothing is written. A third child is appended
        // directly, and a fourth or later one is ignored.
        if (children < 2) break;
        fixed(node->kind == KIND_IF ? "if (" : "while (", 7); child(first); fixed(") ", 2); child(nth(1));
        child(nth(2));
        break;
    default:
        if (const char *symbol = symbolOf(node->kind)) {
            child(first);
            fixed(symbol, 4);
            // Exactly two children are required, so with three the symbol stands but the second
            // operand is left out.
            if (children == 2) child(nth(1));
        }
        break;
    }
    // pos is always below room here: no call of fixed asks for less than its text's length, and an
    // operand answers less than the room it was given.
    buffer[pos] = '\0';
    return pos;
}

Shape randomShape(std::mt19937 &random, int depth) {
    static const int32_t kinds[] = {
        KIND_IDENTIFIER, KIND_NUMBER, KIND_STRING, KIND_HEX_NUMBER, KIND_INDEX, KIND_INC, KIND_DEC, KIND_MINUS,
        KIND_POST_INC, KIND_POST_DEC, KIND_CALL, KIND_COMMA, KIND_BLOCK, KIND_TYPEOF, KIND_NEW, KIND_VAR,
        KIND_RETURN, KIND_CONDITIONAL, KIND_IF, KIND_WHILE, KIND_DOT, KIND_PLUS, KIND_ASSIGN, KIND_USHR_ASSIGN,
        KIND_AND, KIND_THIS, KIND_NOT, KIND_ELSE, KIND_FUNCTION, KIND_EMPTY};
    int32_t kind = kinds[random() % std::size(kinds)];
    // Ends the recursion: at depth 0 any kind that would need operands is turned into an
    // identifier.
    if (depth == 0 || isLiteralOperandKind(kind)) {
        if (!isLiteralOperandKind(kind)) kind = KIND_IDENTIFIER;
        if (kind == KIND_THIS) return op(kind);
        // Lengths run from 0 to 23, so they fall on both sides of 18, above which the length and
        // not the floor of 20 decides whether a text fits.
        return {kind, std::string(random() % 24, char('a' + random() % 26)), true, {}};
    }
    std::vector<Shape> children;
    size_t count = random() % 5;  // malformed counts too: the forms must hold for any tree
    for (size_t i = 0; i < count; ++i) children.push_back(randomShape(random, depth - 1));
    return op(kind, std::move(children));
}

TEST(RegenerateWalk, MatchesTheRecursiveDefinitionAtEverySize) {
    // The fixed seed makes a failure repeatable, so the tree number and size in the trace lead
    // back to the same case.
    std::mt19937 random(20240521);
    for (int treeNumber = 0; treeNumber < 300; ++treeNumber) {
        Shape shape = randomShape(random, 5);
        Tree tree = build(shape);
        ASSERT_NE(tree, nullptr);
        std::string full = render(tree.get(), 4096);
        // The 25 extra bytes carry the sizes past the point where the last operand has its 21
        // bytes and nothing is dropped any more. The cap of 400 bounds the time spent on large
        // trees.
        for (size_t size = 0; size <= full.size() + 25 && size <= 400; ++size) {
            SCOPED_TRACE("tree " + std::to_string(treeNumber) + ", size " + std::to_string(size));
            // One byte more than size keeps the vector from being empty at size 0. referenceRender
            // is still told the real size.
            std::vector<char> expected(size + 1, UNTOUCHED);
            size_t expectedLength = referenceRender(tree.get(), expected.data(), size);
            std::string text = render(tree.get(), size);
            ASSERT_EQ(text.size(), expectedLength);
            ASSERT_EQ(text, std::string(expected.data(), expectedLength)) << "full text: " << full;
        }
    }
}

}  // namespace
