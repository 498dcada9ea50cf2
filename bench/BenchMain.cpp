// The main of the benches that only run their registered benchmarks.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "BenchFlags.h"

int main(int argc, char** argv)
{
    if (!InitializeBench(&argc, argv))
        return 2;
    if (argc > 1) {
        std::fprintf(stderr, "%s: takes no arguments but the benchmark flags\n", argv[0]);
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
