// The Select Book, Chapter and Verse form over a KJV module built for the test: a verse chosen
// by book, chapter and verse taps, the second pages of Psalm 119 and of Psalms, the Bible
// button, Escape at each step, the book grid's cells against the module's names, and a snapshot
// of each grid.
#include "ReaderTestApp.h"
#include "TestBible.h"

#include <cstring>
#include <string>

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/gadgets/MenuBar.h"
#include "content/references/BookTableView.h"
#include "host/display/Snapshot.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/win/WinUser.h"
#include "reader/common/ReaderEvents.h"
#include "reader/navigation/VerseSelectorForm.h"

namespace {

// Drives the verse selector through taps and keys scripted inside its modal loop, then checks what
// the grid showed, what the run returned and which verse was left in form.verse. The fixture
// installs the module before each test. A test hands RunSteps its steps and a run that enters the
// loop; locals captured by reference carry what a step saw to the checks after the loop. Books,
// chapters and verses are zero-based, while grid commands count from 1 on each page, so a cell's
// command is its index on the page plus 1.
constexpr u16 kPsalms = 18, kJohn = 42;

class VerseSelectorFormTest : public NavigationFormTest {
protected:
    void SetUp() override
    {
        // The base goes first: the next line dereferences app and writes beneath root.
        NavigationFormTest::SetUp();
        InstallTestBible(*app, root);
    }
    // All three arguments are zero-based: Verse(kJohn, 2, 15) is John 3:16.
    u16 Verse(u16 book, u16 chapter, u16 verse) const { return app->GetVersification()->VerseIndex(book, chapter, verse); }
    // A tap on the grid's cell of that command.
    static void TapCell(CVerseSelectorForm& form, CButtonBarGadget& bar, u16 command)
    {
        // Starts empty, so bounds left unfilled fail the width check below instead of sending a
        // tap to a stray point.
        PalRect r{};
        bar.GetButtonBounds(&r, command);
        // A failure returns from TapCell alone; the step that called it goes on, and the form gets
        // no tap.
        ASSERT_GT(r.width, 0) << command;
        POINT p{r.x + r.width / 2, r.y + r.height / 2};
        // The bar's bounds are in the form's client coordinates, while the scripted tap takes
        // screen coordinates.
        ClientToScreen(form.m_hWnd, &p);
        host::display::ScriptTap(p.x, p.y);
    }
    // The texts of the grid's cells that are buttons, row by row.
    static std::vector<std::string> CellTexts(CButtonBarGadget& bar)
    {
        std::vector<std::string> texts;
        // A row ends at the first null GetButton. Cells with command 0 are fillers and are left
        // out, so the result can be compared with a plain list of names or numbers.
        for (u16 row = 0; row < bar.RowCount(); ++row)
            for (u16 i = 0; ButtonRecord* b = bar.GetButton(i, row); ++i)
                if (b->commandID)
                    texts.push_back(b->text);
        return texts;
    }
    static std::vector<std::string> Numbers(u16 first, u16 last)
    {
        // Both ends are included: Numbers(101, 150) gives 50 texts.
        std::vector<std::string> numbers;
        for (u16 n = first; n <= last; ++n)
            numbers.push_back(std::to_string(n));
        return numbers;
    }
    void Snapshot(const std::string& name)
    {
        // Without this the picture could still show the grid from before the last tap, as its
        // repaint may be waiting in the queue.
        PumpUntilDrawn();
        const std::string path = ::testing::TempDir() + "select-" + name + ".png";
        EXPECT_TRUE(host::display::WriteScreenPng(path.c_str())) << path;
    }
    // Paints whatever waits to be painted, the form's controls included.
    static void PumpUntilDrawn()
    {
        MSG msg;
        // The filter takes paint messages alone. The steps come from a timer, so a wider pump
        // could start the next step inside the one that is taking the snapshot.
        while (PeekMessageW(&msg, HWND(), WM_PAINT, WM_PAINT, PM_REMOVE))
            DispatchMessageW(&msg);
    }
};

// Each tap moves the form on before the next step's tick: book, chapter, verse. Commands 43, 3 and
// 16 stand for indexes 42, 2 and 15, and the tap on the verse is what ends the run with true.
TEST_F(VerseSelectorFormTest, BookChapterAndVerseTapsChooseJohn316)
{
    CVerseSelectorFormPpc form(*app);
    form.verse = Verse(0, 0, 0);
    std::vector<std::string> books;
    bool chosen = false;
    RunSteps(form, {[&] {
                             EXPECT_EQ(form.Mode(), kSelectBook);
                             // Kept for the check after the loop, because the next tap replaces
                             // the book cells with chapters.
                             books = CellTexts(form.Grid());
                             // Two testaments' grid: its last row stays above the menu bar.
                             PalRect last{};
                             // Command 66 is the last book, so its cell lies in the grid's lowest
                             // row. Its bottom edge is turned into screen coordinates to be
                             // comparable with GetWindowRect; touching the menu bar is allowed,
                             // overlapping is not.
                             form.Grid().GetButtonBounds(&last, 66);
                             POINT bottom{last.x, last.y + last.height};
                             ClientToScreen(form.m_hWnd, &bottom);
                             RECT bar{};
                             GetWindowRect(GetDlgItem(form.m_hWnd, kMenuBarWindowID), &bar);
                             EXPECT_GT(last.height, 0);
                             EXPECT_LE(bottom.y, bar.top);
                             Snapshot("books");
                             TapCell(form, form.Grid(), kJohn + 1);
                         },
                         [&] {
                             EXPECT_EQ(form.Mode(), kSelectChapter);
                             EXPECT_EQ(CellTexts(form.Grid()), Numbers(1, 21));
                             Snapshot("chapters");
                             TapCell(form, form.Grid(), 3);
                         },
                         [&] {
                             EXPECT_EQ(form.Mode(), kSelectVerse);
                             EXPECT_EQ(CellTexts(form.Grid()), Numbers(1, 36));
                             Snapshot("verses");
                             TapCell(form, form.Grid(), 16);
                         }},
             [&] { chosen = form.RunSelectBook(); });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(form.verse, Verse(kJohn, 2, 15));
    // Every book cell shows the module's short name of its book, in the text's order.
    const BookTable table = app->MainBible().BookTable();
    // Has to be an ASSERT: the loop below indexes books up to 65 and would read past the end of a
    // shorter list.
    ASSERT_EQ(books.size(), 66u);
    for (u16 book = 0; book < 66; ++book) {
        char name[booktable::kShortNameWidth + 1];
        table.CopyShortName(book, name);
        EXPECT_EQ(books[book], name) << book;
    }
}

TEST_F(VerseSelectorFormTest, TheHundredsOfPsalm119AndOfPsalmsAreOnASecondPage)
{
    // A page holds 100 cells, so the expected values follow from the zero-based index: page is
    // index / 100 and the red command is index % 100 + 1. Verse index 175 gives page 1 and command
    // 76; chapter index 99 still fits on page 0 as command 100.
    struct Case {
        u32 mode;
        u16 chapter, verse;  // the start, zero-based
        u16 page;
        std::vector<std::string> cells;
        u16 red;  // the command in red
        const char16_t* pageButton;
    } cases[] = {
        {kSelectChapter, 100, 0, 1, Numbers(101, 150), 1, u"-"},     // chapter 101
        {kSelectChapter, 99, 0, 0, Numbers(1, 100), 100, u"+"},      // chapter 100
        {kSelectVerse, 118, 0, 0, Numbers(1, 100), 1, u"+"},         // Psalm 119:1
        {kSelectVerse, 118, 175, 1, Numbers(101, 176), 76, u"-"},    // Psalm 119:176
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.chapter) + ":" + std::to_string(c.verse));
        CVerseSelectorFormPpc form(*app);
        form.verse = Verse(kPsalms, c.chapter, c.verse);
        RunSteps(form, {[&] {
                     EXPECT_EQ(form.Page(), c.page);
                     EXPECT_EQ(CellTexts(form.Grid()), c.cells);
                     EXPECT_EQ(form.Grid().FindButton(c.red)->textColor, kCurrentCellColour);
                     // A floor on the rows, which limits how wide the grid may get. The 100 cells
                     // of a first page need 10 rows at ten columns; the 50 chapters of a second
                     // page need 7 rows at eight columns but would fit in 6 at nine.
                     EXPECT_EQ(form.Grid().RowCount() >= (c.page ? 7 : 10), true);
                     EXPECT_TRUE(FrmIsObjectVisible(form.m_hWnd, kSelectorPageID));
                     char16_t label[4] = {};
                     GetWindowTextW(form.GetDlgItem(kSelectorPageID), label, 4);
                     EXPECT_EQ(std::u16string(label), c.pageButton);
                     // No cell is tapped here, so the step itself has to end the loop; otherwise
                     // it would run on until the watchdog.
                     form.EndModalLoop(0);
                 }},
                 [&] { c.mode == kSelectChapter ? form.RunSelectChapter() : form.RunSelectVerse(); });
    }
}

// Starts at Psalm 119:1 on the first page. The button turns to page 1, where command 5 means verse
// 100 + 5 = 105, index 104. A tap that ignored the page would give verse 5.
TEST_F(VerseSelectorFormTest, PlusTurnsThePageAndAVerseTapThereEndsWithOk)
{
    CVerseSelectorFormPpc form(*app);
    form.verse = Verse(kPsalms, 118, 0);
    bool chosen = false;
    bool eightColumns = false;
    RunSteps(form, {[&] { CtlHitControl(form.GetDlgItem(kSelectorPageID)); },
                    [&] {
                        EXPECT_EQ(form.Page(), 1);
                        Snapshot("verses-page-2");
                        // Column 7 of the first row exists and column 8 doesn't, which makes
                        // exactly eight columns. It is read before the tap, since that tap ends
                        // the form.
                        eightColumns = form.Grid().GetButton(7, 0) && !form.Grid().GetButton(8, 0);
                        TapCell(form, form.Grid(), 5);
                    }},
             [&] { chosen = form.RunSelectVerse(); });
    EXPECT_TRUE(eightColumns);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(form.verse, Verse(kPsalms, 118, 104));
}

// Ruth is book index 7, hence command 8. Coming from Psalm 119:41, chapter index 118 lies beyond
// Ruth's 4 chapters and falls back to 0; verse index 40 then lies beyond the 22 verses of that
// chapter and falls back to 0 too. The loop is ended without a choice, so the last check also
// shows that form.verse follows the book tap at once.
TEST_F(VerseSelectorFormTest, ABookWithFewChaptersHidesPlusAndKeepsWhatItCan)
{
    CVerseSelectorFormPpc form(*app);
    form.verse = Verse(kPsalms, 118, 40);  // Psalm 119:41
    // Starts at the value the test rejects, so a step that didn't run can't pass for a hidden
    // button.
    bool plusShown = true;
    RunSteps(form, {[&] { TapCell(form, form.Grid(), 7 + 1); },  // Ruth: 4 chapters
                    [&] {
                        plusShown = FrmIsObjectVisible(form.m_hWnd, kSelectorPageID);
                        EXPECT_EQ(CellTexts(form.Grid()), Numbers(1, 4));
                        form.EndModalLoop(0);
                    }},
             [&] { form.RunSelectBook(); });
    EXPECT_FALSE(plusShown);
    EXPECT_EQ(form.verse, Verse(7, 0, 0));  // Ruth 1 has 22 verses: verse 41 becomes 1
}

TEST_F(VerseSelectorFormTest, TheBibleButtonEndsWithoutAChoiceAndAsksForABible)
{
    CVerseSelectorFormPpc form(*app);
    form.verse = Verse(kJohn, 2, 15);
    bool chosen = true;
    std::string bible;
    RunSteps(form, {[&] {
                 // Copied as a string while the form is up; the tap at the end of this step closes
                 // it. The other buttons show the place counted from 1, so indexes 2 and 15 read
                 // "3" and "16", and the chapter's button has the current colour because the run
                 // began at the chapter step.
                 bible = form.CurrentBar().FindButton(kCurrentBibleButton)->text;
                 EXPECT_STREQ(form.CurrentBar().FindButton(kCurrentBookButton)->text, "John");
                 EXPECT_STREQ(form.CurrentBar().FindButton(kCurrentChapterButton)->text, "3");
                 EXPECT_STREQ(form.CurrentBar().FindButton(kCurrentVerseButton)->text, "16");
                 EXPECT_EQ(form.CurrentBar().FindButton(kCurrentChapterButton)->textColor, kCurrentCellColour);
                 TapCell(form, form.CurrentBar(), kCurrentBibleButton);
             }},
             [&] { chosen = form.RunSelectChapter(); });
    EXPECT_FALSE(chosen);
    EXPECT_EQ(bible, "KJV");
    // The request is an event waiting in the queue, not a return value, so it is taken off once
    // the loop has ended. The size is asserted before the first element is read.
    const std::vector<PalEvent> asked = TakeEvents(chooseDatabaseEvent);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(ReadChooseDatabaseRequest(asked[0]).kind, kKindBible);
}

// Escape leaves each step without a choice, also after a tap that changed the place.
TEST_F(VerseSelectorFormTest, EscapeEndsEveryStepWithoutAChoice)
{
    for (u32 mode : {kSelectBook, kSelectChapter, kSelectVerse}) {
        SCOPED_TRACE(mode);
        CVerseSelectorFormPpc form(*app);
        form.verse = Verse(0, 0, 0);
        bool chosen = true, stayed = false;
        std::vector<std::function<void()>> steps;
        // Takes the form from the book grid to the chapter grid, so that Escape is tried after the
        // place has changed as well as before a tap. The verdict rests on the run's return value;
        // form.verse isn't compared, as a book tap may have moved it already.
        if (mode == kSelectBook)
            steps.push_back([&] { TapCell(form, form.Grid(), kJohn + 1); });
        steps.push_back([&] { host::display::ScriptKey(VK_ESCAPE); });
        // Runs only while the form still stands after the Escape.
        steps.push_back([&] { stayed = true; });
        RunSteps(form, steps, [&] {
            chosen = mode == kSelectBook ? form.RunSelectBook()
                     : mode == kSelectChapter ? form.RunSelectChapter()
                                              : form.RunSelectVerse();
        });
        EXPECT_FALSE(chosen);
        EXPECT_FALSE(stayed) << "Escape did not leave the form";
    }
}

}  // namespace
