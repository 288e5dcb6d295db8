// tools/zemjs/Loader.h: feeds a script's text to JS_LoadScript, whole or in pieces as a
// page arrives over the network. In pieces, every call gets the characters the call
// before left unconsumed followed by the next chunk, in a buffer of its own (so the
// engine cannot lean on an earlier piece), with moreFollows set until the last piece;
// a chunk that would end where the parser cannot resume grows to the next point where
// it can (PieceCuts.h). During each call, the Feeding says what that call was given,
// which is what a syntax error's excerpt is found in (ErrorReport.h).
#pragma once
#include <cstdint>
#include <string>

#include "ErrorReport.h"
#include "zemjs.h"

namespace zemjs_cli {

struct Feeding {
    FedText fed;          // valid while active
    bool active = false;  // inside a JS_LoadScript call
};

// STATUS_COMPLETE, STATUS_SYNTAX_ERROR (reported by the engine), or STATUS_NEED_MORE
// when the engine asked for text after the last piece. chunk 0 feeds the whole text at once.
int32_t loadScriptText(Script *script, const std::string &text, int32_t firstLine, int64_t chunk, Feeding &feeding);

}  // namespace zemjs_cli
