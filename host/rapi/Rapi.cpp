// The remote API calls: each checks the connection, forwards to the device folder's file
// calls or the device registry, and keeps the device side's last error apart from the
// desktop's.
#include "host/rapi/Rapi.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "host/rapi/BulkCopy.h"
#include "host/rapi/RapiSession.h"
#include "host/sys/FileErrors.h"
#include "host/sys/FileFaults.h"
#include "host/sys/FileObject.h"
#include "host/sys/KernelObjects.h"
#include "host/sys/Process.h"
#include "host/sys/RegistryCalls.h"

using host::rapi::RapiSession;

namespace {

RapiSession& Session() { return RapiSession::Instance(); }

// Takes the desktop-side error of a failed forwarded call as the device's.
template <typename Result>
Result Forwarded(Result result, Result failure) {
    // Only a result equal to the failure value copies the error across, so a call that succeeds
    // leaves the device's last error as it was. GetLastError is read first thing here, before
    // another call can change it.
    if (result == failure) Session().SetLastError(GetLastError());
    return result;
}

// Returns FALSE so that a caller can set the device's error and leave in one statement.
BOOL Refuse(DWORD error) {
    Session().SetLastError(error);
    return FALSE;
}

host::sys::RegistryStore& DeviceRegistry() { return host::sys::RegistryStore::Device(); }

// A written file's flush at its close: now, or left to the deferred flush.
bool FlushAtClose(HANDLE file) {
    // NoteUnflushed declines when the deferral has ended meanwhile or no descriptor could be kept
    // for the file system; the close then falls through and flushes the file itself, so its data
    // is never left to a flush that would not cover it.
    if (Session().DefersFlushes())
        if (host::sys::FileObject* object = host::sys::FileFromHandle(file))
            if (Session().NoteUnflushed(*object)) return true;
    return FlushFileBuffers(file);
}

}  // namespace

HRESULT CeRapiInitEx(RAPIINIT* init) {
    // The record's size is checked before anything is started, so a wrong cbSize leaves a running
    // connection alone.
    if (!init || init->cbSize != sizeof(RAPIINIT)) return E_INVALIDARG;
    HANDLE event;
    // The start's result goes straight into the caller's record, while the event is stored only
    // after Start succeeded, as a refused start gives none.
    if (!Session().Start(&event, &init->hrRapiInit)) return E_FAIL;
    init->heRapiInit = event;
    return S_OK;
}

HRESULT CeRapiUninit() { return Session().Stop() ? S_OK : E_FAIL; }

DWORD CeGetLastError() { return Session().LastError(); }

DWORD CeGetFileAttributes(LPCWSTR fileName) {
    if (!Session().RequireConnection()) return INVALID_FILE_ATTRIBUTES;
    return Forwarded(GetFileAttributesW(fileName), INVALID_FILE_ATTRIBUTES);
}

HANDLE CeFindFirstFile(LPCWSTR pattern, LPCE_FIND_DATA findData) {
    if (!Session().RequireConnection()) return INVALID_HANDLE_VALUE;
    return Forwarded(FindFirstFileW(pattern, findData), INVALID_HANDLE_VALUE);
}

BOOL CeFindNextFile(HANDLE find, LPCE_FIND_DATA findData) {
    if (!Session().RequireConnection()) return FALSE;
    return Forwarded(FindNextFileW(find, findData), FALSE);
}

// No connection is asked for, so a search begun before the link dropped can still let its handle
// go.
BOOL CeFindClose(HANDLE find) { return Forwarded(FindClose(find), FALSE); }

HANDLE CeCreateFile(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                    DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile) {
    // The member pointer picks the fault that refuses this call; the connection is checked before
    // it, so a dead link is what gets reported when both apply.
    if (!Session().RequireConnectionUnrefused(&host::rapi::DeviceFaults::failCreate)) return INVALID_HANDLE_VALUE;
    HANDLE file = Forwarded(CreateFileW(fileName, desiredAccess, shareMode, security, creationDisposition,
                                        flagsAndAttributes, templateFile),
                            INVALID_HANDLE_VALUE);
    // The mark is what later lets CeCloseHandle tell this handle from others, and CountWritten add
    // the written mark to it.
    if (file != INVALID_HANDLE_VALUE) Session().TrackFile(file);
    return file;
}

BOOL CeReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, DWORD* bytesRead, LPVOID overlapped) {
    // Cleared before the checks, so a refused call reports 0 bytes and not what the variable held.
    if (bytesRead) *bytesRead = 0;
    if (!Session().RequireConnection()) return FALSE;
    return Forwarded(ReadFile(file, buffer, bytesToRead, bytesRead, overlapped), FALSE);
}

BOOL CeWriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, DWORD* bytesWritten, LPVOID overlapped) {
    if (bytesWritten) *bytesWritten = 0;
    if (!Session().RequireConnection()) return FALSE;
    // The plan cuts the write at the nearest fault. With failWriteAfterBytes at 100 and 80 bytes
    // counted, a write of 50 puts 20 in the file, reports 20 and returns FALSE with
    // ERROR_DISK_FULL.
    RapiSession::WritePlan plan = Session().PlanWrite(bytesToWrite);
    DWORD written = 0;
    // With nothing allowed the file is not touched at all, but the call still runs on to the
    // plan's outcome below.
    if (plan.allowed > 0 && !WriteFile(file, buffer, plan.allowed, &written, overlapped)) {
        Session().SetLastError(GetLastError());
        return FALSE;
    }
    // Counted and reported before the outcome is decided, since the bytes up to the fault did
    // reach the file.
    Session().CountWritten(file, written);
    if (bytesWritten) *bytesWritten = written;
    // The link drops only after its last bytes are written. A short write has neither fail nor
    // drop set and so returns TRUE with the smaller count.
    if (plan.drop) Session().Drop();
    return plan.fail ? Refuse(plan.drop ? ERROR_DEVICE_NOT_CONNECTED : ERROR_DISK_FULL) : TRUE;
}

namespace {

// Copies up to `count` bytes in the kernel, through a buffer where the two files' systems
// cannot copy between them; the count copied, or -1 with errno.
long long CopyFromDescriptor(int source, std::uint64_t offset, int target, std::size_t count) {
    std::size_t done = 0;
    bool inKernel = true;
    std::vector<char> buffer;
    while (done < count) {
        ssize_t n = -1;
        if (inKernel) {
            // A local offset is handed over so that the source's own position stays put; the
            // target gets none, so its position moves on as with a plain write.
            off_t from = static_cast<off_t>(offset + done);
            n = ::copy_file_range(source, &from, target, nullptr, count - done, 0);
            // These errors mean that this pair of files cannot be copied in the kernel. The loop
            // goes over to the buffer for good and carries on from `done`, so nothing already
            // copied is written twice.
            if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                inKernel = false;
                buffer.resize(count);
                continue;
            }
        } else {
            n = ::pread(source, buffer.data(), count - done, static_cast<off_t>(offset + done));
            // Everything read must be written before the next pread, which starts at offset + done
            // and would otherwise skip the remainder of a partial write.
            for (ssize_t put = 0; n > 0 && put < n;) {
                ssize_t step = ::write(target, buffer.data() + put, static_cast<std::size_t>(n - put));
                if (step < 0 && errno == EINTR) continue;
                if (step <= 0) return -1;
                put += step;
            }
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        // The source ended before `count`: the smaller count is returned and the caller's write
        // succeeds short.
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(done);
}

}  // namespace

BOOL host::rapi::WriteFileFromDesktop(HANDLE file, int source, std::uint64_t offset, DWORD count,
                                      DWORD* bytesWritten) {
    if (bytesWritten) *bytesWritten = 0;
    if (!Session().RequireConnection()) return FALSE;
    host::sys::FileObject* object = host::sys::FileFromHandle(file);
    if (!object || !object->CanWrite()) return Refuse(object ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
    // The bytes go to the descriptor without passing through WriteFile, so the file layer's own
    // write fault is asked for here.
    if (host::sys::ShouldFailFileOperation(host::sys::FileOperation::Write)) return Refuse(ERROR_DISK_FULL);
    RapiSession::WritePlan plan = Session().PlanWrite(count);
    long long copied = plan.allowed > 0 ? CopyFromDescriptor(source, offset, object->Descriptor(), plan.allowed) : 0;
    if (copied < 0) return Refuse(ErrorFromErrno(errno));
    // The cast loses nothing: the copy stops at plan.allowed, which is itself a DWORD.
    const DWORD written = static_cast<DWORD>(copied);
    Session().CountWritten(file, written);
    if (bytesWritten) *bytesWritten = written;
    if (plan.drop) Session().Drop();
    return plan.fail ? Refuse(plan.drop ? ERROR_DEVICE_NOT_CONNECTED : ERROR_DISK_FULL) : TRUE;
}

BOOL CeCloseHandle(HANDLE object) {
    bool written = false;
    // The marks belong to the handle, so they are read before it is closed. For a handle not
    // opened through the connection `written` stays false and no flush is made.
    bool isFile = Session().OpenedHere(object, &written);
    // The handle is let go whatever the link does, so a dropped connection leaks nothing.
    bool flushed = !written || FlushAtClose(object);
    // The flush's error is taken before CloseHandle runs, which could replace it.
    if (!flushed) Session().SetLastError(GetLastError());
    if (!CloseHandle(object)) return Refuse(ERROR_INVALID_HANDLE);
    // Only a file's close reports a lost link, and only once the handle is gone; other handles
    // close successfully without a connection.
    if (isFile && !Session().RequireConnection()) return FALSE;
    return flushed ? TRUE : FALSE;
}

BOOL CeDeleteFile(LPCWSTR fileName) {
    if (!Session().RequireConnection()) return FALSE;
    return Forwarded(DeleteFileW(fileName), FALSE);
}

BOOL CeMoveFile(LPCWSTR existingName, LPCWSTR newName) {
    // With failRename set the call stops here with ERROR_ACCESS_DENIED, and both files stay as
    // they are.
    if (!Session().RequireConnectionUnrefused(&host::rapi::DeviceFaults::failRename)) return FALSE;
    // A folder is never replaced (the core library refuses it): only a file takes another's place.
    return Forwarded(MoveFileExW(existingName, newName, MOVEFILE_REPLACE_EXISTING), FALSE);
}

BOOL CeCreateDirectory(LPCWSTR pathName, LPSECURITY_ATTRIBUTES security) {
    if (!Session().RequireConnection()) return FALSE;
    return Forwarded(CreateDirectoryW(pathName, security), FALSE);
}

LONG CeRegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
    // Registry calls return their error as the result itself; RequireConnection has also set it as
    // the device's last error.
    if (!Session().RequireConnection()) return static_cast<LONG>(ERROR_DEVICE_NOT_CONNECTED);
    return host::sys::OpenKeyIn(DeviceRegistry(), key, subKey, result);
}

LONG CeRegQueryValueEx(HKEY key, LPCWSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* dataSize) {
    if (!Session().RequireConnection()) return static_cast<LONG>(ERROR_DEVICE_NOT_CONNECTED);
    return host::sys::QueryValueIn(DeviceRegistry(), key, valueName, type, data, dataSize);
}

LONG CeRegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY result,
                      DWORD* disposition) {
    if (!Session().RequireConnection()) return static_cast<LONG>(ERROR_DEVICE_NOT_CONNECTED);
    return host::sys::CreateKeyIn(DeviceRegistry(), key, subKey, result, disposition);
}

LONG CeRegSetValueEx(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    if (!Session().RequireConnection()) return static_cast<LONG>(ERROR_DEVICE_NOT_CONNECTED);
    return host::sys::SetValueIn(DeviceRegistry(), key, valueName, type, data, dataSize);
}

// Closing a key lets the handle go even without a connection.
LONG CeRegCloseKey(HKEY key) { return host::sys::CloseKeyIn(DeviceRegistry(), key); }
