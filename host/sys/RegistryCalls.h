// The registry calls over a given registry file, for the layers that reach a registry other
// than the process's own (the remote API's calls into the device's registry).
#pragma once

#include "host/sys/RegistryStore.h"
#include "host/sys/WinReg.h"

namespace host::sys {

LONG CreateKeyIn(RegistryStore& store, HKEY key, LPCWSTR subKey, PHKEY result, DWORD* disposition);
LONG OpenKeyIn(RegistryStore& store, HKEY key, LPCWSTR subKey, PHKEY result);
LONG QueryValueIn(RegistryStore& store, HKEY key, LPCWSTR valueName, DWORD* type, BYTE* data, DWORD* dataSize);
LONG SetValueIn(RegistryStore& store, HKEY key, LPCWSTR valueName, DWORD type, const BYTE* data, DWORD dataSize);
LONG SetValuesIn(RegistryStore& store, HKEY key, std::span<const RegistryValueWrite> values);
LONG CloseKeyIn(RegistryStore& store, HKEY key);

}  // namespace host::sys
