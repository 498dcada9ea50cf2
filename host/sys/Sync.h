// Locks and per-thread slots: critical sections (recursive), thread-local storage, and
// the named mutex that tells a second start of the program from the first.
#pragma once

#include <memory>
#include <mutex>

#include "host/win/WinTypes.h"

struct CRITICAL_SECTION {
    std::recursive_mutex* lock = nullptr;
};

void InitializeCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);

constexpr DWORD TLS_OUT_OF_INDEXES = 0xFFFFFFFFu;
DWORD TlsAlloc();
LPVOID TlsGetValue(DWORD index);
BOOL TlsSetValue(DWORD index, LPVOID value);
BOOL TlsFree(DWORD index);

struct SECURITY_ATTRIBUTES;

// A named mutex is seen by every process of this user: while a live process (this one
// included) has a handle of that name, a new handle comes back with GetLastError() ==
// ERROR_ALREADY_EXISTS. The name never becomes a path of its own. Null (and
// ERROR_ACCESS_DENIED) when the user's runtime folder is missing or not private. The
// program only tells starts apart with it: ownership is not modelled.
HANDLE CreateMutexW(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, LPCWSTR name);
