// Where the reading form puts its panes: the arithmetic over screen sizes, split and single
// view, the toolbar at the top, at the bottom or hidden, and the input panel up; then the real
// form laid out by the application with two Bibles, its pane buttons and popup area.
#include <gtest/gtest.h>

#include "ReadingPanesFixture.h"
#include "host/shell/Shell.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/gadgets/MenuBar.h"
#include "reader/mainform/ReadingLayout.h"

// In PalRect's namespace, where the assertions look for them.
static bool operator==(const PalRect& a, const PalRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

static std::ostream& operator<<(std::ostream& out, const PalRect& r)
{
    return out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

namespace {

TEST(ReadingLayoutTest, PanesSeparatorAndPopupAreaOverScreensToolbarsAndPanel)
{
    struct Case {
        const char* what;
        ReadingLayoutInput in;
        PalRect pane1, pane2, separator, popup;
    };
    const Case cases[] = {
        // 240 x 320 split with no toolbar: two panes of 158 with the line at 160 between them.
        {"portrait split", {240, 320, false, 0, true, true},
         {1, 1, 238, 158}, {1, 161, 238, 158}, {1, 160, 238, 1}, {1, 1, 234, 314}},
        {"portrait single", {240, 320, false, 0, true, false}, {1, 1, 238, 319}, {}, {}, {1, 1, 234, 314}},
        // The toolbar's 16 rows and the two around it go from the height; at the top they
        // also push the panes down.
        {"toolbar at the top", {240, 294, true, 16, true, true},
         {1, 19, 238, 136}, {1, 157, 238, 136}, {1, 156, 238, 1}, {1, 19, 234, 270}},
        {"toolbar at the bottom", {240, 294, true, 16, false, true},
         {1, 1, 238, 136}, {1, 139, 238, 136}, {1, 138, 238, 1}, {1, 1, 234, 270}},
        {"toolbar at the bottom, single", {240, 294, true, 16, false, false},
         {1, 1, 238, 275}, {}, {}, {1, 1, 234, 270}},
        // The input panel takes 80 rows off the extent; an odd remainder is left unused.
        {"panel up, split", {240, 214, false, 0, true, true},
         {1, 1, 238, 105}, {1, 108, 238, 105}, {1, 107, 238, 1}, {1, 1, 234, 208}},
        {"panel up, toolbar at the top", {240, 214, true, 16, true, false},
         {1, 19, 238, 195}, {}, {}, {1, 19, 234, 190}},
        {"landscape split", {320, 214, true, 16, true, true},
         {1, 19, 318, 96}, {1, 117, 318, 96}, {1, 116, 318, 1}, {1, 19, 314, 190}},
        {"square single", {480, 480, false, 0, true, false}, {1, 1, 478, 479}, {}, {}, {1, 1, 474, 474}},
    };
    for (const Case& c : cases) {
        const ReadingLayout out = ComputeReadingLayout(c.in);
        EXPECT_EQ(out.pane1, c.pane1) << c.what;
        EXPECT_EQ(out.pane2, c.pane2) << c.what;
        EXPECT_EQ(out.separator, c.separator) << c.what;
        EXPECT_EQ(out.popupArea, c.popup) << c.what;
    }
}

class ReadingFormLayoutTest : public ReadingPanesFixture {};

TEST_F(ReadingFormLayoutTest, TheFormFollowsTheViewTheToolbarAndTheInputPanel)
{
    InstallTestBibles();
    CReadingForm& form = StartReader();
    ShowChapter(Verse(42, 2, 0));
    i16 width = 0, height = 0;
    WinGetDisplayExtent(&width, &height);
    ReaderPrefs& prefs = m_app->Prefs();

    struct Case {
        const char* what;
        u32 toolbar;
        u32 position;
        u8 singlePane;
        bool panelUp;
    };
    const Case cases[] = {
        {"split, no toolbar", kToolbarHide, kToolbarTop, 0, false},
        {"split, toolbar at the top", kToolbarShow, kToolbarTop, 0, false},
        {"split, toolbar at the bottom", kToolbarShow, kToolbarBottom, 0, false},
        {"single by preference", kToolbarShow, kToolbarTop, 1, false},
        {"split, panel up", kToolbarHide, kToolbarTop, 0, true},
        // Auto show gives way to the panel.
        {"auto toolbar, panel up", kToolbarAutoShow, kToolbarTop, 0, true},
    };
    for (const Case& c : cases) {
        prefs.commandToolbar = c.toolbar;
        prefs.toolbarPosition = c.position;
        prefs.singlePane = c.singlePane;
        ASSERT_TRUE(SHSipPreference(form.GetSafeHwnd(), c.panelUp ? SIP_UP : SIP_DOWN));
        RunUntilIdle();
        Relayout();
        i16 h = 0;
        WinGetDisplayExtent(nullptr, &h);
        EXPECT_EQ(h, c.panelUp ? height - kInputPanelHeight : height) << c.what;
        // What the menu bar leaves of the extent: its last rows are under the bar.
        const i16 usable = BottomAboveMenuBar(form.GetSafeHwnd(), h);
        EXPECT_LT(usable, height) << c.what;
        const bool toolbar = c.toolbar == kToolbarShow;
        const ReadingLayout expected =
            ComputeReadingLayout({width, usable, toolbar, 16, c.position == kToolbarTop, !c.singlePane});
        EXPECT_EQ(form.CommandBar().IsVisible(), toolbar) << c.what;
        EXPECT_EQ(form.Pane1().Bounds(), expected.pane1) << c.what;
        EXPECT_EQ(form.Separator(), expected.separator) << c.what;
        EXPECT_EQ(form.Pane2().IsVisible(), !c.singlePane) << c.what;
        if (!c.singlePane) {
            EXPECT_EQ(form.Pane2().Bounds(), expected.pane2) << c.what;
        }
        if (toolbar) {
            EXPECT_EQ(form.CommandBar().BarRect().y, c.position == kToolbarTop ? 1 : usable - 16) << c.what;
        }
        EXPECT_EQ(form.Popup().PlacementArea(), expected.popupArea) << c.what;
        // Pane 1 offers the second pane only while it is closed; pane 2 offers to close it.
        EXPECT_EQ(form.Pane1().ButtonBar().IsVisible(), c.singlePane == 1) << c.what;
        EXPECT_EQ(form.Pane2().ButtonBar().IsVisible(), c.singlePane == 0) << c.what;
    }
}

TEST_F(ReadingFormLayoutTest, PaneButtonsSitBelowTheFirstScrollBarAndAboveTheSecond)
{
    InstallTestBibles();
    CReadingForm& form = StartReader();
    ShowChapter(Verse(42, 2, 0));
    m_app->Prefs().commandToolbar = kToolbarHide;
    Relayout();
    const PalRect pane2 = form.Pane2().Bounds();
    PalRect button{};
    form.Pane2().ButtonBar().GetBounds(form.GetSafeHwnd(), &button);
    EXPECT_EQ(button, (PalRect{static_cast<i16>(pane2.x + pane2.width - 14), static_cast<i16>(pane2.y + 1), 14, 14}));
    PalRect bar{};
    form.Pane2().GetScrollBarBounds(&bar, kPane2ScrollBarID);
    EXPECT_EQ(bar.y, pane2.y + 16);
    EXPECT_EQ(bar.height, pane2.height - 16);

    m_app->Prefs().singlePane = 1;
    Relayout();
    const PalRect pane1 = form.Pane1().Bounds();
    form.Pane1().ButtonBar().GetBounds(form.GetSafeHwnd(), &button);
    form.Pane1().GetScrollBarBounds(&bar, kPane1ScrollBarID);
    EXPECT_EQ(bar.height, pane1.height - 16);
    EXPECT_EQ(button, (PalRect{bar.x, static_cast<i16>(bar.y + bar.height + 1), 14, 14}));
    EXPECT_EQ(form.Separator().height, 0);
    EXPECT_FALSE(form.Pane2().IsVisible());
}

TEST_F(ReadingFormLayoutTest, WithoutASecondBibleOnePaneTakesTheHeight)
{
    InstallTestBibles(false);
    CReadingForm& form = StartReader();
    ShowChapter(Verse(42, 2, 0));
    m_app->Prefs().commandToolbar = kToolbarHide;
    Relayout();
    i16 width = 0, height = 0;
    WinGetDisplayExtent(&width, &height);
    const i16 usable = BottomAboveMenuBar(form.GetSafeHwnd(), height);
    EXPECT_EQ(form.Pane1().Bounds(), (PalRect{1, 1, static_cast<i16>(width - 2), static_cast<i16>(usable - 1)}));
    EXPECT_EQ(form.Separator().height, 0);
    EXPECT_EQ(form.Pane2().Formatter(), nullptr);
    EXPECT_FALSE(form.Pane1().ButtonBar().IsVisible());
}

}  // namespace
