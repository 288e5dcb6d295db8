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

}  // namespace

CollectableList collectables;

int32_t collectableValueCount() { return collectables.count; }

int32_t collectAllCycles() {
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
    int32_t growth = countAfterCollection > GROWTH_BEFORE_COLLECTION ? countAfterCollection : GROWTH_BEFORE_COLLECTION;
    if (collectables.count - countAfterCollection >= growth) collectAllCycles();
}

void freeEveryCollectable() {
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
    --value->count;
    if (collectFrom(value) < 0 && value->count == 0) releaseValue(value);
}
