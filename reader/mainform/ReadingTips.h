// The tips of the toolbar buttons: a region per button and its text in a popup beside it.
#pragma once

#include "PAL/gadgets/HotspotGadget.h"

constexpr u16 kReadingTipsGadgetID = 1013;
constexpr u16 kReadingTipsPopupID = 1012;

class CReadingTips : public CHotspotGadget {
public:
    explicit CReadingTips(CPALForm* form) : CHotspotGadget(form, kReadingTipsGadgetID, kReadingTipsPopupID) {}

    // The regions follow the buttons of the bars; there are none to cover yet.
    void Open() override {}
    void Update() override {}
    void Refresh() {}
};
