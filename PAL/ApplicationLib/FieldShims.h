// Palm-style calls on form texts, the focus and edit fields, over the platform's edit
// controls (a combo box's edit part counts as the combo box). Texts are narrow.
#pragma once

#include "PAL/ApplicationLib/PalEvent.h"

void FrmCopyLabel(HWND form, u16 labelID, const char* text);
void FrmSetTitle(HWND form, const char* text);
void FrmCopyTitle(HWND form, const char* text);
void CtlSetLabel(HWND control, const char* text);
void FrmSetFocus(HWND form, u16 objectIndex);
// The control id of the window with the focus (the combo box's when its edit part has it).
u16 FrmGetFocus(HWND form);

void FldSetSelection(HWND field, u16 start, u16 end);
void FldGetSelection(HWND field, u32* start, u32* end);
// The caret at min(pos, text length), nothing selected.
void FldSetInsPtPosition(HWND field, u16 pos);
// At most maxChars characters into dst, which holds maxChars + 1 bytes; dst[maxChars] is 0.
void FldCopyText(HWND field, char* dst, u16 maxChars);
// The text as a new narrow block the caller frees, or null when the text is empty.
char* FldGetTextCopy(HWND window);
// Null or empty clears the text.
void FldSetText(HWND window, const char* text);
// Replaces the selection; false on a read-only field or for len 0.
bool FldInsert(HWND field, const char* text, u16 len);
void FldCopy(HWND field);
void FldCut(HWND field);
void FldPaste(HWND field);
void FldUndo(HWND field);
void FldSetMaxChars(HWND field, u16 maxChars);

constexpr u16 kFieldEditable = 4;
// Sets the editable bit when the field is not read-only, clears it otherwise.
void FldGetAttributes(HWND field, u16* attr);
// Read-only unless the editable bit is set.
void FldSetAttributes(HWND field, const u16* attr);
// Only key events: the characters the field types itself are left to it (true); any other
// key is sent to it (backspace as WM_CHAR, the rest as WM_KEYDOWN) and true; else false.
bool FldHandleEvent(HWND field, const PalEvent* event);
