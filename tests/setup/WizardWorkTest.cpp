// The wizard's long work and what the pages keep: a cancelled scan and Rescan, a Rescan that
// would nest inside a scan, copies that fail or are cancelled, the remembered ticks, the
// multi-select check rule and the description pane.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/browser/WebBrowser.h"
#include "host/rapi/DeviceLink.h"
#include "host/win/CommonControls.h"
#include "host/win/DialogTesting.h"
#include "setup/app/SetupIds.h"
#include "setup/catalogue/DesktopOpener.h"
#include "setup/catalogue/ListsXml.h"
#include "tests/setup/WizardTestSupport.h"

namespace {

// Adds list view helpers to the wizard fixture. They talk to the lists through window messages, so
// ticks, selection and hit tests go through the control and not through the wizard's own data.
class WizardWorkTest : public wizard_test::WizardTest {
protected:
    // Goes from the welcome page to the selection page.
    void ToSelection()
    {
        ClickSheet(ID_WIZNEXT);
        // A failed ASSERT leaves this helper only. The test is marked failed but goes on after the
        // call.
        ASSERT_EQ(State().page, IDD_SELECT);
    }
    HWND List(int id) { return m_sheet->SelectPage().GetDlgItem(id); }
    static int Count(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }
    // Changes just the state bits named in the mask. A tick is held in the state image bits: image
    // 1 is an empty box (0x1000), image 2 a ticked one (0x2000).
    static void SetState(HWND list, int item, UINT mask, UINT state)
    {
        LVITEMW change;
        change.stateMask = mask;
        change.state = state;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&change));
    }
    static bool Checked(HWND list, int item)
    {
        return (SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_STATEIMAGEMASK) &
                LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
    }
    static void ClickAt(HWND list, POINT point)
    {
        // Packs the point as a mouse message carries it, y in the high word and x in the low one:
        // (5, 20) becomes 0x00140005.
        LPARAM where = static_cast<LPARAM>((point.y << 16) | (point.x & 0xFFFF));
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, where);
        SendMessageW(list, WM_LBUTTONUP, 0, where);
        Settle();
    }
    // The middle of an item's check box and of its text.
    static POINT BoxOf(HWND list, int item) { return PointIn(list, item, LVHT_ONITEMSTATEICON); }
    static POINT TextOf(HWND list, int item) { return PointIn(list, item, LVHT_ONITEMLABEL); }
    // Walks along the item's middle row from the left and returns the first x where the hit test
    // names both this item and the wanted part. If there is none, the test is marked failed and
    // the point is (0, 0).
    static POINT PointIn(HWND list, int item, UINT part)
    {
        RECT bounds{};
        // LVM_GETITEMRECT reads from the left field which rectangle is wanted, then overwrites it
        // with the answer.
        bounds.left = LVIR_BOUNDS;
        SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&bounds));
        for (int x = bounds.left; x < bounds.right; ++x) {
            LVHITTESTINFO hit;
            hit.pt = POINT{x, (bounds.top + bounds.bottom) / 2};
            if (SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) == item && (hit.flags & part))
                return hit.pt;
        }
        ADD_FAILURE() << "no such part of item " << item;
        return POINT{};
    }
};

TEST_F(WizardWorkTest, ACancelledScanKeepsWhatItHadAndRescanBuildsTheCatalogueAgain)
{
    MakeStandardInstaller();
    Run([&](CFitwellSheed& sheet) {
        ToSelection();
        ClickSheet(ID_WIZBACK);
        CPropertyPage* scan = sheet.GetActivePage();
        // Rescan, then Cancel before the scan has gone past its first file.
        scan->PostMessage(WM_COMMAND, IDC_STOP_BUTTON, 0);
        // One button serves both purposes: on an idle page it starts a scan, during a scan it
        // stops it. So the same command is posted twice, and both are queued before Settle pumps
        // the first.
        scan->PostMessage(WM_COMMAND, IDC_STOP_BUTTON, 0);
        Settle();
        EXPECT_EQ(State().page, IDD_SCAN);
        EXPECT_EQ(PageText(IDC_STOP_BUTTON), u"Rescan");
        // A catalogue that was cut short can't be taken forward; Rescan or leaving are the ways
        // on.
        EXPECT_FALSE(State().nextEnabled);
        EXPECT_TRUE(State().cancelEnabled);
        EXPECT_EQ(sheet.m_catalogue.size(), 3u) << "setup.xml's two records and the first file";
        // This Rescan runs undisturbed and moves on to the selection page by itself.
        ClickPage(IDC_STOP_BUTTON);
        EXPECT_EQ(State().page, IDD_SELECT);
        // Application, font and two databases. Records added on top of the three kept from the
        // cancelled scan would make seven.
        EXPECT_EQ(sheet.m_catalogue.size(), 4u);
    });
}

TEST_F(WizardWorkTest, ARescanAskedForDuringAScanRunsAfterItNeverInsideIt)
{
    MakeStandardInstaller();
    Run([&](CFitwellSheed& sheet) {
        ToSelection();
        ClickSheet(ID_WIZBACK);
        CPropertyPage* scan = sheet.GetActivePage();
        // A scan whose drain meets a Rescan and then a Cancel, the Rescan's own scan message
        // arriving while the first scan is still on the stack.
        scan->PostMessage(WM_SCAN_FILES);
        // Both presses are queued behind the scan message, so the running scan meets them in its
        // own message drain and not after it has returned.
        scan->PostMessage(WM_COMMAND, IDC_STOP_BUTTON, 0);
        scan->PostMessage(WM_COMMAND, IDC_STOP_BUTTON, 0);
        Settle();
        EXPECT_EQ(State().page, IDD_SELECT) << "the scan asked for last ran to its end";
        // Four is what one full scan of the standard installer gives: an application, a font and
        // two databases.
        EXPECT_EQ(sheet.m_catalogue.size(), 4u) << "one catalogue, not two laid over each other";
    });
}

TEST_F(WizardWorkTest, AFailedCopyKeepsTheOldFileAndSendsThePersonBackToTheStorage)
{
    MakeStandardInstaller();
    struct Case {
        const char* what;
        host::rapi::DeviceFaults faults;
        const char16_t* detail;  // the second line: what the device refused
    };
    // The faults strike at different stages of one copy: making the temporary file, 1000 bytes
    // into the 3112 of kjv.pdb, putting the finished file in place of the old one, and losing the
    // link midway. The old file has to outlive them all.
    const Case cases[] = {
        {"create", host::rapi::DeviceFaults::FailCreate(),
         u"The device refuses to write in \"\\My Documents\\Orvane\\Bibles\": the folder is read-only."},
        {"write", host::rapi::DeviceFaults::FailWriteAfter(1000),
         u"The device has no free space left for \"\\My Documents\\Orvane\\Bibles\\kjv.pdb\"."},
        {"rename", host::rapi::DeviceFaults::FailRename(),
         u"The device refuses to write in \"\\My Documents\\Orvane\\Bibles\": the folder is read-only."},
        {"disconnect", host::rapi::DeviceFaults::DisconnectAfter(1000), u"The device is no longer connected."},
    };
    for (const Case& c : cases) {
        host::win::ClearMessageBoxesShown();
        // A fault left from the pass before would spoil the preparation of this one.
        host::rapi::SetDeviceFaults({});
        MakeFile("My Documents/Orvane/Bibles/kjv.pdb", "old");
        Run([&](CFitwellSheed& sheet) {
            ToSelection();
            ClickSheet(ID_WIZNEXT);
            ASSERT_EQ(State().page, IDD_STORAGE);
            // Set only now, with the storage page already up, so that the scan and the search for
            // storage meet a working device and the copy alone fails.
            host::rapi::SetDeviceFaults(c.faults);
            ClickSheet(ID_WIZNEXT);
            EXPECT_EQ(State().page, IDD_STORAGE) << c.what;
            EXPECT_FALSE(sheet.AllInstalled());
            // Lifted before the drive returns, so that the wizard is closed with a working device.
            host::rapi::SetDeviceFaults({});
        });
        // One box for the whole run: the copy stops at the first file that fails and does not go
        // on to report the others.
        ASSERT_EQ(host::win::MessageBoxesShown().size(), 1u) << c.what;
        EXPECT_EQ(host::win::MessageBoxesShown()[0].text,
                  u"Check connection! Check free space!\n\"King James\" was not copied. " + std::u16string(c.detail))
            << c.what;
        EXPECT_EQ(host::win::MessageBoxesShown()[0].caption, u"Copying File Error");
        EXPECT_EQ(ReadMachineFile("My Documents/Orvane/Bibles/kjv.pdb"), "old") << c.what;
        // A dropped link cannot delete anything: that temporary file is replaced by the next copy.
        if (std::string(c.what) != "disconnect") {
            EXPECT_FALSE(MachineExists("My Documents/Orvane/Bibles/kjv.pdb.tmp")) << c.what;
        }
    }
}

TEST_F(WizardWorkTest, AFailureInTheLastFileKeepsTheFilesCopiedBeforeItWholeAndTheLastOneOld)
{
    MakeStandardInstaller();
    MakeFile("My Documents/Orvane/Bibles/kjv.pdb", "old");
    MakeFile("My Documents/Orvane/web.pdb", "old");
    Run([&](CFitwellSheed& sheet) {
        ToSelection();
        ClickSheet(ID_WIZNEXT);
        ASSERT_EQ(State().page, IDD_STORAGE);
        // Past the King James and its font, into the World English.
        host::rapi::SetDeviceFaults(host::rapi::DeviceFaults::FailWriteAfter(4000));
        // The King James and the font take 3112 + 3 = 3115 bytes of the 4000 allowed. At most 885
        // are left for the 2061 bytes of web.pdb, so the limit falls inside that file.
        ClickSheet(ID_WIZNEXT);
        host::rapi::SetDeviceFaults({});
        EXPECT_EQ(State().page, IDD_STORAGE);
        EXPECT_FALSE(sheet.AllInstalled());
        // The font comes straight after the database that requires it. World English is missing,
        // as a file counts as copied only when it is whole.
        EXPECT_EQ(sheet.Report().copied, (std::vector<std::string>{"King James", "Greek"}));
    });
    ASSERT_EQ(host::win::MessageBoxesShown().size(), 1u);
    // The first 3000 bytes are the filler in front of the description, enough to tell the new file
    // from "old".
    EXPECT_EQ(ReadMachineFile("My Documents/Orvane/Bibles/kjv.pdb").substr(0, 3000), std::string(3000, 'k'));
    EXPECT_EQ(ReadMachineFile("Windows/greek.ttf"), "ttf");
    EXPECT_EQ(ReadMachineFile("My Documents/Orvane/web.pdb"), "old");
    // A temporary file is gone either way: renamed into place after a good copy, deleted after a
    // failed one.
    EXPECT_FALSE(MachineExists("My Documents/Orvane/web.pdb.tmp"));
    EXPECT_FALSE(MachineExists("My Documents/Orvane/Bibles/kjv.pdb.tmp"));
}

TEST_F(WizardWorkTest, ACancelledCopyStaysOnItsPageWithBackAndExit)
{
    MakeStandardInstaller();
    Run([&](CFitwellSheed& sheet) {
        ToSelection();
        ClickSheet(ID_WIZNEXT);
        // Next and the page's Cancel, as the copy page comes up.
        sheet.SendMessage(WM_COMMAND, ID_WIZNEXT, 0);
        // Next was sent and not clicked through ClickSheet, which would settle and let the copy
        // run to its end. This way the copy page is already active here, and its Cancel is waiting
        // in the queue when the copying gets going.
        sheet.GetActivePage()->PostMessage(WM_COMMAND, IDC_STOP_BUTTON, 0);
        Settle();
        wizard_test::WizardState state = State();
        EXPECT_EQ(state.page, IDD_COPY);
        EXPECT_TRUE(state.backEnabled);
        EXPECT_TRUE(state.cancelEnabled);
        EXPECT_EQ(state.cancelText, u"Exit");
        EXPECT_EQ(PageText(IDC_COPY_FILE), u"Files are not copied!");
        ClickSheet(ID_WIZBACK);
        EXPECT_EQ(State().page, IDD_STORAGE);
    });
    // Cancelling is the person's own choice and not an error, so no box tells of it.
    EXPECT_TRUE(host::win::MessageBoxesShown().empty());
    EXPECT_FALSE(MachineExists("My Documents/Orvane/Bibles/kjv.pdb.tmp"));
}

TEST_F(WizardWorkTest, TicksAreRememberedInListsXmlAndComeBackOnTheNextVisit)
{
    MakeStandardInstaller();
    Run([&](CFitwellSheed&) {
        ToSelection();
        HWND databases = List(IDC_DATABASES_LIST);
        ASSERT_EQ(Count(databases), 2);
        EXPECT_EQ(Count(List(IDC_APPS_LIST)), 1);
        EXPECT_TRUE(Checked(databases, 0) && Checked(databases, 1)) << "the first run ticks everything";
        // Takes the tick from row 1. Rows sort by name, so King James is row 0 and World English,
        // from modules/web.pdb, is row 1.
        SetState(databases, 1, LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(1));
        ClickSheet(ID_WIZNEXT);
        // Leaving the page and coming back makes it show the remembered ticks. The lists are then
        // asked for again, so the checks don't depend on the old window handle outliving the trip.
        ClickSheet(ID_WIZBACK);
        EXPECT_TRUE(Checked(List(IDC_DATABASES_LIST), 0));
        EXPECT_FALSE(Checked(List(IDC_DATABASES_LIST), 1));
    });
    RememberedSelection saved;
    // Read from disk after the wizard has ended, which shows that the ticks were written out and
    // not just held in memory. An entry is found by its list number and its path below the
    // installer folder.
    LoadListsXml(m_options.installerFolder + "/lists.xml", &saved);
    EXPECT_FALSE(SavedCheckState(saved, kDatabasesListNumber, "modules/web.pdb"));
    EXPECT_TRUE(SavedCheckState(saved, kDatabasesListNumber, "modules/kjv.pdb"));
    EXPECT_TRUE(SavedCheckState(saved, kApplicationsListNumber, "bible.cab"));
}

TEST_F(WizardWorkTest, ACheckBoxClickOnASelectedItemCarriesTheOtherSelectedItems)
{
    MakeStandardInstaller();
    WriteSource("modules/third.pdb", "<setupxmldata><database name=\"Third\" url=\"https://example.org/third\"/></setupxmldata>");
    Run([&](CFitwellSheed&) {
        ToSelection();
        HWND list = List(IDC_DATABASES_LIST);
        ASSERT_EQ(Count(list), 3);
        // The rows all start ticked. Rows 0 and 2 are selected and row 1 between them is not, so a
        // rule that took a range instead of the selection would show up at row 1.
        SetState(list, 0, LVIS_SELECTED, LVIS_SELECTED);
        SetState(list, 2, LVIS_SELECTED, LVIS_SELECTED);
        ClickAt(list, BoxOf(list, 0));
        EXPECT_FALSE(Checked(list, 0));
        EXPECT_TRUE(Checked(list, 1)) << "not selected: left alone";
        EXPECT_FALSE(Checked(list, 2)) << "selected: follows the clicked item";
        // Clears the selection without touching the ticks, so the next box clicked belongs to an
        // unselected item.
        SetState(list, 1, LVIS_SELECTED, 0);
        SetState(list, 0, LVIS_SELECTED, 0);
        SetState(list, 2, LVIS_SELECTED, 0);
        ClickAt(list, BoxOf(list, 1));
        EXPECT_FALSE(Checked(list, 1)) << "an unselected item's box toggles alone";
        // Still unticked from the first click: toggling row 1 has not carried over to it.
        EXPECT_FALSE(Checked(list, 0));

        // Items sort by name: King James, Third, World English.
        auto description = [&] { return m_sheet->SelectPage().Browser().GetDocument()->Text(); };
        // Compared with a count taken here, not with zero, as the list may already hold addresses
        // from before.
        std::size_t opened = OpenedAddresses().size();
        ClickAt(list, TextOf(list, 1));
        EXPECT_NE(description().find(u"https://example.org/third"), std::u16string::npos)
            << "the address is pointed at, not fetched";
        EXPECT_EQ(OpenedAddresses().size(), opened) << "nor opened";
        // King James gives no address of its own, so the pane falls back to the built-in page. The
        // 27 characters compared end in the middle of a word.
        ClickAt(list, TextOf(list, 0));
        EXPECT_EQ(description().substr(0, 27), u"Find further Bibles, commen") << "the built-in page";
        EXPECT_EQ(m_sheet->SelectPage().Browser().GetDocument()->Links().size(), 2u);
        RECT client;
        GetClientRect(list, &client);
        // The right and bottom of a client rectangle lie just outside it, so two less is a point
        // inside the corner, away from the three rows at the top.
        ClickAt(list, POINT{client.right - 2, client.bottom - 2});
        EXPECT_EQ(description(), u"") << "empty space shows a blank page";
        EXPECT_EQ(host::browser::BrowserLocation(m_sheet->SelectPage().Browser()), u"about:blank");
    });
}

}  // namespace

namespace {

// Needs no list helpers, so it uses the wizard fixture as it is; the separate name groups these
// tests.
class WizardTraversalTest : public wizard_test::WizardTest {};

TEST_F(WizardTraversalTest, NamesThatTryToLeaveTheirFoldersInstallNothingOutsideTheRoot)
{
    // The entries climb out by file name, climb out by folder, name a folder from the device's
    // root, and do the same climb with a font. Only the last database stays within its folders. In
    // a raw string the backslashes stand for themselves.
    WriteSource("setup.xml", R"(<setup>
  <databases>
    <database name="Up" file="../../escape.pdb"/>
    <database name="Folder up" file="ok.pdb" folder="..\..\..\escaped"/>
    <database name="Absolute folder" file="ok.pdb" folder="\Windows"/>
    <database name="Fine" file="ok.pdb" folder="Bibles"/>
  </databases>
  <fonts><font name="F" file="../../font.ttf"/></fonts>
</setup>)");
    const std::string ok(100, 'o');  // as long as a database at least
    WriteSource("ok.pdb", ok);
    // This folder comes from a database that describes itself, so names found by the scan are held
    // to the same rule as those in setup.xml.
    WriteSource("sub/evil.pdb", "<setupxmldata><database name=\"Evil\" folder=\"..\\..\\..\\..\\escaped\"/></setupxmldata>");
    std::filesystem::path outside = m_root.parent_path() / ("outside_" + std::to_string(::getpid()));
    std::filesystem::create_directories(outside);
    // The sources move out from under the device root, so the search of m_root below doesn't walk
    // through them. The sheet takes its options when Run makes it, so the new path has to be set
    // before that.
    m_options.installerFolder = (outside / "installer").string();
    std::filesystem::rename(m_root / "installer", m_options.installerFolder);
    Run([&](CFitwellSheed& sheet) {
        ClickSheet(ID_WIZNEXT);
        ASSERT_EQ(State().page, IDD_SELECT);
        // Three databases, the font and the one that describes itself are dropped. This count is
        // also what covers the folder "\Windows", since the search for names below looks only for
        // "escape".
        ASSERT_EQ(sheet.m_catalogue.size(), 1u) << "only Fine";
        ClickSheet(ID_WIZNEXT);
        ClickSheet(ID_WIZNEXT);
        EXPECT_EQ(State().page, IDD_FINISH);
    });
    EXPECT_EQ(ReadMachineFile("My Documents/Orvane/Bibles/ok.pdb"), ok);
    // Looks at the direct entries of the places a climbing path could end in. The text "escape"
    // matches both escape.pdb and a folder called escaped.
    for (const std::filesystem::path& top : {outside, m_root.parent_path(), m_root})
        for (const auto& entry : std::filesystem::directory_iterator(top))
            EXPECT_EQ(entry.path().filename().string().find("escape"), std::string::npos) << entry.path();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root))
        EXPECT_EQ(entry.path().filename().string().find("escape"), std::string::npos) << entry.path();
    // This folder lies beside m_root and not in it, so the test clears it away itself.
    std::filesystem::remove_all(outside);
}

// Two files that would become one device file: the same name in two folders, names that
// differ in case alone, and names that are not UTF-8 (each reads as the replacement
// character). The first of each pair is copied; the other is not, and the finish says so.
TEST_F(WizardTraversalTest, TwoFilesForOneDeviceFileKeepTheFirstAndSaySo)
{
    // First X and Second X share a name in different folders, Upper and Lower differ in case
    // alone. The last entry names the very file of First X, which is no clash: it is missing from
    // the reported ones below.
    WriteSource("setup.xml", "<setup><databases>"
                             "<database name=\"First X\" file=\"a/X.pdb\"/>"
                             "<database name=\"Second X\" file=\"b/X.pdb\"/>"
                             "<database name=\"Upper\" file=\"c/KJV.pdb\"/>"
                             "<database name=\"Lower\" file=\"d/kjv.pdb\"/>"
                             "<database name=\"Same file twice\" file=\"a/X.pdb\"/>"
                             "</databases></setup>");
    // Equal in length and different in content, so the bytes on the device tell which of two files
    // was kept.
    const std::string first(100, '1'), second(100, '2');
    WriteSource("a/X.pdb", first);
    WriteSource("b/X.pdb", second);
    WriteSource("c/KJV.pdb", first);
    WriteSource("d/kjv.pdb", second);
    WriteSource("e/\xFF.pdb", "<setupxmldata><database name=\"Not UTF-8 one\"/></setupxmldata>" + first);
    WriteSource("e/\xFE.pdb", "<setupxmldata><database name=\"Not UTF-8 two\"/></setupxmldata>" + second);
    Run([&](CFitwellSheed& sheet) {
        ClickSheet(ID_WIZNEXT);
        ASSERT_EQ(State().page, IDD_SELECT);
        ClickSheet(ID_WIZNEXT);
        ClickSheet(ID_WIZNEXT);
        ASSERT_EQ(State().page, IDD_FINISH);
        const std::vector<std::string>& told = sheet.Report().notCopied;
        ASSERT_EQ(told.size(), 3u);
        for (const std::string& sentence : told)
            EXPECT_NE(sentence.find("goes to the same device file"), std::string::npos) << sentence;
        // The selection list sorts by name, and the copy keeps the first of each pair it meets.
        EXPECT_EQ(told[0].rfind("\"Not UTF-8 two\"", 0), 0u) << told[0];
        // rfind with position 0 can match only at the start, so this asks whether the sentence
        // begins with the name.
        EXPECT_EQ(told[1].rfind("\"Second X\"", 0), 0u) << told[1];
        EXPECT_NE(told[1].find("\"First X\" (" + m_options.installerFolder + "/a/X.pdb) goes to the same device file, "
                               "\\My Documents\\Orvane\\X.pdb, and was kept."),
                  std::string::npos)
            << told[1];
        // Lower sorts before Upper, so d/kjv.pdb is kept even though setup.xml names c/KJV.pdb
        // first.
        EXPECT_EQ(told[2].rfind("\"Upper\"", 0), 0u) << told[2];
        EXPECT_EQ(sheet.Report().copied.size(), 3u);
    });
    EXPECT_EQ(ReadMachineFile("My Documents/Orvane/X.pdb"), first);
    // Counts names instead of opening one file: where the test's own disk tells case apart, a
    // second copy would stand beside the first and make two.
    int kjv = 0, replaced = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_root / "My Documents" / "Orvane")) {
        std::string name = entry.path().filename().string();
        kjv += name == "KJV.pdb" || name == "kjv.pdb";
        // These three bytes are the replacement character U+FFFD in UTF-8. Both source names turn
        // into it, so they meet in one device file.
        replaced += name == "\xEF\xBF\xBD.pdb";
    }
    EXPECT_EQ(kjv, 1);
    EXPECT_EQ(replaced, 1);
}

// Device folders and files that are links lead out of the device: nothing is written through
// them, and the person is told which one was refused and why.
TEST_F(WizardTraversalTest, LinksOnTheDeviceAreRefusedAndNamed)
{
    MakeStandardInstaller();
    std::filesystem::path outside = m_root.parent_path() / ("outside_" + std::to_string(::getpid()));
    std::filesystem::create_directories(outside);
    struct Case {
        const char* what;
        const char* link;  // below the device root, made a link to `outside`
        std::u16string text;
    };
    const std::u16string reason = u" on the device is a link. Setup installs nothing through a link, as it could lead "
                                  u"out of the device.";
    // The refused link is a parent folder, the target file itself, or the folder of the font. The
    // text names the link and not the file being copied; in the last case the King James has gone
    // through and the Greek font is the one refused.
    const Case cases[] = {
        {"the content folder", "My Documents/Orvane", u"\"King James\" was not copied. \"\\My Documents\\Orvane\"" + reason},
        {"the database file", "My Documents/Orvane/Bibles/kjv.pdb",
         u"\"King James\" was not copied. \"\\My Documents\\Orvane\\Bibles\\kjv.pdb\"" + reason},
        {"the fonts folder", "Windows", u"\"Greek\" was not copied. \"\\Windows\"" + reason},
    };
    for (const Case& c : cases) {
        host::win::ClearMessageBoxesShown();
        // Both folders are built anew, as the pass before left its link and copied files. Removing
        // a link takes away the link alone and leaves what it points to.
        std::filesystem::remove_all(m_root / "My Documents");
        std::filesystem::remove_all(m_root / "Windows");
        std::filesystem::create_directories(m_root / "My Documents/Orvane/Bibles");
        std::filesystem::create_directories(m_root / "Windows");
        // A link can't be made where something already stands. For kjv.pdb there is nothing yet,
        // and remove_all then does nothing.
        std::filesystem::remove_all(m_root / c.link);
        std::filesystem::create_directory_symlink(outside, m_root / c.link);
        Run([&](CFitwellSheed&) {
            ClickSheet(ID_WIZNEXT);
            ClickSheet(ID_WIZNEXT);
            ASSERT_EQ(State().page, IDD_STORAGE) << c.what;
            ClickSheet(ID_WIZNEXT);
            EXPECT_EQ(State().page, IDD_STORAGE) << c.what << ": back where another storage can be chosen";
        });
        ASSERT_EQ(host::win::MessageBoxesShown().size(), 1u) << c.what;
        EXPECT_EQ(host::win::MessageBoxesShown()[0].text, u"Check connection! Check free space!\n" + c.text) << c.what;
        EXPECT_EQ(host::win::MessageBoxesShown()[0].caption, u"Copying File Error");
        // The check that matters most: a copy that followed the link would have left something
        // here.
        EXPECT_TRUE(std::filesystem::is_empty(outside)) << c.what;
    }
    std::filesystem::remove_all(outside);
}

TEST_F(WizardTraversalTest, AMainMemoryThatIsALinkLeavesNoStorageAndSaysWhy)
{
    MakeStandardInstaller();
    std::filesystem::path outside = m_root.parent_path() / ("outside_" + std::to_string(::getpid()));
    std::filesystem::create_directories(outside);
    std::filesystem::remove_all(m_root / "My Documents");
    std::filesystem::create_directory_symlink(outside, m_root / "My Documents");
    Run([&](CFitwellSheed&) {
        ClickSheet(ID_WIZNEXT);
        ClickSheet(ID_WIZNEXT);
        EXPECT_EQ(State().page, IDD_STORAGE);
        // With no storage to choose there is nothing to go on to, so Next stays disabled.
        EXPECT_FALSE(State().nextEnabled);
    });
    // This box comes from the search for storage and not from a copy, so its text lacks the "Check
    // connection!" line.
    ASSERT_EQ(host::win::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(host::win::MessageBoxesShown()[0].text,
              u"Setup finds no storage on the device to install the databases into. \"\\My Documents\" on the device is "
              u"a link. Setup installs nothing through a link, as it could lead out of the device.");
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    // Removes the link itself, not the folder behind it, which goes next.
    std::filesystem::remove(m_root / "My Documents");
    std::filesystem::remove_all(outside);
}

}  // namespace
