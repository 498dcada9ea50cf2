// The tree list: layout and its scroll source, drawing rows with their icons, cut text,
// colours and underlines, scrolling by moving the picture, and taps by row and part.
#include "PAL/gadgets/TreeListGadget.h"

#include <algorithm>
#include <cstring>

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/ApplicationLib/UnalignedField.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/PenPoint.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/gadgets/FontIdKeeper.h"
#include "PAL/system/MemBlock.h"
#include "PAL/system/Rectangles.h"

namespace {

// Draws and hit-tests an outline list whose row places are worked out from the items on each use
// rather than stored. SetItems takes over the item block and RebuildVisibleList reduces it to
// m_visible, the indexes of the shown items; a position is a place in that array, an index a place
// in m_items. Drawing, scrolling and taps walk positions from m_first, adding RowHeight, and take
// a row's parts from PartsOf, so the row drawn is the row hit. Update must run before them, since
// it sets the areas they use. A tap ends as a queued treeListTapEvent.
constexpr i16 kTreeScrollBarWidth = 14;
constexpr u32 kListBackground = 0xFFFFFF;
const char kCutMarks[] = "...";

// A style for items whose index lies outside the table, or for a list without one.
constexpr TreeListStyle kPlainStyle{0, 0, 0, 0, 0x000000};

// The bound matters for a text that fills all 64 bytes without a NUL: the length is then 64 and
// nothing past the field is read.
i16 TextLength(const TreeListItem& item) { return static_cast<i16>(strnlen(item.text, sizeof item.text)); }

// Extra pixels below the text line for the underline: a line height of 12 gives a row of 13 with
// underline 1 to 3 and of 14 with 4 or 5. An underline value on an item that is not decorated adds
// nothing, as DrawRow does not draw it.
i16 ExtraHeight(const TreeListItem& item)
{
    if (!item.decorated)
        return 0;
    if (item.underline >= 1 && item.underline <= 3)
        return 1;
    return item.underline == 4 || item.underline == 5 ? 2 : 0;
}

}  // namespace

TreeListTap ReadTreeListTap(const PalEvent& event)
{
    // The offsets 0, 2 and 4 must stay the same as in MakeTreeListTapEvent, which packs the
    // fields.
    return {LoadField<u16>(event.data.raw, 0), LoadField<u16>(event.data.raw, 2), LoadField<u16>(event.data.raw, 4)};
}

PalEvent MakeTreeListTapEvent(const TreeListTap& tap)
{
    PalEvent event;
    event.eType = treeListTapEvent;
    EvtGetPen(&event.screenX, &event.screenY, &event.penDown);
    StoreField(event.data.raw, 0, tap.gadgetID);
    StoreField(event.data.raw, 2, tap.position);
    StoreField(event.data.raw, 4, tap.part);
    return event;
}

bool PostTreeListTap(const TreeListTap& tap)
{
    PalEvent event = MakeTreeListTapEvent(tap);
    return EvtAddEventToQueue(&event);
}

CTreeListGadget::CTreeListGadget(CPALForm* form, u16 gadgetID, u16 scrollBarID)
    : CFormGadget(form, gadgetID), m_scrollBar(form, scrollBarID, this), m_controlAdaptor(form, gadgetID)
{
    // The adaptor is a member and so is built after the CFormGadget base; it can only be handed
    // over here, in the body.
    SetAdaptor(&m_controlAdaptor);
}

CTreeListGadget::~CTreeListGadget()
{
    MemBlockFree(m_items);
    MemBlockFree(m_visible);
    MemBlockFree(m_styles);
    m_controlAdaptor.UnsubclassWindow();
}

bool CTreeListGadget::IsFormOpen() const { return m_form && FrmGetFormPtr(m_form->FormID()); }

void CTreeListGadget::SetStyles(TreeListStyle* styles)
{
    MemBlockFree(m_styles);
    m_styles = styles;
}

void CTreeListGadget::SetItems(TreeListItem* items)
{
    MemBlockFree(m_items);
    MemBlockFree(m_visible);
    m_items = items;
    // The count comes from the block's size, 88 bytes an item, so a size of 880 gives 10 items. It
    // is capped at 65535 because indexes and positions are u16.
    m_itemCount = items ? static_cast<u16>(std::min<u32>(MemBlockSize(items) / sizeof(TreeListItem), 0xFFFF)) : 0;
    // There is room for every item at once, so RebuildVisibleList can run again after flags change
    // without allocating or checking bounds.
    m_visible = m_itemCount ? static_cast<u16*>(MemBlockNew(m_itemCount * sizeof(u16))) : nullptr;
    // Without the index array the list acts as empty, though it still owns the item block and
    // frees it later.
    if (!m_visible)
        m_itemCount = 0;
    m_first = 0;
    RebuildVisibleList();
}

void CTreeListGadget::RebuildVisibleList()
{
    m_visibleCount = 0;
    for (u16 i = 0; i < m_itemCount; ++i)
        if (m_items[i].flags & kTreeItemShown)
            m_visible[m_visibleCount++] = i;
    // Before the form is open only the array is rebuilt. On an open form the number of shown rows
    // may have crossed the page size, which decides whether the text gives up width to the scroll
    // bar.
    if (IsFormOpen()) {
        m_scrollBar.UpdateScrollBar();
        ComputeTextArea();
    }
}

const TreeListStyle& CTreeListGadget::StyleOf(const TreeListItem& item) const
{
    const u32 count = m_styles ? MemBlockSize(m_styles) / sizeof(TreeListStyle) : 0;
    // The fallback is a constant of static lifetime, so the returned reference stays valid even
    // when there is no style table.
    return item.style < count ? m_styles[item.style] : kPlainStyle;
}

// Font styles count as 0 plain, 1 italic, 2 bold, 3 both. With a plain list font and flags 3 the
// style goes 0 to 2 to 3. A bold list font with flags 1 stays at 2, so nothing is selected and
// false tells the caller that there is no font to put back.
bool CTreeListGadget::SelectItemFont(CUiServices* ui, const TreeListStyle& style)
{
    FontSpec font = m_font;
    if ((style.flags & 1) && font.style < 2)
        font.style = static_cast<u16>(font.style + 2);
    if ((style.flags & 2) && (font.style == 0 || font.style == 2))
        font.style = static_cast<u16>(font.style + 1);
    if (font.style == m_font.style)
        return false;
    ui->SelectFont(&font);
    return true;
}

// Leaves the list's font selected, and callers count on that for the widths they measure next. The
// result is at least 1 because GetPageRows and GetItemTextRect divide by it.
i16 CTreeListGadget::ListLineHeight(CUiServices* ui)
{
    ui->SelectFont(&m_font);
    const i16 height = ui->LineHeight();
    return height > 0 ? height : 1;
}

i16 CTreeListGadget::RowHeight(u16 position, i16 lineHeight) const
{
    return static_cast<i16>(lineHeight + ExtraHeight(m_items[m_visible[position]]));
}

// Rows before m_first are not walked, so a position above it would give the top of the list area
// instead of a place above it.
i16 CTreeListGadget::RowTop(u16 position, i16 lineHeight) const
{
    i32 top = m_listArea.y;
    for (u16 p = m_first; p < position && p < m_visibleCount; ++p)
        top += RowHeight(p, lineHeight);
    return static_cast<i16>(std::min<i32>(top, INT16_MAX));
}

u16 CTreeListGadget::GetPageRows()
{
    CUiServices* ui = UiServices();
    if (!ui)
        return 0;
    FontIdKeeper keeper(ui);
    // A page counts whole rows of the bare line height; underlines are left out, so fewer rows may
    // fit when some are taller.
    return static_cast<u16>(std::max<i16>(m_listArea.height, 0) / ListLineHeight(ui));
}

bool CTreeListGadget::IsScrollable(u16) { return m_visibleCount > GetPageRows(); }

i16 CTreeListGadget::GetMax(u16)
{
    const u16 page = GetPageRows();
    if (m_visibleCount <= page)
        return 0;
    // With 30 shown rows and a page of 8 the maximum is 22, but if ScrollBy has taken m_first to
    // 25 it is 25. Without this the current value would lie outside the bar's range.
    return static_cast<i16>(std::max<int>(m_visibleCount - page, m_first));
}

void CTreeListGadget::SetValue(i16 value, u16 id)
{
    // A value outside the shown rows is ignored and not clamped; one inside them but past the
    // maximum is cut to it.
    if (value >= 0 && value < m_visibleCount)
        m_first = static_cast<u16>(std::min<int>(value, GetMax(id)));
}

void CTreeListGadget::SetFirstVisible(u16 position)
{
    if (position >= m_visibleCount)
        return;
    m_first = static_cast<u16>(std::min<int>(position, GetMax(0)));
    m_scrollBar.UpdateScrollBar();
}

void CTreeListGadget::ComputeTextArea()
{
    m_textArea = m_listArea;
    // The width is taken from a fresh copy of m_listArea, so repeated calls do not narrow the text
    // further. The bar's width goes through the same adjustment as the list area, whose units it
    // must share.
    if (IsScrollable(0)) {
        i16 width = kTreeScrollBarWidth;
        if (CUiServices* ui = UiServices())
            ui->AdjustCoordinates(3, 1, &width);
        m_textArea.width = static_cast<i16>(m_textArea.width - width);
    }
}

void CTreeListGadget::Update()
{
    PalRect bounds;
    GetBounds(m_form ? m_form->GetSafeHwnd() : HWND(), &bounds);
    i16 values[4] = {bounds.x, bounds.y, bounds.width, bounds.height};
    if (CUiServices* ui = UiServices())
        ui->AdjustCoordinates(3, 4, values);
    // The list area is kept in adjusted coordinates while the scroll bar's bounds stay in those of
    // GetBounds, so the two must not be mixed.
    m_listArea = PalRect{values[0], values[1], values[2], values[3]};
    m_scrollBarBounds = PalRect{static_cast<i16>(bounds.x + bounds.width - kTreeScrollBarWidth), bounds.y,
                                kTreeScrollBarWidth, bounds.height};
    ComputeTextArea();
}

// The parent is the nearest earlier item of a lower level. For levels 0, 1, 2, 2, 1 the item at
// index 3 has parent 1 and the item at index 4 has parent 0. Hidden items count too, and parent
// may be null when only the answer matters.
bool CTreeListGadget::FindParent(u16 index, u16* parent) const
{
    if (index >= m_itemCount || m_items[index].level == 0)
        return false;
    for (u16 i = index; i-- > 0;) {
        if (m_items[i].level < m_items[index].level) {
            if (parent)
                *parent = i;
            return true;
        }
    }
    return false;
}

// A linear search; -1 means that the item is hidden or the index is out of range.
i32 CTreeListGadget::GetVisiblePosition(u16 index) const
{
    for (u16 p = 0; p < m_visibleCount; ++p)
        if (m_visible[p] == index)
            return p;
    return -1;
}

bool CTreeListGadget::EnsureVisible(u16 index, bool withChildren)
{
    const i32 p = GetVisiblePosition(index);
    if (p < 0)
        return false;
    i32 last = p;
    // Descendants directly follow their item with a higher level, so the first item at the same or
    // a lower level ends the run. Only shown ones move the last position.
    if (withChildren)
        for (u16 i = static_cast<u16>(index + 1); i < m_itemCount && m_items[i].level > m_items[index].level; ++i)
            last += (m_items[i].flags & kTreeItemShown) ? 1 : 0;
    const i32 page = GetPageRows();
    if (m_first <= p && p < m_first + page && m_first <= last && last < m_first + page)
        return true;
    // The item becomes the top row unless the list would end before the page does. With 30 rows, a
    // page of 8 and p = 25, 33 passes the end and GetMax gives 22 if m_first was no higher. Only
    // m_first changes here; drawing is left to the caller.
    m_first = static_cast<u16>(p + page >= m_visibleCount ? GetMax(0) : p);
    return true;
}

// Lays a row out from left to right: indent, square icons as high as the line, then text. With the
// area at x 10, level 2, "M" 8 wide, a space of 4 and a line height of 12, the first icon starts
// at 26 and the text, if there is no second icon, at 42. The list's font must be selected on
// entry, and it is again on return.
CTreeListGadget::RowParts CTreeListGadget::PartsOf(CUiServices* ui, const TreeListItem& item, i16 y, i16 lineHeight)
{
    const TreeListStyle& style = StyleOf(item);
    RowParts parts{};
    i16 x = static_cast<i16>(m_listArea.x + item.level * ui->CharWidth('M'));
    const i16 iconStep = static_cast<i16>(ui->CharWidth(' ') + lineHeight);
    if (style.firstIcon) {
        parts.firstIcon = PalRect{x, y, lineHeight, lineHeight};
        x = static_cast<i16>(x + iconStep);
    }
    if (style.secondIcon) {
        parts.secondIcon = PalRect{x, y, lineHeight, lineHeight};
        x = static_cast<i16>(x + iconStep);
    }
    parts.textX = x;
    if (const i16 length = TextLength(item)) {
        // The width is measured in the row's own font, since bold or italic text may be wider than
        // the list's.
        const bool changed = SelectItemFont(ui, style);
        parts.text = PalRect{x, y, ui->FontCharsWidth(item.text, length), lineHeight};
        if (changed)
            ui->SelectFont(&m_font);
    }
    return parts;
}

void CTreeListGadget::Draw()
{
    CUiServices* ui = UiServices();
    if (!ui)
        return;
    // m_lastTextColor mirrors the colour last set, and DrawRow skips the call when they match, so
    // both are reset together.
    m_lastTextColor = 0;
    WinSetTextColor(0);
    m_currentBackColor = kListBackground;
    const u32 savedBack = WinSetBackColor(kListBackground);
    FontIdKeeper keeper(ui);
    const i16 lineHeight = ListLineHeight(ui);
    ScrollRectContext context;
    ui->ScrollRect(&context, &m_textArea, true, kScrollEraseArea, 0, 0);
    DrawRowsMeeting(ui, m_listArea.y, static_cast<i16>(m_listArea.y + m_listArea.height), lineHeight);
    ui->EndScrollRect(&context, 0, 0, 0);
    WinSetBackColor(savedBack);
}

void CTreeListGadget::DrawRowsMeeting(CUiServices* ui, i16 bandTop, i16 bandBottom, i16 lineHeight)
{
    const i32 bottom = m_listArea.y + m_listArea.height;
    i32 top = m_listArea.y;
    for (u16 p = m_first; p < m_visibleCount && top < bottom; ++p) {
        const i16 height = RowHeight(p, lineHeight);
        // Rows outside the band still add to top, because each height depends on the row's
        // underline. A row that is partly inside is drawn whole.
        if (top + height > bandTop && top < bandBottom)
            DrawRow(ui, p, static_cast<i16>(top), lineHeight);
        top += height;
    }
}

void CTreeListGadget::DrawRow(CUiServices* ui, u16 position, i16 y, i16 lineHeight)
{
    const TreeListItem& item = m_items[m_visible[position]];
    const TreeListStyle& style = StyleOf(item);
    const RowParts parts = PartsOf(ui, item, y, lineHeight);
    if (style.firstIcon)
        ui->DrawBitmapResource(style.firstIcon, parts.firstIcon.x, y, 0, 0);
    if (style.secondIcon)
        ui->DrawBitmapResource(style.secondIcon, parts.secondIcon.x, y, 0, 0);
    const i16 x = parts.textX;
    if (style.textColor != m_lastTextColor) {
        m_lastTextColor = style.textColor;
        WinSetTextColor(style.textColor);
    }
    const bool fontChanged = SelectItemFont(ui, style);
    const i16 textRight = static_cast<i16>(m_textArea.x + m_textArea.width);
    const PalRect erase{x, y, static_cast<i16>(textRight - x - 1), static_cast<i16>(lineHeight - 1)};
    // The erased area starts at the text, after the icons already drawn, so they survive it.
    ui->EraseRect(&erase, 0);

    const i16 length = TextLength(item);
    i16 n = length;
    bool cut = false;
    if (m_showCutMarks) {
        const i16 room = static_cast<i16>(textRight - x);
        // Characters are dropped until the text fits, then three more make way for the marks: if
        // 15 of 20 fit, 12 are drawn before "...". If only 2 fit, none is left and the marks stand
        // alone. Without m_showCutMarks the full text is drawn.
        while (n > 0 && ui->FontCharsWidth(item.text, n) > room)
            --n;
        if (n < length) {
            n = static_cast<i16>(std::max(n - 3, 0));
            cut = true;
        }
    }
    const i16 drawnWidth = ui->FontCharsWidth(item.text, n);
    if (!item.decorated) {
        ui->FontDrawChars(item.text, n, x, y);
    } else {
        // The item's own colours stay between push and pop. Otherwise they would leak into later
        // rows, and m_lastTextColor would no longer tell the colour in force.
        WinPushDrawState();
        if (item.textColor != kTreeKeepColour)
            WinSetTextColor(item.textColor);
        if (item.backColor != kTreeKeepColour)
            WinSetBackColor(item.backColor);
        ui->FontDrawChars(item.text, n, x, y);
        DrawUnderline(ui, item, x, y, drawnWidth, lineHeight);
        WinPopDrawState();
    }
    i16 marksWidth = 0;
    if (cut) {
        ui->FontDrawChars(kCutMarks, 3, static_cast<i16>(x + drawnWidth), y);
        marksWidth = ui->FontCharsWidth(kCutMarks, 3);
    }
    // Inverting comes last, as it works on the pixels already drawn: the text and its marks, but
    // not the icons or the rest of the row.
    if (item.flags & kTreeItemSelected) {
        const PalRect selected{x, y, static_cast<i16>(drawnWidth + marksWidth), lineHeight};
        ui->InvertRect(&selected, 0);
    }
    if (fontChanged)
        ui->SelectFont(&m_font);
}

void CTreeListGadget::DrawUnderline(CUiServices* ui, const TreeListItem& item, i16 x, i16 y, i16 width,
                                    i16 lineHeight)
{
    if (item.underline == 0 || item.underline > 5 || item.underlineColor == kTreeKeepColour)
        return;
    // Indexed by underline kind, one byte for each line. In kinds 4 and 5 the second byte is the
    // complement of the first, so the dots of the two lines are staggered.
    static constexpr u8 kPatterns[6][2] = {{0, 0}, {0, 0}, {0xAA, 0}, {0xEE, 0}, {0xAA, 0x55}, {0xCC, 0x33}};
    const bool twoLines = item.underline >= 4;
    // The first line takes the last pixel row of the text line, the second the one below it,
    // inside the space that ExtraHeight adds.
    const i16 first = static_cast<i16>(y + lineHeight - 1), second = static_cast<i16>(y + lineHeight);
    const i16 right = static_cast<i16>(x + width);
    const u32 savedFore = WinSetForeColor(item.underlineColor);
    ui->DrawLine(x, first, right, first);
    if (twoLines)
        ui->DrawLine(x, second, right, second);
    if (item.underline >= 2) {
        WinPushDrawState();
        u8 pattern[8];
        // All eight rows of the pattern are alike, so the dots do not depend on the height at
        // which the line falls.
        std::memset(pattern, kPatterns[item.underline][0], sizeof pattern);
        WinSetPattern(pattern);
        ui->FillLine(x, first, right, first);
        if (twoLines) {
            std::memset(pattern, kPatterns[item.underline][1], sizeof pattern);
            WinSetPattern(pattern);
            ui->FillLine(x, second, right, second);
        }
        WinPopDrawState();
    }
    WinSetForeColor(savedFore);
}

void CTreeListGadget::ScrollBy(i16 rows, u16)
{
    CUiServices* ui = UiServices();
    if (rows == 0 || !ui)
        return;
    FontIdKeeper keeper(ui);
    const i16 lineHeight = ListLineHeight(ui);
    const u16 oldFirst = m_first;
    // The limit is the row count, not GetMax, so scrolling can go past the last full page and
    // bring up rows that taller, underlined ones push out of view.
    const u16 newFirst = static_cast<u16>(std::clamp<int>(oldFirst + rows, 0, m_visibleCount));
    if (newFirst == oldFirst)
        return;
    // The picture moves by the heights of the rows passed, so that it stays where the
    // row geometry draws and hits rows.
    i32 pixels = 0;
    for (u16 p = std::min(oldFirst, newFirst); p < std::max(oldFirst, newFirst); ++p)
        pixels += RowHeight(p, lineHeight);
    // A move longer than the area leaves nothing of the old picture, so the whole height is
    // redrawn.
    pixels = std::min<i32>(pixels, m_textArea.height);
    // Going down the list moves the picture up: passing rows of 12, 13 and 12 pixels gives a shift
    // of -37, and the lowest 37 pixels are drawn again.
    const i16 shift = static_cast<i16>(newFirst < oldFirst ? pixels : -pixels);
    m_first = newFirst;
    const u32 savedBack = WinSetBackColor(kListBackground);
    ScrollRectContext context;
    ui->ScrollRect(&context, &m_textArea, true, kScrollMoveAndErase, 0, shift);
    m_lastTextColor = 0;
    WinSetTextColor(0);
    const i16 top = m_listArea.y, bottom = static_cast<i16>(m_listArea.y + m_textArea.height);
    if (shift > 0)
        DrawRowsMeeting(ui, top, static_cast<i16>(top + shift), lineHeight);
    else
        DrawRowsMeeting(ui, static_cast<i16>(bottom + shift), bottom, lineHeight);
    ui->EndScrollRect(&context, 0, 0, 0);
    WinSetBackColor(savedBack);
    const u16 page = GetPageRows();
    // Past the last full page GetMax follows m_first, so the bar needs its new range: with 30 rows
    // and a page of 8, a first row of 24 leaves 6 and raises the maximum from 22 to 24.
    if (m_visibleCount > page && m_visibleCount - newFirst < page && IsFormOpen()) {
        m_scrollBar.UpdateScrollBar();
        ComputeTextArea();
    }
}

bool CTreeListGadget::IsTextCut(u16 index)
{
    CUiServices* ui = UiServices();
    // Without cut marks DrawRow never shortens a text, so none counts as cut.
    if (!m_showCutMarks || index >= m_itemCount || !ui)
        return false;
    FontIdKeeper keeper(ui);
    const i16 lineHeight = ListLineHeight(ui);
    const TreeListItem& item = m_items[index];
    const TreeListStyle& style = StyleOf(item);
    i16 x = static_cast<i16>(m_listArea.x + item.level * ui->CharWidth('M'));
    if (style.firstIcon)
        x = static_cast<i16>(x + ui->CharWidth(' ') + lineHeight);
    if (style.flags & 1) {
        FontSpec bold = m_font;
        bold.style = static_cast<u16>(bold.style < 2 ? bold.style + 2 : bold.style);
        ui->SelectFont(&bold);
    }
    return ui->FontCharsWidth(item.text, TextLength(item)) > m_textArea.x + m_textArea.width - x;
}

void CTreeListGadget::GetItemPartRect(PalRect* out, u16 index, u16 part)
{
    *out = PalRect{};
    CUiServices* ui = UiServices();
    const i32 p = GetVisiblePosition(index);
    if (!ui || p < 0)
        return;
    FontIdKeeper keeper(ui);
    const i16 lineHeight = ListLineHeight(ui);
    // Only rows within the page of whole lines have a rectangle; for others, and for hidden items,
    // the result stays zero.
    if (p < m_first || p >= m_first + GetPageRows())
        return;
    const i16 top = RowTop(static_cast<u16>(p), lineHeight);
    const RowParts parts = PartsOf(ui, m_items[index], top, lineHeight);
    switch (part) {
    case kTreePartRow: *out = PalRect{m_listArea.x, top, m_listArea.width, lineHeight}; break;
    case kTreePartFirstIcon: *out = parts.firstIcon; break;
    case kTreePartSecondIcon: *out = parts.secondIcon; break;
    case kTreePartText: *out = parts.text; break;
    default: break;
    }
}

void CTreeListGadget::GetItemTextRect(PalRect* out, u16 index)
{
    *out = PalRect{};
    CUiServices* ui = UiServices();
    const i32 p = GetVisiblePosition(index);
    if (!ui || p < 0)
        return;
    FontIdKeeper keeper(ui);
    const i16 lineHeight = ListLineHeight(ui);
    // Rounded up, so a row partly in view at the bottom counts too: a height of 100 with lines of
    // 12 gives 9 rows, where GetPageRows gives 8.
    const i32 rows = (m_listArea.height + lineHeight - 1) / lineHeight;
    if (p < m_first || p >= m_first + rows)
        return;
    const TreeListItem& item = m_items[index];
    const i16 x = static_cast<i16>(m_listArea.x + item.level * ui->CharWidth('M'));
    *out = PalRect{x, RowTop(static_cast<u16>(p), lineHeight),
                   static_cast<i16>(ui->FontCharsWidth(item.text, TextLength(item)) + lineHeight), lineHeight};
}

bool CTreeListGadget::HitTest(i16 x, i16 y, u16* position, u16* part)
{
    CUiServices* ui = UiServices();
    if (!ui || !RctPtInRectangle(x, y, &m_listArea))
        return false;
    FontIdKeeper keeper(ui);
    const i16 lineHeight = ListLineHeight(ui);
    i32 top = m_listArea.y;
    for (u16 p = m_first; p < m_visibleCount; ++p) {
        const i16 height = RowHeight(p, lineHeight);
        // The point is known to be at or below the list's top, so the first row that ends below it
        // holds it. The space for an underline belongs to its row: with a line of 12 and one extra
        // pixel, y = 12 from the row's top hits the row but no part of it.
        if (top + height > y) {
            const RowParts parts = PartsOf(ui, m_items[m_visible[p]], static_cast<i16>(top), lineHeight);
            *position = p;
            *part = RctPtInRectangle(x, y, &parts.firstIcon)    ? kTreePartFirstIcon
                    : RctPtInRectangle(x, y, &parts.secondIcon) ? kTreePartSecondIcon
                    : RctPtInRectangle(x, y, &parts.text)       ? kTreePartText
                                                                : kTreePartRow;
            return true;
        }
        top += height;
    }
    return false;
}

bool CTreeListGadget::HandleEvent(PalEvent* event)
{
    if (event->eType != penDownEvent)
        return false;
    PalRect bounds;
    GetBounds(m_form ? m_form->GetSafeHwnd() : HWND(), &bounds);
    if (!RctPtInRectangle(event->screenX, event->screenY, &bounds))
        return false;
    i16 point[2] = {event->screenX, event->screenY};
    // The bounds test above uses the event's own coordinates; HitTest compares with m_listArea and
    // needs the adjusted ones.
    if (CUiServices* ui = UiServices())
        ui->AdjustCoordinates(3, 2, point);
    u16 position = 0, part = 0;
    // A tap on the empty space below the last row is consumed without a notification.
    if (!HitTest(point[0], point[1], &position, &part))
        return true;
    PostTreeListTap({m_id, position, part});
    return true;
}
