// A form that owns a menu bar, as the reader's forms do: the bar is made in the dialog
// initialisation with the menu-bar template of the form's menu, and the owner-drawn popup,
// drop-down and command messages are offered to its menu-bar selectors.
#pragma once

#include <functional>
#include <vector>

#include "TestApp.h"
#include "PAL/gadgets/MenuBar.h"
#include "PAL/gadgets/MenuBarSelector.h"
#include "host/win/controls/CommandBar.h"

inline constexpr u16 kBarFormID = 3500;
inline constexpr u16 kBarFormMenu = 3500;
inline constexpr u16 kBarID = 3504;

class CMenuBarForm : public CTestForm {
public:
    explicit CMenuBarForm(u16 menuID = kBarFormMenu) : CTestForm(kBarFormID), bar(this, kBarID), m_menuID(menuID) {}

    BOOL OnInitDialog() override
    {
        if (!CTestForm::OnInitDialog())
            return FALSE;
        bar.Create(this, kMenuBarStyle, kMenuBarWindowID);
        CMenu* menu = m_menuID ? bar.InsertMenuBar(m_menuID, 65535) : nullptr;
        SetMenuHandle(menu ? menu->GetSafeHmenu() : HMENU());
        return TRUE;
    }

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        switch (message) {
        case WM_MEASUREITEM:
            for (CMenuBarSelector* s : selectors)
                s->MeasureMenuItem(static_cast<UINT>(wParam), reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
            *result = TRUE;
            return TRUE;
        case WM_DRAWITEM:
            for (CMenuBarSelector* s : selectors)
                s->DrawMenuItem(static_cast<UINT>(wParam), reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            *result = TRUE;
            return TRUE;
        case WM_NOTIFY: {
            const auto* notify = reinterpret_cast<const NMTOOLBARW*>(lParam);
            if (notify->hdr.code != TBN_DROPDOWN)
                break;
            for (CMenuBarSelector* s : selectors)
                s->OnButtonCommand(static_cast<u32>(notify->iItem));
            *result = TBDDRET_DEFAULT;
            return TRUE;
        }
        case WM_COMMAND:
            if (lParam != 0)
                break;
            popupCommands.push_back(LOWORD(wParam));
            for (CMenuBarSelector* s : selectors)
                if (s->OnMenuCommand(LOWORD(wParam)))
                    break;
            *result = 0;
            return TRUE;
        default:
            break;
        }
        return CTestForm::OnWndMsg(message, wParam, lParam, result);
    }

    CMenuBar bar;
    std::vector<CMenuBarSelector*> selectors;
    std::vector<u16> popupCommands;  // picks of popups tracked for the form (lParam 0)

private:
    u16 m_menuID;
};
