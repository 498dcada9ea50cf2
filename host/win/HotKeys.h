// Hot keys, key injection and the core library's exports looked up by name: what a
// program uses to take the hardware keys from the shell and to keep the device awake.
#pragma once

#include "host/win/WinTypes.h"

// RegisterHotKey modifiers.
constexpr UINT MOD_ALT = 0x0001;
constexpr UINT MOD_CONTROL = 0x0002;
constexpr UINT MOD_SHIFT = 0x0004;
constexpr UINT MOD_WIN = 0x0008;

// keybd_event flags.
constexpr DWORD KEYEVENTF_KEYUP = 0x0002;
constexpr DWORD KEYEVENTF_SILENT = 0x0004;

constexpr DWORD ERROR_HOTKEY_ALREADY_REGISTERED = 1409;
constexpr DWORD ERROR_HOTKEY_NOT_REGISTERED = 1419;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;

// A key (modifiers and virtual key) goes to one owner. The shell owns the hardware
// application keys until UnregisterFunc1 gives one up; a window that registers a key is
// posted WM_HOTKEY (id, modifiers | key << 16) at every press, besides the key's messages.
BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT virtualKey);
BOOL UnregisterHotKey(HWND hwnd, int id);

// Puts a key press or release into the input stream as the keyboard would, which also
// counts as user activity for the idle time-out.
void keybd_event(BYTE virtualKey, BYTE scanCode, DWORD flags, ULONG_PTR extraInfo);

// The system's libraries by name: "coredll.dll" exports the calls a program may look up.
using FARPROC = void (*)();
HMODULE LoadLibraryW(LPCWSTR name);
FARPROC GetProcAddressW(HMODULE module, LPCWSTR name);
BOOL FreeLibrary(HMODULE module);

// The shell's hold on a key, given up; exported by "coredll.dll" only.
using UnregisterFunc1Proc = BOOL (*)(UINT modifiers, UINT virtualKey);
