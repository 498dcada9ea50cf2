// The tips of the main form's toolbar buttons: a region per button of the menu bar, the
// command toolbar and the two selectors, shown in a popup beside the button on a tap and hold,
// and on the first taps of a new user with a hint on how to open them.
#pragma once

#include "PAL/gadgets/HotspotGadget.h"
#include "content/formatters/SimpleStyleFormatter.h"

class CReadingForm;

constexpr u16 kReadingTipsGadgetID = 1013;
constexpr u16 kReadingTipsPopupID = 1012;
// The hint added below a tip shown on a first tap.
constexpr u16 kReadingTipsHintTextID = 1050;
constexpr u32 kReadingTipRegionCount = 34;

class CReadingTipGadget : public CHotspotGadget {
public:
    explicit CReadingTipGadget(CReadingForm* form);

    void Open() override;
    void Update() override;
    void Draw() override {}
    bool PreviewEvent(PalEvent* event) override;
    bool HandleEvent(PalEvent* event) override;
    // Which buttons show changes with the place, the verse, the selection and the preferences:
    // the regions follow the buttons' rectangles again.
    void RefreshRegions();

private:
    CReadingForm* m_readingForm;
    CSimpleStyleFormatter m_formatter;
};
