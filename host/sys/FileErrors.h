// Error numbers of the file and registry calls, beside the general ones of
// host/win/WinConstants.h, under the platform's names and values.
#pragma once

#include "host/win/WinConstants.h"

constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr DWORD ERROR_READ_FAULT = 30;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_HANDLE_EOF = 38;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_DIRECTORY = 267;
constexpr DWORD ERROR_FILE_INVALID = 1006;
constexpr DWORD ERROR_BADDB = 1009;
constexpr DWORD ERROR_BADKEY = 1010;
constexpr DWORD ERROR_CANTWRITE = 1013;
constexpr DWORD ERROR_KEY_DELETED = 1018;
constexpr DWORD ERROR_FILE_CORRUPT = 1392;
// A device path that leads through a link: the device folder follows none (a link could lead
// out of the device), and says so apart from other refusals.
constexpr DWORD ERROR_CANT_RESOLVE_FILENAME = 1921;

// Sets the calling thread's last error and answers FALSE, as a failing file call does.
BOOL FailWith(DWORD error);

// The platform error for a failed system call of this machine.
DWORD ErrorFromErrno(int error);
