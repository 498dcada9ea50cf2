// A one-line text entry with a drop-down history and a row of small buttons: an editable
// combo box of the form's dialog laid over a one-row button bar.
#pragma once

#include "PAL/ApplicationLib/FormGadget.h"
#include "PAL/gadgets/ButtonBarGadget.h"
#include "PAL/gadgets/EntryHistory.h"

constexpr u32 entryChangedEvent = 24776;
constexpr u32 entryCurrentPickEvent = 24777;
constexpr u32 entryHistoryPickEvent = 24778;

// What the three entry events carry: the gadget id, and with entryHistoryPickEvent the index
// of the history row picked (0 with the others).
struct EntryNotice {
    u16 gadgetID;
    i16 historyIndex;
};
EntryNotice ReadEntryNotice(const PalEvent& event);
// The event of that type that carries the notice, and the same added to the queue.
PalEvent MakeEntryNoticeEvent(u32 type, const EntryNotice& notice);
bool PostEntryNotice(u32 type, const EntryNotice& notice);

constexpr u16 kEntryClearCommand = 1010;

// The drop-down text of an entry, as a new text block the gadget frees.
using EntryDisplayText = char* (*)(const HistoryItem* item);

// The combo box part: placed through its control, drawn by its control.
class CEntryEditPart : public CFormGadget {
public:
    CEntryEditPart(CPALForm* form, u16 controlID);
    ~CEntryEditPart() override;
    void Draw() override;
    HWND ControlWindow() const;

private:
    CControlAdaptor m_controlAdaptor;
};

class CEntryGadget : public CFormGadget {
public:
    CEntryGadget(CPALForm* form, u16 gadgetID, u16 editControlID, u16 unused, u16 keyLength);
    ~CEntryGadget() override;

    void Update() override;
    bool PreviewEvent(PalEvent* event) override;
    bool HandleEvent(PalEvent* event) override;
    void Show(HWND formWindow) override;
    void Hide(HWND formWindow) override;

    // Sets the line's text (null clears it) unless it shows that text already.
    void SetText(const char* text);
    // A copy of the line's text, null when empty, kept by the gadget until the next call.
    char* GetText();
    // A key shorter than the key length is padded with 0 bytes; a longer one is cut.
    void SetKey(const u8* key, u16 length);
    const u8* GetKey() const { return m_key; }
    // Only entries whose key is one of the block's keys are offered (a block of 0 keys
    // offers none); null offers every entry. Ignored without keys.
    void SetAllowList(const void* block);
    void SetHistory(const u8* buffer);
    // Writes 128 bytes: the stored history without the held entry, 0xFF after it.
    void GetHistory(u8* out) const;
    bool AddToHistory(const HistoryItem* item);
    // Holds the item in front of the history as the first drop-down row; null releases
    // the held entry.
    bool SetCurrentEntry(const HistoryItem* item);
    const HistoryItem* GetCurrentEntry() const;
    // The bar gets the buttons at the next Update.
    void SetButtons(const ButtonRecord* buttons, u16 count);
    void GetButtonBounds(PalRect* out, u16 commandID) { m_bar.GetButtonBounds(out, commandID); }
    void SetDisplayText(EntryDisplayText displayText) { m_displayText = displayText; }

    CButtonBarGadget& ButtonBar() { return m_bar; }
    u32 ItemCount() const { return m_items.Count(); }
    const HistoryItem& Item(u32 index) const { return m_items[index]; }

private:
    HWND FormWindow() const;
    void Parse();
    void FreeDropDownTexts();
    void FillDropDown();
    bool IsAllowed(const HistoryItem& item) const;
    // The allowed item at a position of the drop-down's history rows, or null.
    const HistoryItem* AllowedItem(u32 position) const;
    void Post(u32 type, const i16* index = nullptr);

    CButtonBarGadget m_bar;
    CEntryEditPart m_editPart;
    u16 m_editControlID;
    EntryDisplayText m_displayText = nullptr;
    u8* m_key = nullptr;
    u8 m_buffer[kEntryHistorySize];
    u8* m_history;
    u16 m_historySize = kEntryHistorySize;
    bool m_holdsCurrent = false;
    ButtonRecord* m_buttons = nullptr;
    u16 m_buttonCount = 0;
    GrowArray<HistoryItem> m_items{10};
    char* m_text = nullptr;
    // The line as it stood when the list dropped down: picking the held row keeps it.
    char* m_textAtDrop = nullptr;
    char** m_dropDownTexts = nullptr;
    u16 m_keyLength;
    u8* m_allowList = nullptr;
};
