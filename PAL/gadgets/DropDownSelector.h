// Selectors drawn inside the form: the current item's picture and an arrow, with a list of
// pictures dropping below them over a dialog control of its own (the control after the
// selector's). With a recent list first (CDropDownSelector), or always the full list.
#pragma once

#include "PAL/gadgets/SelectorGadget.h"

// The arrow part's picture.
constexpr u16 kDropDownArrowBitmap = 1028;

class CDropDownSelector : public CSelectorGadget {
public:
    CDropDownSelector(CPALForm* form, u16 gadgetID, u16 firstControlID, u16 secondControlID, SelectorIdList* recent,
                      SelectorIdList* history, u16 historyCapacity, u16 recentCapacity);

    void Draw() override;
    bool PreviewEvent(PalEvent* event) override;
    void Show(HWND formWindow) override;
    void Hide(HWND formWindow) override;
    void OpenRecentPopup() override;
    void OpenFullPopup() override;
    void ClosePopup() override;

    // The list's area under the selector for the open list (entries, and the row that opens
    // the full list when shown), in form coordinates.
    PalRect ListArea(u16 entries, bool openingRow);

private:
    // One row of the open list: an entry (its id) or the row that opens the full list.
    struct Row {
        PalRect rect;
        bool opensFullList;
        u8 id;
    };
    // The rows of the list open now, top to bottom.
    u16 ListRows(Row* out, u16 room);
    void OpenList(u32 state);
    void DrawList();
    bool PenDown(i16 x, i16 y);
    void HitRow(i16 x, i16 y);

    CControlAdaptor m_selectorControl;
    CControlAdaptor m_listControl;
};

class CDropDownListSelector : public CDropDownSelector {
public:
    CDropDownListSelector(CPALForm* form, u16 gadgetID, u16 firstControlID, u16 secondControlID);

    void AddRecent(u8) override {}
    void AddHistory(u8) override {}
    bool OnOpenRequest() override;
    bool OnFullListRequest() override { return false; }

private:
    SelectorIdList m_noRecent{};
    SelectorIdList m_noHistory{};
};
