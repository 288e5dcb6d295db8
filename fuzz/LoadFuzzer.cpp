// fuzz/LoadFuzzer.cpp: the loader target. The input is a script text. It is loaded
// whole, then again in pieces, with the nodes once on the engine heap and once in
// memory from the host's allocator; the pieces must give the same printed tree as
// the whole text, or the same syntax error (at the same place in the text, reported
// once). A difference, a crash, a leak or undefined behaviour is a finding.
//
// The cuts come from the input itself: each piece is 1 to 32 bytes long, the length
// taken from the byte the piece starts at, so the mutator moves the cuts by changing
// the text. Each piece is copied into a buffer of its own exact size, so reading past
// the end of a piece is caught by AddressSanitizer.
//
// One difference is the dialect's, and kept: a piece that ends while the parser
// expects a name (after "var", "function", "new", a declarator's comma, or a
// function's name and white space) fails although more text follows. A host moves such
// a cut; so does this target, which drops the cut and loads again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "api/Script.h"
#include "front/KindCodes.h"
#include "front/Lexer.h"
#include "front/TreePrinter.h"
#include "zemjs.h"

namespace {

constexpr uint32_t HOST_MEMORY = 7;  // any nonzero allocator handle

int32_t reportCount = 0;
std::vector<void *> hostBlocks;  // what hostAllocate gave out, freed after each load

void countReport(int32_t hostHandle, int32_t code, const char *text) {
    if (hostHandle != 0 || code != STATUS_SYNTAX_ERROR || text == nullptr) abort();
    (void)strlen(text);  // the excerpt must be a whole, terminated text
    ++reportCount;
}

void *allocateForScript(uint32_t allocatorHandle, size_t size) {
    if (allocatorHandle != HOST_MEMORY) abort();
    void *block = malloc(size);
    if (block == nullptr) abort();
    hostBlocks.push_back(block);
    return block;
}

void freeHostBlocks() {
    for (void *block : hostBlocks) free(block);
    hostBlocks.clear();
}

std::string printed(Script *script) {
    size_t length = printTree(script->root, nullptr, 0);
    std::string text(length + 1, '\0');
    printTree(script->root, &text[0], text.size());
    text.resize(length);
    return text;
}

struct Load {
    int32_t status = 0;
    std::string tree;         // when complete
    size_t errorOffset = 0;   // when failed: where the cursor stood in the whole text
    int32_t reports = 0;
};

// The piece lengths the input asks for, as cut positions (the text's end excluded).
std::vector<size_t> cutsOf(const uint8_t *data, size_t size) {
    std::vector<size_t> cuts;
    for (size_t at = 0; at < size;) {
        at += 1 + data[at] % 32;
        if (at < size) cuts.push_back(at);
    }
    return cuts;
}

// Whether a piece failed only because it ended while a name (or a function's "(")
// had to follow: the parser then failed on the end of the piece, so the cursor stands
// at the end or at a token the end cut short, past any white space. A failure on a
// token that was taken leaves the cursor right after that token instead.
bool failedAwaitingName(const char *failed, const char *pieceEnd) {
    if (failed != pieceEnd && strchr(" \t\n\v\f\r", *failed) != nullptr && *failed != '\0') return false;
    const char *text;
    size_t length;
    const char *rest = failed;
    return nextToken(rest, text, length, pieceEnd, true) == KIND_END_OF_INPUT;
}

Load loadWhole(const uint8_t *data, size_t size) {
    Load load;
    reportCount = 0;
    Script *script = JS_CreateScript(0);
    const char *start = reinterpret_cast<const char *>(data);
    const char *cursor = start;
    load.status = JS_LoadScript(script, &cursor, start + size, 0);
    if (load.status == STATUS_COMPLETE) load.tree = printed(script);
    load.errorOffset = size_t(cursor - start);
    load.reports = reportCount;
    JS_DeleteScript(script);
    return load;
}

// Loads in the pieces the cuts make. A cut the dialect cannot resume after is
// dropped and the whole load starts again (at most once per cut).
Load loadInPieces(const uint8_t *data, size_t size, std::vector<size_t> cuts, uint32_t allocatorHandle) {
    for (;;) {
        Load load;
        reportCount = 0;
        Script *script = JS_CreateScript(allocatorHandle);
        size_t offset = 0;  // the first byte not yet consumed
        size_t droppedCut = SIZE_MAX;
        for (size_t piece = 0; piece <= cuts.size(); ++piece) {
            size_t pieceEnd = piece < cuts.size() ? cuts[piece] : size;
            bool moreFollows = piece < cuts.size();
            // The host presents the unread rest of the last piece again with the new one.
            size_t length = pieceEnd - offset;
            char *copy = static_cast<char *>(malloc(length > 0 ? length : 1));
            if (copy == nullptr) abort();
            memcpy(copy, data + offset, length);
            const char *cursor = copy;
            load.status = JS_LoadScript(script, &cursor, copy + length, moreFollows);
            size_t consumed = size_t(cursor - copy);
            bool awaitingName = load.status == STATUS_SYNTAX_ERROR && moreFollows &&
                                failedAwaitingName(cursor, copy + length);
            free(copy);
            if (consumed > length) abort();
            offset += consumed;
            if (awaitingName) {
                droppedCut = piece;
                break;
            }
            if (load.status == STATUS_COMPLETE) {
                if (moreFollows) abort();  // complete although more was announced
                load.tree = printed(script);
            }
            if (load.status != STATUS_NEED_MORE) break;
        }
        load.errorOffset = offset;
        load.reports = reportCount;
        JS_DeleteScript(script);
        freeHostBlocks();
        if (droppedCut == SIZE_MAX) return load;
        cuts.erase(cuts.begin() + ptrdiff_t(droppedCut));
    }
}

void expectSame(const Load &whole, const Load &pieces, const char *how) {
    bool same = whole.status == pieces.status && whole.reports == pieces.reports;
    if (same && whole.status == STATUS_COMPLETE) same = whole.tree == pieces.tree;
    if (same && whole.status == STATUS_SYNTAX_ERROR) same = whole.errorOffset == pieces.errorOffset;
    if (same) return;
    fprintf(stderr,
            "loading in pieces (%s) differs from loading whole:\n"
            "  whole:  status %d, %d reports, offset %zu, tree %s\n"
            "  pieces: status %d, %d reports, offset %zu, tree %s\n",
            how, int(whole.status), int(whole.reports), whole.errorOffset, whole.tree.c_str(),
            int(pieces.status), int(pieces.reports), pieces.errorOffset, pieces.tree.c_str());
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    JS_Init(nullptr, nullptr, nullptr, nullptr, allocateForScript, countReport);
    Load whole = loadWhole(data, size);
    // Every failure is reported exactly once; a success is never reported.
    if (whole.reports != (whole.status == STATUS_SYNTAX_ERROR ? 1 : 0)) abort();
    std::vector<size_t> cuts = cutsOf(data, size);
    expectSame(whole, loadInPieces(data, size, cuts, 0), "engine heap");
    expectSame(whole, loadInPieces(data, size, cuts, HOST_MEMORY), "host memory");
    JS_Destroy();
    return 0;
}
