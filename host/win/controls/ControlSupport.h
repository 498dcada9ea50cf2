// Helpers the standard controls share: notifications to the parent, the parent's brush
// for the control's background, and text measured in the control's font.
#pragma once

#include <string_view>
#include <vector>

#include "host/win/WindowTable.h"

namespace host::win {

// WM_COMMAND {control id, code, control} to the parent: sent, or posted so that the
// application's message filter sees it on its way (as a button click is).
void SendNotify(HWND control, WORD code);
void PostNotify(HWND control, WORD code);

// The parent's answer to a WM_CTLCOLOR* message for the control, or the window colour.
HBRUSH ParentBrush(HWND control, HDC hdc, UINT ctlColorMessage);

// The height of a line of text in the font (the device's default font when null).
int LineHeight(HWND hwnd, HFONT font);
// The x of every character boundary of the text: edges[i] is where character i starts,
// edges[text.size()] where the text ends.
std::vector<int> CharEdges(HWND hwnd, HFONT font, std::u16string_view text);
// The boundary nearest to x.
std::size_t NearestEdge(const std::vector<int>& edges, int x);

// Auto-repeat of a held scroll arrow or page area: the first repeat after the delay,
// then one each interval, by a window timer with this id.
constexpr UINT_PTR kRepeatTimerID = 1;
constexpr UINT kRepeatDelayMs = 400;
constexpr UINT kRepeatIntervalMs = 100;

// A check box's square at (left, top), 12 pixels a side, with its mark: black when
// checked, grey when indeterminate.
constexpr int kCheckBoxSize = 12;
void DrawCheckBox(HDC hdc, int left, int top, WPARAM check);

// The pen point of a mouse message, and whether it lies in the client area.
POINT PointOf(LPARAM lParam);
bool InClient(const Window& w, POINT p);

}  // namespace host::win
