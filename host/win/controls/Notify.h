// The header of every WM_NOTIFY record that controls send to their parent.
#pragma once

#include "host/win/WinTypes.h"

#pragma pack(push, 4)
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};
#pragma pack(pop)
static_assert(sizeof(NMHDR) == 12 + (sizeof(void*) - 4));
