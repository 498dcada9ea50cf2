#include "host/rapi/BulkCopy.h"

#include <cerrno>

#include "host/rapi/RapiSession.h"
#include "host/sys/DiskSync.h"
#include "host/sys/FileErrors.h"
#include "host/sys/FileFaults.h"
#include "host/sys/Process.h"
#include "host/sys/WinBaseFiles.h"

namespace host::rapi {

void DeferCloseFlushes() { RapiSession::Instance().SetDeferFlushes(true); }

BOOL FlushDeferredWrites() {
    RapiSession& session = RapiSession::Instance();
    if (!session.RequireConnection()) return FALSE;
    // The same fault as a file's own flush, so that a failed flush can be tried either way.
    if (sys::ShouldFailFileOperation(sys::FileOperation::Flush)) {
        session.SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    if (sys::SyncFilesToDisk() && !session.FlushUnflushed()) {
        session.SetLastError(ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

void EndDeferredFlushes() { RapiSession::Instance().SetDeferFlushes(false); }

namespace {

// The desktop-side error of a failed call, taken as the device's.
BOOL Forwarded(BOOL result) {
    if (!result) RapiSession::Instance().SetLastError(GetLastError());
    return result;
}

}  // namespace

BOOL RemoteFolder::Open(LPCWSTR devicePath) {
    return RapiSession::Instance().RequireConnection() && Forwarded(m_folder.Open(devicePath) ? TRUE : FALSE);
}

HANDLE RemoteFolder::CreateFile(std::u16string_view name, DWORD access, DWORD shareMode, DWORD creationDisposition) {
    RapiSession& session = RapiSession::Instance();
    if (!session.RequireConnection()) return INVALID_HANDLE_VALUE;
    if (session.Faults().failCreate) {
        session.SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE file = m_folder.CreateFile(name, access, shareMode, creationDisposition);
    if (file == INVALID_HANDLE_VALUE) {
        session.SetLastError(GetLastError());
        return file;
    }
    session.TrackFile(file);
    return file;
}

BOOL RemoteFolder::MoveFile(std::u16string_view existingName, std::u16string_view newName) {
    RapiSession& session = RapiSession::Instance();
    if (!session.RequireConnection()) return FALSE;
    if (session.Faults().failRename) {
        session.SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return Forwarded(m_folder.MoveFile(existingName, newName, true));
}

BOOL RemoteFolder::DeleteFile(std::u16string_view name) {
    return RapiSession::Instance().RequireConnection() && Forwarded(m_folder.DeleteFile(name));
}

}  // namespace host::rapi
