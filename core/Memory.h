// core/Memory.h: the one allocation routine of the engine. Every block the engine
// takes comes from here and counts against the memory budget the host sets
// (JS_SetMemoryLimit); a request past the budget, or one the heap refuses, answers
// null and is noted as the reason the running script stops (core/Engine.h,
// noteLimitReached), so that a refused allocation never passes for an absent value.
// Classes the engine makes with new derive from EngineAllocated, raw buffers come from
// allocateArray; freeing goes back through the same routine, so the count is exact.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>

// A buffer: null when refused. A block of 0 bytes is a real block.
void *allocateMemory(size_t size);
void freeMemory(void *block);  // null is ignored

// An object's block, given back with its size (EngineAllocated's delete has it).
void *allocateObject(size_t size);
void freeObject(void *block, size_t size);

// Bytes the engine holds now, as the heap counts them.
size_t memoryInUse();

// Hands memory the engine has freed back to the system where the heap allows it;
// called once a runaway run has let go of what it made.
void returnFreeMemory();

// For tests and fuzzing: counting from the next allocation as 0, refuse the
// allocation numbered first, and with onward every one after it as well. A negative
// first turns refusing off. allocationsCounted answers how many were asked for since.
void refuseAllocations(int64_t first, bool onward);
int64_t allocationsCounted();

// A buffer of count plain elements, not initialised; null when refused.
template <class T>
T *allocateArray(size_t count) {
    static_assert(std::is_trivially_destructible<T>::value, "buffers hold plain data only");
    if (count > SIZE_MAX / sizeof(T)) return nullptr;
    return static_cast<T *>(allocateMemory(count * sizeof(T)));
}
template <class T>
void freeArray(T *array) {
    freeMemory(const_cast<std::remove_const_t<T> *>(array));
}

// The engine makes its objects with new (std::nothrow), whose refusal is null; nodes
// in host memory are built in place. The plain form is for test code, which has no
// answer to a refusal: there the process ends.
struct EngineAllocated {
    static void *operator new(size_t size) {
        void *block = allocateObject(size);
        if (block == nullptr) std::abort();
        return block;
    }
    static void *operator new(size_t size, const std::nothrow_t &) noexcept { return allocateObject(size); }
    static void *operator new(size_t, void *place) noexcept { return place; }
    // The size is that of the object's own class: every class is deleted through a
    // virtual destructor, or is final.
    static void operator delete(void *block, size_t size) noexcept { freeObject(block, size); }
    static void operator delete(void *, void *) noexcept {}
};
