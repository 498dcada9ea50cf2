// The property sheet in wizard mode: page order, the pages' answers to Back and Next, the
// wizard-buttons and press-button messages, and the modal run that Cancel ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/classlib/CPropertySheet.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/sys/Clock.h"
#include "host/win/DialogTesting.h"
#include "host/win/MessageLoop.h"

namespace {

// A wizard page whose answers are public fields, so a test can change them between two steps. It
// writes its creation and activations into a log that the pages of a fixture share, which gives
// one order over all of them. The page keeps only a pointer, so the log must outlive it.
class RecordingPage : public CPropertyPage {
public:
    RecordingPage(UINT id, std::vector<std::string>* log) : CPropertyPage(id), m_log(log) {}

    // For both answers, 0 makes the default move, -1 stays on the page, and a dialog id such as
    // 202 jumps to the page with that id.
    LRESULT nextAnswer = 0;
    LRESULT backAnswer = 0;
    BOOL acceptActivation = TRUE;
    DWORD buttonsOnActivation = PSWIZB_BACK | PSWIZB_NEXT;

    BOOL OnInitDialog() override
    {
        m_log->push_back("init " + std::to_string(TemplateId()));
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override
    {
        // Logged before the answer is given, so a refused activation leaves an entry too.
        m_log->push_back("active " + std::to_string(TemplateId()));
        // A page that refuses does not touch the buttons, as the sheet is to stay on the page it
        // had.
        if (acceptActivation)
            m_pSheet->SetWizardButtons(buttonsOnActivation);
        return acceptActivation;
    }
    LRESULT OnWizardNext() override { return nextAnswer; }
    LRESULT OnWizardBack() override { return backAnswer; }

private:
    std::vector<std::string>* m_log;
};

class PropertySheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::win::ResetWindowManager();
        host::sys::UseFakeClock(1000);
        // The order of adding fixes the indexes the tests expect: first is 0, second 1, third 2.
        for (RecordingPage* page : {&first, &second, &third})
            sheet.AddPage(page);
        sheet.SetWizardMode();
    }
    void TearDown() override
    {
        // The hook set by Run refers to that call's `drive`, which is gone once Run returns, so it
        // must not stay set for a later modal dialog.
        host::win::SetModalDialogHook({});
        host::win::ResetWindowManager();
        host::sys::UseRealClock();
    }

    // Runs the sheet modally; `drive` acts on it once it is up, and the run then ends by Cancel.
    INT_PTR Run(const std::function<void(HWND)>& drive)
    {
        // The hook has to be set before DoModal, which does not return until the sheet has ended.
        host::win::SetModalDialogHook([&](HWND hwnd) {
            // Handles what the opening left in the queue, so `drive` finds the first page's
            // buttons already set.
            host::win::PumpUntilIdle();
            drive(hwnd);
            host::win::PumpUntilIdle();
            // Posted rather than sent: the command waits in the queue until the hook has returned,
            // and the modal run then takes it as its own end.
            PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
        });
        return sheet.DoModal();
    }

    static void Click(HWND sheetWindow, int id)
    {
        // The command goes straight to the sheet with the button's id in the low word. The high
        // word 0 is BN_CLICKED. The pump afterwards handles messages that the move itself posted,
        // such as the new page's buttons.
        SendMessageW(sheetWindow, WM_COMMAND, static_cast<WPARAM>(id), 0);
        host::win::PumpUntilIdle();
    }
    static bool Enabled(HWND sheetWindow, int id) { return IsWindowEnabled(GetDlgItem(sheetWindow, id)) != FALSE; }

    // Declared before the pages, and the pages before the sheet. Members are destroyed in reverse,
    // so the sheet goes first and the log last, and no pointer between them outlives its target.
    std::vector<std::string> log;
    RecordingPage first{200, &log}, second{201, &log}, third{202, &log};
    CPropertySheet sheet;
};

TEST_F(PropertySheetTest, NextAndBackFollowThePagesAnswers)
{
    struct Step {
        const char* what;
        int button;           // clicked, or PSM_PRESSBUTTON when negative (-1 Back, -2 Next)
        LRESULT nextAnswer;   // given to the active page before the step
        LRESULT backAnswer;
        int expectedIndex;
    };
    // The steps build on each other: each starts on the page where the one before ended. The index
    // runs 0, then 1, 1, 0, 2, 2, 0, 1, 0, so a row cannot be moved or dropped without changing
    // those after it.
    const Step steps[] = {
        {"Next by default goes to the following page", ID_WIZNEXT, 0, 0, 1},
        {"a page that answers -1 keeps the wizard", ID_WIZNEXT, -1, 0, 1},
        {"Back by default goes to the page before", ID_WIZBACK, 0, 0, 0},
        {"a dialog id jumps to that page", ID_WIZNEXT, 202, 0, 2},
        {"Next past the last page stays", ID_WIZNEXT, 0, 0, 2},
        {"Back may jump too", ID_WIZBACK, 0, 200, 0},
        {"the press-button message moves like a click", -2, 0, 0, 1},
        {"and back", -1, 0, 0, 0},
    };
    Run([&](HWND hwnd) {
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        for (const Step& step : steps) {
            // Asked for anew in each step, since the step before may have moved. The cast holds
            // because the fixture adds nothing but RecordingPage objects.
            RecordingPage* page = static_cast<RecordingPage*>(sheet.GetActivePage());
            // Both answers are written every time, which clears old ones: the first page still
            // holds 202 from its jump when the press-button step needs 0.
            page->nextAnswer = step.nextAnswer;
            page->backAnswer = step.backAnswer;
            if (step.button > 0)
                Click(hwnd, step.button);
            else
                SendMessageW(hwnd, PSM_PRESSBUTTON, step.button == -1 ? PSBTN_BACK : PSBTN_NEXT, 0);
            EXPECT_EQ(sheet.GetActiveIndex(), step.expectedIndex) << step.what;
            // Exactly one page may show, so the page that was left must be hidden as well as the
            // new one shown.
            for (int i = 0; i < sheet.GetPageCount(); ++i)
                EXPECT_EQ(sheet.GetPage(i)->IsWindowVisible() != FALSE, i == step.expectedIndex) << step.what;
        }
    });
    // Each page's dialog is made once, when it is first shown; every showing activates it.
    EXPECT_EQ(std::count(log.begin(), log.end(), "init 201"), 1);
    // The second page is reached twice, by the first step and by the press-button Next. The jumps
    // between the first and third pages pass it by, and the -1 answer does not activate it again.
    EXPECT_EQ(std::count(log.begin(), log.end(), "active 201"), 2);
    EXPECT_EQ(log.front(), "init 200");
}

TEST_F(PropertySheetTest, WizardButtonsAreSetByThePostedMessageAndPressingWorksWhileTheyAreOff)
{
    first.buttonsOnActivation = PSWIZB_NEXT;
    second.buttonsOnActivation = 0;
    Run([&](HWND hwnd) {
        EXPECT_FALSE(Enabled(hwnd, ID_WIZBACK));
        EXPECT_TRUE(Enabled(hwnd, ID_WIZNEXT));
        Click(hwnd, ID_WIZNEXT);
        EXPECT_FALSE(Enabled(hwnd, ID_WIZBACK));
        EXPECT_FALSE(Enabled(hwnd, ID_WIZNEXT));
        // Next is disabled on the second page at this point, yet the press must still move on to
        // index 2.
        sheet.PressButton(PSBTN_NEXT);
        host::win::PumpUntilIdle();
        EXPECT_EQ(sheet.GetActiveIndex(), 2);
        // The third page keeps the fixture's default and switches both buttons on again.
        EXPECT_TRUE(Enabled(hwnd, ID_WIZBACK));
        EXPECT_TRUE(Enabled(hwnd, ID_WIZNEXT));
        sheet.SetTitle(u"Step three");
        EXPECT_EQ(CString(sheet.GetWindowText()).Str(), u"Step three");
    });
}

TEST_F(PropertySheetTest, APageThatRefusesActivationLeavesTheWizardWhereItWas)
{
    second.acceptActivation = FALSE;
    Run([&](HWND hwnd) {
        Click(hwnd, ID_WIZNEXT);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_TRUE(first.IsWindowVisible());
    });
}

TEST_F(PropertySheetTest, CancelEndsTheRunAtOnceAndTheSheetIsGone)
{
    // Filled in while the sheet is up, so the window can be asked about after the run.
    HWND seen;
    INT_PTR result = Run([&](HWND hwnd) {
        seen = hwnd;
        Click(hwnd, ID_WIZNEXT);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(IsWindow(seen));
    // Without a running sheet there is no active page, which reads as -1 and not as the last
    // index.
    EXPECT_EQ(sheet.GetActiveIndex(), -1);
    EXPECT_EQ(first.m_hWnd, HWND()) << "the pages' windows go with the sheet";
}

TEST_F(PropertySheetTest, ASheetWithoutPagesOrWithAMissingDialogFails)
{
    CPropertySheet empty;
    EXPECT_EQ(empty.DoModal(), -1);
    CPropertySheet broken;
    RecordingPage missing(999, &log);
    broken.AddPage(&missing);
    EXPECT_EQ(broken.DoModal(), -1);
}

// The desktop window as a back end with a window sees it: named after the sheet's title.
class TitleRecorder : public host::display::HeadlessBackend {
public:
    // Only the pointer is kept, so the list must live as long as this back end is installed.
    explicit TitleRecorder(std::vector<std::string>* titles) : m_titles(titles) {}
    void SetTitle(const std::string& title) override { m_titles->push_back(title); }

private:
    std::vector<std::string>* m_titles;
};

TEST_F(PropertySheetTest, TheTitleNamesTheDesktopWindowAndIsDrawnInTheSheetsTitleBar)
{
    std::vector<std::string> titles;
    host::display::Install(std::make_unique<TitleRecorder>(&titles));
    Run([&](HWND hwnd) {
        sheet.SetTitle(u"Setup: step \u00e9");
        host::win::PumpUntilIdle();
        char16_t text[64] = {};
        GetWindowTextW(hwnd, text, 64);
        EXPECT_EQ(std::u16string(text), u"Setup: step \u00e9");
        RECT window;
        GetWindowRect(hwnd, &window);
        RECT page;
        GetWindowRect(first.m_hWnd, &page);
        EXPECT_GE(page.top - window.top, 20) << "the page stands below the title bar";
    });
    // The recorder is replaced before `titles` goes out of scope, and later tests get a plain back
    // end again.
    host::display::Install(std::make_unique<host::display::HeadlessBackend>());
    // The desktop title is UTF-8, so U+00E9 arrives as the two bytes C3 A9. Just one entry is
    // allowed: opening and closing the sheet must not report a title of their own.
    EXPECT_EQ(titles, (std::vector<std::string>{"Setup: step \xc3\xa9"}));
}

}  // namespace
