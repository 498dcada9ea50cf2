// The commentary-level selector on the main form's menu bar. This version opens no
// commentary, so no level is ever offered.
#pragma once

#include "PAL/gadgets/MenuBarSelector.h"

constexpr u16 kCommentaryFirstControlID = 33788;
constexpr u16 kCommentarySecondControlID = 33789;
constexpr u32 kCommentaryFirstMenuCommand = 110;

class CCommentaryToolbar : public CMenuBarListSelector {
public:
    CCommentaryToolbar(CPALForm* form, u16 gadgetID)
        : CMenuBarListSelector(form, gadgetID, kCommentaryFirstControlID, kCommentarySecondControlID,
                               kCommentaryFirstMenuCommand)
    {
    }

    // Enables the levels the open commentaries have for the current verse.
    void UpdateButtons() {}
};
