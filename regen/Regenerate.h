// regen/Regenerate.h: turns a syntax node back into compact source text, for the
// run-time error reports the host receives. Expressions and the simple statements
// have a text; other kinds give none (so an else branch or a `this` leaves a gap).
// Callers may rely on: nothing is written at or past buffer[size], the text always
// ends with a terminator at the returned position (for any size above 0), and the
// depth of the tree costs no machine stack, so any tree the parser builds is safe.
#pragma once
#include <cstddef>

class SyntaxNode;

// A node renders only with more than this many bytes of room left for it, so the
// parts that would meet the end of the buffer are dropped rather than cut.
constexpr size_t REGENERATE_MIN_ROOM = 20;

// Writes the text of node into buffer and answers its length. A size of
// REGENERATE_MIN_ROOM or less gives 0 and the terminator alone; a size of 0 writes
// nothing. A null node gives the empty text.
size_t regenerateSource(const SyntaxNode *node, char *buffer, size_t size);
