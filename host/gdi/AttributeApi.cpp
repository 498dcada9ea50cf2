// The drawing attributes of a device context: colours, modes and origins.
#include "host/gdi/DrawTarget.h"
#include "host/gdi/WinGdi.h"

using host::gdi::DeviceContext;
using host::gdi::FindDc;

namespace {

// Replaces one attribute and answers the old value; `failed` for an unknown context.
template <typename T>
T Exchange(HDC hdc, T failed, T host::gdi::DcState::*field, T value)
{
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return failed;
    T previous = dc->state.*field;
    dc->state.*field = value;
    return previous;
}

// A context whose attribute happens to equal `failed` looks the same to the caller as an unknown
// one.
template <typename T>
T Read(HDC hdc, T failed, T host::gdi::DcState::*field)
{
    DeviceContext* dc = FindDc(hdc);
    return dc ? dc->state.*field : failed;
}

// A colour built from red, green and blue has a zero top byte, so this value cannot be mistaken
// for one.
constexpr COLORREF kInvalidColor = 0xFFFFFFFF;

// Success is reported apart from the old point, as no point could stand for failure. For an
// unknown context `previous` is left unwritten.
BOOL ExchangePoint(HDC hdc, POINT host::gdi::DcState::*field, int x, int y, POINT* previous)
{
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->state.*field;
    dc->state.*field = POINT{x, y};
    return TRUE;
}

}  // namespace

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    return Exchange<COLORREF>(hdc, kInvalidColor, &host::gdi::DcState::textColor, color);
}
COLORREF GetTextColor(HDC hdc) { return Read<COLORREF>(hdc, kInvalidColor, &host::gdi::DcState::textColor); }

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    return Exchange<COLORREF>(hdc, kInvalidColor, &host::gdi::DcState::bkColor, color);
}
COLORREF GetBkColor(HDC hdc) { return Read<COLORREF>(hdc, kInvalidColor, &host::gdi::DcState::bkColor); }

int SetBkMode(HDC hdc, int mode)
{
    // Zero is neither of the two modes, so it can mean both a refused mode and an unknown context;
    // a refused mode leaves the stored one as it was.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return Exchange<int>(hdc, 0, &host::gdi::DcState::bkMode, mode);
}
int GetBkMode(HDC hdc) { return Read<int>(hdc, 0, &host::gdi::DcState::bkMode); }

int SetROP2(HDC hdc, int mode)
{
    // The raster operations run without gaps from R2_BLACK (1) to R2_WHITE (16), so a range test
    // is enough and 0 is free to mean failure.
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return Exchange<int>(hdc, 0, &host::gdi::DcState::rop2, mode);
}
int GetROP2(HDC hdc) { return Read<int>(hdc, 0, &host::gdi::DcState::rop2); }

BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    return ExchangePoint(hdc, &host::gdi::DcState::brushOrigin, x, y, previous);
}

BOOL GetBrushOrgEx(HDC hdc, POINT* out)
{
    DeviceContext* dc = FindDc(hdc);
    // The point is the only result here, so a null `out` fails, while SetBrushOrgEx accepts a null
    // `previous`.
    if (!dc || !out)
        return FALSE;
    *out = dc->state.brushOrigin;
    return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    // The origin is replaced, not moved: setting (5, 5) twice leaves (5, 5), and the second call
    // hands back (5, 5).
    return ExchangePoint(hdc, &host::gdi::DcState::viewportOrigin, x, y, previous);
}
