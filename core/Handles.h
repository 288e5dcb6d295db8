// core/Handles.h: the registry of what the host holds: every context it made and has
// not deleted, every Script alive (marked when it is the host's), and the counts the
// host holds on values (from JS_CreateObject, JS_NewInstance, JS_LoadEventHandler and
// the result cell of JS_Evaluate). The exports
// look a host's pointer up here before they touch it, so a pointer deleted once too
// often is refused instead of followed. An entry is found by its address alone and a
// lookup never reads the memory behind it; a value leaves the registry when it is
// destroyed, whatever destroyed it, so no entry outlives its value.
// The interface has only addresses to go by: a pointer the host deleted, whose memory
// then went to a new context, Script or value that the host was handed too, is taken
// for the new one.
#pragma once
#include <cstdint>

struct Value;

enum HandleKind : uint8_t {
    HANDLE_VALUE   = 1,
    HANDLE_SCRIPT  = 2,
    HANDLE_CONTEXT = 3,
};

struct HandleEntry {
    const void *address;  // null: a free slot
    int32_t hostCounts;   // values: the counts the host holds; contexts: 1; Scripts: 1 while the host's
    HandleKind kind;
    bool hostDeleted;     // a Script the host has deleted, still held by a context or function
    bool busy;            // a Script being loaded: it cannot be loaded or freed meanwhile
    bool deletePending;   // deleted by the host while busy (or running): goes when that call ends
};

// An empty registry; false when memory is refused. stopHandles forgets everything.
bool startHandles();
void stopHandles();

// The entry of that address and kind, or null. Valid until the next registration or
// removal: callers that let the host run in between look it up again.
HandleEntry *findHandle(const void *address, HandleKind kind);
// A new entry (one host count), or one more count on the existing one. False, and
// nothing changed, when memory is refused.
bool addHandle(const void *address, HandleKind kind);
void removeHandle(HandleEntry *entry);
// Some entry of that kind that the host holds, or null when none is left (for tear-down).
HandleEntry *anyHandle(HandleKind kind);
// Calls visit with the address of every entry of that kind; visit changes no entry.
void forEachHandle(HandleKind kind, void (*visit)(const void *address));

// Hands the host one count on the value, counted in the value and here. False, and
// nothing changed, when memory is refused.
bool giveHostCount(Value *value);
// Takes one of the host's counts off the registry; false when the host holds none.
// The caller gives back the value's count itself.
bool takeHostCount(Value *value);
// A value being destroyed, or freed by counting, leaves the registry.
void forgetHostCounts(Value *value);
// For tear-down, once no object is left: destroys every value the host still holds
// counts on (texts and numbers it never gave back), whatever its count.
void destroyHostHeldValues();
