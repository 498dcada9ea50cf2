// The handheld shell's calls that forms use: full-screen dialogs and the band at the top
// of the screen that the shell keeps for itself.
#pragma once

#include "host/win/WinTypes.h"

constexpr DWORD SHIDIM_FLAGS = 0x0001;
constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;
constexpr DWORD SHIDIF_SIZEDLG = 0x0002;
constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;

struct SHINITDLGINFO {
    DWORD dwMask = 0;
    HWND hDlg;
    DWORD dwFlags = 0;
};

// Sizes a dialog to the screen below the shell's band (with SHIDIF_SIZEDLGFULLSCREEN).
BOOL SHInitDialog(SHINITDLGINFO* info);

// The height of the band at the top of the screen that windows sized by the shell leave free.
constexpr int kShellBandHeight = 26;
