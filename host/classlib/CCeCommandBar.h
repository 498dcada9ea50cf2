// The class library's command bar: the "menu_worker" toolbar window of a form, placed
// along the bottom of its parent, filled from menu-bar templates and bitmaps.
#pragma once

#include "host/classlib/CMenu.h"
#include "host/classlib/CWnd.h"

// Control-bar styles and the standard toolbar window id.
constexpr DWORD CBRS_TOP = 0x00002800;
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;

class CCeCommandBar : public CWnd {
public:
    ~CCeCommandBar() override;

    using CWnd::Create;
    // Makes the bar window as a child of `parent`, across the bottom of its client area
    // (kCommandBarHeight high) and above its other children.
    virtual BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);

    // Adds the buttons of the menu-bar template (RCDATA `menuId`) at button position
    // `button` (past the end: after the others); each opens its popup of the template's
    // menu. The menu object belongs to the bar; null when the template or menu is missing
    // or malformed, and the bar is left as it was.
    CMenu* InsertMenuBar(UINT menuId, int button = 0xFFFF);

    // Adds `count` images to the bar's image list: from bitmap resource `bitmapId` of the
    // program, or a bitmap the caller keeps. The index of the first new image; -1 on failure.
    int AddBitmap(UINT bitmapId, int count);
    int AddBitmap(HBITMAP bitmap, int count);

    CMenu* GetMenu() { return m_menu.GetSafeHmenu() ? &m_menu : nullptr; }

private:
    CMenu m_menu;
};
