#include "host/rapi/BulkCopy.h"

#include <cerrno>

#include "host/rapi/RapiSession.h"
#include "host/sys/DiskSync.h"
#include "host/sys/FileErrors.h"
#include "host/sys/FileFaults.h"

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

}  // namespace host::rapi
