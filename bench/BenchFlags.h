// The options every bench takes: Google Benchmark's flags, a time with or without its unit
// ("--benchmark_min_time=0.5" or "=0.5s"), then the bench's own arguments, if it has any.
#pragma once

#include <functional>

struct BenchOptions {
    int repetitions = 0;  // --benchmark_repetitions, 0 when not given
};

// Takes the flags out of argv; false, after saying which, for a flag no bench knows.
bool InitializeBench(int* argc, char** argv, BenchOptions* options = nullptr);
// The whole of a bench's main for a bench without arguments of its own: the flags, the
// benchmarks asked for, then its closing report and clean-up; 2 for an unknown flag.
int RunBenchmarks(int argc, char** argv, const std::function<void()>& afterwards = {});
