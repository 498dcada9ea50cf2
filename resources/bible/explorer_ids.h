// The explorer form's menu, the Options menu it appends and its command, shared by
// explorer.rc and the form.
#pragma once

#define IDR_MENU_EXPLORER 3000
#define IDR_MENU_EXPLORER_OPTIONS 3001
#define IDM_EXPLORER_ABOUT 3004
