// core/NameTable.h: the 210 predefined property names. A name's index is how built-in
// and host classes refer to their predefined properties. Names are grouped by length
// and sorted by hash inside a group; the lookup walks one group only.
// The table is fixed at build time; its order is proved by static_asserts in NameTable.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

#include "zemjs_codes.h"

constexpr int32_t NAME_COUNT = JS_NAME_COUNT;  // the indices are published in zemjs_codes.h

// 0 for an empty text; 0..65533 for every text but the one whose fold is the most
// negative 32-bit number, which hashes to 65534. A null text is allowed with length 0.
uint16_t nameHash(const char *text, size_t length);
// The index, or -1. Pass the text's full length: a name that is only a prefix of the
// text does not match. Case-sensitive and byte-exact. Null with length 0 answers -1.
int32_t lookupName(const char *text, size_t length);
// The index a caller passes for a name it has not looked up (ObjectValue's known-name
// reads and writes); lookupName never answers it.
constexpr int32_t NAME_NOT_LOOKED_UP = -2;

// 0 <= nameIndex < NAME_COUNT; any other index answers null.
const char *nameText(int32_t nameIndex);
