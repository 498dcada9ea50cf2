// The drawing-services object: its forwarding to the primitives and the font manager,
// bitmaps by resource id and centring, tap-and-hold and the screen attributes.
#include "PAL/drawing/UiServices.h"

#include <new>

#include "PAL/drawing/BitmapResource.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/OffscreenWindows.h"
#include "PAL/drawing/PenPoint.h"
#include "host/image/Picture.h"
#include "host/shell/Shell.h"
#include "host/win/WinUser.h"

namespace {

// This system's platform traits give kind 1 and display variant 0.
constexpr u32 kPlatformKind = 1;
constexpr u32 kDisplayVariant = 0;
constexpr i16 kHoldSquareRadius = 20;
// GetScreenAttributes reports this depth and the density below as fixed values, without asking the
// device.
constexpr u16 kScreenDepth = 2;
constexpr u16 kScreenDensity = 144;

// Both functions are null until a maker is installed; the constructor and the destructor of
// CUiServices read this one shared copy.
StyleSheetManagerMaker g_styleSheetMaker;

// Half the room the box leaves, truncated toward zero: a bitmap larger than its box
// moves left or up.
i16 Centred(i16 position, i16 box, i16 size) { return static_cast<i16>(position + (box - size) / 2); }

}  // namespace

// Must run before Create, since the constructor calls make at once and never looks again. The
// destructor uses whichever maker is installed at that time, so make and destroy have to stay a
// matching pair while an object lives.
void InstallStyleSheetManagerMaker(StyleSheetManagerMaker maker) { g_styleSheetMaker = maker; }

// The caller owns the object and ends it with delete.
CUiServices* CUiServices::Create() { return new (std::nothrow) CUiServices; }

// The bitmap query is kept as a function pointer, and GetBitmapSize goes through it instead of
// calling the primitive directly.
CUiServices::CUiServices()
    : m_styleSheets(g_styleSheetMaker.make ? g_styleSheetMaker.make() : nullptr),
      m_platformKind(kPlatformKind),
      m_displayVariant(kDisplayVariant),
      m_bitmapInfo(WinGetBitmapInfo)
{
}

CUiServices::~CUiServices()
{
    WinDeleteWindow(m_keptOffscreen);
    // The manager is destroyed only through the installed function, because its type is merely
    // declared here. This body runs before the members are destroyed, so the font manager still
    // exists during the call.
    if (m_styleSheets && g_styleSheetMaker.destroy)
        g_styleSheetMaker.destroy(m_styleSheets);
}

// Saves the screen around the point, lets the shell's recogniser watch the pen, then puts the
// screen back and translates the answer. The call does not return until the recogniser has
// decided.
u16 CUiServices::TapAndHold(const PalPoint* point)
{
    PalPoint at;
    if (point) {
        at = *point;
    } else {
        i16 x = 0, y = 0;
        EvtGetPen(&x, &y, nullptr);
        at = PalPoint{static_cast<u16>(x), static_cast<u16>(y)};
    }
    // The point's fields are unsigned, so the cast brings back negative positions: 0xFFFF becomes
    // -1.
    const i16 x = static_cast<i16>(at.x), y = static_cast<i16>(at.y);
    // The rectangle is left, top, width, height: a pen at (100, 50) gives (80, 30, 40, 40). Near
    // the screen's edge the corner can be negative.
    const PalRect square{static_cast<i16>(x - kHoldSquareRadius), static_cast<i16>(y - kHoldSquareRadius),
                         2 * kHoldSquareRadius, 2 * kHoldSquareRadius};
    u16 error = 0;
    // Has to come before the recogniser runs, as that may draw its hold animation over these
    // pixels.
    HWND saved = SaveBits(&square, &error);

    // The recogniser watches the pen in the form window's coordinates.
    HWND form = FrmGetActiveForm();
    POINT down{x, y};
    MapWindowPoints(WinGetDrawWindow(), form, &down, 1);
    SHRGINFO gesture;
    gesture.cbSize = sizeof gesture;
    gesture.hwndClient = form;
    gesture.ptDown = down;
    // Asks for the gesture as the return value, which the comparison at the end depends on.
    gesture.dwFlags = SHRG_RETURNCMD;
    const DWORD result = SHRecognizeGesture(&gesture);

    // Without a saved copy there is nothing to put back, but the gesture still counts. The
    // position is the square's corner in draw-window coordinates, not the mapped point.
    if (saved)
        RestoreBits(saved, square.x, square.y);
    return result == GN_CONTEXTMENU ? 0 : 1;
}

void CUiServices::AdjustCoordinates(u16, u16, i16*) {}

HWND CUiServices::SaveBits(const PalRect* rect, u16* error) { return WinSaveBits(rect, error); }

void CUiServices::RestoreBits(HWND bitmap, i16 x, i16 y) { WinRestoreBits(bitmap, x, y); }

int CUiServices::GetDisplayExtent(i16* width, i16* height) { return WinGetDisplayExtent(width, height); }

void CUiServices::GetClip(PalRect* out) { WinGetClip(out); }

void CUiServices::SetClip(const PalRect* rect) { WinSetClip(rect); }

// The caller owns the result and frees it with WinDeleteWindow. OffscreenFor treats a nonzero
// error as failure even when a window came back.
HWND CUiServices::NewOffscreenBitmap(i16 width, i16 height, u16 format, u16* error)
{
    return WinCreateOffscreenWindow(width, height, format, error);
}

// The bitmap is loaded for this one drawing and deleted again, so each call loads the resource
// anew.
void CUiServices::DrawBitmapResourceTransparent(u16 id, i16 x, i16 y, u32 transparentColor, i16 boxWidth,
                                                i16 boxHeight)
{
    HBITMAP bitmap;
    if (!LoadBitmapResource(id, &bitmap))
        return;
    DrawBitmapTransparentCentred(bitmap, x, y, transparentColor, boxWidth, boxHeight);
    DeleteBitmap(bitmap);
}

// Each axis is centred on its own: with x 10, a box 40 wide and a bitmap 16 wide, x becomes 10 +
// 24 / 2 = 22. A bitmap 15 wide in a box of 10 gives -5 / 2 = -2, so x becomes 8.
void CUiServices::DrawBitmapCentred(HBITMAP bitmap, i16 x, i16 y, i16 boxWidth, i16 boxHeight)
{
    // With no box on either axis the size is not needed, so the query is skipped.
    if (boxWidth || boxHeight) {
        i16 width = 0, height = 0;
        GetBitmapSize(bitmap, &width, &height, nullptr);
        if (boxWidth)
            x = Centred(x, boxWidth, width);
        if (boxHeight)
            y = Centred(y, boxHeight, height);
    }
    WinDrawBitmap(bitmap, x, y);
}

void CUiServices::DrawBitmapTransparent(HBITMAP bitmap, i16 x, i16 y, u32 transparentColor)
{
    WinDrawBitmapTransparent(bitmap, x, y, transparentColor);
}

void CUiServices::DrawBitmapTransparentCentred(HBITMAP bitmap, i16 x, i16 y, u32 transparentColor, i16 boxWidth,
                                               i16 boxHeight)
{
    if (boxWidth || boxHeight) {
        i16 width = 0, height = 0;
        GetBitmapSize(bitmap, &width, &height, nullptr);
        if (boxWidth)
            x = Centred(x, boxWidth, width);
        if (boxHeight)
            y = Centred(y, boxHeight, height);
    }
    WinDrawBitmapTransparent(bitmap, x, y, transparentColor);
}

void CUiServices::DrawImageCentred(host::image::Picture* const* image, i16 x, i16 y, i16 boxWidth, i16 boxHeight)
{
    // Tests only the outer pointer. An inner null goes on, and GetImageSize then leaves the size
    // at 0 x 0.
    if (!image)
        return;
    if (boxWidth && boxHeight) {
        u16 width = 0, height = 0;
        GetImageSize(image, &width, &height);
        x = Centred(x, boxWidth, static_cast<i16>(width));
        y = Centred(y, boxHeight, static_cast<i16>(height));
    }
    WinDrawImage(image, x, y);
}

// Leaves the out values untouched when there is no picture, so a caller must preset them as
// DrawImageCentred does. Either pointer may be null, and sizes are cut to 16 bits.
void CUiServices::GetImageSize(host::image::Picture* const* image, u16* width, u16* height)
{
    if (!image || !*image)
        return;
    if (width)
        *width = static_cast<u16>((*image)->Width());
    if (height)
        *height = static_cast<u16>((*image)->Height());
}

void CUiServices::DrawBitmap(HBITMAP bitmap, i16 x, i16 y) { WinDrawBitmap(bitmap, x, y); }

void CUiServices::DrawPixel(i16 x, i16 y) { WinDrawPixel(x, y); }

void CUiServices::ErasePixel(i16 x, i16 y) { WinErasePixel(x, y); }

void CUiServices::InvertPixel(i16 x, i16 y) { WinInvertPixel(x, y); }

void CUiServices::DrawLine(i16 x1, i16 y1, i16 x2, i16 y2) { WinDrawLine(x1, y1, x2, y2); }

void CUiServices::EraseLine(i16 x1, i16 y1, i16 x2, i16 y2) { WinEraseLine(x1, y1, x2, y2); }

void CUiServices::InvertLine(i16 x1, i16 y1, i16 x2, i16 y2) { WinInvertLine(x1, y1, x2, y2); }

void CUiServices::FillLine(i16 x1, i16 y1, i16 x2, i16 y2) { WinFillLine(x1, y1, x2, y2); }

void CUiServices::DrawFrame(u16 kind, const PalRect* rect) { WinDrawRectangleFrame(kind, rect); }

void CUiServices::EraseFrame(u16 kind, const PalRect* rect) { WinEraseRectangleFrame(kind, rect); }

void CUiServices::InvertFrame(u16 kind, const PalRect* rect) { WinInvertRectangleFrame(kind, rect); }

void CUiServices::EraseRect(const PalRect* rect, u16 unused) { WinEraseRectangle(rect, unused); }

void CUiServices::InvertRect(const PalRect* rect, u16 unused) { WinInvertRectangle(rect, unused); }

// RunScrollEffect passes the same window as source and destination with rows shifted by one, so
// overlapping areas must copy correctly.
void CUiServices::CopyRect(HWND source, HWND destination, const PalRect* sourceRect, i16 x, i16 y, u16 mode)
{
    WinCopyRectangle(source, destination, sourceRect, x, y, mode);
}

void CUiServices::FillRect(const PalRect* rect, u16 unused) { WinDrawRectangle(rect, unused); }

i16 CUiServices::CharWidthMapped(char ch) { return FntCharWidthMapped(ch); }

i16 CUiServices::CharsWidthMapped(const char* text, i16 len) { return FntCharsWidthMapped(text, len); }

void CUiServices::DrawChars(const char* text, i16 len, i16 x, i16 y) { WinDrawChars(text, len, x, y); }

void CUiServices::DrawCharsMapped(const char* text, i16 len, i16 x, i16 y) { WinDrawCharsMapped(text, len, x, y); }

// Font families call this from their Select with the id they hold for the size and style, so it
// must accept custom ids as well as standard ones.
i32 CUiServices::SetFont(i32 fontID) { return FntSetFont(fontID); }

i16 CUiServices::CharsWidth(const char* text, i16 len) { return FntCharsWidth(text, len); }

i16 CUiServices::CharWidth(char ch) { return FntCharWidth(ch); }

i16 CUiServices::LineHeight() { return FntLineHeight(); }

i16 CUiServices::BaseLine() { return FntBaseLine(); }

// Passes this object along so that a font family can call back into SetFont, CharWidth, CharsWidth
// and DrawChars. Those calls are virtual, so a derived class's versions are used.
void CUiServices::SelectFont(const FontSpec* spec) { m_fontManager.SelectFont(this, spec); }

i16 CUiServices::FontCharWidth(char ch) { return m_fontManager.CharWidth(this, ch); }

i16 CUiServices::FontCharsWidth(const char* text, i16 len) { return m_fontManager.CharsWidth(this, text, len); }

void CUiServices::FontDrawChars(const char* text, i16 len, i16 x, i16 y) { m_fontManager.DrawChars(this, text, len, x, y); }

void CUiServices::DrawBitmapResource(u16 id, i16 x, i16 y, i16 boxWidth, i16 boxHeight)
{
    HBITMAP bitmap;
    if (!LoadBitmapResource(id, &bitmap))
        return;
    DrawBitmapCentred(bitmap, x, y, boxWidth, boxHeight);
    DeleteBitmap(bitmap);
}

void CUiServices::GetBitmapSize(HBITMAP bitmap, i16* width, i16* height, u16* rowBytes)
{
    // Preset to 0, so that a query that writes nothing yields zero sizes; its return value is not
    // looked at.
    u16 w = 0, h = 0, row = 0;
    m_bitmapInfo(bitmap, &w, &h, &row);
    if (width)
        *width = static_cast<i16>(w);
    if (height)
        *height = static_cast<i16>(h);
    if (rowBytes)
        *rowBytes = row;
}

void CUiServices::GetBitmapResourceSize(u16 id, i16* width, i16* height, u16* rowBytes)
{
    HBITMAP bitmap;
    LoadBitmapResource(id, &bitmap);
    GetBitmapSize(bitmap, width, height, rowBytes);
    DeleteBitmap(bitmap);
}

u32 CUiServices::GetScreenAttributes(u16* depth, u32* size, u16* density)
{
    if (depth)
        *depth = kScreenDepth;
    // A null pointer also avoids acquiring the device context.
    if (size) {
        HDC dc = TheDrawState().AcquireDC();
        // Without a device context both measures are 0. A screen of 320 x 240 packs to 0x014000F0;
        // the mask on the height keeps it out of the width's upper half.
        const u32 width = dc ? static_cast<u32>(GetDeviceCaps(dc, HORZRES)) : 0;
        const u32 height = dc ? static_cast<u32>(GetDeviceCaps(dc, VERTRES)) : 0;
        *size = width << 16 | (height & 0xFFFF);
    }
    if (density)
        *density = kScreenDensity;
    return 0;
}
