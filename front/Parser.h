// front/Parser.h: turns source text into a Script's syntax tree, one token at a time,
// by moving one insertion point through the tree (front/Placement.h decides where a
// token goes). Resumable: all state lives in the Script, so text may come in pieces;
// a call that ends with STATUS_NEED_MORE leaves the cursor at the first character
// that has to be presented again together with the text that follows.
#pragma once
#include <cstdint>

struct Script;

// Parses [cursor, end). Answers STATUS_COMPLETE (text used up, none more announced;
// braces may still be open), STATUS_NEED_MORE, or STATUS_SYNTAX_ERROR after one
// report to the host (hostReportError, code 1000, an excerpt of the text). A Script
// that has failed once answers STATUS_SYNTAX_ERROR again without reading or reporting.
// Memory refused for a node (noted in engine.limitReached) fails the Script without a
// report and answers REPORT_LIMIT_REACHED (1002), then and on every later call: the
// caller reports it, once, as out of memory.
int32_t parseText(Script *script, const char *&cursor, const char *end, bool moreFollows);

// Makes a node of that kind under the insertion point (under the root when there is
// none) and makes it the insertion point. False when memory is refused.
bool openBlock(Script *script, int32_t kind);
