// The connection's additions to the remote API for copies of many files, where the desktop
// and the handheld's folder are on this one machine.
// - A write whose bytes come straight from a desktop file, copied inside the kernel.
// - Closes that leave a written file's data to one later flush of all of them. Each close of
//   the platform's own call waits for the disk, which over hundreds of files costs more than
//   the copying; a batch of copies waits once instead, as a copy followed by `sync` does,
//   and the disk is set to work on the first files while the rest are copied (FlushAhead.h).
// - A device folder held open, so that the files made, renamed and deleted in it are reached
//   by their names alone and no path is looked up again for each.
// With BIBLE_SYNC_FILES=0 nothing waits for the disk.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "host/sys/HeldDeviceFolder.h"
#include "host/win/WinTypes.h"

namespace host::rapi {

// The calls check the connection, take the device's faults and keep its last error as
// CeCreateFile, CeMoveFile and CeDeleteFile do for the same paths.
class RemoteFolder {
public:
    // The existing device folder at `devicePath`, resolved once; FALSE when refused or missing.
    BOOL Open(LPCWSTR devicePath);
    HANDLE CreateFile(std::u16string_view name, DWORD access, DWORD shareMode, DWORD creationDisposition);
    // Renames a file of the folder over another, as CeMoveFile does.
    BOOL MoveFile(std::u16string_view existingName, std::u16string_view newName);
    BOOL DeleteFile(std::u16string_view name);
    // HeldDeviceFolder's unnamed files, with the faults of a create and of a rename.
    bool IsFree(std::initializer_list<std::u16string_view> names);
    HANDLE CreateUnnamedFile(DWORD access, DWORD shareMode);
    BOOL NameFile(HANDLE file, std::u16string_view name);
    void BeginCopyRun() { m_folder.BeginCopyRun(); }
    void BeginNamingRun() { m_folder.BeginNamingRun(); }
    void EndNamingRun() { m_folder.EndNamingRun(); }

private:
    sys::HeldDeviceFolder m_folder;
};

// CeWriteFile of `count` bytes read from the desktop descriptor at `offset` (its own position
// stays): the same connection check, device faults and last error. TRUE with fewer bytes
// written only where the source ends first or a fault cuts the write short.
BOOL WriteFileFromDesktop(HANDLE file, int source, std::uint64_t offset, DWORD count, DWORD* bytesWritten);

// From now on CeCloseHandle of a written file does not wait for its data; the file system it
// is on is remembered for the next flush.
void DeferCloseFlushes();
// A written file that stays open (one not yet named) leaves its data to the next flush, as
// its close would, or outside a deferral waits for it now; FALSE, with the device's last
// error, when neither can be done.
BOOL DeferFlushOfOpenFile(HANDLE file);
// Waits, with one sync of each remembered file system, until the data of every file closed
// since the deferral began is on the disk, with the folders' entries made until now.
// FALSE, with the device's last error, when the connection is down or the disk refused; the
// deferral goes on either way.
BOOL FlushDeferredWrites();
// Closes wait for the disk again; what was not flushed is forgotten (its data still reaches
// the disk in the system's own time).
void EndDeferredFlushes();

}  // namespace host::rapi
