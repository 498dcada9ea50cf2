/*
 * Puts Palm-style text, focus and field calls onto edit controls and combo boxes. Narrow text from
 * the caller is widened on its way into a window and narrowed again on its way out; the window
 * holds the only lasting copy. Key events go through FldHandleEvent, which either leaves a key to
 * the character message that follows or passes it on to the field.
 */
#include "PAL/ApplicationLib/FieldShims.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "PAL/system/MemBlock.h"
#include "PAL/system/NarrowText.h"
#include "host/win/WinUser.h"
#include "host/win/controls/ComboBox.h"

namespace {

void SetText(HWND window, const char* text)
{
    std::u16string wide = WidenText(text);
    SetWindowTextW(window, wide.c_str());
}

std::u16string TextOf(HWND window)
{
    // The buffer has one place more than the text for the closing NUL, and the resize then drops
    // it.
    std::u16string text(static_cast<std::size_t>(std::max(0, GetWindowTextLengthW(window))) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool IsReadOnly(HWND field)
{
    // A combo box answers for its edit part.
    HWND edit = GetDlgItem(field, static_cast<int>(host::win::kComboEditID));
    // The child counts only when ComboBoxOfEdit names this field as its owner; otherwise the
    // field's own style is read, as for a plain edit control.
    HWND target = host::win::ComboBoxOfEdit(edit) == field ? edit : field;
    return (static_cast<DWORD>(GetWindowLongW(target, GWL_STYLE)) & ES_READONLY) != 0;
}

// Keys the field types itself from the character message that follows them. The codes are
// virtual keys: the full stop is 190, while 46 is Delete and goes to the field as a key.
bool IsTypedByField(u16 key)
{
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || key == ' ' ||
           key == 190;
}

}  // namespace

void FrmCopyLabel(HWND form, u16 labelID, const char* text) { SetText(GetDlgItem(form, labelID), text); }

void FrmSetTitle(HWND form, const char* text) { SetText(form, text); }

void FrmCopyTitle(HWND form, const char* text) { SetText(form, text); }

void CtlSetLabel(HWND control, const char* text) { SetText(control, text); }

// The object index is used directly as the control id, as FrmGetObjectIndex returns the id
// unchanged.
void FrmSetFocus(HWND form, u16 objectIndex) { SetFocus(GetDlgItem(form, objectIndex)); }

u16 FrmGetFocus(HWND) { return static_cast<u16>(GetDlgCtrlID(host::win::FocusedControl())); }

void FldSetSelection(HWND field, u16 start, u16 end) { SendMessageW(field, EM_SETSEL, start, end); }

void FldGetSelection(HWND field, u32* start, u32* end)
{
    DWORD from = 0, to = 0;
    // The positions come through the pointers because the message's return value has only 16 bits
    // for each.
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    if (start)
        *start = from;
    if (end)
        *end = to;
}

void FldSetInsPtPosition(HWND field, u16 pos)
{
    // Position 50 in a text of 12 characters becomes 12; an equal start and end then leave a bare
    // caret.
    auto at = static_cast<WPARAM>(std::min<int>(pos, GetWindowTextLengthW(field)));
    SendMessageW(field, EM_SETSEL, at, static_cast<LPARAM>(at));
}

void FldCopyText(HWND field, char* dst, u16 maxChars)
{
    if (!dst)
        return;
    std::string text = NarrowText(TextOf(field));
    std::size_t n = std::min<std::size_t>(text.size(), maxChars);
    std::memcpy(dst, text.data(), n);
    // Two NULs are written: with maxChars 10 and the text "abc", bytes 3 and 10 become 0 and bytes
    // 4 to 9 keep what they held. For a text of 10 or more both are the same byte.
    dst[n] = '\0';
    dst[maxChars] = '\0';
}

char* FldGetTextCopy(HWND window)
{
    std::string text = NarrowText(TextOf(window));
    return text.empty() ? nullptr : CopyStringBlock(text.c_str());
}

void FldSetText(HWND window, const char* text) { SetText(window, text); }

bool FldInsert(HWND field, const char* text, u16 len)
{
    if (IsReadOnly(field) || len == 0)
        return false;
    std::u16string wide = WidenText(text);
    // TRUE makes the replacement undoable, so FldUndo can take it back.
    SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
    return true;
}

void FldCopy(HWND field) { SendMessageW(field, WM_COPY, 0, 0); }
void FldCut(HWND field) { SendMessageW(field, WM_CUT, 0, 0); }
void FldPaste(HWND field) { SendMessageW(field, WM_PASTE, 0, 0); }
void FldUndo(HWND field) { SendMessageW(field, WM_UNDO, 0, 0); }

void FldSetMaxChars(HWND field, u16 maxChars) { SendMessageW(field, EM_LIMITTEXT, maxChars, 0); }

// Only the editable bit changes, so the caller must set the word first: 0x0013 becomes 0x0017 for
// an editable field and stays 0x0013 for a read-only one.
void FldGetAttributes(HWND field, u16* attr)
{
    if (!attr)
        return;
    *attr = IsReadOnly(field) ? static_cast<u16>(*attr & ~kFieldEditable) : static_cast<u16>(*attr | kFieldEditable);
}

void FldSetAttributes(HWND field, const u16* attr)
{
    if (attr)
        SendMessageW(field, EM_SETREADONLY, (*attr & kFieldEditable) ? FALSE : TRUE, 0);
}

bool FldHandleEvent(HWND field, const PalEvent* event)
{
    if (!event || event->eType != keyDownEvent)
        return false;
    u16 key = event->data.keyDown.chr;
    if (IsTypedByField(key))
        return true;
    // Puts together again what the message filter split: repeat count 1 and flags 0x000E give
    // 0x000E0001.
    LPARAM lParam = static_cast<LPARAM>(event->data.keyDown.repeatCount | (static_cast<DWORD>(event->data.keyDown.keyFlags) << 16));
    // An edit control erases backwards on the character message, not on the key-down; VK_BACK and
    // the backspace character share one code.
    SendMessageW(field, key == VK_BACK ? WM_CHAR : WM_KEYDOWN, key, lParam);
    return true;
}
