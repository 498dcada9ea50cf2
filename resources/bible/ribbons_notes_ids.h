// Edit Note's menu and its commands, shared by ribbons_notes.rc and the form.
#pragma once

#define IDR_MENU_NOTE_EDIT 7190
#define IDM_NOTE_EDIT_DELETE 21100
#define IDM_NOTE_EDIT_UNDO 21110
#define IDM_NOTE_EDIT_CUT 21111
#define IDM_NOTE_EDIT_COPY 21112
#define IDM_NOTE_EDIT_PASTE 21113
#define IDM_NOTE_EDIT_SELECT_ALL 21114
#define IDM_NOTE_EDIT_KEYBOARD 21116
