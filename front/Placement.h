// front/Placement.h: the decisions of the insertion-point parser: which node takes an
// incoming token, how far an operator climbs (precedence and grouping), when a node
// has all its operands, and the few ancestor searches. All of them only read the
// tree, except the two that move an insertion point passed by reference.
#pragma once
#include <cstdint>

class SyntaxNode;

// What a node answers to an incoming token.
enum Placement : int32_t {
    PLACE_HERE  = 0,  // the node takes the token
    PLACE_CLIMB = 1,  // ask its parent
    PLACE_FAIL  = 2,  // syntax error
};

// expressionLevel is set for operand tokens, an opening "(" that starts a group, the
// prefix "++" and "--", ";" and ":"; clear for statement keywords, "{" and ",".
Placement placementFor(const SyntaxNode *node, bool expressionLevel, int32_t token);

// Asks placementFor from the insertion point upwards. On HERE that node becomes the
// insertion point and the answer is true; on FAIL, or when the root says CLIMB, the
// insertion point becomes null and the answer is false.
bool climbToPlacement(SyntaxNode *&insertionPoint, bool expressionLevel, int32_t token);

// A smaller level binds tighter: -1 operands, 0 member and call, 1 prefix and
// postfix, 2 to 11 the infix families, 12 "?:", 13 assignments, 100 everything else.
int32_t precedenceOf(int32_t kind);

// Whether an operator arriving after the node's operand climbs past the node:
// assignments group to the right, every other operator to the left.
bool bindsLooserThan(const SyntaxNode *node, int32_t operatorKind);

// The parenthesis group of a for header, before its ")".
bool isForHeader(const SyntaxNode *node);

// Operands are complete; member, index, call and infix nodes with two children,
// prefix and postfix nodes with one, "?:" with three. Never for "new" and "void".
bool hasAllOperands(const SyntaxNode *node);

// Looks upwards from the insertion point, through the nodes a postfix operator binds
// at least as tightly as, for the outermost member, index, "++" or "--" node; when one
// is found it becomes the insertion point and the answer is true.
bool outermostPostfixTarget(SyntaxNode *&insertionPoint);

// The node or an ancestor is a loop (for, for-in, while) / a function definition.
bool isInsideLoop(const SyntaxNode *node);
bool isInsideFunction(const SyntaxNode *node);
