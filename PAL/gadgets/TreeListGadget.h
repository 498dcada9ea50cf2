// A form gadget that draws a scrolling outline list inside a dialog control's rectangle:
// rows indented by level with up to two icons, styled and cut text, colours, underlines and
// an inverted selection; a tap posts treeListTapEvent with the row and the part hit.
#pragma once

#include "PAL/ApplicationLib/FormGadget.h"
#include "PAL/drawing/FontRequest.h"
#include "PAL/gadgets/ScrollBarGadget.h"
#include "PAL/gadgets/ScrollSource.h"

constexpr u32 treeListTapEvent = 24976;

// Parts of a row a tap can hit.
constexpr u16 kTreePartRow = 2;
constexpr u16 kTreePartFirstIcon = 3;
constexpr u16 kTreePartSecondIcon = 4;
constexpr u16 kTreePartText = 5;

constexpr u8 kTreeItemShown = 0x01;
constexpr u8 kTreeItemSelected = 0x02;
constexpr u32 kTreeKeepColour = 0xFF000000;

struct TreeListItem {
    char text[64];      // NUL-ended 8-bit text
    u8 level;           // indentation in widths of "M"
    u8 ownerByte;
    u8 style;           // index into the style table
    u8 flags;
    u32 underline;      // 0 none, 1 solid, 2 dotted 0xAA, 3 dotted 0xEE, 4 double 0xAA/0x55, 5 double 0xCC/0x33
    u8 decorated;       // the colours and the underline apply
    u32 textColor;      // kTreeKeepColour = the style's
    u32 backColor;      // kTreeKeepColour = the list's
    u32 underlineColor; // kTreeKeepColour = no underline
};
static_assert(sizeof(TreeListItem) == 88);

struct TreeListStyle {
    u16 firstIcon;   // bitmap resource, 0 = none
    u16 secondIcon;
    u16 flags;       // bit 0 bold, bit 1 italic
    u16 unused;
    u32 textColor;
};
static_assert(sizeof(TreeListStyle) == 12);

// What a treeListTapEvent carries; the event's pen fields are the pen's state when it is posted.
struct TreeListTap {
    u16 gadgetID;
    u16 position;  // in the visible list
    u16 part;
};
TreeListTap ReadTreeListTap(const PalEvent& event);
// The event that carries the tap, and the same added to the queue.
PalEvent MakeTreeListTapEvent(const TreeListTap& tap);
bool PostTreeListTap(const TreeListTap& tap);

class CTreeListGadget : public CFormGadget, public CScrollSource {
public:
    CTreeListGadget(CPALForm* form, u16 gadgetID, u16 scrollBarID);
    ~CTreeListGadget() override;

    void Update() override;
    void Draw() override;
    bool HandleEvent(PalEvent* event) override;

    void ScrollBy(i16 rows, u16 scrollBarID) override;
    bool ScrollByEvent(const PalEvent*, i16, u16) override { return false; }
    void GetScrollBarBounds(PalRect* out, u16) override { *out = m_scrollBarBounds; }
    bool IsScrollable(u16) override;
    bool IsShown(u16) override { return IsShownOnForm(); }
    i16 GetValue(u16) override { return static_cast<i16>(m_first); }
    void SetValue(i16 value, u16) override;
    i16 GetMin(u16) override { return 0; }
    i16 GetMax(u16) override;
    i16 GetPageSize(u16) override { return static_cast<i16>(GetPageRows()); }

    // Both blocks are MemBlocks the list owns from here on; null frees the old one.
    void SetStyles(TreeListStyle* styles);
    void SetItems(TreeListItem* items);
    // The shown items in item order; the first shown position stays.
    void RebuildVisibleList();
    bool FindParent(u16 index, u16* parent) const;
    i32 GetVisiblePosition(u16 index) const;
    u16 GetPageRows();
    void SetFirstVisible(u16 position);
    bool EnsureVisible(u16 index, bool withChildren);
    bool IsTextCut(u16 index);
    void GetItemPartRect(PalRect* out, u16 index, u16 part);
    void GetItemTextRect(PalRect* out, u16 index);
    void SetShowCutMarks(u8 show) { m_showCutMarks = show; }
    void SetFont(const FontSpec& font) { m_font = font; }

    u16 VisibleCount() const { return m_visibleCount; }
    u16 VisibleIndex(u16 position) const { return position < m_visibleCount ? m_visible[position] : 0; }
    u16 ItemCount() const { return m_itemCount; }
    TreeListItem* Items() { return m_items; }
    const PalRect& TextArea() const { return m_textArea; }
    CScrollBarGadget& ScrollBar() { return m_scrollBar; }

private:
    // Where the icons and the text of a row lie.
    struct RowParts {
        PalRect firstIcon, secondIcon, text;  // zero when absent
        i16 textX;
    };

    bool IsFormOpen() const;
    void ComputeTextArea();
    const TreeListStyle& StyleOf(const TreeListItem& item) const;
    // Selects the list's font, bold and italic as the style says; true when it differs.
    bool SelectItemFont(CUiServices* ui, const TreeListStyle& style);
    i16 ListLineHeight(CUiServices* ui);
    i16 RowHeight(u16 position, i16 lineHeight) const;
    // The top of the row at a position at or after the first shown one.
    i16 RowTop(u16 position, i16 lineHeight) const;
    RowParts PartsOf(CUiServices* ui, const TreeListItem& item, i16 y, i16 lineHeight);
    // Draws the rows from the first shown one that meet the band [bandTop, bandBottom).
    void DrawRowsMeeting(CUiServices* ui, i16 bandTop, i16 bandBottom, i16 lineHeight);
    void DrawRow(CUiServices* ui, u16 position, i16 y, i16 lineHeight);
    void DrawUnderline(CUiServices* ui, const TreeListItem& item, i16 x, i16 y, i16 width, i16 lineHeight);
    // The position of the row under a point, and the part hit; false when no row is.
    bool HitTest(i16 x, i16 y, u16* position, u16* part);

    CScrollBarGadget m_scrollBar;
    CControlAdaptor m_controlAdaptor;
    TreeListStyle* m_styles = nullptr;
    u16* m_visible = nullptr;
    u16 m_visibleCount = 0;
    u16 m_first = 0;
    TreeListItem* m_items = nullptr;
    u16 m_itemCount = 0;
    FontSpec m_font{0, 0, 2, 0};
    u8 m_showCutMarks = 0;
    u32 m_lastTextColor = 0;
    u32 m_currentBackColor = 0xFFFFFF;
    PalRect m_listArea;
    PalRect m_scrollBarBounds;
    PalRect m_textArea;
};
