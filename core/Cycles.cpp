#include "core/Cycles.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "core/Value.h"

namespace {

// Every value is COLOUR_NONE outside a collection.
enum Colour : uint8_t {
    COLOUR_NONE   = 0,
    COLOUR_GRAY   = 1,  // reached: its count now holds only what comes from outside the walk
    COLOUR_BLACK  = 2,  // held from outside the walk, or reached from such a value: alive
    COLOUR_WHITE  = 3,  // held only by other garbage: being freed
    COLOUR_PINNED = 4,  // reached without counts: in use by an operation, alive
};

constexpr size_t FIRST_CAPACITY = 64;

int32_t allocationsGranted = -1;  // see limitCollectorAllocations

int32_t valuesLeftAtDestroy = 0;   // see takeValuesLeftAtDestroy

// What collectIfGrown needs.
int32_t countAfterCollection = 0;  // the list's length after the last collection of everything
int32_t barriers = 0;              // CollectionBarrier objects alive

// The values a collection reached, in the order it first reached them. Nothing here
// is counted: the collection changes the counts itself and puts every one right.
struct Reached {
    Value **values = nullptr;
    size_t size = 0;
    size_t capacity = 0;

    Reached() = default;
    Reached(const Reached &) = delete;
    Reached &operator=(const Reached &) = delete;
    ~Reached() { freeArray(values); }

    // Room for at least wanted values. False, and nothing changed, when memory is refused.
    bool reserve(size_t wanted) {
        if (wanted <= capacity) return true;
        size_t grown = capacity == 0 ? FIRST_CAPACITY : capacity;
        while (grown < wanted) grown *= 2;
        if (allocationsGranted == 0) return false;
        Value **larger = allocateArray<Value *>(grown);
        if (larger == nullptr) return false;
        if (allocationsGranted > 0) --allocationsGranted;
        if (size > 0) memcpy(larger, values, size * sizeof *values);
        freeArray(values);
        values = larger;
        capacity = grown;
        return true;
    }

    bool append(Value *value) {
        if (!reserve(size + 1)) return false;
        values[size++] = value;
        return true;
    }
};

// Phase 1: each reference followed takes one count from its referent, and a referent
// reached for the first time turns gray and joins the values reached. When memory is
// refused it takes nothing more, and `taken` says how much it took from this holder.
class TakeCounts final : public ReferenceVisitor {
public:
    explicit TakeCounts(Reached &reached) : reached(reached) {}

    void visit(Value *referent) override {
        if (refused || !canHoldReferences(referent)) return;
        if (referent->colour == COLOUR_NONE) {
            if (!reached.append(referent)) {
                refused = true;
                return;
            }
            referent->colour = COLOUR_GRAY;
        }
        --referent->count;
        ++taken;
    }

    Reached &reached;
    int32_t taken = 0;
    bool refused = false;
};

// Gives back the counts phase 1 took through a holder's references, the first
// `limit` of them. The references are visited in the same order both times.
class GiveCounts final : public ReferenceVisitor {
public:
    explicit GiveCounts(int32_t limit) : left(limit) {}

    void visit(Value *referent) override {
        if (left == 0 || !canHoldReferences(referent)) return;
        ++referent->count;
        --left;
    }

    int32_t left;
};

constexpr int32_t ALL_COUNTS = INT32_MAX;

// Phase 2: a black value's references give back their counts, and what they reach
// that is still gray is alive too: it turns black and is queued to be walked. The
// queue has room for every value reached, reserved before the phase starts.
class MarkAlive final : public ReferenceVisitor {
public:
    explicit MarkAlive(Reached &reached) : reached(reached) {}

    void visit(Value *referent) override {
        if (!canHoldReferences(referent)) return;
        ++referent->count;
        if (referent->colour != COLOUR_GRAY) return;
        referent->colour = COLOUR_BLACK;
        reached.values[reached.size++] = referent;
    }

    Reached &reached;
};

// Memory was refused while the holder at `walking` was being walked: every count
// taken so far is given back, `takenThere` of them from that holder, and the colours
// are cleared. The graph is then exactly as it was before the collection.
void abandon(Reached &reached, size_t walking, int32_t takenThere) {
    for (size_t i = 0; i < walking; ++i) {
        GiveCounts give(ALL_COUNTS);
        reached.values[i]->forEachReference(give);
    }
    if (walking < reached.size) {
        GiveCounts give(takenThere);
        reached.values[walking]->forEachReference(give);
    }
    for (size_t i = 0; i < reached.size; ++i) reached.values[i]->colour = COLOUR_NONE;
}

// The trial deletion itself, from the values already reached: gray ones are
// garbage unless something outside the walk holds them, pinned ones are alive.
// Answers how many values were freed, or -1 when memory was refused and nothing
// changed.
int32_t collectReached(Reached &reached) {
    // Phase 1, breadth first: the array is its own queue, so no walk recurses.
    for (size_t i = 0; i < reached.size; ++i) {
        TakeCounts take(reached);
        reached.values[i]->forEachReference(take);
        if (take.refused) {
            abandon(reached, i, take.taken);
            return -1;
        }
    }

    // Phase 2: a gray value with a count left is held from outside, a pinned one is in
    // use. The values turned black queue behind the ones reached, each at most once.
    const size_t reachedCount = reached.size;
    if (!reached.reserve(2 * reachedCount)) {
        abandon(reached, reachedCount, 0);
        return -1;
    }
    size_t nextBlack = reachedCount;
    for (size_t i = 0; i < reachedCount; ++i) {
        Value *value = reached.values[i];
        if (value->colour != COLOUR_PINNED && (value->colour != COLOUR_GRAY || value->count <= 0)) continue;
        value->colour = COLOUR_BLACK;
        reached.values[reached.size++] = value;
        MarkAlive markAlive(reached);
        while (nextBlack < reached.size) reached.values[nextBlack++]->forEachReference(markAlive);
    }

    // Phase 3: what is still gray is held only by gray values. The live ones lose their
    // colour, the garbage moves to the front of the array.
    size_t garbageCount = 0;
    for (size_t i = 0; i < reachedCount; ++i) {
        Value *value = reached.values[i];
        if (value->colour == COLOUR_GRAY) {
            value->colour = COLOUR_WHITE;
            reached.values[garbageCount++] = value;
        } else {
            value->colour = COLOUR_NONE;
        }
    }
    Value **garbage = reached.values;
    // Counts first put right, so that the garbage's references let go of real counts.
    for (size_t i = 0; i < garbageCount; ++i) {
        GiveCounts give(ALL_COUNTS);
        garbage[i]->forEachReference(give);
    }
    // The hold keeps each garbage value until all have let go of each other: none is
    // freed while another still points at it, and nothing is freed by recursion.
    for (size_t i = 0; i < garbageCount; ++i) ++garbage[i]->count;
    for (size_t i = 0; i < garbageCount; ++i) garbage[i]->dropReferences();
    for (size_t i = 0; i < garbageCount; ++i) {
        Value *value = garbage[i];
        value->colour = COLOUR_NONE;
        if (--value->count == 0) releaseValue(value);
    }
    return int32_t(garbageCount);
}

// From one candidate. It may have count 0, when the host has just given back its last
// count: it is then garbage, with all that only it held.
int32_t collectFrom(Value *candidate) {
    Reached reached;
    if (!reached.append(candidate)) return -1;
    candidate->colour = COLOUR_GRAY;
    return collectReached(reached);
}

// The collection spread over calls (see core/Cycles.h). A value it weighs is marked
// SPREAD_WEIGHED until something shows it alive, then SPREAD_ALIVE; both are 0 again
// once the collection has passed it for the last time.
enum SpreadMark : uint8_t {
    SPREAD_NONE    = 0,
    SPREAD_WEIGHED = 1,
    SPREAD_ALIVE   = 2,
};

enum SpreadStep : uint8_t {
    SPREAD_IDLE,
    SPREAD_TAKE_IN,  // the values on the list join the working set
    SPREAD_COUNT,    // each one's references add to the collector's counts of the others
    SPREAD_WEIGH,    // a real count above the collector's, or 0, marks a value alive
    SPREAD_FREE,     // what is still weighed is garbage
};

struct SpreadEntry {
    CollectableValue *value;  // null once destroyed
    int32_t heldWithin;       // references that the working set holds on it
};

// The working set and the values marked alive whose references are still to be walked
// (entry indices). Each value is marked alive at most once, so the queue never holds
// more than the working set: both are allocated when the collection starts, and
// marking alive allocates nothing.
struct Spread {
    SpreadStep step = SPREAD_IDLE;
    SpreadEntry *entries = nullptr;
    int32_t *aliveQueue = nullptr;
    int32_t capacity = 0;
    int32_t size = 0;
    int32_t aliveCount = 0;
    int32_t aliveWalked = 0;
    int32_t cursor = 0;
    int32_t destroyed = 0;  // entries destroyed by counting, not by the collection
    int32_t weighed = 0;    // entries that still hold a value the collection will look at
    bool freeing = false;   // the collection is letting go of garbage
};
Spread spread;
int32_t lastCallSteps = 0;

void markSpreadAlive(Value *value) {
    value->spreadMark = SPREAD_ALIVE;
    spread.aliveQueue[spread.aliveCount++] = value->spreadIndex;
}

class CountHeldWithin final : public ReferenceVisitor {
public:
    void visit(Value *referent) override {
        ++steps;
        if (referent->spreadMark != SPREAD_NONE)
            ++spread.entries[referent->spreadIndex].heldWithin;
    }
    int32_t steps = 0;
};

class SpreadAlive final : public ReferenceVisitor {
public:
    void visit(Value *referent) override {
        ++steps;
        if (referent->spreadMark == SPREAD_WEIGHED) markSpreadAlive(referent);
    }
    int32_t steps = 0;
};

class CountReferences final : public ReferenceVisitor {
public:
    void visit(Value *) override { ++steps; }
    int32_t steps = 0;
};

bool grantAllocation() {
    if (allocationsGranted == 0) return false;
    if (allocationsGranted > 0) --allocationsGranted;
    return true;
}

void endSpread() {
    freeArray(spread.entries);
    freeArray(spread.aliveQueue);
    spread = Spread();
    collectables.nextToTakeIn = nullptr;
}

// Gives up the collection under way: every value it weighs loses its mark.
void abandonSpread() {
    if (spread.step == SPREAD_IDLE) return;
    // The entries that the freeing has passed are empty.
    for (int32_t i = spread.step == SPREAD_FREE ? spread.cursor : 0; i < spread.size; ++i)
        if (CollectableValue *value = spread.entries[i].value) value->spreadMark = SPREAD_NONE;
    endSpread();
}

bool startSpread() {
    int32_t capacity = collectables.count;
    if (capacity <= 0 || !grantAllocation()) return false;
    SpreadEntry *entries = allocateArray<SpreadEntry>(size_t(capacity));
    if (entries == nullptr) return false;
    int32_t *aliveQueue = grantAllocation() ? allocateArray<int32_t>(size_t(capacity)) : nullptr;
    if (aliveQueue == nullptr) {
        freeArray(entries);
        return false;
    }
    spread.step = SPREAD_TAKE_IN;
    spread.entries = entries;
    spread.aliveQueue = aliveQueue;
    spread.capacity = capacity;
    collectables.nextToTakeIn = collectables.first;
    return true;
}

// One step of the current part of the collection; answers how many steps it took.
int32_t spreadStep() {
    switch (spread.step) {
    case SPREAD_IDLE:
        return 0;
    case SPREAD_TAKE_IN: {
        CollectableValue *value = collectables.nextToTakeIn;
        // Values made since the start stand before the cursor, so the set never
        // outgrows the list's length at the start.
        if (value == nullptr || spread.size == spread.capacity) {
            collectables.nextToTakeIn = nullptr;
            spread.step = SPREAD_COUNT;
            spread.cursor = 0;
            return 1;
        }
        collectables.nextToTakeIn = value->nextCollectable;
        value->spreadIndex = spread.size;
        value->spreadMark = SPREAD_WEIGHED;
        spread.entries[spread.size++] = SpreadEntry{value, 0};
        ++spread.weighed;
        return 1;
    }
    case SPREAD_COUNT: {
        if (spread.cursor == spread.size) {
            spread.step = SPREAD_WEIGH;
            spread.cursor = 0;
            return 1;
        }
        CollectableValue *value = spread.entries[spread.cursor++].value;
        if (value == nullptr) return 1;
        CountHeldWithin counter;
        value->forEachReference(counter);
        return 1 + counter.steps;
    }
    case SPREAD_WEIGH: {
        if (spread.cursor == spread.size) {
            // Only once every value marked alive has had its references walked, in this
            // same call, is what is still weighed known to be garbage.
            if (spread.aliveWalked < spread.aliveCount) return 1;
            spread.step = SPREAD_FREE;
            spread.cursor = 0;
            return 1;
        }
        SpreadEntry &entry = spread.entries[spread.cursor++];
        CollectableValue *value = entry.value;
        if (value != nullptr && value->spreadMark == SPREAD_WEIGHED &&
            (value->count <= 0 || value->count != entry.heldWithin))
            markSpreadAlive(value);
        return 1;
    }
    case SPREAD_FREE: {
        if (spread.cursor == spread.size) {
            endSpread();
            countAfterCollection = collectables.count;
            return 1;
        }
        SpreadEntry &entry = spread.entries[spread.cursor++];
        CollectableValue *value = entry.value;
        if (value == nullptr) return 1;
        entry.value = nullptr;
        --spread.weighed;
        bool garbage = value->spreadMark == SPREAD_WEIGHED;
        value->spreadMark = SPREAD_NONE;
        if (!garbage) return 1;
        // Garbage that this lets go of stays marked until its own turn (or its
        // destruction), and a value it was the last holder of is released by counting.
        // The hold keeps this one until its own references, maybe to itself, are gone.
        CountReferences references;
        value->forEachReference(references);
        spread.freeing = true;
        ++value->count;
        value->dropReferences();
        if (--value->count == 0) releaseValue(value);
        spread.freeing = false;
        return 1 + references.steps;
    }
    }
    return 0;
}

// Walks the references of one value marked alive; answers the steps it took.
int32_t walkAlive() {
    int32_t index = spread.aliveQueue[spread.aliveWalked++];
    CollectableValue *value = spread.entries[index].value;
    if (value == nullptr) return 1;
    SpreadAlive alive;
    value->forEachReference(alive);
    return 1 + alive.steps;
}

}  // namespace

void noteSpreadStore(Value *value) {
    // While garbage is freed, only garbage lets go of what is still weighed.
    if (spread.step == SPREAD_FREE || value->spreadMark != SPREAD_WEIGHED) return;
    markSpreadAlive(value);
}

void leaveSpreadCollection(Value *value) {
    spread.entries[value->spreadIndex].value = nullptr;
    if (!spread.freeing) ++spread.destroyed;
    --spread.weighed;
    value->spreadMark = SPREAD_NONE;
}

bool spreadCollectionUnderway() { return spread.step != SPREAD_IDLE; }

int32_t stepsOfLastCall() { return lastCallSteps; }

CollectableList collectables;

int32_t collectableValueCount() { return collectables.count; }

int32_t collectAllCycles() {
    abandonSpread();
    Reached reached;
    if (!reached.reserve(size_t(collectables.count))) return 0;
    for (CollectableValue *value = collectables.first; value != nullptr; value = value->nextCollectable) {
        value->colour = value->count > 0 ? COLOUR_GRAY : COLOUR_PINNED;
        reached.values[reached.size++] = value;
    }
    int32_t freed = collectReached(reached);
    countAfterCollection = collectables.count;
    return freed > 0 ? freed : 0;
}

void collectIfGrown() {
    if (barriers > 0) return;
    lastCallSteps = 0;
    // When counting has freed more of what the collection weighs than is left (a run
    // that made many values has ended), its working set is mostly holes: it is given
    // up, to start again when the list doubles. Clearing the marks left costs less
    // than twice what was destroyed, which the run that destroyed it has paid already;
    // and garbage that it would have found is never destroyed by counting, so as that
    // piles up, a later collection is not given up.
    if (spread.step != SPREAD_IDLE && spread.destroyed > spread.weighed) {
        lastCallSteps = spread.weighed + spread.destroyed;
        abandonSpread();
        countAfterCollection = collectables.count;
        return;
    }
    if (spread.step == SPREAD_IDLE) {
        int32_t growth =
            countAfterCollection > GROWTH_BEFORE_COLLECTION ? countAfterCollection : GROWTH_BEFORE_COLLECTION;
        if (collectables.count - countAfterCollection < growth || !startSpread()) return;
    }
    while (lastCallSteps < COLLECTION_WORK_PER_CALL && spread.step != SPREAD_IDLE) {
        // What a value marked alive reaches is marked once the whole set is taken in:
        // a value taken in later would otherwise miss the mark.
        bool walk = spread.step != SPREAD_TAKE_IN && spread.aliveWalked < spread.aliveCount;
        int32_t steps = walk ? walkAlive() : spreadStep();
        lastCallSteps += steps;
    }
}

void freeEveryCollectable() {
    abandonSpread();
    valuesLeftAtDestroy = collectables.count;
    // As garbage is freed: each is held while all let go of each other, then each goes.
    for (CollectableValue *value = collectables.first; value != nullptr; value = value->nextCollectable)
        ++value->count;
    for (CollectableValue *value = collectables.first; value != nullptr; value = value->nextCollectable)
        value->dropReferences();
    while (CollectableValue *value = collectables.first) {
        value->count = 0;
        value->destroy(DESTROY_FREE);  // takes it off the list
    }
    countAfterCollection = 0;
}

int32_t takeValuesLeftAtDestroy() {
    int32_t left = valuesLeftAtDestroy;
    valuesLeftAtDestroy = 0;
    return left;
}

CollectionBarrier::CollectionBarrier() { ++barriers; }
CollectionBarrier::~CollectionBarrier() { --barriers; }

bool canHoldReferences(Value *value) { return value->isObject() || value->isFunction(); }

void limitCollectorAllocations(int32_t granted) { allocationsGranted = granted < 0 ? -1 : granted; }

int32_t collectCycles(Value *candidate) {
    // A value without counts is nobody's: it may be in use by an operation right now.
    if (candidate == nullptr || candidate->count <= 0 || !canHoldReferences(candidate)) return 0;
    int32_t freed = collectFrom(candidate);
    return freed > 0 ? freed : 0;
}

void releaseAndCollect(Value *value) {
    if (value == nullptr || value->count <= 0) return;
    if (!canHoldReferences(value)) {
        Value *held = value;
        assignReference(held, nullptr);
        return;
    }
    // Not released at 0: the collection frees it, and with it the cycles that it was
    // the last outside holder of.
    if (value->spreadMark != 0) noteSpreadStore(value);
    --value->count;
    if (collectFrom(value) < 0 && value->count == 0) releaseValue(value);
}
