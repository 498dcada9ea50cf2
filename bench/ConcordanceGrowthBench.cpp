// How the concordance's costs grow with the corpus: the same queries searched over every Bible
// of a device, on devices of more and more Bibles (bench/build-growth-corpora.sh makes ones of
// 1, 3 and 10), with the memory the open modules hold and the scans of the device that the
// reader makes. Each figure is printed per device, then as a multiple of the first device's
// and of the one before's.
//   concordance_growth_bench [--benchmark_repetitions=ROUNDS] ROOT...
// ROOT: a device root whose "My Documents/Orvane/" holds Bibles, each with its concordance
// and maybe its Strong's concordance. Times are medians of the rounds (default 11), with the
// files in the page cache.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchFlags.h"
#include "BenchMedian.h"
#include "BenchMemory.h"
#include "BenchModuleFile.h"
#include "BenchScanHost.h"
#include "PAL/system/MemBlock.h"
#include "content/databases/DatabaseScanner.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/ConcordanceModule.h"
#include "content/references/Versification.h"
#include "host/sys/DeviceFolder.h"
#include "host/sys/IdleViews.h"
#include "study/concordance/ConcordanceSearch.h"
#include "study/concordance/SearchRange.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kBibleCreator = 0x56414461;        // 'VADa'
constexpr std::uint32_t kConcordanceCreator = 0x5A454C63;  // 'ZELc'
constexpr std::uint32_t kPatternCreator = 0x5A454C3F;      // 'ZEL?', as the reader scans
constexpr char kFolder[] = "My Documents/Orvane";

// Each query in the two languages of the corpora's texts.
struct Query {
    const char* name;
    const char* english;
    const char* spanish;
};
const Query kQueries[] = {
    {"word", "light", "luz"},
    {"common word", "and", "y"},
    {"AND", "the earth", "la tierra"},
    {"phrase", "\"and the earth\"", "\"y la tierra\""},
    {"Strong's number", "H430", "H430"},
};
constexpr std::size_t kQueryCount = sizeof kQueries / sizeof *kQueries;

double Milliseconds(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Bible {
    CBibleTextModule text;
    CConcordanceModule words;
    CConcordanceModule numbers;
    bool hasNumbers = false;
    bool spanish = false;
};

// A Bible's concordances have its type's first three letters (KJVB: KJVC, KJVS).
std::uint32_t Stem(std::uint32_t type) { return type & 0xFFFFFF00u; }

// Every Bible of the device's folder with its concordances; the files' bytes added up.
std::vector<std::unique_ptr<Bible>> OpenBibles(const fs::path& root, std::uintmax_t* fileBytes)
{
    std::map<std::uint32_t, DatabaseIdentity> bibles, concordances;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(root / kFolder))
        if (entry.path().extension() == ".pdb")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        DatabaseIdentity identity;
        const std::string devicePath = std::string("\\My Documents\\Orvane\\") + file.filename().string();
        if (!IdentifyModuleFile(devicePath.c_str(), &identity))
            continue;
        if (identity.creator == kBibleCreator && identity.type != kDatabaseListType)
            bibles[identity.type] = identity;
        else if (identity.creator == kConcordanceCreator)
            concordances[identity.type] = identity;
        else
            continue;
        *fileBytes += fs::file_size(file);
    }
    std::vector<std::unique_ptr<Bible>> opened;
    for (auto& [type, identity] : bibles) {
        auto bible = std::make_unique<Bible>();
        auto words = concordances.find(Stem(type) | 'C');
        if (!bible->text.Open(&identity, 0, 0) || words == concordances.end() ||
            !bible->words.Open(&words->second, 0, 0)) {
            std::fprintf(stderr, "concordance_growth_bench: %s is left out: it has no concordance, or a module does not open\n",
                         identity.path);
            continue;
        }
        if (auto numbers = concordances.find(Stem(type) | 'S'); numbers != concordances.end())
            bible->hasNumbers = bible->numbers.Open(&numbers->second, 0, 0);
        // A concordance without "the" is of the Spanish text.
        u32 entry = 0;
        bible->spanish = !bible->words.Words().Find("the", &entry);
        opened.push_back(std::move(bible));
    }
    return opened;
}

// The verses the query finds in the Bible, as the concordance form lists them.
u32 Search(Bible& bible, const Versification& versification, const SearchRange& range, const Query& query)
{
    SearchContext context;
    context.concordance = &bible.words;
    context.strongsConcordance = bible.hasNumbers ? &bible.numbers : nullptr;
    context.versification = &versification;
    context.bible = &bible.text;
    context.range = &range;
    SearchTermList positive;
    VerseList found = nullptr;
    EvaluateSearchExpression(context, bible.spanish ? query.spanish : query.english, &positive, &found);
    found = FilterVersesByPhrases(context, found, &positive);
    const u32 verses = VerseCount(found);
    MemBlockFree(found);
    return verses;
}

struct Corpus {
    std::size_t bibles = 0;
    std::uintmax_t fileBytes = 0;
    double startScanMs = 0, rescanMs = 0;  // a fresh scanner, as at the reader's start; the same again
    std::uint16_t entered = 0;
    double openMs = 0;
    long long peakBytes = 0, fileResidentBytes = 0, anonymousBytes = 0;
    double queryUs[kQueryCount] = {};
    u32 found[kQueryCount] = {};
};

// The reader's scan of the device: at its start, with a scanner that knows no file yet and
// the database list of its last run, then a rescan with nothing changed.
bool ScanDevice(int rounds, Corpus* corpus)
{
    BenchScanHost host;
    if (!host.catalogue.Load() || !host.list.Open(kDatabaseListType, kDatabaseListCreator, kDatabaseListName))
        return false;
    g_pDatabaseScanHost = &host;
    DatabaseIdentity pattern{};
    pattern.creator = kPatternCreator;
    const std::uint32_t* kinds = host.catalogue.CreatorTypeList();
    // The list as a run of the reader on this device leaves it.
    DatabaseScanner lastRun;
    lastRun.Rescan(kScanMatchCreator, &pattern, kinds);
    std::vector<double> starts, rescans;
    for (int r = 0; r < rounds; ++r) {
        DatabaseScanner scanner;
        starts.push_back(Milliseconds([&] { corpus->entered = scanner.Rescan(kScanMatchCreator, &pattern, kinds); }));
        rescans.push_back(Milliseconds([&] { scanner.Rescan(kScanMatchCreator, &pattern, kinds); }));
    }
    g_pDatabaseScanHost = nullptr;
    host.list.Close();
    corpus->startScanMs = Median(starts);
    corpus->rescanMs = Median(rescans);
    return true;
}

bool MeasureCorpus(const fs::path& root, const Versification& versification, int rounds, Corpus* corpus)
{
    host::sys::SetDeviceRoot(root);
    if (!ScanDevice(rounds, corpus))
        return false;
    // The views the scan and the device before left mapped would count in the baseline, or be
    // taken over by the modules' opens without their pages counting.
    host::sys::testing::UnmapIdleViews();
    const bool peakReset = ResetPeak();
    const long long before = peakReset ? StatusBytes("VmRSS") : StatusBytes("VmHWM");
    const long long fileBefore = StatusBytes("RssFile"), anonymousBefore = StatusBytes("RssAnon");
    SearchRange everything;
    {
        std::vector<std::unique_ptr<Bible>> bibles;
        corpus->openMs = Milliseconds([&] { bibles = OpenBibles(root, &corpus->fileBytes); });
        corpus->bibles = bibles.size();
        if (bibles.empty())
            return false;
        for (std::size_t q = 0; q < kQueryCount; ++q) {
            std::vector<double> samples;
            for (int r = 0; r < rounds; ++r) {
                u32 found = 0;
                samples.push_back(1000 * Milliseconds([&] {
                    for (auto& bible : bibles)
                        found += Search(*bible, versification, everything, kQueries[q]);
                }));
                corpus->found[q] = found;
            }
            corpus->queryUs[q] = Median(samples);
        }
        corpus->fileResidentBytes = StatusBytes("RssFile") - fileBefore;
        corpus->anonymousBytes = StatusBytes("RssAnon") - anonymousBefore;
    }
    corpus->peakBytes = StatusBytes("VmHWM") - before;
    return true;
}

void PrintRow(const char* what, const std::vector<Corpus>& corpora, const std::function<double(const Corpus&)>& value,
              const char* format)
{
    std::printf("%-28s", what);
    for (const Corpus& corpus : corpora)
        std::printf(format, value(corpus));
    auto ratio = [&](std::size_t of, std::size_t to) {
        const double base = value(corpora[to]);
        if (base > 0)
            std::printf(" %8.2fx", value(corpora[of]) / base);
        else
            std::printf(" %9s", "-");
    };
    for (std::size_t i = 1; i < corpora.size(); ++i)
        ratio(i, 0);
    for (std::size_t i = 2; i < corpora.size(); ++i)
        ratio(i, i - 1);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    BenchOptions options;
    if (!InitializeBench(&argc, argv, &options))
        return 2;
    if (argc < 2) {
        std::fprintf(stderr, "usage: concordance_growth_bench [--benchmark_repetitions=ROUNDS] ROOT...\n");
        return 2;
    }
    const int rounds = options.repetitions > 0 ? options.repetitions : 11;
    Versification versification;
    if (!versification.IsLoaded()) {
        std::fprintf(stderr, "concordance_growth_bench: no versification\n");
        return 2;
    }
    std::vector<Corpus> corpora;
    for (int i = 1; i < argc; ++i) {
        Corpus corpus;
        if (!MeasureCorpus(argv[i], versification, rounds, &corpus)) {
            std::fprintf(stderr, "concordance_growth_bench: no Bible with its concordance under %s\n", argv[i]);
            return 2;
        }
        corpora.push_back(corpus);
    }
    const double versesPerBible = versification.VersesInSection(0) + versification.VersesInSection(1);

    std::printf("%-28s", "");
    for (const Corpus& corpus : corpora)
        std::printf(" %6zu Bibles", corpus.bibles);
    for (std::size_t i = 1; i < corpora.size(); ++i)
        std::printf(" %9s", (std::to_string(corpora[i].bibles) + "/" + std::to_string(corpora[0].bibles)).c_str());
    for (std::size_t i = 2; i < corpora.size(); ++i)
        std::printf(" %9s",
                    (std::to_string(corpora[i].bibles) + "/" + std::to_string(corpora[i - 1].bibles)).c_str());
    std::printf("\n");
    PrintRow("verses indexed", corpora, [&](const Corpus& c) { return double(c.bibles) * versesPerBible; }, " %13.0f");
    PrintRow("module files, MB", corpora, [](const Corpus& c) { return double(c.fileBytes) / 1e6; }, " %13.1f");
    PrintRow("modules entered by the scan", corpora, [](const Corpus& c) { return double(c.entered); }, " %13.0f");
    PrintRow("scan at the start, ms", corpora, [](const Corpus& c) { return c.startScanMs; }, " %13.3f");
    PrintRow("rescan, nothing changed, ms", corpora, [](const Corpus& c) { return c.rescanMs; }, " %13.3f");
    PrintRow("open every module, ms", corpora, [](const Corpus& c) { return c.openMs; }, " %13.3f");
    for (std::size_t q = 0; q < kQueryCount; ++q) {
        const std::string name = std::string(kQueries[q].name) + ", us";
        PrintRow(name.c_str(), corpora, [q](const Corpus& c) { return c.queryUs[q]; }, " %13.1f");
        PrintRow("  verses found", corpora, [q](const Corpus& c) { return double(c.found[q]); }, " %13.0f");
    }
    PrintRow("all queries, us per 1000 verses", corpora,
             [&](const Corpus& c) {
                 double sum = 0;
                 for (double us : c.queryUs)
                     sum += us;
                 return sum / (double(c.bibles) * versesPerBible / 1000);
             },
             " %13.2f");
    PrintRow("peak resident growth, kB", corpora, [](const Corpus& c) { return double(c.peakBytes) / 1024; }, " %13.0f");
    PrintRow("  mapped from files, kB", corpora, [](const Corpus& c) { return double(c.fileResidentBytes) / 1024; },
             " %13.0f");
    PrintRow("  anonymous, kB", corpora, [](const Corpus& c) { return double(c.anonymousBytes) / 1024; }, " %13.0f");
    return 0;
}
