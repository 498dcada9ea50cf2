// The wizard's page flow as a table of (page, action) -> page and buttons, on the fake
// clock, and the ways it leaves the main road: no device, nothing found, only applications.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "host/display/Display.h"
#include "host/display/Snapshot.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/gdi/Surface.h"
#include "host/sys/Clock.h"
#include "host/sys/DeviceFolder.h"
#include "host/win/CommonControls.h"
#include "host/win/DialogTesting.h"
#include "setup/app/FitwellApp.h"
#include "setup/app/SetupIds.h"
#include "setup/catalogue/DesktopOpener.h"
#include "tests/TestPictures.h"
#include "tests/setup/StandInManager.h"
#include "tests/setup/WizardTestSupport.h"

namespace {

using wizard_test::WizardState;

class WizardFlowTest : public wizard_test::WizardTest {};

// Marks a row that clicks nothing, so the state is checked as the wizard opens.
constexpr int kNone = 0;

// One row of the flow: the click to make and the whole state expected after it. Rows build on one
// another, so a row's result depends on all the clicks before it.
struct Step {
    const char* what;
    int click;  // a sheet button, or none for the state at the start
    UINT page;
    // The enabled flag of a button counts only when its shown flag is true; for a hidden button it
    // is a filler.
    bool backShown, backEnabled, nextShown, nextEnabled;
    const char16_t* nextText;
    const char16_t* cancelText;
};

// Compares the wizard's state with a row. Enabled flags and the Next caption are skipped for
// hidden buttons, since a person cannot see them. The row's description goes with each check,
// because the steps run through the same lines.
void ExpectState(const WizardState& s, const Step& e)
{
    EXPECT_EQ(s.page, e.page) << e.what;
    EXPECT_EQ(s.backShown, e.backShown) << e.what;
    if (e.backShown) {
        EXPECT_EQ(s.backEnabled, e.backEnabled) << e.what;
    }
    EXPECT_EQ(s.nextShown, e.nextShown) << e.what;
    if (e.nextShown) {
        EXPECT_EQ(s.nextEnabled, e.nextEnabled) << e.what;
        EXPECT_EQ(s.nextText, std::u16string(e.nextText)) << e.what;
    }
    EXPECT_EQ(s.cancelText, std::u16string(e.cancelText)) << e.what;
    // No column for this: in every step of the table the cancel button must work, whether it reads
    // Exit or Finish.
    EXPECT_TRUE(s.cancelEnabled) << e.what;
}

// The screen as a person would see it now, written beside the test's other output.
host::gdi::Surface Snapshot(UINT page)
{
    // In the build tree, not the shared temporary folder another run of this test may write to.
    std::string path = TestPicturePath("setup_page_" + std::to_string(page) + ".png");
    // The picture is written and then read back, so the surfaces compared later are what the file
    // holds. A page visited twice overwrites its earlier file, but the surface returned for the
    // first visit stays as it was.
    EXPECT_TRUE(host::display::WriteScreenPng(path.c_str()));
    host::gdi::Surface read;
    EXPECT_TRUE(host::display::ReadPng(path.c_str(), &read));
    return read;
}

TEST_F(WizardFlowTest, TheMainRoadAndItsBackSteps)
{
    MakeStandardInstaller();
    std::vector<host::gdi::Surface> snapshots;
    // The road goes forward, back to the scan page and forward again, then back once from the
    // storage page. Pages that run by themselves, such as the connection and the copy, have no
    // row: one click passes through them and the state is read where the wizard comes to rest.
    const Step steps[] = {
        {"the welcome page", kNone, IDD_WELCOME, false, false, true, true, u"Start", u"Exit"},
        {"Start connects and scans by itself", ID_WIZNEXT, IDD_SELECT, true, true, true, true, u"Next>", u"Exit"},
        {"Back offers the scan again", ID_WIZBACK, IDD_SCAN, true, false, true, true, u"Next>", u"Exit"},
        {"Next keeps the catalogue", ID_WIZNEXT, IDD_SELECT, true, true, true, true, u"Next>", u"Exit"},
        {"a database ticked: the storage", ID_WIZNEXT, IDD_STORAGE, true, true, true, true, u"Next>", u"Exit"},
        {"Back to the selection", ID_WIZBACK, IDD_SELECT, true, true, true, true, u"Next>", u"Exit"},
        {"and on", ID_WIZNEXT, IDD_STORAGE, true, true, true, true, u"Next>", u"Exit"},
        {"the copy runs and moves on", ID_WIZNEXT, IDD_FINISH, false, false, false, false, u"", u"Finish"},
    };
    // The checks run inside the callback while the sheet is open. Run returns the dialog's result,
    // which is IDCANCEL here because the callback ends by clicking that button.
    INT_PTR result = Run([&](CFitwellSheed& sheet) {
        for (const Step& step : steps) {
            if (step.click != kNone)
                ClickSheet(step.click);
            ExpectState(State(), step);
            snapshots.push_back(Snapshot(step.page));
            if (step.page == IDD_SCAN) {
                // The scan page is reached only by going Back, when the scan is already done, so
                // its button offers to run it again.
                EXPECT_EQ(PageText(IDC_STOP_BUTTON), u"Rescan");
            }
        }
        // A second scan that added its finds to the first would leave more than four records.
        EXPECT_EQ(sheet.m_catalogue.size(), 4u) << "the scan offered again did not run again";
        // Every page looks like itself: each snapshot differs from the one before it.
        for (std::size_t i = 1; i < snapshots.size(); ++i)
            if (steps[i].page != steps[i - 1].page) {
                // Only neighbouring steps on different pages are compared. A wizard that changed
                // its state without redrawing would leave two equal pictures and fail here.
                EXPECT_NE(snapshots[i].pixels, snapshots[i - 1].pixels) << steps[i].what;
            }
        EXPECT_TRUE(sheet.AllInstalled() == false) << "no application manager on this desktop";
        ClickSheet(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    // Comparing the size with the source file shows that the copy is complete, not merely that a
    // file was created.
    EXPECT_EQ(ReadMachineFile("My Documents/Orvane/Bibles/kjv.pdb").size(),
              std::filesystem::file_size(m_options.installerFolder + "/modules/kjv.pdb"));
    EXPECT_TRUE(MachineExists("My Documents/Orvane/web.pdb"));
    EXPECT_EQ(ReadMachineFile("Windows/greek.ttf"), "ttf") << "the required font, in the registry's fonts folder";
    EXPECT_TRUE(host::win::MessageBoxesShown().empty());
    // The registry is read from its file on the test machine's disk, so the values must have been
    // written out by the time Run returns.
    EXPECT_NE(ReadMachineFile(".registry.reg").find("[HKEY_LOCAL_MACHINE\\Software\\ZEL\\Lumera]"), std::string::npos)
        << "the reader's default preferences, with no application manager to hand it to";
}

TEST_F(WizardFlowTest, OnlyApplicationsTickedGoStraightToTheFinish)
{
    MakeStandardInstaller();
    Run([&](CFitwellSheed& sheet) {
        ClickSheet(ID_WIZNEXT);
        ASSERT_EQ(State().page, IDD_SELECT);
        // The databases are unticked through list messages, as the page offers no button for it.
        // The applications stay ticked, which keeps this apart from the run where nothing is
        // ticked.
        HWND databases = sheet.SelectPage().GetDlgItem(IDC_DATABASES_LIST);
        for (int i = 0; i < 2; ++i) {
            LVITEMW state;
            // State image 1 is the empty box and 2 the ticked one. The macro shifts the index into
            // bits 12 to 15, so 1 becomes 0x1000, and the mask limits the change to those bits,
            // leaving selection and focus alone.
            state.stateMask = LVIS_STATEIMAGEMASK;
            state.state = INDEXTOSTATEIMAGEMASK(1);
            SendMessageW(databases, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&state));
        }
        ClickSheet(ID_WIZNEXT);
        // With no database to copy there is nothing to choose a storage for, so one Next skips
        // both the storage page and the copy.
        EXPECT_EQ(State().page, IDD_FINISH);
    });
    EXPECT_FALSE(MachineExists("My Documents/Orvane")) << "nothing was copied";
}

// An unattended run goes through every page to the end by itself; one that nobody sees
// draws none of them, so no text is laid out in glyphs for nobody.
TEST_F(WizardFlowTest, AnUnattendedRunNobodySeesInstallsWithoutDrawingAPage)
{
    MakeStandardInstaller();
    // The seen run comes first on purpose: anything it left on the screen would make the unseen
    // run after it fail.
    for (bool unseen : {false, true}) {
        m_options.acceptDefaults = true;
        m_options.unseen = unseen;
        // Each pass must start from a screen with no picture on it, because the check below takes
        // any pixel other than white as drawn.
        host::gdi::ResizeScreen(800, 600);
        // The folder from the pass before is removed, otherwise the file check would succeed
        // without the second run copying anything.
        std::filesystem::remove_all(m_root / "My Documents" / "Orvane");
        // The callback does nothing: with acceptDefaults set the wizard has to reach its end
        // without a click.
        Run([&](CFitwellSheed&) {});
        EXPECT_TRUE(MachineExists("My Documents/Orvane/Bibles/kjv.pdb")) << unseen;
        const host::gdi::Surface& screen = host::gdi::Screen();
        bool drawn = std::any_of(screen.pixels.begin(), screen.pixels.end(), [](std::uint32_t p) { return p != 0xFFFFFF; });
        EXPECT_EQ(drawn, !unseen) << (unseen ? "an unseen run drew" : "a seen run drew nothing");
    }
}

TEST_F(WizardFlowTest, WithoutADeviceTheConnectPageWaitsTenSecondsAndOffersConnectAgain)
{
    MakeStandardInstaller();
    // The link is made absent before the wizard opens, so the first attempt already finds no
    // device.
    host::rapi::SetDeviceLink({host::rapi::DeviceLinkMode::Absent, 0});
    Run([&](CFitwellSheed&) {
        // ClickSheet comes back only when the attempt has given up, so the difference in ticks is
        // the length of the wait. The clock is the fake one, so ten seconds here need not be ten
        // real ones.
        DWORD start = host::sys::TickCount();
        ClickSheet(ID_WIZNEXT);
        EXPECT_GE(host::sys::TickCount() - start, 10000u);
        WizardState state = State();
        EXPECT_EQ(state.page, IDD_CONNECT);
        // With both Back and Next gone, the page's own Connect button and the sheet's Exit are the
        // ways on.
        EXPECT_FALSE(state.backShown);
        EXPECT_FALSE(state.nextShown);
        EXPECT_TRUE(state.cancelEnabled);
        EXPECT_EQ(PageText(IDC_CONNECT_BUTTON), u"Connect");
        EXPECT_EQ(PageText(IDC_CONNECT_STATUS), u"Disconnected");
        // The device is there now: Connect goes on by itself.
        host::rapi::SetDeviceLink({});
        ClickPage(IDC_CONNECT_BUTTON);
        EXPECT_EQ(State().page, IDD_SELECT);
    });
}

TEST_F(WizardFlowTest, NothingFoundShowsTheMessageAndLeavesOnlyExit)
{
    // No installer files are made in this test, so the scan runs over a folder without any modules
    // or applications.
    Run([&](CFitwellSheed&) {
        ClickSheet(ID_WIZNEXT);
        WizardState state = State();
        EXPECT_EQ(state.page, IDD_SELECT);
        EXPECT_FALSE(state.backShown);
        EXPECT_FALSE(state.nextShown);
        EXPECT_TRUE(state.cancelEnabled);
    });
    // An ASSERT, because the next two lines index the first box and must not run on an empty list.
    ASSERT_EQ(host::win::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(host::win::MessageBoxesShown()[0].caption, u"Setup Information");
    // Only the first 39 characters are compared, which ends the expected text in the middle of a
    // word.
    EXPECT_EQ(host::win::MessageBoxesShown()[0].text.substr(0, 39), u"Setup cannot detect any applications, d");
}

}  // namespace

namespace {

class WizardHandOverTest : public wizard_test::WizardTest {};

TEST_F(WizardHandOverTest, TheFinishPageHandsTheTickedApplicationsOverLastListedFirst)
{
    // The names sort and stand in the same order, reader then helper, so the reversed order
    // expected at the end can come only from the hand-over itself.
    WriteSource("setup.xml", R"(<setup><applications>
  <application name="A reader" file="bible.cab"/>
  <application name="B helper" file="helper.cab"/>
</applications></setup>)");
    WriteSource("bible.cab", "1");
    WriteSource("helper.cab", "2");
    std::filesystem::path manager = MakeStandInManager(m_root);
    // Registered before the wizard runs, so that it finds the manager when it reaches the finish
    // page.
    RegisterSyncSoftware(3, manager);

    Run([&](CFitwellSheed& sheet) {
        ClickSheet(ID_WIZNEXT);
        ASSERT_EQ(State().page, IDD_SELECT);
        ClickSheet(ID_WIZNEXT);
        EXPECT_EQ(State().page, IDD_FINISH) << "no database: straight to the finish";
        // True here, unlike on the main road, because a manager is registered and both files
        // exist.
        EXPECT_TRUE(sheet.AllInstalled());
    });
    // The script writes one argument a line, so this checks the order, the full paths and that
    // both files went in a single start. The call waits for the script, which runs as a process of
    // its own.
    EXPECT_EQ(ManagerArguments(manager), m_options.installerFolder + "/helper.cab\n" + m_options.installerFolder + "/bible.cab\n");
    EXPECT_TRUE(ReadMachineFile(".registry.reg").find("[HKEY_LOCAL_MACHINE\\Software\\ZEL\\Lumera]") != std::string::npos);
}

}  // namespace

namespace {

class WizardStorageTest : public wizard_test::WizardTest {};

TEST_F(WizardStorageTest, MainMemoryAndACardInNameOrderWithMainMemoryChosenAndKept)
{
    MakeStandardInstaller();
    // The card is added before the wizard starts, so it is there when the storage page fills its
    // list.
    ASSERT_TRUE(host::sys::AddStorageCard(u"CF Card"));
    Run([&](CFitwellSheed& sheet) {
        ClickSheet(ID_WIZNEXT);
        ClickSheet(ID_WIZNEXT);
        ASSERT_EQ(State().page, IDD_STORAGE);
        HWND combo = sheet.StoragePage().GetDlgItem(IDC_STORAGE_COMBO);
        // An ASSERT, since the lines below read and select entry 0 and mean nothing on a list of
        // another length.
        ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
        char16_t first[32] = {};
        SendMessageW(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
        EXPECT_EQ(std::u16string(first), u"CF Card");
        // The list is in name order, so "CF Card" is entry 0 and "My Documents" entry 1. The
        // default is therefore not simply the first entry.
        EXPECT_EQ(sheet.StoragePage().StorageName(), u"My Documents");
        // Setting the selection by message sends the page no change notification, so the page has
        // to read the choice from the box itself.
        SendMessageW(combo, CB_SETCURSEL, 0, 0);
        // Back and Next leave the page and enter it again. A page that refilled its list and chose
        // main memory anew would lose the card here.
        ClickSheet(ID_WIZBACK);
        ClickSheet(ID_WIZNEXT);
        EXPECT_EQ(sheet.StoragePage().StorageName(), u"CF Card") << "the choice is kept";
        ClickSheet(ID_WIZNEXT);
        EXPECT_EQ(State().page, IDD_FINISH);
    });
    // The files must land on the card, which shows that the kept choice is also the one the copy
    // used.
    EXPECT_TRUE(MachineExists("CF Card/Orvane/Bibles/kjv.pdb"));
}

TEST_F(WizardStorageTest, WithoutAnyStorageNextStaysOff)
{
    MakeStandardInstaller();
    Run([&](CFitwellSheed&) {
        ClickSheet(ID_WIZNEXT);
        // Main memory is removed after the scan and before the storage page is entered, so the
        // page finds an empty list while the steps before it ran as usual.
        std::filesystem::remove_all(m_root / "My Documents");
        ClickSheet(ID_WIZNEXT);
        // The page is still shown, with Back working, so the user can return instead of being
        // stuck.
        EXPECT_EQ(State().page, IDD_STORAGE);
        EXPECT_FALSE(State().nextEnabled) << "nowhere the reader would look";
        EXPECT_TRUE(State().backEnabled);
    });
}

}  // namespace

namespace {

class WizardConnectTest : public wizard_test::WizardTest {};

// A timer callback is a plain function and cannot capture the sheet, so the tests leave it here
// before they start their timers.
CFitwellSheed* g_cancelSheet = nullptr;

// Runs once: the timer is stopped first, or it would click again every period. The click is
// posted, not sent, so it is handled by the message loop after this callback has returned, as a
// real click would be.
void ClickConnectButton(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    KillTimer(hwnd, id);
    g_cancelSheet->GetActivePage()->PostMessage(WM_COMMAND, IDC_CONNECT_BUTTON, 0);
}

TEST_F(WizardConnectTest, CancelDuringTheAttemptEndsItWithinHalfASecond)
{
    MakeStandardInstaller();
    host::rapi::SetDeviceLink({host::rapi::DeviceLinkMode::Absent, 0});
    Run([&](CFitwellSheed& sheet) {
        g_cancelSheet = &sheet;
        DWORD start = host::sys::TickCount();
        // "Cancel" is clicked 1.5 s into the attempt.
        SetTimer(sheet.m_hWnd, 7, 1500, ClickConnectButton);
        // This call returns only when the attempt is over, so the timer had to be set before it.
        // It fires from the messages handled during the attempt.
        ClickSheet(ID_WIZNEXT);
        DWORD took = host::sys::TickCount() - start;
        EXPECT_GE(took, 1500u);
        // 1500 ms until the click, 500 ms for the attempt to notice it, and 100 ms of slack make
        // 2100. Without the cancel the wait would be at least 10000.
        EXPECT_LE(took, 2100u);
        EXPECT_EQ(State().page, IDD_CONNECT);
        EXPECT_EQ(PageText(IDC_CONNECT_BUTTON), u"Connect");
        EXPECT_EQ(PageText(IDC_CONNECT_STATUS), u"Disconnected");
        EXPECT_TRUE(State().cancelEnabled);
    });
    // 0xFFFFFFFF is the failure value of this call. The folder itself exists, so a failure shows
    // that no connection to the device was left open.
    EXPECT_EQ(CeGetFileAttributes(u"\\My Documents"), 0xFFFFFFFFu) << "not left half open";
}

}  // namespace

namespace {

// Stops its own timer and posts the cancel command to the sheet, so that closing starts from the
// message loop and not from within this callback.
void ClickExit(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    KillTimer(hwnd, id);
    PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(WizardConnectTest, ExitWhileTheAttemptStillRunsStopsItFirstThenCloses)
{
    MakeStandardInstaller();
    host::rapi::SetDeviceLink({host::rapi::DeviceLinkMode::Absent, 0});
    INT_PTR result = Run([&](CFitwellSheed& sheet) {
        g_cancelSheet = &sheet;
        HWND hwnd = sheet.m_hWnd;
        // Cancel comes at 1500 ms and Exit at 1600, so the close request arrives inside the half
        // second that the attempt may take to stop.
        SetTimer(hwnd, 7, 1500, ClickConnectButton);
        SetTimer(hwnd, 8, 1600, ClickExit);
        // The sheet goes only once the attempt has ended: under the sanitizers a sheet destroyed
        // under the attempt's own stack would not pass.
        ClickSheet(ID_WIZNEXT);
    });
    // The result must be the one from Exit: the request made during the attempt is not lost when
    // the attempt ends.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(CeGetFileAttributes(u"\\My Documents"), 0xFFFFFFFFu);
}

}  // namespace

namespace {

class FinishPageLinkTest : public wizard_test::WizardTest {
protected:
    // The pen down and up at a window's middle, as a person taps.
    static void PenAt(HWND window, bool up)
    {
        // The box is in screen coordinates, as the pushed input is, so the middle needs no
        // conversion.
        RECT box{};
        GetWindowRect(window, &box);
        int x = (box.left + box.right) / 2, y = (box.top + box.bottom) / 2;
        // Input is only queued here and takes effect in Settle. With `up` false the pen stays
        // down, which leaves the pointer resting on the window.
        host::display::PushInput({host::display::InputKind::PenDown, x, y, 0});
        if (up)
            host::display::PushInput({host::display::InputKind::PenUp, x, y, 0});
        Settle();
    }
};

TEST_F(FinishPageLinkTest, TheSupportAddressIsABlueLinkUnderAHandCursor)
{
    MakeStandardInstaller();
    // Both handles are loaded up front so that GetCursor can be compared with them, inside the run
    // and after it.
    const HCURSOR arrow = LoadCursorW(HINSTANCE(), IDC_ARROW), hand = LoadCursorW(HINSTANCE(), IDC_HAND);
    Run([&](CFitwellSheed& sheet) {
        // Three clicks lead from the welcome page over the selection and the storage to the
        // finish.
        ClickSheet(ID_WIZNEXT);
        ClickSheet(ID_WIZNEXT);
        ClickSheet(ID_WIZNEXT);
        ASSERT_EQ(State().page, IDD_FINISH);
        HWND link = sheet.GetActivePage()->GetDlgItem(IDC_MAIL_LINK);
        HWND paragraph = sheet.GetActivePage()->GetDlgItem(IDC_PRODUCT_TEXT);
        EXPECT_EQ(PageText(IDC_MAIL_LINK), u"support@orvane.example");

        // Drawn in pure blue over the page's background, nothing in black.
        RECT box{};
        GetWindowRect(link, &box);
        const host::gdi::Surface& screen = host::gdi::Screen();
        // Pixels are compared for the exact colour, so only fully covered ones count as blue. A
        // link drawn as ordinary text would show up in the black count.
        int blue = 0, black = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                blue += screen.At(x, y) == 0x0000FFu;
                black += screen.At(x, y) == 0;
            }
        EXPECT_GT(blue, 15);
        EXPECT_EQ(black, 0);
        host::display::WriteScreenPng(TestPicturePath("setup-finish-link.png").c_str());

        // The hand over the link, the cursor before it back elsewhere; a tap writes a mail
        // (with an opener that takes any address and ends well).
        setenv("BIBLE_DESKTOP_OPENER", "true", 1);
        // The list may already hold addresses from earlier, so the tap is judged by the growth of
        // one.
        std::size_t opened = OpenedAddresses().size();
        EXPECT_EQ(GetCursor(), arrow);
        PenAt(link, true);
        EXPECT_EQ(GetCursor(), hand);
        // An ASSERT, because back() on an empty list is not allowed.
        ASSERT_EQ(OpenedAddresses().size(), opened + 1);
        EXPECT_EQ(OpenedAddresses().back(), u"mailto:support@orvane.example");
        // The paragraph is no link: a tap there must bring the arrow back.
        PenAt(paragraph, true);
        EXPECT_EQ(GetCursor(), arrow);
        // Leaving with the pointer on the link puts the cursor back too.
        PenAt(link, false);
        // The pen is still down on the link when the callback ends, so the wizard closes with the
        // hand showing. The check after Run needs that starting point.
        EXPECT_EQ(GetCursor(), hand);
        unsetenv("BIBLE_DESKTOP_OPENER");
    });
    EXPECT_EQ(GetCursor(), arrow);
}

}  // namespace

namespace {

// A display that keeps the icon it is given.
class IconRecorder : public host::display::Backend {
public:
    // Nothing is drawn or read: the overrides a backend needs are empty, and only the icon matters
    // here.
    void Present() override {}
    void PumpInput() override {}
    int PollIntervalMs() const override { return 0; }
    bool HasViewer() const override { return false; }
    void ShowIcon(const std::vector<std::uint32_t>& pixels, int width, int height) override
    {
        // The pixels are copied, as the caller's vector need not outlive the call.
        shown = pixels;
        shownWidth = width;
        shownHeight = height;
    }
    std::vector<std::uint32_t> shown;
    int shownWidth = 0, shownHeight = 0;
};

class WizardIconTest : public wizard_test::WizardTest {
protected:
    // Puts a headless display back in place of the recorder, so tests that follow do not run on
    // it. This comes before the base class takes down the rest.
    void TearDown() override
    {
        host::display::Install(std::make_unique<host::display::HeadlessBackend>());
        WizardTest::TearDown();
    }
};

TEST_F(WizardIconTest, TheProgramRunsItsWizardUnderIcon128)
{
    MakeStandardInstaller();
    auto display = std::make_unique<IconRecorder>();
    // The plain pointer is taken before ownership moves to the display. It stays good until
    // TearDown installs another backend.
    IconRecorder* recorder = display.get();
    host::display::Install(std::move(display));
    // InitInstance blocks in the modal wizard, so the check has to run from this hook. The posted
    // cancel then ends the wizard; without it the call would not return.
    host::win::SetModalDialogHook([](HWND sheet) {
        EXPECT_EQ(HICON(static_cast<std::uint32_t>(SendMessageW(sheet, WM_GETICON, ICON_BIG, 0))),
                  LoadIconW(HINSTANCE(), MAKEINTRESOURCEW(IDI_SETUP)));
        PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    });
    CFitwellApp app(m_options);
    // False is what an application returns when its dialog was the whole program, so no main
    // message loop is started after it.
    EXPECT_FALSE(app.InitInstance()) << "no message loop of its own";
    ASSERT_EQ(recorder->shownWidth, 32);
    ASSERT_EQ(recorder->shownHeight, 32);
    // The icon's own pixels: the middle one is opaque.
    EXPECT_EQ(recorder->shown[16 * 32 + 16] >> 24, 0xFFu);
    // Shows that loading can fail, so the comparison in the hook is not merely between two null
    // handles for an unknown number.
    EXPECT_FALSE(LoadIconW(HINSTANCE(), MAKEINTRESOURCEW(999))) << "no such icon";
}

}  // namespace
