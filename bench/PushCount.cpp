// bench/PushCount.cpp: runs each script file given on the trivial host's window and
// prints the frame pushes its run took, so that an instruction count of the run
// (bench/per-push runs this under callgrind, collecting only inside runScript) can be
// divided by them. Benchmarks only: nothing here checks behaviour.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "BenchHost.h"

// Out of line, so that callgrind can collect the run alone, without start-up,
// loading and tear-down.
__attribute__((noinline)) int64_t runScript(Script *script) { return bench::runToEnd(script); }

int main(int argc, char **argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: zemjs_bench_pushes SCRIPT...\n");
        return 2;
    }
    bench::openPage();
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        Script *script = file ? bench::loadWhole(text.str()) : nullptr;
        int64_t pushes = script != nullptr ? runScript(script) : -1;
        if (script != nullptr) JS_DeleteScript(script);
        if (pushes < 0) status = 1;
        printf("%s %lld\n", argv[i], static_cast<long long>(pushes));
    }
    JS_DeleteObject(bench::page().document);
    JS_DeleteObject(bench::page().window);
    JS_Destroy();
    return status;
}
