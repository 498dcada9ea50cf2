// The menus of the concordance form and their command ids, shared by concordance.rc and the
// code that builds the menus and runs the commands.
#pragma once

#define IDR_MENU_CONCORDANCE_BOOK 224
#define IDR_MENU_CONCORDANCE_EDIT 225

#define IDM_CONCORDANCE_CHOOSE_CONCORDANCE 1903
#define IDM_CONCORDANCE_CHOOSE_STRONGS 1904
#define IDM_CONCORDANCE_ABOUT_BOOKS 1905
#define IDM_CONCORDANCE_ABOUT_BOX 1906
#define IDM_CONCORDANCE_PREFS 1910
#define IDM_CONCORDANCE_SEARCH_RANGE 1911
