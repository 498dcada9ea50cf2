// The reading form's display switches and the commands beside them: the Strong's switch's
// memory of the shown mode, the cross-reference switch spread as a preference change, Backspace,
// the Bible-name button and the commands that leave for the concordance and the explorer.
#include <gtest/gtest.h>

#include "LinkTapFixture.h"
#include "PostedEvents.h"
#include "host/win/WinUser.h"
#include "reader/mainform/ReadingFormCommandIds.h"
#include "reader/mainform/StrongsSwitch.h"

namespace {

TEST(StrongsSwitchTest, HidingRemembersTheShownModeAndShowingBringsItBack)
{
    struct Case {
        const char* what;
        u32 mode, remembered;
        u32 after, rememberedAfter;
    } cases[] = {
        {"numbers hidden", kStrongsNumbers, kStrongsMarksOnly, kStrongsHidden, kStrongsNumbers},
        {"marks hidden", kStrongsMarksOnly, kStrongsNumbers, kStrongsHidden, kStrongsMarksOnly},
        {"shown again as marks", kStrongsHidden, kStrongsMarksOnly, kStrongsMarksOnly, kStrongsMarksOnly},
        // At program start the memory holds numbers.
        {"hidden at start", kStrongsHidden, kStrongsNumbers, kStrongsNumbers, kStrongsNumbers},
        // A stored value that is no mode counts as hidden; a memory that is no shown mode
        // shows numbers.
        {"no mode", 9, kStrongsMarksOnly, kStrongsMarksOnly, kStrongsMarksOnly},
        {"no shown mode remembered", kStrongsHidden, kStrongsHidden, kStrongsNumbers, kStrongsNumbers},
    };
    for (const Case& c : cases) {
        u32 remembered = c.remembered;
        EXPECT_EQ(SwitchStrongsMode(c.mode, &remembered), c.after) << c.what;
        EXPECT_EQ(remembered, c.rememberedAfter) << c.what;
    }
    // Marks only, switched twice: hidden, then marks only again, even when something else
    // hid them in between.
    u32 remembered = kStrongsNumbers;
    u32 mode = SwitchStrongsMode(kStrongsMarksOnly, &remembered);
    EXPECT_EQ(SwitchStrongsMode(mode, &remembered), kStrongsMarksOnly);
    EXPECT_EQ(SwitchStrongsMode(kStrongsHidden, &remembered), kStrongsMarksOnly);
}

class ReadingTogglesTest : public LinkTapFixture {
protected:
    void RunCommand(u16 command)
    {
        PostMenuCommand(command);
        EXPECT_GE(RunUntilIdle(), 0);
    }
};

TEST_F(ReadingTogglesTest, TheCrossReferenceSwitchReopensTheBiblesAndShowsThePlaceAgain)
{
    StartReader();
    m_app->GoToChapterOf(Verse(1, 1, 4));
    RunUntilIdle();
    RunCommand(kCmdCrossReferences);
    EXPECT_EQ(m_app->Prefs().display.showCrossReferences, 0);
    EXPECT_TRUE(m_app->GetMainBible()->IsTextOpen());
    EXPECT_TRUE(m_app->GetMainBible()->IsCompanionOpen());
    EXPECT_EQ(m_app->GetCurrentVerse(), Verse(1, 1, 4));
    EXPECT_TRUE(m_form->Pane1().HasText());
}

TEST_F(ReadingTogglesTest, BackspaceStepsBackThroughTheHistory)
{
    StartReader();
    m_app->GoToChapterOf(Verse(1, 3, 1));
    RunUntilIdle();
    const u32 count = HistoryCount();
    PressKey(VK_BACK);
    EXPECT_EQ(m_app->GetCurrentVerse(), Verse(1, 1, 1));
    EXPECT_EQ(HistoryCount(), count) << "a step back pushed a place";
}

TEST_F(ReadingTogglesTest, TheBibleButtonAndTheModeCommands)
{
    StartReader();
    RunCommand(kNavChooseBible);
    EXPECT_EQ(m_formsRun, std::vector<u16>{1100}) << "Activate Books did not open";
    // Without the sibling programs each mode command says so and the reader stays.
    m_alerts.clear();
    RunCommand(kSearchCommand);
    RunCommand(kExploreCommand);
    EXPECT_EQ(m_alerts, (std::vector<u16>{1009, 1028}));
    EXPECT_EQ(m_app->Mode(), u32(kProductReader));
    InstallSibling(1);
    RunCommand(kSearchCommand);
    EXPECT_EQ(m_app->Mode(), u32(kProductConcordance));
    EXPECT_EQ(m_app->Prefs().selection.bible, kBibleType) << "the selection was not saved";
}

}  // namespace
