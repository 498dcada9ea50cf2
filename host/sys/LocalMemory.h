// Moveable-memory handles of the core library (LocalAlloc/GlobalAlloc), which the clipboard
// takes its data in. Blocks are zero-filled and never move; handles are kernel-object ids.
#pragma once

#include "host/win/WinTypes.h"

constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_MOVEABLE = 0x0002;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;
constexpr UINT LHND = LMEM_MOVEABLE | LMEM_ZEROINIT;
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

HLOCAL LocalAlloc(UINT flags, UINT_PTR bytes);
LPVOID LocalLock(HLOCAL memory);
BOOL LocalUnlock(HLOCAL memory);
// Null on success, the handle back when it was not a block.
HLOCAL LocalFree(HLOCAL memory);
UINT LocalSize(HLOCAL memory);

HGLOBAL GlobalAlloc(UINT flags, UINT_PTR bytes);
LPVOID GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
HGLOBAL GlobalFree(HGLOBAL memory);
UINT_PTR GlobalSize(HGLOBAL memory);

namespace host::sys::testing {
// The nth LocalAlloc (1 = the next one) fails as when memory runs out; 0 disarms.
void FailLocalAllocation(int nth);
}  // namespace host::sys::testing
