// The navigation tests' application object, device and modal steps.
#include "ReaderTestApp.h"

#include <cstdlib>
#include <cstring>

#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/data/DataMgr.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/system/MemBlock.h"
#include "host/classlib/CWinThread.h"
#include "host/display/Display.h"
#include "host/sys/Clock.h"
#include "host/sys/DeviceFolder.h"
#include "host/win/DialogTesting.h"
#include "host/win/MessageLoop.h"
#include "host/win/WinUser.h"
#include "reader/common/ReaderEvents.h"
#include "tests/PAL/forms/ModalSteps.h"

// Gives the navigation tests a launched application on a temporary device folder, and the means to
// run a form step by step and read back what it posted. SetUp builds the device before launching,
// because AppStart opens the database list on it, and TearDown undoes this in reverse. Stop
// requests are counted instead of obeyed, whether the application's message filter or TakeEvents
// meets them first.
u32 CNavigationTestApp::AppStart(void* launch)
{
    // Called on CPALApplication by name, so no start-up of CReaderApp runs; the lines below set up
    // what the forms need.
    CPALApplication::AppStart(launch);
    InstallHosts(true);
    GetDefaultPreferences(&m_prefs, sizeof m_prefs);
    if (!m_catalogue.Load())
        return 0;
    m_databaseList.Open(kDatabaseListType, kReaderCreator, kDatabaseListName);
    return 1;
}

BOOL CNavigationTestApp::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kStopMessage) {
        // Returning TRUE marks the message as handled, so the loop goes on and the test can look
        // at the count.
        ++stops;
        return TRUE;
    }
    return CReaderApp::PreTranslateMessage(msg);
}

void CNavigationTestApp::AppStop()
{
    // Forms go first, while the databases they may use are still open.
    FrmCloseAllForms();
    CloseAllDatabases();
    m_databaseList.Close();
    InstallHosts(false);
    CPALApplication::AppStop();
}

// Returns the device path of the new file. With name "KJV-copy" and card "Card" that is
// "\Card\Orvane\KJV-copy.pdb".
std::string MakeDeviceDatabase(const std::filesystem::path& root, const char* name, u32 creator, u32 type,
                               u16 version, const char* card)
{
    EXPECT_EQ(DmCreateDatabase(0, name, creator, type, false), errNone);
    const std::string path = std::string("\\My Documents\\Orvane\\") + name + ".pdb";
    EXPECT_EQ(DmSetDatabaseInfo(0, path.c_str(), nullptr, nullptr, &version, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr),
              errNone);
    if (!card)
        return path;
    EXPECT_TRUE(host::sys::AddStorageCard(host::sys::FromUtf8(card)));
    const std::filesystem::path machineFolder = root / card / "Orvane";
    std::filesystem::create_directories(machineFolder);
    // The database is created in main storage and then moved, not copied, so one call leaves one
    // file.
    std::filesystem::rename(root / "My Documents" / "Orvane" / (std::string(name) + ".pdb"),
                            machineFolder / (std::string(name) + ".pdb"));
    return std::string("\\") + card + "\\Orvane\\" + name + ".pdb";
}

void NavigationFormTest::SetUp()
{
    host::win::ResetWindowManager();
    host::sys::UseFakeClock(1000);
    std::string pattern = (std::filesystem::temp_directory_path() / "navigation-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the folder's name is known only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    host::sys::SetDeviceRoot(root);
    app = std::make_unique<CNavigationTestApp>();
    ASSERT_TRUE(AfxWinInit(HINSTANCE(1u), HINSTANCE(), const_cast<char16_t*>(u""), SW_SHOWNORMAL));
    app->LaunchApplication(nullptr);
}

void NavigationFormTest::TearDown()
{
    // The hook may hold this fixture, so it is dropped before anything else.
    host::win::SetModalDialogHook(nullptr);
    (void)TakeEvents(nilEvent);
    app->AppStop();
    app.reset();
    AfxWinTerm();
    host::win::ResetWindowManager();
    host::sys::UseRealClock();
    std::filesystem::remove_all(root);
}

u16 NavigationFormTest::RunModalSteps(CPALForm& form, std::vector<std::function<void()>> steps)
{
    // Without the leading :: the name would find this method, not the shared helper.
    return ::RunModalSteps(app->MainWindow(), form, std::move(steps));
}

void NavigationFormTest::RunSteps(CPALForm& form, std::vector<std::function<void()>> steps,
                                  const std::function<void()>& run)
{
    // A timer of the hidden main window: the loop calls the procedure of a window's timer.
    ::RunSteps(app->MainWindow(), form, std::move(steps), run);
}

bool NavigationFormTest::StopWasPosted()
{
    (void)TakeEvents(nilEvent);
    // The count is not reset, so this answers for the whole test so far.
    return app->stops > 0;
}

std::vector<PalEvent> NavigationFormTest::TakeEvents(u32 type)
{
    std::vector<PalEvent> events;
    MSG msg;
    // The whole queue is drained: events of other types are freed and lost, so a second call for
    // another type finds only what was posted since.
    while (PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE)) {
        if (msg.message == kStopMessage)
            ++app->stops;
        if (msg.message != kPalEventMessage || msg.wParam != kPalEventTag)
            continue;
        auto* event = reinterpret_cast<PalEvent*>(msg.lParam);
        if (event->eType == type)
            events.push_back(*event);
        // Done whatever type was asked for. The record's block is freed here, so callers read
        // postedSelections and not the returned event's pointer.
        if (event->eType == applySelectionEvent) {
            SelectionRecord* record = ReadApplySelectionRequest(*event).copy;
            if (record)
                postedSelections.push_back(*record);
            MemBlockFree(record);
        }
        FreeQueuedEvent(event);
    }
    return events;
}
