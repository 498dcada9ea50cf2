// The bookmark edit form's Edit menu and its commands, shared by annotations.rc and
// the form.
#pragma once

#define IDR_MENU_BOOKMARK_EDIT 1600
#define IDM_BOOKMARK_EDIT_UNDO 1601
#define IDM_BOOKMARK_EDIT_CUT 1602
#define IDM_BOOKMARK_EDIT_COPY 1603
#define IDM_BOOKMARK_EDIT_PASTE 1604
