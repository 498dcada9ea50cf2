// Selectors on a button of the form's menu bar, whose popup is an owner-drawn popup menu
// opening upward from the button: with a recent list first (CMenuBarSelector), or always the
// full list (CMenuBarListSelector).
#pragma once

#include "PAL/gadgets/SelectorGadget.h"
#include "host/classlib/CMenu.h"

#include <vector>

class CMenuBar;

// The menu that holds the popup the selectors fill, and the picture of the row that opens
// the full list.
constexpr u16 kSelectorMenuID = 9000;
constexpr u16 kFullListRowBitmap = 1030;

struct SelectorPopupRow {
    u16 bitmap;
    u16 width;
    u16 height;
};
static_assert(sizeof(SelectorPopupRow) == 6);

class CMenuBarSelector : public CSelectorGadget {
public:
    CMenuBarSelector(CPALForm* form, u16 gadgetID, u16 firstControlID, u16 secondControlID, SelectorIdList* recent,
                     SelectorIdList* history, u16 historyCapacity, u16 recentCapacity, u32 firstMenuCommand);
    ~CMenuBarSelector() override;

    void Open() override;
    void Close() override;
    void Show(HWND formWindow) override;
    void Hide(HWND formWindow) override;
    void OpenRecentPopup() override;
    void OpenFullPopup() override;
    void ClosePopup() override {}
    virtual bool IsOwnPopupMenu(HMENU menu);

    // The owner stores its bar here once the bar exists.
    void SetMenuBar(CMenuBar* bar) { m_bar = bar; }
    CMenuBar* MenuBar() const { return m_bar; }
    bool OnButtonCommand(u32 command);
    bool OnMenuCommand(u32 command);
    void MeasureMenuItem(UINT controlID, MEASUREITEMSTRUCT* measure);
    void DrawMenuItem(UINT controlID, const DRAWITEMSTRUCT* draw);
    void ShowItemOnButton(u8 id);

    u32 RowCount() const { return m_rowCount; }
    const SelectorPopupRow* Rows() const { return m_rows; }

protected:
    // The words a popup row shows beside the item's picture, a string resource of the program,
    // so that the row reads as what it selects; 0 leaves the picture alone in its row.
    virtual UINT ItemLabel(u8 id) const;

private:
    // An item's row: its picture, with its label beside it when it has one.
    SelectorPopupRow ItemRow(u8 id, UINT* label) const;
    // The row of the last popup that a menu item's command names; null for any other command.
    const SelectorPopupRow* RowOfCommand(UINT command) const;
    void ShowPopup(u32 firstCommand);

    CMenu m_menu;
    SelectorPopupRow* m_rows = nullptr;
    std::vector<UINT> m_rowLabels;  // each row's label, 0 for none
    u32 m_rowCount = 0;
    u32 m_rowsFirstCommand = 0;  // the command of the last popup's first row
    CMenuBar* m_bar = nullptr;
    u32 m_firstMenuCommand;
};

class CMenuBarListSelector : public CMenuBarSelector {
public:
    CMenuBarListSelector(CPALForm* form, u16 gadgetID, u16 firstControlID, u16 secondControlID, u32 firstMenuCommand);

    void AddRecent(u8) override {}
    void AddHistory(u8) override {}
    bool OnOpenRequest() override;
    bool OnFullListRequest() override { return false; }

private:
    SelectorIdList m_noRecent{};
    SelectorIdList m_noHistory{};
};
