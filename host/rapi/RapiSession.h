// The state behind the remote API calls: the connection, the device side's last error, the
// files opened through it and the armed faults.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "host/rapi/DeviceLink.h"
#include "host/rapi/FlushAhead.h"
#include "host/sys/HResult.h"
#include "host/win/WinTypes.h"

namespace host::sys {
class FileObject;
}

namespace host::rapi {

class RapiSession {
public:
    // Defined here, so that the file calls, which ask for it several times each, find it inline.
    static RapiSession& Instance() {
        static RapiSession session;
        return session;
    }

    // CeRapiInitEx and CeRapiUninit. Start gives the event and the start's result, which
    // stays the caller's preset while no device answers.
    bool Start(HANDLE* event, HRESULT* result);
    bool Stop();
    // True while the connection is up; otherwise the device's last error becomes
    // ERROR_DEVICE_NOT_CONNECTED.
    bool RequireConnection();
    // RequireConnection, then ERROR_ACCESS_DENIED where the fault armed for that kind of call
    // (`DeviceFaults::failCreate`, `failRename`) refuses it; asked together under one lock.
    bool RequireConnectionUnrefused(bool DeviceFaults::*refusal);
    void Drop();

    void SetLink(DeviceLink link);
    void SetFaults(const DeviceFaults& faults);
    DeviceFaults Faults();

    // What a write of `bytes` may do under the faults: how many bytes go through, and
    // whether the write then fails (and the link drops).
    struct WritePlan {
        DWORD allowed = 0;
        bool fail = false;
        bool drop = false;
    };
    WritePlan PlanWrite(DWORD bytes);
    // Counts what went over the link to the file, which is then known to be written. On the
    // fake clock the bytes take virtual time, as they take the cable's time, so that a
    // scripted run sees a long copy progress and can act while it runs.
    void CountWritten(HANDLE file, DWORD bytes);

    // Files opened through the connection (not yet written), and whether they were written.
    void TrackFile(HANDLE file);
    // True when the file was opened here; `written` tells whether it was written. The marks
    // go with the handle when it is closed.
    bool OpenedHere(HANDLE file, bool* written);

    void SetLastError(DWORD error);
    DWORD LastError();

    // Closes that leave their flush to FlushUnflushed (BulkCopy.h).
    void SetDeferFlushes(bool defer);
    bool DefersFlushes();
    // While closes defer, keeps the file system the file is on (as its open found it) for the
    // next FlushUnflushed; false when they do not or it cannot be kept (the caller then
    // flushes the file itself).
    bool NoteUnflushed(const sys::FileObject& file);
    // Syncs every kept file system once, with the data and the names of everything written
    // there (they stay kept while closes defer, for the renames made after); false, with
    // errno, when a sync failed. One sync of the file system waits for the disk once, where a
    // sync of each file would wait once per file. A sync that ran ahead while the files were
    // written (FlushAhead.h) is waited for first, and its failure is this one's.
    bool FlushUnflushed();

private:
    bool IsUpLocked();

    std::mutex m_mutex;
    DeviceLink m_link;
    DeviceFaults m_faults;
    std::uint64_t m_bytesWritten = 0;
    std::uint64_t m_untimedBytes = 0;  // written, and not yet turned into link time
    bool m_started = false;
    bool m_dropped = false;
    DWORD m_upAt = 0;
    bool m_upReached = false;  // the tick m_upAt has come since the start
    HANDLE m_event;
    DWORD m_lastError = 0;
    bool m_deferFlushes = false;
    struct KeptFileSystem {
        std::uint64_t device;
        int fd;  // a descriptor of its own on the file system
    };
    std::vector<KeptFileSystem> m_fileSystems;
    FlushAhead m_flushAhead;
};

// Gives the device what every handheld has from the factory: the root, "\My Documents" and
// "\Windows", made when missing, and the fonts folder's registry value naming "\Windows",
// which the remote API's registry calls answer until the device sets one of its own. The
// device's own programs, which read the registry file, see the value once a change has
// written it there; none of them asks for it.
void EnsureFactoryLayout();

}  // namespace host::rapi
