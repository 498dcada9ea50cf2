// Copying to the handheld: the destinations of databases and fonts built from checked
// names, the device folders made on the way, and the copy through a temporary file that
// takes the old file's place only once it is whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/rapi/BulkCopy.h"
#include "host/sys/BeneathFolder.h"
#include "setup/device/DestinationIndex.h"
#include "setup/catalogue/WorkPump.h"

// "\<storage>\Orvane\[<folder>\]<base name of file>"; empty when the storage is empty or any
// name is not plain, or the path with ".tmp" would not fit the device's MAX_PATH.
std::u16string DatabaseDestination(const std::string& storage, const std::string& deviceFolder, const std::string& file);
// The same for many files of one storage, whose name is checked once.
class DatabaseDestinations {
public:
    explicit DatabaseDestinations(const std::string& storage);
    std::u16string For(const std::string& deviceFolder, const std::string& file) const;

private:
    std::u16string m_prefix;  // "\<storage>\Orvane\"; empty when the storage is refused
};
// "<fonts folder>\<base name of file>"; empty when refused as above.
std::u16string FontDestination(const std::u16string& fontsFolder, const std::string& file);

// Creates the folder and every missing parent.
bool CreateDeviceDirectoryPath(const std::u16string& path);

// The device registry's fonts folder (HKLM "Explorer\Shell Folders" "Fonts"): false unless
// it is a terminated REG_SZ holding an absolute device path of plain names.
bool GetDeviceFontsFolder(std::u16string* folder);

// Copies that take their final names together, so that a whole install waits for the disk
// once instead of once for every file. Each file goes whole to "<destination>.tmp"; Commit
// waits until all of them are on the disk and renames each over its destination in one
// step. No file is ever half-written under its final name: a crash before the file system
// writes the renames out leaves the old files, whole, and after it the new ones. Where the
// destination does not exist yet, the copy is written as a file with no name at all and
// Commit gives it its name once it is on the disk, which saves the temporary entry and its
// rename; a crash before that leaves nothing.
// One batch at a time: while it lives, closes on the device leave their flush to it.
class DeviceCopyBatch;

// A batch is committed at least every 256 MB: until then the device holds each replaced
// file twice, the old one and its whole replacement under the temporary name.
constexpr std::uint64_t kDeviceCopyCommitBytes = 256ull * 1024 * 1024;

class DeviceCopyBatch {
public:
    DeviceCopyBatch();
    DeviceCopyBatch(const DeviceCopyBatch&) = delete;
    DeviceCopyBatch& operator=(const DeviceCopyBatch&) = delete;
    // The copies not committed are deleted.
    ~DeviceCopyBatch();

    // Copies the desktop file `file`, named beneath `folder` and reached through no link, to
    // "<destination>.tmp", every write checked. False, with the old destination untouched
    // and no temporary file left, on any failure or a stop.
    bool Add(const std::string& folder, const std::string& file, const std::u16string& destination,
             ProgressCallback callback, void* context)
    {
        return Add(folder, file, destination, DestinationHash(destination), callback, context);
    }
    // The same with the destination's DestinationHash, where its maker has it already.
    bool Add(const std::string& folder, const std::string& file, const std::u16string& destination,
             std::size_t destinationHash, ProgressCallback callback, void* context);
    // The same for a whole path: its last name beneath its folder.
    bool Add(const std::string& source, const std::u16string& destination, ProgressCallback callback, void* context);
    // The bytes added since the last commit.
    std::uint64_t PendingBytes() const { return m_pendingBytes; }
    // False when the disk refused or a rename failed: the copies renamed until then stay,
    // the others are deleted and their old destinations are left as they were.
    bool Commit();
    // How many copies took their final names, over every commit.
    std::size_t Committed() const { return m_committed; }
    // The device's error of the last Add or Commit that failed on the device; 0 when it gave none.
    DWORD LastError() const { return m_lastError; }
    // The last Add failed as its source grew shorter while it was copied.
    bool SourceCut() const { return m_sourceCut; }

private:
    struct PendingCopy {
        host::rapi::RemoteFolder* folder;  // the destination's folder, held in m_folders
        std::size_t destination;           // its place in m_pendingDestinations
        std::size_t nameStart;             // where the destination's name in its folder begins
        HANDLE unnamed;                    // the copy's open file while it has no name; else invalid
    };
    using HeldFolders = std::unordered_map<std::u16string, std::unique_ptr<host::rapi::RemoteFolder>>;
    // The device folder made or found on the way and held open; null (and the last error) when
    // it cannot be opened.
    host::rapi::RemoteFolder* HeldFolder(std::u16string_view folder);
    // The copy's name in its folder; the view holds until the next Add or the batch is emptied.
    std::u16string_view NameOf(const PendingCopy& copy) const
    {
        return m_pendingDestinations.TextOf(copy.destination).substr(copy.nameStart);
    }
    // Renames or names the copy as its destination: ERROR_SUCCESS or the device's error.
    DWORD GiveFinalName(PendingCopy& copy);
    void DiscardPending();

    // Copies whose temporaries are whole, and their destinations, to find one without a walk;
    // each hashed once, for its look-up and its insertion.
    std::vector<PendingCopy> m_pending;
    DestinationIndex m_pendingDestinations;
    HeldFolders m_folders;
    HeldFolders::value_type* m_lastFolder = nullptr;  // the one the last Add copied to
    std::u16string m_tempName;                         // the last Add's temporary name, kept for its buffer
    host::sys::BeneathFolder m_sourceFolder;  // the desktop folder of the last source
    std::uint64_t m_pendingBytes = 0;
    std::size_t m_unnamedHeld = 0;  // pending copies holding an unnamed file open
    std::size_t m_unnamedLimit;     // how many may, as the process's descriptor limit allows
    bool m_unnamedRefused = false;  // the device made no unnamed file: every copy takes a temporary name
    std::size_t m_committed = 0;
    DWORD m_lastError = 0;
    bool m_sourceCut = false;
};

// One file through a batch of its own: false, with the old destination untouched and no
// temporary file left, on any failure or a stop.
bool CopyFileToDevice(const std::string& source, const std::u16string& destination, ProgressCallback callback,
                      void* context);
