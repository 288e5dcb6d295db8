// front/TreePrinter.h: writes a syntax tree as one line of nested text, for tests and
// for the command-line host's diagnostics: '(PROGRAM (ASSIGN x (MUL (PLUS a b) c)))'.
// A node with children is '(KINDNAME child child ...)', an identifier or number leaf
// its text, a string leaf its text in double quotes (with '"', '\' and line ends
// escaped), any other leaf its kind name. Kind names are the kind table's
// (front/KindTable.h): the code's name without the KIND_ prefix. Iterative: a tree
// of any depth is safe.
#pragma once
#include <cstddef>
#include <cstdint>

class SyntaxNode;

// Writes at most size - 1 characters and a terminating zero (nothing when size is 0)
// and answers the length the whole text takes, so a caller can tell it was cut short
// and size a buffer. A null root prints as nothing.
size_t printTree(const SyntaxNode *root, char *buffer, size_t size);

// The kind's name without the prefix, or null for a number that names no kind.
const char *kindName(int32_t kind);
