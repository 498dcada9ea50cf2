// Tappable rectangles of a form without controls: each region has an id pair, a rectangle
// and a text (a TSTR resource or its own); a pen held on one, or a new user's first tap, posts
// a notification; the text can show as a tip in a popup beside the region and as the
// tooltips of a toolbar's buttons.
#pragma once

#include "PAL/ApplicationLib/FormGadget.h"
#include "PAL/system/GrowArray.h"
#include "PAL/textview/PopupTextWindow.h"

constexpr u16 kHotspotTapSubCode = 1;
constexpr u32 kHotspotNoHoldTest = 2;  // a region kind whose taps skip the tap-and-hold test

struct HotspotRegion {
    u16 id;
    u16 subID;      // for example a button's command
    u16 textID;     // TSTR resource, 0 = none
    PalRect bounds; // form coordinates
    char* dataText; // a text block of the region's own, owned by the gadget; null = none
    u8 firstTapDone;
    u32 kind;
};
static_assert(sizeof(HotspotRegion) == (sizeof(void*) == 8 ? 32 : 28));

// What a hotspot tap notification (gadgetNotifyEvent, sub-code 1) carries.
struct HotspotTap {
    u16 gadgetID;
    u16 subCode;
    i16 x, y;
    u16 regionID;
    u16 regionSubID;
    u8 firstTap;
};
HotspotTap ReadHotspotTap(const PalEvent& event);
bool PostHotspotTap(const HotspotTap& tap);

class CHotspotGadget : public CFormGadget {
public:
    CHotspotGadget(CPALForm* form, u16 gadgetID, u16 popupControlID);
    ~CHotspotGadget() override;

    // The deriving classes place their regions.
    void Open() override = 0;
    void Update() override = 0;
    void Close() override;
    bool PreviewEvent(PalEvent* event) override;

    // The copies own the regions' text blocks from here on.
    bool AddRegions(const HotspotRegion* regions, i32 count);
    bool AddRegionIds(u16 id, u16 subID);
    HotspotRegion* FindRegion(u16 id, u16 subID);
    void FreeRegionText(u16 id, u16 subID);
    void RemoveAllRegions();
    // Shows the region's text beside it, followed by the extra TSTR text as a paragraph
    // in style B when extraTextID is not 0.
    void ShowTip(u16 unused, u16 id, u16 subID, u16 extraTextID);
    // Gives each button of the toolbar the text of the region (id, its command); every
    // button gets a text, an empty one when there is none.
    void SetToolbarTooltips(u16 id, HWND toolbar);
    void EnableTips() { m_tipsEnabled = 1; }
    void DisableTips() { m_tipsEnabled = 0; }
    bool TipsEnabled() const { return m_tipsEnabled != 0; }
    bool LastTapWasFirst() const { return m_lastTapWasFirst != 0; }

    CRegionPopup& Popup() { return m_popup; }
    u32 RegionCount() const { return m_regions.Count(); }
    // The tooltip texts handed to the toolbar, null when none were.
    char16_t* const* Tooltips() const { return m_tooltips; }

protected:
    bool HandlePenDown(u8 tapCount, i16 x, i16 y);
    // HandlePenDown for tips that give a new user's first tap a hint while *hintsShown is below
    // hintLimit, counting every hint shown.
    bool HandlePenDownCountingHints(const PalEvent* event, u16* hintsShown, u16 hintLimit);
    void SetFirstTapMode(u8 on) { m_firstTapMode = on; }

private:
    void FreeTooltips();

    CRegionAdaptor m_area;
    u8 m_firstTapMode = 0;
    u8 m_lastTapWasFirst = 0;
    CRegionPopup m_popup;
    GrowArray<HotspotRegion> m_regions{10};
    char16_t** m_tooltips = nullptr;
    HWND m_tooltipBar{};
    u8 m_tipsEnabled = 1;
};
