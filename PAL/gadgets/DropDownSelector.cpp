// The drop-down selectors: drawing, the dropped list with the screen saved under it, pen handling.
#include "PAL/gadgets/DropDownSelector.h"

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/gadgets/MenuBarSelector.h"
#include "PAL/system/Rectangles.h"

namespace {

// Draws a selector as a picture and an arrow, with a column of pictures below them while its list
// is open. m_popupState says which list that is; ListRows derives the rows from it, and both
// painting and hit testing use those rows, so they agree. Pen-downs on the parts or rows only post
// requests. OpenList and ClosePopup change the state and must stay paired, as one saves the screen
// under the list and the other puts it back.
constexpr i16 kRowWidth = 9;
constexpr i16 kEntryHeight = 16;
// One more than the entry height, which leaves a one-unit gap between rows.
constexpr i16 kRowPitch = 17;
constexpr i16 kOpeningRowHeight = 7;
constexpr i16 kListGap = 2;
// Room for 20 entries and the row that opens the full list; ListRows drops whatever does not fit.
constexpr u16 kMaxRows = 20 + 1;

}  // namespace

CDropDownSelector::CDropDownSelector(CPALForm* form, u16 gadgetID, u16 firstControlID, u16 secondControlID,
                                     SelectorIdList* recent, SelectorIdList* history, u16 historyCapacity,
                                     u16 recentCapacity)
    : CSelectorGadget(form, gadgetID, firstControlID, secondControlID, recent, history, historyCapacity,
                      recentCapacity),
      m_selectorControl(form, gadgetID), m_listControl(form, static_cast<u16>(gadgetID + 1))
{
    SetAdaptor(&m_selectorControl);
}

void CDropDownSelector::Draw()
{
    CUiServices* ui = UiServices();
    if (!ui)
        return;
    PalRect bounds, picture, arrow;
    GetBounds(m_form->GetSafeHwnd(), &bounds);
    ui->EraseRect(&bounds, 0);
    GetControlBounds(&picture, m_firstControlID);
    GetControlBounds(&arrow, m_secondControlID);
    ui->DrawBitmapResource(GetItemBitmap(m_currentItem), picture.x, picture.y, picture.width, picture.height);
    ui->DrawBitmapResource(kDropDownArrowBitmap, arrow.x, arrow.y, arrow.width, arrow.height);
    if (m_popupState != selectorNoPopup)
        DrawList();
}

void CDropDownSelector::DrawList()
{
    CUiServices* ui = UiServices();
    if (!ui)
        return;
    ui->EraseRect(&m_savedArea, 0);
    Row rows[kMaxRows];
    const u16 n = ListRows(rows, kMaxRows);
    for (u16 i = 0; i < n; ++i) {
        const Row& row = rows[i];
        ui->DrawBitmapResource(row.opensFullList ? kFullListRowBitmap : GetItemBitmap(row.id), row.rect.x, row.rect.y,
                               row.rect.width, row.rect.height);
    }
}

void CDropDownSelector::Show(HWND formWindow) { m_selectorControl.Show(formWindow); }

void CDropDownSelector::Hide(HWND formWindow)
{
    m_selectorControl.Hide(formWindow);
    m_listControl.Hide(formWindow);
}

// PenDown has to run before the list is closed: closing sets m_popupState to selectorNoPopup, and
// a tap on a row would then miss the list. A tap on a row therefore posts its choice first and
// closes the list afterwards.
bool CDropDownSelector::PreviewEvent(PalEvent* event)
{
    const bool taken = event->eType == penDownEvent && PenDown(event->screenX, event->screenY);
    // Input other than pen movement closes an open list, once the pen-down test has seen a
    // tap. A form update is no input: showing the list control has the form redrawn, and the
    // list must outlive that (Draw paints it again).
    if (m_popupState != selectorNoPopup && event->eType != nilEvent && event->eType != penUpEvent &&
        event->eType != penMoveEvent && event->eType != frmUpdateEvent)
        ClosePopup();
    return taken;
}

// A tap inside the selector is taken even when it posts nothing. With the list open, a tap on the
// arrow posts no new request, and PreviewEvent then closes the list, so the arrow works as a
// toggle.
bool CDropDownSelector::PenDown(i16 x, i16 y)
{
    PalRect bounds;
    GetBounds(m_form->GetSafeHwnd(), &bounds);
    if (RctPtInRectangle(x, y, &bounds)) {
        PalRect picture, arrow;
        GetControlBounds(&picture, m_firstControlID);
        GetControlBounds(&arrow, m_secondControlID);
        if (RctPtInRectangle(x, y, &picture)) {
            if (m_popupState == selectorNoPopup)
                PostButtonTap();
        } else if (RctPtInRectangle(x, y, &arrow)) {
            if (m_popupState == selectorNoPopup)
                PostOpenRequest();
        }
        return true;
    }
    PalRect list;
    m_listControl.GetBounds(m_form->GetSafeHwnd(), &list);
    // A tap in the gap between two rows is taken as well, though HitRow finds no row for it.
    if (m_popupState != selectorNoPopup && RctPtInRectangle(x, y, &list)) {
        HitRow(x, y);
        return true;
    }
    return false;
}

// For three entries and the opening row the height is 17 * 3 + 7 = 58; without that row it is 51.
// The area starts 2 units below the selector.
PalRect CDropDownSelector::ListArea(u16 entries, bool openingRow)
{
    PalRect bounds;
    GetBounds(m_form->GetSafeHwnd(), &bounds);
    return PalRect{bounds.x, static_cast<i16>(bounds.y + bounds.height + kListGap), kRowWidth,
                   static_cast<i16>(kRowPitch * entries + (openingRow ? kOpeningRowHeight : 0))};
}

// With three recent entries the rows start 0, 17 and 34 units down and the opening row 51 down,
// ending at the 58 that ListArea gives. Any state but selectorRecentPopup yields the full item
// list.
u16 CDropDownSelector::ListRows(Row* out, u16 room)
{
    const bool recent = m_popupState == selectorRecentPopup;
    u16 count = 0;
    const u8* ids = nullptr;
    if (recent) {
        const SelectorIdList* list = GetAvailableRecent();
        count = list->count;
        ids = list->ids;
    } else {
        const SelectorItemIdList* list = GetAvailableItems();
        count = list->count;
        ids = list->ids;
    }
    const PalRect area = ListArea(count, recent);
    u16 n = 0;
    for (u16 k = 0; k < count && n < room; ++k, ++n)
        out[n] = Row{PalRect{area.x, static_cast<i16>(area.y + k * kRowPitch), kRowWidth, kEntryHeight}, false, ids[k]};
    // The id of this row is a mere filler, so callers test opensFullList before they use it.
    if (recent && n < room)
        out[n++] = Row{PalRect{area.x, static_cast<i16>(area.y + count * kRowPitch), kRowWidth, kOpeningRowHeight},
                       true, 0};
    return n;
}

// An open list is closed first; otherwise the bits saved below would include its pixels. The state
// is set before drawing because ListRows reads it.
void CDropDownSelector::OpenList(u32 state)
{
    CUiServices* ui = UiServices();
    ClosePopup();
    m_popupState = state;
    const bool recent = state == selectorRecentPopup;
    const u16 entries = recent ? GetAvailableRecent()->count : GetAvailableItems()->count;
    m_savedArea = ListArea(entries, recent);
    // The four values from x on are the whole rectangle: x, y, width and height.
    if (ui)
        ui->AdjustCoordinates(1, 4, &m_savedArea.x);
    u16 error = 0;
    // Saved before the list control is shown and the rows are drawn, so the bits hold what lies
    // under the list.
    m_savedBits = ui ? ui->SaveBits(&m_savedArea, &error) : HWND();
    HWND form = m_form->GetSafeHwnd();
    m_listControl.SetBounds(form, &m_savedArea);
    m_listControl.Show(form);
    // Under the form's drawing surface, as the gadgets' own controls are: the list is drawn,
    // not painted by the control.
    if (HWND list = ::GetDlgItem(form, m_listControl.ControlID()))
        SetWindowPos(list, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    DrawList();
}

void CDropDownSelector::OpenRecentPopup() { OpenList(selectorRecentPopup); }

void CDropDownSelector::OpenFullPopup() { OpenList(selectorFullPopup); }

void CDropDownSelector::HitRow(i16 x, i16 y)
{
    Row rows[kMaxRows];
    const u16 n = ListRows(rows, kMaxRows);
    for (u16 i = 0; i < n; ++i) {
        if (!RctPtInRectangle(x, y, &rows[i].rect))
            continue;
        if (rows[i].opensFullList)
            PostFullListRequest();
        else
            PostItemChosen(rows[i].id);
        return;
    }
}

// Does nothing when no list is open, so PreviewEvent and OpenList can call it freely. The bits go
// back to the corner they were saved from, so m_savedArea must not change while a list is open.
void CDropDownSelector::ClosePopup()
{
    if (m_popupState == selectorNoPopup)
        return;
    m_listControl.Hide(m_form->GetSafeHwnd());
    if (m_savedBits) {
        if (CUiServices* ui = UiServices())
            ui->RestoreBits(m_savedBits, m_savedArea.x, m_savedArea.y);
        m_savedBits = HWND();
    }
    m_popupState = selectorNoPopup;
}

// The base constructor runs before the two empty lists are initialised, so it may keep their
// addresses but must not read them.
CDropDownListSelector::CDropDownListSelector(CPALForm* form, u16 gadgetID, u16 firstControlID, u16 secondControlID)
    : CDropDownSelector(form, gadgetID, firstControlID, secondControlID, &m_noRecent, &m_noHistory, 0, 0)
{
}

// Goes straight to the full list, as the recent list here is empty.
bool CDropDownListSelector::OnOpenRequest()
{
    OpenFullPopup();
    return true;
}
