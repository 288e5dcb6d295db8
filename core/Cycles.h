// core/Cycles.h: frees the reference cycles that counting alone never frees (a page's
// functions hold the window that holds them; `o.self = o`). A collection is a trial
// deletion from one candidate value: every count that the values reached from it
// hold on each other is taken away for a moment, and what is left at 0 is held by
// nothing else and is freed. It runs only when the host gives back a count and the
// value stays alive (JS_DeleteObject, JS_DeleteEvalContext), never while scripts run
// their statements, and costs one walk over what the candidate reaches, up to three
// visits of each reference. Counts held by anything that is not a value (the host,
// Scripts, frames, contexts, the engine's tables and shared values) are never taken
// away, so whatever they reach stays alive. A cycle that no candidate reaches (one a
// script made and dropped) stays until the process ends.
#pragma once
#include <cstdint>

class Value;

// Whether the value can hold counted references to other values (objects and
// functions): only those are walked, so primitives' counts are never touched.
bool canHoldReferences(Value *value);

// Frees the garbage reachable from the candidate and answers how many values that
// was. Without memory for its work it changes nothing and answers 0. Never recurses:
// a chain of any length is walked on a bounded machine stack. A candidate without
// counts is left alone.
int32_t collectCycles(Value *candidate);

// Gives back one count that the host (or a context for its global object) held, and
// collects from the value: when it stays alive, what only its own cycles still hold
// is freed; when it goes, so does every cycle that it was the last outside holder of
// (a document deleted after its window takes the window's page with it). Without
// memory for the collection the count is given back as by assignReference.
void releaseAndCollect(Value *value);

// For tests of refused memory: the collector's working array is granted this many
// more allocations, then refused as a full heap would refuse it. Negative: no limit
// (the default).
void limitCollectorAllocations(int32_t granted);
