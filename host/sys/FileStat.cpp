// Attributes and file times from stat records.
#include "host/sys/FileStat.h"

namespace host::sys {

namespace {

FILETIME FileTimeFromTimespec(const struct timespec& time) {
    // The division drops what is below a microsecond: 1999 ns count as 1.
    return FileTimeFromMicroseconds(static_cast<std::int64_t>(time.tv_sec) * 1000000 + time.tv_nsec / 1000);
}

}  // namespace

DWORD AttributesFromStat(const struct stat& info, bool isStorageCard) {
    if (S_ISDIR(info.st_mode)) return FILE_ATTRIBUTE_DIRECTORY | (isStorageCard ? FILE_ATTRIBUTE_TEMPORARY : 0);
    // Only the owner's write bit decides, not whether this process could open the file for
    // writing.
    return (info.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

void FileTimesFromStat(const struct stat& info, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite) {
    if (creation) *creation = FileTimeFromTimespec(info.st_ctim);
    if (lastAccess) *lastAccess = FileTimeFromTimespec(info.st_atim);
    if (lastWrite) *lastWrite = FileTimeFromTimespec(info.st_mtim);
}

struct timespec TimespecFromFileTime(const FILETIME& time) {
    std::int64_t micro = MicrosecondsFromFileTime(time);
    std::int64_t seconds = micro / 1000000;
    std::int64_t rest = micro % 1000000;
    // Division rounds towards zero, so a negative count leaves a negative rest, while tv_nsec must
    // lie in 0 to 999999999. For -1500000 the parts are -1 and -500000, which become -2 s and
    // 500000 microseconds, that is 500000000 ns.
    if (rest < 0) {
        rest += 1000000;
        --seconds;
    }
    struct timespec out {};
    out.tv_sec = static_cast<time_t>(seconds);
    out.tv_nsec = static_cast<long>(rest * 1000);
    return out;
}

}  // namespace host::sys
