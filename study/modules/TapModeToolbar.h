// The tap-mode selector on the main form's menu bar. This version lists no items yet.
#pragma once

#include "PAL/gadgets/MenuBarSelector.h"

constexpr u16 kTapModeFirstControlID = 33784;
constexpr u16 kTapModeSecondControlID = 33785;
constexpr u32 kTapModeFirstMenuCommand = 100;

class CTapModeToolbar : public CMenuBarListSelector {
public:
    CTapModeToolbar(CPALForm* form, u16 gadgetID)
        : CMenuBarListSelector(form, gadgetID, kTapModeFirstControlID, kTapModeSecondControlID,
                               kTapModeFirstMenuCommand)
    {
    }
};
