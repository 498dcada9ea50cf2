// Registration of the host's own private window classes the first time one of their windows
// is made: the class list may have been reset since the last one.
#pragma once

#include "host/win/WinUser.h"

// Registers `name` with `proc` and no other attributes unless a class of that name is known.
inline void RegisterClassOnce(LPCWSTR name, WNDPROC proc)
{
    WNDCLASSW info;
    if (GetClassInfoW(HINSTANCE(), name, &info))
        return;
    info = WNDCLASSW();
    info.lpfnWndProc = proc;
    info.lpszClassName = name;
    RegisterClassW(&info);
}
