// core/SlotCache.h: what a reader of one name keeps of the slot its last read or write
// found, so that the next access of the same object skips the search.
// The slot is used only while the object's serial is still the one kept: every object
// gets a serial no other object ever had, and a new one whenever its slots move or
// go (ObjectValue::slotsMoved), and slots are never removed from a list otherwise.
// So a matching serial means the slot is alive and still the first of its name.
#pragma once
#include <cstdint>

class PropertySlot;

struct SlotCache {
    uint64_t serial;     // 0: nothing kept
    PropertySlot *slot;  // not counted: the object's
};
