// How the handheld answers the remote API's connection, and faults of the device side, so
// the connection and the installer's copy can be tried against every way a device fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/win/WinTypes.h"

namespace host::rapi {

enum class DeviceLinkMode {
    Present,  // the connection is up at once
    Absent,   // no device answers: the start event is never signalled
    Refused,  // CeRapiInitEx fails at once
    Slow,     // the connection comes up delayMs after the start
    Unusable, // the device answers, but the start's result is a failure (E_FAIL)
};

struct DeviceLink {
    DeviceLinkMode mode = DeviceLinkMode::Present;
    DWORD delayMs = 0;
};

// Takes effect at the next CeRapiInitEx. The default is Present.
void SetDeviceLink(DeviceLink link);
// "present", "absent", "refused", "unusable" or "slow:MS"; false for anything else.
bool ParseDeviceLink(std::string_view text, DeviceLink* link);

// Faults of the device side. Byte counts run over every CeWriteFile since the faults were
// set; the write that crosses the count writes the bytes up to it.
struct DeviceFaults {
    bool failCreate = false;                             // CeCreateFile fails
    std::optional<std::uint64_t> failWriteAfterBytes;    // that write and later ones fail
    std::optional<std::uint64_t> shortWriteAfterBytes;   // that write and later ones succeed short
    bool failRename = false;                             // CeMoveFile fails
    std::optional<std::uint64_t> disconnectAfterBytes;   // that write fails and the link drops

    // One fault each.
    static DeviceFaults FailCreate();
    static DeviceFaults FailWriteAfter(std::uint64_t bytes);
    static DeviceFaults ShortWriteAfter(std::uint64_t bytes);
    static DeviceFaults FailRename();
    static DeviceFaults DisconnectAfter(std::uint64_t bytes);
};

// Replaces the faults and starts their byte count afresh; DeviceFaults{} clears them.
void SetDeviceFaults(const DeviceFaults& faults);
// Drops the connection now, as a cable pulled out: every later call fails.
void DropConnection();

}  // namespace host::rapi
