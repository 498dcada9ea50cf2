// The custom colour dialog: sliders stepping the components, their layout and the preview.
#include "PAL/forms/CustomColorDialog.h"

#include <algorithm>

#include "host/gdi/WinGdi.h"

namespace {

constexpr int kTop = 15;
constexpr int kRowGap = 15;
constexpr int kLabelGap = 2;
constexpr int kPreviewGap = 15;
constexpr int kPreviewHeight = 30;
// Measured from the top of the preview, not its bottom: with a preview 30 high, the buttons start
// 10 below it.
constexpr int kButtonsBelowPreview = 40;
constexpr int kButtonGap = 5;

// The colour's byte that a slider stands for: red, green, blue.
int ShiftOf(UINT slider) { return slider == kRedSliderID ? 0 : slider == kGreenSliderID ? 8 : 16; }

SIZE SizeOf(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace

CCustomColorDialog::CCustomColorDialog(CWnd* parent) : CDialog(kCustomColorDialogID, parent) {}

BOOL CCustomColorDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The range is set before the position, because a trackbar limits the position to its range,
    // and its default range ends at 100. The start colour must have been given through SetColor
    // before the dialog runs.
    for (UINT id : {kRedSliderID, kGreenSliderID, kBlueSliderID}) {
        HWND slider = GetDlgItem(static_cast<int>(id));
        ::SendMessageW(slider, TBM_SETRANGE, FALSE, MAKELPARAM(0, 255));
        ::SendMessageW(slider, TBM_SETPOS, TRUE, (m_color >> ShiftOf(id)) & 0xFF);
    }
    LayOut();
    return TRUE;
}

// Turns one slider message into a new value for one byte of the colour, then sets the slider to
// that value so the two agree. With the colour 0x00408020, a line down on the green slider takes
// 128 to 129 and gives 0x00408120.
void CCustomColorDialog::OnSliderScroll(HWND slider, WORD code, WORD trackPosition)
{
    const UINT id = static_cast<UINT>(GetDlgCtrlID(slider));
    if (id != kRedSliderID && id != kGreenSliderID && id != kBlueSliderID)
        return;
    // The step starts from the colour's own component: the slider has already moved itself
    // by the time it tells of the move, and a step from its new place would count twice.
    const int shift = ShiftOf(id);
    const int p = static_cast<int>((m_color >> shift) & 0xFF);
    const int min = static_cast<int>(::SendMessageW(slider, TBM_GETRANGEMIN, 0, 0));
    const int max = static_cast<int>(::SendMessageW(slider, TBM_GETRANGEMAX, 0, 0));
    const int page = static_cast<int>(::SendMessageW(slider, TBM_GETPAGESIZE, 0, 0));
    int value;
    switch (code) {
    case TB_LINEUP: value = std::max(p - 1, min); break;
    case TB_LINEDOWN: value = std::min(p + 1, max); break;
    case TB_PAGEUP: value = std::max(p - page, min); break;
    case TB_PAGEDOWN: value = std::min(p + page, max); break;
    case TB_THUMBTRACK: value = std::clamp<int>(trackPosition, min, max); break;
    // Other codes, such as the end of a drag, leave the colour alone, as the tracking messages
    // have already set it.
    default: return;
    }
    // The value must fit in one byte, or the shift below would carry it into the neighbouring
    // component.
    value = std::clamp(value, 0, 255);
    m_color = (m_color & ~(0xFFu << shift)) | (static_cast<COLORREF>(value) << shift);
    ::SendMessageW(slider, TBM_SETPOS, TRUE, value);
    SendMessage(kPreviewChangedMessage);
}

void CCustomColorDialog::LayOut()
{
    RECT client;
    GetClientRect(&client);
    int y = kTop;
    RECT lastLabel{}, lastSlider{};
    // Adding the row to the first ID works only while the three slider IDs and the three label IDs
    // each stay consecutive and in the same order.
    for (UINT row = 0; row < 3; ++row) {
        HWND label = GetDlgItem(static_cast<int>(kRedLabelID + row));
        HWND slider = GetDlgItem(static_cast<int>(kRedSliderID + row));
        const SIZE l = SizeOf(label), s = SizeOf(slider);
        // Label and slider are centred as one block. In a client 300 wide, a label of 40 and a
        // slider of 180 give left = (300 - 222) / 2 = 39, so the slider runs from 81 to 261.
        const int left = (client.right - (l.cx + kLabelGap + s.cx)) / 2;
        lastLabel = RECT{left, y + (s.cy - l.cy) / 2, left + l.cx, y + (s.cy - l.cy) / 2 + l.cy};
        lastSlider = RECT{left + l.cx + kLabelGap, y, left + l.cx + kLabelGap + s.cx, y + s.cy};
        ::MoveWindow(label, lastLabel.left, lastLabel.top, l.cx, l.cy, TRUE);
        ::MoveWindow(slider, lastSlider.left, lastSlider.top, s.cx, s.cy, TRUE);
        y += s.cy + kRowGap;
    }
    const int previewTop = lastSlider.bottom + kPreviewGap;
    // The preview spans the last row, from its label's left edge to its slider's right edge, and
    // the buttons below align with its right side.
    m_preview = RECT{lastLabel.left, previewTop, lastSlider.right, previewTop + kPreviewHeight};
    HWND ok = GetDlgItem(IDOK), cancel = GetDlgItem(IDCANCEL);
    const SIZE o = SizeOf(ok), c = SizeOf(cancel);
    const int buttonsTop = previewTop + kButtonsBelowPreview;
    ::MoveWindow(ok, m_preview.right - o.cx, buttonsTop, o.cx, o.cy, TRUE);
    ::MoveWindow(cancel, m_preview.right - o.cx - kButtonGap - c.cx, buttonsTop, c.cx, c.cy, TRUE);
    Invalidate();
}

BOOL CCustomColorDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_HSCROLL:
        OnSliderScroll(HWND(static_cast<std::uint32_t>(lParam)), LOWORD(wParam), HIWORD(wParam));
        *result = 0;
        return TRUE;
    case kPreviewChangedMessage:
        InvalidateRect(m_hWnd, &m_preview, FALSE);
        *result = 0;
        return TRUE;
    case WM_SIZE:
        // A WM_SIZE can come before the dialog's controls exist, and LayOut needs them to measure.
        if (GetDlgItem(IDOK))
            LayOut();
        break;
    case WM_PAINT: {
        *result = Default();
        // The default handling has already painted the dialog, so the preview is drawn on top of
        // it afterwards. Drawn earlier, it could be covered by the background.
        HDC hdc = ::GetDC(m_hWnd);
        HBRUSH brush = CreateSolidBrush(m_color);
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HGDIOBJ oldBrush = SelectObject(hdc, brush), oldPen = SelectObject(hdc, pen);
        Rectangle(hdc, m_preview.left, m_preview.top, m_preview.right, m_preview.bottom);
        SelectObject(hdc, oldBrush);
        SelectObject(hdc, oldPen);
        DeleteObject(brush);
        DeleteObject(pen);
        ::ReleaseDC(m_hWnd, hdc);
        return TRUE;
    }
    default:
        break;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, result);
}
