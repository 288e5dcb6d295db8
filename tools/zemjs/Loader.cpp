#include "Loader.h"

#include "PieceCuts.h"

namespace zemjs_cli {

namespace {

// One load call over a piece that starts at offset in the text.
int32_t feedPiece(Script *script, const std::string &text, int32_t firstLine, const std::string &piece, size_t offset,
                  bool moreFollows, Feeding &feeding, size_t &consumed) {
    feeding.fed = FedText{&text, piece.data(), piece.size(), offset, firstLine};
    feeding.active = true;
    const char *cursor = piece.data();
    int32_t status = JS_LoadScript(script, &cursor, piece.data() + piece.size(), moreFollows ? 1 : 0);
    feeding.active = false;
    consumed = size_t(cursor - piece.data());
    return status;
}

}  // namespace

int32_t loadScriptText(Script *script, const std::string &text, int32_t firstLine, int64_t chunk, Feeding &feeding) {
    size_t consumedNow = 0;
    if (chunk <= 0) return feedPiece(script, text, firstLine, text, 0, false, feeding, consumedNow);

    PieceCuts cuts(text);
    size_t consumed = 0;
    size_t arrived = cuts.resumableCutFrom(size_t(chunk));
    for (;;) {
        bool moreFollows = arrived < text.size();
        std::string piece = text.substr(consumed, arrived - consumed);
        int32_t status = feedPiece(script, text, firstLine, piece, consumed, moreFollows, feeding, consumedNow);
        // What the engine left is presented again at the front of the next piece.
        consumed += consumedNow;
        if (status != STATUS_NEED_MORE || !moreFollows) return status;
        arrived = cuts.resumableCutFrom(arrived + size_t(chunk));
    }
}

}  // namespace zemjs_cli
