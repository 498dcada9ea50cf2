#include "host/rapi/BulkCopy.h"

#include <cerrno>

#include "host/rapi/RapiSession.h"
#include "host/sys/DiskSync.h"
#include "host/sys/FileErrors.h"
#include "host/sys/FileFaults.h"
#include "host/sys/FileObject.h"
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

BOOL DeferFlushOfOpenFile(HANDLE file) {
    RapiSession& session = RapiSession::Instance();
    sys::FileObject* object = sys::FileFromHandle(file);
    const bool arranged = object && (session.NoteUnflushed(*object) || FlushFileBuffers(file));
    if (!arranged) {
        session.SetLastError(GetLastError());
        return FALSE;
    }
    // What was written is seen to: the close has nothing more to wait for.
    session.TrackFile(file);
    return TRUE;
}

void EndDeferredFlushes() { RapiSession::Instance().SetDeferFlushes(false); }

namespace {

// The desktop-side error of a failed call, taken as the device's.
BOOL Forwarded(BOOL result) {
    if (!result) RapiSession::Instance().SetLastError(GetLastError());
    return result;
}

// The checks a call that creates a file, or renames one, makes before it reaches the folder:
// the connection, then the device's fault for that kind of call.
bool MayCreate() { return RapiSession::Instance().RequireConnectionUnrefused(&DeviceFaults::failCreate); }
bool MayRename() { return RapiSession::Instance().RequireConnectionUnrefused(&DeviceFaults::failRename); }

// A created file's handle, tracked for its close as CeCreateFile's are.
HANDLE Tracked(HANDLE file) {
    RapiSession& session = RapiSession::Instance();
    if (file == INVALID_HANDLE_VALUE)
        session.SetLastError(GetLastError());
    else
        session.TrackFile(file);
    return file;
}

}  // namespace

BOOL RemoteFolder::Open(LPCWSTR devicePath) {
    return RapiSession::Instance().RequireConnection() && Forwarded(m_folder.Open(devicePath) ? TRUE : FALSE);
}

HANDLE RemoteFolder::CreateFile(std::u16string_view name, DWORD access, DWORD shareMode, DWORD creationDisposition) {
    return MayCreate() ? Tracked(m_folder.CreateFile(name, access, shareMode, creationDisposition)) : INVALID_HANDLE_VALUE;
}

BOOL RemoteFolder::MoveFile(std::u16string_view existingName, std::u16string_view newName) {
    return MayRename() && Forwarded(m_folder.MoveFile(existingName, newName, true));
}

BOOL RemoteFolder::DeleteFile(std::u16string_view name) {
    return RapiSession::Instance().RequireConnection() && Forwarded(m_folder.DeleteFile(name));
}

bool RemoteFolder::IsFree(std::initializer_list<std::u16string_view> names) {
    return RapiSession::Instance().RequireConnection() && m_folder.IsFree(names);
}

HANDLE RemoteFolder::CreateUnnamedFile(DWORD access, DWORD shareMode) {
    return MayCreate() ? Tracked(m_folder.CreateUnnamedFile(access, shareMode)) : INVALID_HANDLE_VALUE;
}

BOOL RemoteFolder::NameFile(HANDLE file, std::u16string_view name) {
    return MayRename() && Forwarded(m_folder.NameFile(file, name));
}

}  // namespace host::rapi
