// The one global drawing state behind the Palm-style Win, Fnt and Frm calls: colours,
// font id and pattern, the font, colour and form tables, the active form, the draw
// window and the device context held for it with the brushes, pens and font made for it.
#pragma once

#include "PAL/drawing/ColorTable.h"
#include "PAL/drawing/FontTable.h"
#include "PAL/drawing/FormStack.h"
#include "PAL/drawing/PalErrorBox.h"
#include "PAL/system/GrowArray.h"
#include "PAL/system/PalTypes.h"
#include "host/gdi/WinGdi.h"
#include "host/win/WinTypes.h"

constexpr u32 kUnsetColor = 0xFFFFFFFF;
constexpr i32 kUnsetFontID = -1;
// The bitmap resource whose size the pattern bitmap takes.
constexpr u16 kPatternBitmapID = 8000;

struct DrawStateRecord {
    u32 backColor;
    u32 foreColor;
    u32 textColor;
    u32 fontID;
    u8 pattern[8];
};
static_assert(sizeof(DrawStateRecord) == 24);

// Drawing goes to a window or to an offscreen bitmap, both carried in a window handle.
bool IsOffscreenBitmap(HWND windowOrBitmap);
inline HBITMAP AsBitmap(HWND windowOrBitmap) { return HBITMAP(windowOrBitmap); }
inline HWND AsDrawWindow(HBITMAP bitmap) { return HWND(bitmap); }

class DrawState {
public:
    DrawState();
    ~DrawState();
    DrawState(const DrawState&) = delete;
    DrawState& operator=(const DrawState&) = delete;

    FormStack& Forms() { return m_formStack; }
    const FontTable& Fonts() const { return m_fontTable; }
    ColorTable& Colors() { return m_colorTable; }

    HWND ActiveForm() const { return m_activeForm; }
    void SetActiveForm(HWND formWindow);
    HWND DrawWindow() const { return m_drawWindow; }
    // Returns the previous draw window; a change releases the device context first.
    HWND SetDrawWindow(HWND windowOrBitmap);

    // The device context of the draw window, taken on first use and kept until released;
    // null when there is no draw window or it can't be had.
    HDC AcquireDC();
    void ReleaseDC();
    HDC DC() const { return m_dc; }

    // Each setter returns the value in force before and drops only the objects that the
    // change makes stale.
    u32 SetBackColor(u32 rgb);
    u32 SetForeColor(u32 rgb);
    u32 SetTextColor(u32 rgb);
    i32 SetFont(i32 fontID);
    void SetPattern(const u8* pattern);
    u32 BackColor() const { return m_backColor; }
    u32 ForeColor() const { return m_foreColor; }
    u32 TextColor() const { return m_textColor; }
    i32 FontID() const { return m_fontID; }
    const u8* Pattern() const { return m_pattern; }

    bool PushState();
    // An empty stack leaves everything as it is.
    void PopState();
    u32 StateDepth() const { return m_stateStack.Count(); }

    // Enters a font under an id (null removes it), deselecting it first when it is the
    // font in use.
    bool DefineFont(u32 fontID, HFONT font);

    // For the primitives, with a device context held: the cached solid brushes and pens,
    // made on first use; the text attributes (font of the font id, text and back colour).
    void SelectForeBrush();
    void SelectBackBrush();
    void SelectForePen();
    void SelectBackPen();
    void SelectTextAttributes();
    // The pattern bitmap filled from the pattern in the fore and back colours, or null
    // when it can't be made.
    HBITMAP PreparePatternBitmap();

    void SetPenPoint(u16 x, u16 y)
    {
        m_penX = x;
        m_penY = y;
    }
    u16 PenX() const { return m_penX; }
    u16 PenY() const { return m_penY; }

private:
    void SelectBrush(HBRUSH& brush, u32 rgb);
    void SelectPen(HPEN& pen, u32 rgb);
    // Puts the remembered initial brush and pen back into the device context.
    void RestoreInitialBrushAndPen();
    void RestoreInitialFont();
    bool MakePatternBitmap();

    FontTable m_fontTable;
    ColorTable m_colorTable;
    FormStack m_formStack;
    HWND m_activeForm;
    HWND m_drawWindow;
    HDC m_dc;
    HBITMAP m_savedBitmap;
    bool m_memoryDC = false;  // the draw window is a bitmap in a memory device context
    HBITMAP m_patternBitmap;
    u32 m_patternWidth = 0;
    u32 m_patternHeight = 0;
    u8* m_patternBits = nullptr;
    u32 m_backColor = kUnsetColor;
    u32 m_foreColor = kUnsetColor;
    u32 m_textColor = kUnsetColor;
    i32 m_fontID = kUnsetFontID;
    u8 m_pattern[8] = {};
    GrowArray<DrawStateRecord> m_stateStack{10};
    HBRUSH m_initialBrush;
    HBRUSH m_backBrush;
    HBRUSH m_foreBrush;
    HPEN m_initialPen;
    HPEN m_forePen;
    HPEN m_backPen;
    HFONT m_initialFont;
    HFONT m_currentFont;
    u16 m_penX = 0;
    u16 m_penY = 0;
};

DrawState& TheDrawState();
// Tests: replaces the global state by a newly built one (the old one's device context is
// released first).
void ResetDrawStateForTesting();

// The Palm-style wrappers.
void WinSetActiveForm(HWND formWindow);
HWND FrmGetActiveForm();
HWND WinSetDrawWindow(HWND windowOrBitmap);
HWND WinGetDrawWindow();
void WinReleaseDrawDC();
u32 WinSetBackColor(u32 rgb);
u32 WinSetForeColor(u32 rgb);
u32 WinSetTextColor(u32 rgb);
i32 FntSetFont(i32 fontID);
void WinSetPattern(const u8* pattern);
void WinPushDrawState();
void WinPopDrawState();
u8 WinRGBToIndex(const u32* rgb);
void WinIndexToRGB(u8 index, u32* rgb);
void FrmRegisterFormWindow(u16 formID, HWND formWindow);
void FrmUnregisterFormWindow(u16 formID);
// The public form of the font table's Set: the table owns the font from here on.
void FntDefineFont(u32 fontID, HFONT font);
