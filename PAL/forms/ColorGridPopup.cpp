// The colour grid: layout of its cells, selection by pen and keys, the custom colour dialog
// behind its button, and its drawing.
#include "PAL/forms/ColorGridPopup.h"

#include <algorithm>
#include <vector>

#include "PAL/forms/ColorTable.h"
#include "PAL/forms/CustomColorDialog.h"
#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"

namespace {

constexpr int kBoxSize = 28;
constexpr BYTE kSwissFamily = 0x20;

SIZE TextSize(HDC hdc, const std::u16string& text)
{
    // An empty text measures 0 by 0, so a cell that is absent adds nothing to the maxima LayOut
    // takes over both texts.
    SIZE size{0, 0};
    if (!text.empty())
        GetTextExtentPoint32W(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

RECT Inset(RECT r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

void OffsetRect(RECT* r, int dx, int dy)
{
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
}

bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

void Fill(HDC hdc, RECT r, int sysColor) { FillRect(hdc, &r, GetSysColorBrush(sysColor)); }

}  // namespace

CColorGridPopup::CColorGridPopup() : m_colorCount(kNamedColorCount)
{
    // The division rounds up so that a part-filled last row still counts: 40 colours in 8 columns
    // make 5 rows, and 41 would make 6.
    m_rows = m_colorCount / m_columns + (m_colorCount % m_columns ? 1 : 0);
    const int edge = GetSystemMetrics(SM_CXEDGE);
    // DrawColorCell insets the colour by edge + 1 on each side, and the box must leave at least 5
    // pixels of it. With an edge of 2, 28 - 6 = 22 is enough and the box stays 28. With an edge of
    // 11 only 4 would be left, so the box becomes 29, which leaves exactly 5.
    m_box = kBoxSize - 2 * (edge + 1) < 5 ? 2 * edge + 7 : kBoxSize;
    m_margin = edge;
    LOGFONTW font;
    font.lfHeight = -11;
    font.lfWeight = 400;
    font.lfPitchAndFamily = kSwissFamily;
    std::char_traits<char16_t>::copy(font.lfFaceName, u"Tahoma", 7);
    m_font = CreateFontIndirectW(&font);
    // LOGPALETTE already contains one entry, so the block adds room for the count less one.
    std::vector<unsigned char> block(sizeof(LOGPALETTE) + (kNamedColorCount - 1) * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = kNamedColorCount;
    for (int i = 0; i < kNamedColorCount; ++i) {
        COLORREF c = kNamedColors[i].color;
        palette->palPalEntry[i] = PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0};
    }
    m_palette = CreatePalette(palette);
}

CColorGridPopup::~CColorGridPopup()
{
    DeleteObject(m_font);
    DeleteObject(m_palette);
}

BOOL CColorGridPopup::Init(int, int, COLORREF color, CWnd* owner, const char16_t* defaultText,
                           const char16_t* customText)
{
    m_startColor = m_currentColor = color;
    m_owner = owner;
    if (defaultText)
        m_defaultText = defaultText;
    if (customText)
        m_customText = customText;
    // The texts must be stored before this call, because HasDefault and HasCustom decide from them
    // which cells get room.
    LayOut();
    // This is the one case in which the chosen and the selected cell differ: the default cell is
    // shown as chosen while no cell is selected. In the other cases both are the same, and a
    // colour outside the table falls to the custom cell if there is one.
    if (color == kNoColor && HasDefault()) {
        m_chosen = kDefaultCell;
        m_selected = kNoCell;
    } else if (int index = FindNamedColor(color); index >= 0) {
        m_chosen = m_selected = index;
    } else {
        m_chosen = m_selected = HasCustom() ? kCustomCell : kNoCell;
    }
    Invalidate();
    return TRUE;
}

void CColorGridPopup::LayOut()
{
    int textWidth = 0, textHeight = 0;
    if (HasDefault() || HasCustom()) {
        HDC hdc = ::GetDC(m_hWnd);
        HGDIOBJ old = SelectObject(hdc, m_font);
        SIZE a = TextSize(hdc, m_defaultText), b = TextSize(hdc, m_customText);
        SelectObject(hdc, old);
        ::ReleaseDC(m_hWnd, hdc);
        // Both texts share one width and one height, so the default and custom cells come out
        // equally large whichever text is longer.
        textWidth = std::max(a.cx, b.cx) + 2 * m_margin;
        textHeight = std::max(a.cy, b.cy) + 4 * m_margin + 2;
    }
    RECT r;
    GetWindowRect(&r);
    // With a box of 28 and a margin of 2, the bare grid is 8 * 28 + 4 = 228 wide and 5 * 28 + 4 =
    // 144 high. The optional cells below add to this height, and the default cell must come first
    // because the custom cell starts at the height reached so far.
    int width = m_columns * m_box + 2 * m_margin;
    int height = m_rows * m_box + 2 * m_margin;
    m_colorShift = 0;
    m_defaultRect = m_customRect = RECT{0, 0, 0, 0};
    if (HasDefault()) {
        width = std::max(width, textWidth);
        m_defaultRect = RECT{m_margin, m_margin, width - m_margin, 2 * m_margin + textHeight};
        const int cell = m_defaultRect.bottom - m_defaultRect.top;
        height += cell + 2 * m_margin;
        // The colours move down by the default cell and one margin. With a margin of 2 and a text
        // height of 23, the cell runs from 2 to 27, the shift is 27, and the first colour row
        // starts at 29.
        m_colorShift = cell + m_margin;
    }
    if (HasCustom()) {
        width = std::max(width, textWidth);
        // Without a default cell, and with the same numbers, this cell runs from 144 to 169. The
        // total height becomes 144 + 2 * 25 + 4 = 198.
        m_customRect = RECT{m_margin, height, width - m_margin, height + m_margin + textHeight};
        const int cell = m_customRect.bottom - m_customRect.top;
        // The swatch sits under the custom cell at its height: the window makes room for it,
        // so that the current colour is seen whole.
        height += 2 * cell + 2 * m_margin;
    }
    const host::gdi::Surface& screen = host::gdi::Screen();
    m_windowRect = RECT{r.left, r.top, r.left + width, r.top + height};
    // The right edge is corrected before the left, so a window wider than the screen ends with its
    // left edge at 0.
    if (m_windowRect.right > screen.width)
        OffsetRect(&m_windowRect, screen.width - m_windowRect.right, 0);
    if (m_windowRect.left < 0)
        OffsetRect(&m_windowRect, -m_windowRect.left, 0);
    // A window that would pass the bottom of the screen moves up by its own height plus the
    // owner's; without an owner, by its own height alone.
    if (m_windowRect.bottom > screen.height) {
        RECT ownerRect{0, 0, 0, 0};
        if (m_owner)
            m_owner->GetWindowRect(&ownerRect);
        OffsetRect(&m_windowRect, 0, -(height + (ownerRect.bottom - ownerRect.top)));
    }
    // The rectangle is in screen coordinates, but a child window is moved in its parent's client
    // coordinates, so the corner is converted when there is a parent.
    POINT topLeft{m_windowRect.left, m_windowRect.top};
    if (HWND parent = ::GetParent(m_hWnd))
        ScreenToClient(parent, &topLeft);
    MoveWindow(topLeft.x, topLeft.y, width, height);
}

RECT CColorGridPopup::CellRect(int cell) const
{
    if (cell >= 0 && cell < m_colorCount) {
        const int x = m_margin + (cell % m_columns) * m_box, y = m_margin + (cell / m_columns) * m_box + m_colorShift;
        return RECT{x, y, x + m_box, y + m_box};
    }
    if (cell == kCustomCell)
        return m_customRect;
    if (cell == kDefaultCell)
        return m_defaultRect;
    // The swatch has no stored rectangle. It is the custom cell's rectangle moved down by its own
    // height and then inset: a custom cell from 144 to 169 with a margin of 2 gives a swatch from
    // 172 to 191.
    if (cell == kSwatchCell && HasCustom()) {
        RECT swatch = m_customRect;
        OffsetRect(&swatch, 0, m_customRect.bottom - m_customRect.top);
        return Inset(swatch, m_margin + 1);
    }
    return RECT{0, 0, 0, 0};
}

int CColorGridPopup::ColorCellAt(POINT p) const
{
    // The margin comes off once; a point left of or above the grid names no cell.
    const int x = p.x - m_margin, y = p.y - m_margin - m_colorShift;
    // This test must come before the division, which truncates toward zero: -1 / 28 is 0, so a
    // point just outside would otherwise count as the first column or row.
    if (x < 0 || y < 0)
        return kNoCell;
    const int column = x / m_box, row = y / m_box;
    if (column >= m_columns || row >= m_rows)
        return kNoCell;
    const int cell = row * m_columns + column;
    // The row and column can be in range while the cell is past the last colour, when the last row
    // is not full.
    return cell < m_colorCount ? cell : kNoCell;
}

int CColorGridPopup::CellUnder(POINT p) const
{
    if (HasCustom() && Contains(m_customRect, p))
        return kCustomCell;
    if (HasDefault() && Contains(m_defaultRect, p))
        return kDefaultCell;
    return ColorCellAt(p);
}

// Makes the cell both chosen and selected and brings the current colour into line with it. The
// custom cell and kNoCell have no colour of their own, so they leave the current colour as it was;
// RunCustomDialog relies on this to start from the colour last picked. The message is sent, not
// posted, so the swatch is already marked for redrawing on return.
void CColorGridPopup::SelectCell(int cell)
{
    m_chosen = cell;
    m_selected = cell;
    if (cell >= 0 && cell < m_colorCount)
        m_currentColor = kNamedColors[cell].color;
    else if (cell == kDefaultCell)
        m_currentColor = kNoColor;
    Invalidate();
    SendMessage(kGridColorChangedMessage, m_currentColor);
}

int CColorGridPopup::CellOf(int row, int column) const
{
    const int cell = row * m_columns + column;
    return row >= 0 && column >= 0 && column < m_columns && cell < m_colorCount ? cell : kNoCell;
}

// Finds the cell an arrow key leads to without changing any state. The lists give the order of
// preference, with kNoCell standing for a cell that does not exist. The keys run in a ring through
// the colours, the custom cell and the default cell. Down from cell 35 looks for 43, finds none
// and goes to the custom cell; Right from 7 goes on to 8; Left from 0 goes to the default cell,
// else the custom cell, else 39.
int CColorGridPopup::NextCell(UINT key) const
{
    const int last = m_colorCount - 1;
    const int custom = HasCustom() ? kCustomCell : kNoCell, dflt = HasDefault() ? kDefaultCell : kNoCell;
    // The first of the choices that exists.
    auto first = [](std::initializer_list<int> choices) {
        for (int c : choices)
            if (c != kNoCell)
                return c;
        return 0;
    };
    // When the custom cell, the default cell or no cell is selected, row and column are
    // placeholders, and the switch takes the branch that does not use them.
    const int cell = m_selected;
    const bool onColor = cell >= 0 && cell < m_colorCount;
    const int row = onColor ? cell / m_columns : 0, column = onColor ? cell % m_columns : 0;
    switch (key) {
    case VK_DOWN:
        if (onColor)
            return first({CellOf(row + 1, column), custom, dflt, 0});
        return cell == kCustomCell ? first({dflt, 0}) : 0;
    case VK_UP:
        if (onColor)
            return first({row > 0 ? CellOf(row - 1, column) : kNoCell, dflt, custom, last});
        return cell == kDefaultCell ? first({custom, last}) : last;
    case VK_RIGHT:
        if (onColor)
            return first({column < m_columns - 1 ? CellOf(row, column + 1) : CellOf(row + 1, 0), custom, dflt, 0});
        return cell == kCustomCell ? first({dflt, 0}) : 0;
    case VK_LEFT:
        if (onColor)
            return first({column > 0 ? CellOf(row, column - 1) : row > 0 ? CellOf(row - 1, m_columns - 1) : kNoCell,
                          dflt, custom, last});
        return cell == kDefaultCell ? first({custom, last}) : last;
    default:
        return cell;
    }
}

void CColorGridPopup::OnPenDown(POINT p)
{
    const int cell = CellUnder(p);
    if (cell == kCustomCell) {
        m_customPressed = true;
        // The selection must be remembered before SelectCell overwrites it, since RunCustomDialog
        // goes back to this cell on Cancel.
        m_beforeCustom = m_selected;
        if (m_selected != kCustomCell)
            SelectCell(kCustomCell);
        Invalidate();
    } else if (cell != kNoCell && cell != m_selected) {
        SelectCell(cell);
    }
}

void CColorGridPopup::OnPenUp(POINT p)
{
    const int cell = CellUnder(p);
    if (cell == kCustomCell) {
        // The custom dialog opens only if the press also began on the custom cell. The message is
        // posted so that this handler finishes before the modal dialog starts its own loop.
        const bool pressed = m_customPressed;
        m_customPressed = false;
        Invalidate();
        if (pressed)
            PostMessage(kGridOpenCustomMessage);
    } else if (cell != kNoCell) {
        // A pen that went down on one cell and is lifted over another selects the one it is lifted
        // from. If the press already selected this cell, nothing is repeated.
        if (cell != m_selected)
            SelectCell(cell);
    } else if (m_selected == kCustomCell) {
        m_customPressed = false;
        Invalidate();
    }
}

void CColorGridPopup::OnKey(UINT key)
{
    switch (key) {
    case VK_DOWN:
    case VK_UP:
    case VK_RIGHT:
    case VK_LEFT:
        // Arrows only select. On reaching the custom cell they do not open its dialog, and Enter
        // or Space there reports the current colour to the owner.
        SelectCell(NextCell(key));
        break;
    case VK_ESCAPE:
        m_currentColor = m_startColor;
        if (m_owner)
            m_owner->SendMessage(kGridColorDroppedMessage, m_startColor);
        break;
    case VK_RETURN:
    case VK_SPACE:
        if (m_owner)
            m_owner->SendMessage(kGridColorTakenMessage, m_currentColor);
        break;
    default:
        break;
    }
}

void CColorGridPopup::RunCustomDialog()
{
    CCustomColorDialog dialog(m_owner);
    // SetColor keeps the low three bytes, so a current colour of kNoColor starts the sliders at
    // black.
    dialog.SetColor(m_currentColor);
    if (dialog.DoModal() == IDOK) {
        // After OK the custom cell stays selected and only the colour changes, so the message for
        // the swatch is enough and the cells need no redrawing.
        m_currentColor = dialog.GetColor();
        SendMessage(kGridColorChangedMessage, m_currentColor);
    } else {
        // Selecting the earlier cell again also restores its colour if it is a named or default
        // cell. If it was the custom cell, the colour mixed before is kept.
        SelectCell(m_beforeCustom);
        m_beforeCustom = kNoCell;
    }
}

BOOL CColorGridPopup::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(m_hWnd, &ps);
        Paint(hdc);
        EndPaint(m_hWnd, &ps);
        *result = 0;
        return TRUE;
    }
    // Reporting the background as erased avoids a flash, as Paint fills the whole client area
    // itself.
    case WM_ERASEBKGND:
        *result = 1;
        return TRUE;
    case WM_LBUTTONDOWN:
        OnPenDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        break;
    case WM_LBUTTONUP:
        OnPenUp(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        break;
    case WM_KEYDOWN:
        OnKey(static_cast<UINT>(wParam));
        break;
    case WM_GETDLGCODE:
        // The grid's own Enter takes the colour and its Escape gives the start colour back.
        *result = DLGC_WANTALLKEYS;
        return TRUE;
    case WM_QUERYNEWPALETTE:
        Invalidate();
        break;
    case WM_PALETTECHANGED:
        // wParam is the window that realised its palette. Repainting for the grid's own change
        // would realise the palette again and could go on without end.
        if (HWND(static_cast<std::uint32_t>(wParam)) != m_hWnd)
            Invalidate();
        break;
    case kGridOpenCustomMessage:
        RunCustomDialog();
        *result = 0;
        return TRUE;
    case kGridColorChangedMessage: {
        RECT swatch = CellRect(kSwatchCell);
        InvalidateRect(m_hWnd, &swatch, FALSE);
        *result = 0;
        return TRUE;
    }
    default:
        break;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

void CColorGridPopup::FrameFilled(HDC hdc, const RECT& r, COLORREF fill)
{
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ oldBrush = SelectObject(hdc, brush), oldPen = SelectObject(hdc, pen);
    Rectangle(hdc, r.left, r.top, r.right, r.bottom);
    // The old brush and pen go back into the device context before the new ones are deleted,
    // because a GDI object must not be deleted while it is selected.
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

void CColorGridPopup::Paint(HDC hdc)
{
    RECT client;
    GetClientRect(&client);
    // The background goes first, as the cells are drawn over it. The font selected next serves the
    // text in DrawButtonCell, and the palette must be realised before any colour is drawn.
    Fill(hdc, client, COLOR_BTNFACE);
    HGDIOBJ oldFont = SelectObject(hdc, m_font);
    // Only a display with a palette needs the grid's colours realised.
    HPALETTE oldPalette;
    const bool palette = (GetDeviceCaps(hdc, RASTERCAPS) & RC_PALETTE) != 0;
    if (palette) {
        oldPalette = SelectPalette(hdc, m_palette, FALSE);
        RealizePalette(hdc);
    }
    if (HasDefault())
        DrawButtonCell(hdc, kDefaultCell);
    for (int i = 0; i < m_colorCount; ++i)
        DrawColorCell(hdc, i);
    if (HasCustom()) {
        DrawButtonCell(hdc, kCustomCell);
        DrawSwatch(hdc);
    }
    if (palette)
        SelectPalette(hdc, oldPalette, FALSE);
    SelectObject(hdc, oldFont);
}

void CColorGridPopup::DrawColorCell(HDC hdc, int cell)
{
    RECT r = CellRect(cell);
    if (cell == m_selected) {
        Fill(hdc, r, COLOR_BTNHIGHLIGHT);
        DrawEdge(hdc, &r, BDR_RAISEDINNER, BF_RECT);
    } else {
        Fill(hdc, r, COLOR_BTNFACE);
        if (cell == m_chosen)
            DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT);
    }
    // The frame is inset by the margin and one pixel more, so the edge drawn around the cell stays
    // visible. A box of 28 with a margin of 2 leaves a colour field of 22 by 22.
    FrameFilled(hdc, Inset(r, m_margin + 1), kNamedColors[cell].color);
}

void CColorGridPopup::DrawButtonCell(HDC hdc, int cell)
{
    const RECT r = CellRect(cell);
    const bool selected = cell == m_selected, chosen = cell == m_chosen;
    if (cell == kCustomCell) {
        // The etched line that parts the button from the colours.
        RECT shadow{r.left + 2 * m_margin, r.top, r.right - 2 * m_margin, r.top + 1};
        RECT light{shadow.left, r.top + 1, shadow.right, r.top + 2};
        Fill(hdc, shadow, COLOR_BTNSHADOW);
        Fill(hdc, light, COLOR_BTNHIGHLIGHT);
    }
    // The custom button starts two margins lower to leave the etched line clear. The cell's
    // rectangle, which CellUnder tests, still includes that strip, so a press on the line counts
    // as the custom cell.
    RECT button{r.left, cell == kCustomCell ? r.top + 2 * m_margin : r.top, r.right, r.bottom};
    Fill(hdc, button, COLOR_BTNFACE);
    Fill(hdc, Inset(button, 1), chosen && !selected ? COLOR_3DLIGHT : COLOR_BTNFACE);
    if (cell == kCustomCell) {
        if (chosen && !selected)
            DrawEdge(hdc, &button, BDR_RAISEDINNER, BF_RECT);
        else if (selected && m_customPressed)
            DrawEdge(hdc, &button, BDR_SUNKENOUTER, BF_RECT);
    } else {
        RECT frame = Inset(button, 2 * m_margin);
        HBRUSH shadowBrush = GetSysColorBrush(COLOR_BTNSHADOW);
        FrameRect(hdc, &frame, shadowBrush);
        if (selected)
            DrawEdge(hdc, &button, BDR_RAISEDINNER, BF_RECT);
        else if (chosen)
            DrawEdge(hdc, &button, BDR_SUNKENOUTER, BF_RECT);
    }
    const std::u16string& text = cell == kCustomCell ? m_customText : m_defaultText;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// The mask drops the high byte, so kNoColor (0xFF000000) is shown as black.
void CColorGridPopup::DrawSwatch(HDC hdc) { FrameFilled(hdc, CellRect(kSwatchCell), m_currentColor & 0x00FFFFFF); }
