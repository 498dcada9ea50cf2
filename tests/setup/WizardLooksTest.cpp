// What the wizard shows and says, seen on the screen: the page title in the sheet's title bar,
// buttons that cannot act drawn greyed or gone, Enter and Escape, the finish page's account of
// what was installed, the empty lists, the scan offered again, ticking nothing, and a desktop
// without an opener.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "host/classlib/CWinThread.h"
#include "host/display/Snapshot.h"
#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"
#include "host/sys/DeviceFolder.h"
#include "host/win/CommonControls.h"
#include "host/win/DialogTesting.h"
#include "host/win/MessageLoop.h"
#include "setup/app/PageControls.h"
#include "setup/app/SetupIds.h"
#include "setup/pages/InstallReport.h"
#include "tests/TestPictures.h"
#include "tests/setup/StandInManager.h"
#include "tests/setup/WizardTestSupport.h"

namespace {

// The top byte is masked off, so only the colour counts: 0xFF000000 and 0 are both black.
bool IsBlack(std::uint32_t pixel) { return (pixel & 0xFFFFFFu) == 0; }
bool IsWhite(std::uint32_t pixel) { return (pixel & 0xFFFFFFu) == 0xFFFFFFu; }

class WizardLooksTest : public wizard_test::WizardTest {
protected:
    // How many pixels of the control's place on the screen pass `test`, and how many there are.
    static std::pair<int, int> Count(HWND control, bool (*test)(std::uint32_t))
    {
        // The control's rectangle is in screen coordinates and indexes the screen's pixels
        // directly. This counts what is visible in that place, including anything drawn there by
        // another window.
        RECT r;
        GetWindowRect(control, &r);
        const host::gdi::Surface& screen = host::gdi::Screen();
        int passing = 0, all = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x, ++all)
                passing += test(screen.At(x, y)) ? 1 : 0;
        return {passing, all};
    }
    // Looks in the sheet, where the wizard buttons live, not in the page. Valid only while a run
    // is open.
    HWND Button(int id) const { return m_sheet->GetDlgItem(id); }
    // The screen as it is, kept with the build's test pictures for a person to look at.
    static void Keep(const std::string& name)
    {
        EXPECT_TRUE(host::display::WriteScreenPng(TestPicturePath("setup_" + name + ".png").c_str()));
    }
    void Untick(int listId)
    {
        HWND list = m_sheet->SelectPage().GetDlgItem(listId);
        LVITEMW state;
        // Only the state image bits change; image 1 is the box without a tick.
        state.stateMask = LVIS_STATEIMAGEMASK;
        state.state = INDEXTOSTATEIMAGEMASK(1);
        // Item index -1 means every item in the list, so no count is needed.
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    }
    // A key as a person presses it: to the focus, seen first by the application's thread as
    // its message loop lets it (the test's pump does not).
    void Press(WPARAM key)
    {
        CWinThread thread;
        // The target is settled once, before the key goes down, so the key up goes to the same
        // window even if the first message moved the focus. Without a focus the sheet gets the
        // key.
        HWND target = GetFocus() ? GetFocus() : m_sheet->m_hWnd;
        for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
            MSG msg{};
            msg.hwnd = target;
            msg.message = message;
            msg.wParam = key;
            // A true result means the message was used up, for instance by the dialog's own Enter
            // or Escape handling, and it must not be dispatched a second time.
            if (!thread.PreTranslateMessage(&msg))
                DispatchMessageW(&msg);
        }
        Settle();
    }
};

TEST_F(WizardLooksTest, TheTitleBarNamesThePageAndButtonsThatCannotActLookSo)
{
    MakeStandardInstaller();
    Run([&](CFitwellSheed& sheet) {
        char16_t title[128] = {};
        GetWindowTextW(sheet.m_hWnd, title, 128);
        EXPECT_EQ(std::u16string(title), kTitleWelcome);
        RECT window;
        GetWindowRect(sheet.m_hWnd, &window);
        // Two pixels in from the corner lies inside the bar and clear of its text, so the colour
        // there is the bar's own.
        EXPECT_EQ(host::gdi::Screen().At(window.left + 2, window.top + 2) & 0xFFFFFFu, 0x0000A0u)
            << "the title bar is drawn";

        ClickSheet(ID_WIZNEXT);
        ClickSheet(ID_WIZBACK);
        ASSERT_EQ(State().page, IDD_SCAN);
        GetWindowTextW(sheet.m_hWnd, title, 128);
        EXPECT_EQ(std::u16string(title), kTitleScan);
        // The first of the pair is the number of matching pixels. A greyed button has none in
        // black, while the enabled Next checked after it proves that black would be found.
        EXPECT_EQ(Count(Button(ID_WIZBACK), IsBlack).first, 0) << "the disabled Back has no black text or frame";
        EXPECT_GT(Count(Button(ID_WIZNEXT), IsBlack).first, 0) << "the enabled Next has";
        EXPECT_EQ(PageText(IDC_SCAN_FILE), u"") << "no stale text after the label";
        Keep("scan_offered_again");

        // From the scan page three clicks pass the selection and the storage and end at the
        // finish.
        ClickSheet(ID_WIZNEXT);
        ClickSheet(ID_WIZNEXT);
        ClickSheet(ID_WIZNEXT);
        ASSERT_EQ(State().page, IDD_FINISH);
        for (int id : {ID_WIZBACK, ID_WIZNEXT}) {
            // Every pixel in the hidden button's place must be white, so a frame or caption left
            // from the page before would show as a difference.
            auto [white, all] = Count(Button(id), IsWhite);
            EXPECT_EQ(white, all) << "button " << id << " is hidden and leaves nothing drawn";
        }
        Keep("finish");
    });
}

TEST_F(WizardLooksTest, EnterPressesTheDefaultButtonAndEscapeTheCancelButton)
{
    MakeStandardInstaller();
    std::filesystem::path manager = MakeStandInManager(m_root);
    // The manager is needed for AllInstalled to be true further down; the applications cannot be
    // handed over without one.
    RegisterSyncSoftware(3, manager);
    INT_PTR result = Run([&](CFitwellSheed& sheet) {
        Press(VK_RETURN);
        EXPECT_EQ(State().page, IDD_SELECT) << "Start";
        Press(VK_RETURN);
        Press(VK_RETURN);
        EXPECT_EQ(State().page, IDD_FINISH) << "Next on the selection and storage pages";
        EXPECT_TRUE(sheet.AllInstalled());
        Press(VK_RETURN);
        // Read inside the run: the result is set as soon as the key ends the dialog, before Run
        // has returned.
        EXPECT_EQ(sheet.m_nModalResult, IDCANCEL) << "Finish, the only button left, ended the wizard";
    });
    EXPECT_EQ(result, IDCANCEL);
    // Forgets the boxes of the first run before the second begins.
    host::win::ClearMessageBoxesShown();
    result = Run([&](CFitwellSheed& sheet) {
        ClickSheet(ID_WIZNEXT);
        // Zero shows that the wizard was still open, so the value after Escape comes from that
        // key.
        EXPECT_EQ(sheet.m_nModalResult, 0);
        Press(VK_ESCAPE);
        EXPECT_EQ(sheet.m_nModalResult, IDCANCEL) << "Exit";
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(WizardLooksTest, TickingNothingAsksFirstAndTheFinishSaysNothingWasInstalled)
{
    MakeStandardInstaller();
    // The hook captures this by reference, so changing it during the run changes the reply to the
    // next question.
    int answer = IDCANCEL;
    host::win::SetMessageBoxHook([&](HWND, const std::u16string&, const std::u16string&, UINT) { return answer; });
    Run([&](CFitwellSheed& sheet) {
        ClickSheet(ID_WIZNEXT);
        Untick(IDC_APPS_LIST);
        Untick(IDC_DATABASES_LIST);
        ClickSheet(ID_WIZNEXT);
        EXPECT_EQ(State().page, IDD_SELECT) << "Cancel in the question stays";
        answer = IDOK;
        ClickSheet(ID_WIZNEXT);
        EXPECT_EQ(State().page, IDD_FINISH);
        // rfind with position 0 looks only at the start, so a result of 0 means the text begins
        // with these words and npos that it does not.
        EXPECT_EQ(PageText(IDC_PRODUCT_TEXT).rfind(u"Nothing was installed: no application or database was ticked.\r\n", 0),
                  0u);
        EXPECT_FALSE(sheet.AllInstalled()) << "a run that installs nothing does not end with status 0";
        Keep("finish_nothing_installed");
    });
    // One box for each Next with nothing ticked: the first was answered with Cancel, the second
    // with OK.
    ASSERT_EQ(host::win::MessageBoxesShown().size(), 2u);
    EXPECT_EQ(host::win::MessageBoxesShown()[0].text, u"Nothing is ticked, so setup will install nothing. Go on to the end?");
}

TEST_F(WizardLooksTest, EmptyListsSayWhyAndTheFinishBoxWrapsAndScrolls)
{
    // There is no setup.xml here: the modules carry their names in a block of their own, and the
    // scan reads them from there.
    WriteSource("modules/kjv.pdb", "<setupxmldata><database name=\"King James\"/></setupxmldata>" + std::string(100, 'k'));
    // Enough modules that their names fill more lines than the box shows.
    for (int i = 0; i < 30; ++i)
        WriteSource("modules/more" + std::to_string(i) + ".pdb", "<setupxmldata><database name=\"Module number " +
                                                                   std::to_string(i) + "\"/></setupxmldata>" +
                                                                   std::string(100, 'm'));
    Run([&](CFitwellSheed& sheet) {
        ClickSheet(ID_WIZNEXT);
        ASSERT_EQ(State().page, IDD_SELECT);
        EXPECT_EQ(PageText(IDC_APPS_TEXT), u"Setup has found no applications in this folder.");
        EXPECT_EQ(PageText(IDC_DATABASES_TEXT).rfind(u"Setup has detected the following list of databases.", 0), 0u);
        ClickSheet(ID_WIZNEXT);
        ClickSheet(ID_WIZNEXT);
        ASSERT_EQ(State().page, IDD_FINISH);
        HWND box = sheet.GetActivePage()->GetDlgItem(IDC_PRODUCT_TEXT);
        // At most 1023 characters and the closing zero are copied. The paragraph searched for
        // below must fall within that length.
        char16_t text[1024] = {};
        GetWindowTextW(box, text, 1024);
        std::u16string shown = text;
        EXPECT_EQ(shown.rfind(u"Installed on the device in \"My Documents\": King James, Module number ", 0), 0u);
        EXPECT_NE(shown.find(u"commentaries, dictionaries, maps and study programs"), std::u16string::npos)
            << "the paragraph as written: the box wraps it";
        // The box wraps the words at its width and scrolls them with its scroll bar and keys.
        const LRESULT lines = SendMessageW(box, EM_GETLINECOUNT, 0, 0);
        // The line count includes wrapped lines, so more lines than the text's own breaks would
        // give shows that wrapping took place.
        EXPECT_GT(lines, 4) << "three paragraphs, the last one wrapped";
        // The scroll bar is a child window of the box, so the first child is taken and checked
        // before its place is measured.
        HWND bar = GetWindow(box, GW_CHILD);
        ASSERT_TRUE(IsWindow(bar)) << "the box has its scroll bar";
        RECT barRect, boxRect;
        GetWindowRect(bar, &barRect);
        GetWindowRect(box, &boxRect);
        EXPECT_EQ(barRect.right, boxRect.right - 1) << "at the box's right edge, inside its border";
        SendMessageW(box, WM_VSCROLL, SB_LINEDOWN, 0);
        EXPECT_EQ(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
        SendMessageW(box, WM_KEYDOWN, VK_DOWN, 0);
        EXPECT_EQ(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0), 2) << "a read-only box scrolls with the keys";
        SendMessageW(box, WM_VSCROLL, SB_BOTTOM, 0);
        EXPECT_GT(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0), 2);
        Settle();
        // Asked again after the pending drawing is done, since a repaint that laid the text out
        // afresh could have jumped back to the top.
        EXPECT_GT(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0), 2) << "drawing keeps the view where it was";
        Keep("finish_scrolled");
    });
}

// Checks the wording without a wizard, from reports filled by hand. The fields stand in the order
// storage name, databases copied, applications handed over, applications not handed over.
TEST(InstallSummaryTest, SaysWhatWasInstalledWhereAndWhatWasNot)
{
    struct Case {
        InstallReport report;
        const char16_t* text;
    };
    // Empty lists leave out their sentence, and the storage is named only when a database was
    // copied, as the last two rows show. The last row also adds "Nothing was installed.", because
    // an application that was not handed over does not count.
    const Case cases[] = {
        {{}, u"Nothing was installed: no application or database was ticked."},
        {{u"CF Card", {"King James", "Greek"}, {}, {}}, u"Installed on the device in \"CF Card\": King James, Greek."},
        {{u"My Documents", {}, {"Reader"}, {"Helper"}},
         u"Handed to the application manager, which installs them on the device: Reader.\r\n"
         u"Not handed to the application manager (it is not set up on this computer, or the file is missing): "
         u"Helper."},
        {{u"My Documents", {}, {}, {"Reader"}},
         u"Not handed to the application manager (it is not set up on this computer, or the file is missing): "
         u"Reader.\r\nNothing was installed."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstallSummary(c.report), c.text);
}

TEST_F(WizardLooksTest, WithoutAnOpenerTheWebSiteButtonSaysSo)
{
    MakeStandardInstaller();
    // Copied into a string at once, because the pointer from getenv may no longer be good after
    // setenv. The null check covers a PATH that is not set.
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", m_root.string().c_str(), 1);  // no opener there
    // The web site button is on the first page, so no step forward is needed.
    Run([&](CFitwellSheed&) { ClickPage(IDC_WEBSITE); });
    // Restored before the first check, since a failed ASSERT leaves the test at once and later
    // tests would then run with the wrong PATH.
    setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(host::win::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(host::win::MessageBoxesShown()[0].text,
              u"This computer has no program set up to open \"https://www.orvane.example/\". Please open it in your web "
              u"browser or mail program.");
}

}  // namespace
