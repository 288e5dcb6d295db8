// tools/zemjs/TreeDump.h: the syntax tree of a loaded Script as one line of nested
// text, for --dump-tree: '(PROGRAM (ASSIGN x (MUL (PLUS a b) c)))'.
// libzemjs exports no view of its trees, so this one piece is built from the engine's
// own tree printer and linked into the tool beside libzemjs.so; everything else in
// the tool sees the engine only through zemjs.h.
#pragma once
#include <string>

#include "zemjs.h"

std::string dumpTree(Script *script);
