// The KJV concordance: a word look-up over the whole vocabulary, wildcard expansions, and
// decoding the verse list of "the". The module comes from BIBLE_BENCH_CONCORDANCE
// (bench/build-kjv-concordance.sh); the target for a look-up is under 10 us.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "PAL/system/MemBlock.h"
#include "content/modules/ConcordanceModule.h"
#include "tools/mkmodule/ModuleFile.h"

namespace {

struct Corpus {
    CConcordanceModule module;
    std::vector<std::string> keys;  // the vocabulary in index order
    bool ready = false;
};

Corpus& TheCorpus()
{
    static Corpus corpus;
    static bool tried = false;
    if (tried)
        return corpus;
    tried = true;
    const char* path = std::getenv("BIBLE_BENCH_CONCORDANCE");
    if (!path) {
        std::fprintf(stderr, "concordance bench: set BIBLE_BENCH_CONCORDANCE (bench/build-kjv-concordance.sh)\n");
        return corpus;
    }
    DatabaseIdentity identity{};
    std::string error;
    if (!IdentifyModuleFile(path, &identity, &error) || !corpus.module.Open(&identity, 0, 0)) {
        std::fprintf(stderr, "concordance bench: %s does not open (status %u)\n", path, corpus.module.Status());
        return corpus;
    }
    CWordIndexSection& words = corpus.module.Words();
    for (std::uint32_t e = 0; e < words.Header()->total; ++e)
        if (words.HasStopMark(e))
            corpus.keys.emplace_back(words.KeyOfEntry(e));
    corpus.ready = !corpus.keys.empty();
    return corpus;
}

// Look-ups in a scattered order over the whole vocabulary, so that the record caches rarely
// hold the key that was asked for last.
void BM_FindWord(benchmark::State& state)
{
    Corpus& corpus = TheCorpus();
    if (!corpus.ready) {
        state.SkipWithError("no concordance module");
        return;
    }
    std::size_t i = 0;
    std::uint32_t entry = 0;
    for (auto _ : state) {
        i = (i + 7919) % corpus.keys.size();
        benchmark::DoNotOptimize(corpus.module.Words().Find(corpus.keys[i].c_str(), &entry));
    }
    state.counters["words"] = static_cast<double>(corpus.keys.size());
}
BENCHMARK(BM_FindWord);

void BM_ExpandWildcard(benchmark::State& state, const char* pattern)
{
    Corpus& corpus = TheCorpus();
    if (!corpus.ready) {
        state.SkipWithError("no concordance module");
        return;
    }
    std::uint32_t bytes = 0;
    for (auto _ : state) {
        char* list = corpus.module.Words().ExpandWildcard(pattern);
        bytes = MemBlockSize(list);
        MemBlockFree(list);
    }
    state.counters["bytes"] = bytes;
}
BENCHMARK_CAPTURE(BM_ExpandWildcard, lov, "lov*");
BENCHMARK_CAPTURE(BM_ExpandWildcard, a, "a*");
BENCHMARK_CAPTURE(BM_ExpandWildcard, love_plus, "love+");

void BM_DecodeThe(benchmark::State& state)
{
    Corpus& corpus = TheCorpus();
    std::uint32_t entry = 0;
    if (!corpus.ready || !corpus.module.Words().Find("the", &entry)) {
        state.SkipWithError("no concordance module with \"the\"");
        return;
    }
    const TextAddress address = corpus.module.Addresses().EntryAddress(entry);
    std::uint32_t verses = 0;
    for (auto _ : state) {
        std::uint16_t* list = corpus.module.Books().DecodeVerseList(address);
        verses = MemBlockSize(list) / 2;
        MemBlockFree(list);
    }
    state.counters["verses"] = verses;
}
BENCHMARK(BM_DecodeThe);

}  // namespace

