// bench/FrontBench.cpp: lexer and parser speed in MB/s of source on a large generated
// script (functions, loops, strings, numbers, comments, member chains), loaded whole
// and in pieces as a page arrives.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchHost.h"
#include "front/KindCodes.h"
#include "front/Lexer.h"
#include "zemjs.h"

namespace {

// About 1 MB of text that parses; each block differs in its numbers and names.
const std::string &largeScript() {
    static std::string text;
    if (!text.empty()) return text;
    char block[1024];
    for (int k = 0; text.size() < (1u << 20); ++k) {
        snprintf(block, sizeof block,
                 "// block %d: a function, a loop, a member chain and some literals\n"
                 "function f%d(a, b) {\n"
                 "    var s = \"text \" + a + 'quoted \\'%d\\''\n"
                 "    for (var i = 0; i < b; i++) { s += i * 0x1F + 1.5e3 - (a / 7) }\n"
                 "    /* a block comment\n       over two lines */\n"
                 "    if (a > b && !(s == \"x\")) return s.length; else return a ? b : 017\n"
                 "}\n"
                 "var o%d = new Object(); o%d.name = \"name %d\"; o%d[\"n\" + %d] = f%d(%d, 3)\n"
                 "while (o%d.count < 10) o%d.count = document.forms[0].elements.length + %d\n",
                 k, k, k, k, k, k, k, k, k, k, k, k, k);
        text += block;
    }
    return text;
}

void BM_Lexer(benchmark::State &state) {
    const std::string &source = largeScript();
    int64_t tokens = 0;
    for (auto _ : state) {
        const char *cursor = source.data();
        const char *end = cursor + source.size();
        const char *text;
        size_t length;
        for (;;) {
            int32_t kind = nextToken(cursor, text, length, end, false);
            if (kind == KIND_END_OF_INPUT || kind == KIND_ERROR) break;
            ++tokens;
        }
        benchmark::DoNotOptimize(cursor);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
    state.counters["tokens"] = benchmark::Counter(double(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Lexer)->Unit(benchmark::kMillisecond);

// Loads the script in pieces of about the given size (the whole text when 0), the way
// the host feeds a page: the part a piece left unread is presented again with the
// next. Each piece ends at a line end: the parser cannot resume while it expects a
// name (after "var", "function", "new" or a comma), and a host moves its cuts off
// those points; no line of the generated script ends at one.
void loadInPieces(benchmark::State &state, size_t pieceSize) {
    const std::string &source = largeScript();
    for (auto _ : state) {
        Script *script = JS_CreateScript(0);
        const char *cursor = source.data();
        const char *end = source.data() + source.size();
        int32_t status = STATUS_NEED_MORE;
        if (pieceSize == 0) {
            status = JS_LoadScript(script, &cursor, end, 0);
        } else {
            const char *pieceEnd = cursor;
            while (status == STATUS_NEED_MORE) {
                pieceEnd = size_t(end - pieceEnd) > pieceSize ? pieceEnd + pieceSize : end;
                while (pieceEnd != end && pieceEnd[-1] != '\n') ++pieceEnd;
                status = JS_LoadScript(script, &cursor, pieceEnd, pieceEnd != end);
            }
        }
        if (status != STATUS_COMPLETE) {
            state.SkipWithError("the generated script does not parse");
            JS_DeleteScript(script);
            break;
        }
        // Freeing the tree is part of what a page costs.
        JS_DeleteScript(script);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

void BM_ParseWhole(benchmark::State &state) { loadInPieces(state, 0); }
BENCHMARK(BM_ParseWhole)->Unit(benchmark::kMillisecond);

void BM_ParseInPieces(benchmark::State &state) { loadInPieces(state, size_t(state.range(0))); }
BENCHMARK(BM_ParseInPieces)->Arg(64)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::openPage();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
