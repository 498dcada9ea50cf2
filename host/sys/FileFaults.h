// A test seam that makes one file operation fail as a disk error would, so that callers'
// write-back paths can be exercised. Write: WriteFile, WriteDeviceFile; Flush:
// FlushFileBuffers, FlushDeviceFile; Close: CloseDeviceFile (CloseHandle cannot fail);
// Rename: MoveFileW, MoveFileExW; Create: CreateFileW and OpenDeviceFile when they may
// create or truncate, CreateDirectoryW. The registry's write-back goes through all five.
#pragma once

namespace host::sys {

enum class FileOperation { Write, Flush, Close, Rename, Create };

// True when this call of the given kind is the one armed to fail (it then disarms).
bool ShouldFailFileOperation(FileOperation kind);

namespace testing {
// Arms a fault: the nth call (1 = the next one) of that kind after this one fails.
void FailFileOperation(FileOperation kind, int nth);
// Disarms every fault.
void ClearFileFaults();
}  // namespace testing

}  // namespace host::sys
