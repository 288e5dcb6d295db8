// bench/HostBench.cpp: the host bridge: host property reads per second through the
// trivial host, from a script (a window value, an object read through the host, a
// method looked up) and from the host's side through the value-reading exports.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchHost.h"

namespace {

constexpr int READS_PER_RUN = 10000;
constexpr int32_t STATUS_NAME_INDEX = 101;

void scriptReads(benchmark::State &state, const char *expression) {
    std::string source = "var v; for (var i = 0; i < " + std::to_string(READS_PER_RUN) + "; i++) v = " + expression;
    bench::runScriptBenchmark(state, source);
    state.counters["reads"] = benchmark::Counter(double(state.iterations()) * READS_PER_RUN,
                                                 benchmark::Counter::kIsRate);
}

// window.status: a value the host holds, read with hostGetValue.
void BM_ScriptHostValue(benchmark::State &state) { scriptReads(state, "status"); }
BENCHMARK(BM_ScriptHostValue)->Unit(benchmark::kMillisecond);

// document: an object the host holds, read with hostGetObject; then its title.
void BM_ScriptHostObjectChain(benchmark::State &state) { scriptReads(state, "document.title"); }
BENCHMARK(BM_ScriptHostObjectChain)->Unit(benchmark::kMillisecond);

// A method of the window class: answered from the catalogue, no callback.
void BM_ScriptHostMethod(benchmark::State &state) { scriptReads(state, "alert"); }
BENCHMARK(BM_ScriptHostMethod)->Unit(benchmark::kMillisecond);

// The host reads a property by name, as it does for a form field's value.
void BM_ExportByName(benchmark::State &state) {
    Value *window = bench::page().window;
    for (auto _ : state) benchmark::DoNotOptimize(JS_GetObjectByName(window, "status"));
    state.counters["reads"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExportByName);

// The host reads by name index, as it does for its own properties.
void BM_ExportByIndex(benchmark::State &state) {
    Value *window = bench::page().window;
    for (auto _ : state) benchmark::DoNotOptimize(JS_GetObjectStringValue(window, STATUS_NAME_INDEX, 0));
    state.counters["reads"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExportByIndex);

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::openPage();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
