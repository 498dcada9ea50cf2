// The button bar: rows of measured buttons, drawn offscreen in one pass, hit by the row the
// pen falls in, with a short press feedback before the selection is posted.
#include "PAL/gadgets/ButtonBarGadget.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/UnalignedField.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/gadgets/FontIdKeeper.h"
#include "PAL/system/Rectangles.h"
#include "PAL/system/ResourceAccess.h"

namespace {

constexpr u32 kButtonBarResourceType = 0x544C4252;  // 'TLBR'
constexpr u16 kButtonFrameKind = 18;
constexpr u32 kPictureTransparentColor = 0xFFFFFF;

// A text that fills all kButtonTextSize characters needs no NUL.
i16 TextLength(const ButtonRecord& button)
{
    return static_cast<i16>(strnlen(button.text, kButtonTextSize));
}

// A record may carry both kinds of picture; measuring and drawing then use the image and ignore
// the bitmap ID.
bool HasPicture(const ButtonRecord& button) { return button.image != nullptr || button.bitmapID != 0; }

}  // namespace

// Reads the two IDs from the byte offsets PostButtonBarSelection stores them at, 0 and 2; change
// both functions together.
ButtonBarSelection ReadButtonBarSelection(const PalEvent& event)
{
    return {LoadField<u16>(event.data.raw, 0), LoadField<u16>(event.data.raw, 2)};
}

bool PostButtonBarSelection(const ButtonBarSelection& selection)
{
    PalEvent event;
    event.eType = buttonBarSelectEvent;
    StoreField(event.data.raw, 0, selection.gadgetID);
    StoreField(event.data.raw, 2, selection.commandID);
    return EvtAddEventToQueue(&event);
}

CButtonBarGadget::CButtonBarGadget(CPALForm* form, u16 gadgetID)
    : CFormGadget(form, gadgetID), m_controlAdaptor(form, gadgetID)
{
    SetAdaptor(&m_controlAdaptor);
}

// The rows hold plain pointers to their button arrays, so the arrays are freed here.
CButtonBarGadget::~CButtonBarGadget()
{
    for (ButtonRow& row : m_rows)
        delete row.buttons;
    // The control is the dialog's and outlives the gadget.
    m_controlAdaptor.UnsubclassWindow();
}

// Rows can only be added one after the other: with two rows, row 2 makes a new one and row 3 is
// refused. A count of 0 just makes the row. When an append fails, the records before it stay in
// the row.
bool CButtonBarGadget::AddButtons(u16 count, const ButtonRecord* records, u16 row)
{
    if (row > m_rows.Count())
        return false;
    if (row == m_rows.Count()) {
        CUiServices* ui = UiServices();
        FontIdKeeper keeper(ui);
        // A new row is as high as a line of the bar's font, so that font has to be selected before
        // FntLineHeight is asked. SetRowHeight can replace the height later.
        if (ui)
            ui->SelectFont(&m_font);
        auto* buttons = new (std::nothrow) GrowArray<ButtonRecord>(10);
        if (!buttons)
            return false;
        if (!m_rows.Append(ButtonRow{static_cast<u16>(FntLineHeight()), buttons})) {
            // The row never took the array over, so it is freed here.
            delete buttons;
            return false;
        }
    }
    GrowArray<ButtonRecord>& buttons = *m_rows[row].buttons;
    for (u16 i = 0; i < count; ++i)
        if (!buttons.Append(records[i]))
            return false;
    return true;
}

// Empties the rows but keeps them and their heights; a later AddButtons for row 0 fills the row
// that is already there.
void CButtonBarGadget::RemoveAllButtons()
{
    for (ButtonRow& row : m_rows)
        row.buttons->Resize(0);
}

// Removes the first button with the command, searching row by row, and stops there.
void CButtonBarGadget::RemoveButton(u16 commandID)
{
    for (ButtonRow& row : m_rows) {
        for (u32 i = 0; i < row.buttons->Count(); ++i) {
            if ((*row.buttons)[i].commandID == commandID) {
                row.buttons->Remove(i);
                return;
            }
        }
    }
}

// The result points into the row's array and is no copy: changes to it take effect at the next
// measuring or drawing. Do not keep it across calls that add or remove buttons.
ButtonRecord* CButtonBarGadget::FindButton(u16 commandID)
{
    for (ButtonRow& row : m_rows)
        for (ButtonRecord& button : *row.buttons)
            if (button.commandID == commandID)
                return &button;
    return nullptr;
}

ButtonRecord* CButtonBarGadget::GetButton(u16 index, u16 row)
{
    // The row is tested first because the index test already reads that row.
    if (row >= m_rows.Count() || index >= m_rows[row].buttons->Count())
        return nullptr;
    return &(*m_rows[row].buttons)[index];
}

// The buttons stay in their rows with the flag set. Drawing, hit testing and GetButtonBounds skip
// them without leaving a gap, so a button shown again moves the ones after it to the right.
void CButtonBarGadget::HideAllButtons()
{
    for (ButtonRow& row : m_rows)
        for (ButtonRecord& button : *row.buttons)
            button.flags |= kButtonHidden;
}

bool CButtonBarGadget::SetRowHeight(u16 row, u16 height)
{
    if (row >= m_rows.Count())
        return false;
    m_rows[row].height = height;
    return true;
}

// The resource holds a 16-bit row count, then for each row a 16-bit height, a 16-bit button count
// and that many stored records. One row of three buttons thus takes 2 + 4 + 3 *
// kStoredButtonRecordSize bytes. The first pass only checks the sizes, the second adds the
// buttons; a failure in either leaves the bar without buttons.
bool CButtonBarGadget::LoadFromResource(u16 id)
{
    // Done before the lookup, so a missing resource also leaves the bar empty.
    RemoveAllButtons();
    u32 handle = 0;
    const auto* data = static_cast<const u8*>(DmGetResource(kButtonBarResourceType, id, &handle));
    if (!data)
        return false;
    const u32 size = GetResourceSize(handle);
    // The whole layout is checked before any of it is taken.
    u16 rowCount = 0;
    bool whole = size >= 2;
    if (whole) {
        std::memcpy(&rowCount, data, 2);
        u32 offset = 2;
        for (u16 i = 0; whole && i < rowCount; ++i) {
            u16 count = 0;
            // While whole holds, offset is not beyond size, so this unsigned subtraction cannot
            // wrap. Once it fails, the loop ends before offset is used again.
            whole = size - offset >= 4;
            if (whole)
                std::memcpy(&count, data + offset + 2, 2);
            offset += 4;
            // Compares in records rather than bytes: the space left, divided by the record size,
            // must hold the row's count.
            whole = whole && (size - offset) / kStoredButtonRecordSize >= count;
            offset += count * kStoredButtonRecordSize;
        }
    }
    u32 offset = 2;
    for (u16 i = 0; whole && i < rowCount; ++i) {
        u16 height = 0, count = 0;
        std::memcpy(&height, data + offset, 2);
        std::memcpy(&count, data + offset + 2, 2);
        offset += 4;
        // Makes the row if it is not there yet, so that a row without records exists too and
        // SetRowHeight below accepts it.
        whole = AddButtons(0, nullptr, i);
        for (u16 k = 0; whole && k < count; ++k, offset += kStoredButtonRecordSize) {
            const ButtonRecord record = ReadStoredButtonRecord(data + offset);
            whole = AddButtons(1, &record, i);
        }
        // The stored height goes through the same adjustment as the bounds and the fixed widths,
        // so that they can be added and compared.
        i16 adjusted = static_cast<i16>(height);
        if (CUiServices* ui = UiServices())
            ui->AdjustCoordinates(3, 1, &adjusted);
        SetRowHeight(i, static_cast<u16>(adjusted));
    }
    // Released only after the last record has been read from the data, and on the failure path
    // too.
    DmReleaseResource(handle);
    if (!whole)
        RemoveAllButtons();
    return whole;
}

// The bar's bounds in the adjusted coordinates that the layout, hit testing and drawing share.
// Without UI services they come back unadjusted.
PalRect CButtonBarGadget::AdjustedBounds()
{
    PalRect bounds;
    GetBounds(Form() ? Form()->GetSafeHwnd() : HWND(), &bounds);
    i16 values[4] = {bounds.x, bounds.y, bounds.width, bounds.height};
    if (CUiServices* ui = UiServices())
        ui->AdjustCoordinates(3, 4, values);
    return PalRect{values[0], values[1], values[2], values[3]};
}

// True means the font was changed, and the caller must select m_font again when done. Bold adds 2
// to the style, so 0 becomes 2 and 1 becomes 3; a font whose style is already above 1 is left as
// it is.
bool CButtonBarGadget::SelectButtonFont(CUiServices* ui, const ButtonRecord& button)
{
    if (!(button.flags & kButtonBold) || m_font.style > 1)
        return false;
    FontSpec bold = m_font;
    bold.style = static_cast<u16>(m_font.style + 2);
    ui->SelectFont(&bold);
    return true;
}

// Measures with the font that is selected now, so SelectButtonFont has to come first. Parts the
// button lacks stay 0, which lets callers add the sizes without testing for them.
CButtonBarGadget::ContentSize CButtonBarGadget::MeasureContent(CUiServices* ui, const ButtonRecord& button)
{
    ContentSize size{};
    if (button.image) {
        u16 width = 0, height = 0;
        ui->GetImageSize(button.image, &width, &height);
        size.pictureWidth = static_cast<i16>(width);
        size.pictureHeight = static_cast<i16>(height);
    } else if (button.bitmapID) {
        ui->GetBitmapResourceSize(button.bitmapID, &size.pictureWidth, &size.pictureHeight, nullptr);
    }
    if (const i16 length = TextLength(button)) {
        size.textWidth = ui->FontCharsWidth(button.text, length);
        size.textHeight = ui->LineHeight();
    }
    size.space = ui->FontCharWidth(' ');
    return size;
}

// A fixed width wins over the content and is only adjusted. Otherwise, with a space of 3, a
// picture of 10 and a text of 20, the width is 3 + 3 + 20 + 10 = 36; the gap counts only when
// there are both picture and text.
i16 CButtonBarGadget::ButtonWidth(CUiServices* ui, const ButtonRecord& button)
{
    if (button.fixedWidth) {
        i16 width = button.fixedWidth;
        ui->AdjustCoordinates(3, 1, &width);
        return width;
    }
    const bool changed = SelectButtonFont(ui, button);
    const ContentSize c = MeasureContent(ui, button);
    const i16 gap = HasPicture(button) && c.textWidth ? c.space : 0;
    if (changed)
        ui->SelectFont(&m_font);
    return static_cast<i16>(c.space + gap + c.textWidth + c.pictureWidth);
}

// Walks the rows and buttons just as Draw does, adding up heights and widths, so the two must
// change together. With buttons 30 and 40 wide, an x offset of 45 passes the first and falls in
// the second, whose rectangle starts 30 from the bar's left. The caller selects m_font beforehand,
// as the widths depend on it.
bool CButtonBarGadget::FindHit(CUiServices* ui, i16 x, i16 y, ButtonHit* out)
{
    const PalRect bounds = AdjustedBounds();
    i16 point[2] = {x, y};
    ui->AdjustCoordinates(3, 2, point);
    // Offsets are unsigned: a point left of or above the bar lies beyond every button.
    const u16 dx = static_cast<u16>(point[0] - bounds.x);
    const u16 dy = static_cast<u16>(point[1] - bounds.y);
    u32 top = 0;
    for (u16 r = 0; r < m_rows.Count() && top < static_cast<u16>(bounds.height); ++r) {
        const ButtonRow& row = m_rows[r];
        if (dy > top + row.height) {
            top += row.height;
            continue;
        }
        u32 offset = 0;
        for (u16 i = 0; i < row.buttons->Count(); ++i) {
            const ButtonRecord& button = (*row.buttons)[i];
            if (button.flags & kButtonHidden)
                continue;
            const i16 width = ButtonWidth(ui, button);
            if (offset + static_cast<u16>(width) >= dx) {
                *out = ButtonHit{r, i,
                                 PalRect{static_cast<i16>(bounds.x + offset), static_cast<i16>(bounds.y + top), width,
                                         static_cast<i16>(row.height)}};
                return true;
            }
            offset += static_cast<u16>(width);
        }
        // The point is in this row but beyond its last visible button, so no later row can match.
        return false;
    }
    return false;
}

// Gives the command of a disabled button too; only HandleEvent looks at the disabled flag.
u16 CButtonBarGadget::HitTest(u16, i16 x, i16 y)
{
    CUiServices* ui = UiServices();
    if (!ui)
        return kNoButton;
    FontIdKeeper keeper(ui);
    ui->SelectFont(&m_font);
    ButtonHit hit;
    return FindHit(ui, x, y, &hit) ? (*m_rows[hit.row].buttons)[hit.index].commandID : kNoButton;
}

// The rectangle is in adjusted coordinates. It stays empty for an unknown or hidden button, for
// one in a row that starts below the bar's bounds, and without UI services.
void CButtonBarGadget::GetButtonBounds(PalRect* out, u16 commandID)
{
    *out = PalRect{};
    CUiServices* ui = UiServices();
    if (!ui)
        return;
    FontIdKeeper keeper(ui);
    ui->SelectFont(&m_font);
    const PalRect bounds = AdjustedBounds();
    u32 top = 0;
    for (const ButtonRow& row : m_rows) {
        if (top >= static_cast<u16>(bounds.height))
            return;
        u32 offset = 0;
        for (const ButtonRecord& button : *row.buttons) {
            if (button.flags & kButtonHidden)
                continue;
            const i16 width = ButtonWidth(ui, button);
            if (button.commandID == commandID) {
                *out = PalRect{static_cast<i16>(bounds.x + offset), static_cast<i16>(bounds.y + top), width,
                               static_cast<i16>(row.height)};
                return;
            }
            offset += static_cast<u16>(width);
        }
        top += row.height;
    }
}

// A pen-down inside the bar is taken even when it selects nothing, for instance beside the buttons
// or on a disabled one; outside it is left to others. The bounds here are unadjusted, like the
// pen's position, and FindHit does its own adjusting.
bool CButtonBarGadget::HandleEvent(PalEvent* event)
{
    if (event->eType != penDownEvent)
        return false;
    PalRect bounds;
    GetBounds(Form() ? Form()->GetSafeHwnd() : HWND(), &bounds);
    if (!RctPtInRectangle(event->screenX, event->screenY, &bounds))
        return false;
    CUiServices* ui = UiServices();
    if (!ui)
        return true;
    FontIdKeeper keeper(ui);
    ui->SelectFont(&m_font);
    ButtonHit hit;
    if (!FindHit(ui, event->screenX, event->screenY, &hit))
        return true;
    // A copy, so that the press drawing and the posted command do not depend on the array staying
    // as it is.
    const ButtonRecord button = (*m_rows[hit.row].buttons)[hit.index];
    // A button with command 0 or the disabled flag shows no press and posts nothing.
    if (button.commandID == 0 || (button.flags & kButtonDisabled))
        return true;
    ShowPress(ui, button, hit.rect);
    PostButtonBarSelection({m_id, button.commandID});
    return true;
}

void CButtonBarGadget::DrawButtonBitmap(CUiServices* ui, u16 bitmapID, i16 x, i16 y, u32 transparentColor, i16 width,
                                        i16 height)
{
    ui->DrawBitmapResourceTransparent(bitmapID, x, y, transparentColor, width, height);
}

// Erases the bar, then draws the visible buttons from left to right and row by row, stopping at
// the first row that starts below the bounds. The back colour found on entry is set again at the
// end.
void CButtonBarGadget::Draw()
{
    CUiServices* ui = UiServices();
    if (!ui)
        return;
    // Recorded together with the colour really set in the next line: DrawButton trusts
    // m_lastTextColor to skip needless changes, so the two must agree before the first button.
    m_lastTextColor = 0;
    WinSetTextColor(0);
    m_currentBackColor = m_backgroundColor;
    const u32 savedBack = WinSetBackColor(m_backgroundColor);
    FontIdKeeper keeper(ui);
    ui->SelectFont(&m_font);
    const PalRect bounds = AdjustedBounds();
    PalRect area = bounds;
    // A negative inset grows the area by one on each side: 100 by 20 at (10, 10) becomes 102 by 22
    // at (9, 9).
    RctInsetRectangle(&area, -1);
    ScrollRectContext context;
    // The shift is 0, 0, so nothing moves. The buttons are drawn between this call and
    // EndScrollRect, which must get the same context.
    ui->ScrollRect(&context, &area, true, kScrollEraseArea, 0, 0);
    u32 top = 0;
    for (u16 r = 0; r < m_rows.Count() && top < static_cast<u16>(bounds.height); ++r) {
        const ButtonRow& row = m_rows[r];
        u32 offset = 0;
        for (const ButtonRecord& button : *row.buttons) {
            if (button.flags & kButtonHidden)
                continue;
            const i16 width = ButtonWidth(ui, button);
            DrawButton(ui, button,
                       PalRect{static_cast<i16>(bounds.x + offset), static_cast<i16>(bounds.y + top), width,
                               static_cast<i16>(row.height)},
                       false);
            offset += static_cast<u16>(width);
        }
        top += row.height;
    }
    ui->EndScrollRect(&context, 0, 0, 0);
    WinSetBackColor(savedBack);
    m_currentBackColor = savedBack;
}

// Draws one button into a rectangle already laid out, leaving 2 free at its right and bottom. The
// back colour and the font are put back for the next button, while the text colour stays and is
// remembered in m_lastTextColor.
void CButtonBarGadget::DrawButton(CUiServices* ui, const ButtonRecord& button, const PalRect& rect, bool pressed)
{
    const bool fontChanged = SelectButtonFont(ui, button);
    const PalRect inner{rect.x, rect.y, static_cast<i16>(rect.width - 2), static_cast<i16>(rect.height - 2)};
    const ContentSize c = MeasureContent(ui, button);
    const i16 gap = HasPicture(button) && c.textWidth ? c.space : 0;
    const i16 contentWidth = static_cast<i16>(c.pictureWidth + gap + c.textWidth);
    const i16 contentHeight = std::max(c.pictureHeight, c.textHeight);
    i16 x = rect.x, y = rect.y;
    // With an inner width of 48 and content 33 wide, 0 centres the content 7 from the left and 2
    // moves it 15, to the right and bottom edge. Other values keep it at the top left.
    switch ((button.flags & kButtonAlignMask) >> kButtonAlignShift) {
    case 0:
        x = static_cast<i16>(rect.x + (inner.width - contentWidth) / 2);
        y = static_cast<i16>(rect.y + (inner.height - contentHeight) / 2);
        break;
    case 2:
        x = static_cast<i16>(rect.x + inner.width - contentWidth);
        y = static_cast<i16>(rect.y + inner.height - contentHeight);
        break;
    default:
        break;
    }
    const u32 savedBack = WinSetBackColor(button.backColor);
    m_currentBackColor = button.backColor;
    ui->EraseRect(&inner, 0);
    ui->EraseFrame(kButtonFrameKind, &inner);
    if (button.image) {
        ui->DrawImageCentred(button.image, x, y, c.pictureWidth, c.pictureHeight);
        x = static_cast<i16>(x + c.pictureWidth + c.space);
    } else if (button.bitmapID) {
        DrawButtonBitmap(ui, button.bitmapID, x, y, kPictureTransparentColor, c.pictureWidth, c.pictureHeight);
        x = static_cast<i16>(x + c.pictureWidth + c.space);
    }
    if (const i16 length = TextLength(button)) {
        // The text is centred on the taller of picture and text: beside a picture 20 high, a text
        // 12 high starts 4 lower.
        const i16 textY = static_cast<i16>(y + (contentHeight - c.textHeight) / 2);
        if (button.textColor != m_lastTextColor) {
            m_lastTextColor = button.textColor;
            WinSetTextColor(button.textColor);
        }
        ui->FontDrawChars(button.text, length, x, textY);
    }
    // Style 1 marks the press with a frame and style 2 by inverting the button and one pixel
    // around it. Other styles show no mark.
    if (pressed && m_pressStyle == 1) {
        ui->DrawFrame(kButtonFrameKind, &inner);
    } else if (pressed && m_pressStyle == 2) {
        PalRect grown = inner;
        RctInsetRectangle(&grown, -1);
        ui->InvertRect(&grown, 0);
    }
    WinSetBackColor(savedBack);
    m_currentBackColor = savedBack;
    if (fontChanged)
        ui->SelectFont(&m_font);
}

// Draws the button pressed and at once again unpressed, so it is back to normal before HandleEvent
// posts the selection.
void CButtonBarGadget::ShowPress(CUiServices* ui, const ButtonRecord& button, const PalRect& rect)
{
    // The remembered and the real text colour are set together here, as in Draw, since DrawButton
    // compares against the remembered one.
    m_lastTextColor = 0;
    WinSetTextColor(0);
    const u32 savedBack = WinSetBackColor(m_backgroundColor);
    WinSetForeColor(0);
    WinPushDrawState();
    DrawButton(ui, button, rect, true);
    DrawButton(ui, button, rect, false);
    WinPopDrawState();
    WinSetBackColor(savedBack);
}
