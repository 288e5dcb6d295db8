// core/SlotCache.h: what a reader of one name keeps of the slot its last read or write
// found, so that the next access of the same object skips the search.
// The slot is used only while the object's serial is still the one kept: every object
// gets a serial no other object ever had, and a new one whenever its slots move or
// go (ObjectValue::slotsMoved), and slots are never removed from a list otherwise.
// So a matching serial means the slot is alive and still the first of its name.
// A read that a call's arguments answered keeps the slot's position instead, under a
// serial no object ever has: each call binds new arguments, but their slots carry the
// parameters' names in the same order, so the next call's read finds its slot by
// walking that far, where a kept slot would never match again.
#pragma once
#include <cstdint>

class PropertySlot;

inline constexpr uint64_t SLOT_CACHE_POSITION = UINT64_MAX;

struct SlotCache {
    uint64_t serial;  // 0: nothing kept; SLOT_CACHE_POSITION: a position in arguments
    union {
        PropertySlot *slot;  // not counted: the object's
        int32_t position;    // 0-based
    };
};
