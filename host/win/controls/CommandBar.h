// The command bar: a toolbar control of window class "menu_worker" that holds buttons
// with images and labels and, for a menu bar, the popups its buttons open. Its messages,
// records and notifications.
#pragma once

#include "host/win/Menus.h"
#include "host/win/WinConstants.h"
#include "host/win/controls/Notify.h"

inline constexpr const char16_t* kCommandBarClass = u"menu_worker";
inline constexpr const char16_t* kSoftKeyBarClass = u"MS_SOFTKEY_CE_1.0";
// The window that shows a button's tool tip while the pen is held on the button.
inline constexpr const char16_t* kToolTipClass = u"tooltips_class32";
// The height of the bar at the bottom of the screen.
constexpr int kCommandBarHeight = 26;

constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;
constexpr UINT TB_HIDEBUTTON = WM_USER + 4;
constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;
constexpr UINT TB_ISBUTTONHIDDEN = WM_USER + 12;
constexpr UINT TB_ADDBITMAP = WM_USER + 19;
constexpr UINT TB_ADDBUTTONS = WM_USER + 20;
constexpr UINT TB_INSERTBUTTON = WM_USER + 21;
constexpr UINT TB_DELETEBUTTON = WM_USER + 22;
constexpr UINT TB_GETBUTTON = WM_USER + 23;
constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;
constexpr UINT TB_GETITEMRECT = WM_USER + 29;
constexpr UINT TB_SETBITMAPSIZE = WM_USER + 32;
constexpr UINT TB_AUTOSIZE = WM_USER + 33;
constexpr UINT TB_SETDRAWTEXTFLAGS = WM_USER + 70;
constexpr UINT TB_GETRECT = WM_USER + 51;
constexpr UINT TB_ADDSTRING = WM_USER + 77;
constexpr UINT TB_SETTOOLTIPS = WM_USER + 81;
constexpr UINT TB_GETBUTTONINFO = WM_USER + 63;
constexpr UINT TB_SETBUTTONINFO = WM_USER + 64;

constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE TBSTYLE_BUTTON = 0x00;
constexpr BYTE TBSTYLE_SEP = 0x01;
constexpr BYTE TBSTYLE_DROPDOWN = 0x08;
constexpr BYTE TBSTYLE_AUTOSIZE = 0x10;
constexpr int I_IMAGENONE = -2;

constexpr DWORD TBIF_IMAGE = 0x01;
constexpr DWORD TBIF_TEXT = 0x02;
constexpr DWORD TBIF_STATE = 0x04;
constexpr DWORD TBIF_STYLE = 0x08;
constexpr DWORD TBIF_LPARAM = 0x10;
constexpr DWORD TBIF_COMMAND = 0x20;

constexpr UINT TBN_FIRST = static_cast<UINT>(-700);
constexpr UINT TBN_DROPDOWN = TBN_FIRST - 10;
constexpr LRESULT TBDDRET_DEFAULT = 0;

// Records that carry pointer-sized fields are packed to 4 bytes: each such field adds 4
// bytes to the record's 32-bit size. Such a field may sit unaligned: copy it, never bind a
// reference to it.
#pragma pack(push, 4)
struct TBBUTTON {
    int iBitmap = 0;
    int idCommand = 0;
    BYTE fsState = 0;
    BYTE fsStyle = 0;
    BYTE bReserved[2] = {};
    DWORD_PTR dwData = 0;
    INT_PTR iString = 0;  // a string index, or -1 for none
};
static_assert(sizeof(TBBUTTON) == 20 + 2 * (sizeof(void*) - 4));

struct TBBUTTONINFOW {
    UINT cbSize = 0;
    DWORD dwMask = 0;
    int idCommand = 0;
    int iImage = 0;
    BYTE fsState = 0;
    BYTE fsStyle = 0;
    WORD cx = 0;
    DWORD_PTR lParam = 0;
    LPWSTR pszText = nullptr;
    int cchText = 0;
};
static_assert(sizeof(TBBUTTONINFOW) == 32 + 2 * (sizeof(void*) - 4));

// TB_ADDBITMAP: a bitmap resource of `hInst` by id, or with a null instance a bitmap
// handle in nID.
struct TBADDBITMAP {
    HINSTANCE hInst;
    UINT_PTR nID = 0;
};
static_assert(sizeof(TBADDBITMAP) == 8 + (sizeof(void*) - 4));

struct NMTOOLBARW {
    NMHDR hdr;
    int iItem = 0;  // the command of the button
    TBBUTTON tbButton;
    int cchText = 0;
    LPWSTR pszText = nullptr;
};
static_assert(sizeof(NMTOOLBARW) == sizeof(NMHDR) + 4 + sizeof(TBBUTTON) + 4 + sizeof(void*));
#pragma pack(pop)

namespace host::win {

LRESULT CommandBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A menu bar's button opens a popup of the bar's menu instead of sending its command:
// the class library's menu-bar insertion ties them together.
void SetCommandBarButtonMenu(HWND bar, int command, HMENU popup);

}  // namespace host::win
