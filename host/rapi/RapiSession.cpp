// The connection's life, the device's last error and the device-side faults.
#include "host/rapi/RapiSession.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "host/rapi/Rapi.h"
#include "host/sys/Clock.h"
#include "host/sys/DeviceFolder.h"
#include "host/sys/DiskSync.h"
#include "host/sys/Events.h"
#include "host/sys/FileObject.h"
#include "host/sys/KernelObjects.h"
#include "host/sys/RegistryStore.h"
#include "host/sys/RegistryTree.h"
#include "host/sys/TableLock.h"

namespace host::rapi {

namespace {

// A file's marks on its handle (KernelObjects.h): opened through the connection, and written.
constexpr std::uint8_t kOpenedHere = 1;
// The marks are separate bits, so a file opened here and then written carries both, 1 | 2 = 3.
constexpr std::uint8_t kWritten = 2;

}  // namespace


bool RapiSession::Start(HANDLE* event, HRESULT* result) {
    sys::TableLock lock(m_mutex);
    // Refused leaves before any state changes, so an earlier connection and its event stay as they
    // were.
    if (m_link.mode == DeviceLinkMode::Refused) return false;
    // A second start without a stop replaces the event. The session owns it, so the old one is
    // closed here and a caller must not go on using it.
    if (m_started && m_event) CloseHandle(m_event);
    // Manual reset and not yet signalled: once the link is up, the event stays signalled for
    // whoever waits later.
    m_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_started = true;
    m_dropped = false;
    // At tick 5000 a Slow link of 300 ms comes up at 5300; in the other modes the time is now.
    m_upAt = sys::TickCount() + (m_link.mode == DeviceLinkMode::Slow ? m_link.delayMs : 0);
    m_upReached = false;
    switch (m_link.mode) {
    case DeviceLinkMode::Present:
    case DeviceLinkMode::Slow:
        // The folders and registry defaults are in place before the event can wake a caller that
        // relies on them.
        EnsureFactoryLayout();
        sys::SignalEventAtTick(m_event, m_upAt);
        *result = S_OK;
        break;
    case DeviceLinkMode::Unusable:
        // The waiter is woken so that it finds the failure in the result; IsUpLocked still counts
        // this mode as down.
        SetEvent(m_event);
        *result = E_FAIL;
        break;
    // Absent ends here: the event is handed out but not signalled, and the caller's result is left
    // unwritten.
    default:
        break;
    }
    *event = m_event;
    return true;
}

bool RapiSession::Stop() {
    sys::TableLock lock(m_mutex);
    // A stop without a start, or a second stop, returns false, which CeRapiUninit turns into
    // E_FAIL.
    if (!m_started) return false;
    m_started = false;
    CloseHandle(m_event);
    m_event = nullptr;
    return true;
}

// The caller must hold m_mutex. The signed difference keeps the comparison right when the tick
// count wraps during the wait: with m_upAt at 0x10 and the clock at 0xFFFFFFF0 it is -32, not yet
// up, and it reaches 0 at tick 0x10.
bool RapiSession::IsUpLocked() {
    if (!m_started || m_dropped || m_link.mode == DeviceLinkMode::Absent || m_link.mode == DeviceLinkMode::Unusable)
        return false;
    // Once up, the link stays up until it drops or stops: every call checks it, and the clock
    // is read only while it comes up (nor does a long connection's tick count wrap it down).
    if (!m_upReached) m_upReached = static_cast<std::int32_t>(sys::TickCount() - m_upAt) >= 0;
    return m_upReached;
}

// Sets the device's error itself, so callers only have to return their own failure value.
bool RapiSession::RequireConnection() {
    sys::TableLock lock(m_mutex);
    if (IsUpLocked()) return true;
    m_lastError = ERROR_DEVICE_NOT_CONNECTED;
    return false;
}

bool RapiSession::RequireConnectionUnrefused(bool DeviceFaults::*refusal) {
    sys::TableLock lock(m_mutex);
    if (!IsUpLocked()) {
        m_lastError = ERROR_DEVICE_NOT_CONNECTED;
        return false;
    }
    if (m_faults.*refusal) {
        m_lastError = ERROR_ACCESS_DENIED;
        return false;
    }
    return true;
}

void RapiSession::Drop() {
    sys::TableLock lock(m_mutex);
    // The mark lasts until the next Start clears it; stopping alone does not.
    m_dropped = true;
}

void RapiSession::SetLink(DeviceLink link) {
    sys::TableLock lock(m_mutex);
    m_link = link;
}

void RapiSession::SetFaults(const DeviceFaults& faults) {
    sys::TableLock lock(m_mutex);
    m_faults = faults;
    // Byte limits count from here. FlushAhead::Due notices the count going backwards and takes its
    // own base anew.
    m_bytesWritten = 0;
}

DeviceFaults RapiSession::Faults() {
    sys::TableLock lock(m_mutex);
    return m_faults;
}

// Only plans: the count moves in CountWritten, once the bytes are really written. Where several
// limits are crossed the smallest room wins.
RapiSession::WritePlan RapiSession::PlanWrite(DWORD bytes) {
    sys::TableLock lock(m_mutex);
    WritePlan plan{bytes, false, false};
    auto limit = [&](const std::optional<std::uint64_t>& after) {
        if (!after) return false;
        std::uint64_t room = *after > m_bytesWritten ? *after - m_bytesWritten : 0;
        // A write that ends exactly on the limit goes through whole. With a limit of 100 and 60
        // counted, 40 bytes fit, while 41 are cut to 40; the next write then has room 0. An empty
        // write never crosses a limit.
        if (room >= bytes) return false;
        plan.allowed = std::min<DWORD>(plan.allowed, static_cast<DWORD>(room));
        return true;
    };
    if (limit(m_faults.disconnectAfterBytes)) plan.fail = plan.drop = true;
    if (limit(m_faults.failWriteAfterBytes)) plan.fail = true;
    // The result is ignored on purpose of the fault: it lowers `allowed` alone, so the write
    // succeeds short.
    limit(m_faults.shortWriteAfterBytes);
    return plan;
}

void RapiSession::CountWritten(HANDLE file, DWORD bytes) {
    // About what the cable carries in a second.
    constexpr std::uint64_t kLinkBytesPerSecond = 1 << 20;
    std::uint64_t ms = 0;
    // Handles opened elsewhere are not marked. A write of 0 bytes marks the file too, so its close
    // flushes as well.
    if (const std::uint8_t marks = sys::HandleMarks(file); marks & kOpenedHere) sys::SetHandleMarks(file, marks | kWritten);
    {
        sys::TableLock lock(m_mutex);
        m_bytesWritten += bytes;
        m_untimedBytes += bytes;
        ms = m_untimedBytes * 1000 / kLinkBytesPerSecond;
        // Only the bytes of whole milliseconds are taken off, so many small writes still add up.
        // From 1500 bytes ms is 1, 1048 bytes are taken off and 452 wait for the next write.
        m_untimedBytes -= ms * kLinkBytesPerSecond / 1000;
    }
    // Only a fake clock is moved on by the transfer time; with the real one nothing is delayed.
    if (ms > 0 && host::sys::IsFakeClock())
        host::sys::AdvanceFakeClock(static_cast<std::uint32_t>(ms));
}

void RapiSession::TrackFile(HANDLE file) { sys::SetHandleMarks(file, kOpenedHere); }

bool RapiSession::OpenedHere(HANDLE file, bool* written) {
    const std::uint8_t marks = sys::HandleMarks(file);
    // `written` is left untouched for a foreign handle, so the caller sets it beforehand.
    if (!(marks & kOpenedHere)) return false;
    *written = (marks & kWritten) != 0;
    return true;
}

void RapiSession::SetLastError(DWORD error) {
    sys::TableLock lock(m_mutex);
    m_lastError = error;
}

DWORD RapiSession::LastError() {
    sys::TableLock lock(m_mutex);
    return m_lastError;
}

void RapiSession::SetDeferFlushes(bool defer) {
    sys::TableLock lock(m_mutex);
    m_deferFlushes = defer;
    if (defer) return;
    // The deferral ends unflushed: what ran ahead is waited for only to let its descriptors go.
    m_flushAhead.Finish();
    for (const KeptFileSystem& kept : m_fileSystems) ::close(kept.fd);
    m_fileSystems.clear();
}

bool RapiSession::DefersFlushes() {
    sys::TableLock lock(m_mutex);
    return m_deferFlushes;
}

// True means that the file's data is covered by the deferral; false means that the caller has to
// flush it itself.
bool RapiSession::NoteUnflushed(const sys::FileObject& file) {
    const std::uint64_t device = file.FileSystem();
    std::vector<int> ahead;  // the file systems to sync ahead, when one is due
    {
        sys::TableLock lock(m_mutex);
        if (!m_deferFlushes) return false;
        // Nothing waits for the disk where files are not synced: the deferred flush does nothing.
        if (!sys::SyncFilesToDisk()) return true;
        bool kept = false;
        for (const KeptFileSystem& each : m_fileSystems) kept = kept || each.device == device;
        if (!kept) {
            // The file may be closed right after this, so the session keeps a duplicate of its
            // own, one for each file system, closed on exec so that no child process inherits it.
            int own = ::fcntl(file.Descriptor(), F_DUPFD_CLOEXEC, 0);
            if (own < 0) return false;
            m_fileSystems.push_back({device, own});
        }
        if (!m_flushAhead.Due(m_bytesWritten)) return true;
        // The thread gets its own copy of the list, since m_fileSystems can grow while it runs.
        for (const KeptFileSystem& each : m_fileSystems) ahead.push_back(each.fd);
    }
    // Outside the lock, which is taken only once a second thread has started.
    m_flushAhead.Start(std::move(ahead));
    return true;
}

bool RapiSession::FlushUnflushed() {
    sys::TableLock lock(m_mutex);
    // The sync that ran ahead is waited for first, and its failure counts as this flush's own. It
    // is put in errno, where a failing syncfs leaves its error too, so the caller reads both the
    // same way.
    if (const int error = m_flushAhead.Finish(); error != 0) {
        errno = error;
        return false;
    }
    // The descriptors are kept, as the deferral goes on after the flush. With no file system noted
    // there is nothing to sync and the flush succeeds.
    for (const KeptFileSystem& kept : m_fileSystems)
        if (::syncfs(kept.fd) != 0) return false;
    return true;
}

void EnsureFactoryLayout() {
    std::error_code error;
    // The error_code form does not throw, and an existing folder is no failure, so this can run at
    // every start.
    std::filesystem::create_directories(sys::DeviceRoot(), error);
    CreateDirectoryW(u"\\My Documents", nullptr);
    CreateDirectoryW(u"\\Windows", nullptr);
    // The factory's fonts folder setting is one of the registry's ROM values: the device has
    // it from the start without a write, and keeps a value of its own in its place.
    sys::RegistryStore::Device().SetDefaults([](sys::RegistryTree& tree) {
        bool added = false;
        sys::RegistryKey* key = sys::FindOrAddKey(tree, {u"HKEY_LOCAL_MACHINE", {u"Explorer", u"Shell Folders"}}, &added);
        // A value already in the tree is kept.
        if (!key->FindValue(u"Fonts")) {
            static const char16_t kFonts[] = u"\\Windows";
            const auto* bytes = reinterpret_cast<const BYTE*>(kFonts);
            // sizeof counts the terminating zero, so the value holds 9 characters of 2 bytes, 18
            // in all.
            key->SetValue(u"Fonts", REG_SZ, std::vector<BYTE>(bytes, bytes + sizeof kFonts));
        }
    });
}

void SetDeviceLink(DeviceLink link) { RapiSession::Instance().SetLink(link); }

bool ParseDeviceLink(std::string_view text, DeviceLink* link) {
    if (text == "present") *link = {DeviceLinkMode::Present, 0};
    else if (text == "absent") *link = {DeviceLinkMode::Absent, 0};
    else if (text == "refused") *link = {DeviceLinkMode::Refused, 0};
    else if (text == "unusable") *link = {DeviceLinkMode::Unusable, 0};
    else if (text.starts_with("slow:")) {
        std::string_view digits = text.substr(5);
        DWORD ms = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), ms);
        // The digits must fill the whole rest: "slow:250" gives 250 ms, while "slow:", "slow:2x",
        // "slow:-1" and a number too large for a DWORD are refused with `link` unchanged.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return false;
        *link = {DeviceLinkMode::Slow, ms};
    } else {
        return false;
    }
    return true;
}

namespace {

// The member pointer lets one helper set either a flag or an optional byte count, with the other
// faults left at their defaults.
template <typename Field, typename Value>
DeviceFaults OneFault(Field DeviceFaults::*field, Value value) {
    DeviceFaults faults;
    faults.*field = value;
    return faults;
}

}  // namespace

DeviceFaults DeviceFaults::FailCreate() { return OneFault(&DeviceFaults::failCreate, true); }

// A count of 0 is a fault too, since the optional is then set: the first write that is not empty
// fails with nothing written.
DeviceFaults DeviceFaults::FailWriteAfter(std::uint64_t bytes) {
    return OneFault(&DeviceFaults::failWriteAfterBytes, bytes);
}

DeviceFaults DeviceFaults::ShortWriteAfter(std::uint64_t bytes) {
    return OneFault(&DeviceFaults::shortWriteAfterBytes, bytes);
}

DeviceFaults DeviceFaults::FailRename() { return OneFault(&DeviceFaults::failRename, true); }

DeviceFaults DeviceFaults::DisconnectAfter(std::uint64_t bytes) {
    // With 10 bytes a first write of 25 puts 10 in the file, then drops the link and fails with
    // ERROR_DEVICE_NOT_CONNECTED.
    return OneFault(&DeviceFaults::disconnectAfterBytes, bytes);
}

void SetDeviceFaults(const DeviceFaults& faults) { RapiSession::Instance().SetFaults(faults); }

void DropConnection() { RapiSession::Instance().Drop(); }

}  // namespace host::rapi
