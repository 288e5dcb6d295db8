#include "front/Parser.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "core/Engine.h"
#include "core/RowTable.h"
#include "front/KindCodes.h"
#include "front/Lexer.h"
#include "front/Placement.h"
#include "front/Script.h"
#include "front/SyntaxNode.h"

namespace {

constexpr int32_t EXPECT_NOTHING = -1;
constexpr size_t EXCERPT_BACK = 20;     // characters shown before the point of the error
constexpr size_t EXCERPT_LIMIT = 1024;  // characters shown at most

// What one call of parseText knows beyond the Script. None of it outlives the call:
// an expectation still pending when the text runs out is already a syntax error.
struct ParseCall {
    Script *script;
    const char *start;        // this call's text, for the excerpt of an error
    int32_t token;
    const char *text;         // the token's text and length, from the lexer
    size_t length;
    int32_t expectation;      // the kind the next token must have, or EXPECT_NOTHING
    SyntaxNode *handedOver;   // detached; becomes the first child of the next node made
};

bool inHostMemory(const Script *script) { return script->allocatorHandle != 0; }

// A node that is no longer in the tree. Host memory is the host's to reclaim, and
// nothing of the engine keeps a pointer to it.
void discard(Script *script, SyntaxNode *node) {
    if (!inHostMemory(script)) node->destroy(DESTROY_FREE);
}

void handOver(ParseCall &call, SyntaxNode *node) {
    node->detach();
    call.handedOver = node;
}

// Appends a node of that kind under the insertion point, with the handed-over operand
// as its first child; a call also gets its empty argument list, which then takes the
// arguments. When memory is refused the operand goes back under the insertion point,
// so the tree still owns everything, and the failure is a syntax error.
bool addNode(ParseCall &call, int32_t kind) {
    Script *script = call.script;
    SyntaxNode *&insertionPoint = script->insertionPoint;
    if (insertionPoint == nullptr) return false;
    const char *text = hasFact(kind, FACT_KEEPS_TEXT) ? call.text : nullptr;
    SyntaxNode *node = newNode(script, kind, text, text != nullptr ? call.length : 0);
    SyntaxNode *operand = call.handedOver;
    call.handedOver = nullptr;
    if (node == nullptr) {
        if (operand != nullptr) operand->appendTo(insertionPoint);
        return false;
    }
    node->appendTo(insertionPoint);
    if (operand != nullptr) operand->appendTo(node);
    if (kind == KIND_EMPTY) return true;
    insertionPoint = node;
    if (kind == KIND_CALL) {
        SyntaxNode *arguments = newNode(script, KIND_COMMA, nullptr, 0);
        if (arguments == nullptr) return false;
        arguments->appendTo(node);
        insertionPoint = arguments;
    }
    return true;
}

bool appendEmpty(Script *script, SyntaxNode *parent) {
    SyntaxNode *empty = newNode(script, KIND_EMPTY, nullptr, 0);
    if (empty == nullptr) return false;
    empty->appendTo(parent);
    return true;
}

// Each action handles one token and answers false for a syntax error.
using TokenAction = bool (*)(ParseCall &call);

bool takeOperand(ParseCall &call) {
    SyntaxNode *&insertionPoint = call.script->insertionPoint;
    if (!climbToPlacement(insertionPoint, true, call.token)) return false;
    if (call.token == KIND_IDENTIFIER && insertionPoint->kind == KIND_FUNCTION)
        call.expectation = KIND_LPAREN;  // the function's name
    return addNode(call, call.token);
}

// After a name (or a member or index chain) "(" opens a call, or a function's
// parameter list; anywhere else it opens a group.
bool openParenthesis(ParseCall &call) {
    SyntaxNode *&insertionPoint = call.script->insertionPoint;
    SyntaxNode *node = insertionPoint;
    if (node->kind == KIND_IDENTIFIER || node->kind == KIND_DOT || node->kind == KIND_INDEX) {
        SyntaxNode *parent = node->parentNode();
        if (isKind(parent, KIND_FUNCTION)) {
            insertionPoint = parent;
            handOver(call, node);  // the name leads the group; the parameters follow it
            return addNode(call, KIND_LPAREN);
        }
        while (isKind(parent, KIND_DOT) || isKind(parent, KIND_INDEX)) {
            node = parent;
            parent = node->parentNode();
        }
        if (parent == nullptr) return false;
        insertionPoint = parent;
        handOver(call, node);
        return addNode(call, KIND_CALL);
    }
    if (!climbToPlacement(insertionPoint, true, KIND_LPAREN)) return false;
    return addNode(call, KIND_LPAREN);
}

// The group's checks by what it belongs to, before it is dissolved.
bool groupIsWellFormed(ParseCall &call, SyntaxNode *group, SyntaxNode *owner) {
    size_t count = childrenUpTo(group, 4);
    switch (owner->kind) {
    case KIND_FOR:
        if (count == 2 && call.script->previousToken == KIND_SEMICOLON) {
            if (!appendEmpty(call.script, group)) return false;
            count = 3;
        }
        return count == 3;
    case KIND_FOR_IN:
        return count == 2;
    case KIND_FUNCTION:
        return call.script->previousToken != KIND_COMMA;
    default:
        return count == 1;  // so '(a, b)' is no group, and no condition either
    }
}

bool isStatementWithHeader(int32_t kind) {
    return kind == KIND_FOR || kind == KIND_IF || kind == KIND_FOR_IN || kind == KIND_FUNCTION ||
           kind == KIND_WHILE || kind == KIND_WITH;
}

bool closeParenthesis(ParseCall &call) {
    Script *script = call.script;
    SyntaxNode *&insertionPoint = script->insertionPoint;
    SyntaxNode *node = insertionPoint;
    if (node->kind == KIND_CALL) node = node->parentNode();  // a closed call takes no second ")"
    while (node != nullptr && node->kind != KIND_LPAREN && node->kind != KIND_CALL &&
           node->kind != KIND_FUNCTION)
        node = node->parentNode();
    if (node == nullptr) return false;
    if (node->kind == KIND_CALL) {
        insertionPoint = node;
        return true;
    }
    // A function met first means this ")" has no group of its own to close.
    SyntaxNode *group = node;
    SyntaxNode *owner = group->parentNode();
    if (group->kind != KIND_LPAREN || group->firstChild() == nullptr || owner == nullptr) return false;
    if (!groupIsWellFormed(call, group, owner)) return false;

    // Dissolve the group: its children take its place at the end of the owner's.
    insertionPoint = owner;
    group->detach();
    while (SyntaxNode *child = group->firstChild()) {
        child->detach();
        child->appendTo(owner);
    }
    discard(script, group);

    if (owner->kind == KIND_FUNCTION && childrenUpTo(owner, 4) == 1) return appendEmpty(script, owner);
    // After a statement's header what follows is its body; after any other group an
    // operator continues the group's content.
    if (!isStatementWithHeader(owner->kind) && owner->lastChild() != nullptr)
        insertionPoint = owner->lastChild();
    return true;
}

bool takeComma(ParseCall &call) {
    Script *script = call.script;
    if (script->previousToken == KIND_COMMA) return false;
    SyntaxNode *node = script->insertionPoint;
    for (;;) {
        Placement answer = placementFor(node, false, KIND_COMMA);
        if (answer == PLACE_HERE) break;
        if (answer == PLACE_FAIL) return false;
        node = node->parentNode();
        if (node == nullptr) return false;
        if (node->kind == KIND_VAR) break;  // the previous declarator joins a list
    }
    script->insertionPoint = node;
    if (node->kind == KIND_COMMA) return true;  // the list goes on
    if (node->kind == KIND_VAR) {
        SyntaxNode *declarator = node->lastChild();
        if (declarator == nullptr) return false;
        handOver(call, declarator);
        call.expectation = KIND_IDENTIFIER;
        return addNode(call, KIND_COMMA);
    }
    if (isKind(node, KIND_LPAREN) &&
        (isKind(node->parentNode(), KIND_FOR) || isKind(node->parentNode(), KIND_FUNCTION))) {
        // A parameter list's first child is the function's name, never a parameter.
        SyntaxNode *item = node->lastChild();
        if (item == nullptr || (isKind(node->parentNode(), KIND_FUNCTION) && item == node->firstChild()))
            return false;
        handOver(call, item);
        return addNode(call, KIND_COMMA);
    }
    return addNode(call, KIND_COMMA);  // the item before the comma stays where it is
}

bool takeSemicolon(ParseCall &call) {
    Script *script = call.script;
    SyntaxNode *node = script->insertionPoint;
    if (isForHeader(node)) {
        if (childrenUpTo(node, 4) >= 3) return false;
        return addNode(call, KIND_EMPTY);  // an empty part of the header
    }
    for (;;) {
        Placement answer = placementFor(node, true, KIND_SEMICOLON);
        if (answer == PLACE_HERE) {
            script->insertionPoint = node;
            return true;
        }
        if (answer == PLACE_FAIL) {
            if ((node->kind == KIND_IF || node->kind == KIND_WHILE) && childrenUpTo(node, 4) == 1) {
                script->insertionPoint = node;
                return addNode(call, KIND_EMPTY);  // 'while (x) ;': an empty body
            }
            return false;
        }
        node = node->parentNode();
        if (node == nullptr) return false;
    }
}

bool takeColon(ParseCall &call) {
    SyntaxNode *&insertionPoint = call.script->insertionPoint;
    return climbToPlacement(insertionPoint, true, KIND_COLON) && insertionPoint->kind == KIND_CONDITIONAL;
}

// The condition is the largest expression below the insertion point that binds
// tighter than "?:".
bool takeQuestion(ParseCall &call) {
    SyntaxNode *node = call.script->insertionPoint;
    SyntaxNode *condition = nullptr;
    while (node != nullptr && !bindsLooserThan(node, KIND_CONDITIONAL)) {
        condition = node;
        node = node->parentNode();
    }
    if (condition == nullptr || node == nullptr) return false;
    call.script->insertionPoint = node;
    handOver(call, condition);
    return addNode(call, KIND_CONDITIONAL);
}

bool canBeMemberObject(const SyntaxNode *node) {
    int32_t kind = node->kind;
    int32_t level = precedenceOf(kind);
    return kind == KIND_IDENTIFIER || kind == KIND_INDEX || kind == KIND_DOT || kind == KIND_THIS ||
           kind == KIND_STRING || kind == KIND_CALL || kind == KIND_NEW || (level >= 2 && level <= 12);
}

// "." and "[" apply to the whole member chain they follow, so a.b.c is (a.b).c.
bool takeMember(ParseCall &call) {
    SyntaxNode *&insertionPoint = call.script->insertionPoint;
    SyntaxNode *object = insertionPoint;
    if (!canBeMemberObject(object)) return false;
    SyntaxNode *parent = object->parentNode();
    while (isKind(parent, KIND_DOT) || isKind(parent, KIND_INDEX)) {
        object = parent;
        parent = object->parentNode();
    }
    // After 'new Date(0)' the member belongs to the new object, not to the call
    // inside "new": 'new Date(0).getTime()' asks the date, not the constructor.
    if (object->kind == KIND_CALL && isKind(parent, KIND_NEW)) {
        object = parent;
        parent = object->parentNode();
    }
    if (parent == nullptr) return false;
    insertionPoint = parent;
    handOver(call, object);
    return addNode(call, call.token);
}

bool closeBracket(ParseCall &call) {
    SyntaxNode *node = call.script->insertionPoint;
    while (node != nullptr && node->kind != KIND_LBRACKET) node = node->parentNode();
    if (node == nullptr || childrenUpTo(node, 4) != 2) return false;
    node->kind = KIND_INDEX;
    call.script->insertionPoint = node;
    return true;
}

bool openBrace(ParseCall &call) {
    if (!climbToPlacement(call.script->insertionPoint, false, KIND_BLOCK)) return false;
    return addNode(call, KIND_BLOCK);
}

bool closeBrace(ParseCall &call) {
    SyntaxNode *node = call.script->insertionPoint;
    while (node != nullptr && node->kind != KIND_BLOCK) node = node->parentNode();
    if (node == nullptr || node->parentNode() == nullptr) return false;
    call.script->insertionPoint = node->parentNode();
    return true;
}

// "!", "~", "typeof", "void" and "new" start an operand, so they climb like one.
// Put right under the insertion point, a statement such as "!x" or "new F()" after
// a function's or a loop's closing brace would become an extra child of that
// definition or loop (and a function's last child is its body), and one after a
// complete expression a child of its last operand.
bool takePrefix(ParseCall &call) {
    if (!climbToPlacement(call.script->insertionPoint, true, call.token)) return false;
    return addNode(call, call.token);
}

bool takeNew(ParseCall &call) {
    if (!climbToPlacement(call.script->insertionPoint, true, KIND_NEW)) return false;
    call.expectation = KIND_IDENTIFIER;
    return addNode(call, KIND_NEW);
}

// Climbs from the complete operand at the insertion point to the node the operator
// binds looser than (or a call or "?:", which keep their operands), and inserts the
// operator there with that node's last child as its left operand.
bool insertOperatorAbove(ParseCall &call, int32_t kind, bool stopAtConditional) {
    SyntaxNode *node = call.script->insertionPoint->parentNode();
    while (node != nullptr && node->kind != KIND_CALL &&
           !(stopAtConditional && node->kind == KIND_CONDITIONAL) && !bindsLooserThan(node, kind))
        node = node->parentNode();
    if (node == nullptr || node->lastChild() == nullptr) return false;
    call.script->insertionPoint = node;
    handOver(call, node->lastChild());
    return addNode(call, kind);
}

bool takeInfix(ParseCall &call) {
    if (hasAllOperands(call.script->insertionPoint))
        return insertOperatorAbove(call, call.token == KIND_MINUS ? KIND_SUB : call.token, true);
    // No left operand: only "-" can stand here, as a negation; there is no prefix "+".
    // A negation starts an operand, so it climbs like one (see takePrefix).
    if (call.token != KIND_MINUS) return false;
    if (!climbToPlacement(call.script->insertionPoint, true, KIND_MINUS)) return false;
    return addNode(call, KIND_MINUS);
}

bool takeIncrement(ParseCall &call) {
    SyntaxNode *&insertionPoint = call.script->insertionPoint;
    if (insertionPoint->kind == KIND_IDENTIFIER || outermostPostfixTarget(insertionPoint))
        return insertOperatorAbove(call, call.token == KIND_INC ? KIND_POST_INC : KIND_POST_DEC, false);
    if (!climbToPlacement(insertionPoint, true, call.token)) return false;
    return addNode(call, call.token);
}

// 'for (k in o)': the header turns the loop into a for-in loop.
bool takeIn(ParseCall &call) {
    SyntaxNode *node = call.script->insertionPoint;
    while (node != nullptr && (node->kind == KIND_IDENTIFIER || node->kind == KIND_INDEX ||
                               node->kind == KIND_DOT || node->kind == KIND_VAR))
        node = node->parentNode();
    if (!isForHeader(node)) return false;
    node->parentNode()->kind = KIND_FOR_IN;
    call.script->insertionPoint = node;
    return true;
}

bool takeStatement(ParseCall &call) {
    if (!climbToPlacement(call.script->insertionPoint, false, call.token)) return false;
    return addNode(call, call.token);
}

bool takeLoopExit(ParseCall &call) {
    if (!climbToPlacement(call.script->insertionPoint, false, call.token)) return false;
    return isInsideLoop(call.script->insertionPoint) && addNode(call, call.token);
}

// "function" and "var" are followed by a name.
bool takeDeclaration(ParseCall &call) {
    if (!climbToPlacement(call.script->insertionPoint, false, call.token)) return false;
    call.expectation = KIND_IDENTIFIER;
    return addNode(call, call.token);
}

bool takeElse(ParseCall &call) {
    if (!climbToPlacement(call.script->insertionPoint, false, KIND_ELSE)) return false;
    return call.script->insertionPoint->kind == KIND_IF && addNode(call, KIND_ELSE);
}

bool takeReturn(ParseCall &call) {
    Script *script = call.script;
    if (!climbToPlacement(script->insertionPoint, false, KIND_RETURN)) return false;
    return (script->functionBody || isInsideFunction(script->insertionPoint)) && addNode(call, KIND_RETURN);
}

bool skipToken(ParseCall &) { return true; }

// A character that starts no token, a lone quote, a token no rule takes.
bool reject(ParseCall &) { return false; }

struct ActionRow { int32_t token; TokenAction action; };
constexpr ActionRow actionRows[] = {
    {KIND_LPAREN,          openParenthesis},
    {KIND_RPAREN,          closeParenthesis},
    {KIND_COMMA,           takeComma},
    {KIND_DOT,             takeMember},
    {KIND_COLON,           takeColon},
    {KIND_SEMICOLON,       takeSemicolon},
    {KIND_QUESTION,        takeQuestion},
    {KIND_LBRACKET,        takeMember},
    {KIND_RBRACKET,        closeBracket},
    {KIND_LBRACE,          openBrace},
    {KIND_RBRACE,          closeBrace},
    {KIND_BITNOT,          takePrefix},
    {KIND_PLUS,            takeInfix},
    {KIND_INC,             takeIncrement},
    {KIND_ADD_ASSIGN,      takeInfix},
    {KIND_MINUS,           takeInfix},
    {KIND_DEC,             takeIncrement},
    {KIND_SUB_ASSIGN,      takeInfix},
    {KIND_DIV,             takeInfix},
    {KIND_DIV_ASSIGN,      takeInfix},
    {KIND_MUL,             takeInfix},
    {KIND_MUL_ASSIGN,      takeInfix},
    {KIND_MOD,             takeInfix},
    {KIND_MOD_ASSIGN,      takeInfix},
    {KIND_BITAND,          takeInfix},
    {KIND_AND,             takeInfix},
    {KIND_AND_ASSIGN,      takeInfix},
    {KIND_BITOR,           takeInfix},
    {KIND_OR,              takeInfix},
    {KIND_OR_ASSIGN,       takeInfix},
    {KIND_BITXOR,          takeInfix},
    {KIND_XOR_ASSIGN,      takeInfix},
    {KIND_NOT,             takePrefix},
    {KIND_NE,              takeInfix},
    {KIND_ASSIGN,          takeInfix},
    {KIND_EQ,              takeInfix},
    {KIND_LT,              takeInfix},
    {KIND_LE,              takeInfix},
    {KIND_SHL,             takeInfix},
    {KIND_SHL_ASSIGN,      takeInfix},
    {KIND_GT,              takeInfix},
    {KIND_GE,              takeInfix},
    {KIND_SHR,             takeInfix},
    {KIND_SHR_ASSIGN,      takeInfix},
    {KIND_USHR,            takeInfix},
    {KIND_USHR_ASSIGN,     takeInfix},
    {KIND_TYPEOF,          takePrefix},
    {KIND_NEW,             takeNew},
    {KIND_VOID,            takePrefix},
    {KIND_BREAK,           takeLoopExit},
    {KIND_CONTINUE,        takeLoopExit},
    {KIND_FOR,             takeStatement},
    {KIND_IN,              takeIn},
    {KIND_FUNCTION,        takeDeclaration},
    {KIND_IF,              takeStatement},
    {KIND_ELSE,            takeElse},
    {KIND_RETURN,          takeReturn},
    {KIND_VAR,             takeDeclaration},
    {KIND_WHILE,           takeStatement},
    {KIND_WITH,            takeStatement},
    {KIND_COMMENT,         skipToken},
    {KIND_IDENTIFIER,      takeOperand},
    {KIND_NULL,            takeOperand},
    {KIND_FALSE,           takeOperand},
    {KIND_TRUE,            takeOperand},
    {KIND_THIS,            takeOperand},
    {KIND_NUMBER,          takeOperand},
    {KIND_OCTAL_NUMBER,    takeOperand},
    {KIND_HEX_NUMBER,      takeOperand},
    {KIND_FLOAT_NUMBER,    takeOperand},
    {KIND_STRING,          takeOperand},
    {KIND_ESCAPED_STRING,  takeOperand},
};

constexpr bool actionRowsInOrder() {
    for (size_t i = 1; i < std::size(actionRows); ++i)
        if (actionRows[i].token <= actionRows[i - 1].token) return false;
    return actionRows[std::size(actionRows) - 1].token < KIND_TABLE_SIZE;
}
static_assert(actionRowsInOrder(), "a token action row is out of order or out of range");

// Every token the lexer answers has an action, apart from the end of the text, which
// ends the call, and a character that starts no token, which is rejected; and only
// tokens have one.
constexpr bool actionRowsMatchTokens() {
    for (const KindRow &kind : kindRows) {
        if ((kind.facts & FACT_TOKEN) == 0 || kind.kind == KIND_END_OF_INPUT || kind.kind == KIND_ERROR) continue;
        bool found = false;
        for (const ActionRow &row : actionRows) found = found || row.token == kind.kind;
        if (!found) return false;
    }
    for (const ActionRow &row : actionRows)
        if (!hasFact(row.token, FACT_TOKEN)) return false;
    return true;
}
static_assert(actionRowsMatchTokens(), "a token has no action, or an action is for no token");

constexpr auto actionTable = tableFromRows<KIND_TABLE_SIZE>(actionRows, &ActionRow::token, &ActionRow::action, reject);

TokenAction actionFor(int32_t token) {
    return (token >= 0 && token < KIND_TABLE_SIZE) ? actionTable[size_t(token)] : reject;
}

// The excerpt begins at most EXCERPT_BACK characters before the cursor, never before
// this call's text, and at a line feed when one comes first; it runs to the end of
// the text, EXCERPT_LIMIT characters at most. The Script is marked failed, so the
// host hears of this error once whatever it feeds in later.
int32_t reportSyntaxError(ParseCall &call, const char *cursor, const char *end) {
    Script *script = call.script;
    if (call.handedOver != nullptr) {
        discard(script, call.handedOver);
        call.handedOver = nullptr;
    }
    script->failed = true;
    // A node memory was refused for is no fault of the text: the caller reports it.
    if (engine.limitReached != LIMIT_NONE) {
        script->refusedMemory = true;
        return REPORT_LIMIT_REACHED;
    }
    const char *from = cursor;
    for (size_t back = 0; from > call.start && back < EXCERPT_BACK; ++back) {
        --from;
        if (*from == '\n') break;
    }
    size_t length = end > from ? size_t(end - from) : 0;
    if (length > EXCERPT_LIMIT) length = EXCERPT_LIMIT;
    char excerpt[EXCERPT_LIMIT + 1];
    memcpy(excerpt, from, length);
    excerpt[length] = '\0';
    if (engine.host.reportError != nullptr) engine.host.reportError(0, STATUS_SYNTAX_ERROR, excerpt);
    return STATUS_SYNTAX_ERROR;
}

}  // namespace

int32_t parseText(Script *script, const char *&cursor, const char *end, bool moreFollows) {
    if (script == nullptr) return STATUS_NULL_ARGUMENT;
    // A failed Script's insertion point may be null, and a deleted host-memory Script
    // has no tree left: neither is read again.
    if (script->failed && script->refusedMemory) return REPORT_LIMIT_REACHED;
    if (script->failed || script->detached || script->insertionPoint == nullptr) return STATUS_SYNTAX_ERROR;
    ParseCall call = {script, cursor, KIND_END_OF_INPUT, nullptr, 0, EXPECT_NOTHING, nullptr};
    for (;;) {
        call.text = nullptr;
        call.length = 0;
        int32_t token = nextToken(cursor, call.text, call.length, end, moreFollows, &script->cutToken);
        // Checked before anything else, so a comment or the end of the text where a
        // name must follow is an error too.
        if (call.expectation != EXPECT_NOTHING) {
            if (token != call.expectation) return reportSyntaxError(call, cursor, end);
            call.expectation = EXPECT_NOTHING;
        }
        if (token == KIND_END_OF_INPUT) {
            if (engine.limitReached != LIMIT_NONE) return reportSyntaxError(call, cursor, end);
            return moreFollows ? STATUS_NEED_MORE : STATUS_COMPLETE;
        }
        call.token = token;
        if (!actionFor(token)(call)) return reportSyntaxError(call, cursor, end);
        // Kept in the Script, so the check of a ")" or a "," after a pause still sees
        // the token before it; the end of a piece of text is no token.
        script->previousToken = token;
    }
}

bool openBlock(Script *script, int32_t kind) {
    if (script == nullptr) return false;
    SyntaxNode *parent = script->insertionPoint != nullptr ? script->insertionPoint : script->root;
    if (parent == nullptr) return false;
    SyntaxNode *node = newNode(script, kind, nullptr, 0);
    if (node == nullptr) return false;
    node->appendTo(parent);
    script->insertionPoint = node;
    return true;
}
