// The draw state: lazy device context, cached brushes, pens and font dropped only when
// their colour or font id changes, the state stack and the pattern bitmap.
#include "PAL/drawing/DrawState.h"

#include <cstring>

#include "host/image/LoadBitmap.h"
#include "host/win/WinUser.h"

namespace {

// Keeps one device context for the current draw window, with the brushes, pens and font selected
// into it. AcquireDC takes the context when drawing starts and fills in unset colours and font id;
// the Select methods then make missing objects from the current values. The colour setters drop
// what was made from the old value, after putting the initial objects back, because GDI doesn't
// delete a selected object. ReleaseDC undoes all this but leaves colours, font id, pattern and
// state stack. The free functions at the end forward to one global instance.
constexpr int kFormClientWindowID = 10000;
constexpr LONG kPatternPixelsPerMetre = 3780;

// The object must already be deselected. The cleared handle tells the caches to make the object
// again.
template <typename Handle>
void DeleteAndClear(Handle& object)
{
    if (object)
        DeleteObject(object);
    object = Handle();
}

// The global state, built on first use. It is built before the fonts it makes reach the
// drawing layer's object table, and so it is destroyed before that table is.
struct GlobalDrawState {
    DrawState* state = new DrawState;
    ~GlobalDrawState() { delete state; }
};

GlobalDrawState& Global()
{
    static GlobalDrawState global;
    return global;
}

}  // namespace

bool IsOffscreenBitmap(HWND windowOrBitmap)
{
    // Window and bitmap handles arrive in the same type, so the value counts as a bitmap when GDI
    // knows it as one and no window has it. Null gives false.
    return windowOrBitmap && GetObjectType(HGDIOBJ(windowOrBitmap.id())) == OBJ_BITMAP && !IsWindow(windowOrBitmap);
}

DrawState::DrawState() = default;

DrawState::~DrawState() { DeleteAndClear(m_patternBitmap); }

void DrawState::SetActiveForm(HWND formWindow)
{
    if (formWindow == m_activeForm)
        return;
    // Drawing goes to the form's child with the client id, not to the form itself. A null form, or
    // one without that child, leaves no draw window, and AcquireDC then returns null.
    SetDrawWindow(formWindow ? GetDlgItem(formWindow, kFormClientWindowID) : HWND());
    m_activeForm = formWindow;
    if (formWindow)
        ShowWindow(formWindow, SW_SHOWNORMAL);
}

HWND DrawState::SetDrawWindow(HWND windowOrBitmap)
{
    HWND previous = m_drawWindow;
    if (windowOrBitmap != m_drawWindow) {
        // Must run before m_drawWindow changes, because ReleaseDC hands the context back to the
        // window in that member.
        ReleaseDC();
        m_drawWindow = windowOrBitmap;
    }
    return previous;
}

HDC DrawState::AcquireDC()
{
    if (m_dc)
        return m_dc;
    if (!m_drawWindow)
        return HDC();
    // A bitmap is drawn on through a memory context compatible with the screen. m_memoryDC makes
    // ReleaseDC delete that context instead of handing it back to a window.
    if (IsOffscreenBitmap(m_drawWindow)) {
        HWND desktop = GetDesktopWindow();
        HDC screen = GetWindowDC(desktop);
        m_dc = CreateCompatibleDC(screen);
        ::ReleaseDC(desktop, screen);
        if (!m_dc)
            return HDC();
        m_memoryDC = true;
        m_savedBitmap = HBITMAP(SelectObject(m_dc, AsBitmap(m_drawWindow)));
    } else {
        m_dc = GetWindowDC(m_drawWindow);
        if (!m_dc)
            return HDC();
    }
    // Values set earlier, even before the first form, stay.
    if (m_foreColor == kUnsetColor)
        SetForeColor(0x000000);
    if (m_backColor == kUnsetColor)
        SetBackColor(0xFFFFFF);
    if (m_textColor == kUnsetColor)
        SetTextColor(0x000000);
    if (m_fontID == kUnsetFontID)
        SetFont(0);
    return m_dc;
}

void DrawState::ReleaseDC()
{
    if (!m_dc)
        return;
    // The order matters: the initial objects go back in first, then the cached ones are deleted,
    // and the context goes last.
    RestoreInitialBrushAndPen();
    DeleteAndClear(m_foreBrush);
    DeleteAndClear(m_forePen);
    DeleteAndClear(m_backBrush);
    DeleteAndClear(m_backPen);
    RestoreInitialFont();
    // Just forgotten, not deleted: the font table owns it.
    m_currentFont = HFONT();
    DeleteAndClear(m_patternBitmap);
    m_patternWidth = m_patternHeight = 0;
    m_patternBits = nullptr;
    if (m_memoryDC) {
        // Takes the caller's bitmap out of the memory context; while selected there it could not
        // be selected into another one.
        if (m_savedBitmap)
            SelectObject(m_dc, m_savedBitmap);
        DeleteDC(m_dc);
    } else {
        ::ReleaseDC(m_drawWindow, m_dc);
    }
    m_dc = HDC();
    m_savedBitmap = HBITMAP();
    m_memoryDC = false;
    // What the next device context starts with is its own.
    m_initialBrush = HBRUSH();
    m_initialPen = HPEN();
    m_initialFont = HFONT();
}

void DrawState::RestoreInitialBrushAndPen()
{
    if (!m_dc)
        return;
    if (m_initialBrush)
        SelectObject(m_dc, m_initialBrush);
    if (m_initialPen)
        SelectObject(m_dc, m_initialPen);
}

void DrawState::RestoreInitialFont()
{
    if (m_dc && m_initialFont)
        SelectObject(m_dc, m_initialFont);
}

u32 DrawState::SetBackColor(u32 rgb)
{
    u32 previous = m_backColor;
    if (rgb != previous) {
        m_backColor = rgb;
        // Either cached object of the old colour may be selected, so both slots go back to the
        // initial ones. Drawing code has to select its brush or pen again afterwards.
        RestoreInitialBrushAndPen();
        DeleteAndClear(m_backBrush);
        DeleteAndClear(m_backPen);
    }
    return previous;
}

u32 DrawState::SetForeColor(u32 rgb)
{
    u32 previous = m_foreColor;
    if (rgb != previous) {
        m_foreColor = rgb;
        RestoreInitialBrushAndPen();
        DeleteAndClear(m_foreBrush);
        DeleteAndClear(m_forePen);
    }
    return previous;
}

u32 DrawState::SetTextColor(u32 rgb)
{
    u32 previous = m_textColor;
    m_textColor = rgb;
    return previous;
}

i32 DrawState::SetFont(i32 fontID)
{
    i32 previous = m_fontID;
    if (fontID != previous) {
        m_fontID = fontID;
        RestoreInitialFont();
        m_currentFont = HFONT();
    }
    return previous;
}

void DrawState::SetPattern(const u8* pattern)
{
    if (pattern)
        std::memcpy(m_pattern, pattern, sizeof m_pattern);
}

bool DrawState::PushState()
{
    // An unset font id of -1 is stored as 0xFFFFFFFF and becomes -1 again through the cast in
    // PopState. The draw window and pen point are not saved.
    DrawStateRecord record{m_backColor, m_foreColor, m_textColor, static_cast<u32>(m_fontID), {}};
    std::memcpy(record.pattern, m_pattern, sizeof m_pattern);
    return m_stateStack.Append(record);
}

void DrawState::PopState()
{
    const u32 count = m_stateStack.Count();
    if (count == 0)
        return;
    const DrawStateRecord record = m_stateStack[count - 1];
    m_stateStack.Remove(count - 1);
    SetForeColor(record.foreColor);
    SetBackColor(record.backColor);
    SetTextColor(record.textColor);
    SetFont(static_cast<i32>(record.fontID));
    SetPattern(record.pattern);
}

bool DrawState::DefineFont(u32 fontID, HFONT font)
{
    HFONT old = m_fontTable.Lookup(fontID);
    // Set deletes the font it replaces, so a font in use is taken out of the device context first.
    // The next SelectTextAttributes looks the id up again.
    if (old && old == m_currentFont) {
        RestoreInitialFont();
        m_currentFont = HFONT();
    }
    return m_fontTable.Set(fontID, font);
}

// The brush parameter is one of the cached members. The colour counts just when that member is
// null, which is why the colour setters clear it on a change.
void DrawState::SelectBrush(HBRUSH& brush, u32 rgb)
{
    if (!m_dc)
        return;
    if (!brush)
        brush = CreateSolidBrush(ToPlatformColor(rgb));
    if (!brush)
        return;
    HGDIOBJ replaced = SelectObject(m_dc, brush);
    // The first brush replaced is the context's own; later ones may be cached brushes. Selecting
    // fore and then back replaces the initial brush, then the fore brush, and the first alone is
    // remembered.
    if (!m_initialBrush)
        m_initialBrush = HBRUSH(replaced);
}

void DrawState::SelectPen(HPEN& pen, u32 rgb)
{
    if (!m_dc)
        return;
    if (!pen)
        pen = CreatePen(PS_SOLID, 0, ToPlatformColor(rgb));
    if (!pen)
        return;
    HGDIOBJ replaced = SelectObject(m_dc, pen);
    if (!m_initialPen)
        m_initialPen = HPEN(replaced);
}

void DrawState::SelectForeBrush() { SelectBrush(m_foreBrush, m_foreColor); }

void DrawState::SelectBackBrush() { SelectBrush(m_backBrush, m_backColor); }

void DrawState::SelectForePen() { SelectPen(m_forePen, m_foreColor); }

void DrawState::SelectBackPen() { SelectPen(m_backPen, m_backColor); }

void DrawState::SelectTextAttributes()
{
    if (!m_dc)
        return;
    if (!m_currentFont)
        m_currentFont = m_fontTable.Lookup(static_cast<u32>(m_fontID));
    if (m_currentFont) {
        HGDIOBJ replaced = SelectObject(m_dc, m_currentFont);
        if (!m_initialFont)
            m_initialFont = HFONT(replaced);
    }
    ::SetTextColor(m_dc, ToPlatformColor(m_textColor));
    SetBkColor(m_dc, ToPlatformColor(m_backColor));
}

// The resource supplies the size for a 24-bit bitmap whose memory PreparePatternBitmap writes
// directly. The members are set at the very end, so after a failure m_patternBitmap stays null and
// the next call tries again.
bool DrawState::MakePatternBitmap()
{
    HBITMAP resource = LoadBitmapW(HINSTANCE(), MAKEINTRESOURCEW(kPatternBitmapID));
    if (!resource)
        return false;
    BITMAP size;
    if (!GetObjectW(resource, sizeof size, &size) || size.bmWidth <= 0 || size.bmHeight <= 0) {
        DeleteObject(resource);
        return false;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.bmWidth;
    info.bmiHeader.biHeight = size.bmHeight;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(size.bmWidth * size.bmHeight * 3);
    info.bmiHeader.biXPelsPerMeter = kPatternPixelsPerMetre;
    info.bmiHeader.biYPelsPerMeter = kPatternPixelsPerMetre;
    void* bits = nullptr;
    HBITMAP pattern = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    if (!pattern || !bits) {
        DeleteAndClear(pattern);
        DeleteObject(resource);
        return false;
    }
    HDC from = CreateCompatibleDC(m_dc);
    HDC to = CreateCompatibleDC(m_dc);
    if (from && to) {
        HGDIOBJ oldFrom = SelectObject(from, resource);
        HGDIOBJ oldTo = SelectObject(to, pattern);
        BitBlt(to, 0, 0, size.bmWidth, size.bmHeight, from, 0, 0, SRCCOPY);
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
    }
    if (from)
        DeleteDC(from);
    if (to)
        DeleteDC(to);
    DeleteObject(resource);
    m_patternBitmap = pattern;
    m_patternWidth = static_cast<u32>(size.bmWidth);
    m_patternHeight = static_cast<u32>(size.bmHeight);
    m_patternBits = static_cast<u8*>(bits);
    return true;
}

// Refills the bitmap on each call, so pattern and colour changes need no bookkeeping in the
// setters.
HBITMAP DrawState::PreparePatternBitmap()
{
    if (!m_dc)
        return HBITMAP();
    if (!m_patternBitmap && !MakePatternBitmap())
        return HBITMAP();
    // Rows of a device-independent bitmap are padded to four bytes.
    const u32 stride = (m_patternWidth * 3 + 3) & ~3u;
    // Pixels are stored as blue, green, red, the low byte of 0x00RRGGBB first: 0x112233 becomes 33
    // 22 11. ToPlatformColor would swap red and blue here.
    const u8 fore[3] = {static_cast<u8>(m_foreColor), static_cast<u8>(m_foreColor >> 8),
                        static_cast<u8>(m_foreColor >> 16)};
    const u8 back[3] = {static_cast<u8>(m_backColor), static_cast<u8>(m_backColor >> 8),
                        static_cast<u8>(m_backColor >> 16)};
    for (u32 row = 0; row < m_patternHeight; ++row) {
        // The bitmap is bottom-up, so pattern row 0 lies last in memory. At 10 x 8 pixels a row
        // takes 30 bytes, padded to 32, and row 0 starts at 7 * 32 = 224.
        u8* out = m_patternBits + (m_patternHeight - 1 - row) * stride;
        // The eight pattern bytes repeat down the bitmap, and the top bit is the leftmost pixel:
        // 0xA0 gives fore, back, fore, then five back pixels.
        const u8 bits = m_pattern[row % 8];
        for (u32 column = 0; column < m_patternWidth; ++column, out += 3)
            std::memcpy(out, (bits & (0x80 >> (column % 8))) ? fore : back, 3);
    }
    return m_patternBitmap;
}

DrawState& TheDrawState() { return *Global().state; }

void ResetDrawStateForTesting()
{
    GlobalDrawState& global = Global();
    // The destructor doesn't release the device context, so that happens here. References from
    // earlier TheDrawState calls are invalid after the delete.
    global.state->ReleaseDC();
    delete global.state;
    global.state = new DrawState;
}

void WinSetActiveForm(HWND formWindow) { TheDrawState().SetActiveForm(formWindow); }

HWND FrmGetActiveForm() { return TheDrawState().ActiveForm(); }

HWND WinSetDrawWindow(HWND windowOrBitmap) { return TheDrawState().SetDrawWindow(windowOrBitmap); }

HWND WinGetDrawWindow() { return TheDrawState().DrawWindow(); }

void WinReleaseDrawDC() { TheDrawState().ReleaseDC(); }

u32 WinSetBackColor(u32 rgb) { return TheDrawState().SetBackColor(rgb); }

u32 WinSetForeColor(u32 rgb) { return TheDrawState().SetForeColor(rgb); }

u32 WinSetTextColor(u32 rgb) { return TheDrawState().SetTextColor(rgb); }

i32 FntSetFont(i32 fontID) { return TheDrawState().SetFont(fontID); }

void WinSetPattern(const u8* pattern) { TheDrawState().SetPattern(pattern); }

void WinPushDrawState() { TheDrawState().PushState(); }

void WinPopDrawState() { TheDrawState().PopState(); }

u8 WinRGBToIndex(const u32* rgb) { return rgb ? TheDrawState().Colors().IndexOf(*rgb) : 0; }

void WinIndexToRGB(u8 index, u32* rgb)
{
    if (rgb)
        *rgb = TheDrawState().Colors().ColorOf(index);
}

void FrmRegisterFormWindow(u16 formID, HWND formWindow) { TheDrawState().Forms().Push(formID, formWindow); }

void FrmUnregisterFormWindow(u16 formID) { TheDrawState().Forms().RemoveFormID(formID); }

// Goes through DefineFont rather than straight to the table, so that a font in use is deselected
// before it is replaced.
void FntDefineFont(u32 fontID, HFONT font) { TheDrawState().DefineFont(fontID, font); }
