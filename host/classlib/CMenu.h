// The class library's menu object: a C++ object that owns a menu handle, with thin
// forwards to the menu calls.
#pragma once

#include "host/win/Menus.h"

class CWnd;

class CMenu {
public:
    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    // Destroys the menu it still holds.
    virtual ~CMenu();

    HMENU m_hMenu;
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }

    // The object attached to a handle, or a temporary one that stands for a handle no
    // object holds (kept by the class library until the menu is destroyed through it).
    static CMenu* FromHandle(HMENU menu);

    // Takes a menu handle; FALSE when the object already holds one or the handle is no menu.
    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL LoadMenu(UINT id);
    BOOL DestroyMenu();

    CMenu* GetSubMenu(int position) const;
    UINT GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    BOOL AppendMenu(UINT flags, UINT_PTR newItem = 0, LPCWSTR text = nullptr) { return ::AppendMenuW(m_hMenu, flags, newItem, text); }
    BOOL DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, const RECT* rect = nullptr);
};
