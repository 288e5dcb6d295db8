// core/Cycles.h: frees the reference cycles that counting alone never frees (a page's
// functions hold the window that holds them; `o.self = o`). A collection is a trial
// deletion: every count that the values it weighs hold on each other is taken away
// (for the real counts, for a moment; or kept apart in the collector's own counts),
// and what is left at 0 is held by nothing else and is freed. Counts held by anything
// that is not a value (the host, Scripts, frames, contexts, the engine's tables and
// shared values) are never taken away, so whatever they reach stays alive.
// Three kinds run, never while scripts run their statements:
// - from one candidate, when the host gives back a count and the value stays alive
//   (JS_DeleteObject, JS_DeleteEvalContext): one walk over what the candidate reaches;
// - of everything, spread over export calls: every value that can hold references is
//   on one list while it lives, so cycles that no candidate reaches (one a script made
//   and dropped) are found too. It starts at the end of the outermost export that ran
//   scripts or let go of something, once that list has doubled since the last such
//   collection ended (and by at least GROWTH_BEFORE_COLLECTION values), and every such
//   export end does at most COLLECTION_WORK_PER_CALL steps of it (a step is a value
//   taken in or looked at, or one reference followed; a step that walks one value's
//   references is never cut, so one value with more references than that overruns
//   the bound by its own size only). Scripts run between the steps, so it keeps its
//   own counts and the real ones stay right throughout. Its steps: take in the values
//   on the list when it started (newer ones are not weighed); count, for each, the
//   references the others hold on it; mark alive every one whose real count differs
//   or is 0 (held on the machine stack by an operation), and what those reach; free
//   the rest. It is sound because it frees only what was garbage at the moment it
//   had taken in its last value, and garbage stays garbage: nothing can reach it to store or read it again. Every
//   value it weighs is marked alive, for this collection, the moment a counted
//   reference to it is let go of (assignReference checks one byte of the old value for
//   that, and so does the host giving back its count), and what an alive value reaches
//   is walked once the whole set is taken in, and after it was marked. So whatever was
//   reached at that moment ends up alive: the first weighed value on the way to it kept
//   its outside holder (its real count stays above the collector's, which counts only
//   what weighed values held when they were looked at) or lost it and was marked, and
//   every reference along the rest of the way was either still there when its holder
//   was walked or let go of, which marks its referent. References stored meanwhile
//   only raise real counts. A value released or destroyed meanwhile takes itself out
//   of the collector's working set;
// - of everything at once (collectAllCycles: JS_Destroy, tests), which first gives up
//   one spread over calls that is under way.
// Garbage that counting frees never joins the list's growth, so a page that drops no
// cycles never sets one off; it pays only the link and unlink of each value.
// Each walk visits every reference up to three times and never recurses.
#pragma once
#include <cstdint>

#include "core/Value.h"

constexpr int32_t GROWTH_BEFORE_COLLECTION = 4096;
constexpr int32_t COLLECTION_WORK_PER_CALL = 16384;

class CollectableValue;


// The list of every CollectableValue, newest first. Linked inline, because every call
// makes objects (its arguments and locals) and the link and unlink are a few stores.
struct CollectableList {
    CollectableValue *first = nullptr;
    int32_t count = 0;
    CollectableValue *nextToTakeIn = nullptr;  // of the collection spread over calls
};
extern CollectableList collectables;

// The base of every value that can hold counted references to other values (objects
// and functions). Making one puts it on the list, destroying it takes it off.
class CollectableValue : public Value {
public:
    CollectableValue *previousCollectable = nullptr;
    CollectableValue *nextCollectable = nullptr;

protected:
    CollectableValue() { joinCollectables(); }
    ~CollectableValue() override {
        if (spreadMark != 0) leaveSpreadCollection(this);
        leaveCollectables();
    }

    // A value kept for reuse instead of being freed (a call's arguments object) is off
    // the list while it is kept, as a freed one would be, and joins it again as new.
    void joinCollectables() {
        previousCollectable = nullptr;
        nextCollectable = collectables.first;
        if (nextCollectable != nullptr) nextCollectable->previousCollectable = this;
        collectables.first = this;
        ++collectables.count;
    }
    void leaveCollectables() {
        if (collectables.nextToTakeIn == this) collectables.nextToTakeIn = nextCollectable;
        if (previousCollectable != nullptr)
            previousCollectable->nextCollectable = nextCollectable;
        else
            collectables.first = nextCollectable;
        if (nextCollectable != nullptr) nextCollectable->previousCollectable = previousCollectable;
        --collectables.count;
    }
};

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

// Collects everything and answers how many values were freed (0 when memory is
// refused: nothing changes). A value without counts is taken to be in use by an
// operation, and it and what it reaches stay. Only where nothing is held without a
// count: see CollectionBarrier.
int32_t collectAllCycles();

// When no CollectionBarrier lives: starts a collection of everything when the list has
// grown enough since the last one ended, and does the next COLLECTION_WORK_PER_CALL
// steps of the one under way.
void collectIfGrown();

// Whether a collection spread over calls is under way, and how many steps the last
// call of collectIfGrown did of it: a test's check of the bound.
bool spreadCollectionUnderway();
int32_t stepsOfLastCall();

// For JS_Destroy, after its collection: frees every value still on the list, whatever
// its count (what the host never gave back), without one touching another that is
// already gone. takeValuesLeftAtDestroy answers how many there were.
void freeEveryCollectable();

// How many values the last JS_Destroy had to free that way, and 0 from then on: a
// test's and a fuzz target's check that the host's counts and the engine's add up.
int32_t takeValuesLeftAtDestroy();

// While one lives, values may be held on the machine stack without counts (a run, a
// host callback inside an export): collectIfGrown waits for the outermost to end.
class CollectionBarrier {
public:
    CollectionBarrier();
    ~CollectionBarrier();
    CollectionBarrier(const CollectionBarrier &) = delete;
    CollectionBarrier &operator=(const CollectionBarrier &) = delete;
};

// How many values are on the list now.
int32_t collectableValueCount();

// For tests of refused memory: the collector's working array is granted this many
// more allocations, then refused as a full heap would refuse it. Negative: no limit
// (the default).
void limitCollectorAllocations(int32_t granted);
