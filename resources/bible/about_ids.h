// About Books' menu and its fixed command, shared by about.rc and the form that adds
// the open modules' items after it.
#pragma once

#define IDR_MENU_ABOUT_BOOKS 1800
#define IDM_ABOUT_PROGRAM 1801
