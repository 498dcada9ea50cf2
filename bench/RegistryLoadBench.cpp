// The registry's text read into its tree with 10,000 to 100,000 values under one key, as a
// device whose programs kept adding values would hold them; and, in one run, how the time
// grows from 10,000 to 100,000 values against the target: linear growth, a ratio near 10 (under
// 20, as the larger tables outgrow the processor's caches), where quadratic growth gives 100.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "BenchFlags.h"
#include "host/sys/RegistryFile.h"

namespace {

std::string RegistryText(int values)
{
    std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software\\Many]\n";
    for (int i = 0; i < values; ++i)
        text += "\"Value" + std::to_string(i) + "\"=dword:" + std::to_string(i % 10) + "\n";
    return text;
}

void BM_LoadValuesUnderOneKey(benchmark::State& state)
{
    const std::string text = RegistryText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        host::sys::RegistryTree tree;
        benchmark::DoNotOptimize(host::sys::ParseRegistry(text, &tree));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_LoadValuesUnderOneKey)->Arg(10'000)->Arg(30'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The time of one load, the tree's end included, from as many loads as make a million values,
// the best of three such runs: one load alone of 10,000 values is too short to time.
double LoadMilliseconds(int values)
{
    const std::string text = RegistryText(values);
    const int loads = 1'000'000 / values;
    double best = 1e12;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < loads; ++i) {
            host::sys::RegistryTree tree;
            benchmark::DoNotOptimize(host::sys::ParseRegistry(text, &tree));
        }
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / loads);
    }
    return best;
}

void ReportGrowth()
{
    const double small = LoadMilliseconds(10'000);
    const double large = LoadMilliseconds(100'000);
    std::printf("registry load under one key: %.2f ms for 10,000 values, %.2f ms for 100,000; the time grows "
                "%.1f times for 10 times the values (target: linear, under 20 times: 10 for the values, the "
                "rest for a table outgrowing the caches; quadratic is 100)\n",
                small, large, large / small);
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, ReportGrowth); }
