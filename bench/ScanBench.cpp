// The database scan over a device of 200 or 1000 small modules, in main memory and on two
// storage cards: the first scan into an empty database list, a rescan with nothing changed
// and a rescan after one module file changed. A rescan of the 1000 unchanged is held to at
// most twice a plain listing with a stat of every entry of the same folders, the two timed in
// alternating rounds of one run (medians), with the status calls each makes of the module
// files. The rescan asks the file system no more than the listing does (a status call of each
// entry, relative to its open folder, and the folders' reads); what it takes beyond the
// listing is its own work on each entry: the file found in the database list, its kind in the
// catalogue and its stamp compared. That work is about what the listing costs, so the ratio
// stands near 2 and moves with what else the machine runs.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "BenchFileCalls.h"
#include "BenchFlags.h"
#include "BenchMedian.h"
#include "BenchScanHost.h"
#include "content/databases/CatalogueRecords.h"
#include "content/databases/DatabaseScanner.h"
#include "host/sys/DeviceFolder.h"
#include "tools/mkmodule/BibleModuleWriter.h"
#include "tools/mkmodule/CatalogueBible.h"

namespace {

constexpr int kModuleCounts[] = {200, 1000};
constexpr std::uint16_t kModuleVersion = 100;
constexpr std::uint32_t kPatternCreator = FourCharCode("ZEL?");
const char* const kFolders[] = {"My Documents/Orvane", "My Documents/Orvane/More", "Storage Card/Orvane",
                                "SD Card/Orvane"};

struct Device {
    int moduleCount = 0;
    std::filesystem::path root;
    BenchScanHost host;
    DatabaseScanner scanner;
    bool ready = false;
    bool catalogueLoaded = false;  // once for every device the run makes
};

// Every creator and module type the catalogue's scan list names, in its order.
std::vector<std::pair<std::uint32_t, std::uint32_t>> KnownKinds(const std::uint32_t* list)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> kinds;
    while (*list != 0) {
        const std::uint32_t creator = *list++;
        for (; *list != 0; ++list)
            if (*list != kApplicationType)
                kinds.emplace_back(creator, *list);
        ++list;
    }
    return kinds;
}

ByteString Text(const std::string& text) { return ByteString(text.begin(), text.end()); }

// A small Bible-layout module of that kind; the scan reads no more than its header.
bool WriteModule(const std::filesystem::path& file, std::uint32_t creator, std::uint32_t type, int number,
                 std::uint16_t version = kModuleVersion)
{
    BibleModuleInput input;
    input.name = "Bench module " + std::to_string(number);
    input.creator = creator;
    input.type = type;
    input.version = version;
    UseEnglishBookNames(&input);
    input.books = {1};
    input.sections[0] = {Text("In the beginning was the word of module " + std::to_string(number) + "."),
                         Text("And the word was with the scan, and the scan was quick.")};
    PdbContents contents;
    BibleModuleReport report;
    std::string error;
    if (!BuildBibleModule(input, CompressorOptions{}, &contents, &report, &error)) {
        std::fprintf(stderr, "scan bench: %s\n", error.c_str());
        return false;
    }
    return WritePdbFile(file, contents);
}

std::filesystem::path ModuleFile(const Device& device, int number)
{
    return device.root / kFolders[number % 4] / ("module" + std::to_string(number) + ".pdb");
}

// Module i goes to folder i % 4; past the catalogue's kinds the modules are second copies
// of the first ones, as a device that holds a module twice.
bool MakeDevice(Device& device, int moduleCount)
{
    device.moduleCount = moduleCount;
    std::string pattern = (std::filesystem::temp_directory_path() / "scanbench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return false;
    device.root = pattern;
    host::sys::SetDeviceRoot(device.root);
    if (!host::sys::AddStorageCard(u"Storage Card") || !host::sys::AddStorageCard(u"SD Card"))
        return false;
    if (!device.catalogueLoaded) {
        if (!device.host.catalogue.Load())
            return false;
        device.catalogueLoaded = true;
    }
    const auto kinds = KnownKinds(device.host.catalogue.CreatorTypeList());
    std::error_code error;
    for (const char* folder : kFolders)
        std::filesystem::create_directories(device.root / folder, error);
    // Installed a day ago, as modules on a device are: a file written a moment before a scan
    // is always read again.
    const auto installed = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    for (int i = 0; i < moduleCount; ++i) {
        const auto& [creator, type] = kinds[static_cast<std::size_t>(i) % kinds.size()];
        if (!WriteModule(ModuleFile(device, i), creator, type, i))
            return false;
        std::filesystem::last_write_time(ModuleFile(device, i), installed, error);
    }
    if (!device.host.list.Open(kDatabaseListType, kDatabaseListCreator, kDatabaseListName))
        return false;
    g_pDatabaseScanHost = &device.host;
    std::fprintf(stderr, "scan bench: %d modules of %zu kinds under %s\n", moduleCount, kinds.size(),
                 device.root.c_str());
    return true;
}

// Closed before the host's own statics go: the list is written back at close.
void RemoveDevice(Device& device)
{
    g_pDatabaseScanHost = nullptr;
    device.host.list.Close();
    std::error_code error;
    if (!device.root.empty())
        std::filesystem::remove_all(device.root, error);
    device.root.clear();
    device.ready = false;
}

Device& DeviceStore()
{
    static Device device;
    return device;
}

// One device at a time: the device root and the scan host are process-wide.
Device& TheDevice(int moduleCount)
{
    Device& device = DeviceStore();
    if (device.moduleCount != moduleCount) {
        RemoveDevice(device);
        device.ready = MakeDevice(device, moduleCount);
        if (!device.ready)
            std::fprintf(stderr, "scan bench: the device could not be made\n");
    }
    return device;
}

std::uint16_t Rescan(Device& device)
{
    DatabaseIdentity pattern{};
    pattern.creator = kPatternCreator;
    return device.scanner.Rescan(kScanMatchCreator, &pattern, device.host.catalogue.CreatorTypeList());
}

void EmptyList(DatabaseList& list)
{
    while (list.GetCount() > 0 && list.Delete(0)) {
    }
}

void BM_FirstScan(benchmark::State& state)
{
    Device& device = TheDevice(static_cast<int>(state.range(0)));
    if (!device.ready)
        return state.SkipWithError("no device");
    std::uint16_t entered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EmptyList(device.host.list);
        state.ResumeTiming();
        entered = Rescan(device);
    }
    state.counters["entered"] = entered;
    state.counters["listed"] = device.host.list.GetCount();
}

void BM_RescanUnchanged(benchmark::State& state)
{
    Device& device = TheDevice(static_cast<int>(state.range(0)));
    if (!device.ready)
        return state.SkipWithError("no device");
    std::uint16_t entered = Rescan(device);
    for (auto _ : state)
        entered = Rescan(device);
    state.counters["entered"] = entered;
    state.counters["listed"] = device.host.list.GetCount();
}

// One module rewritten with another version before each scan, as an update copied over it.
void BM_RescanOneChanged(benchmark::State& state)
{
    Device& device = TheDevice(static_cast<int>(state.range(0)));
    if (!device.ready)
        return state.SkipWithError("no device");
    const auto kinds = KnownKinds(device.host.catalogue.CreatorTypeList());
    const auto& [creator, type] = kinds[0];
    std::uint16_t entered = Rescan(device);
    std::uint16_t version = kModuleVersion;
    for (auto _ : state) {
        state.PauseTiming();
        version = version == kModuleVersion ? kModuleVersion + 1 : kModuleVersion;
        if (!WriteModule(ModuleFile(device, 0), creator, type, 0, version))
            return state.SkipWithError("the module could not be rewritten");
        state.ResumeTiming();
        entered = Rescan(device);
    }
    state.counters["entered"] = entered;
    state.counters["listed"] = device.host.list.GetCount();
}

// In the order of the device sizes, so that each device is made once.
BENCHMARK(BM_FirstScan)->Arg(kModuleCounts[0])->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RescanUnchanged)->Arg(kModuleCounts[0])->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RescanOneChanged)->Arg(kModuleCounts[0])->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstScan)->Arg(kModuleCounts[1])->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RescanUnchanged)->Arg(kModuleCounts[1])->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RescanOneChanged)->Arg(kModuleCounts[1])->Unit(benchmark::kMillisecond);

// What `ls -lR` does: every entry of the folder and its subfolders listed and stat-ed.
std::size_t ListAndStat(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    std::size_t entries = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            continue;
        ++entries;
        if (S_ISDIR(info.st_mode))
            entries += ListAndStat(path);
    }
    ::closedir(dir);
    return entries;
}

// The rescan of the larger device beside a listing with stat of its folders, alternating.
void PrintTarget(int moduleCount)
{
    Device& device = TheDevice(moduleCount);
    if (!device.ready)
        return;
    Rescan(device);
    std::size_t listed = 0;
    std::uint16_t entered = 0;
    auto rescanAll = [&] { entered = Rescan(device); };
    auto listAll = [&] {
        listed = 0;
        for (const char* card : {"My Documents/Orvane", "Storage Card/Orvane", "SD Card/Orvane"})
            listed += ListAndStat((device.root / card).string());
    };
    const auto [rescan, listing] = AlternatingMedians(21, [] {}, rescanAll, listAll);
    // The calls each makes of one module file, counted as the system sees them.
    const std::string oneFile = ModuleFile(device, 1).filename().string();
    bench_files::CountCallsReaching({oneFile});
    rescanAll();
    const bench_files::CallCounts rescanCalls = bench_files::CountedCalls()[0];
    bench_files::CountCallsReaching({oneFile});
    listAll();
    const bench_files::CallCounts listingCalls = bench_files::CountedCalls()[0];
    bench_files::CountCallsReaching({});
    std::printf("rescan of %d unchanged module files: %.2f ms, %u entered; listing with stat of the same folders "
                "(%zu entries): %.2f ms; rescan / listing = %.2f (target <= 2); calls of a module file: rescan "
                "%zu status, %zu opens, listing %zu status, %zu opens\n",
                moduleCount, rescan * 1000, entered, listed, listing * 1000, rescan / listing, rescanCalls.stats,
                rescanCalls.opens, listingCalls.stats, listingCalls.opens);
}

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        PrintTarget(kModuleCounts[1]);
        RemoveDevice(DeviceStore());
    });
}
