// One reading of the benches' options, so that a flag means the same to each of them.
#include "BenchFlags.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char kMinTime[] = "--benchmark_min_time=";
constexpr char kRepetitions[] = "--benchmark_repetitions=";

// The library reads a bare number of seconds; a unit of seconds is taken off for it.
void DropSecondsUnit(char* argument)
{
    if (std::strncmp(argument, kMinTime, sizeof kMinTime - 1) != 0)
        return;
    const std::size_t length = std::strlen(argument);
    if (length > sizeof kMinTime - 1 && argument[length - 1] == 's')
        argument[length - 1] = 0;
}

}  // namespace

bool InitializeBench(int* argc, char** argv, BenchOptions* options)
{
    for (int i = 1; i < *argc; ++i) {
        DropSecondsUnit(argv[i]);
        if (options && std::strncmp(argv[i], kRepetitions, sizeof kRepetitions - 1) == 0)
            options->repetitions = std::atoi(argv[i] + sizeof kRepetitions - 1);
    }
    benchmark::Initialize(argc, argv);
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp(argv[i], "--", 2) == 0) {
            std::fprintf(stderr, "%s: unknown option %s\n", argv[0], argv[i]);
            return false;
        }
    }
    return true;
}

int RunBenchmarks(int argc, char** argv, const std::function<void()>& afterwards)
{
    if (!InitializeBench(&argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    if (afterwards)
        afterwards();
    benchmark::Shutdown();
    return 0;
}
