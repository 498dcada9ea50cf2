// Add To Bookmarks in every tap mode, over a KJV module and a references database whose file
// is read back after each command.
#include <cstring>

#include "../navigation/TestBible.h"
#include "AnnotationTest.h"
#include "content/references/PackedReference.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/ReferencesDatabase.h"
#include "reader/annotations/AnnotationCommands.h"
#include "reader/annotations/ChooseCategoryForm.h"
#include "reader/annotations/SortBookmarksForm.h"

namespace {

// Runs AddToBookmarksCommand against a scripted selection and a prepared history, then reads the
// references file back to see what was stored. The tap mode decides the source and the target:
// with no mode set the history's place goes to "General", modes 1 and 2 put the highlight into the
// current category, and mode 4 lets a chooser pick the category. FakeSelection stands for the text
// view, and the fixture registers it as highlight source after the Bible is installed. Books,
// chapters and verses count from zero here, so John is 42.
constexpr u16 kJohn = 42;

// A selection whose positions are verse * 1000 + offset.
class FakeSelection : public CHighlightSource {
public:
    void GetSelection(u16* s, u16* e) override { *s = start, *e = end; }
    // Splits a position by division and remainder: with start 7 and end 2003 the range runs from
    // verse base, offset 7, to verse base + 2, offset 3. It succeeds for an empty selection too,
    // so refusing one is left to the command.
    bool MapSelection(u16 s, u16 e, BookmarkRange* range) override
    {
        *range = BookmarkRange{static_cast<u16>(base + s / 1000), static_cast<u16>(s % 1000),
                               static_cast<u16>(base + e / 1000), static_cast<u16>(e % 1000)};
        return true;
    }
    // Zeroes both ends, so a test that runs the command again has to set them anew; the count
    // shows how often the command cleared the selection.
    void ClearSelection() override { start = end = 0, ++cleared; }
    u16 base = 0;
    u16 start = 0, end = 0;
    int cleared = 0;
};

class AddToBookmarksTest : public AnnotationTest {
protected:
    void SetUp() override
    {
        AnnotationTest::SetUp();
        InstallTestBible(*app, root);
        // The versification comes with the test Bible, so the index can be looked up only after
        // the installation.
        john3 = app->GetVersification()->VerseIndex(kJohn, 2, 15);  // John 3:16
        selection.base = john3;
        SetHighlightSource(&selection);
    }
    void TearDown() override
    {
        // The source is a member of this fixture and goes away with it, so it is withdrawn first.
        SetHighlightSource(nullptr);
        AnnotationTest::TearDown();
    }
    void Push(u16 kind, u16 verse, const std::vector<u8>& data = {})
    {
        // Empty data is passed as length 0 with a null pointer.
        LocationRecord* item = LocationRecord::Create(kind, verse, static_cast<u16>(data.size()),
                                                      data.empty() ? nullptr : data.data(), "");
        Refs().GetHistory()->Push(item);
        LocationRecord::Free(item);
    }
    // Runs the command with a watchdog, for the modes that run the chooser.
    void RunCommand(std::vector<std::function<void()>> steps = {})
    {
        // Any form of another id: the steps find the chooser by its id.
        CSortBookmarksForm watchdogOwner(*app);
        RunSteps(watchdogOwner, std::move(steps), [&] { AddToBookmarksCommand(*app); });
    }
    u16 john3 = 0;
    FakeSelection selection;
};

TEST_F(AddToBookmarksTest, TapModeOffKeepsTheHistoryPlaceOnceAsAVersePassage)
{
    u8 unit[3];
    WriteEndUnit(unit, 1234);
    const std::vector<u8> list(unit, unit + 3);
    struct Case {
        u16 kind;
        std::vector<u8> data;
        bool kept;
    };
    // 1 as it is, 2 and 24 as their verse, 9 as its reference list, 4 (a footnote) not at all.
    const std::vector<Case> cases = {{1, list, true}, {2, {}, true}, {24, {}, true}, {9, list, true}, {4, {}, false}};
    // Counts the records "General" should hold after each case: 1, 2, 3, 4 and, as the footnote is
    // not kept, still 4.
    size_t expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A value of its own for each kind (1001, 1002, 1024, 1009, 1004), so a record counts as
        // identical just to the one its own case stored.
        Push(c.kind, static_cast<u16>(1000 + c.kind), c.data);
        AddToBookmarksCommand(*app);
        AddToBookmarksCommand(*app);  // an identical record is not stored twice
        expected += c.kept ? 1 : 0;
        const std::vector<StoredRecord> stored = Stored();
        // Stops the test on a mismatch, since back() below needs at least one stored item.
        ASSERT_EQ(stored[0].kinds.size(), expected);
        if (c.kept) {
            EXPECT_EQ(stored[0].kinds.back(), kLocationBiblePosition);
        }
    }
    // The first item came from the kind 1 case, so it must carry that case's three bytes
    // unchanged.
    LocationRecord* passage = Refs().GetCategory(0)->NextItem(nullptr);
    EXPECT_EQ(passage->DataLength(), 3);
    EXPECT_EQ(std::memcmp(passage->Data(), unit, 3), 0);
}

TEST_F(AddToBookmarksTest, AHighlightBindsAnUnboundCategoryAfterAskingAndCarriesItsRange)
{
    const u16 notes = AddCategory("Notes");
    AddRange(notes, 10, "an older highlight");
    app->Prefs().currentCategory = notes;
    app->SetTapMode(2);
    AnswerAlerts(0);
    // Offset 7 of John 3:16 to offset 3 two verses on, which gives the title "John 3:16-18".
    selection.start = 0 * 1000 + 7;
    selection.end = 2 * 1000 + 3;
    RunCommand();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("\"Notes\" category specific for the KJV Bible"), std::string::npos) << alerts[0];
    const std::vector<StoredRecord> stored = Stored();
    EXPECT_EQ(stored[notes].name, "Notes - KJV");
    // The unary plus hands EXPECT_EQ a plain value instead of a reference to the header's field.
    EXPECT_EQ(+stored[notes].header.bibleType, kTestBibleType);
    ASSERT_EQ(stored[notes].texts.size(), 2u);
    EXPECT_EQ(stored[notes].texts[1], "John 3:16-18");
    CBookmarkCategory* record = Refs().GetCategory(notes);
    // The older highlight is the first item, so the new one, appended behind it, is the second.
    const BookmarkRange range = record->NextItem(record->NextItem(nullptr))->Range();
    EXPECT_EQ(range.startVerse, john3);
    EXPECT_EQ(range.startOffset, 7);
    EXPECT_EQ(range.endVerse, john3 + 2);
    EXPECT_EQ(range.endOffset, 3);
    EXPECT_EQ(selection.cleared, 1);

    // Bound now: the next highlight asks nothing.
    alerts.clear();
    // Five verses after 3:16 is 3:21, and a range within one verse gets a title without a dash.
    selection.start = 5 * 1000;
    selection.end = 5 * 1000 + 9;
    RunCommand();
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(Stored()[notes].texts.back(), "John 3:21");
}

TEST_F(AddToBookmarksTest, AHighlightIntoGeneralLeavesItTheCategoryOfEveryBible)
{
    AddRange(0, 10, "an older highlight");
    app->Prefs().currentCategory = 0;
    app->SetTapMode(2);
    AnswerAlerts(0);
    selection.start = 1000;
    selection.end = 1004;
    RunCommand();
    // The message is evaluated only when the check fails, so alerts[0] is not touched while the
    // list is empty.
    EXPECT_TRUE(alerts.empty()) << alerts[0];
    const std::vector<StoredRecord> stored = Stored();
    EXPECT_EQ(stored[0].name, "General");
    EXPECT_EQ(+stored[0].header.bibleType, 0u);
    ASSERT_EQ(stored[0].texts.size(), 2u);
    EXPECT_EQ(stored[0].texts[1], "John 3:17");
}

TEST_F(AddToBookmarksTest, RefusingTheBindingOrAnEmptySelectionAddsNothing)
{
    const u16 notes = AddCategory("Notes");
    AddRange(notes, 10, "an older highlight");
    app->Prefs().currentCategory = notes;
    app->SetTapMode(1);
    // Button 1 refuses the binding: the category must keep its name and its single item. Button 0,
    // set further down, accepts.
    AnswerAlerts(1);
    selection.start = 1000;
    selection.end = 1004;
    RunCommand();
    EXPECT_EQ(Stored()[notes].name, "Notes");
    EXPECT_EQ(Stored()[notes].texts.size(), 1u);
    AnswerAlerts(0);
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (u16 end : {u16(0), u16(1000)}) {
        alerts.clear();
        selection.start = end;  // both 0: nothing selected; start = end: an empty range
        selection.end = end;
        RunCommand();
        ASSERT_FALSE(alerts.empty());
        // The last alert is the one checked, as the question about the binding may come before it.
        EXPECT_NE(alerts.back().find("empty bookmark"), std::string::npos);
    }
    EXPECT_EQ(Stored()[notes].texts.size(), 1u);
}

TEST_F(AddToBookmarksTest, ChoosingModesAddToTheCategoryTappedAndALongNameStaysBounded)
{
    const std::string longName(127, 'n');
    AddCategory("Other");
    const u16 chosen = AddCategory(longName.c_str());
    app->SetTapMode(4);
    selection.start = 1000;
    selection.end = 1010;
    RunCommand({[&] {
        CPALForm& chooser = Form(kChooseCategoryFormID);
        TapRow(chooser, kChooseCategoryList, 1);  // "Other" sorts first
    }});
    const std::vector<StoredRecord> stored = Stored();
    EXPECT_EQ(stored[chosen].texts, (std::vector<std::string>{"John 3:17"}));
    EXPECT_EQ(stored[chosen].name.size(), 127u);
    // The suffix takes 6 characters, so the name is cut to 121 to stay at 127 in all.
    EXPECT_EQ(stored[chosen].name.substr(121), " - KJV");
    // The test never set the current category: the tap in the chooser did.
    EXPECT_EQ(app->Prefs().currentCategory, chosen);
}

}  // namespace
