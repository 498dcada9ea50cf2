// The menu commands that need no form: walking the history, bookmarking the current place
// and naming a verse.
#include "ReaderAppFixture.h"

#include <string>

#include "PAL/system/MemBlock.h"
#include "content/references/LocationRecord.h"
#include "content/userdata/BookmarkCategory.h"
#include "content/userdata/HistoryList.h"

namespace {

constexpr u16 kPrevious = 1201;
constexpr u16 kNext = 1202;
constexpr u16 kAddToBookmarks = 1204;

class ReaderCommandsTest : public ReaderAppFixture {};

TEST_F(ReaderCommandsTest, PreviousAndNextWalkTheHistoryAndStopAtItsEnds)
{
    InstallBible();
    StorePreferencesNamingBible();
    CReaderMainApp& app = StartWithBlock(nullptr);
    CHistoryList* history = ReplaceHistory(app, {0, 31, 62});
    struct Step {
        u16 command;
        u16 currentAfter;
    } steps[] = {
        {kNext, 62}, {kPrevious, 31}, {kPrevious, 0}, {kPrevious, 0}, {kNext, 31}, {kNext, 62}, {kNext, 62},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        EXPECT_TRUE(app.RunMenuCommand(step.command));
        ASSERT_NE(history->GetCurrent(), nullptr);
        EXPECT_EQ(history->GetCurrent()->Value(), step.currentAfter);
    }
    EXPECT_EQ(history->ItemCount(), 3);  // walking pushes nothing
}

TEST_F(ReaderCommandsTest, AddToBookmarksStoresThePlaceOnceInTheCurrentCategory)
{
    InstallBible();
    StorePreferencesNamingBible();
    CReaderMainApp& app = StartWithBlock(nullptr);
    ReplaceHistory(app, {0, 31, 62});
    CBookmarkCategory* general = app.GetReferencesDatabase()->GetCategory(0);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->ItemCount(), 0);
    EXPECT_TRUE(app.RunMenuCommand(kAddToBookmarks));
    EXPECT_TRUE(app.RunMenuCommand(kAddToBookmarks));
    EXPECT_EQ(general->ItemCount(), 1);
    const LocationRecord* bookmark = general->NextItem(nullptr);
    ASSERT_NE(bookmark, nullptr);
    EXPECT_EQ(bookmark->Kind(), 1);
    EXPECT_EQ(bookmark->Value(), 62);
}

TEST_F(ReaderCommandsTest, TheGeneralCategoryIsNotEdited)
{
    CReaderMainApp& app = StartWithBlock(nullptr);
    CategoryHeader header = app.GetReferencesDatabase()->GetCategory(0)->GetHeader();
    ASSERT_EQ(app.GetReferencesDatabase()->AddCategory("Promises", &header), 0);
    // Another category runs form 3200 modally: the annotation tests take that case.
    struct Case {
        u16 currentCategory;
        std::vector<u16> alerts;
    } cases[] = {
        {0, {1033}},
        {7, {1033}},  // beyond the categories stands for "General"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentCategory);
        m_alerts.clear();
        app.Prefs().currentCategory = c.currentCategory;
        EXPECT_TRUE(app.RunMenuCommand(1208));
        EXPECT_EQ(m_alerts, c.alerts);
    }
}

TEST_F(ReaderCommandsTest, AVerseIsNamedWithTheMainBiblesFullBookNames)
{
    CReaderMainApp& idle = StartWithBlock(nullptr);
    EXPECT_EQ(idle.GetVerseReferenceText(1533), nullptr);  // no Bible open
    Stop();
    InstallBible();
    StorePreferencesNamingBible();
    CReaderMainApp& app = StartWithBlock(nullptr);
    char* text = app.GetVerseReferenceText(1534);  // the second verse of the small Bible's first book
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), "First Book 1:2");
    MemBlockFree(text);
}

}  // namespace
