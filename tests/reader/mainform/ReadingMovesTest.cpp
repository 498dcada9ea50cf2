// The arrow keys on the reading form over two Bibles of the whole versification: by verse in
// split view, by page (and at the pane's ends by chapter) in single view, by chapter with left
// and right, across book boundaries and nowhere past the first and last book; the line steps;
// the pages of a commentary entry's chain; and the toolbar's switches hidden for Bibles that
// lack their features.
#include <gtest/gtest.h>

#include <cstring>

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/gadgets/ButtonBarGadget.h"
#include "PostedEvents.h"
#include "ReadingPanesFixture.h"
#include "content/databases/CatalogueRecords.h"
#include "content/databases/DatabaseList.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/userdata/HistoryList.h"
#include "host/win/WinUser.h"
#include "study/modules/CommentaryToolbar.h"
#include "tools/mkmodule/ArticleModuleWriter.h"

namespace {

// The last verse of the chapter, in place of a verse number.
constexpr u16 kLast = 0xFFFF;

// A passage as a reader cites it, Genesis 1:5 being {1, 1, 5}. The verse may also be kLast, so
// that a case can name the end of a chapter without its verse count.
struct Place {
    u16 book, chapter, verse;  // counted from 1
};

class ReadingMovesTest : public ReadingPanesFixture {
protected:
    // Turns a place counted from 1 into the packed reference that Verse builds from numbers
    // counted from 0: {1, 1, 5} becomes Verse(0, 0, 4). The versification comes from the running
    // program, so StartReader has to come first.
    u16 At(Place p) const
    {
        const Versification& v = *m_app->GetVersification();
        // VersesInChapter gives a count, which is also the last verse's number counted from 1.
        // Both branches therefore share the subtraction below: a chapter of 31 verses gives 30 for
        // kLast.
        const u16 verse = p.verse == kLast ? v.VersesInChapter(p.book - 1, p.chapter - 1) : p.verse;
        return Verse(p.book - 1, p.chapter - 1, verse - 1);
    }

    // A commentary of one part: three articles on Genesis as a book, one on Genesis 1:1.
    void InstallCommentary()
    {
        // The three book articles share one level and one place, so they form the chain of entries
        // 0, 1 and 2 that the tests page through. The verse article is entry 0 of a level of its
        // own.
        const std::vector<CommentaryArticle> articles = {{kCommentaryBook, 0, Bytes("on Genesis, first")},
                                                         {kCommentaryBook, 0, Bytes("on Genesis, second")},
                                                         {kCommentaryBook, 0, Bytes("on Genesis, third")},
                                                         {kCommentaryVerse, 0, Bytes("on the first verse")}};
        PdbContents contents;
        std::string error;
        ASSERT_TRUE(BuildCommentaryModule({"Notes", FourCC("MHC1"), 130, {}}, articles, CompressorOptions{},
                                          &contents, &error))
            << error;
        // Writing the module is not enough: it also gets an entry in the database list, with the
        // identity that WriteDatabase returned and the version of the contents. The tests do this
        // before StartReader, so that the program finds the commentary as it starts.
        DatabaseList list;
        ASSERT_TRUE(list.Open(kDatabaseListType, kReaderCreator, kDatabaseListName));
        DatabaseListEntry entry{};
        entry.identity = WriteDatabase("mhc1.pdb", contents);
        entry.version = contents.version;
        ASSERT_TRUE(list.Write(0xFFFF, &entry));
        list.Close();
    }

    // The commentary page shown now: {level, entry}, or {0xFFFF, 0xFFFF} off a commentary.
    std::pair<u16, u16> CommentaryPage()
    {
        // The place is read from the history's current record, whose data for a commentary holds
        // the level and then the entry. The kind and the length are checked before the copy, so a
        // Bible place, no place at all or a shorter record leaves both values at 0xFFFF.
        const LocationRecord* item = m_app->GetReferencesDatabase()->GetHistory()->GetCurrent();
        u16 data[2] = {0xFFFF, 0xFFFF};
        if (item && item->Kind() == kLocationCommentary && item->DataLength() >= sizeof data)
            std::memcpy(data, item->Data(), sizeof data);
        return {data[0], data[1]};
    }

    // Sends the key through the event queue and returns once the program is idle, so the caller
    // can check the result of the move straight away.
    void PressKey(u16 key)
    {
        PostKeyDown(key);
        EXPECT_GE(RunUntilIdle(), 0);
    }
};

// Each case sets its own view and starting place, so the cases do not depend on their order. Where
// the text ends, the expected place equals the starting one: the key has to leave the verse alone,
// not wrap round.
TEST_F(ReadingMovesTest, ArrowKeysMoveByVerseOrPageAndByChapterAcrossBooks)
{
    InstallTestBibles();
    StartReader();
    const Place first{1, 1, 1}, last{66, 22, kLast};
    struct Case {
        const char* what;
        bool split;
        Place from;
        u16 key;
        Place to;
    } cases[] = {
        // Split view: up and down by verse.
        {"next verse", true, {1, 1, 5}, VK_DOWN, {1, 1, 6}},
        {"previous verse", true, {1, 1, 5}, VK_UP, {1, 1, 4}},
        {"last verse of a chapter", true, {1, 1, kLast}, VK_DOWN, {1, 2, 1}},
        {"first verse of a chapter", true, {1, 2, 1}, VK_UP, {1, 1, kLast}},
        {"last verse of a book", true, {1, 50, kLast}, VK_DOWN, {2, 1, 1}},
        {"first verse of a book", true, {2, 1, 1}, VK_UP, {1, 50, kLast}},
        {"the Testaments' boundary", true, {39, 4, kLast}, VK_DOWN, {40, 1, 1}},
        {"the first verse", true, first, VK_UP, first},
        {"the last verse", true, last, VK_DOWN, last},
        // Left and right by chapter, in either view.
        {"next chapter", true, {1, 1, 5}, VK_RIGHT, {1, 2, 1}},
        {"previous chapter", false, {1, 2, 7}, VK_LEFT, {1, 1, 1}},
        {"next chapter across books", false, {1, 50, 3}, VK_RIGHT, {2, 1, 1}},
        {"previous chapter across books", true, {2, 1, 3}, VK_LEFT, {1, 50, 1}},
        {"before the first chapter", false, first, VK_LEFT, first},
        {"after the last chapter", true, last, VK_RIGHT, last},
        // Single view: a chapter that fits is at its top and bottom at once.
        {"page down at the end of a short chapter", false, {19, 117, 1}, VK_DOWN, {19, 118, 1}},
        {"page up at the top of a short chapter", false, {19, 117, 2}, VK_UP, {19, 116, kLast}},
        {"page down across books", false, {39, 4, 1}, VK_DOWN, {40, 1, 1}},
        {"page up across books", false, {40, 1, 1}, VK_UP, {39, 4, kLast}},
        {"page up at the first chapter", false, first, VK_UP, first},
        {"page down at the last chapter", false, {66, 22, 1}, VK_DOWN, {66, 22, 1}},
    };
    for (const Case& c : cases) {
        // The preference counts the other way from the case: split view is singlePane 0.
        m_app->Prefs().singlePane = c.split ? 0 : 1;
        ShowChapter(At(c.from));
        // The changed preference has to reach the layout before the key is pressed, because up and
        // down move by verse in split view and by page in single view.
        Relayout();
        PressKey(c.key);
        EXPECT_EQ(m_app->GetCurrentVerse(), At(c.to)) << c.what;
    }
}

// The cases form one sequence, each starting from the top line the last one left, so their order
// matters. With a page of 20 lines the top line goes 0, 20, 0, 19, 20, 19.
TEST_F(ReadingMovesTest, PagesAndLinesScrollWithinALongChapter)
{
    InstallTestBibles();
    CReadingForm& form = StartReader();
    ReaderPrefs& prefs = m_app->Prefs();
    prefs.singlePane = 1;
    // Psalm 119, counted from 0. The chapter has to run well past one page, or a page down would
    // meet its end and step to the next chapter.
    const u16 psalm119 = Verse(18, 118, 0);
    ShowChapter(psalm119);
    Relayout();
    CReadingPane& pane = form.Pane1();
    pane.SetTopLine(0);
    const u16 page = pane.GetVisibleLineCount(true);
    // With a page of 2 lines, a page down that keeps the last line would move by 1, just as a line
    // down does, and the cases could not tell the two apart.
    ASSERT_GT(page, 2);
    struct Case {
        const char* what;
        u8 viewLastLine;
        u32 direction;
        i32 topLine;  // after the step, from the line before it
    } cases[] = {
        {"page down", 0, kDirectionPageDown, page},
        {"page up", 0, kDirectionPageUp, 0},
        {"page down keeping the last line", 1, kDirectionPageDown, page - 1},
        {"line down", 0, kDirectionLineDown, page},
        {"line up", 0, kDirectionLineUp, page - 1},
    };
    for (const Case& c : cases) {
        // prefs refers to the program's own preferences, so the new value holds for the step that
        // follows without a restart.
        prefs.display.viewLastLine = c.viewLastLine;
        form.OnDirection(c.direction);
        EXPECT_EQ(pane.TopLine(), c.topLine) << c.what;
        // The verse must not change: a step that moved to another chapter could otherwise leave a
        // top line that happens to match.
        EXPECT_EQ(m_app->GetCurrentVerse(), psalm119) << c.what;
    }
    // At the top a line up does nothing, not even a chapter step.
    pane.SetTopLine(0);
    form.OnDirection(kDirectionLineUp);
    EXPECT_EQ(pane.TopLine(), 0);
    EXPECT_EQ(m_app->GetCurrentVerse(), psalm119);

    // In split view a line steps both panes.
    prefs.singlePane = 0;
    Relayout();
    form.Pane1().SetTopLine(0);
    form.Pane2().SetTopLine(0);
    form.OnDirection(kDirectionLineDown);
    EXPECT_EQ(form.Pane1().TopLine(), 1);
    EXPECT_EQ(form.Pane2().TopLine(), 1);
}

// Paging stays within the chain of one level. Down on entry 2 stays there although the same place
// also has a verse article, and up on entry 0 does not leave the commentary.
TEST_F(ReadingMovesTest, UpAndDownPageThroughTheEntriesOfACommentaryPlace)
{
    InstallTestBibles(false);
    InstallCommentary();
    SelectionRecord selection{};
    selection.bible = kMainType;
    selection.commentary = FourCC("MHC?");
    // The selection is stored before StartReader because the program takes its modules from it at
    // the start.
    StoreInstallerPreferences(selection);
    CReadingForm& form = StartReader();
    ASSERT_TRUE(m_app->GetCommentaryManager()->IsOpen());
    struct Case {
        const char* what;
        u16 entry;
        u16 key;
        u16 after;
    } cases[] = {
        {"up on the first entry", 0, VK_UP, 0},
        {"down on the first entry", 0, VK_DOWN, 1},
        {"down on the second entry", 1, VK_DOWN, 2},
        {"down on the last entry", 2, VK_DOWN, 2},
        {"up on the last entry", 2, VK_UP, 1},
    };
    for (const Case& c : cases) {
        const u16 data[2] = {kCommentaryBook, c.entry};
        Show(LocationRecord::Create(kLocationCommentary, Verse(0, 0, 0), sizeof data, data, ""));
        // Checks the starting page before the key is pressed. In the cases where the entry stays
        // the same, a place that was never shown could otherwise not be told from a key that
        // rightly did nothing.
        ASSERT_EQ(CommentaryPage(), std::make_pair(u16(kCommentaryBook), c.entry)) << c.what;
        PressKey(c.key);
        EXPECT_EQ(CommentaryPage(), std::make_pair(u16(kCommentaryBook), c.after)) << c.what;
    }
    // The name button names the commentary group on a commentary place.
    const BookInfo* group = m_app->GetCatalogue()->FindCommentaryGroup(FourCC("MHC?"));
    ASSERT_NE(group, nullptr);
    // shortName is an array of fixed size that may be filled to its end without a terminating
    // zero, so strnlen bounds the length by the array.
    EXPECT_EQ(std::string(form.CommandBar().FindButton(kCmdBibleName)->text),
              std::string(group->shortName, strnlen(group->shortName, sizeof group->shortName)));
}

TEST_F(ReadingMovesTest, TheSwitchesOfFeaturesTheBiblesLackAreHiddenAndTheRestCloseUp)
{
    InstallTestBibles();
    CReadingForm& form = StartReader();
    ShowChapter(Verse(0, 0, 0));
    Relayout();
    CReadingCommandBar& bar = form.CommandBar();
    for (u16 command : {kCmdStrongs, kCmdCrossReferences, kCmdFootnotes})
        EXPECT_TRUE(bar.FindButton(command)->flags & kButtonHidden) << command;
    PalRect editCategory{}, copy{};
    bar.GetButtonBounds(&editCategory, kCmdEditCategory);
    bar.GetButtonBounds(&copy, kCmdCopyActiveVerse);
    // Copy starts exactly where Edit Category ends, so a hidden switch between them takes up no
    // width.
    EXPECT_EQ(copy.x, editCategory.x + editCategory.width);
}

TEST_F(ReadingMovesTest, TheCommentaryLabelsGoToTheirLevelAndTheNextEntry)
{
    InstallTestBibles(false);
    InstallCommentary();
    SelectionRecord selection{};
    selection.bible = kMainType;
    selection.commentary = FourCC("MHC?");
    StoreInstallerPreferences(selection);
    StartReader();
    ASSERT_TRUE(m_app->GetCommentaryManager()->IsOpen());
    const u16 genesis1v1 = Verse(0, 0, 0);
    // The same pair that CommentaryPage returns for a place outside a commentary, so it serves
    // both as the mark of a Bible start and as the expected result.
    const std::pair<u16, u16> offCommentary{0xFFFF, 0xFFFF};
    struct Case {
        const char* what;
        u16 command;
        std::pair<u16, u16> from;  // offCommentary: a Bible place
        std::pair<u16, u16> to;
    } cases[] = {
        {"the book's commentary", 57447, offCommentary, {kCommentaryBook, 0}},
        {"the verse's commentary", 57452, offCommentary, {kCommentaryVerse, 0}},
        {"no chapter entry: the Bible's first chapter", 57450, offCommentary, offCommentary},
        {"the next entry", 57454, {kCommentaryBook, 0}, {kCommentaryBook, 1}},
    };
    for (const Case& c : cases) {
        if (c.from == offCommentary) {
            u8 unit[kUnitSize];
            WriteChapterUnit(unit, genesis1v1);
            Show(LocationRecord::Create(kLocationBiblePosition, genesis1v1, sizeof unit, unit, ""));
        } else {
            const u16 data[2] = {c.from.first, c.from.second};
            Show(LocationRecord::Create(kLocationCommentary, genesis1v1, sizeof data, data, ""));
        }
        ASSERT_EQ(CommentaryPage(), c.from) << c.what;
        // The label is posted as a selection on the menu bar, as a tap would send it, and takes
        // effect only when the queue is run below.
        ASSERT_TRUE(PostButtonBarSelection({kReadingMenuBarID, c.command}));
        EXPECT_GE(RunUntilIdle(), 0);
        EXPECT_EQ(CommentaryPage(), c.to) << c.what;
        // The verse stays Genesis 1:1 in every case. Where no chapter entry exists, this together
        // with the page check shows that the program landed on the Bible's first chapter.
        EXPECT_EQ(m_app->GetReferencesDatabase()->GetHistory()->GetCurrent()->Value(), genesis1v1) << c.what;
    }
}

// Genesis 1:1 has both a book and a verse article and must offer the verse's; Genesis 1:2 falls
// back to the book's; Exodus has neither, so the selector's button is hidden.
TEST_F(ReadingMovesTest, TheCommentarySelectorOffersTheDeepestLevelOfTheVerse)
{
    InstallTestBibles(false);
    InstallCommentary();
    SelectionRecord selection{};
    selection.bible = kMainType;
    selection.commentary = FourCC("MHC?");
    StoreInstallerPreferences(selection);
    CReadingForm& form = StartReader();
    ASSERT_TRUE(m_app->GetCommentaryManager()->IsOpen());
    CCommentaryToolbar& selector = form.CommentarySelector();
    // Makes the verse both the place shown and the program's current verse, then lets the program
    // go idle so that the selector has caught up before it is checked.
    auto showVerse = [&](u16 verse) {
        u8 unit[kUnitSize];
        WriteChapterUnit(unit, verse);
        Show(LocationRecord::Create(kLocationBiblePosition, verse, sizeof unit, unit, ""));
        m_app->SetCurrentVerse(verse);
        EXPECT_GE(RunUntilIdle(), 0);
    };
    const struct {
        const char* what;
        u16 verse;
        u8 item;
    } cases[] = {
        {"Genesis 1:1 has a verse entry", Verse(0, 0, 0), kCommentaryItemVerse},
        {"Genesis 1:2: only the book's", Verse(0, 0, 1), kCommentaryItemBook},
        {"Exodus 1:1: none", Verse(1, 0, 0), kCommentaryItemNone},
    };
    for (const auto& c : cases) {
        showVerse(c.verse);
        EXPECT_EQ(selector.CurrentItem(), c.item) << c.what;
        // The button is hidden exactly when there is no item, so this checks both that it goes
        // away and that it is there for the other verses.
        EXPECT_EQ(form.NavigationBar().IsButtonHidden(kCommentarySelectorID), c.item == kCommentaryItemNone) << c.what;
    }
    // A commentary place is no verse position: the selector hides on item 0.
    showVerse(Verse(0, 0, 0));
    // Genesis 1:1 was shown again just before to bring the selector back. The last case had left
    // it hidden on no item, and the checks below would then have passed without the commentary
    // place doing anything.
    const u16 data[2] = {kCommentaryBook, 0};
    Show(LocationRecord::Create(kLocationCommentary, Verse(0, 0, 0), sizeof data, data, ""));
    EXPECT_EQ(selector.CurrentItem(), kCommentaryItemNone);
    EXPECT_TRUE(form.NavigationBar().IsButtonHidden(kCommentarySelectorID));
}

}  // namespace
