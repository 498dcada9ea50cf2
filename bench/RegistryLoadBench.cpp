// The registry's text read into its tree with 10,000 to 100,000 values under one key, as a
// device whose programs kept adding values would hold them; and, in one run, how the time
// grows from 10,000 to 100,000 values against the target: linear growth, a ratio near 10.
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

double BestLoadMilliseconds(int values)
{
    const std::string text = RegistryText(values);
    double best = 1e12;
    for (int round = 0; round < 5; ++round) {
        host::sys::RegistryTree tree;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(host::sys::ParseRegistry(text, &tree));
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void ReportGrowth()
{
    const double small = BestLoadMilliseconds(10'000);
    const double large = BestLoadMilliseconds(100'000);
    std::printf("registry load under one key: %.2f ms for 10,000 values, %.2f ms for 100,000; the time grows "
                "%.1f times for 10 times the values (target: linear, at most 15 times)\n",
                small, large, large / small);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!InitializeBench(&argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReportGrowth();
    return 0;
}
