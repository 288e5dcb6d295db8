// interp/Handlers.h: the node handlers and the one table that maps a node kind to
// its handler. The frame loop calls through the table without knowing any kind.
// A handler is called with the top frame and the node of the frame that has just
// finished above it (null on a first visit), and ends its turn with exactly one
// outcome: descend into a node, finish with or without a value, revisit itself with a
// node of its choice, fail, or complete the run at the root. What it needs between
// turns it keeps in its frame, never in a static or a local: a run may pause after
// any push and resume in a later call.
// Unwinding statements (break, continue, return) discard frames themselves; the loop
// applies their outcome to whatever frame is then on top.
#pragma once
#include <array>
#include <cstdint>
#include <iterator>

#include "core/ObjectValue.h"
#include "front/KindCodes.h"
#include "interp/EvalContext.h"

class ObjectValue;
struct SlotCache;

enum OutcomeKind : int8_t {
    OUTCOME_DESCEND  = 1,  // push a frame for node
    OUTCOME_FINISH   = 2,  // pop the top frame; value (may be null) goes to the frame below
    OUTCOME_REVISIT  = 3,  // visit the top frame again at once with node as returned
    OUTCOME_FAIL     = 4,  // report node (the one being evaluated, or a named child)
    OUTCOME_COMPLETE = 5,  // the root ran out of statements: value is the final value
};

// What a pushed frame takes from its parent besides its node.
enum ScopeChange : int8_t {
    SCOPE_INHERIT = 0,  // function, this, locals and with object of the parent
    SCOPE_WITH    = 1,  // the parent's, but with a `with` object of its own
    SCOPE_CALL    = 2,  // a called body: function, this and locals given, no with object
};

// How a pushed frame evaluates its node.
enum ReferenceMode : int8_t {
    REFERENCE_VALUE   = 0,  // hand up the node's value
    REFERENCE_TARGET  = 1,  // hand up the object and the name: the node is assigned to or called
    REFERENCE_INHERIT = 2,  // as the parent frame does
};

// Built by the makers below, each setting the fields it names; the rest keep these.
// Sixteen bytes, so that a handler hands it back in two registers.
struct Outcome {
    union {
        SyntaxNode *node = nullptr;  // descend, revisit, fail
        Value *value;                // finish, complete: not counted, the frame that finishes or its parent holds it
    };
    OutcomeKind kind = OUTCOME_FAIL;
    ReferenceMode referenceMode = REFERENCE_VALUE;  // descend
    ScopeChange scope = SCOPE_INHERIT;              // descend
    FailReason reason = FAIL_NONE;                  // fail: which check the node failed
};
static_assert(sizeof(Outcome) == 16, "an outcome fits two registers");

// The scopes a descend into a called body (SCOPE_CALL) or a with body (SCOPE_WITH)
// asks for, which do not fit the outcome. Its maker writes them as the handler's
// last act, and the loop reads them as soon as the handler has returned, before
// anything else can run; they are never kept from one turn to the next.
struct ScopeRequest {
    FunctionObject *function = nullptr;  // SCOPE_CALL
    Value *thisObject = nullptr;         // SCOPE_CALL; the caller's frame holds it
    Value *locals = nullptr;             // SCOPE_CALL; the caller's frame holds it
    Value *withObject = nullptr;         // SCOPE_WITH; the parent frame holds it
};
extern ScopeRequest scopeRequest;

// The value a finishing or completing outcome carries; other outcomes carry a node.
inline Value *finishedValue(const Outcome &outcome) {
    return outcome.kind == OUTCOME_FINISH || outcome.kind == OUTCOME_COMPLETE ? outcome.value : nullptr;
}

inline Outcome failAtNode(SyntaxNode *node, FailReason reason) {
    Outcome outcome;
    outcome.kind = OUTCOME_FAIL;
    outcome.reason = reason;
    outcome.node = node;
    return outcome;
}
inline Outcome failAt(EvalFrame &frame, FailReason reason) { return failAtNode(frame.node, reason); }

// A missing child is the parent's failure, so "descend into the first child" also
// checks that there is one.
inline Outcome descendInto(EvalFrame &frame, SyntaxNode *child, ReferenceMode referenceMode = REFERENCE_INHERIT) {
    if (child == nullptr) return failAt(frame, FAIL_MISSING_CHILD);
    Outcome outcome;
    outcome.kind = OUTCOME_DESCEND;
    outcome.node = child;
    outcome.referenceMode = referenceMode;
    return outcome;
}
inline Outcome descendWithObject(EvalFrame &frame, SyntaxNode *child, Value *withObject) {
    Outcome outcome = descendInto(frame, child);
    if (outcome.kind != OUTCOME_DESCEND) return outcome;
    outcome.scope = SCOPE_WITH;
    scopeRequest.withObject = withObject;
    return outcome;
}
inline Outcome descendIntoBody(EvalFrame &frame, SyntaxNode *body, FunctionObject *function,
                               Value *thisObject, Value *locals) {
    Outcome outcome = descendInto(frame, body, REFERENCE_VALUE);
    if (outcome.kind != OUTCOME_DESCEND) return outcome;
    outcome.scope = SCOPE_CALL;
    scopeRequest.function = function;
    scopeRequest.thisObject = thisObject;
    scopeRequest.locals = locals;
    return outcome;
}
inline Outcome finishWith(EvalFrame &, Value *value) {
    Outcome outcome;
    outcome.kind = OUTCOME_FINISH;
    outcome.value = value;
    return outcome;
}
inline Outcome finishWithout(EvalFrame &frame) { return finishWith(frame, nullptr); }
inline Outcome revisitWith(EvalFrame &, SyntaxNode *returned) {
    Outcome outcome;
    outcome.kind = OUTCOME_REVISIT;
    outcome.node = returned;
    return outcome;
}
inline Outcome completeWith(Value *finalValue) {
    Outcome outcome;
    outcome.kind = OUTCOME_COMPLETE;
    outcome.value = finalValue;
    return outcome;
}

// Value-giving handlers fail when a value cannot be made; a fresh value is handed on
// at once, so nothing is left uncounted.
inline Outcome finishWithNew(EvalFrame &frame, Value *made) {
    if (made == nullptr) return failAt(frame, FAIL_NOT_MADE);
    return finishWith(frame, made);
}

// Expressions (interp/Expressions.cpp).
Outcome handleConstant(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleNumberLiteral(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleStringLiteral(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleThis(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleIdentifier(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleMember(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleUnary(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleNumberOperator(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleLogical(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleComparison(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleConditional(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleComma(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleAssignment(EvalContext &, EvalFrame &, SyntaxNode *);

// Statements (interp/Statements.cpp).
Outcome handleSequence(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleNothing(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleVar(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleIf(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleWhile(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleFor(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleForIn(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleWith(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleBreak(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleContinue(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleReturn(EvalContext &, EvalFrame &, SyntaxNode *);

// The comma list under `var` declares as it goes (Statements.cpp); handleComma
// sends it there.
Outcome handleDeclaratorList(EvalContext &, EvalFrame &, SyntaxNode *);

// Calls (interp/Calls.cpp). The argument list of a call binds as it goes;
// handleComma sends it there too.
Outcome handleCall(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleArgumentList(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleNew(EvalContext &, EvalFrame &, SyntaxNode *);
Outcome handleNativeBody(EvalContext &, EvalFrame &, SyntaxNode *);

struct HandlerRow {
    int32_t kind;
    NodeHandler handler;
};

// KIND_ELSE is never a frame of its own: the if statement enters its child directly.
inline constexpr HandlerRow handlerRows[] = {
    {KIND_COMMA,          handleComma},
    {KIND_DOT,            handleMember},
    {KIND_BITNOT,         handleUnary},
    {KIND_POST_INC,       handleAssignment},
    {KIND_SUB,            handleNumberOperator},
    {KIND_POST_DEC,       handleAssignment},
    {KIND_INDEX,          handleMember},
    {KIND_PLUS,           handleNumberOperator},
    {KIND_INC,            handleAssignment},
    {KIND_ADD_ASSIGN,     handleAssignment},
    {KIND_MINUS,          handleNumberOperator},
    {KIND_DEC,            handleAssignment},
    {KIND_SUB_ASSIGN,     handleAssignment},
    {KIND_DIV,            handleNumberOperator},
    {KIND_DIV_ASSIGN,     handleAssignment},
    {KIND_MUL,            handleNumberOperator},
    {KIND_MUL_ASSIGN,     handleAssignment},
    {KIND_MOD,            handleNumberOperator},
    {KIND_MOD_ASSIGN,     handleAssignment},
    {KIND_BITAND,         handleNumberOperator},
    {KIND_AND,            handleLogical},
    {KIND_AND_ASSIGN,     handleAssignment},
    {KIND_BITOR,          handleNumberOperator},
    {KIND_OR,             handleLogical},
    {KIND_OR_ASSIGN,      handleAssignment},
    {KIND_BITXOR,         handleNumberOperator},
    {KIND_XOR_ASSIGN,     handleAssignment},
    {KIND_NOT,            handleUnary},
    {KIND_NE,             handleComparison},
    {KIND_ASSIGN,         handleAssignment},
    {KIND_EQ,             handleComparison},
    {KIND_LT,             handleComparison},
    {KIND_LE,             handleComparison},
    {KIND_SHL,            handleNumberOperator},
    {KIND_SHL_ASSIGN,     handleAssignment},
    {KIND_GT,             handleComparison},
    {KIND_GE,             handleComparison},
    {KIND_SHR,            handleNumberOperator},
    {KIND_SHR_ASSIGN,     handleAssignment},
    {KIND_USHR,           handleNumberOperator},
    {KIND_USHR_ASSIGN,    handleAssignment},
    {KIND_CONDITIONAL,    handleConditional},
    {KIND_TYPEOF,         handleUnary},
    {KIND_NEW,            handleNew},
    {KIND_VOID,           handleUnary},
    {KIND_BREAK,          handleBreak},
    {KIND_CONTINUE,       handleContinue},
    {KIND_FOR,            handleFor},
    {KIND_FUNCTION,       handleNothing},
    {KIND_IF,             handleIf},
    {KIND_RETURN,         handleReturn},
    {KIND_VAR,            handleVar},
    {KIND_WHILE,          handleWhile},
    {KIND_WITH,           handleWith},
    {KIND_FOR_IN,         handleForIn},
    {KIND_CALL,           handleCall},
    {KIND_BLOCK,          handleSequence},
    {KIND_EMPTY,          handleNothing},
    {KIND_NATIVE_BODY,    handleNativeBody},
    {KIND_IDENTIFIER,     handleIdentifier},
    {KIND_PROGRAM,        handleSequence},
    {KIND_NULL,           handleConstant},
    {KIND_FALSE,          handleConstant},
    {KIND_TRUE,           handleConstant},
    {KIND_THIS,           handleThis},
    {KIND_NUMBER,         handleNumberLiteral},
    {KIND_OCTAL_NUMBER,   handleNumberLiteral},
    {KIND_HEX_NUMBER,     handleNumberLiteral},
    {KIND_FLOAT_NUMBER,   handleNumberLiteral},
    {KIND_STRING,         handleStringLiteral},
};

constexpr bool handlerRowsInOrder() {
    for (size_t i = 1; i < std::size(handlerRows); ++i)
        if (handlerRows[i - 1].kind >= handlerRows[i].kind || handlerRows[i].kind >= KIND_TABLE_SIZE)
            return false;
    return true;
}
static_assert(handlerRowsInOrder(), "handler rows must be in kind order, each kind once");

constexpr bool hasHandlerRow(int32_t kind) {
    for (const HandlerRow &row : handlerRows)
        if (row.kind == kind) return true;
    return false;
}

// Every kind a finished tree may hold has a handler, and only those. (Which handler
// is not compared here: gcc's sanitizers make function addresses non-constant.)
constexpr bool handlerRowsMatchKinds() {
    for (const KindRow &kind : kindRows)
        if ((kind.facts & FACT_NODE) != 0 && kind.kind != KIND_ELSE && !hasHandlerRow(kind.kind)) return false;
    for (const HandlerRow &row : handlerRows)
        if (!hasFact(row.kind, FACT_NODE)) return false;
    return true;
}
static_assert(handlerRowsMatchKinds(), "a node kind has no handler, or a handler is for no node kind");

constexpr std::array<NodeHandler, KIND_TABLE_SIZE> buildHandlerTable() {
    std::array<NodeHandler, KIND_TABLE_SIZE> table{};
    for (const HandlerRow &row : handlerRows) table[size_t(row.kind)] = row.handler;
    return table;
}
inline constexpr std::array<NodeHandler, KIND_TABLE_SIZE> handlerTable = buildHandlerTable();

// The handler of a kind, or null for a kind without one (and for any number outside
// the table, which a node from host memory could carry).
inline NodeHandler handlerFor(int32_t kind) {
    if (kind < 0 || kind >= KIND_TABLE_SIZE) return nullptr;
    return handlerTable[size_t(kind)];
}

// The value of a numeric literal node, converted on first use and kept in the node.
double literalNumber(SyntaxNode *literal);

// Name operations shared by the statement and call handlers (Expressions.cpp).
// resolveName never answers null: an undeclared name reads as the shared null.
Value *resolveName(const char *name, EvalFrame &frame, Value *globalObject);
// The same for an identifier node, whose name is looked up in the name table once.
Value *resolveIdentifier(SyntaxNode *identifier, EvalFrame &frame, Value *globalObject);
// lookupName of the node's text (-1 for none), asked once and kept in the node.
int32_t nameIndexOf(SyntaxNode *node);
// The slot cache of a member name node: an identifier's or a string's, none for a number.
SlotCache *memberCache(SyntaxNode *node);
// Null when nothing was stored. With objects are never assigned through.
Value *assignName(const char *name, Value *value, int32_t op, EvalFrame &frame, Value *globalObject);
// The call's locals, then its arguments, then its this: the first that answers.
Value *lookupInFrameScopes(EvalFrame &frame, const char *name);
// The call's locals, then its this, then its arguments: the first store that answers.
Value *assignInFrameScopes(EvalFrame &frame, const char *name, Value *value, int32_t op, bool create);

// What a member whose object child handed up base answers at once, where its frame
// would: base is an object and the name is text (o.name, o["name"], o[0]). In value
// mode the member's value, exactly what its frame hands up (never null); in reference
// mode base itself, which the frame hands up with the name child (nameChild). Null for
// every other member, which then goes on in its frame.
Value *answerTextMember(SyntaxNode *member, Value *base, bool referenceMode, SyntaxNode *&nameChild);
// The same for a function's member named by a dot (Math.floor) that is the callee of
// callFrame, the frame below it, in reference mode, where its frame would read the
// method for the call and hand up the object it was read from: the call takes the
// method, object is that object (null when neither had it), true. False for every
// other member, which then goes on in its frame.
bool answerFunctionCallee(SyntaxNode *member, Value *base, EvalFrame &callFrame, SyntaxNode *&nameChild,
                          Value *&object);

// Operators of numbers evaluated at once (Expressions.cpp). The pushes of the node's
// subtree, and in depth the frames its walk would have open at most, when the node is
// an operator whose subtree evaluateAtOnce may compute, an argument list that
// argumentsAtOnce may, a return of nothing or of what valueAtOnce may give, an if
// whose condition valueAtOnce may give (its branch then sized as it is chosen), or a
// store into a name of what valueAtOnce may give; else 0.
int32_t atOnceShape(SyntaxNode *node, int32_t &depth);
// The node was left to its frames after all this time; after a few times, for good.
// Answers null.
Value *missAtOnce(SyntaxNode *node);
// The most arguments an argument list evaluated at once may have.
constexpr int32_t AT_ONCE_ARGUMENT_LIMIT = 8;
// A called body's parameters while a call runs it at once (callAtOnce in
// EvalContext.cpp): their names, each plain and none twice, and the values bound to
// them in order. A name its body reads answers the value of its parameter; any other
// name, this, and a call inside it leave the call to its frames.
struct CallParameters {
    const char *const *names = nullptr;
    Value *values[AT_ONCE_ARGUMENT_LIMIT];
    int32_t count = 0;
};
// The position of the parameter of the name among the first count, or -1.
inline int32_t parameterIndex(const CallParameters &parameters, const char *name) {
    if (name == nullptr) return -1;
    for (int32_t i = 0; i < parameters.count; ++i)
        if (sameName(parameters.names[i], name)) return i;
    return -1;
}
// The names of the function's parameters, when each is plain (a name the arguments
// object answers with that parameter's slot, none twice) and there are at most
// AT_ONCE_ARGUMENT_LIMIT: found once and kept in the function. False for any other.
bool plainParameters(FunctionObject *function, CallParameters &parameters);
// The body of a script function whose calls need no variables of their own and bind
// plain parameters, with their names in parameters; null for any other function.
SyntaxNode *plainBodyOf(FunctionObject *function, CallParameters &parameters);
// Whether the arguments object answers the identifier's name itself, whatever the
// parameters: no name, a digit's, length and the array methods.
bool argumentsObjectAnswers(SyntaxNode *identifier);
// Whether the node is a number literal, of any base.
inline bool isNumberLiteralKind(int32_t kind) {
    return kind == KIND_NUMBER || kind == KIND_OCTAL_NUMBER || kind == KIND_HEX_NUMBER || kind == KIND_FLOAT_NUMBER;
}
// The orders of two operands (Value::compare, numberOrder) a comparison holds for.
struct OrderOutcomes {
    bool whenLess = false;
    bool whenEqual = false;
    bool whenGreater = false;
    bool holdsFor(int32_t order) const {
        if (order < 0) return whenLess;
        if (order == 0) return whenEqual;
        return whenGreater;
    }
};
// What an operator a walk at once computes does with numbers, by its node: one of the
// two-operand arithmetic (or, fromZero, of 0 and its operand), a complement, or a
// comparison with its outcomes. False for every other node.
struct NumberStep {
    enum Form : uint8_t { ARITHMETIC, COMPLEMENT, COMPARISON } form = ARITHMETIC;
    Arithmetic arithmetic = ARITH_NONE;
    bool fromZero = false;
    OrderOutcomes outcomes;
};
bool numberStepOf(const SyntaxNode *node, NumberStep &step);
// The value of a leaf that reads without effect (a name read as evaluateAtOnce reads
// it, a literal, null, true, false, this) or of an operator evaluateAtOnce computes, as
// its frame would give it; null when it is left to its frames. With parameters, in
// the body of a call that runs at once.
Value *valueAtOnce(SyntaxNode *node, EvalFrame &frame, Value *globalObject,
                   const CallParameters *parameters = nullptr);
// The values of such an argument list's arguments in the frame's scopes, in order and
// counted in values, as their frames would give them, when their reads have no effect
// and each operator among them computes: their number. Else -1, with nothing held.
int32_t argumentsAtOnce(SyntaxNode *list, EvalFrame &frame, Value *globalObject, Value **values);
// An assignment to a name that atOnceShape took: the value it stores, from valueAtOnce
// or the step of an increment or decrement; null when it is left to its frame.
Value *storedValueAtOnce(SyntaxNode *assignment, EvalFrame &frame, Value *globalObject);
// The store of an assignment to a name (its frame's, and one made at once): what the
// store answers, null when nothing was stored.
Value *storeIntoName(SyntaxNode *assignment, EvalFrame &frame, Value *globalObject, Value *value);
// Binds values into the call frame's prepared arguments as its argument list would,
// one by one; false when memory is refused. Not for write and writeln, whose argument
// list converts objects (convertsArguments).
bool bindArguments(EvalFrame &callFrame, Value *const *values, int32_t count);
bool convertsArguments(EvalFrame &callFrame);
// The value of such a subtree in the frame's scopes, exactly what its frames would hand
// up (a fresh number or a shared truth value), when its reads have no effect and its
// values are numbers; else null, and the node is left to its frames (missAtOnce).
Value *evaluateAtOnce(SyntaxNode *node, EvalFrame &frame, Value *globalObject,
                      const CallParameters *parameters = nullptr);
// A call by name (f(a, b)), not under new, of a script function whose body starts with
// statements a call at once runs, and whose arguments bind to plain parameters, one
// each: the function, with the parameters' names in parameters. Else null (a callee
// of any other kind leaves the call to its frames for good).
FunctionObject *calleeAtOnce(SyntaxNode *call, EvalFrame &frame, Value *globalObject, CallParameters &parameters);
// Whether such a call is tried at once this time, and how the try went (a body that
// reached a return, or not): a call whose body mostly goes past the statements run
// at once is tried only now and then.
bool triesCallAtOnce(const SyntaxNode *call);
void noteCallAtOnce(SyntaxNode *call, bool ran);
// Of such a body: its own push and the most its leading statements may make (ifs whose
// branches are none or returns, and returns, each of what valueAtOnce may give and
// reading nothing but the parameters), and in depth the frames they would have open at
// most (the body's among them); 0 when it starts with none of them. Found once, for
// the parameters of its first call.
int32_t bodyShapeAtOnce(SyntaxNode *body, const CallParameters &parameters, int32_t &depth);
// Runs such a body at once, as its frames would, with the call's parameters: true with
// the value the call answers (counted; its frame's, so undefined for a bare return)
// and the pushes made (the body's own among them) when a return is reached, or the
// body runs out; false, with nothing done, when it reaches any other statement or a
// value it does not compute.
bool runBodyAtOnce(SyntaxNode *body, EvalFrame &frame, Value *globalObject, const CallParameters &parameters,
                   int32_t &pushes, Value *&value);

// A string or number in operand1 becomes a String object of its text with a
// "length", which replaces it there. Null when memory is refused.
ObjectValue *wrapPrimitive(EvalContext &context, EvalFrame &frame);

// The frame an unwinding statement stops at.
enum UnwindTarget : int32_t {
    UNWIND_TO_LOOP   = 0,  // break and continue: a for or a while (a for-in, a with or a call is crossed)
    UNWIND_TO_CALL   = 1,  // return: a call, a `new` or an argument list running a toString body
    UNWIND_TO_BOTTOM = 2,  // a stopped run: none but the bottom frame
};
// Whether the frame is where an unwinding to the target stops.
bool stopsUnwinding(const EvalFrame &frame, UnwindTarget target);

// Discards frames from the top down to (not including) the first the target stops at,
// or down to the bottom frame, which is kept whatever it is. Answers the frame then on
// top; lastDiscarded is the node of the frame discarded directly above it. Discarded
// frames deliver nothing.
EvalFrame *discardFramesUntil(EvalContext &context, UnwindTarget target, SyntaxNode *&lastDiscarded);
