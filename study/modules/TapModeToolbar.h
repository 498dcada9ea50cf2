// The tap-mode selector on the main form's menu bar: what a tap on the text marks, with the
// modes used last kept in the preferences.
#pragma once

#include "PAL/gadgets/MenuBarSelector.h"

constexpr u16 kTapModeFirstControlID = 33784;
constexpr u16 kTapModeSecondControlID = 33785;
constexpr u32 kTapModeFirstMenuCommand = 100;

class CStudyHost;

class CTapModeToolbar : public CMenuBarSelector {
public:
    // The recent list and the history live in the preferences (bytes 300 and 308).
    CTapModeToolbar(CPALForm* form, u16 gadgetID, CStudyHost& host);

    void Open() override;

protected:
    UINT ItemLabel(u8 id) const override;
};
