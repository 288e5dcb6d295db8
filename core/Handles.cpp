#include "core/Handles.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "core/Memory.h"
#include "core/Value.h"

namespace {

constexpr size_t FIRST_CAPACITY = 64;  // a power of two; grown by doubling at half full

// Open addressing with linear probing; removal shifts the rest of a run back, so there
// are no tombstones and every run of occupied slots holds its keys' home slots.
struct Registry {
    HandleEntry *slots = nullptr;
    size_t capacity = 0;
    size_t used = 0;
};
Registry registry;

size_t homeOf(const void *address, size_t capacity) {
    uint64_t key = uint64_t(reinterpret_cast<uintptr_t>(address));
    key ^= key >> 29;
    key *= 0xBF58476D1CE4E5B9ull;
    key ^= key >> 32;
    return size_t(key) & (capacity - 1);
}

HandleEntry *allocateSlots(size_t capacity) {
    HandleEntry *slots = allocateArray<HandleEntry>(capacity);
    if (slots != nullptr) memset(static_cast<void *>(slots), 0, capacity * sizeof *slots);
    return slots;
}

HandleEntry *slotFor(HandleEntry *slots, size_t capacity, const void *address) {
    size_t i = homeOf(address, capacity);
    while (slots[i].address != nullptr && slots[i].address != address) i = (i + 1) & (capacity - 1);
    return &slots[i];
}

bool grow() {
    size_t capacity = registry.capacity * 2;
    HandleEntry *slots = allocateSlots(capacity);
    if (slots == nullptr) return false;
    for (size_t i = 0; i < registry.capacity; ++i)
        if (registry.slots[i].address != nullptr)
            *slotFor(slots, capacity, registry.slots[i].address) = registry.slots[i];
    freeArray(registry.slots);
    registry.slots = slots;
    registry.capacity = capacity;
    return true;
}

}  // namespace

bool startHandles() {
    stopHandles();
    registry.slots = allocateSlots(FIRST_CAPACITY);
    if (registry.slots == nullptr) return false;
    registry.capacity = FIRST_CAPACITY;
    return true;
}

void stopHandles() {
    freeArray(registry.slots);
    registry = Registry{};
}

// One address is one handle: a context, a Script and a value never share memory.
HandleEntry *findHandle(const void *address, HandleKind kind) {
    if (address == nullptr || registry.slots == nullptr) return nullptr;
    HandleEntry *entry = slotFor(registry.slots, registry.capacity, address);
    return entry->address != nullptr && entry->kind == kind ? entry : nullptr;
}

bool addHandle(const void *address, HandleKind kind) {
    if (address == nullptr || registry.slots == nullptr) return false;
    HandleEntry *entry = slotFor(registry.slots, registry.capacity, address);
    if (entry->address != nullptr) {
        if (entry->kind != kind || entry->hostCounts == INT32_MAX) return false;
        ++entry->hostCounts;
        return true;
    }
    if (2 * (registry.used + 1) > registry.capacity) {
        if (!grow()) return false;
        entry = slotFor(registry.slots, registry.capacity, address);
    }
    *entry = HandleEntry{address, 1, kind, false, false, false};
    ++registry.used;
    return true;
}

void removeHandle(HandleEntry *entry) {
    size_t mask = registry.capacity - 1;
    size_t hole = size_t(entry - registry.slots);
    registry.slots[hole].address = nullptr;
    --registry.used;
    // Each later entry of the run moves into the hole unless its home lies cyclically
    // after the hole, up to where it stands.
    for (size_t i = (hole + 1) & mask; registry.slots[i].address != nullptr; i = (i + 1) & mask) {
        size_t home = homeOf(registry.slots[i].address, registry.capacity);
        bool homeAfterHole = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
        if (homeAfterHole) continue;
        registry.slots[hole] = registry.slots[i];
        registry.slots[i].address = nullptr;
        hole = i;
    }
}

HandleEntry *anyHandle(HandleKind kind) {
    for (size_t i = 0; i < registry.capacity; ++i)
        if (registry.slots[i].address != nullptr && registry.slots[i].kind == kind && registry.slots[i].hostCounts > 0)
            return &registry.slots[i];
    return nullptr;
}

void forEachHandle(HandleKind kind, void (*visit)(const void *address)) {
    for (size_t i = 0; i < registry.capacity; ++i)
        if (registry.slots[i].address != nullptr && registry.slots[i].kind == kind) visit(registry.slots[i].address);
}

bool giveHostCount(Value *value) {
    if (!addHandle(value, HANDLE_VALUE)) return false;
    value->heldByHost = true;
    ++value->count;
    return true;
}

bool takeHostCount(Value *value) {
    HandleEntry *entry = findHandle(value, HANDLE_VALUE);
    if (entry == nullptr) return false;
    if (--entry->hostCounts == 0) {
        removeHandle(entry);
        value->heldByHost = false;
    }
    return true;
}

void forgetHostCounts(Value *value) {
    value->heldByHost = false;
    if (HandleEntry *entry = findHandle(value, HANDLE_VALUE)) removeHandle(entry);
}

// A removal only moves later entries of the run back into the hole, so the slot just
// emptied is looked at again and no entry is passed over.
void destroyHostHeldValues() {
    for (size_t i = 0; i < registry.capacity;) {
        HandleEntry &slot = registry.slots[i];
        if (slot.address == nullptr || slot.kind != HANDLE_VALUE) {
            ++i;
            continue;
        }
        Value *value = static_cast<Value *>(const_cast<void *>(slot.address));
        removeHandle(&slot);
        value->heldByHost = false;
        value->count = 0;
        value->destroy(DESTROY_FREE);
    }
}
