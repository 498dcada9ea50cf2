#include "setup/catalogue/MarkerSearch.h"

#include <vector>

namespace {

// Large blocks with an overlap of one marker less a byte: every position is compared once,
// and each byte of the file is read once (a 512-byte window stepping by half would read
// every byte twice).
constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

std::int64_t FindMarkerInFile(const DesktopFile& file, std::string_view marker, std::uint64_t start,
                              ProgressCallback callback, void* context)
{
    if (!file.IsOpen() || marker.empty())
        return -1;
    const std::uint64_t size = file.Size();
    if (size < start)
        return -1;
    std::vector<char> block(kBlockSize + marker.size());
    std::size_t kept = 0;  // bytes carried over from the block before
    std::uint64_t blockStart = start;
    ProgressReports reports(callback, context);
    for (;;) {
        long long n = file.ReadAt(blockStart + kept, block.data() + kept, kBlockSize);
        if (n <= 0)
            return -1;
        std::size_t length = kept + static_cast<std::size_t>(n);
        std::string_view bytes(block.data(), length);
        std::size_t at = bytes.find(marker);
        if (at != std::string_view::npos)
            return static_cast<std::int64_t>(blockStart + at);
        kept = std::min(length, marker.size() - 1);
        std::copy(block.data() + length - kept, block.data() + length, block.data());
        blockStart += length - kept;
        if (!reports.Report(PercentOf(blockStart, size)) || !PumpWaitingMessages())
            return -1;
    }
}

SetupDataResult ExtractEmbeddedSetupData(const DesktopFile& file, std::string* out, ProgressCallback callback,
                                         void* context)
{
    std::int64_t from = FindMarkerInFile(file, kSetupDataStart, 0, callback, context);
    if (from < 0)
        return SetupDataResult::None;
    std::int64_t end = FindMarkerInFile(file, kSetupDataEnd, static_cast<std::uint64_t>(from), callback, context);
    if (end < 0)
        return SetupDataResult::None;
    std::uint64_t length = static_cast<std::uint64_t>(end - from) + kSetupDataEnd.size();
    if (length > kMaxSetupDataSize)
        return SetupDataResult::Refused;
    out->assign(length, '\0');
    if (file.ReadAt(static_cast<std::uint64_t>(from), out->data(), out->size()) != static_cast<long long>(length))
        return SetupDataResult::Refused;
    if (!PumpWaitingMessages())
        return SetupDataResult::None;
    return SetupDataResult::Found;
}
