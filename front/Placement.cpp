#include "front/Placement.h"

#include <array>
#include <cstddef>

#include "front/KindCodes.h"
#include "front/SyntaxNode.h"

namespace {

// Counts children, but stops past limit: a program, a block or a comma list may hold
// any number of them, and no rule needs to tell apart counts above four.
size_t childrenUpTo(const SyntaxNode *node, size_t limit) {
    size_t count = 0;
    for (const SyntaxNode *child = node->firstChild(); child != nullptr && count <= limit;
         child = child->nextSibling())
        ++count;
    return count;
}
constexpr size_t COUNT_LIMIT = 4;

bool isKind(const SyntaxNode *node, int32_t kind) { return node != nullptr && node->kind == kind; }

// The parenthesis group of a for header, before its ")".
bool isForHeader(const SyntaxNode *node) {
    return isKind(node, KIND_LPAREN) && isKind(node->parentNode(), KIND_FOR);
}

using PlacementRule = Placement (*)(const SyntaxNode *node, bool expressionLevel, int32_t token);

Placement placeHere(const SyntaxNode *, bool, int32_t) { return PLACE_HERE; }
Placement placeClimb(const SyntaxNode *, bool, int32_t) { return PLACE_CLIMB; }

// A ";" in a group ends a part of a for header; any other group is left by it.
Placement placeInGroup(const SyntaxNode *node, bool, int32_t token) {
    if (token != KIND_SEMICOLON) return PLACE_HERE;
    if (!isKind(node->parentNode(), KIND_FOR)) return PLACE_CLIMB;
    return childrenUpTo(node, COUNT_LIMIT) != 3 ? PLACE_HERE : PLACE_FAIL;
}

// A comma list takes every expression that follows, even after a ";". Not in a for
// header: there the ";" ends the part the list stands in, or "for (i = 0, j = 0;"
// would swallow the condition and the step and no such loop would ever parse.
Placement placeInList(const SyntaxNode *node, bool expressionLevel, int32_t token) {
    const SyntaxNode *parent = node->parentNode();
    if (token == KIND_SEMICOLON &&
        (isForHeader(parent) || (isKind(parent, KIND_VAR) && isForHeader(parent->parentNode()))))
        return PLACE_CLIMB;
    if (expressionLevel || token == KIND_COMMA) return PLACE_HERE;
    if (node->firstChild() == nullptr) return PLACE_FAIL;
    return isKind(parent, KIND_CALL) ? PLACE_FAIL : PLACE_CLIMB;
}

Placement placeInMember(const SyntaxNode *node, bool, int32_t token) {
    if (childrenUpTo(node, COUNT_LIMIT) == 2) return PLACE_CLIMB;
    return (token == KIND_IDENTIFIER || token == KIND_NUMBER) ? PLACE_HERE : PLACE_FAIL;
}

Placement placeInIndex(const SyntaxNode *, bool expressionLevel, int32_t) {
    return expressionLevel ? PLACE_HERE : PLACE_FAIL;
}

// A prefix operator takes one operand, and "var" one declarator (or the comma list
// that holds them); whatever follows belongs further up.
Placement placeUnderPrefix(const SyntaxNode *node, bool expressionLevel, int32_t) {
    if (node->firstChild() != nullptr) return PLACE_CLIMB;
    return expressionLevel ? PLACE_HERE : PLACE_FAIL;
}

Placement placeUnderInfix(const SyntaxNode *node, bool expressionLevel, int32_t) {
    if (childrenUpTo(node, COUNT_LIMIT) != 1) return PLACE_CLIMB;
    return expressionLevel ? PLACE_HERE : PLACE_FAIL;
}

Placement placeInConditional(const SyntaxNode *node, bool, int32_t) {
    return childrenUpTo(node, COUNT_LIMIT) < 3 ? PLACE_HERE : PLACE_CLIMB;
}

Placement placeUnderNew(const SyntaxNode *node, bool expressionLevel, int32_t token) {
    if (node->firstChild() != nullptr) return PLACE_CLIMB;
    return (expressionLevel && token == KIND_IDENTIFIER) ? PLACE_HERE : PLACE_FAIL;
}

// The statements with a header take their parts and their body; a ";" that arrives
// before the header is complete is an error, one after it ends the statement.
Placement placeInFor(const SyntaxNode *node, bool, int32_t token) {
    size_t count = childrenUpTo(node, COUNT_LIMIT);
    if (token == KIND_SEMICOLON) return count < 3 ? PLACE_FAIL : PLACE_CLIMB;
    return count < 4 ? PLACE_HERE : PLACE_CLIMB;
}

Placement placeInForIn(const SyntaxNode *node, bool, int32_t token) {
    size_t count = childrenUpTo(node, COUNT_LIMIT);
    if (token == KIND_SEMICOLON) return (count == 0 || count == 2) ? PLACE_FAIL : PLACE_CLIMB;
    return count < 3 ? PLACE_HERE : PLACE_CLIMB;
}

Placement placeInWith(const SyntaxNode *node, bool, int32_t token) {
    size_t count = childrenUpTo(node, COUNT_LIMIT);
    if (token == KIND_SEMICOLON) return count < 2 ? PLACE_FAIL : PLACE_CLIMB;
    return count < 2 ? PLACE_HERE : PLACE_CLIMB;
}

Placement placeInFunction(const SyntaxNode *node, bool, int32_t) {
    return childrenUpTo(node, COUNT_LIMIT) < 3 ? PLACE_HERE : PLACE_CLIMB;
}

// The FAIL for ";" after the condition is turned into an empty body by the parser.
Placement placeInIfOrWhile(const SyntaxNode *node, bool expressionLevel, int32_t token) {
    switch (childrenUpTo(node, COUNT_LIMIT)) {
    case 0: return expressionLevel ? PLACE_HERE : PLACE_FAIL;
    case 1: return token == KIND_SEMICOLON ? PLACE_FAIL : PLACE_HERE;
    case 2: return (token == KIND_SEMICOLON || token == KIND_ELSE) ? PLACE_HERE : PLACE_CLIMB;
    default: return PLACE_CLIMB;
    }
}

Placement placeInElse(const SyntaxNode *node, bool, int32_t) {
    return node->firstChild() != nullptr ? PLACE_CLIMB : PLACE_HERE;
}

Placement placeInReturn(const SyntaxNode *node, bool expressionLevel, int32_t token) {
    bool takesValue = expressionLevel && node->firstChild() == nullptr && token != KIND_SEMICOLON;
    return takesValue ? PLACE_HERE : PLACE_CLIMB;
}

// operands: the number of children that completes the node; OPERANDS_ALWAYS for the
// literal operands, OPERANDS_NEVER for nodes that never count as a finished operand.
constexpr int32_t OPERANDS_ALWAYS = 0;
constexpr int32_t OPERANDS_NEVER = -1;
constexpr int32_t LEVEL_OTHER = 100;
constexpr int32_t LEVEL_POSTFIX = 1;

struct KindRow {
    int32_t kind;
    int32_t level;
    int32_t operands;
    PlacementRule rule;
};

// Every node kind the decisions tell apart; any other kind is a statement-level node
// that completes nothing, binds loosest and passes every token to its parent.
constexpr KindRow kindRows[] = {
    // kind                level  operands          placement
    {KIND_LPAREN,          100,   OPERANDS_NEVER,   placeInGroup},
    {KIND_COMMA,           100,   OPERANDS_NEVER,   placeInList},
    {KIND_DOT,             0,     2,                placeInMember},
    {KIND_LBRACKET,        100,   OPERANDS_NEVER,   placeInIndex},
    {KIND_BITNOT,          1,     1,                placeUnderPrefix},
    {KIND_POST_INC,        1,     1,                placeClimb},
    {KIND_SUB,             3,     2,                placeUnderInfix},
    {KIND_POST_DEC,        1,     1,                placeClimb},
    {KIND_INDEX,           0,     2,                placeClimb},
    {KIND_PLUS,            3,     2,                placeUnderInfix},
    {KIND_INC,             1,     1,                placeUnderPrefix},
    {KIND_ADD_ASSIGN,      13,    2,                placeUnderInfix},
    {KIND_MINUS,           1,     1,                placeUnderPrefix},
    {KIND_DEC,             1,     1,                placeUnderPrefix},
    {KIND_SUB_ASSIGN,      13,    2,                placeUnderInfix},
    {KIND_DIV,             2,     2,                placeUnderInfix},
    {KIND_DIV_ASSIGN,      13,    2,                placeUnderInfix},
    {KIND_MUL,             2,     2,                placeUnderInfix},
    {KIND_MUL_ASSIGN,      13,    2,                placeUnderInfix},
    {KIND_MOD,             2,     2,                placeUnderInfix},
    {KIND_MOD_ASSIGN,      13,    2,                placeUnderInfix},
    {KIND_BITAND,          7,     2,                placeUnderInfix},
    {KIND_AND,             10,    2,                placeUnderInfix},
    {KIND_AND_ASSIGN,      13,    2,                placeUnderInfix},
    {KIND_BITOR,           9,     2,                placeUnderInfix},
    {KIND_OR,              11,    2,                placeUnderInfix},
    {KIND_OR_ASSIGN,       13,    2,                placeUnderInfix},
    {KIND_BITXOR,          8,     2,                placeUnderInfix},
    {KIND_XOR_ASSIGN,      13,    2,                placeUnderInfix},
    {KIND_NOT,             1,     1,                placeUnderPrefix},
    {KIND_NE,              6,     2,                placeUnderInfix},
    {KIND_ASSIGN,          13,    2,                placeUnderInfix},
    {KIND_EQ,              6,     2,                placeUnderInfix},
    {KIND_LT,              5,     2,                placeUnderInfix},
    {KIND_LE,              5,     2,                placeUnderInfix},
    {KIND_SHL,             4,     2,                placeUnderInfix},
    {KIND_SHL_ASSIGN,      13,    2,                placeUnderInfix},
    {KIND_GT,              5,     2,                placeUnderInfix},
    {KIND_GE,              5,     2,                placeUnderInfix},
    {KIND_SHR,             4,     2,                placeUnderInfix},
    {KIND_SHR_ASSIGN,      13,    2,                placeUnderInfix},
    {KIND_USHR,            4,     2,                placeUnderInfix},
    {KIND_USHR_ASSIGN,     13,    2,                placeUnderInfix},
    {KIND_CONDITIONAL,     12,    3,                placeInConditional},
    {KIND_TYPEOF,          1,     1,                placeUnderPrefix},
    {KIND_NEW,             1,     OPERANDS_NEVER,   placeUnderNew},
    {KIND_VOID,            1,     OPERANDS_NEVER,   placeUnderPrefix},
    {KIND_FOR,             100,   OPERANDS_NEVER,   placeInFor},
    {KIND_FUNCTION,        100,   OPERANDS_NEVER,   placeInFunction},
    {KIND_IF,              100,   OPERANDS_NEVER,   placeInIfOrWhile},
    {KIND_ELSE,            100,   OPERANDS_NEVER,   placeInElse},
    {KIND_RETURN,          100,   OPERANDS_NEVER,   placeInReturn},
    {KIND_VAR,             100,   OPERANDS_NEVER,   placeUnderPrefix},
    {KIND_WHILE,           100,   OPERANDS_NEVER,   placeInIfOrWhile},
    {KIND_WITH,            100,   OPERANDS_NEVER,   placeInWith},
    {KIND_FOR_IN,          100,   OPERANDS_NEVER,   placeInForIn},
    {KIND_CALL,            0,     2,                placeClimb},
    {KIND_BLOCK,           100,   OPERANDS_NEVER,   placeHere},
    {KIND_IDENTIFIER,      -1,    OPERANDS_ALWAYS,  placeClimb},
    {KIND_PROGRAM,         100,   OPERANDS_NEVER,   placeHere},
    {KIND_NULL,            -1,    OPERANDS_ALWAYS,  placeClimb},
    {KIND_FALSE,           -1,    OPERANDS_ALWAYS,  placeClimb},
    {KIND_TRUE,            -1,    OPERANDS_ALWAYS,  placeClimb},
    {KIND_THIS,            -1,    OPERANDS_ALWAYS,  placeClimb},
    {KIND_NUMBER,          -1,    OPERANDS_ALWAYS,  placeClimb},
    {KIND_OCTAL_NUMBER,    -1,    OPERANDS_ALWAYS,  placeClimb},
    {KIND_HEX_NUMBER,      -1,    OPERANDS_ALWAYS,  placeClimb},
    {KIND_FLOAT_NUMBER,    -1,    OPERANDS_ALWAYS,  placeClimb},
    {KIND_STRING,          -1,    OPERANDS_ALWAYS,  placeClimb},
};

constexpr bool kindRowsInOrder() {
    for (size_t i = 1; i < std::size(kindRows); ++i)
        if (kindRows[i].kind <= kindRows[i - 1].kind) return false;
    return kindRows[std::size(kindRows) - 1].kind < KIND_TABLE_SIZE;
}
static_assert(kindRowsInOrder(), "a kind row is out of order or out of range");

constexpr std::array<KindRow, KIND_TABLE_SIZE> buildKindTable() {
    std::array<KindRow, KIND_TABLE_SIZE> table{};
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = KindRow{int32_t(i), LEVEL_OTHER, OPERANDS_NEVER, placeClimb};
    for (const KindRow &row : kindRows) table[size_t(row.kind)] = row;
    return table;
}
constexpr auto kindTable = buildKindTable();
constexpr KindRow otherKind = {-1, LEVEL_OTHER, OPERANDS_NEVER, placeClimb};

const KindRow &rowOf(int32_t kind) {
    return (kind >= 0 && kind < KIND_TABLE_SIZE) ? kindTable[size_t(kind)] : otherKind;
}

}  // namespace

Placement placementFor(const SyntaxNode *node, bool expressionLevel, int32_t token) {
    return rowOf(node->kind).rule(node, expressionLevel, token);
}

bool climbToPlacement(SyntaxNode *&insertionPoint, bool expressionLevel, int32_t token) {
    for (SyntaxNode *node = insertionPoint; node != nullptr; node = node->parentNode()) {
        Placement answer = placementFor(node, expressionLevel, token);
        if (answer == PLACE_HERE) {
            insertionPoint = node;
            return true;
        }
        if (answer == PLACE_FAIL) break;
    }
    insertionPoint = nullptr;
    return false;
}

int32_t precedenceOf(int32_t kind) { return rowOf(kind).level; }

bool bindsLooserThan(const SyntaxNode *node, int32_t operatorKind) {
    int32_t nodeLevel = precedenceOf(node->kind);
    int32_t operatorLevel = precedenceOf(operatorKind);
    return nodeLevel > operatorLevel || (nodeLevel == operatorLevel && isAssignmentOperator(operatorKind));
}

bool hasAllOperands(const SyntaxNode *node) {
    int32_t operands = rowOf(node->kind).operands;
    if (operands == OPERANDS_ALWAYS) return true;
    if (operands == OPERANDS_NEVER) return false;
    return childrenUpTo(node, COUNT_LIMIT) == size_t(operands);
}

// The walk stops at the first node that binds looser than a postfix operator: what
// lies above it is not part of the operand. Without that stop a "var" above the
// operand would be taken, and 'var v = a[i]++' would increment the declaration.
bool outermostPostfixTarget(SyntaxNode *&insertionPoint) {
    SyntaxNode *target = nullptr;
    for (SyntaxNode *node = insertionPoint; node != nullptr; node = node->parentNode()) {
        if (precedenceOf(node->kind) > LEVEL_POSTFIX) break;
        int32_t kind = node->kind;
        if (kind == KIND_DOT || kind == KIND_INDEX || kind == KIND_INC || kind == KIND_DEC) target = node;
    }
    if (target == nullptr) return false;
    insertionPoint = target;
    return true;
}

bool isInsideLoop(const SyntaxNode *node) {
    for (; node != nullptr; node = node->parentNode())
        if (node->kind == KIND_FOR || node->kind == KIND_WHILE || node->kind == KIND_FOR_IN) return true;
    return false;
}

bool isInsideFunction(const SyntaxNode *node) {
    for (; node != nullptr; node = node->parentNode())
        if (node->kind == KIND_FUNCTION) return true;
    return false;
}
