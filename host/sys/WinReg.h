// The registry calls of the core library over a .reg text file: the device root's
// ("<root>/.registry.reg") unless the program named one of its own (RegistryStore.h),
// loaded on first use and rewritten atomically on every change.
#pragma once

#include <span>
#include <string_view>

#include "host/sys/FileErrors.h"
#include "host/sys/WinBaseFiles.h"
#include "host/win/WinTypes.h"

struct RegistryKeyTag;
using HKEY = Handle<RegistryKeyTag>;
using PHKEY = HKEY*;
using REGSAM = DWORD;

inline const HKEY HKEY_CLASSES_ROOT = HKEY(0x80000000u);
inline const HKEY HKEY_CURRENT_USER = HKEY(0x80000001u);
inline const HKEY HKEY_LOCAL_MACHINE = HKEY(0x80000002u);
inline const HKEY HKEY_USERS = HKEY(0x80000003u);

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Every call returns ERROR_SUCCESS (0) or an error number; they do not set the last error.
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                     LPSECURITY_ATTRIBUTES security, PHKEY result, DWORD* disposition);
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
// With a null data buffer only the size (and type) are reported. A buffer smaller than the
// value fails with ERROR_MORE_DATA and reports the needed size, as the platform does.
LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize);
LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LONG RegDeleteValueW(HKEY key, LPCWSTR valueName);
// Deletes the subkey with everything below it.
LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey);
LONG RegCloseKey(HKEY key);
LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, DWORD* valueNameChars, DWORD* reserved, DWORD* type,
                   BYTE* data, DWORD* dataSize);
LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameChars, DWORD* reserved, LPWSTR keyClass,
                   DWORD* classChars, FILETIME* lastWriteTime);

namespace host::sys {
struct RegistryValueWrite {
    std::u16string_view name;
    DWORD type;
    const BYTE* data;
    DWORD size;
};
// The host's own call, beside the platform's: sets several values of one key in one change
// of the registry file, so that they are written all together or, when the write fails
// (ERROR_CANTWRITE), none of them is.
LONG SetRegistryValues(HKEY key, std::span<const RegistryValueWrite> values);
}  // namespace host::sys

namespace host::sys::testing {
// Forgets the loaded registry, so the next call reads the file again (as a new process would).
void ReloadRegistry();
}  // namespace host::sys::testing
