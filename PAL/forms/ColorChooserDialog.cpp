// The colour chooser dialog: the grid set up with the start colour, the layout, and OK.
#include "PAL/forms/ColorChooserDialog.h"

namespace {

constexpr int kButtonsBelowGrid = 4;
constexpr int kButtonGap = 10;

SIZE SizeOf(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace

CColorChooserDialog::CColorChooserDialog(CWnd* parent) : CDialog(kColorChooserDialogID, parent) {}

BOOL CColorChooserDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The grid's window must be attached before Init, which measures, moves and resizes it. The
    // LayOut call below then places the buttons by the grid's new size. The empty default text
    // leaves the grid without a default cell.
    m_grid.SubclassDlgItem(kColorGridControlID, this);
    m_grid.Init(0, 0, m_color, this, u"", u"Custom color...");
    if (!m_title.empty())
        SetWindowText(m_title.c_str());
    LayOut();
    m_grid.SetFocus();
    return FALSE;  // the focus is the grid's, for its arrow keys
}

void CColorChooserDialog::LayOut()
{
    // A WM_SIZE can arrive before OnInitDialog has attached the grid, and then there is nothing to
    // place yet.
    HWND grid = m_grid.GetSafeHwnd();
    if (!grid)
        return;
    RECT client, r;
    GetClientRect(&client);
    ::GetWindowRect(grid, &r);
    POINT topLeft{r.left, r.top};
    ::ScreenToClient(m_hWnd, &topLeft);
    const int width = r.right - r.left, height = r.bottom - r.top;
    // The grid is centred and keeps its top, and the buttons line up with its right edge. In a
    // client 300 wide, a grid of 228 runs from 36 to 264, so an OK 75 wide starts at 189 and a
    // Cancel 75 wide at 104.
    const int left = (client.right - width) / 2;
    ::MoveWindow(grid, left, topLeft.y, width, height, TRUE);
    HWND ok = GetDlgItem(IDOK), cancel = GetDlgItem(IDCANCEL);
    const SIZE o = SizeOf(ok), c = SizeOf(cancel);
    const int buttonsTop = topLeft.y + height + kButtonsBelowGrid;
    ::MoveWindow(ok, left + width - o.cx, buttonsTop, o.cx, o.cy, TRUE);
    ::MoveWindow(cancel, left + width - o.cx - kButtonGap - c.cx, buttonsTop, c.cx, c.cy, TRUE);
}

void CColorChooserDialog::OnOK()
{
    m_color = m_grid.CurrentColor();
    EndDialog(IDOK);
}

BOOL CColorChooserDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_SIZE)
        LayOut();
    return CDialog::OnWndMsg(message, wParam, lParam, result);
}
