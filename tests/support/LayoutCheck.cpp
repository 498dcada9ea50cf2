/*
 * Gathers a shown dialog's child windows and turns each broken layout rule into a LayoutProblem.
 * CheckLayout judges the dialog's own frame first, then each child's bounds and text, then the
 * visible children in pairs. Rectangles come from the live windows and the border from the
 * screen's pixels, so the dialog must be placed and painted before the call.
 */
#include "LayoutCheck.h"

#include <algorithm>

#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"
#include "host/sys/DeviceFolder.h"
#include "host/win/ControlFit.h"

namespace screens {
namespace {

struct Control {
    HWND hwnd;
    WORD id;
    std::u16string kind;
    DWORD style;
    RECT rect;  // screen coordinates
};

// Takes direct children only, in window order. Hidden ones are kept, since their bounds and text
// are checked too.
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

// Edges may coincide, because a RECT's right and bottom lie one past its last pixel: a control
// ending at 240 fits limits ending at 240.
bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// Strict comparisons let neighbours touch: one control ending at x 50 and another starting at x 50
// share no pixel.
bool Overlaps(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Text(const Control& c) { return host::sys::ToUtf8(WindowText(c.hwnd)); }

std::string Where(const RECT& r)
{
    return " at (" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

void CheckText(const ProgramDialog& dialog, const Control& c, std::vector<LayoutProblem>* out)
{
    // A fault other than None and TooWide is filed as TextTooTall.
    const host::win::TextFit fit = host::win::FitOfText(c.hwnd);
    if (fit.fault != host::win::TextFault::None)
        out->push_back(LayoutProblem{dialog.id, c.id,
                                     fit.fault == host::win::TextFault::TooWide ? LayoutFault::TextTooWide : LayoutFault::TextTooTall,
                                     fit.detail});
}

bool IsDark(std::uint32_t pixel)
{
    // Dark means the three channels sum to less than 288: (90, 90, 90) gives 270 and passes, (128,
    // 128, 128) gives 384 and does not.
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return r + g + b < 3 * 96;
}

// A box's border is seen on the screen: its outermost pixels are dark all round.
bool FramedOnScreen(const RECT& box)
{
    const host::gdi::Surface& screen = host::gdi::Screen();
    const int midX = (box.left + box.right) / 2, midY = (box.top + box.bottom) / 2;
    // The middle of each side is sampled, with 1 taken off the exclusive right and bottom: (10,
    // 20)-(110, 80) gives (60, 20), (60, 79), (10, 50) and (109, 50). A point off the screen fails
    // the test before its pixel is read.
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

// Problems of the dialog itself carry control 0. Only a Box is asked for a title and a border.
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
        // A control past the limits is not also reported as outside its dialog, so it adds one
        // bounds problem at most.
        if (!Inside(c.rect, limits))
            out.push_back(LayoutProblem{dialog.id, c.id, LayoutFault::OutsideLimits, name + Where(c.rect) + " beyond" + Where(limits)});
        else if (!Inside(c.rect, frame))
            out.push_back(LayoutProblem{dialog.id, c.id, LayoutFault::OutsideDialog, name + Where(c.rect) + " beyond" + Where(frame)});
        CheckText(dialog, c, &out);
        if (!(c.style & WS_VISIBLE))
            continue;  // a control shown in another's place is not drawn beside it
        // Starting after `i` meets each pair once. The problem is filed under the earlier control,
        // and the later one's id goes into the detail.
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Control& d = controls[j];
            if (!(d.style & WS_VISIBLE) || !Overlaps(c.rect, d.rect))
                continue;
            // Asked both ways, as the group box may come before or after the control it surrounds.
            const bool nested = host::win::FramesControl(c.hwnd, d.hwnd) || host::win::FramesControl(d.hwnd, c.hwnd);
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
    // A fault that did not occur has no entry, so an empty map means no problems.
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
