// bench/EvalBench.cpp: evaluation speed, as frame pushes per second (and time per run)
// on small scripts that each stress one thing: loops, property reads and writes,
// calls, string concatenation, array join and sort. Each runs on the trivial host's
// window, at the top level (variables are the window's properties) and, where it
// differs, inside a function (variables are locals).
#include <benchmark/benchmark.h>

#include <string>

#include "BenchHost.h"

namespace {

struct Workload {
    const char *name;
    const char *source;
};

constexpr Workload workloads[] = {
    {"EmptyLoop",       "for (var i = 0; i < 20000; i++) ;"},
    {"ArithmeticLoop",  "var s = 0; for (var i = 0; i < 20000; i++) s = s + i * 2 - (i % 7)"},
    {"LocalLoop",       "function f() { var s = 0; for (var i = 0; i < 20000; i++) s = s + i * 2 - (i % 7); return s }"
                        " f()"},
    {"PropertyRead",    "var o = new Object(); o.a = 1; o.b = 2; o.x = 3; var s = 0;"
                        " for (var i = 0; i < 20000; i++) s = o.x"},
    {"PropertyWrite",   "var o = new Object(); o.a = 1; o.b = 2; o.x = 3;"
                        " for (var i = 0; i < 20000; i++) o.x = i"},
    {"IndexReadWrite",  "var a = new Array(); for (var i = 0; i < 100; i++) a[i] = i;"
                        " var s = 0; for (var i = 0; i < 20000; i++) s = a[i % 100] + (a[i % 50] = i)"},
    {"Calls",           "function add(a, b) { return a + b } var s = 0;"
                        " for (var i = 0; i < 10000; i++) s = add(s, i)"},
    {"BuiltinCalls",    "var s = 0; for (var i = 0; i < 10000; i++) s = Math.abs(-i) + parseInt('12')"},
    {"Recursion",       "function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2) } fib(17)"},
    {"StringConcat",    "var s = ''; for (var i = 0; i < 10000; i++) s = s + 'ab'"},
    {"StringAppend",    "var s = ''; for (var i = 0; i < 10000; i++) s += 'ab' + i"},
    {"StringMethods",   "var t = 'The quick brown fox jumps over the lazy dog'; var n = 0;"
                        " for (var i = 0; i < 3000; i++) n = t.indexOf('lazy') + t.substring(4, 9).length"
                        " + t.toUpperCase().length"},
    {"ArrayJoin",       "var a = new Array(); for (var i = 0; i < 1000; i++) a[i] = i;"
                        " var t; for (var k = 0; k < 50; k++) t = a.join(',')"},
    {"ArraySort",       "var a = new Array(); for (var k = 0; k < 10; k++) {"
                        " for (var i = 0; i < 500; i++) a[i] = (i * 7919 + k) % 1000; a.sort() }"},
    {"NumberToText",    "var t; for (var i = 0; i < 10000; i++) t = '' + i * 1.5"},
};

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::openPage();
    for (const Workload &workload : workloads) {
        std::string source = workload.source;
        benchmark::RegisterBenchmark(workload.name, [source](benchmark::State &state) {
            bench::runScriptBenchmark(state, source);
        })->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
