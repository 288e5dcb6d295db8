// interp/Recursion.h: recursions run at once. A call at once (callAtOnce in
// EvalContext.cpp) of a function whose body is nothing but ifs and returns over its
// parameters, numbers, truth values and calls by name of such functions runs the whole
// recursion here, on a stack of its own: the body is turned once into a short list of
// steps, each counting the pushes its nodes' frames would make, so the run counts what
// the frames would count and stops where they would pause. It only computes, so a run
// that cannot finish inside the slice (or meets anything else it does not take) is
// dropped with nothing done, and the frames take the call; the calls it had open then
// are marked, so that the frames do not try them here again on their way to the pause.
// The invariants are in bench/RESULTS.md ("Recursions at once, and what they keep").
#pragma once
#include <cstdint>

#include "interp/Handlers.h"

class EvalFrame;
class FunctionObject;
struct Value;

// Runs the call of function (a callee calleeAtOnce took) from frame, with the
// arguments made at once in parameters, where budget is what the slice has left after
// the call's own pushes and its argument list's: true with the call's value (counted)
// and the pushes of its body when the recursion ends inside the budget, the call depth
// and the frames the pool holds; false, with nothing done, for any other.
bool runRecursionAtOnce(FunctionObject *function, EvalFrame &frame, Value *globalObject,
                        const CallParameters &parameters, int32_t budget, int32_t &pushes, Value *&value);

// Whether a call met with budget left in the slice is one a dropped run had open, and
// is left to the call's frames: each is answered once.
bool skipsRecursionAtOnce(int32_t budget);
