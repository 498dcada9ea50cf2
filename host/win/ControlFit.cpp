#include "host/win/ControlFit.h"

#include "host/gdi/WinGdi.h"
#include "host/sys/DeviceFolder.h"
#include "host/win/WinConstants.h"
#include "host/win/WinUser.h"

namespace host::win {
namespace {

// The room a control leaves its text, as the host's controls draw it.
constexpr int kCheckMarkRoom = 16;   // the check box's square and its gap
constexpr int kButtonPadding = 3;    // a push button's border and a pixel's gap on either side
constexpr int kGroupTitleRoom = 16;  // a group box's title sits inside its frame

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }

bool IsGroupBox(HWND c) { return ClassNameOf(c) == u"button" && (StyleOf(c) & BS_TYPEMASK) == BS_GROUPBOX; }

bool IsCheckOrRadio(HWND c)
{
    if (ClassNameOf(c) != u"button")
        return false;
    switch (StyleOf(c) & BS_TYPEMASK) {
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_RADIOBUTTON: case BS_3STATE: case BS_AUTO3STATE: case BS_AUTORADIOBUTTON:
        return true;
    default:
        return false;
    }
}

bool IsPicture(HWND c)
{
    const DWORD type = StyleOf(c) & 0x1F;
    return ClassNameOf(c) == u"static" && (type == SS_BITMAP || type == SS_ICON);
}

std::string Sizes(int need, int room) { return std::to_string(need) + " px in " + std::to_string(room) + " px"; }

// Measures in the font the control draws with: its own, or the device's default.
struct Measure {
    HDC hdc;
    HGDIOBJ old = HGDIOBJ();
    explicit Measure(HWND control) : hdc(GetDC(control))
    {
        HFONT font(static_cast<std::uint32_t>(SendMessageW(control, WM_GETFONT, 0, 0)));
        if (font)
            old = SelectObject(hdc, font);
    }
    ~Measure()
    {
        if (old)
            SelectObject(hdc, old);
        ReleaseDC(HWND(), hdc);
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;
    SIZE Line(const std::u16string& text) const
    {
        SIZE size{0, 0};
        GetTextExtentPoint32W(hdc, text.c_str(), static_cast<int>(text.size()), &size);
        if (size.cy == 0) {
            TEXTMETRICW metrics;
            GetTextMetricsW(hdc, &metrics);
            size.cy = metrics.tmHeight;
        }
        return size;
    }
    RECT Wrapped(const std::u16string& text, int width) const
    {
        RECT r{0, 0, width, 0};
        DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        return r;
    }
};

}  // namespace

std::u16string WindowTextOf(HWND hwnd)
{
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

RECT ScreenRectOf(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
}

bool RectInside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

std::u16string ClassNameOf(HWND hwnd)
{
    char16_t name[64] = {};
    const int length = GetClassNameW(hwnd, name, 64);
    std::u16string cls(name, static_cast<std::size_t>(length > 0 ? length : 0));
    for (char16_t& c : cls)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return cls;
}

TextFit FitOfText(HWND c)
{
    const std::u16string text = WindowTextOf(c);
    const std::u16string kind = ClassNameOf(c);
    const bool isStatic = kind == u"static";
    const bool isButton = kind == u"button";
    if (text.empty() || IsPicture(c) || (!isStatic && !isButton))
        return {};
    const DWORD style = StyleOf(c);
    const RECT rect = ScreenRectOf(c);
    // A bordered static keeps its text 3 pixels inside the border.
    const int inset = isStatic && (style & WS_BORDER) ? 6 : 0;
    const int width = rect.right - rect.left - inset;
    const int height = rect.bottom - rect.top - inset;
    const Measure measure(c);
    const SIZE line = measure.Line(text);
    const std::string quoted = "\"" + host::sys::ToUtf8(text) + "\": ";
    if (isStatic && !(style & SS_CENTERIMAGE)) {
        // A static wraps at word breaks: every word must fit a line, and all the lines its
        // height. A label one line high that needs a second is a line too wide.
        const RECT need = measure.Wrapped(text, width);
        if (need.right > width)
            return {TextFault::TooWide, quoted + "a word is " + Sizes(need.right, width)};
        if (need.bottom > height && height < 2 * line.cy)
            return {TextFault::TooWide, quoted + Sizes(line.cx, width)};
        if (need.bottom > height)
            return {TextFault::TooTall, quoted + "wrapped " + Sizes(need.bottom, height)};
        return {};
    }
    int room = width;
    if (isButton)
        room -= IsGroupBox(c) ? kGroupTitleRoom : IsCheckOrRadio(c) ? kCheckMarkRoom : 2 * kButtonPadding;
    if (line.cx > room)
        return {TextFault::TooWide, quoted + Sizes(line.cx, room)};
    if (!IsGroupBox(c) && line.cy > height)
        return {TextFault::TooTall, quoted + "line " + Sizes(line.cy, height)};
    return {};
}

bool FramesControl(HWND outer, HWND inner)
{
    const bool panel = ClassNameOf(outer) == u"static" && (StyleOf(outer) & SS_TYPEMASK) == SS_LEFT && WindowTextOf(outer).empty();
    return (IsGroupBox(outer) || panel) && RectInside(ScreenRectOf(inner), ScreenRectOf(outer));
}

}  // namespace host::win
