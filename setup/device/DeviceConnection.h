// The handheld connection through the remote API: the start with its bounded wait, the end,
// and the two device queries the later pages use.
#pragma once

#include <string>
#include <vector>

#include "setup/catalogue/WorkPump.h"

constexpr DWORD kMaxConnectTimeoutMs = 30000;

// Why a connection did not come up.
enum class ConnectFailure { None, Refused, NoAnswer, Unusable, Stopped };

// Starts the connection and waits for it at most `timeoutMs` (capped to 30 s), reporting
// the share of the wait every 500 ms and pumping messages. True when it is up; otherwise
// `*failure`, when given, says why.
bool ConnectDevice(DWORD timeoutMs, ProgressCallback callback, void* context, ConnectFailure* failure = nullptr);
// The failure as one sentence for the person, the wait in seconds named where no device answered.
std::string ConnectFailureText(ConnectFailure failure, DWORD timeoutMs);
void DisconnectDevice();

// The device path exists and is a directory.
bool DeviceDirectoryExists(const std::u16string& path);

// The first folder or file on the way to the device path (the path itself included) that the
// device refuses as a link; empty when none is. Links are never written through: one could
// lead out of the device.
std::u16string FindDeviceLink(const std::u16string& path);

// "\My Documents" when it is a directory, then "\" + name of every root folder that is a
// storage card (directory and temporary attributes). Returns the count.
int EnumDeviceStorages(std::vector<std::u16string>* storages);
