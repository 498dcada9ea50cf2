#include "setup/catalogue/MarkerSearch.h"

#include <cstring>
#include <vector>

namespace {

// The search looks at the mapped file a stretch at a time, each stretch overlapping the one
// before by a marker less a byte: every position is compared once, each byte is read once,
// and between stretches progress is reported and messages pumped.
constexpr std::size_t kStretch = 1024 * 1024;

}  // namespace

std::int64_t FindMarkerInFile(DesktopFile& file, std::string_view marker, std::uint64_t start,
                              ProgressCallback callback, void* context)
{
    if (!file.IsOpen() || marker.empty())
        return -1;
    std::string_view bytes = file.Bytes();
    if (bytes.size() < start)
        return -1;
    ProgressReports reports(callback, context);
    for (std::size_t from = static_cast<std::size_t>(start); from + marker.size() <= bytes.size();) {
        std::size_t length = std::min(kStretch, bytes.size() - from);
        if (const void* at = ::memmem(bytes.data() + from, length, marker.data(), marker.size()))
            return static_cast<const char*>(at) - bytes.data();
        if (from + length == bytes.size())
            break;
        from += length - (marker.size() - 1);
        if (!reports.Report(PercentOf(from, bytes.size())) || !PumpWaitingMessages())
            return -1;
    }
    return -1;
}

SetupDataResult ExtractEmbeddedSetupData(DesktopFile& file, std::string* out, ProgressCallback callback,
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
    out->assign(file.Bytes().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(length)));
    if (!PumpWaitingMessages())
        return SetupDataResult::None;
    return SetupDataResult::Found;
}
