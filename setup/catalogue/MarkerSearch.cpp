#include "setup/catalogue/MarkerSearch.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The search looks at the mapped file a stretch at a time, each stretch overlapping the one
// before by a marker less a byte: every position is compared once, each byte is read once,
// and between stretches progress is reported and messages pumped.
constexpr std::size_t kStretch = 1024 * 1024;

// The first place of `marker` in `bytes`, or null. For a marker of two bytes or more, sixteen
// places are tried at once for its first and last bytes, and only where both match are the
// bytes between compared: a module's bytes seldom match both.
const char* FindBytes(const char* bytes, std::size_t length, std::string_view marker)
{
    const std::size_t span = marker.size() - 1;
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(marker.front());
    const __m128i last = _mm_set1_epi8(marker.back());
    for (; span > 0 && at + span + 16 <= length; at += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + span));
        unsigned both = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last))));
        for (; both != 0; both &= both - 1) {
            const char* candidate = bytes + at + static_cast<unsigned>(__builtin_ctz(both));
            if (std::memcmp(candidate + 1, marker.data() + 1, span - 1) == 0)
                return candidate;
        }
    }
#endif
    const void* found = at < length ? ::memmem(bytes + at, length - at, marker.data(), marker.size()) : nullptr;
    return static_cast<const char*>(found);
}

}  // namespace

std::int64_t FindMarkerInFile(DesktopFile& file, std::string_view marker, std::uint64_t start,
                              ProgressCallback callback, void* context, std::uint64_t end)
{
    if (!file.IsOpen() || marker.empty())
        return -1;
    std::string_view whole = file.Bytes();
    if (whole.size() < start)
        return -1;
    std::string_view bytes = whole.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(end, whole.size())));
    ProgressReports reports(callback, context);
    for (std::size_t from = static_cast<std::size_t>(start); from + marker.size() <= bytes.size();) {
        std::size_t length = std::min(kStretch, bytes.size() - from);
        if (const char* at = FindBytes(bytes.data() + from, length, marker))
            return at - bytes.data();
        if (from + length == bytes.size())
            break;
        from += length - (marker.size() - 1);
        file.Release(from);
        if (!reports.Report(PercentOf(from, whole.size())) || !PumpWaitingMessages())
            return -1;
    }
    return -1;
}

bool ReadFileRange(DesktopFile& file, std::uint64_t from, std::uint64_t to, std::string* out, ProgressCallback,
                   void*)
{
    std::string_view bytes = file.Bytes();
    if (!file.IsOpen() || bytes.size() < from || bytes.size() < to || to < from)
        return false;
    out->assign(bytes.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
    return PumpWaitingMessages();
}

SetupDataResult ExtractEmbeddedSetupData(DesktopFile& file, std::string* out, ProgressCallback callback,
                                         void* context)
{
    std::int64_t from = FindMarkerInFile(file, kSetupDataStart, 0, callback, context);
    if (from < 0)
        return SetupDataResult::None;
    const std::uint64_t limit = static_cast<std::uint64_t>(from) + kMaxSetupDataSize;
    std::int64_t end = FindMarkerInFile(file, kSetupDataEnd, static_cast<std::uint64_t>(from), callback, context, limit);
    if (end < 0)
        return file.Size() > limit ? SetupDataResult::Refused : SetupDataResult::None;
    std::uint64_t to = static_cast<std::uint64_t>(end) + kSetupDataEnd.size();
    if (!ReadFileRange(file, static_cast<std::uint64_t>(from), to, out, nullptr, nullptr))
        return SetupDataResult::None;
    return SetupDataResult::Found;
}
