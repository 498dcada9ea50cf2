// Helpers the standard controls share: notifications to the parent, the parent's brush
// for the control's background and the paint laid on it, held presses that repeat, and text
// measured in the control's font.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "host/win/WinUser.h"
#include "host/win/WindowTable.h"

namespace host::win {

// WM_COMMAND {control id, code, control} to the parent: sent, or posted so that the
// application's message filter sees it on its way (as a button click is).
void SendNotify(HWND control, WORD code);
void PostNotify(HWND control, WORD code);

// The parent's answer to a WM_CTLCOLOR* message for the control, or the window colour.
HBRUSH ParentBrush(HWND control, HDC hdc, UINT ctlColorMessage);

// Auto-repeat of a held scroll arrow or page area: the first repeat after the delay,
// then one each interval, by a window timer with this id.
constexpr UINT_PTR kRepeatTimerID = 1;
constexpr UINT kRepeatDelayMs = 400;
constexpr UINT kRepeatIntervalMs = 100;

// One paint of a control, its client filled with the brush its parent answers ctlColorMessage
// with. The parent may destroy the control as it answers: then Control() is null and the paint
// draws nothing more. The paint ends with the scope.
class ControlPaint {
public:
    ControlPaint(HWND hwnd, UINT ctlColorMessage);
    ~ControlPaint();
    ControlPaint(const ControlPaint&) = delete;
    ControlPaint& operator=(const ControlPaint&) = delete;

    HDC Dc() const { return m_ps.hdc; }
    Window* Control() const { return m_control; }
    const RECT& Client() const { return m_client; }

private:
    HWND m_hwnd;
    PAINTSTRUCT m_ps{};
    Window* m_control = nullptr;
    RECT m_client{};
};

// Lets go of a press that holds a part of a control with its repeat timer running: the part
// that was held (Part{}, the enum's "none", when none was), with the timer stopped and the pen
// released.
template <typename Part>
Part ReleaseHeldPart(HWND hwnd, Part& held)
{
    const Part was = held;
    if (was == Part{})
        return was;
    held = Part{};
    KillTimer(hwnd, kRepeatTimerID);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    return was;
}

// The height of a line of text in the font (the device's default font when null).
int LineHeight(HWND hwnd, HFONT font);
// The x of every character boundary of the text: edges[i] is where character i starts,
// edges[text.size()] where the text ends.
std::vector<int> CharEdges(HWND hwnd, HFONT font, std::u16string_view text);
// CharEdges for run after run of one layout, each run's edges after its first appended to
// `edges` counted on from the last one there; the window's device context taken at the first
// run and let go with the last copy of the measure.
std::function<void(std::u16string_view, std::vector<int>& edges)> CharEdgesMeasure(HWND hwnd, HFONT font);
// The boundary nearest to x.
std::size_t NearestEdge(const std::vector<int>& edges, int x);

// A check box's square at (left, top), 12 pixels a side, with its mark: black when
// checked, grey when indeterminate.
constexpr int kCheckBoxSize = 12;
void DrawCheckBox(HDC hdc, int left, int top, WPARAM check);

// The pen point of a mouse message, and whether it lies in the client area.
POINT PointOf(LPARAM lParam);
bool InClient(const Window& w, POINT p);

}  // namespace host::win
