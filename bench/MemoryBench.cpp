// Peak memory of the reader's module classes with the KJV and the WEB companion open and a few
// chapters read, beside the size of their files: the modules are mapped, not copied, so the
// growth of the peak resident set stays within 1.2 times the files. The device root comes from
// BIBLE_BENCH_DEVICE (bench/build-demo-bibles.sh).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchFlags.h"
#include "BenchMemory.h"
#include "BenchModuleFile.h"
#include "PAL/system/MemBlock.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/CrossReferenceModule.h"
#include "content/references/Versification.h"
#include "host/sys/DeviceFolder.h"

namespace {

// The folder as the device names it, with backslashes; main builds the same folder as a host path
// to measure the files.
constexpr char kFolder[] = "\\My Documents\\Orvane\\";
constexpr double kTargetRatio = 1.2;

// Book, chapter (from 0) of the chapters read: Genesis 1, Psalm 119, and Matthew 5 and
// Romans 9, where the companion has markers.
const struct {
    std::uint16_t book, chapter;
} kChapters[] = {{0, 0}, {18, 118}, {39, 4}, {44, 8}};

// A template because the two module classes are used through the same two calls, Open and Status.
// The identity is read from the file first, since Open takes an identity and not a file name.
template <typename Module>
bool OpenModule(Module& module, const char* file)
{
    DatabaseIdentity identity;
    if (!IdentifyModuleFile((std::string(kFolder) + file).c_str(), &identity))
        return false;
    if (module.Open(&identity, 0, 0))
        return true;
    std::fprintf(stderr, "memory bench: %s does not open (status %u)\n", file, module.Status());
    return false;
}

// Totals over all the chapters read. The byte counts are the sizes of the memory blocks handed
// back, not of the records in the files.
struct Reading {
    std::size_t verses = 0, textBytes = 0, markers = 0, listBytes = 0;
};

// The chapters' verse texts, and the companion's markers with their reference lists.
void ReadChapters(CBibleTextModule& text, CCrossReferenceModule& companion, const Versification& versification,
                  Reading* reading)
{
    constexpr std::uint32_t kItemSize = 10;  // entry number, then the payload
    for (const auto& at : kChapters) {
        // The verses of a chapter have consecutive indexes, so one lookup gives the first and the
        // loop adds v to it.
        const VerseIndex first = versification.VerseIndex(at.book, at.chapter, 0);
        for (std::uint16_t v = 0; v < versification.VersesInChapter(at.book, at.chapter); ++v) {
            const VerseIndex index = static_cast<VerseIndex>(first + v);
            const SectionPosition place = versification.SectionOfVerse(index);
            const TextAddress address = text.Text().VerseTextAddress({place.section, place.verseInSection});
            // A verse without an address gives null and is left out of the counts. A block that
            // does come back belongs to this loop and is freed once measured.
            if (char* verse = IsNoAddress(address) ? nullptr : text.Text().Decompress(address)) {
                ++reading->verses;
                reading->textBytes += MemBlockSize(verse);
                MemBlockFree(verse);
            }
            auto* entries = static_cast<std::uint8_t*>(companion.Verses().FindVerseEntries(index));
            if (!entries)
                continue;
            // The block's size gives the number of items: 30 bytes are three items, with payloads
            // at offsets 4, 14 and 24.
            for (std::uint32_t i = 0; i < MemBlockSize(entries) / kItemSize; ++i) {
                const std::uint8_t* payload = entries + i * kItemSize + 4;
                // The number is put together from two bytes, low byte first, so the bytes 34 12 in
                // hex give 0x1234 whatever the host's byte order or the payload's alignment.
                const auto number = static_cast<std::uint16_t>(payload[0] | payload[1] << 8);
                // The marker's number leads to an address and the address to a copy of the list. A
                // marker counts only when a list comes back, and that copy is freed here.
                if (void* list = companion.Lists().CopyReferenceList(companion.Addresses().EntryAddress(number))) {
                    ++reading->markers;
                    reading->listBytes += MemBlockSize(list);
                    MemBlockFree(list);
                }
            }
            MemBlockFree(entries);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (!InitializeBench(&argc, argv))
        return 2;
    const char* root = std::getenv("BIBLE_BENCH_DEVICE");
    if (!root) {
        std::fprintf(stderr, "memory bench: set BIBLE_BENCH_DEVICE to a device root (bench/build-demo-bibles.sh)\n");
        return 2;
    }
    host::sys::SetDeviceRoot(root);
    const std::filesystem::path folder = std::filesystem::path(root) / "My Documents" / "Orvane";
    std::error_code error;
    const auto textSize = std::filesystem::file_size(folder / "KJV.pdb", error);
    // A successful file_size clears the error code, so the second file is asked for only if the
    // first was found; otherwise a missing KJV.pdb would be forgotten.
    const auto companionSize = error ? 0 : std::filesystem::file_size(folder / "WEBX.pdb", error);
    if (error) {
        std::fprintf(stderr, "memory bench: KJV.pdb or WEBX.pdb is missing in %s\n", folder.c_str());
        return 2;
    }
    // Loaded before the starting figures are taken, so that its memory does not count as growth of
    // the modules.
    Versification versification;
    if (!versification.IsLoaded()) {
        std::fprintf(stderr, "memory bench: no versification\n");
        return 2;
    }

    // When the peak can be reset, growth is counted from the memory resident now. When it cannot,
    // VmHWM still holds the earlier peak, so only what rises above that peak is counted, and the
    // result line says so.
    const bool peakReset = ResetPeak();
    const long long before = peakReset ? StatusBytes("VmRSS") : StatusBytes("VmHWM");
    const long long fileBefore = StatusBytes("RssFile"), anonymousBefore = StatusBytes("RssAnon");
    Reading reading;
    {
        // The modules live in this block only and are closed at its end, so a failed open also
        // returns with both destroyed.
        CBibleTextModule text;
        CCrossReferenceModule companion;
        if (!OpenModule(text, "KJV.pdb") || !OpenModule(companion, "WEBX.pdb"))
            return 1;
        // What the open modules hold: the mapped files' pages, and the copies made beside them.
        const auto printResident = [&](const char* when) {
            std::printf("%s: resident +%lld kB mapped from files, +%lld kB anonymous\n", when,
                        (StatusBytes("RssFile") - fileBefore) / 1024,
                        (StatusBytes("RssAnon") - anonymousBefore) / 1024);
        };
        printResident("opened");
        ReadChapters(text, companion, versification, &reading);
        printResident("chapters read");
    }
    // VmHWM is a high-water mark, so it can be read after the modules are closed and still covers
    // the time they were open.
    const long long growth = StatusBytes("VmHWM") - before;
    const double files = static_cast<double>(textSize + companionSize);
    std::printf("read %zu verses (%zu bytes) and %zu reference lists (%zu bytes)\n", reading.verses,
                reading.textBytes, reading.markers, reading.listBytes);
    std::printf("files: KJV.pdb %ju bytes, WEBX.pdb %ju bytes\n", static_cast<std::uintmax_t>(textSize),
                static_cast<std::uintmax_t>(companionSize));
    // Growth of 6,000,000 bytes over files of 5,000,000 prints 1.200, just on the target. The
    // ratio is only printed; the exit code does not depend on it.
    std::printf("peak resident growth%s: %lld bytes = %.3f x the files (target <= %.1f)\n",
                peakReset ? "" : " (over the peak before opening)", growth, growth / files, kTargetRatio);
    return 0;
}
