// Decompression speed of a Bible module: its longest chapter and its whole text, beside zlib
// inflating the same text cut into blocks of the module's string-record size, the cost of
// opening the module, and its size beside the whole text deflated as `gzip -9` does. The
// module comes from BIBLE_BENCH_MODULE (bench/build-kjv-module.sh).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchFlags.h"
#include "BenchMedian.h"
#include "PAL/system/MemBlock.h"
#include "content/modules/BibleTextModule.h"
#include "content/references/Versification.h"
#include "host/sys/DeviceFolder.h"

namespace {

constexpr std::size_t kBlockSize = 4096;  // the builder's string records

// What the benchmarks share, filled once by TheCorpus. Blocks and sizes run in parallel: entry i
// of a size list is the inflated length of block i. The other fields are of use only when ready is
// true.
struct Corpus {
    DatabaseIdentity identity{};
    std::uintmax_t moduleBytes = 0;
    std::size_t textBytes = 0;  // the verses with their NULs
    std::size_t deflatedBytes = 0;  // the same verses deflated whole at zlib's level 9
    std::vector<TextAddress> allVerses;
    std::vector<TextAddress> longestChapter;
    std::vector<std::vector<Bytef>> allBlocks, chapterBlocks;
    std::vector<uLongf> allSizes, chapterSizes;
    bool ready = false;
};

// Each block is compressed on its own, so it can be inflated without the ones before it. A text of
// 10000 bytes gives blocks of 4096, 4096 and 1808.
void Deflate(const std::string& text, std::vector<std::vector<Bytef>>* blocks, std::vector<uLongf>* sizes)
{
    for (std::size_t at = 0; at < text.size(); at += kBlockSize) {
        const std::size_t n = std::min(kBlockSize, text.size() - at);
        // compressBound is the most the output can take; compress2 then replaces size with the
        // length really written, and the block is cut to that.
        uLongf size = compressBound(n);
        std::vector<Bytef> block(size);
        compress2(block.data(), &size, reinterpret_cast<const Bytef*>(text.data() + at), n, 9);
        block.resize(size);
        blocks->push_back(std::move(block));
        sizes->push_back(static_cast<uLongf>(n));
    }
}

// What `gzip -9` makes of the text, less its header of about 18 bytes.
std::size_t DeflatedSize(const std::string& text)
{
    uLongf size = compressBound(text.size());
    std::vector<Bytef> out(size);
    compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 9);
    return size;
}

// Builds the corpus on the first call and returns the same object on later ones. Callers must
// check ready, because a failed build also returns the object, only part filled.
Corpus& TheCorpus()
{
    static Corpus corpus;
    static bool tried = false;
    if (tried)
        return corpus;
    // Set before the first early return, so a failure is reported once and not tried again by each
    // benchmark.
    tried = true;
    const char* path = std::getenv("BIBLE_BENCH_MODULE");
    if (!path) {
        std::fprintf(stderr, "module bench: set BIBLE_BENCH_MODULE to a Bible module (bench/build-kjv-module.sh)\n");
        return corpus;
    }
    // The module is opened where a device keeps it, in a device folder of its own beside it.
    const std::filesystem::path file = std::filesystem::absolute(path);
    const std::filesystem::path root = file.parent_path() / "bench-device";
    const std::filesystem::path folder = root / "My Documents" / "Orvane";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // With update_existing the file is copied again only when it is newer than the copy, so
    // repeated runs reuse the folder.
    std::filesystem::copy_file(file, folder / file.filename(), std::filesystem::copy_options::update_existing, error);
    host::sys::SetDeviceRoot(root);
    corpus.identity.type = corpus.identity.creator = 1;
    SetIdentityPath(&corpus.identity, ("\\My Documents\\Orvane\\" + file.filename().string()).c_str());
    // The path has to be in the identity before this call, which looks the file up by it and fills
    // in the type and creator that Open is then given.
    DmDatabaseInfo(0, corpus.identity.path, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, &corpus.identity.type, &corpus.identity.creator);
    // This module serves only to collect the texts and addresses and is closed on return. The
    // benchmarks open the same file again and use the saved addresses there, which hold only for
    // this file.
    CBibleTextModule module;
    Versification versification;
    if (!module.Open(&corpus.identity, 0, 0) || !versification.IsLoaded()) {
        std::fprintf(stderr, "module bench: %s does not open (status %u)\n", path, module.Status());
        return corpus;
    }
    std::string all, chapter;
    std::uint16_t bestBook = 0, bestChapter = 0, bestCount = 0;
    // The strict comparison keeps the first of several chapters with the same number of verses.
    for (std::uint16_t b = 0; b < kBookCount; ++b)
        for (std::uint16_t c = 0; c < versification.ChaptersInBook(b); ++c)
            if (versification.VersesInChapter(b, c) > bestCount) {
                bestCount = versification.VersesInChapter(b, c);
                bestBook = b;
                bestChapter = c;
            }
    const VerseIndex chapterStart = versification.VerseIndex(bestBook, bestChapter, 0);
    for (std::uint32_t index = 0; index < kVerseCount; ++index) {
        const SectionPosition at = versification.SectionOfVerse(static_cast<VerseIndex>(index));
        const TextAddress address = module.Text().VerseTextAddress({at.section, at.verseInSection});
        // A verse with no address or no text is skipped before anything is stored, so the address
        // lists hold only verses that have decompressed once, and they match the text given to
        // zlib.
        char* text = IsNoAddress(address) ? nullptr : module.Text().Decompress(address);
        if (!text)
            continue;
        // The length is passed explicitly because a string made from the pointer alone would stop
        // before the NUL. Both sides of the comparison then produce the same bytes.
        const std::string verse(text, MemBlockSize(text));  // with its NUL, as stored
        MemBlockFree(text);
        corpus.allVerses.push_back(address);
        all += verse;
        // The chapter is the half-open run of bestCount indexes from chapterStart: with 176
        // verses, the last one taken is chapterStart + 175.
        if (index >= chapterStart && index < std::uint32_t(chapterStart) + bestCount) {
            corpus.longestChapter.push_back(address);
            chapter += verse;
        }
    }
    corpus.moduleBytes = std::filesystem::file_size(file, error);
    corpus.textBytes = all.size();
    corpus.deflatedBytes = DeflatedSize(all);
    // The verses are joined before they are cut, so a block can begin or end in the middle of a
    // verse.
    Deflate(all, &corpus.allBlocks, &corpus.allSizes);
    Deflate(chapter, &corpus.chapterBlocks, &corpus.chapterSizes);
    std::fprintf(stderr, "module bench: %zu verses, %zu bytes; longest chapter %u verses, %zu bytes\n",
                 corpus.allVerses.size(), all.size(), bestCount, chapter.size());
    // Set last, so that ready means every field above is filled.
    corpus.ready = true;
    return corpus;
}

// Each verse gets a block of its own that is freed at once, so the time includes the allocation as
// well as the decompression.
void DecompressVerses(CBibleTextModule& module, const std::vector<TextAddress>& verses)
{
    for (const TextAddress& address : verses) {
        char* text = module.Text().Decompress(address);
        benchmark::DoNotOptimize(text);
        MemBlockFree(text);
    }
}

void InflateBlocks(const std::vector<std::vector<Bytef>>& blocks, const std::vector<uLongf>& sizes)
{
    // One buffer serves every block, since none inflates to more than kBlockSize; unlike the
    // verses, the blocks cost no allocation each.
    std::vector<Bytef> out(kBlockSize);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // uncompress takes the room available and writes back the length produced, so it gets a
        // copy and the shared size list stays as it was.
        uLongf size = sizes[i];
        uncompress(out.data(), &size, blocks[i].data(), blocks[i].size());
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_OpenModule(benchmark::State& state)
{
    // Fetched before the timed loop, so that building the corpus is not measured, whichever
    // benchmark runs first.
    Corpus& corpus = TheCorpus();
    if (!corpus.ready)
        return state.SkipWithError("no module");
    for (auto _ : state) {
        // The module is made and destroyed inside the loop, so the figure covers closing as well
        // as opening.
        CBibleTextModule module;
        benchmark::DoNotOptimize(module.Open(&corpus.identity, 0, 0));
    }
}

void BM_DecompressLongestChapter(benchmark::State& state)
{
    Corpus& corpus = TheCorpus();
    CBibleTextModule module;
    // The module is opened once, ahead of the loop; only the decompression is timed.
    if (!corpus.ready || !module.Open(&corpus.identity, 0, 0))
        return state.SkipWithError("no module");
    for (auto _ : state)
        DecompressVerses(module, corpus.longestChapter);
}

void BM_InflateLongestChapter(benchmark::State& state)
{
    Corpus& corpus = TheCorpus();
    if (!corpus.ready)
        return state.SkipWithError("no module");
    for (auto _ : state)
        InflateBlocks(corpus.chapterBlocks, corpus.chapterSizes);
}

void BM_DecompressWholeBible(benchmark::State& state)
{
    Corpus& corpus = TheCorpus();
    CBibleTextModule module;
    if (!corpus.ready || !module.Open(&corpus.identity, 0, 0))
        return state.SkipWithError("no module");
    for (auto _ : state)
        DecompressVerses(module, corpus.allVerses);
}

void BM_InflateWholeBible(benchmark::State& state)
{
    Corpus& corpus = TheCorpus();
    if (!corpus.ready)
        return state.SkipWithError("no module");
    for (auto _ : state)
        InflateBlocks(corpus.allBlocks, corpus.allSizes);
}

BENCHMARK(BM_OpenModule)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecompressLongestChapter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InflateLongestChapter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecompressWholeBible)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateWholeBible)->Unit(benchmark::kMillisecond);

// The ratios the targets are stated in, each timed once more in alternating rounds beside
// its peer (medians).
void PrintRatios()
{
    Corpus& corpus = TheCorpus();
    CBibleTextModule module;
    if (!corpus.ready || !module.Open(&corpus.identity, 0, 0))
        return;
    // An odd number of rounds has a single middle one, so the median is a time really measured.
    constexpr int kRounds = 21;
    auto nothing = [] {};
    const auto [whole, inflate] = AlternatingMedians(
        kRounds, nothing, [&] { DecompressVerses(module, corpus.allVerses); },
        [&] { InflateBlocks(corpus.allBlocks, corpus.allSizes); });
    // The open is too short to time alone: 100 of them a round, beside 100 chapters.
    const auto [open, chapter] = AlternatingMedians(
        kRounds, nothing,
        [&] {
            // Both sides repeat 100 times, so the factor cancels and the ratio is that of one open
            // to one chapter.
            for (int i = 0; i < 100; ++i) {
                CBibleTextModule other;
                other.Open(&corpus.identity, 0, 0);
            }
        },
        [&] {
            for (int i = 0; i < 100; ++i)
                DecompressVerses(module, corpus.longestChapter);
        });
    // The medians are in seconds, and 1e3 turns them into milliseconds. 40 ms against 100 ms
    // prints 0.400, which meets the target.
    std::printf("whole text: decompression / zlib inflate = %.3f (target <= 0.45; %.2f ms / %.2f ms)\n",
                whole / inflate, whole * 1e3, inflate * 1e3);
    std::printf("open / longest chapter decompression = %.3f (target <= 0.5)\n", open / chapter);
    // The text is counted with a NUL for each verse. A module of 1.5 million bytes for 5 million
    // of text gives 0.300.
    std::printf("module / its verse text = %.3f (target <= 0.330)\n",
                double(corpus.moduleBytes) / double(corpus.textBytes));
    std::printf("module / its verse text deflated at level 9 = %.3f (target <= 1)\n",
                double(corpus.moduleBytes) / double(corpus.deflatedBytes));
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, PrintRatios); }
