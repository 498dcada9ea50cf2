// The tips of the reading form's toolbar buttons over the started program: a pen down on a
// button of each bar with hints left and with none, the tap and hold, a hidden button, the tap
// on a tip that closes it, and the menu bar's system tooltips.
#include "LinkTapFixture.h"

#include <cstring>
#include <string>

#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/gadgets/ButtonBarGadget.h"
#include "PAL/system/NarrowText.h"
#include "PAL/system/ResourceAccess.h"
#include "PAL/system/MemBlock.h"
#include "PAL/textview/TextView.h"
#include "host/shell/Shell.h"
#include "host/win/controls/CommandBar.h"
#include "reader/mainform/ReadingFormCommandIds.h"

namespace {

bool g_held = false;
DWORD AnswerGesture(const SHRGINFO&) { return g_held ? GN_CONTEXTMENU : 0; }

std::string Resource(u16 id)
{
    char* text = LoadStringResource(id);
    std::string s = text ? text : "";
    MemBlockFree(text);
    return s;
}

// The view marks the style letters it has read in place, so a tip with the hint is known by its
// text, the paragraph break and the hint's words.
bool IsTipWithHint(const std::string& shown, u16 tipID)
{
    const std::string start = Resource(tipID) + "$\x0C$";
    return shown.compare(0, start.size(), start) == 0 && shown.find(Resource(1050)) != std::string::npos;
}

PalRect Middle(const PalRect& r) { return PalRect{static_cast<i16>(r.x + r.width / 2), static_cast<i16>(r.y + r.height / 2), 0, 0}; }

class ReadingTipsTest : public LinkTapFixture {
protected:
    static constexpr u16 kNavBookCommand = 57446;
    static constexpr u16 kShownButtons[] = {kCopyActiveVerseCommand, 1203};
    static constexpr u16 kHiddenButton = 1204;

    void SetUp() override
    {
        LinkTapFixture::SetUp();
        g_held = false;
        host::shell::SetGestureHookForTesting(AnswerGesture);
    }
    void TearDown() override
    {
        host::shell::SetGestureHookForTesting(nullptr);
        LinkTapFixture::TearDown();
    }

    // The program shows its command toolbar with two buttons and a hidden third, and the book
    // label on its menu bar; the tips follow them after a relayout.
    CReadingForm& StartWithButtons()
    {
        CReadingForm& form = StartReader();
        m_app->Prefs().commandToolbar = kToolbarShow;
        CReadingCommandBar& bar = form.CommandBar();
        for (u16 command : {kShownButtons[0], kShownButtons[1], kHiddenButton}) {
            if (bar.FindButton(command))
                continue;
            ButtonRecord button{};
            button.commandID = command;
            std::strcpy(button.text, "Btn");
            button.flags = command == kHiddenButton ? kButtonHidden : 0;
            EXPECT_TRUE(bar.AddButtons(1, &button, 0));
        }
        if (bar.FindButton(kHiddenButton))
            bar.FindButton(kHiddenButton)->flags |= kButtonHidden;
        PalRect shown{};
        form.NavigationBar().GetButtonRect(&shown, kNavBookCommand);
        ButtonRecord label{};
        label.commandID = kNavBookCommand;
        std::strcpy(label.text, "John");
        if (shown.width == 0)
            form.NavigationBar().AddButtons(1, &label);
        FrmUpdateForm(kReadingFormID, frmRelayoutUpdateCode);
        EXPECT_GE(RunUntilIdle(), 0);
        return form;
    }

    // A pen down dispatched to the form at the point, then the program run; whether the
    // pen down was taken before it reached the buttons.
    bool PenDown(CReadingForm& form, PalRect at)
    {
        PalEvent event;
        event.eType = penDownEvent;
        event.penDown = 1;
        event.tapCount = 1;
        event.screenX = at.x;
        event.screenY = at.y;
        const bool taken = form.Tips().PreviewEvent(&event);
        EXPECT_GE(RunUntilIdle(), 0);
        return taken;
    }

    std::string TipText(CReadingForm& form)
    {
        CTextView* view = form.Tips().Popup().GetTextView();
        return form.Tips().Popup().IsVisible() && view->Text() ? reinterpret_cast<const char*>(view->Text()) : "";
    }

    PalRect ButtonMiddle(CReadingForm& form, u16 command)
    {
        PalRect bounds{};
        form.CommandBar().GetButtonBounds(&bounds, command);
        EXPECT_GT(bounds.width, 0) << command;
        return Middle(bounds);
    }
};

TEST_F(ReadingTipsTest, TheRegionsStandInTableOrderAndTheMenuBarCarriesTheTipsAsTooltips)
{
    CReadingForm& form = StartWithButtons();
    CReadingTipGadget& tips = form.Tips();
    EXPECT_EQ(tips.RegionCount(), kReadingTipRegionCount);
    struct Case {
        u16 id, subID, textID;
    } cases[] = {
        {1001, 57444, 1062}, {1001, 57460, 1077}, {1001, 1001, 1061}, {1011, 57445, 1052}, {1011, 34764, 1083},
        {1011, 1208, 1078},  {1011, 1011, 1051},  {33782, 33784, 1079}, {33786, 33789, 1082},
    };
    for (const Case& c : cases) {
        const HotspotRegion* region = tips.FindRegion(c.id, c.subID);
        ASSERT_NE(region, nullptr) << c.subID;
        EXPECT_EQ(region->textID, c.textID) << c.subID;
    }
    EXPECT_EQ(Resource(1061), "\xD6");
    EXPECT_EQ(Resource(1079), "");  // the selectors' tips have no text

    // Every menu-bar button has a tooltip, the label's own text and the rest empty.
    HWND bar = form.NavigationBar().GetSafeHwnd();
    ASSERT_TRUE(IsWindow(bar));
    ASSERT_NE(tips.Tooltips(), nullptr);
    const auto count = static_cast<u32>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    bool labelSeen = false;
    for (u32 i = 0; i < count; ++i) {
        TBBUTTON button;
        SendMessageW(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        const std::u16string tip = tips.Tooltips()[i];
        if (button.idCommand == kNavBookCommand) {
            labelSeen = true;
            EXPECT_EQ(tip, WidenText(Resource(1063).c_str()));
        } else if (!tips.FindRegion(1001, static_cast<u16>(button.idCommand))) {
            EXPECT_EQ(tip, u"");
        }
    }
    EXPECT_TRUE(labelSeen);
}

TEST_F(ReadingTipsTest, AFirstTapShowsTheTipWithTheHintUntilTheHintsAreSpent)
{
    CReadingForm& form = StartWithButtons();
    ReaderPrefs& prefs = m_app->Prefs();
    prefs.tipHintLimit = 3;
    prefs.tipHintsShown = 1;

    // A fresh button, hints left: the tip and the hint at once, the button does not act.
    const PalRect copy = ButtonMiddle(form, kCopyActiveVerseCommand);
    EXPECT_TRUE(PenDown(form, copy));
    EXPECT_TRUE(IsTipWithHint(TipText(form), 1060)) << TipText(form);
    EXPECT_EQ(prefs.tipHintsShown, 2);

    // The same button again: its first tap is spent, a plain tap goes on to the button.
    form.Tips().Popup().Hide();
    EXPECT_FALSE(PenDown(form, copy));
    EXPECT_EQ(TipText(form), "");
    EXPECT_EQ(prefs.tipHintsShown, 2);

    // The last hint on a second button, then none: a third fresh tap acts at once.
    EXPECT_TRUE(PenDown(form, ButtonMiddle(form, 1203)));
    EXPECT_TRUE(IsTipWithHint(TipText(form), 1056)) << TipText(form);
    EXPECT_EQ(prefs.tipHintsShown, 3);
    form.Tips().Popup().Hide();

    // A stored limit of 0: even a region never tapped takes a plain tap as a tap.
    prefs.tipHintLimit = 0;
    prefs.tipHintsShown = 0;
    const PalRect band = form.CommandBar().BarRect();
    EXPECT_FALSE(PenDown(form, PalRect{static_cast<i16>(band.x + band.width - 3), static_cast<i16>(band.y + band.height / 2), 0, 0}));
    EXPECT_EQ(TipText(form), "");
    EXPECT_EQ(prefs.tipHintsShown, 0);
}

TEST_F(ReadingTipsTest, TapAndHoldShowsTheTipAloneAndATapOnTheTipClosesIt)
{
    CReadingForm& form = StartWithButtons();
    m_app->Prefs().tipHintsShown = m_app->Prefs().tipHintLimit;
    g_held = true;
    EXPECT_TRUE(PenDown(form, ButtonMiddle(form, kCopyActiveVerseCommand)));
    EXPECT_EQ(TipText(form), Resource(1060));

    // Held on the bar between its buttons: the whole bar's tip.
    const PalRect band = form.CommandBar().BarRect();
    EXPECT_TRUE(PenDown(form, PalRect{static_cast<i16>(band.x + band.width - 3), static_cast<i16>(band.y + band.height / 2), 0, 0}));
    EXPECT_EQ(TipText(form), Resource(1051));

    // A tap on the tip's text is the tip view's tap event: it closes the tip.
    PalEvent tap = MakeTextViewTapEvent({kReadingTipsPopupID, 0, 0});
    EXPECT_TRUE(form.Tips().HandleEvent(&tap));
    EXPECT_FALSE(form.Tips().Popup().IsVisible());
    EXPECT_EQ(form.Tips().Popup().GetTextView()->Text(), nullptr);
}

TEST_F(ReadingTipsTest, AHiddenButtonOrAHiddenToolbarHasNoRegionToBeFoundIn)
{
    CReadingForm& form = StartWithButtons();
    m_app->Prefs().tipHintLimit = 3;
    m_app->Prefs().tipHintsShown = 0;
    // A hidden button, and the selectors' parts, which stand on the menu bar and not on the form.
    const std::pair<u16, u16> placeless[] = {{kReadingCommandBarID, kHiddenButton}, {33782, 33784}, {33782, 33785},
                                             {33786, 33788}, {33786, 33789}};
    for (const auto& [bar, part] : placeless) {
        const HotspotRegion* region = form.Tips().FindRegion(bar, part);
        ASSERT_NE(region, nullptr) << part;
        EXPECT_EQ(region->bounds.width, 0) << part;
        EXPECT_EQ(region->bounds.height, 0) << part;
    }
    // So a fresh user's tap in the form's corner is the text's, not a hint's.
    EXPECT_FALSE(PenDown(form, PalRect{3, 3, 0, 0}));
    EXPECT_EQ(m_app->Prefs().tipHintsShown, 0);

    // With the toolbar hidden, nothing where its buttons stood shows a tip.
    const PalRect copy = ButtonMiddle(form, kCopyActiveVerseCommand);
    m_app->Prefs().commandToolbar = kToolbarHide;
    FrmUpdateForm(kReadingFormID, frmRelayoutUpdateCode);
    EXPECT_GE(RunUntilIdle(), 0);
    EXPECT_FALSE(PenDown(form, copy));
    EXPECT_FALSE(form.Tips().Popup().IsVisible());
    EXPECT_EQ(m_app->Prefs().tipHintsShown, 0);
}

}  // namespace
