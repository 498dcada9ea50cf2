/*
 * Brings the remote API up and asks the device about its folders. ConnectDevice leaves the API
 * initialised only when it returns true, and DisconnectDevice is then owed; after a failure
 * nothing is left to undo. The device queries need that connection to be up.
 */
#include "setup/device/DeviceConnection.h"

#include <algorithm>

#include "host/rapi/Rapi.h"
#include "host/sys/FileErrors.h"
#include "host/sys/Events.h"
#include "host/sys/Process.h"

namespace {

constexpr DWORD kFileAttributeTemporary = 0x100;  // how the device marks a storage card's folder
constexpr DWORD kPollMs = 10;

bool IsDirectoryAttributes(DWORD attributes)
{
    // The failure value has every bit set, the directory bit included, so it must be ruled out
    // first.
    return attributes != 0xFFFFFFFFu && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

bool ConnectDevice(DWORD timeoutMs, ProgressCallback callback, void* context, ConnectFailure* failure)
{
    ConnectFailure ignored;
    ConnectFailure& why = failure ? *failure : ignored;
    why = ConnectFailure::None;
    RAPIINIT init;
    init.cbSize = sizeof(RAPIINIT);
    init.hrRapiInit = E_FAIL;
    if (CeRapiInitEx(&init) < 0) {
        why = ConnectFailure::Refused;
        return false;
    }
    timeoutMs = std::min(timeoutMs, kMaxConnectTimeoutMs);
    const DWORD start = GetTickCount();
    DWORD nextTick = start + kProgressIntervalMs;
    // A signed difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 it gives
    // 512. It is negative for a tick still to come, which is how nextTick is tested.
    auto elapsed = [&](DWORD tick) { return static_cast<std::int32_t>(GetTickCount() - tick); };
    // Stands unless something below replaces it, so running out of time needs no assignment of its
    // own.
    why = ConnectFailure::NoAnswer;
    while (WaitForSingleObject(init.heRapiInit, 0) != WAIT_OBJECT_0) {
        if (elapsed(start) >= static_cast<std::int32_t>(timeoutMs))
            break;
        if (callback && elapsed(nextTick) >= 0) {
            // The share of the wait at the scheduled tick, as the bar is meant to step evenly.
            int percent = PercentOf(nextTick - start, timeoutMs);
            if (!callback(percent, context)) {
                why = ConnectFailure::Stopped;
                break;
            }
            // Counted from now, not from the tick that was due, so a slow turn drops reports
            // instead of sending several in a row.
            nextTick = GetTickCount() + kProgressIntervalMs;
        }
        if (!PumpWaitingMessages()) {
            why = ConnectFailure::Stopped;
            break;
        }
        Sleep(kPollMs);
    }
    // Asked once more after the loop, so an answer that came just as the time ran out or a stop
    // was seen still counts. This relies on the event staying set after the loop's own wait has
    // seen it.
    if (WaitForSingleObject(init.heRapiInit, 0) == WAIT_OBJECT_0) {
        if (init.hrRapiInit >= 0) {
            why = ConnectFailure::None;
            return true;
        }
        why = ConnectFailure::Unusable;
    }
    CeRapiUninit();
    return false;
}

std::string ConnectFailureText(ConnectFailure failure, DWORD timeoutMs)
{
    switch (failure) {
    case ConnectFailure::None: return {};
    case ConnectFailure::Refused: return "The device refused the connection, so nothing was installed.";
    case ConnectFailure::Unusable:
        return "The device answered, but its connection could not be used, so nothing was installed.";
    case ConnectFailure::NoAnswer:
        // Names the wait that was really applied: 45000 ms is told as 30 seconds, and 2500 ms as
        // 2.
        return "No device answered within " + std::to_string(std::min(timeoutMs, kMaxConnectTimeoutMs) / 1000) +
               " seconds, so nothing was installed.";
    case ConnectFailure::Stopped: return "The connection was stopped before the device answered.";
    }
    return {};
}

void DisconnectDevice() { CeRapiUninit(); }

bool DeviceDirectoryExists(const std::u16string& path) { return IsDirectoryAttributes(CeGetFileAttributes(path.c_str())); }

std::u16string FindDeviceLink(const std::u16string& path)
{
    // The search starts past the leading backslash: for "\a\b" it asks about "\a", then, with no
    // separator left, about the whole path. A part that merely does not exist gives another error
    // and is passed over.
    for (std::size_t cut = path.find(u'\\', 1);; cut = path.find(u'\\', cut + 1)) {
        std::u16string prefix = path.substr(0, cut);
        if (prefix.size() > 1 && CeGetFileAttributes(prefix.c_str()) == 0xFFFFFFFFu &&
            CeGetLastError() == ERROR_CANT_RESOLVE_FILENAME)
            return prefix;
        if (cut == std::u16string::npos)
            return {};
    }
}

int EnumDeviceStorages(std::vector<std::u16string>* storages)
{
    storages->clear();
    if (DeviceDirectoryExists(u"\\My Documents"))
        storages->push_back(u"\\My Documents");
    CE_FIND_DATA found;
    HANDLE find = CeFindFirstFile(u"\\*", &found);
    // When the root cannot be listed, the result is "\My Documents" alone, or nothing and a count
    // of 0.
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (found.dwFileAttributes & kFileAttributeTemporary))
                storages->push_back(u"\\" + std::u16string(found.cFileName));
        } while (CeFindNextFile(find, &found));
        CeFindClose(find);
    }
    return static_cast<int>(storages->size());
}
