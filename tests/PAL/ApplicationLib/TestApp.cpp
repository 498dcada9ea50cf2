/*
 * Implements the test application, form and gadget, whose hooks log each event and then let the
 * test's callback decide whether to take it. The log is one list shared by the whole process, so
 * the order of entries shows the dispatch path across objects; the fixture empties it before each
 * launch. The fixture also puts a fake clock and a new window manager under each application, and
 * PumpApp drives the message loop.
 */
#include "TestApp.h"

#include <cstring>

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/LaunchBlock.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/system/MemBlock.h"
#include "host/sys/Clock.h"
#include "host/win/MessageLoop.h"

std::vector<Offer>& Offers()
{
    static std::vector<Offer> offers;
    return offers;
}

// A null event is logged as type 0, and the code stays 0 except for form updates and control
// selections.
void RecordOffer(const std::string& stage, const PalEvent* event)
{
    u16 code = 0;
    if (event && event->eType == frmUpdateEvent)
        code = event->data.frmUpdate.updateCode;
    else if (event && event->eType == ctlSelectEvent)
        code = event->data.ctlSelect.controlID;
    Offers().push_back(Offer{stage, event ? event->eType : 0u, code});
}

CTestApp::CTestApp() : CPALApplication(kTestCreator, 1) {}

u32 CTestApp::AppStart(void* launchBlock)
{
    CPALApplication::AppStart(launchBlock);
    ++starts;
    return 1;
}

void CTestApp::AppStop()
{
    FrmCloseAllForms();
    ++stops;
    CPALApplication::AppStop();
}

// The offer is logged before the callback runs, so a taken event is in the log too. An unset
// callback takes nothing.
bool CTestApp::AppPreviewEvent(PalEvent* event)
{
    RecordOffer("AppPreviewEvent", event);
    return takePreview && takePreview(event);
}

// The test's callback comes first and can keep load and relaunch events from the default handling
// below.
bool CTestApp::AppHandleEvent(PalEvent* event)
{
    RecordOffer("AppHandleEvent", event);
    handled.push_back(event->eType);
    if (takeHandle && takeHandle(event))
        return true;
    if (event->eType == frmLoadEvent) {
        auto it = formFactories.find(event->data.frmLoad.formID);
        if (it == formFactories.end())
            return false;
        CPALForm* form = it->second();
        // Auto-delete is set before Create, as nothing here keeps the pointer to delete the form
        // later.
        form->SetAutoDelete(1);
        return form->Create() == 1;
    }
    if (event->eType == relaunchEvent) {
        void* block = event->data.relaunch.launchBlock;
        if (IsLaunchBlock(block, launchOpenCommandLine)) {
            auto* text = static_cast<char16_t*>(LaunchBlockPointer(block));
            // The text is copied before its memory is freed; it is a separate allocation from the
            // block, so both are released here.
            relaunchTexts.emplace_back(text);
            MemBlockFree(text);
        }
        MemBlockFree(block);
        return true;
    }
    return false;
}

bool CTestApp::AppHandleFormEvent(CPALForm*, PalEvent* event)
{
    RecordOffer("AppHandleFormEvent", event);
    return takeFormEvent && takeFormEvent(event);
}

void CTestApp::GetDefaultPreferences(void* buffer, u16 size)
{
    auto* bytes = static_cast<u8*>(buffer);
    for (u16 i = 0; i < size; ++i)
        bytes[i] = static_cast<u8>(0xA0 + i % 16);
}

bool CTestForm::PreHandleEvent(PalEvent* e)
{
    RecordOffer(m_tag + "PreHandleEvent", e);
    return takePre && takePre(e);
}

bool CTestForm::HandleEvent(PalEvent* e)
{
    RecordOffer(m_tag + "HandleEvent", e);
    return takeHandle && takeHandle(e);
}

bool CTestGadget::PreviewEvent(PalEvent* e)
{
    RecordOffer(m_name + ".PreviewEvent", e);
    return takePreview && takePreview(e);
}

bool CTestGadget::HandleEvent(PalEvent* e)
{
    RecordOffer(m_name + ".HandleEvent", e);
    return takeHandle && takeHandle(e);
}

// Peeking leaves the message queued for PumpMessage to take. With a bound of 2, a third waiting
// message gives -1 and stays undispatched. A false return from PumpMessage ends the loop early,
// with that message counted.
int PumpApp(int bound)
{
    MSG msg;
    int count = 0;
    while (PeekMessageW(&msg, HWND(), 0, 0, PM_NOREMOVE)) {
        if (++count > bound)
            return -1;
        if (!AfxGetThread()->PumpMessage())
            return count;
    }
    return count;
}

void PalTest::SetUp()
{
    host::win::ResetWindowManager();
    host::sys::UseFakeClock(1000);
    Offers().clear();
    app = std::make_unique<CTestApp>();
    ASSERT_TRUE(AfxWinInit(HINSTANCE(1u), HINSTANCE(), const_cast<char16_t*>(u""), SW_SHOWNORMAL));
    app->LaunchApplication(nullptr);
}

void PalTest::TearDown()
{
    // Forms close while the application still exists, and the count then proves that none stayed
    // registered.
    FrmCloseAllForms();
    EXPECT_EQ(TheDrawState().Forms().Count(), 0u);
    EvtDiscardQueuedEvents();
    app.reset();
    AfxWinTerm();
    host::win::ResetWindowManager();
    host::sys::UseRealClock();
}
