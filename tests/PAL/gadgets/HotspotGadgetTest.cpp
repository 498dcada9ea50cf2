// Hotspots on a form: taps by region with the tap-and-hold test, the region kind that
// skips it and the first-tap mode; tips joined from the region's and an extra text and
// shown in the popup; a toolbar's tooltips, one text for every button.
#include "GadgetTestSupport.h"
#include "PenGadgetForms.h"

#include <memory>
#include <string>

#include "PAL/gadgets/HotspotGadget.h"
#include "PAL/system/MemBlock.h"
#include "host/shell/Shell.h"
#include "host/win/controls/CommandBar.h"

namespace {

using namespace gadget_test;

constexpr u16 kHotspotID = 5180;
constexpr u16 kPopupID = 5181;
// All test regions share this id, so the sub id tells them apart.
constexpr u16 kRegionsID = 1;

// The reader's label toolbar and book list derive from the gadget and place the regions;
// this one gives its popup the whole form to show tips in.
class CTestHotspots : public CHotspotGadget {
public:
    using CHotspotGadget::CHotspotGadget;
    using CHotspotGadget::SetFirstTapMode;
    // Left empty because the tests add the regions themselves, after the form is open.
    void Open() override {}
    // Runs when a relayout update is dispatched, so a test that shows tips has to dispatch one
    // first.
    void Update() override
    {
        const PalRect area{0, 0, 240, 260};
        Popup().SetPlacementBounds(&area);
    }
};

int g_gestures = 0;
bool g_held = false;
// Stands in for the shell's tap-and-hold test: it counts how often it is asked and answers with
// g_held. GN_CONTEXTMENU is the answer for a held pen.
DWORD AnswerGesture(const SHRGINFO&)
{
    ++g_gestures;
    return g_held ? GN_CONTEXTMENU : 0;
}

HotspotRegion Region(u16 subID, PalRect bounds, u16 textID, const char* dataText = nullptr, u32 kind = 0)
{
    HotspotRegion r{};
    r.id = kRegionsID;
    r.subID = subID;
    r.textID = textID;
    r.bounds = bounds;
    // The text goes into a memory block of its own, because the gadget frees region texts in
    // FreeRegionText and Close.
    r.dataText = dataText ? CopyStringBlock(dataText) : nullptr;
    r.kind = kind;
    return r;
}

class HotspotGadgetTest : public GadgetTest {
protected:
    void SetUp() override
    {
        GadgetTest::SetUp();
        // Globals outlive a test, so both are put back before the hook is installed.
        g_gestures = 0;
        g_held = false;
        host::shell::SetGestureHookForTesting(AnswerGesture);
        form = std::make_unique<CTestForm>(IDD_BAR_FORM);
        hotspots = std::make_unique<CTestHotspots>(form.get(), kHotspotID, kPopupID);
        form->Create();
        form->DispatchOpen();
        PumpApp();
        // Region 11 overlaps region 10; 12 skips the hold test; 13 has no text.
        const HotspotRegion regions[] = {
            Region(10, {10, 10, 50, 20}, IDR_TEST_TEXT),
            Region(11, {30, 15, 50, 20}, 0, "Verse"),
            Region(12, {10, 50, 50, 20}, IDR_TEST_TEXT, nullptr, kHotspotNoHoldTest),
            Region(13, {10, 80, 50, 20}, 0),
        };
        ASSERT_TRUE(hotspots->AddRegions(regions, 4));
        // Clears out notifications from the opening, so the first tap starts with an empty queue.
        TakeEvents(gadgetNotifyEvent);
    }
    void TearDown() override
    {
        // The form closes while the hotspots exist, and they go before the form they point to. The
        // hook is removed last, so it still answers during closing.
        form->DispatchClose();
        hotspots.reset();
        form.reset();
        host::shell::SetGestureHookForTesting(nullptr);
        GadgetTest::TearDown();
    }
    bool Tap(i16 x, i16 y)
    {
        PalEvent pen;
        pen.eType = penDownEvent;
        pen.screenX = x;
        pen.screenY = y;
        return form->DispatchEvent(&pen);
    }
    std::string TipText()
    {
        // A popup that has no text yet gives null, which is read as an empty tip.
        const u8* text = hotspots->Popup().GetTextView()->Text();
        return text ? reinterpret_cast<const char*>(text) : "";
    }

    std::unique_ptr<CTestForm> form;
    std::unique_ptr<CTestHotspots> hotspots;
};

TEST_F(HotspotGadgetTest, APenHeldOnARegionIsReportedAndAPlainTapGoesOn)
{
    struct Case {
        const char* what;
        i16 x, y;
        bool held;
        bool reported;
        u16 subID;
        // Bounds are x, y, width, height: region 10 covers x 10 to 60 and y 10 to 30, region 11 x
        // 30 to 80 and y 15 to 35. So 40, 20 lies in both and 70, 30 in region 11 alone. Region 13
        // has no text: the hold is tested, yet nothing is reported.
        int gestures;
    } cases[] = {
        {"a hold", 20, 15, true, true, 10, 1},
        {"the other region alone", 70, 30, true, true, 11, 1},
        {"where they overlap, the first added wins", 40, 20, true, true, 10, 1},
        {"a plain tap goes on to what lies under it", 20, 15, false, false, 0, 1},
        {"a region of kind 2 never asks", 20, 55, false, true, 12, 0},
        {"a region without a text", 20, 85, true, false, 0, 1},
        {"no region", 200, 200, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_gestures = 0;
        g_held = c.held;
        Tap(c.x, c.y);
        const std::vector<PalEvent> notes = TakeEvents(gadgetNotifyEvent);
        EXPECT_EQ(g_gestures, c.gestures);
        // An assertion, since notes[0] is read below.
        ASSERT_EQ(notes.size(), c.reported ? 1u : 0u);
        if (!c.reported)
            continue;
        const HotspotTap tap = ReadHotspotTap(notes[0]);
        EXPECT_EQ(tap.gadgetID, kHotspotID);
        EXPECT_EQ(tap.subCode, kHotspotTapSubCode);
        EXPECT_EQ(tap.x, c.x);
        EXPECT_EQ(tap.y, c.y);
        EXPECT_EQ(tap.regionID, kRegionsID);
        EXPECT_EQ(tap.regionSubID, c.subID);
        EXPECT_EQ(tap.firstTap, 0);
    }
    EXPECT_FALSE(hotspots->LastTapWasFirst());
}

TEST_F(HotspotGadgetTest, InFirstTapModeTheFirstTapSkipsTheHoldTest)
{
    hotspots->SetFirstTapMode(1);
    // A held pen would be reported either way; the gesture count of 0 is what proves that the test
    // was skipped.
    g_held = true;
    EXPECT_TRUE(Tap(20, 15));
    EXPECT_EQ(g_gestures, 0);
    EXPECT_TRUE(hotspots->LastTapWasFirst());
    std::vector<PalEvent> notes = TakeEvents(gadgetNotifyEvent);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(ReadHotspotTap(notes[0]).firstTap, 1);

    g_held = false;
    EXPECT_FALSE(Tap(20, 15)) << "the second tap is tested, and it was a plain tap";
    EXPECT_EQ(g_gestures, 1);
    g_held = true;
    EXPECT_TRUE(Tap(20, 15));
    EXPECT_FALSE(hotspots->LastTapWasFirst());
    notes = TakeEvents(gadgetNotifyEvent);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(ReadHotspotTap(notes[0]).firstTap, 0);
    EXPECT_EQ(hotspots->FindRegion(kRegionsID, 10)->firstTapDone, 1);
    // The first tap is remembered for each region: after three taps on region 10, region 11 still
    // has its own to come.
    EXPECT_EQ(hotspots->FindRegion(kRegionsID, 11)->firstTapDone, 0);
}

TEST_F(HotspotGadgetTest, ATipJoinsTheRegionsTextAndTheExtraText)
{
    // Calls Update, which gives the popup its placement area before the first tip.
    form->DispatchUpdate(frmRelayoutUpdateCode);
    struct Case {
        const char* what;
        u16 subID;
        u16 extra;
        bool shown;
        // The extra text can stand alone or follow the region's. A missing extra text is left out,
        // while an unknown region shows nothing even when an extra text is given.
        std::string text;
    } cases[] = {
        {"the region's TSTR text", 10, 0, true, "Chapter"},
        {"with an extra text as a new paragraph in style B", 10, IDR_EXTRA_TEXT, true,
         "Chapter$\x0C$BTap to choose$<"},
        {"the region's own text", 11, 0, true, "Verse"},
        {"no region text: the extra text alone", 13, IDR_EXTRA_TEXT, true, "$BTap to choose$<"},
        {"no text at all", 13, 0, false, ""},
        {"a missing extra text", 10, 4242, true, "Chapter"},
        {"no such region", 99, IDR_EXTRA_TEXT, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hotspots->ShowTip(0, kRegionsID, c.subID, c.extra);
        EXPECT_EQ(hotspots->Popup().IsVisible(), c.shown);
        EXPECT_EQ(TipText(), c.text);
    }
    hotspots->FreeRegionText(kRegionsID, 11);
    // With its text freed and no extra text, region 11 has nothing to show, and the popup left
    // from an earlier case must be hidden.
    hotspots->ShowTip(0, kRegionsID, 11, 0);
    EXPECT_FALSE(hotspots->Popup().IsVisible());
}

TEST_F(HotspotGadgetTest, EveryToolbarButtonGetsATooltipText)
{
    HWND toolbar = CreateWindowExW(0, kCommandBarClass, u"", WS_CHILD | WS_VISIBLE, 0, 240, 240, 26, form->m_hWnd,
                                   HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(IsWindow(toolbar));
    TBBUTTON buttons[3];
    const int commands[3] = {10, 11, 77};  // with a TSTR text, with its own text only, without a region
    for (int i = 0; i < 3; ++i) {
        buttons[i].iBitmap = -2;
        // The command id is matched with a region's sub id: 10 and 11 exist, 77 does not.
        buttons[i].idCommand = commands[i];
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].iString = -1;
    }
    SendMessageW(toolbar, TB_ADDBUTTONS, 3, reinterpret_cast<LPARAM>(buttons));
    hotspots->SetToolbarTooltips(kRegionsID, toolbar);
    char16_t* const* tips = hotspots->Tooltips();
    ASSERT_NE(tips, nullptr);
    // One pointer for every button, so the array can be indexed by button position; none of them
    // may be null.
    ASSERT_EQ(MemBlockSize(tips), 3 * sizeof(char16_t*));
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(tips[i], nullptr) << i;
    EXPECT_EQ(std::u16string(tips[0]), u"Chapter");
    // Region 11 has "Verse" as its own text, but tooltips use the text resource alone, so this
    // button gets an empty string, as does the one without a region.
    EXPECT_EQ(std::u16string(tips[1]), u"");
    EXPECT_EQ(std::u16string(tips[2]), u"");

    hotspots->Close();
    EXPECT_EQ(hotspots->Tooltips(), nullptr);
    EXPECT_EQ(hotspots->FindRegion(kRegionsID, 11)->dataText, nullptr) << "the region texts go with the form";
    DestroyWindow(toolbar);
}

}  // namespace
