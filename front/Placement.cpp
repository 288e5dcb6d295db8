#include "front/Placement.h"

#include <array>
#include <cstddef>

#include "front/KindCodes.h"
#include "front/SyntaxNode.h"

namespace {

// No placement rule tells apart counts above four.
constexpr size_t COUNT_LIMIT = 4;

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

constexpr int32_t LEVEL_POSTFIX = 1;

// The rule of every kind whose placement is not that of its fixity. By fixity: an
// infix operator takes its right operand, a prefix one its operand, and every other
// kind passes every token to its parent.
struct RuleRow { int32_t kind; PlacementRule rule; };
constexpr RuleRow ruleRows[] = {
    {KIND_LPAREN,          placeInGroup},
    {KIND_COMMA,           placeInList},
    {KIND_DOT,             placeInMember},
    {KIND_LBRACKET,        placeInIndex},
    {KIND_CONDITIONAL,     placeInConditional},
    {KIND_NEW,             placeUnderNew},
    {KIND_FOR,             placeInFor},
    {KIND_FUNCTION,        placeInFunction},
    {KIND_IF,              placeInIfOrWhile},
    {KIND_ELSE,            placeInElse},
    {KIND_RETURN,          placeInReturn},
    {KIND_VAR,             placeUnderPrefix},
    {KIND_WHILE,           placeInIfOrWhile},
    {KIND_WITH,            placeInWith},
    {KIND_FOR_IN,          placeInForIn},
    {KIND_BLOCK,           placeHere},
    {KIND_PROGRAM,         placeHere},
};

constexpr PlacementRule ruleOfFixity(Fixity fixity) {
    switch (fixity) {
    case FIX_INFIX: return placeUnderInfix;
    case FIX_PREFIX: return placeUnderPrefix;
    default: return placeClimb;
    }
}

constexpr std::array<PlacementRule, KIND_TABLE_SIZE> buildRuleTable() {
    std::array<PlacementRule, KIND_TABLE_SIZE> table{};
    for (size_t kind = 0; kind < table.size(); ++kind) table[kind] = ruleOfFixity(kindRowOf(int32_t(kind)).fixity);
    for (const RuleRow &row : ruleRows) table[size_t(row.kind)] = row.rule;
    return table;
}
constexpr auto ruleTable = buildRuleTable();

constexpr bool ruleRowsAreKinds() {
    for (const RuleRow &row : ruleRows)
        if (kindRowOf(row.kind).name == nullptr) return false;
    return true;
}
static_assert(ruleRowsAreKinds(), "a placement rule names a kind without a row");

PlacementRule ruleOf(int32_t kind) {
    return (kind >= 0 && kind < KIND_TABLE_SIZE) ? ruleTable[size_t(kind)] : placeClimb;
}

}  // namespace

Placement placementFor(const SyntaxNode *node, bool expressionLevel, int32_t token) {
    return ruleOf(node->kind)(node, expressionLevel, token);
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

int32_t precedenceOf(int32_t kind) { return kindRowOf(kind).level; }

bool bindsLooserThan(const SyntaxNode *node, int32_t operatorKind) {
    int32_t nodeLevel = precedenceOf(node->kind);
    int32_t operatorLevel = precedenceOf(operatorKind);
    return nodeLevel > operatorLevel || (nodeLevel == operatorLevel && isAssignmentOperator(operatorKind));
}

bool isForHeader(const SyntaxNode *node) {
    return isKind(node, KIND_LPAREN) && isKind(node->parentNode(), KIND_FOR);
}

bool hasAllOperands(const SyntaxNode *node) {
    int32_t operands = kindRowOf(node->kind).operands;
    if (operands == 0) return true;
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
