// The drawing-services object of the application: the drawing primitives behind one
// interface, bitmaps by resource id and centred in boxes, offscreen redrawing with
// scrolling, tap-and-hold, the font manager and the style-sheet manager.
#pragma once

#include "PAL/drawing/FontManager.h"
#include "PAL/system/PalRect.h"
#include "PAL/system/PalTypes.h"
#include "host/win/WinTypes.h"

class CStyleSheetManager;
struct FontSpec;
namespace host::image {
class Picture;
}

// What ScrollRect fills and EndScrollRect takes; the caller holds it between the two.
struct ScrollRectContext {
    PalRect area;
    HWND target;              // the window or bitmap drawn into
    HWND previousDrawWindow;  // the draw window before ScrollRect
    PalRect previousClip;
};

// ScrollRect modes.
constexpr u16 kScrollEraseArea = 1;
constexpr u16 kScrollMove = 2;
constexpr u16 kScrollMoveAndErase = 3;

// The style-sheet manager belongs to the content code above this layer, which installs
// how it is made and destroyed before the application starts. Without it the object has
// no style-sheet manager.
struct StyleSheetManagerMaker {
    CStyleSheetManager* (*make)() = nullptr;
    void (*destroy)(CStyleSheetManager*) = nullptr;
};
void InstallStyleSheetManagerMaker(StyleSheetManagerMaker maker);

using BitmapInfoFunction = int (*)(HBITMAP bitmap, u16* width, u16* height, u16* rowBytes);

class CUiServices {
public:
    // Null when memory runs out.
    static CUiServices* Create();
    // Destroys the style-sheet manager, then the font manager.
    virtual ~CUiServices();
    CUiServices(const CUiServices&) = delete;
    CUiServices& operator=(const CUiServices&) = delete;

    // 0 when the pen was held on the point (null: the last pen point), 1 otherwise; the
    // screen under the 40 x 40 square around it is put back whatever the result.
    virtual u16 TapAndHold(const PalPoint* point);
    // Coordinates of this display need no adjusting.
    virtual void AdjustCoordinates(u16 kind, u16 count, i16* values);
    virtual HWND SaveBits(const PalRect* rect, u16* error);
    virtual void RestoreBits(HWND bitmap, i16 x, i16 y);
    virtual int GetDisplayExtent(i16* width, i16* height);
    virtual void GetClip(PalRect* out);
    virtual void SetClip(const PalRect* rect);
    virtual HWND NewOffscreenBitmap(i16 width, i16 height, u16 format, u16* error);
    // Box sizes of 0 do not centre on that axis; a missing resource draws nothing.
    virtual void DrawBitmapResourceTransparent(u16 id, i16 x, i16 y, u32 transparentColor, i16 boxWidth,
                                               i16 boxHeight);
    virtual void DrawBitmapCentred(HBITMAP bitmap, i16 x, i16 y, i16 boxWidth, i16 boxHeight);
    virtual void DrawBitmapTransparent(HBITMAP bitmap, i16 x, i16 y, u32 transparentColor);
    virtual void DrawBitmapTransparentCentred(HBITMAP bitmap, i16 x, i16 y, u32 transparentColor, i16 boxWidth,
                                              i16 boxHeight);
    // Centres only when both box sizes are set; null draws nothing.
    virtual void DrawImageCentred(host::image::Picture* const* image, i16 x, i16 y, i16 boxWidth, i16 boxHeight);
    virtual void GetImageSize(host::image::Picture* const* image, u16* width, u16* height);
    virtual void DrawBitmap(HBITMAP bitmap, i16 x, i16 y);
    virtual void DrawPixel(i16 x, i16 y);
    virtual void ErasePixel(i16 x, i16 y);
    virtual void InvertPixel(i16 x, i16 y);
    virtual void DrawLine(i16 x1, i16 y1, i16 x2, i16 y2);
    virtual void EraseLine(i16 x1, i16 y1, i16 x2, i16 y2);
    virtual void InvertLine(i16 x1, i16 y1, i16 x2, i16 y2);
    virtual void FillLine(i16 x1, i16 y1, i16 x2, i16 y2);
    virtual void DrawFrame(u16 kind, const PalRect* rect);
    virtual void EraseFrame(u16 kind, const PalRect* rect);
    virtual void InvertFrame(u16 kind, const PalRect* rect);
    virtual void EraseRect(const PalRect* rect, u16 unused);
    virtual void InvertRect(const PalRect* rect, u16 unused);
    virtual void CopyRect(HWND source, HWND destination, const PalRect* sourceRect, i16 x, i16 y, u16 mode);
    virtual void FillRect(const PalRect* rect, u16 unused);
    virtual i16 CharWidthMapped(char ch);
    virtual i16 CharsWidthMapped(const char* text, i16 len);
    virtual void DrawChars(const char* text, i16 len, i16 x, i16 y);
    virtual void DrawCharsMapped(const char* text, i16 len, i16 x, i16 y);
    virtual i32 SetFont(i32 fontID);
    virtual i16 CharsWidth(const char* text, i16 len);
    virtual i16 CharWidth(char ch);
    virtual i16 LineHeight();
    virtual i16 BaseLine();
    // Through the font manager, with this object as the drawing services.
    virtual void SelectFont(const FontSpec* spec);
    virtual i16 FontCharWidth(char ch);
    virtual i16 FontCharsWidth(const char* text, i16 len);
    virtual void FontDrawChars(const char* text, i16 len, i16 x, i16 y);

    // Clips to the area and prepares it by the mode (erase, move the old content by
    // (dx, dy), move and erase the uncovered strips), drawing into an offscreen bitmap
    // when asked and possible; EndScrollRect puts the result on the screen and restores
    // the draw window and clip. The pair must be balanced within one drawing pass.
    void ScrollRect(ScrollRectContext* out, const PalRect* area, bool offscreen, u16 mode, i16 dx, i16 dy);
    // Effect 0 copies the picture in one step. Where scroll effects are supported and the
    // picture was drawn offscreen, effect 1 (smooth) moves it up `shift` pixels one row a
    // step and effect 2 (wrap) lays the new picture over the old one row a step from the
    // top, each step asked of the step callback first; a refused step shows the rest at once.
    void EndScrollRect(ScrollRectContext* context, u16 effect, i16 shift, u16 unused);

    void DrawBitmapResource(u16 id, i16 x, i16 y, i16 boxWidth, i16 boxHeight);
    void GetBitmapSize(HBITMAP bitmap, i16* width, i16* height, u16* rowBytes);
    // A missing resource writes 0 to every out value given.
    void GetBitmapResourceSize(u16 id, i16* width, i16* height, u16* rowBytes);
    // Depth 2, size = width << 16 | height of the draw state's device context, density
    // 144; each pointer may be null. Returns 0.
    u32 GetScreenAttributes(u16* depth, u32* size, u16* density);

    CFontManager& FontManager() { return m_fontManager; }
    // Null when the content code installed no maker.
    CStyleSheetManager* StyleSheets() { return m_styleSheets; }
    u32 PlatformKind() const { return m_platformKind; }
    // The four u8 platform flags, 0..3 (1, 0, 1, 0 here); others give 0.
    u8 PlatformFlag(u16 which) const { return which < 4 ? m_platformFlags[which] : 0; }
    u32 DisplayVariant() const { return m_displayVariant; }
    bool OffscreenDrawingEnabled() const { return m_offscreenEnabled != 0; }
    // What a text view's smooth or wrapping scroll asks before every step; a false answer
    // ends the scroll. A null function lets every step run.
    using ScrollStepFunction = bool (*)(void* context);
    void SetScrollStepCallback(void* context, ScrollStepFunction function)
    {
        m_scrollStepContext = context;
        m_scrollStepFunction = function;
    }
    bool RunScrollStep() const { return !m_scrollStepFunction || m_scrollStepFunction(m_scrollStepContext); }
    // Set on this platform; tests clear it to stand for a device without scroll effects.
    bool ScrollEffectsSupported() const { return m_scrollEffects != 0; }
    void SetScrollEffectsSupported(bool supported) { m_scrollEffects = supported ? 1 : 0; }

private:
    CUiServices();
    // The format of offscreen bitmaps: 2 when the second flag is set, else 0.
    u16 OffscreenFormat() const { return m_platformFlags[1] ? 2 : 0; }
    // The offscreen bitmap a redraw draws into, at least that large: the one kept from the
    // last redraw when it still fits, so that redraws do not make a bitmap each; a redraw
    // inside another gets one of its own. Null when none can be made.
    HWND OffscreenFor(i16 width, i16 height);
    void ReleaseOffscreen(HWND bitmap);
    // The steps of a smooth or wrapping scroll, from the offscreen picture onto the screen.
    void RunScrollEffect(const ScrollRectContext& context, u16 effect, i16 shift);

    CFontManager m_fontManager;
    CStyleSheetManager* m_styleSheets = nullptr;
    u32 m_platformKind;
    u8 m_platformFlags[4] = {1, 0, 1, 0};
    u8 m_offscreenEnabled = 1;
    u32 m_displayVariant;
    BitmapInfoFunction m_bitmapInfo;
    HWND m_keptOffscreen;
    u8 m_keptOffscreenInUse = 0;
    void* m_scrollStepContext = nullptr;
    ScrollStepFunction m_scrollStepFunction = nullptr;
    u8 m_scrollEffects = 1;
};
