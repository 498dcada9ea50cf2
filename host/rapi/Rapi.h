// The remote API: the desktop's calls into the handheld, under the platform's names and
// values. The handheld is the device folder (host/sys/DeviceFolder.h), so what is written
// here is what the reader finds; its registry is the device root's registry file. Every
// call but CeRapiInitEx fails while no connection is up (CeGetLastError then gives
// ERROR_DEVICE_NOT_CONNECTED).
#pragma once

#include "host/sys/HResult.h"
#include "host/sys/WinBaseFiles.h"
#include "host/sys/WinReg.h"
#include "host/win/WinTypes.h"

constexpr DWORD ERROR_DEVICE_NOT_CONNECTED = 1167;

// The start record: the library signals the event once the connection is up and leaves
// the start's result in hrRapiInit.
struct RAPIINIT {
    DWORD cbSize = 0;
    HANDLE heRapiInit;
    HRESULT hrRapiInit = 0;
};
static_assert(sizeof(RAPIINIT) == 12);

// The device's find record has the layout of the core library's.
using CE_FIND_DATA = WIN32_FIND_DATAW;
using LPCE_FIND_DATA = CE_FIND_DATA*;

// Starts connecting and returns at once: a negative result is a refusal; otherwise the
// event of the record is signalled when the connection is up (it never is while no device
// answers). The event belongs to the library until CeRapiUninit.
HRESULT CeRapiInitEx(RAPIINIT* init);
// Ends the connection (E_FAIL when none was started).
HRESULT CeRapiUninit();
// The last error of the device side.
DWORD CeGetLastError();

DWORD CeGetFileAttributes(LPCWSTR fileName);
HANDLE CeFindFirstFile(LPCWSTR pattern, LPCE_FIND_DATA findData);
BOOL CeFindNextFile(HANDLE find, LPCE_FIND_DATA findData);
BOOL CeFindClose(HANDLE find);
HANDLE CeCreateFile(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                    DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
BOOL CeReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, DWORD* bytesRead, LPVOID overlapped);
// May write fewer bytes than asked and still succeed: callers compare the count.
BOOL CeWriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, DWORD* bytesWritten, LPVOID overlapped);
// A file written through the connection is flushed to the device before it is closed; a
// failed flush fails the close.
BOOL CeCloseHandle(HANDLE object);
BOOL CeDeleteFile(LPCWSTR fileName);
// Replaces an existing destination file in one step, so a finished copy under a temporary
// name takes the old file's place without a moment in which neither is there.
BOOL CeMoveFile(LPCWSTR existingName, LPCWSTR newName);
// One level: fails when the parent folder is missing.
BOOL CeCreateDirectory(LPCWSTR pathName, LPSECURITY_ATTRIBUTES security);

LONG CeRegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG CeRegQueryValueEx(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize);
LONG CeRegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                      LPSECURITY_ATTRIBUTES security, PHKEY result, DWORD* disposition);
LONG CeRegSetValueEx(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LONG CeRegCloseKey(HKEY key);
