#include "regen/Regenerate.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "front/KindCodes.h"
#include "front/SyntaxNode.h"

namespace {

// Fixed text with its fit condition: written only when pos + need < room, which
// leaves room for the terminator; need is never below the text's length.
struct Piece {
    const char *text = "";
    uint8_t need = 0;
};
constexpr Piece NO_TEXT = {"", 0};

enum FormShape : uint8_t {
    SHAPE_NONE,      // the kind has no text
    SHAPE_TEXT,      // opening, the node's text, closing; all of it or nothing
    SHAPE_OPERANDS,  // opening, operand, gap, operand, gap, operand, closing
    SHAPE_LIST,      // opening, every child with the separator between, closing
};

enum ChildRule : uint8_t {
    CHILDREN_ANY,            // the fixed text appears even where operands are missing
    CHILDREN_FIRST_NEEDED,   // no first child: no text at all
    CHILDREN_TWO_NEEDED,
    CHILDREN_EXACTLY_THREE,
    CHILDREN_PAIR,           // the second operand only when there are exactly two
};

struct TextFormRow {
    int32_t kind = 0;
    FormShape shape = SHAPE_NONE;
    ChildRule rule = CHILDREN_ANY;
    const char *word = "";     // the kind's own text, when the opening starts with it
    const char *opening = "";  // word and opening always fit: a node renders only with more than 20 bytes
    uint8_t operands = 0;      // operand places of SHAPE_OPERANDS, 1 to 3
    Piece gaps[2] = {};        // after operand 1 and operand 2; a list's separator is gaps[0]
    Piece closing = {};
};

// Operator symbols and keywords are the kinds' own texts (front/KindTable.h).
constexpr TextFormRow textFormRows[] = {
    {KIND_COMMA,         SHAPE_LIST,     CHILDREN_FIRST_NEEDED,  "",                     "",   0, {{",", 1},     NO_TEXT},    NO_TEXT},
    {KIND_POST_INC,      SHAPE_OPERANDS, CHILDREN_ANY,           "",                     "",   1, {NO_TEXT,      NO_TEXT},    {kindText(KIND_POST_INC), 2}},
    {KIND_POST_DEC,      SHAPE_OPERANDS, CHILDREN_ANY,           "",                     "",   1, {NO_TEXT,      NO_TEXT},    {kindText(KIND_POST_DEC), 2}},
    {KIND_INDEX,         SHAPE_OPERANDS, CHILDREN_ANY,           "",                     "",   2, {{"[", 4},     NO_TEXT},    {"]", 1}},
    {KIND_INC,           SHAPE_OPERANDS, CHILDREN_ANY,           kindText(KIND_INC),     "",   1, {NO_TEXT,      NO_TEXT},    NO_TEXT},
    {KIND_MINUS,         SHAPE_OPERANDS, CHILDREN_ANY,           kindText(KIND_MINUS),   "",   1, {NO_TEXT,      NO_TEXT},    NO_TEXT},
    {KIND_DEC,           SHAPE_OPERANDS, CHILDREN_ANY,           kindText(KIND_DEC),     "",   1, {NO_TEXT,      NO_TEXT},    NO_TEXT},
    {KIND_CONDITIONAL,   SHAPE_OPERANDS, CHILDREN_EXACTLY_THREE, "",                     "(",  3, {{") ? ", 4},  {" : ", 3}}, NO_TEXT},
    {KIND_TYPEOF,        SHAPE_OPERANDS, CHILDREN_FIRST_NEEDED,  kindText(KIND_TYPEOF),  "(",  1, {NO_TEXT,      NO_TEXT},    {")", 1}},
    {KIND_NEW,           SHAPE_OPERANDS, CHILDREN_FIRST_NEEDED,  kindText(KIND_NEW),     " ",  1, {NO_TEXT,      NO_TEXT},    NO_TEXT},
    {KIND_IF,            SHAPE_OPERANDS, CHILDREN_TWO_NEEDED,    kindText(KIND_IF),      " (", 3, {{") ", 2},    NO_TEXT},    NO_TEXT},
    {KIND_RETURN,        SHAPE_OPERANDS, CHILDREN_FIRST_NEEDED,  kindText(KIND_RETURN),  " ",  1, {NO_TEXT,      NO_TEXT},    NO_TEXT},
    {KIND_VAR,           SHAPE_OPERANDS, CHILDREN_FIRST_NEEDED,  kindText(KIND_VAR),     " ",  1, {NO_TEXT,      NO_TEXT},    NO_TEXT},
    {KIND_WHILE,         SHAPE_OPERANDS, CHILDREN_TWO_NEEDED,    kindText(KIND_WHILE),   " (", 3, {{") ", 2},    NO_TEXT},    NO_TEXT},
    {KIND_CALL,          SHAPE_OPERANDS, CHILDREN_FIRST_NEEDED,  "",                     "",   2, {{"(", 1},     NO_TEXT},    {")", 1}},
    {KIND_BLOCK,         SHAPE_LIST,     CHILDREN_FIRST_NEEDED,  "",                     "{",  0, {{";", 1},     NO_TEXT},    {"}", 1}},
    {KIND_IDENTIFIER,    SHAPE_TEXT,     CHILDREN_ANY,           "",                     "",   0, {NO_TEXT,      NO_TEXT},    NO_TEXT},
    {KIND_NUMBER,        SHAPE_TEXT,     CHILDREN_ANY,           "",                     "",   0, {NO_TEXT,      NO_TEXT},    NO_TEXT},
    {KIND_OCTAL_NUMBER,  SHAPE_TEXT,     CHILDREN_ANY,           "",                     "",   0, {NO_TEXT,      NO_TEXT},    NO_TEXT},
    {KIND_HEX_NUMBER,    SHAPE_TEXT,     CHILDREN_ANY,           "",                     "",   0, {NO_TEXT,      NO_TEXT},    NO_TEXT},
    {KIND_FLOAT_NUMBER,  SHAPE_TEXT,     CHILDREN_ANY,           "",                     "",   0, {NO_TEXT,      NO_TEXT},    NO_TEXT},
    // Written as stored: the escapes were resolved when the node was made.
    {KIND_STRING,        SHAPE_TEXT,     CHILDREN_ANY,           "",                     "\"", 0, {NO_TEXT,      NO_TEXT},    {"\"", 1}},
};

// The infix and assignment operators write their symbol between the operands, and a
// member access shares their form with "." between object and name. Every symbol is
// written under the same condition, pos + 4 < room, which the longest (">>>=") meets.
constexpr TextFormRow operatorForm(int32_t kind) {
    return {kind, SHAPE_OPERANDS, CHILDREN_PAIR, "", "", 2, {{kindText(kind), 4}, NO_TEXT}, NO_TEXT};
}

constexpr bool hasOperatorForm(const KindRow &row) { return row.fixity == FIX_INFIX || row.kind == KIND_DOT; }

constexpr size_t countOperatorForms() {
    size_t count = 0;
    for (const KindRow &row : kindRows)
        if (hasOperatorForm(row)) ++count;
    return count;
}

constexpr size_t FORM_COUNT = std::size(textFormRows) + countOperatorForms();
static_assert(FORM_COUNT < 255, "form numbers are stored in bytes");

// rows[0] is the form of every kind without a text; rowOfKind maps a kind to its row.
struct FormTable {
    std::array<TextFormRow, FORM_COUNT + 1> rows{};
    std::array<uint8_t, KIND_TABLE_SIZE> rowOfKind{};
};

constexpr FormTable buildFormTable() {
    FormTable table{};
    size_t next = 1;
    for (const TextFormRow &row : textFormRows) {
        table.rows[next] = row;
        table.rowOfKind[size_t(row.kind)] = uint8_t(next++);
    }
    for (const KindRow &row : kindRows) {
        if (!hasOperatorForm(row)) continue;
        table.rows[next] = operatorForm(row.kind);
        table.rowOfKind[size_t(row.kind)] = uint8_t(next++);
    }
    return table;
}
constexpr FormTable formTable = buildFormTable();

// The table's promises that keep every write inside the buffer: a piece never needs
// less than it writes, an opening fits in the smallest room a node renders in, a
// text form adds at most the two characters its condition (length + 2 < room)
// allows for, and no kind has two rows.
constexpr bool formsAreSound() {
    for (size_t i = 1; i < formTable.rows.size(); ++i) {
        const TextFormRow &row = formTable.rows[i];
        if (row.kind < 0 || row.kind >= KIND_TABLE_SIZE) return false;
        if (formTable.rowOfKind[size_t(row.kind)] != i) return false;
        if (fixedTextLength(row.word) + fixedTextLength(row.opening) > REGENERATE_MIN_ROOM) return false;
        for (const Piece &gap : row.gaps)
            if (fixedTextLength(gap.text) > gap.need) return false;
        if (fixedTextLength(row.closing.text) > row.closing.need) return false;
        size_t fixedText = fixedTextLength(row.word) + fixedTextLength(row.opening) + fixedTextLength(row.closing.text);
        if (row.shape == SHAPE_TEXT && fixedText > 2) return false;
        if (row.shape == SHAPE_OPERANDS && (row.operands < 1 || row.operands > 3)) return false;
    }
    return true;
}
static_assert(formsAreSound(), "a form could write past its room, or a kind has two rows");

const TextFormRow &formOf(const SyntaxNode *node) {
    int32_t kind = node->kind;
    if (kind < 0 || kind >= KIND_TABLE_SIZE) return formTable.rows[0];
    return formTable.rows[formTable.rowOfKind[size_t(kind)]];
}

// Every node's call gets the room its parent had minus what the parent wrote before
// it, so every node's part ends exactly where the buffer does: a node's condition
// "pos + need < room" is "cursor + need < size" whichever node asks. That is why the
// walk below needs no record per level and so no stack.
struct FittingWriter {
    char *buffer;
    size_t size;
    size_t cursor;  // stays below size, so the terminator always fits

    size_t room() const { return size - cursor; }
    bool fits(size_t need) const { return cursor + need < size; }
    void put(const char *text, size_t length) {
        memcpy(buffer + cursor, text, length);
        cursor += length;
    }
    void putPiece(const Piece &piece) {
        if (fits(piece.need)) put(piece.text, fixedTextLength(piece.text));
    }
};


bool hasChildrenFor(const TextFormRow &form, const SyntaxNode *node) {
    switch (form.rule) {
    case CHILDREN_FIRST_NEEDED: return node->firstChild() != nullptr;
    case CHILDREN_TWO_NEEDED: return childrenUpTo(node, 2) == 2;
    case CHILDREN_EXACTLY_THREE: return childrenUpTo(node, 4) == 3;
    case CHILDREN_ANY:
    case CHILDREN_PAIR: return true;
    }
    return false;
}

// The child that fills operand place `place` (from 0), or null when it stays empty.
const SyntaxNode *operandAt(const TextFormRow &form, const SyntaxNode *node, size_t place) {
    if (place >= form.operands) return nullptr;
    if (form.rule == CHILDREN_PAIR && place == 1 && childrenUpTo(node, 3) != 2) return nullptr;
    const SyntaxNode *child = node->firstChild();
    for (; child != nullptr && place > 0; --place) child = child->nextSibling();
    return child;
}

// A child's operand place is its position, and only the first three have one.
size_t placeOf(const SyntaxNode *child) {
    size_t place = 0;
    for (const SyntaxNode *before = child->previousSibling(); before != nullptr && place < 3;
         before = before->previousSibling())
        ++place;
    return place;
}

void putGapAfter(FittingWriter &out, const TextFormRow &form, size_t place) {
    if (place + 1 < form.operands) out.putPiece(form.gaps[place]);
}

// Goes on with an operand form at operand place `place`: answers the next child to
// render, or writes the closing and answers null when the node is complete. Empty
// places still get the gap after them, as the form's fixed text does not depend on
// the operands being there.
const SyntaxNode *continueOperands(FittingWriter &out, const TextFormRow &form, const SyntaxNode *node, size_t place) {
    for (; place < form.operands; ++place) {
        const SyntaxNode *child = operandAt(form, node, place);
        if (child != nullptr) return child;
        putGapAfter(out, form, place);
    }
    out.putPiece(form.closing);
    return nullptr;
}

// Writes the text of a node that has one; the text is dropped whole, never cut.
void putText(FittingWriter &out, const TextFormRow &form, const char *text) {
    if (text == nullptr) return;
    // Stop counting at the room: a longer text is dropped anyway, however long it is.
    size_t length = 0;
    while (length < out.room() && text[length] != '\0') ++length;
    if (length + 2 >= out.room()) return;
    out.put(form.word, fixedTextLength(form.word));
    out.put(form.opening, fixedTextLength(form.opening));
    out.put(text, length);
    out.put(form.closing.text, fixedTextLength(form.closing.text));
}

// Writes what comes before node's first rendered child and answers that child, or
// writes all of node and answers null.
const SyntaxNode *enterNode(FittingWriter &out, const SyntaxNode *node) {
    // A node with 20 bytes or less produces nothing, so parts near the end are dropped.
    if (out.room() <= REGENERATE_MIN_ROOM) return nullptr;
    const TextFormRow &form = formOf(node);
    if (form.shape == SHAPE_NONE) return nullptr;
    if (form.shape == SHAPE_TEXT) {
        putText(out, form, node->text);
        return nullptr;
    }
    if (!hasChildrenFor(form, node)) return nullptr;
    out.put(form.word, fixedTextLength(form.word));
    out.put(form.opening, fixedTextLength(form.opening));
    if (form.shape == SHAPE_LIST) return node->firstChild();
    return continueOperands(out, form, node, 0);
}

// Writes what follows child inside parent and answers parent's next child to render,
// or completes parent and answers null.
const SyntaxNode *resumeAfter(FittingWriter &out, const SyntaxNode *parent, const SyntaxNode *child) {
    const TextFormRow &form = formOf(parent);
    if (form.shape == SHAPE_LIST) {
        const SyntaxNode *next = child->nextSibling();
        if (next == nullptr) {
            out.putPiece(form.closing);
            return nullptr;
        }
        out.putPiece(form.gaps[0]);
        return next;
    }
    size_t place = placeOf(child);
    putGapAfter(out, form, place);
    return continueOperands(out, form, parent, place + 1);
}

}  // namespace

// A walk over the tree's own links instead of recursion, so that no depth of nesting
// can exhaust the machine stack. The room does not bound the depth: a left operand
// starts at its parent's own position, so a chain like a+1+1+...+1 descends to its
// innermost node before writing anything. The walk finds a node's phase again from
// the child it comes back from, and its room from the cursor (see FittingWriter).
size_t regenerateSource(const SyntaxNode *node, char *buffer, size_t size) {
    if (size == 0) return 0;
    FittingWriter out{buffer, size, 0};
    const SyntaxNode *current = node;
    while (current != nullptr) {
        const SyntaxNode *child = enterNode(out, current);
        if (child != nullptr) {
            current = child;
            continue;
        }
        // current is complete: climb until an ancestor has another child to render.
        const SyntaxNode *next = nullptr;
        while (next == nullptr && current != node) {
            const SyntaxNode *parent = current->parentNode();
            next = resumeAfter(out, parent, current);
            current = parent;
        }
        current = next;
    }
    buffer[out.cursor] = '\0';
    return out.cursor;
}
