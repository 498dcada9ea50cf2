#include "LayoutCheck.h"

#include <algorithm>

#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"
#include "host/sys/DeviceFolder.h"

namespace screens {
namespace {

// The room a control leaves its text, as the host's controls draw it.
constexpr int kCheckMarkRoom = 16;   // the check box's square and its gap
constexpr int kButtonPadding = 3;    // a push button's border and a pixel's gap on either side
constexpr int kGroupTitleRoom = 16;  // a group box's title sits inside its frame

struct Control {
    HWND hwnd;
    WORD id;
    std::u16string kind;
    DWORD style;
    RECT rect;  // screen coordinates
};

std::vector<Control> ControlsOf(HWND dialog)
{
    std::vector<Control> out;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        Control control{c, static_cast<WORD>(GetDlgCtrlID(c)), ClassOf(c), static_cast<DWORD>(GetWindowLongW(c, GWL_STYLE)), {}};
        GetWindowRect(c, &control.rect);
        out.push_back(control);
    }
    return out;
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

bool Overlaps(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool IsGroupBox(const Control& c) { return c.kind == u"button" && (c.style & BS_TYPEMASK) == BS_GROUPBOX; }

// Controls that frame others: a group box, and an empty panel that a gadget draws around the
// control it hosts (an entry bar around its combo box).
bool Frames(const Control& outer, const Control& inner)
{
    const bool panel = outer.kind == u"static" && (outer.style & SS_TYPEMASK) == SS_LEFT && WindowText(outer.hwnd).empty();
    return (IsGroupBox(outer) || panel) && Inside(inner.rect, outer.rect);
}

bool IsCheckOrRadio(const Control& c)
{
    if (c.kind != u"button")
        return false;
    switch (c.style & BS_TYPEMASK) {
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_RADIOBUTTON: case BS_3STATE: case BS_AUTO3STATE: case BS_AUTORADIOBUTTON:
        return true;
    default:
        return false;
    }
}

bool IsPicture(const Control& c)
{
    DWORD type = c.style & 0x1F;
    return c.kind == u"static" && (type == SS_BITMAP || type == SS_ICON);
}

std::string Text(const Control& c) { return host::sys::ToUtf8(WindowText(c.hwnd)); }

std::string Where(const RECT& r)
{
    return " at (" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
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

void CheckText(const ProgramDialog& dialog, const Control& c, std::vector<LayoutProblem>* out)
{
    const std::u16string text = WindowText(c.hwnd);
    if (text.empty() || IsPicture(c))
        return;
    const bool isStatic = c.kind == u"static";
    const bool isButton = c.kind == u"button";
    if (!isStatic && !isButton)
        return;  // an edit's or a list's text scrolls within it
    // A bordered static keeps its text 3 pixels inside the border.
    const int inset = isStatic && (c.style & WS_BORDER) ? 6 : 0;
    const int width = c.rect.right - c.rect.left - inset;
    const int height = c.rect.bottom - c.rect.top - inset;
    Measure measure(c.hwnd);
    const SIZE line = measure.Line(text);
    auto report = [&](LayoutFault fault, std::string what) {
        out->push_back(LayoutProblem{dialog.id, c.id, fault, "\"" + Text(c) + "\": " + what});
    };
    if (isStatic && !(c.style & SS_CENTERIMAGE)) {
        // A static wraps at word breaks: every word must fit a line, and all the lines its
        // height. A label one line high that needs a second is a line too wide.
        const RECT need = measure.Wrapped(text, width);
        if (need.right > width)
            report(LayoutFault::TextTooWide, "a word is " + Sizes(need.right, width));
        else if (need.bottom > height && height < 2 * line.cy)
            report(LayoutFault::TextTooWide, Sizes(line.cx, width));
        else if (need.bottom > height)
            report(LayoutFault::TextTooTall, "wrapped " + Sizes(need.bottom, height));
        return;
    }
    int room = width;
    if (isButton)
        room -= IsGroupBox(c) ? kGroupTitleRoom : IsCheckOrRadio(c) ? kCheckMarkRoom : 2 * kButtonPadding;
    if (line.cx > room)
        report(LayoutFault::TextTooWide, Sizes(line.cx, room));
    if (!IsGroupBox(c) && line.cy > height)
        report(LayoutFault::TextTooTall, "line " + Sizes(line.cy, height));
}

bool IsDark(std::uint32_t pixel)
{
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return r + g + b < 3 * 96;
}

// A box's border is seen on the screen: its outermost pixels are dark all round.
bool FramedOnScreen(const RECT& box)
{
    const host::gdi::Surface& screen = host::gdi::Screen();
    const int midX = (box.left + box.right) / 2, midY = (box.top + box.bottom) / 2;
    const POINT edges[] = {{midX, box.top}, {midX, box.bottom - 1}, {box.left, midY}, {box.right - 1, midY}};
    return std::all_of(std::begin(edges), std::end(edges), [&](POINT p) {
        return screen.Contains(p.x, p.y) && IsDark(screen.At(p.x, p.y));
    });
}

}  // namespace

const char* FaultName(LayoutFault fault)
{
    switch (fault) {
    case LayoutFault::OutsideLimits: return "outside the screen";
    case LayoutFault::OutsideDialog: return "outside its dialog";
    case LayoutFault::Overlap: return "overlap";
    case LayoutFault::TextTooWide: return "text too wide";
    case LayoutFault::TextTooTall: return "text too tall";
    case LayoutFault::NoFrame: return "box without frame";
    case LayoutFault::NoTitle: return "no title";
    }
    return "?";
}

std::vector<LayoutProblem> CheckLayout(const ProgramDialog& dialog, HWND shown, const RECT& limits)
{
    std::vector<LayoutProblem> out;
    RECT frame;
    GetWindowRect(shown, &frame);
    if (!Inside(frame, limits))
        out.push_back(LayoutProblem{dialog.id, 0, LayoutFault::OutsideLimits, "the dialog itself" + Where(frame) + " beyond" + Where(limits)});
    if (dialog.kind == DialogKind::Box && WindowText(shown).empty())
        out.push_back(LayoutProblem{dialog.id, 0, LayoutFault::NoTitle, "no caption"});
    if (dialog.kind == DialogKind::Box && !FramedOnScreen(frame))
        out.push_back(LayoutProblem{dialog.id, 0, LayoutFault::NoFrame, "no border drawn"});
    const std::vector<Control> controls = ControlsOf(shown);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control& c = controls[i];
        const std::string name = host::sys::ToUtf8(c.kind) + " \"" + Text(c) + "\"";
        if (!Inside(c.rect, limits))
            out.push_back(LayoutProblem{dialog.id, c.id, LayoutFault::OutsideLimits, name + Where(c.rect) + " beyond" + Where(limits)});
        else if (!Inside(c.rect, frame))
            out.push_back(LayoutProblem{dialog.id, c.id, LayoutFault::OutsideDialog, name + Where(c.rect) + " beyond" + Where(frame)});
        CheckText(dialog, c, &out);
        if (!(c.style & WS_VISIBLE))
            continue;  // a control shown in another's place is not drawn beside it
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Control& d = controls[j];
            if (!(d.style & WS_VISIBLE) || !Overlaps(c.rect, d.rect))
                continue;
            const bool nested = Frames(c, d) || Frames(d, c);
            if (!nested)
                out.push_back(LayoutProblem{dialog.id, c.id, LayoutFault::Overlap,
                                            name + " and " + host::sys::ToUtf8(d.kind) + " \"" + Text(d) + "\" (" +
                                                std::to_string(d.id) + ")"});
        }
    }
    return out;
}

std::map<LayoutFault, int> CountByFault(const std::vector<LayoutProblem>& problems)
{
    std::map<LayoutFault, int> counts;
    for (const LayoutProblem& p : problems)
        ++counts[p.fault];
    return counts;
}

std::string Describe(const LayoutProblem& problem)
{
    return "dialog " + std::to_string(problem.dialog) + ", control " + std::to_string(problem.control) + ": " +
           FaultName(problem.fault) + ": " + problem.detail;
}

}  // namespace screens
