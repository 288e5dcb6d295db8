// interp/EvalContext.h: an evaluation of one syntax tree against one global object,
// its stack of frames, and the loop that runs them.
// The loop never recurses: every frame evaluates one node, and its handler either
// pushes a frame for a child, finishes (its value goes into the frame below), revisits
// itself or fails. All state is in the frames, so a run stops after a fixed number of
// pushes and the next JS_Evaluate goes on where it stopped. Frames come from and go
// back to the engine's pool of free frames, so steady-state evaluation allocates no frames.
#pragma once
#include <cstdint>

#include "core/Arithmetic.h"
#include "core/List.h"
#include "core/Memory.h"
#include "core/Value.h"
#include "zemjs.h"

class FunctionObject;
class SyntaxNode;
struct Value;

constexpr int32_t STEP_BUDGET = 8000;  // frame pushes per JS_Evaluate
// Released frames kept for reuse; the rest go back to the heap, so a deep run's
// frames do not stay held once it is over.
constexpr int32_t FRAME_POOL_SIZE = 4096;

// Which check a run-time failure comes from. The host hears only the code and the
// failing node's text; tests and fuzz findings read the reason from the context.
enum FailReason : int32_t {
    FAIL_NONE              = 0,
    FAIL_NO_HANDLER        = 1,   // a node of a kind the interpreter has no handler for
    FAIL_EMPTY_STACK       = 2,   // a context whose frames were used up is run again
    FAIL_MISSING_CHILD     = 3,   // the node lacks a child its kind needs
    FAIL_BAD_SHAPE         = 4,   // the node's children are not of the kinds its kind needs
    FAIL_MISSING_VALUE     = 5,   // a child delivered no value where one is needed
    FAIL_NOT_AN_OBJECT     = 6,   // a receiver, member base or with or for-in object is no object
    FAIL_NO_MEMBERS        = 7,   // booleans, null and undefined have no members
    FAIL_NOT_CALLABLE      = 8,   // the callee is missing or no function
    FAIL_NOT_A_CONSTRUCTOR = 9,   // new of a name the global object has no function for
    FAIL_NOT_STORED        = 10,  // the object refused the store, or the name cannot be assigned
    FAIL_NOT_DECLARED      = 11,  // var could not declare the name
    FAIL_NO_CALL_FRAME     = 12,  // an argument list found no call below it
    FAIL_NOT_MADE          = 13,  // a value, object or record could not be made
    FAIL_NO_OPERATION      = 14,  // an operator kind without arithmetic
    FAIL_MEMBER_OF_NAME    = 15,  // a dot member whose name is not an identifier
    FAIL_LIMIT_REACHED     = 16,  // a limit the host set, or memory refused (report 1002)
};

struct EvalContext;
struct Script;
class EvalFrame;
struct Outcome;

// What the loop calls for a frame's node (interp/Handlers.h).
using NodeHandler = Outcome (*)(EvalContext &context, EvalFrame &frame, SyntaxNode *returned);

// What the interpreter needs of the built-in library and the host objects beside it.
// JS_Init hands it in, so that the interpreter includes neither; all are set before
// anything runs.
struct InterpreterHooks {
    // Runs the built-in method the frame's function carries (builtins/Dispatch.h).
    Value *(*callBuiltin)(EvalContext &context, EvalFrame &frame, Script **scriptOut);
    // The host's handle of a value that is a host object, else 0.
    int32_t (*hostHandleOf)(Value *value);
    // The number function a built-in method of the code computes, when a call of it with
    // numbers does nothing else, else null (builtins/MathClass.h).
    const NumberFunction *(*numberFunctionOf)(int32_t methodCode);
};
extern InterpreterHooks interpreterHooks;

// Which of a frame's scope fields hold a count of their own. A frame pushed by the loop
// holds only what differs from its parent: a field it shares is the parent's value,
// and the parent (or the frame that parent shares it with) holds that count and
// outlives it, because a frame's fields change only while it is on top. Any other
// frame (the bottom one, one a test makes) holds all of them.
enum ScopeHold : int32_t {
    HOLD_THIS      = 1,
    HOLD_LOCALS    = 2,
    HOLD_ARGUMENTS = 4,
    HOLD_WITH      = 8,
    HOLD_GLOBAL    = 16,
    HOLD_ALL       = 31,
};

class EvalFrame final : public ListLink {
public:
    // Releases what the frame still holds; with DESTROY_FREE also frees it. A frame in
    // the pool holds nothing, so the engine's tear-down may destroy it at any time.
    void destroy(int32_t flags) override;

    // The five scope fields are counted where heldScopes says so; set them with setScope.
    FunctionObject *function = nullptr;  // not counted: outlives its frames. Null at top level
    Value *thisObject = nullptr;         // null means the global object
    Value *locals = nullptr;             // the running call's variables
    Value *arguments = nullptr;          // the running call's arguments object
    Value *pendingArguments = nullptr;   // counted; filled for a call this frame prepares
    Value *withObject = nullptr;         // innermost `with` object in effect
    EvalFrame *outerWithFrame = nullptr; // not counted: lies below. The highest frame below with another withObject
    Value *globalObject = nullptr;       // a call into another window may outlive its other holders
    SyntaxNode *node = nullptr;          // the node this frame evaluates
    // The handler of node's kind, kept by the push that sets node (null: not looked up
    // yet), so that returning to a frame does not go through its node to the table.
    NodeHandler handler = nullptr;
    Value *operand1 = nullptr;           // counted; first value delivered by a child
    Value *operand2 = nullptr;           // counted; second value delivered by a child
    Value *heldValue = nullptr;          // counted; kept while further children run
    SyntaxNode *nameNode = nullptr;      // name handed up by a child in reference mode
    // A frame uses one of these at most: sharing the word keeps a frame in a smaller
    // size class of the heap. Set evalScript with holdEvalScript.
    union {
        SyntaxNode *savedArgument = nullptr;  // argument lists: the argument whose toString body is running
        Script *evalScript;                   // built-in bodies: counted through the Script's own count
    };
    int32_t argumentsBound = 0;          // an argument list's: the values it has bound so far
    SyntaxNode *lastParameter = nullptr; // an argument list's: the callee's parameter the last one bound to
    int32_t callDepth = 0;               // calls open below and in this frame; set by each push
    int32_t heldScopes = HOLD_ALL;       // ScopeHold bits: the scope fields counted by this frame
    bool referenceMode = false;          // hand up object and name instead of the value
    bool convertArguments = false;       // evaluating the arguments of write or writeln
    bool holdsEvalScript = false;        // the shared word is evalScript
};

struct EvalContext : EngineAllocated {
    // The frame evaluated next. Each frame's previous is the frame below it, the
    // bottom one's null: a push and a finish each write one link.
    EvalFrame *top = nullptr;
    Value *globalObject;          // counted; switched while a call into another window runs
    Script *script;               // counted through the Script's own count
    int32_t stepBudget;           // pushes left in this run
    bool busy;                    // JS_Evaluate is running this context
    FailReason lastFailure = FAIL_NONE;  // of the last run that failed
};

// The frame the given one was pushed above, or null at the bottom of the stack (and
// for a frame in no stack).
inline EvalFrame *frameBelow(EvalFrame &frame) { return static_cast<EvalFrame *>(frame.previous); }

// A running context pauses at its next push, with every frame kept: the host deleted
// it, or the engine, from inside a callback of this run.
inline void stopAtNextPush(EvalContext &context) { context.stepBudget = 0; }

// Stores a scope field of the frame, which holds it counted from then on.
inline void setScope(EvalFrame &frame, Value *&field, ScopeHold hold, Value *value) {
    if ((frame.heldScopes & hold) == 0) {
        field = nullptr;  // the parent's value, which this frame never counted
        frame.heldScopes |= hold;
    }
    assignReference(field, value);
}

// The frame runs an eval's Script, whose count passes to the frame.
inline void holdEvalScript(EvalFrame &frame, Script *script) {
    frame.evalScript = script;
    frame.holdsEvalScript = true;
}

// A cleared frame: the pool's first when it has one, else a new one; null when memory
// is refused.
EvalFrame *allocateFrame();
// Clears the frame fully and appends it to the pool. The frame must be in no stack.
void releaseFrame(EvalFrame *frame);
// The context's first frame, on an empty stack.
void placeBottomFrame(EvalContext &context, EvalFrame *frame);
// Releases every frame of the context, the bottom one first.
void releaseFrames(EvalContext &context);
// The light form drops the operands and the name node, which is what handlers do
// between two children; the full form lets go of everything.
void clearFrameFully(EvalFrame *frame);
// Inline: handlers clear their operands between two children on most turns.
inline void clearFrame(EvalFrame *frame, bool full) {
    if (full) {
        clearFrameFully(frame);
        return;
    }
    assignReference(frame->operand1, nullptr);
    assignReference(frame->operand2, nullptr);
    frame->nameNode = nullptr;
}
// Into operand1 when it is empty, else operand2, else the value is dropped.
void pushOperand(EvalFrame *frame, Value *value);

// The pool holds at least count frames, as a run whose frames reached that depth leaves
// it: frames are taken from the heap to that end. False when memory is refused or the
// pool takes no more.
bool reserveFrames(int32_t count);
// Frames ever taken from the heap rather than the pool, since the process started.
uint64_t framesMadeOnHeap();

// Installs the leading function definitions of the start node on the context's global
// object, the way a context made for it begins.
void hoistFunctions(EvalContext &context, SyntaxNode *start);

// The loop itself; JS_Evaluate calls it with busy set. The result cell receives the
// final value, counted, when the run completes at the root.
int32_t runContext(EvalContext &context, Value *&result);

// Reports the node, rebuilt as source text, to the host with code 1001 and answers
// 1001. A null node is reported with the empty text.
int32_t reportRuntimeError(EvalContext &context, const SyntaxNode *node);

// The run reached a limit (core/Engine.h, engine.limitReached): reports the node the
// way a run-time error has it, after the words naming the limit, with code 1002;
// discards every frame above the bottom one and what they held, so that the next
// evaluation starts the tree afresh; answers 1002.
int32_t stopAtLimit(EvalContext &context, const SyntaxNode *node);
