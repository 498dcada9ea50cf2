// The installer's two long jobs over 200 module files (400 MB in all), each beside the plain
// command that does the same work: the scan for embedded descriptions beside `cat` of the files
// to /dev/null, and the copy onto a fresh device folder beside `cp` of the files followed by
// `sync`, each in alternating rounds (medians). Then many small files: 1,000 and 10,000 files of
// 2 KB into one device folder, each count beside `cp -r` of the same files followed by `sync`,
// and the copy's growth with the count (ratio <= 12 for ten times the files). Run it without
// BIBLE_SYNC_FILES=0: the copy's waits for the disk are what it measures.
// Usage: setup_install_bench [WORK_DIR [ROUNDS]]  (default: a folder under /tmp, removed
// afterwards; 5 rounds)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BenchFlags.h"
#include "BenchMedian.h"
#include "host/rapi/Rapi.h"
#include "host/sys/DeviceFolder.h"
#include "setup/catalogue/Catalogue.h"
#include "setup/device/DeviceCopy.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFiles = 200;
constexpr std::size_t kFileSize = 2'000'000;

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

struct SmallFiles {
    int count;
    double copy;  // seconds, median; negative when a round did not copy every file
    double cp;
};

// `count` files of 2 KB copied from a folder of their own into a fresh device folder as the
// copy page copies them (one batch), beside `cp -r` of the same folder followed by `sync`.
SmallFiles SmallFilesBesideCp(const fs::path& work, int count, int rounds)
{
    const fs::path source = work / "small", device = work / "device", plain = work / "plain";
    fs::remove_all(source);
    fs::create_directories(source);
    const std::string bytes(2048, 'm');
    for (int i = 0; i < count; ++i)
        std::ofstream(source / ("small" + std::to_string(i) + ".pdb"), std::ios::binary).write(bytes.data(), bytes.size());
    bool whole = true;
    auto copy = [&] {
        DeviceCopyBatch batch;
        for (int i = 0; i < count; ++i) {
            const std::string file = "small" + std::to_string(i) + ".pdb";
            if (!batch.Add(source.string() + "/", file, DatabaseDestination("My Documents", "", file), nullptr, nullptr))
                break;
        }
        batch.Commit();
        whole = whole && batch.Committed() == static_cast<std::size_t>(count);
    };
    auto fresh = [&] {
        fs::remove_all(device / "My Documents");
        fs::remove_all(plain);
        CeCreateDirectory(u"\\My Documents", nullptr);
        fs::create_directories(plain);
        Shell("sync");
    };
    const auto [ours, theirs] =
        AlternatingMedians(rounds, fresh, copy, [&] { Shell("cp -r '" + source.string() + "' '" + plain.string() + "/' && sync"); });
    fs::remove_all(source);
    return {count, whole ? ours : -1, theirs};
}

}  // namespace

int main(int argc, char** argv)
{
    if (!InitializeBench(&argc, argv))
        return 2;
    fs::path work = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "setup_install_bench";
    fs::remove_all(work);
    fs::path source = work / "installer", device = work / "device", plain = work / "plain";
    fs::create_directories(source);
    fs::create_directories(plain);
    // Module-like bytes with the description at the very end, so that the scan reads every byte.
    std::mt19937 random(7);
    std::string bytes(kFileSize, '\0');
    for (int i = 0; i < kFiles; ++i) {
        for (char& c : bytes)
            c = static_cast<char>(random());
        std::string tail = "<setupxmldata><database name=\"Module " + std::to_string(i) + "\"/></setupxmldata>";
        bytes.replace(bytes.size() - tail.size(), tail.size(), tail);
        std::ofstream(source / ("module" + std::to_string(i) + ".pdb"), std::ios::binary).write(bytes.data(), bytes.size());
    }
    const std::string quoted = "'" + source.string() + "'";
    Shell("cat " + quoted + "/*.pdb > /dev/null");  // both runs start from a warm cache

    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    Catalogue catalogue;
    auto scanAll = [&] {
        Catalogue candidates;
        catalogue.clear();
        FindDatabaseFiles(source.string(), catalogue, &candidates);
        for (SetupComponent& candidate : candidates)
            if (ParseEmbeddedSetupData(candidate.SourcePath(), nullptr, nullptr, &candidate))
                catalogue.push_back(candidate);
    };
    const auto [scan, cat] =
        AlternatingMedians(rounds, [] {}, scanAll, [&] { Shell("cat " + quoted + "/*.pdb > /dev/null"); });

    host::sys::SetDeviceRoot(device);
    RAPIINIT init{sizeof(RAPIINIT), nullptr, E_FAIL};
    CeRapiInitEx(&init);
    std::size_t copied = 0;
    // The copy as the installer's copy page makes it: one batch, committed every so many bytes.
    auto copyAll = [&] {
        DeviceCopyBatch batch;
        for (const SetupComponent& record : catalogue)
            if (!batch.Add(record.SourcePath(), DatabaseDestination("My Documents", "", record.file), nullptr,
                           nullptr) ||
                (batch.PendingBytes() >= kDeviceCopyCommitBytes && !batch.Commit()))
                break;
        batch.Commit();
        copied = batch.Committed();
    };
    auto freshFolders = [&] {
        fs::remove_all(plain);
        fs::remove_all(device / "My Documents");
        fs::create_directories(plain);
        Shell("sync");  // neither starts behind the other's writes
    };
    const auto [copy, cp] = AlternatingMedians(rounds, freshFolders, copyAll, [&] {
        Shell("cp " + quoted + "/*.pdb '" + plain.string() + "' && sync");
    });
    const SmallFiles many[] = {SmallFilesBesideCp(work, 1000, rounds), SmallFilesBesideCp(work, 10000, rounds)};
    CeRapiUninit();
    const double growth = many[1].copy / many[0].copy;

    std::printf("scan: %zu files described, median of %d rounds %.3f s; cat: %.3f s; ratio %.2f (target <= 1.5)\n",
                catalogue.size(), rounds, scan, cat, scan / cat);
    std::printf("copy: %zu files, median of %d rounds %.3f s; cp + sync: %.3f s; ratio %.2f (target <= 1.2)\n", copied,
                rounds, copy, cp, copy / cp);
    for (const SmallFiles& small : many)
        std::printf("copy: %d files of 2 KB, median of %d rounds %.3f s; cp -r + sync: %.3f s; ratio %.2f (target <= 1.2)\n",
                    small.count, rounds, small.copy, small.cp, small.copy / small.cp);
    std::printf("growth: 10000 files of 2 KB / 1000 files: ratio %.1f (target <= 12, linear)\n", growth);
    if (argc <= 1)
        fs::remove_all(work);
    const bool whole = many[0].copy > 0 && many[1].copy > 0;
    return catalogue.size() == kFiles && copied == kFiles && whole ? 0 : 1;
}
