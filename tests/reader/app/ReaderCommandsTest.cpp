// The menu commands: walking the history, bookmarking the current place, naming a verse, and
// the Greek rules' form handing a rule's style to the category style editor.
#include "ReaderAppFixture.h"

#include <string>

#include "PAL/ApplicationLib/ModalFormTesting.h"
#include "PAL/gadgets/TreeListGadget.h"
#include "PAL/system/MemBlock.h"
#include "content/references/LocationRecord.h"
#include "content/userdata/BookmarkCategory.h"
#include "content/userdata/HistoryList.h"
#include "host/sys/Clock.h"
#include "reader/annotations/EditCategoryForm.h"
#include "content/userdata/RibbonList.h"
#include "reader/app/HistoryWriteBack.h"
#include "reader/annotations/NoteEditForm.h"
#include "reader/annotations/NotesListForm.h"
#include "reader/annotations/RibbonListForm.h"
#include "study/morphology/GreekHighlightRuleForm.h"

namespace {

// Commands go by number through RunMenuCommand into a started program, and the result is read from
// the history, the category, the ribbons, the alerts or the forms run. ReplaceHistory comes after
// the start, since it works on the running program's list, and its last verse is the place the
// commands act on. Where a test must see inside a modal form it sets a hook, which records the
// form's id, supplies a result and returns true, so nothing waits for a user.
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
    // The steps build on each other, starting at 62. Next at the newest place and Previous at the
    // oldest leave the current place alone, and the command still returns true.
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
    // The second command finds verse 62 already in the category and adds nothing, so the count
    // stays at 1.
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
    // With this one there are two categories, 0 and 1, so index 7 below is out of range.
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
        // Changes the running program's own preferences, which the command consults, so no new
        // start is needed.
        app.Prefs().currentCategory = c.currentCategory;
        EXPECT_TRUE(app.RunMenuCommand(1208));
        EXPECT_EQ(m_alerts, c.alerts);
    }
}

TEST_F(ReaderCommandsTest, AVerseIsNamedWithTheMainBiblesFullBookNames)
{
    CReaderMainApp& idle = StartWithBlock(nullptr);
    EXPECT_EQ(idle.GetVerseReferenceText(1533), nullptr);  // no Bible open
    // The Bible is installed between two runs, because the start is what opens it.
    Stop();
    InstallBible();
    StorePreferencesNamingBible();
    CReaderMainApp& app = StartWithBlock(nullptr);
    // The small Bible's first book begins at key 1533, so 1534 is its verse 2. The name comes from
    // the module, not from the book usually found at that key.
    char* text = app.GetVerseReferenceText(1534);  // the second verse of the small Bible's first book
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), "First Book 1:2");
    // The text is allocated for the caller, who frees it.
    MemBlockFree(text);
}

}  // namespace

TEST_F(ReaderCommandsTest, ARuleNameInTheGreekRulesFormOpensTheStyleEditor)
{
    // This entry lets command 1103 reach the rules form; when it is not listed the command ends in
    // alert 1044.
    ListEntry(kReaderCreator, 0x47524B72, "\\My Documents\\Orvane\\grkr.pdb");  // 'GRKr'
    CReaderMainApp& app = StartWithBlock(nullptr);
    std::string shownName, ruleName;
    // Starts as 1 so that the 0 expected at the end can only come from the editor.
    u8 nameEditable = 1;
    // The hook is entered again while it is still running: a tap in the rules form opens the
    // editor modally, and that inner call fills shownName. Each id is recorded on entry, so the
    // rules form comes before the editor in m_formsRun.
    SetModalFormHook([&](CPALForm& form, u16* result) {
        m_formsRun.push_back(form.FormID());
        *result = 0;
        if (form.FormID() == kEditCategoryFormID) {
            auto& editor = static_cast<CEditCategoryForm&>(form);
            shownName = editor.m_szName;
            nameEditable = editor.m_bNameEditable;
            *result = kEditCategoryOK;
        } else if (form.FormID() == kGreekRuleFormID) {
            // Names tapped from the top: groups open, until a rule with its own style is reached.
            auto& rules = static_cast<CGreekHighlightRuleForm&>(form);
            // RowCount is asked again on every pass because an opened group adds rows, which the
            // following positions then reach. The loop ends once the inner call has set shownName.
            for (u16 position = 0; position < rules.RowCount() && shownName.empty(); ++position)
                rules.OnTreeTap(position, kTreePartText);
            // Looks for the editor's name among the tree's rows, proving that it was the name of a
            // rule shown there.
            for (u16 row = 0; row < rules.RowCount(); ++row)
                if (rules.Tree().Items()[row].text == shownName)
                    ruleName = shownName;
        }
        return true;
    });
    m_alerts.clear();
    m_formsRun.clear();
    EXPECT_TRUE(app.RunMenuCommand(1103));
    EXPECT_TRUE(m_alerts.empty());
    EXPECT_EQ(m_formsRun, (std::vector<u16>{kGreekRuleFormID, kEditCategoryFormID}));
    // Needed beside the next check, which two empty names would also pass.
    EXPECT_FALSE(shownName.empty());
    EXPECT_EQ(ruleName, shownName);
    EXPECT_EQ(nameEditable, 0);
}

namespace {

// The history as the references file holds it now.
std::vector<u16> StoredHistory()
{
    std::vector<u16> verses;
    // Opened by path and read-only beside the running program, so the answer is what has been
    // written and not the list the program holds in memory.
    DmOpenRef db = DmOpenDatabase(0, "\\My Documents\\Orvane\\VADa ReferencesDatabase.pdb", dmModeReadOnly);
    EXPECT_NE(db, nullptr);
    if (!db)
        return verses;
    {
        // The list has a block of its own so that it is gone before the database it was built on
        // is closed.
        CHistoryList history(db, 0);
        for (LocationRecord* item = history.NextItem(nullptr); item; item = history.NextItem(item))
            verses.push_back(item->Value());
    }
    DmCloseDatabase(db);
    return verses;
}

// History moves reach the file within a minute, without a stop.
TEST_F(ReaderCommandsTest, HistoryMovesAreWrittenBackOnceAMinute)
{
    // Set before the start, so that the program's timing runs on the fake clock from the
    // beginning.
    host::sys::UseFakeClock(1000);
    InstallBible();
    StorePreferencesNamingBible();
    CReaderMainApp& app = StartWithBlock(nullptr);
    // A full interval passes first, so that a write due from the start is over before the history
    // is replaced.
    host::sys::AdvanceFakeClock(kHistoryWriteBackMs);
    // Moving the clock does nothing alone; the queue has to run for the due work to happen.
    RunUntilIdle();
    ReplaceHistory(app, {0, 31, 62});
    host::sys::AdvanceFakeClock(kHistoryWriteBackMs / 2);
    RunUntilIdle();
    EXPECT_NE(StoredHistory(), (std::vector<u16>{0, 31, 62})) << "not before the minute is over";
    // Half an interval and then half plus 10 ms make one interval and 10 ms since the history was
    // replaced, just past the time of the write.
    host::sys::AdvanceFakeClock(kHistoryWriteBackMs / 2 + 10);
    RunUntilIdle();
    // Read before Stop, which would store the history itself and hide a missing timed write.
    EXPECT_EQ(StoredHistory(), (std::vector<u16>{0, 31, 62}));
    Stop();
    // The fake clock outlives the program object, so it is put back for the tests that follow.
    host::sys::ResumeRealClock();
}

}  // namespace

namespace {

// Notes, Edit Note, Ribbon Marks and Add Ribbon Mark reach their forms and the ribbon list.
TEST_F(ReaderCommandsTest, TheNotesAndRibbonCommandsRunTheirForms)
{
    InstallBible();
    StorePreferencesNamingBible();
    CReaderMainApp& app = StartWithBlock(nullptr);
    ReplaceHistory(app, {31});
    // No verse used here has this value, so it would remain if the note form never ran.
    u16 editedVerse = 0xFFFF;
    SetModalFormHook([&](CPALForm& form, u16* result) {
        m_formsRun.push_back(form.FormID());
        // The verse is taken while the form exists, as the hook is the only place where the test
        // can reach it.
        if (form.FormID() == kNoteEditFormID)
            editedVerse = static_cast<CNoteEditForm&>(form).m_nVerseKey;
        *result = 0;
        return true;
    });
    m_formsRun.clear();
    for (u16 command : {1206, 1207, 1305})
        EXPECT_TRUE(app.RunMenuCommand(command));
    EXPECT_EQ(m_formsRun, (std::vector<u16>{kNotesListFormID, kNoteEditFormID, kRibbonListFormID}));
    EXPECT_EQ(editedVerse, 31);
    EXPECT_TRUE(app.RunMenuCommand(1306));
    // The new mark becomes the current ribbon and takes its verse, 31, from the only place in the
    // history.
    const LocationRecord* ribbon = app.GetReferencesDatabase()->GetRibbons()->GetCurrent();
    ASSERT_NE(ribbon, nullptr);
    EXPECT_EQ(ribbon->Value(), 31);
    EXPECT_NE(RibbonIdOf(ribbon), 0u) << "the reading ribbon's id is never given to a mark";
}

}  // namespace
