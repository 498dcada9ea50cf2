/*
 * Measures text, paints and notifies for the controls. Measuring selects the control's font into a
 * device context of its window and gives x positions as running edges: the first is 0 and each
 * further one is where a character ends. NearestEdge turns an x back into a character index. When
 * a context or a face is not to be had, fixed sizes stand in, so callers still get usable numbers.
 * Notifications and brush requests go out as messages to the parent, which may destroy the control
 * while it answers, so a Window pointer must be looked up again after them.
 */
#include "host/win/controls/ControlSupport.h"

#include <cstdlib>
#include <memory>

#include "host/gdi/FontCache.h"
#include "host/gdi/WinGdi.h"

namespace host::win {
namespace {

// A device context of the window with the font selected, released at the end of scope.
class MeasuringDC {
public:
    MeasuringDC(HWND hwnd, HFONT font) : m_hwnd(hwnd), m_dc(GetDC(hwnd))
    {
        if (m_dc && font)
            SelectObject(m_dc, font);
    }
    ~MeasuringDC()
    {
        if (m_dc)
            ReleaseDC(m_hwnd, m_dc);
    }
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;
    HDC dc() const { return m_dc; }

private:
    HWND m_hwnd;
    HDC m_dc;
};

constexpr int kFallbackLineHeight = 13;
constexpr int kFallbackCharWidth = 6;

// The id goes in the low word and the code in the high word of wParam. A control that is gone or
// has no parent sends nothing.
void Notify(HWND control, WORD code, bool post)
{
    Window* w = Find(control);
    if (!w || !w->parent)
        return;
    WPARAM wParam = MAKEWPARAM(static_cast<WORD>(w->id), code);
    LPARAM lParam = static_cast<LPARAM>(control.id());
    if (post)
        PostMessageW(w->parent, WM_COMMAND, wParam, lParam);
    else
        SendMessageW(w->parent, WM_COMMAND, wParam, lParam);
}

}  // namespace

ControlPaint::ControlPaint(HWND hwnd, UINT ctlColorMessage) : m_hwnd(hwnd)
{
    BeginPaint(hwnd, &m_ps);
    HBRUSH background = ParentBrush(hwnd, m_ps.hdc, ctlColorMessage);
    // Looked up only after the parent has answered, since a pointer taken before the message could
    // be left dangling. When it is null, m_client stays empty and nothing is filled.
    m_control = Find(hwnd);
    if (!m_control)
        return;
    m_client = ClientRect(*m_control);
    FillRect(m_ps.hdc, &m_client, background);
}

ControlPaint::~ControlPaint() { EndPaint(m_hwnd, &m_ps); }

void SendNotify(HWND control, WORD code) { Notify(control, code, false); }

void PostNotify(HWND control, WORD code) { Notify(control, code, true); }

HBRUSH ParentBrush(HWND control, HDC hdc, UINT ctlColorMessage)
{
    HWND parent = GetParent(control);
    HBRUSH brush(static_cast<std::uint32_t>(SendMessageW(parent ? parent : control, ctlColorMessage,
                                                         static_cast<WPARAM>(hdc.id()),
                                                         static_cast<LPARAM>(control.id()))));
    return brush ? brush : GetSysColorBrush(COLOR_WINDOW);
}

int LineHeight(HWND hwnd, HFONT font)
{
    MeasuringDC measuring(hwnd, font);
    // The face's own metrics, as the text metrics give them: those would also make a glyph
    // for the average width, which a line's height does not need.
    host::gdi::FontFace* face = measuring.dc() ? host::gdi::SelectedFace(measuring.dc()) : nullptr;
    if (!face || face->Metrics().Height() <= 0)
        return kFallbackLineHeight;
    return face->Metrics().Height() + face->Metrics().externalLeading;
}

namespace {

// Appends the edges of the text after its first, counted on from the last edge there.
void AppendEdges(const MeasuringDC& measuring, std::u16string_view text, std::vector<int>& edges)
{
    if (text.empty())
        return;
    // `edges` must hold at least one value here. With {0, 6, 12} and two more characters at the
    // fallback width, 6 and 12 are written first, then 12 is added to each: {0, 6, 12, 18, 24}.
    const int base = edges.back();
    const std::size_t at = edges.size();
    edges.resize(at + text.size());
    SIZE size;
    // The extent after each character is the edge after it: written in place.
    if (!measuring.dc() || !GetTextExtentExPointW(measuring.dc(), text.data(), static_cast<int>(text.size()), 0x7FFFFFFF,
                                                  nullptr, edges.data() + at, &size)) {
        for (std::size_t i = 0; i < text.size(); ++i)
            edges[at + i] = static_cast<int>(i + 1) * kFallbackCharWidth;
    }
    if (base != 0)
        for (std::size_t i = at; i < edges.size(); ++i)
            edges[i] += base;
}

}  // namespace

std::vector<int> CharEdges(HWND hwnd, HFONT font, std::u16string_view text)
{
    std::vector<int> edges(1, 0);
    if (!text.empty())
        AppendEdges(MeasuringDC(hwnd, font), text, edges);
    return edges;
}

std::function<void(std::u16string_view, std::vector<int>&)> CharEdgesMeasure(HWND hwnd, HFONT font)
{
    // Empty until the first run that has text. It is a shared_ptr because std::function needs a
    // copyable callable and MeasuringDC cannot be copied; copies made after that run share the one
    // context.
    std::shared_ptr<MeasuringDC> measuring;
    return [hwnd, font, measuring](std::u16string_view text, std::vector<int>& edges) mutable {
        if (text.empty())
            return;
        if (!measuring)
            measuring = std::make_shared<MeasuringDC>(hwnd, font);
        AppendEdges(*measuring, text, edges);
    };
}

std::size_t NearestEdge(const std::vector<int>& edges, int x)
{
    std::size_t best = 0;
    // A tie keeps the earlier edge: with edges {0, 6, 12}, x = 3 gives 0 and x = 4 gives 1. An x
    // outside the text gives the first or last edge.
    for (std::size_t i = 1; i < edges.size(); ++i)
        if (std::abs(edges[i] - x) < std::abs(edges[best] - x))
            best = i;
    return best;
}

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

bool InClient(const Window& w, POINT p)
{
    RECT r = ClientRect(w);
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

void DrawCheckBox(HDC hdc, int left, int top, WPARAM check)
{
    RECT frame{left, top, left + kCheckBoxSize, top + kCheckBoxSize};
    FillRect(hdc, &frame, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(hdc, &frame, HBRUSH(GetStockObject(BLACK_BRUSH)));
    if (check != BST_UNCHECKED) {
        // Inset by 3 on each side, which leaves a 6-pixel mark in the 12-pixel square.
        RECT mark{left + 3, top + 3, left + kCheckBoxSize - 3, top + kCheckBoxSize - 3};
        FillRect(hdc, &mark, HBRUSH(GetStockObject(check == BST_CHECKED ? BLACK_BRUSH : GRAY_BRUSH)));
    }
}

}  // namespace host::win
