// The grid of the colour chooser: the 40 named colours in 8 columns, an optional default cell
// (no colour) above them and an optional "custom" cell below, whose button mixes a colour in
// the custom colour dialog, and a swatch of the current colour. Pen and arrow keys select.
#pragma once

#include "host/classlib/CWnd.h"

// Cells: 0..39 the colours, and these.
constexpr int kNoCell = -1;
constexpr int kCustomCell = -2;
constexpr int kDefaultCell = -3;
constexpr int kSwatchCell = -4;

constexpr COLORREF kNoColor = 0xFF000000;

// Messages of the grid: to itself, and to its owner.
constexpr UINT kGridOpenCustomMessage = 2024;  // posted: run the custom colour dialog
constexpr UINT kGridColorChangedMessage = 2025;  // sent, wParam the colour: redraw the swatch
constexpr UINT kGridColorTakenMessage = 2028;  // to the owner, wParam the current colour (Enter, Space)
constexpr UINT kGridColorDroppedMessage = 2029;  // to the owner, wParam the start colour (Escape)

class CColorGridPopup : public CWnd {
public:
    CColorGridPopup();
    ~CColorGridPopup() override;

    // Lays the grid out from its window's current position, keeps it on the screen, and
    // selects the cell of the colour. A null or empty text means no such cell.
    BOOL Init(int, int, COLORREF color, CWnd* owner, const char16_t* defaultText, const char16_t* customText);

    COLORREF CurrentColor() const { return m_currentColor; }
    int SelectedCell() const { return m_selected; }
    int ChosenCell() const { return m_chosen; }
    // Client rectangles of the cells (colour, custom, default, swatch); empty for none.
    RECT CellRect(int cell) const;
    // The colour cell under a client point; kNoCell elsewhere.
    int ColorCellAt(POINT p) const;

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    static constexpr int kColumns = 8;

    void LayOut();
    void SelectCell(int cell);
    int NextCell(UINT key) const;
    int CellOf(int row, int column) const;
    bool HasDefault() const { return !m_defaultText.empty(); }
    bool HasCustom() const { return !m_customText.empty(); }
    int CellUnder(POINT p) const;
    void OnPenDown(POINT p);
    void OnPenUp(POINT p);
    void OnKey(UINT key);
    void RunCustomDialog();
    void Paint(HDC hdc);
    void DrawColorCell(HDC hdc, int cell);
    void DrawButtonCell(HDC hdc, int cell);
    void DrawSwatch(HDC hdc);
    void FrameFilled(HDC hdc, const RECT& r, COLORREF fill);

    int m_colorCount;
    int m_columns = kColumns;
    int m_rows;
    int m_box;
    int m_margin;
    int m_selected = kNoCell;
    int m_chosen = kNoCell;
    std::u16string m_defaultText;
    std::u16string m_customText;
    RECT m_customRect{};
    RECT m_defaultRect{};
    RECT m_windowRect{};
    int m_colorShift = 0;  // how far the colour cells sit below the top for the default cell
    HFONT m_font;
    HPALETTE m_palette;
    COLORREF m_startColor = 0;
    COLORREF m_currentColor = 0;
    CWnd* m_owner = nullptr;
    bool m_customPressed = false;
    int m_beforeCustom = kNoCell;
};
