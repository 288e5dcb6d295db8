// api/Engine.h: start-up and tear-down as the exports see them. The engine state
// itself is core's (core/Engine.h); what JS_Init builds above core is listed here.
#pragma once
#include <cstdint>

#include "core/Engine.h"

class Value;

// The class objects of the built-in library, one row per slot of the class-object
// table that holds one, in the order JS_Init fills them. Every other slot stays null.
struct ClassObjectRow {
    int32_t typeNumber;
    Value *(*make)();  // with count 0, or null when memory is refused
};
extern const ClassObjectRow classObjectRows[];
extern const int32_t classObjectRowCount;

// api/Objects.cpp: gives back the answers the value-reading exports keep until their
// next call, so that JS_Destroy frees them with everything else.
void releaseKeptAnswers();
