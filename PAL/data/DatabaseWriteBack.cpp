// The checked, atomic write-back of database files and the settling of leftovers.
#include "PAL/data/DatabaseWriteBack.h"

#include "PAL/data/BigEndian.h"
#include "PAL/data/DatabasePath.h"
#include "PAL/log/Logger.h"
#include "host/sys/CrtFiles.h"
#include "host/sys/DeviceFolder.h"

namespace {

bool FileExists(const std::u16string& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Header, record list, entries (or the gap of an empty list), then the data in list order.
bool WriteContents(host::sys::DeviceFile* file, const DatabaseHeader& header,
                   const GrowArray<RecordDescriptor*>& records)
{
    using host::sys::WriteDeviceFile;
    std::uint32_t count = records.Count();
    if (count > kMaxRecordCount)
        return false;
    std::uint8_t start[kRecordEntriesOffset] = {};
    EncodeDatabaseHeader(header, start);
    WriteBigEndian16(start + kDatabaseHeaderSize + 4, static_cast<std::uint16_t>(count));
    if (!WriteDeviceFile(file, start, kDatabaseHeaderSize) ||
        !WriteDeviceFile(file, start + kDatabaseHeaderSize, kRecordListHeaderSize))
        return false;
    if (count == 0) {
        const std::uint8_t gap[kEmptyListGapSize] = {};
        return WriteDeviceFile(file, gap, sizeof gap);
    }
    std::uint64_t offset = kRecordEntriesOffset + std::uint64_t(kRecordEntrySize) * count;
    for (const RecordDescriptor* record : records) {
        if (offset > UINT32_MAX)
            return false;
        std::uint8_t entry[kRecordEntrySize];
        EncodeRecordEntry({static_cast<std::uint32_t>(offset), record->attributesAndUniqueID}, entry);
        if (!WriteDeviceFile(file, entry, sizeof entry))
            return false;
        offset += record->size;
    }
    for (const RecordDescriptor* record : records) {
        if (record->size && !WriteDeviceFile(file, record->data, record->size))
            return false;
    }
    return true;
}

// Whether a write-back of `path` may have been left behind. The .new is written under the
// folder's stored case with the name as the database was given, so when the database exists
// two exact look-ups answer without reading the whole folder (every open asks this).
bool MayHaveLeftover(const std::u16string& path, const std::u16string& newPath)
{
    host::sys::ResolvedPath resolved;
    if (!host::sys::ResolveDevicePath(path.c_str(), &resolved) || resolved.type != std::filesystem::file_type::regular)
        return FileExists(newPath);
    std::error_code error;
    const std::size_t nameStart = path.find_last_of(u"\\/") + 1;
    const std::filesystem::path stored = resolved.path.string() + ".new";
    const std::filesystem::path given =
        resolved.path.parent_path() / (host::sys::ToUtf8(std::u16string_view(path).substr(nameStart)) + ".new");
    return std::filesystem::exists(stored, error) || std::filesystem::exists(given, error);
}

// A folder that has the write-back's name would make every save fail: it is moved aside under
// a free name, its contents kept, and reported. False when it could not be moved.
bool MoveFolderAside(const std::u16string& newPath)
{
    DWORD attributes = GetFileAttributesW(newPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    const std::string shown = host::sys::ToUtf8(newPath);
    for (int n = 1; n <= 99; ++n) {
        const std::string suffix = "." + std::to_string(n) + ".folder";
        const std::u16string aside = newPath + std::u16string(suffix.begin(), suffix.end());
        if (GetFileAttributesW(aside.c_str()) == INVALID_FILE_ATTRIBUTES && MoveFileW(newPath.c_str(), aside.c_str())) {
            PalTrace("A folder stood where %s is written; it was moved to %s%s", shown.c_str(), shown.c_str(),
                     suffix.c_str());
            return true;
        }
    }
    PalTrace("A folder stands where %s is written and cannot be moved: the database is not saved", shown.c_str());
    return false;
}

}  // namespace

Err WriteNewDatabaseFile(const std::u16string& path, const DatabaseHeader& header,
                         const GrowArray<RecordDescriptor*>& records)
{
    std::u16string newPath = WriteBackPath(path);
    if (!MoveFolderAside(newPath))
        return dmErrorClass;
    host::sys::DeviceFile* file = host::sys::OpenDeviceFile(newPath.c_str(), "wb");
    if (!file)
        return dmErrorClass;
    bool written = WriteContents(file, header, records) && host::sys::FlushDeviceFile(file);
    bool closed = host::sys::CloseDeviceFile(file);
    if (written && closed)
        return errNone;
    DeleteFileW(newPath.c_str());
    return dmErrorClass;
}

Err PutNewDatabaseFileInPlace(const std::u16string& path)
{
    std::u16string newPath = WriteBackPath(path);
    if (MoveFileExW(newPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return errNone;
    DeleteFileW(newPath.c_str());
    return dmErrorClass;
}

void SettleLeftoverWriteBack(const std::u16string& path)
{
    std::u16string newPath = WriteBackPath(path);
    if (!MayHaveLeftover(path, newPath) || !FileExists(newPath))
        return;
    if (FileExists(path))
        DeleteFileW(newPath.c_str());
    else
        MoveFileW(newPath.c_str(), path.c_str());
}
