// The entry line: placement over its bar, the text and key, the history and its drop-down,
// and the events of the combo box and the bar turned into the line's own events.
#include "PAL/gadgets/EntryGadget.h"

#include <algorithm>
#include <cstring>

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/FieldShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/ApplicationLib/UnalignedField.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/system/MemBlock.h"
#include "PAL/system/NarrowText.h"

namespace {

// Keys the combo box's edit part swallows when it has the focus.
bool IsSwallowedKey(u16 chr) { return chr == 11 || chr == 12 || chr == 30 || chr == 31; }

constexpr i16 kDropDownExtraHeight = 100;
constexpr i16 kEntryButtonWidth = 13;

}  // namespace

// The offsets must match those MakeEntryNoticeEvent writes: the gadget ID in bytes 0 and 1, the
// history index in bytes 2 and 3.
EntryNotice ReadEntryNotice(const PalEvent& event)
{
    return {LoadField<u16>(event.data.raw, 0), LoadField<i16>(event.data.raw, 2)};
}

PalEvent MakeEntryNoticeEvent(u32 type, const EntryNotice& notice)
{
    PalEvent event;
    event.eType = type;
    StoreField(event.data.raw, 0, notice.gadgetID);
    StoreField(event.data.raw, 2, notice.historyIndex);
    return event;
}

bool PostEntryNotice(u32 type, const EntryNotice& notice)
{
    PalEvent event = MakeEntryNoticeEvent(type, notice);
    return EvtAddEventToQueue(&event);
}

CEntryEditPart::CEntryEditPart(CPALForm* form, u16 controlID)
    : CFormGadget(form, controlID), m_controlAdaptor(form, controlID)
{
    SetAdaptor(&m_controlAdaptor);
}

CEntryEditPart::~CEntryEditPart() { m_controlAdaptor.UnsubclassWindow(); }

// Looked up afresh on each call and null when there is no form or no form window, so callers test
// the result.
HWND CEntryEditPart::ControlWindow() const
{
    HWND formWindow = m_form ? FrmGetFormPtr(m_form->FormID()) : HWND();
    return formWindow ? FrmGetObjectPtr(formWindow, FrmGetObjectIndex(formWindow, m_id)) : HWND();
}

void CEntryEditPart::Draw()
{
    // The control paints itself; UpdateWindow only makes it do its pending painting at once.
    if (HWND control = ControlWindow())
        UpdateWindow(control);
}

CEntryGadget::CEntryGadget(CPALForm* form, u16 gadgetID, u16 editControlID, u16, u16 keyLength)
    : CFormGadget(form, gadgetID), m_bar(form, gadgetID), m_editPart(form, editControlID),
      m_editControlID(editControlID), m_history(m_buffer), m_keyLength(keyLength)
{
    // Bytes of 0xFF mark unused history space, so the line starts with an empty history.
    // GetHistory and SetCurrentEntry pad with the same value.
    std::memset(m_buffer, 0xFF, sizeof m_buffer);
}

CEntryGadget::~CEntryGadget()
{
    MemBlockFree(m_buttons);
    MemBlockFree(m_text);
    MemBlockFree(m_textAtDrop);
    FreeDropDownTexts();
    MemBlockFree(m_key);
    MemBlockFree(m_allowList);
}

HWND CEntryGadget::FormWindow() const { return m_form ? FrmGetFormPtr(m_form->FormID()) : HWND(); }

// Lays the combo box over the bar and refills the bar from m_buttons. Buttons given to SetButtons
// reach the bar only here, so a change of buttons needs another call.
void CEntryGadget::Update()
{
    HWND formWindow = FormWindow();
    PalRect r;
    m_bar.GetBounds(formWindow, &r);
    // Room is kept for one button fewer than the count: three buttons on a bar 200 wide leave 200
    // - 13 * 2 = 174 for the edit part. On a very narrow bar the width stops at 0 instead of going
    // negative.
    const i16 width = m_buttonCount ? static_cast<i16>(std::max(r.width - kEntryButtonWidth * (m_buttonCount - 1), 0))
                                    : r.width;
    const PalRect edit{r.x, static_cast<i16>(r.y + 1), width, r.height};
    m_editPart.SetBounds(formWindow, &edit);
    // The form lays its gadgets' controls beneath its client window; the combo box takes
    // the pen itself, so it goes back on top.
    if (HWND combo = m_editPart.ControlWindow())
        SetWindowPos(combo, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // AddButtons appends, so without this each further call would add the same buttons again.
    m_bar.RemoveAllButtons();
    if (m_buttonCount)
        m_bar.AddButtons(m_buttonCount, m_buttons, 0);
    i16 height = r.height;
    if (CUiServices* ui = UiServices())
        ui->AdjustCoordinates(1, 1, &height);
    // Comes after AddButtons, which makes row 0 when it is not there yet; for a row that does not
    // exist the height is refused.
    m_bar.SetRowHeight(0, static_cast<u16>(height));
}

void CEntryGadget::Show(HWND formWindow)
{
    FrmShowObject(formWindow, FrmGetObjectIndex(formWindow, m_id));
    FrmShowObject(formWindow, FrmGetObjectIndex(formWindow, m_editControlID));
}

void CEntryGadget::Hide(HWND formWindow)
{
    FrmHideObject(formWindow, FrmGetObjectIndex(formWindow, m_id));
    FrmHideObject(formWindow, FrmGetObjectIndex(formWindow, m_editControlID));
}

// Without an index the notice carries 0, which says nothing about a history row; only
// entryHistoryPickEvent is posted with a real one.
void CEntryGadget::Post(u32 type, const i16* index) { PostEntryNotice(type, {m_id, index ? *index : i16(0)}); }

// Sees events ahead of normal handling. Keys go to the combo box and are taken only if it uses
// them, while field changes and form updates are acted on and still passed on by returning false.
bool CEntryGadget::PreviewEvent(PalEvent* event)
{
    HWND formWindow = FormWindow();
    switch (event->eType) {
    case keyDownEvent: {
        if (IsSwallowedKey(event->data.keyDown.chr) && formWindow && FrmGetFocus(formWindow) == m_editControlID)
            return true;
        HWND combo = m_editPart.ControlWindow();
        if (!combo || !FldHandleEvent(combo, event))
            return false;
        Post(entryChangedEvent);
        return true;
    }
    case fldChangedEvent:
        if (event->data.fldChanged.fieldID == m_editControlID)
            Post(entryChangedEvent);
        return false;
    case frmUpdateEvent:
        if (m_form && event->data.frmUpdate.formID == m_form->FormID()) {
            PalRect r;
            m_bar.GetBounds(formWindow, &r);
            // The strip 2 units high above the bar is cleared in the bar's own background colour.
            // The previous colour is put back because other drawing shares that setting.
            const u32 saved = WinSetBackColor(m_bar.BackgroundColor());
            EraseRectangleExactly(PalRect{r.x, static_cast<i16>(r.y - 2), r.width, 2});
            WinSetBackColor(saved);
        }
        return false;
    default:
        return false;
    }
}

// Bar taps, history picks and combo box notifications meet here. A row chosen in the list is not
// applied at once: it is posted as entryHistoryPickEvent, and the text and key are set when that
// event comes back.
bool CEntryGadget::HandleEvent(PalEvent* event)
{
    switch (event->eType) {
    case buttonBarSelectEvent: {
        const ButtonBarSelection selection = ReadButtonBarSelection(*event);
        if (selection.gadgetID != m_id)
            return false;
        if (selection.commandID == kEntryClearCommand) {
            SetText(nullptr);
            Post(entryChangedEvent);
        }
        return true;
    }
    case entryHistoryPickEvent: {
        const EntryNotice pick = ReadEntryNotice(*event);
        const i16 index = pick.historyIndex;
        if (pick.gadgetID != m_id)
            return false;
        // The posted index leaves out the held entry, so it is added back here. With a held entry,
        // combo row 3 is posted as index 2 and looked up as position 3. A negative or too large
        // index finds no item, and the event is taken without effect.
        const HistoryItem* item = index >= 0 ? AllowedItem(static_cast<u32>(index) + (m_holdsCurrent ? 1 : 0)) : nullptr;
        if (!item)
            return true;
        SetText(item->text);
        SetKey(item->key, static_cast<u16>(item->keyLength));
        Post(entryChangedEvent);
        return true;
    }
    case gadgetNotifyEvent: {
        if (event->data.gadgetNotify.sourceID != m_editControlID)
            return false;
        switch (event->data.gadgetNotify.subCode) {
        case comboDroppedDown:
            // The rows are built on every drop, so they follow the history and allow list of that
            // moment.
            FillDropDown();
            MemBlockFree(m_textAtDrop);
            // Kept for the held row: choosing it overwrites the line with its label, and this copy
            // puts the typed text back.
            m_textAtDrop = m_editPart.ControlWindow() ? FldGetTextCopy(m_editPart.ControlWindow()) : nullptr;
            return true;
        case comboClosedUp:
            if (HWND combo = m_editPart.ControlWindow()) {
                // Emptying the list empties the edit part with it; the line keeps what the
                // user typed (a pick sets its own text when its event comes).
                char* kept = FldGetTextCopy(combo);
                SendMessageW(combo, CB_RESETCONTENT, 0, 0);
                if (kept) {
                    FldSetText(combo, kept);
                    FldSetInsPtPosition(combo, static_cast<u16>(std::strlen(kept)));
                    MemBlockFree(kept);
                }
            }
            FreeDropDownTexts();
            return true;
        case comboSelectionMade: {
            const i16 s = event->data.gadgetNotify.selection;
            if (m_holdsCurrent && s == 0) {
                // The held row is a command, not a text: the combo box put its label into the
                // line, which gets back what it held.
                if (HWND combo = m_editPart.ControlWindow()) {
                    FldSetText(combo, m_textAtDrop);
                    FldSetInsPtPosition(combo, static_cast<u16>(m_textAtDrop ? std::strlen(m_textAtDrop) : 0));
                }
                Post(entryCurrentPickEvent);
            } else if (static_cast<u16>(s) != 0xFFFF) {
                const i16 index = static_cast<i16>(m_holdsCurrent ? s - 1 : s);
                Post(entryHistoryPickEvent, &index);
            }
            return true;
        }
        default:
            return false;
        }
    }
    default:
        return false;
    }
}

// Posts no entryChangedEvent itself; callers that want one post it afterwards. Null empties the
// line.
void CEntryGadget::SetText(const char* text)
{
    HWND combo = m_editPart.ControlWindow();
    if (!combo)
        return;
    char* shown = FldGetTextCopy(combo);
    // An absent text and an empty one count as equal. Leaving early on equal text keeps the user's
    // selection and insertion point where they are.
    const bool same = (!shown && (!text || !*text)) || (shown && text && std::strcmp(shown, text) == 0);
    MemBlockFree(shown);
    if (same)
        return;
    FldSetText(combo, text);
    FldSetSelection(combo, 0, 0);
    FldSetInsPtPosition(combo, static_cast<u16>(text ? std::strlen(text) : 0));
    m_editPart.Draw();
}

// The returned block belongs to the line and is freed by the next call, so a caller must neither
// free it nor hold on to it. It is null when there is no combo box.
char* CEntryGadget::GetText()
{
    MemBlockFree(m_text);
    HWND combo = m_editPart.ControlWindow();
    m_text = combo ? FldGetTextCopy(combo) : nullptr;
    return m_text;
}

// The old key is freed before the new one is read, so `key` must not point into m_key. A null key
// just clears it. At most m_keyLength bytes are copied: with a key length of 4, only the first 4
// of 6 given bytes are kept.
void CEntryGadget::SetKey(const u8* key, u16 length)
{
    MemBlockFree(m_key);
    m_key = nullptr;
    if (!key || m_keyLength == 0)
        return;
    m_key = static_cast<u8*>(MemBlockNew(m_keyLength));
    if (m_key)
        std::memcpy(m_key, key, std::min(length, m_keyLength));
}

// Takes keys of m_keyLength bytes packed end to end in a memory block, since the length comes from
// MemBlockSize. Null lifts the restriction, and lines without keys ignore the call.
void CEntryGadget::SetAllowList(const void* block)
{
    if (m_keyLength == 0)
        return;
    MemBlockFree(m_allowList);
    m_allowList = nullptr;
    if (!block)
        return;
    const u32 size = MemBlockSize(block);
    // An empty block still stands for a list, one that allows nothing.
    m_allowList = static_cast<u8*>(MemBlockNew(size));
    if (m_allowList)
        std::memcpy(m_allowList, block, size);
}

// The items point into m_buffer, so this must run again after every change to the buffer. A held
// entry lies at the buffer's front and so becomes m_items[0].
void CEntryGadget::Parse() { ParseEntries(m_buffer, kEntryHistorySize, m_keyLength, &m_items); }

void CEntryGadget::SetHistory(const u8* buffer)
{
    // The held entry points into the buffer about to be replaced: it is copied first.
    u8 held[kEntryHistorySize];
    HistoryItem heldItem{};
    if (m_holdsCurrent && m_items.Count() > 0) {
        const HistoryItem& current = m_items[0];
        const u32 n = PackedEntrySize(current);
        // A packed entry is its key followed by its NUL-ended text, and the held one starts at
        // m_buffer, so its first n bytes are the whole entry.
        std::memcpy(held, m_buffer, n);
        heldItem = HistoryItem{reinterpret_cast<char*>(held + current.keyLength), current.keyLength ? held : nullptr,
                               current.keyLength};
    }
    std::memcpy(m_buffer, buffer, kEntryHistorySize);
    m_history = m_buffer;
    m_historySize = kEntryHistorySize;
    // Cleared before SetCurrentEntry runs, which would otherwise take the front of the new history
    // for an old held entry and cut it off.
    m_holdsCurrent = false;
    FreeDropDownTexts();
    Parse();
    if (heldItem.text)
        SetCurrentEntry(&heldItem);
}

// Leaves the held entry out. If it takes 12 bytes, the history after it is copied and the last 12
// bytes of `out` become 0xFF, so `out` must have room for kEntryHistorySize bytes.
void CEntryGadget::GetHistory(u8* out) const
{
    std::memcpy(out, m_history, m_historySize);
    std::memset(out + m_historySize, 0xFF, kEntryHistorySize - m_historySize);
}

bool CEntryGadget::AddToHistory(const HistoryItem* item)
{
    if (!item || item->keyLength != m_keyLength)
        return false;
    // The insertion works only on the part behind the held entry, whose bytes stay untouched. The
    // guard on the count keeps the unsigned subtraction from wrapping when there are no items.
    const u32 skip = m_holdsCurrent ? 1 : 0;
    const u32 count = m_items.Count() > skip ? m_items.Count() - skip : 0;
    if (!InsertEntry(*item, m_history, m_historySize, m_items.Items() + skip, count))
        return false;
    // The insertion changed the buffer, so the item pointers are rebuilt and the texts made from
    // the old items dropped.
    Parse();
    FreeDropDownTexts();
    return true;
}

// Removes the old held entry, then puts the new one at the buffer's front and lets the history
// start behind it. A null item, an empty text, a wrong key length or an oversized entry only
// removes the old one and returns false.
bool CEntryGadget::SetCurrentEntry(const HistoryItem* item)
{
    // The item may point into the buffer or the item list, both rebuilt below.
    u8 copy[kEntryHistorySize];
    HistoryItem copied{};
    if (item && item->text && *item->text && item->keyLength == m_keyLength &&
        PackedEntrySize(*item) <= kEntryHistorySize) {
        if (item->keyLength)
            std::memcpy(copy, item->key, item->keyLength);
        std::strcpy(reinterpret_cast<char*>(copy + item->keyLength), item->text);
        copied = HistoryItem{reinterpret_cast<char*>(copy + item->keyLength), item->keyLength ? copy : nullptr,
                             item->keyLength};
    }
    if (m_holdsCurrent) {
        // Source and target overlap, as the history merely slides down over the held entry; hence
        // memmove and not memcpy.
        std::memmove(m_buffer, m_history, m_historySize);
        std::memset(m_buffer + m_historySize, 0xFF, kEntryHistorySize - m_historySize);
        m_history = m_buffer;
        m_historySize = kEntryHistorySize;
        m_holdsCurrent = false;
        Parse();
        FreeDropDownTexts();
    }
    if (!copied.text)
        return false;
    const u32 n = PackedEntrySize(copied);
    if (!InsertEntry(copied, m_buffer, kEntryHistorySize, m_items.Items(), m_items.Count()))
        return false;
    // With n = 12 the history now starts at byte 12 and is 12 bytes shorter. m_history and
    // m_historySize must always change together so that they end at the buffer's end.
    m_history = m_buffer + n;
    m_historySize = static_cast<u16>(kEntryHistorySize - n);
    m_holdsCurrent = true;
    Parse();
    FreeDropDownTexts();
    return true;
}

const HistoryItem* CEntryGadget::GetCurrentEntry() const
{
    return m_holdsCurrent && m_items.Count() > 0 ? &m_items[0] : nullptr;
}

// The count is set only once the copy exists, so after a failed allocation Update sees no buttons.
// The old block is freed first, so `buttons` must not point into it.
void CEntryGadget::SetButtons(const ButtonRecord* buttons, u16 count)
{
    MemBlockFree(m_buttons);
    m_buttonCount = 0;
    m_buttons = count ? static_cast<ButtonRecord*>(MemBlockNew(count * sizeof(ButtonRecord))) : nullptr;
    if (!m_buttons)
        return;
    std::memcpy(m_buttons, buttons, count * sizeof(ButtonRecord));
    m_buttonCount = count;
}

// A block of 12 bytes with keys of 4 holds three keys. With no list everything passes; with an
// empty one nothing does, and an item without a key never matches.
bool CEntryGadget::IsAllowed(const HistoryItem& item) const
{
    if (m_keyLength == 0 || !m_allowList)
        return true;
    const u32 keys = MemBlockSize(m_allowList) / m_keyLength;
    for (u32 i = 0; i < keys; ++i)
        if (item.key && std::memcmp(m_allowList + i * m_keyLength, item.key, m_keyLength) == 0)
            return true;
    return false;
}

// Counts allowed items only, in the order FillDropDown adds them, so a position is a combo box
// row. If the first of three items is not allowed, position 1 is the third.
const HistoryItem* CEntryGadget::AllowedItem(u32 position) const
{
    for (const HistoryItem& item : m_items) {
        if (!IsAllowed(item))
            continue;
        if (position-- == 0)
            return &item;
    }
    return nullptr;
}

void CEntryGadget::FreeDropDownTexts()
{
    if (!m_dropDownTexts)
        return;
    // The number of texts is taken from the block's size, so the array must be allocated with
    // exactly one slot per row.
    const u32 count = MemBlockSize(m_dropDownTexts) / sizeof(char*);
    for (u32 i = 0; i < count; ++i)
        MemBlockFree(m_dropDownTexts[i]);
    MemBlockFree(m_dropDownTexts);
    m_dropDownTexts = nullptr;
}

void CEntryGadget::FillDropDown()
{
    FreeDropDownTexts();
    HWND combo = m_editPart.ControlWindow();
    if (!combo)
        return;
    // Counted in a first pass because FreeDropDownTexts relies on the array's exact size.
    u32 allowed = 0;
    for (const HistoryItem& item : m_items)
        allowed += IsAllowed(item) ? 1 : 0;
    m_dropDownTexts = allowed ? static_cast<char**>(MemBlockNew(allowed * sizeof(char*))) : nullptr;
    u32 row = 0;
    for (const HistoryItem& item : m_items) {
        if (!IsAllowed(item) || !m_dropDownTexts)
            continue;
        // Either way the text becomes the line's own and is later released with MemBlockFree, so
        // m_displayText must return a fresh memory block. A null text still adds an empty row,
        // which keeps the row numbers in step with AllowedItem.
        char* text = m_displayText ? m_displayText(&item) : CopyStringBlock(item.text);
        m_dropDownTexts[row++] = text;
        const std::u16string wide = WidenText(text ? text : "");
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    // A combo box's window height includes its drop-down list, so the added 100 is the room the
    // list opens into.
    RECT r;
    GetWindowRect(combo, &r);
    SetWindowPos(combo, HWND(), 0, 0, r.right - r.left, r.bottom - r.top + kDropDownExtraHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
