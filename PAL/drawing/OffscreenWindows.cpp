// Offscreen bitmaps are made from the desktop's device context; copies use the draw
// state's device context for the draw window and a temporary one for anything else.
#include "PAL/drawing/OffscreenWindows.h"

#include "PAL/drawing/DrawState.h"
#include "host/gdi/WinGdi.h"
#include "host/win/WinUser.h"

namespace {

// The device context of one side of a copy, released at the end of the copy unless it
// is the draw state's.
class CopySide {
public:
    explicit CopySide(HWND target) : m_target(target)
    {
        DrawState& state = TheDrawState();
        if (target == state.DrawWindow()) {
            m_dc = state.AcquireDC();
            return;
        }
        m_owned = true;
        if (IsOffscreenBitmap(target)) {
            HWND desktop = GetDesktopWindow();
            HDC screen = GetWindowDC(desktop);
            m_dc = CreateCompatibleDC(screen);
            ReleaseDC(desktop, screen);
            if (m_dc)
                m_previous = SelectObject(m_dc, AsBitmap(target));
            m_memory = true;
        } else if (target) {
            m_dc = GetWindowDC(target);
        }
    }
    ~CopySide()
    {
        if (!m_owned || !m_dc)
            return;
        if (m_memory) {
            SelectObject(m_dc, m_previous);
            DeleteDC(m_dc);
        } else {
            ReleaseDC(m_target, m_dc);
        }
    }
    CopySide(const CopySide&) = delete;
    CopySide& operator=(const CopySide&) = delete;

    HDC Dc() const { return m_dc; }

private:
    HWND m_target;
    HDC m_dc;
    HGDIOBJ m_previous;
    bool m_owned = false;
    bool m_memory = false;
};

void Copy(HDC from, HDC to, const PalRect& rect, i16 destX, i16 destY)
{
    if (from && to)
        BitBlt(to, destX, destY, rect.width, rect.height, from, rect.x, rect.y, SRCCOPY);
}

}  // namespace

HWND WinCreateOffscreenWindow(i16 width, i16 height, u16, u16* error)
{
    HWND desktop = GetDesktopWindow();
    HDC screen = GetWindowDC(desktop);
    HBITMAP bitmap = width > 0 && height > 0 && screen ? CreateCompatibleBitmap(screen, width, height) : HBITMAP();
    if (screen)
        ReleaseDC(desktop, screen);
    if (error)
        *error = bitmap ? 0 : kOffscreenBitmapError;
    return AsDrawWindow(bitmap);
}

void WinDeleteWindow(HWND windowOrBitmap)
{
    if (IsOffscreenBitmap(windowOrBitmap))
        DeleteObject(AsBitmap(windowOrBitmap));
}

void WinCopyRectangle(HWND source, HWND destination, const PalRect* sourceRect, i16 destX, i16 destY, u16)
{
    if (!sourceRect)
        return;
    CopySide from(source);
    // A bitmap can be selected into one device context only: a copy within one target
    // uses the same context for both sides.
    if (source == destination) {
        Copy(from.Dc(), from.Dc(), *sourceRect, destX, destY);
        return;
    }
    CopySide to(destination);
    Copy(from.Dc(), to.Dc(), *sourceRect, destX, destY);
}

HWND WinSaveBits(const PalRect* rect, u16* error)
{
    if (!rect) {
        if (error)
            *error = kOffscreenBitmapError;
        return HWND();
    }
    HWND bitmap = WinCreateOffscreenWindow(rect->width, rect->height, 0, error);
    if (bitmap)
        WinCopyRectangle(TheDrawState().DrawWindow(), bitmap, rect, 0, 0, 0);
    return bitmap;
}

void WinRestoreBits(HWND bitmap, i16 x, i16 y)
{
    BITMAP size;
    if (!IsOffscreenBitmap(bitmap) || !GetObjectW(AsBitmap(bitmap), sizeof size, &size))
        return;
    const PalRect whole{0, 0, static_cast<i16>(size.bmWidth), static_cast<i16>(size.bmHeight)};
    WinCopyRectangle(bitmap, TheDrawState().DrawWindow(), &whole, x, y, 0);
    WinDeleteWindow(bitmap);
}
