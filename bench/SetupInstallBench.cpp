// The installer's two long jobs over 200 module files (400 MB in all), each beside the plain
// command that does the same work: the scan for embedded descriptions beside `cat` of the files
// to /dev/null, and the copy onto a fresh device folder beside `cp` of the files followed by
// `sync`, each in alternating rounds (medians). Then the copy's growth with the number of files:
// 1,000 and 10,000 files of 2 KB into one device folder, whose times must grow as the count
// does (ratio <= 12 for ten times the files). Run it without BIBLE_SYNC_FILES=0: the copy's
// waits for the disk are what it measures.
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

// Seconds to copy `count` files of 2 KB from `source` into a fresh device folder, as the copy
// page does: one batch.
double SmallFilesCopy(const fs::path& source, const fs::path& device, int count)
{
    fs::remove_all(source);
    fs::create_directories(source);
    const std::string bytes(2048, 'm');
    for (int i = 0; i < count; ++i)
        std::ofstream(source / ("small" + std::to_string(i) + ".pdb"), std::ios::binary).write(bytes.data(), bytes.size());
    fs::remove_all(device / "My Documents");
    CeCreateDirectory(u"\\My Documents", nullptr);
    Shell("sync");
    std::size_t copied = 0;
    double seconds = SecondsOf([&] {
        DeviceCopyBatch batch;
        for (int i = 0; i < count; ++i) {
            const std::string file = "small" + std::to_string(i) + ".pdb";
            if (!batch.Add(source.string() + "/", file, DatabaseDestination("My Documents", "", file), nullptr, nullptr))
                break;
        }
        batch.Commit();
        copied = batch.Committed();
    });
    return copied == static_cast<std::size_t>(count) ? seconds : -1;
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
    // The growth with the number of files, in alternating rounds of the two counts.
    std::vector<double> thousand, tenThousand;
    for (int round = 0; round < std::min(rounds, 3); ++round) {
        const bool smallFirst = round % 2 == 0;
        (smallFirst ? thousand : tenThousand).push_back(SmallFilesCopy(work / "small", device, smallFirst ? 1000 : 10000));
        (smallFirst ? tenThousand : thousand).push_back(SmallFilesCopy(work / "small", device, smallFirst ? 10000 : 1000));
    }
    CeRapiUninit();
    const double growth = Median(tenThousand) / Median(thousand);

    std::printf("scan: %zu files described, median of %d rounds %.3f s; cat: %.3f s; ratio %.2f (target <= 1.5)\n",
                catalogue.size(), rounds, scan, cat, scan / cat);
    std::printf("copy: %zu files, median of %d rounds %.3f s; cp + sync: %.3f s; ratio %.2f (target <= 1.2)\n", copied,
                rounds, copy, cp, copy / cp);
    std::printf("growth: 1000 files of 2 KB %.3f s, 10000 files %.3f s; ratio %.1f (target <= 12, linear)\n",
                Median(thousand), Median(tenThousand), growth);
    if (argc <= 1)
        fs::remove_all(work);
    const bool grew = *std::min_element(thousand.begin(), thousand.end()) > 0 &&
                      *std::min_element(tenThousand.begin(), tenThousand.end()) > 0;
    return catalogue.size() == kFiles && copied == kFiles && grew ? 0 : 1;
}
