// The Activate Books form over a device of a few databases: Done without a Bible, the scan of
// an empty list and the choice posted after it, Close and minimising, the redundant copy
// removed before a new scan, the first-tap tip and its counter, and the layout.
#include "ReaderTestApp.h"

#include <cstring>
#include <string>

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/gadgets/MenuBar.h"
#include "content/databases/DatabaseList.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/shell/Shell.h"
#include "host/win/DialogTesting.h"
#include "host/win/WinUser.h"
#include "host/win/controls/CommandBar.h"
#include "reader/navigation/ActivateBooksForm.h"
#include "reader/navigation/ActivateBooksTips.h"

namespace {

// Drives the Activate Books form as a modal dialog: each test fills the device or the
// application's database list, builds a form and hands RunModalSteps a list of steps that press,
// tap or look while the form is open. What the form did is then read from the alerts kept by the
// hook, the events left in the queue, the count of stops and the preferences. Install writes only
// a list entry, while MakeDeviceDatabase makes a file that a scan can find, so the choice between
// them decides whether the form starts with an empty list. Reading events empties the whole queue,
// so the order of the checks matters.
std::vector<i16> Fields(const PalRect& r) { return {r.x, r.y, r.width, r.height}; }

// These equal the types that Install makes from "KJVB" and "WEBB", so a scanned file and a list
// entry can name the same module.
constexpr u32 kKjv = FourCharCode("KJVB");
constexpr u32 kWeb = FourCharCode("WEBB");

// Adds alert answering and list entries to the shared fixture, which owns the application, the
// device folder and the posted selections.
class ActivateBooksFormTest : public NavigationFormTest {
protected:
    // Every alert is answered by the button given (0 = the first), and its text kept.
    void AnswerAlerts(int button = 0)
    {
        // The hook outlives this call and holds the fixture's address, so TearDown has to clear
        // it. It must be set before the steps run, since an alert waits for its answer inside the
        // step that raised it.
        host::win::SetModalDialogHook([this, button](HWND dialog) {
            char16_t text[300] = {};
            GetDlgItemTextW(dialog, 1005, text, 300);
            alerts.push_back(text);
            RECT r;
            GetWindowRect(GetDlgItem(dialog, button), &r);
            // The tap is in screen coordinates, as GetWindowRect gives them, and lands two pixels
            // inside the button's corner.
            host::display::ScriptTap(r.left + 2, r.top + 2);
        });
    }
    void Install(u32 creator, const char* type)
    {
        // No file is created: the entry alone makes the list non-empty, so opening the form does
        // not start a scan.
        DatabaseListEntry entry{};
        entry.identity.creator = creator;
        // The cast reads five chars, so type must be a literal of four characters and its
        // terminator.
        entry.identity.type = FourCharCode(*reinterpret_cast<const char(*)[5]>(type));
        SetIdentityPath(&entry.identity, (std::string("\\My Documents\\Orvane\\") + type + ".pdb").c_str());
        entry.version = 121;
        // A failed ASSERT returns only from Install; the calling test goes on.
        ASSERT_TRUE(app->GetDatabaseList()->Write(kAppendEntry, &entry));
    }
    // Works on the control itself and so does not depend on where the layout puts the button,
    // unlike ScriptTap.
    static void Press(CPALForm& form, u16 id) { CtlHitControl(form.GetDlgItem(id)); }
    // The selection carried by the applySelectionEvent posted, if there is exactly one.
    bool PostedSelection(SelectionRecord* out)
    {
        // TakeEvents appends to this vector, so a selection left from an earlier look would be
        // counted again.
        postedSelections.clear();
        (void)TakeEvents(applySelectionEvent);
        // None and several are both refused, and *out is then left as it was.
        if (postedSelections.size() != 1)
            return false;
        *out = postedSelections[0];
        return true;
    }

    // Gathered over the whole test; AnswerAlerts does not empty it.
    std::vector<std::u16string> alerts;
};

TEST_F(ActivateBooksFormTest, DoneWithoutABibleKeepsTheFormAndCloseStopsTheProgram)
{
    Install(kCommentaryCreator, "MHC1");
    AnswerAlerts();
    CActivateBooksFormPpc form(*app);
    form.SetKind(kKindCommentary);
    // Done must leave the loop running for the second step to be reached, and the Close result
    // proves that it did.
    const u16 result = RunModalSteps(form, {[&] { Press(form, kBooksDoneID); }, [&] { Press(form, kBooksCloseID); }});
    EXPECT_EQ(result, kBooksCloseID);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], u"No Bible book is selected! Please select one to continue.");
    EXPECT_EQ(form.Result(), 0);
    // This call empties the queue, but a stop message met on the way is counted, so the next check
    // still sees it.
    EXPECT_TRUE(TakeEvents(applySelectionEvent).empty());
    EXPECT_TRUE(StopWasPosted());
}

TEST_F(ActivateBooksFormTest, DoneInTheOtherModesNamesTheirMissingChoice)
{
    struct Case {
        u32 mode;
        const char* creator;
        const char16_t* text;
    } cases[] = {
        {kProductConcordance, "ZELc", u"No concordance is selected! Please select one to continue."},
        {kProductExplorer, "ZELe", u"No theme database is selected! Please select one to continue."},
    };
    for (const Case& c : cases) {
        app->SetMode(c.mode);
        Install(FourCharCode(*reinterpret_cast<const char(*)[5]>(c.creator)), "NONE");
        AnswerAlerts();
        // The fixture is shared by both cases, so the first case's alert must go before the second
        // is counted.
        alerts.clear();
        CActivateBooksFormPpc form(*app);
        RunModalSteps(form, {[&] { Press(form, kBooksDoneID); }, [&] { Press(form, kBooksCloseID); }});
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0], c.text);
    }
}

TEST_F(ActivateBooksFormTest, AnEmptyListIsScannedAtOnceAndDonePostsTheChoice)
{
    // Nothing is written to the list here, which is what makes the form scan as it opens.
    MakeDeviceDatabase(root, "KJV", kReaderCreator, kKjv, 121);
    MakeDeviceDatabase(root, "WEB", kReaderCreator, kWeb, 121);
    CActivateBooksFormPpc form(*app);
    std::string first;
    const u16 result = RunModalSteps(form, {[&] {
                                                // Item 0 is the group's head, so item 1 is the first
                                                // Bible. The text is copied while the form is still
                                                // open.
                                                first = form.List().Items()[1].text;
                                                Press(form, kBooksDoneID);
                                            }});
    EXPECT_EQ(result, kBooksDoneID);
    EXPECT_EQ(first, "King James Version");
    // Only the scan can have added this entry, as the test never called Install.
    EXPECT_TRUE(app->GetDatabaseList()->FindByCreatorType(kReaderCreator, kWeb));
    SelectionRecord posted{};
    ASSERT_TRUE(PostedSelection(&posted));
    // No row was tapped: the default choice is the first Bible.
    EXPECT_EQ(posted.bible, kKjv);
    EXPECT_FALSE(StopWasPosted());
}

TEST_F(ActivateBooksFormTest, DonePostsAChoiceThatDiffersFromTheOpenDatabases)
{
    MakeDeviceDatabase(root, "KJV", kReaderCreator, kKjv, 121);
    Install(kReaderCreator, "KJVB");
    // The stored choice already names this Bible, so the post expected below cannot come from a
    // difference with the preferences.
    app->Prefs().selection.bible = kKjv;
    {
        // Nothing is open, so the chosen Bible differs from what the application holds.
        CActivateBooksFormPpc form(*app);
        RunModalSteps(form, {[&] { Press(form, kBooksDoneID); }});
        SelectionRecord posted{};
        ASSERT_TRUE(PostedSelection(&posted));
        EXPECT_EQ(posted.bible, kKjv);
    }
    {
        // In the explorer mode the chosen theme database is posted the same way.
        app->SetMode(kProductExplorer);
        Install(kExplorerCreator, "TIME");
        CActivateBooksFormPpc form(*app);
        form.SetKind(kKindExplorer);
        // The explorer mode has no default choice, so row 1, the first under the head, must be
        // tapped before Done.
        RunModalSteps(form, {[&] { form.Groups().TapRow(1); }, [&] { Press(form, kBooksDoneID); }});
        const std::vector<PalEvent> applied = TakeEvents(applySelectionEvent);
        EXPECT_EQ(applied.size(), 1u);
    }
}

TEST_F(ActivateBooksFormTest, MinimisingStopsTheProgram)
{
    Install(kReaderCreator, "KJVB");
    CActivateBooksFormPpc form(*app);
    RunModalSteps(form, {[&] {
                             // The message is sent straight to the form, and the loop is then
                             // ended by hand so that the steps finish.
                             form.SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
                             form.EndModalLoop(0);
                         }});
    EXPECT_TRUE(StopWasPosted());
}

TEST_F(ActivateBooksFormTest, ARedundantCopyIsRemovedAndTheStorageScannedAgain)
{
    MakeDeviceDatabase(root, "KJV", kReaderCreator, kKjv, 121);
    // Same creator, type and version as the first file, in another storage: this makes it
    // redundant.
    MakeDeviceDatabase(root, "KJV-copy", kReaderCreator, kKjv, 121, "Card");
    // With an entry in the list the opening form does not scan, so the one alert belongs to the
    // Scan button.
    Install(kReaderCreator, "KJVB");
    AnswerAlerts(1);  // Remove
    CActivateBooksFormPpc form(*app);
    // The empty step gives the loop another turn between the scan and Done.
    RunModalSteps(form, {[&] { Press(form, kBooksScanID); }, [] {}, [&] { Press(form, kBooksDoneID); }});
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find(u"Redundant database for"), std::u16string::npos);
    const bool memoryKept = std::filesystem::exists(root / "My Documents" / "Orvane" / "KJV.pdb");
    const bool cardKept = std::filesystem::exists(root / "Card" / "Orvane" / "KJV-copy.pdb");
    // Exactly one file must be left; the test does not fix which.
    EXPECT_NE(memoryKept, cardKept);
    SelectionRecord posted{};
    ASSERT_TRUE(PostedSelection(&posted));  // a scan ran: posted even though unchanged
    EXPECT_EQ(posted.bible, kKjv);
}

TEST_F(ActivateBooksFormTest, AScanThatFindsNoBibleEndsTheProgram)
{
    // The entry has no file behind it and the device holds no database, so the scan comes back
    // without a Bible.
    Install(kCommentaryCreator, "MHC1");
    AnswerAlerts();
    CActivateBooksFormPpc form(*app);
    RunModalSteps(form, {[&] { Press(form, kBooksScanID); }, [&] { form.EndModalLoop(0); }});
    ASSERT_EQ(alerts.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and lets more text follow.
    EXPECT_EQ(alerts[0].rfind(u"Database not found.", 0), 0u);
    EXPECT_TRUE(StopWasPosted());
}

// As a person uses the list: the first tap on a row shows its tip with the hint, later taps
// tick the row, and a held pen shows the tip again and ticks nothing.
TEST_F(ActivateBooksFormTest, TheFirstTapShowsATipLaterTapsTickAndAHeldPenShowsTheTip)
{
    Install(kReaderCreator, "KJVB");
    Install(kReaderCreator, "WEBB");
    // The test rests on these values: with a limit of 1 and none shown, just the first tap gives
    // the hint.
    ASSERT_EQ(app->Prefs().booksTipHintLimit, 1);
    ASSERT_EQ(app->Prefs().booksTipHintsShown, 0);
    CActivateBooksFormPpc form(*app);
    struct Seen {
        u8 style;
        bool tip;
    };
    std::vector<Seen> seen;
    POINT web{};
    // Row 3 is WEB: 0 is the head, 1 KJV and 2 its companion row. Style 5 is an unselected Bible,
    // 6 a selected one.
    auto look = [&] { seen.push_back({form.List().Items()[3].style, form.Tips()->Popup().IsVisible()}); };
    RunModalSteps(form, {[&] {
                             PalRect text{};
                             form.List().GetItemTextRect(&text, 3);
                             web = POINT{text.x + 4, text.y + text.height / 2};
                             // The text's rectangle is relative to the form, while ScriptTap takes
                             // screen coordinates. The point is kept outside the step for the
                             // later taps.
                             ClientToScreen(form.m_hWnd, &web);
                             host::display::ScriptTap(web.x, web.y);
                         },
                         [&] {
                             // A scripted tap takes effect after its step returns, so each result
                             // is looked at first thing in the following step.
                             look();
                             form.Tips()->Popup().Hide();  // read and put away
                             host::display::ScriptTap(web.x, web.y);
                         },
                         [&] {
                             look();
                             // From here the shell reports a held pen for the same tap.
                             host::shell::SetGestureHookForTesting([](const SHRGINFO&) -> DWORD { return GN_CONTEXTMENU; });
                             host::display::ScriptTap(web.x, web.y);
                         },
                         [&] {
                             look();
                             // The hook is global and TearDown does not clear it, so a later test
                             // would see held pens.
                             host::shell::SetGestureHookForTesting(nullptr);
                             form.EndModalLoop(0);
                         }});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].tip);
    EXPECT_EQ(seen[0].style, 5);  // the first tap showed the tip and chose nothing
    EXPECT_EQ(app->Prefs().booksTipHintsShown, 1);
    EXPECT_FALSE(seen[1].tip);
    EXPECT_TRUE(seen[1].style & kRowOn) << "the second tap ticks the row";
    EXPECT_TRUE(seen[2].tip);
    EXPECT_EQ(seen[2].style, seen[1].style) << "a held pen only shows the tip";
}

// The buttons stand above the menu bar, which covers the extent's last rows, with the input
// panel down and up: whole on the screen, clear of the bar and the panel.
TEST_F(ActivateBooksFormTest, TheLayoutFollowsTheDisplay)
{
    Install(kReaderCreator, "KJVB");
    for (bool panelUp : {false, true}) {
        // Set before the form is built, so that it opens with the panel already in this state.
        host::shell::SetInputPanelForTesting(panelUp, host::shell::InputPanelRect());
        CActivateBooksFormPpc form(*app);
        PalRect list{}, done{}, scan{}, close{};
        RECT doneOnScreen{}, bar{};
        i16 w = 0, h = 0;
        // The bounds are read inside the step because the controls exist only while the form is
        // open.
        RunModalSteps(form, {[&] {
            WinGetDisplayExtent(&w, &h);
            FrmGetObjectBounds(form.m_hWnd, kBooksListID, &list);
            FrmGetObjectBounds(form.m_hWnd, kBooksDoneID, &done);
            FrmGetObjectBounds(form.m_hWnd, kBooksScanID, &scan);
            FrmGetObjectBounds(form.m_hWnd, kBooksCloseID, &close);
            GetWindowRect(GetDlgItem(form.m_hWnd, kBooksDoneID), &doneOnScreen);
            GetWindowRect(GetDlgItem(form.m_hWnd, kMenuBarWindowID), &bar);
            form.EndModalLoop(0);
        }});
        const i16 bottom = static_cast<i16>(h - kCommandBarHeight);
        const char* state = panelUp ? "panel up" : "panel down";
        // The list ends at 16 + bottom - 50 = bottom - 34, nine rows above the buttons, which take
        // bottom - 25 to bottom - 5.
        EXPECT_EQ(Fields(list), Fields(PalRect{1, 16, static_cast<i16>(w - 2), static_cast<i16>(bottom - 50)})) << state;
        // The buttons stand 52 apart and are 46 wide, leaving gaps of 6: for a width of 240 their
        // left edges are 188, 136 and 84.
        EXPECT_EQ(Fields(done), Fields(PalRect{static_cast<i16>(w - 52), static_cast<i16>(bottom - 25), 46, 20})) << state;
        EXPECT_EQ(Fields(scan), Fields(PalRect{static_cast<i16>(w - 104), static_cast<i16>(bottom - 25), 46, 20})) << state;
        EXPECT_EQ(Fields(close), Fields(PalRect{static_cast<i16>(w - 156), static_cast<i16>(bottom - 25), 46, 20})) << state;
        EXPECT_EQ(bar.bottom, 320) << state;
        EXPECT_LE(doneOnScreen.bottom, panelUp ? host::shell::InputPanelRect().top : bar.top) << state;
    }
    // The panel's state is global too; the EXPECTs above do not return early, so this is reached
    // even after a failure.
    host::shell::SetInputPanelForTesting(false);
}

}  // namespace
