// The reader program: the one application object, which reports what it shows, and the
// entry that reads the host's options (display, script, device root) from the command line.
#include <cstring>

#include "PAL/ApplicationLib/WinMain.h"
#include "host/display/ScriptRunner.h"
#include "host/shell/ScreenCheck.h"
#include "reader/app/ReaderApp.h"
#include "reader/main/RunReport.h"

namespace {

class CBibleApp : public CReaderMainApp {
public:
    u32 AppStart(void* launch) override
    {
        // Before the start posts its first events, so the first place shown is reported.
        AddListener(&m_report);
        AddSearchListener(&m_report);
        return CReaderMainApp::AppStart(launch);
    }

    bool AppHandleEvent(PalEvent* event) override
    {
        if (event->eType == relaunchEvent)
            CRunReport::ReportRelaunch(event->data.relaunch.launchBlock);
        return CReaderMainApp::AppHandleEvent(event);
    }

    bool AppHandleFormEvent(CPALForm* form, PalEvent* event) override
    {
        if (event->eType == frmOpenEvent)
            CRunReport::ReportFormOpened(event->data.frmOpen.formID);
        return CReaderMainApp::AppHandleFormEvent(form, event);
    }

private:
    CRunReport m_report{*this};
};

}  // namespace

int main(int argc, char** argv)
{
    // The one application object lives as long as the program, but is built only once main
    // runs: its members read the program's resources as they are constructed, and the
    // resource tables register themselves during the static initialisation, in no fixed
    // order with this object.
    static CBibleApp theApp;
    host::display::SetSnapshotObserver(&CRunReport::ReportSnapshot);
    host::display::SetScreenCheck(&host::shell::CheckScreen);
    // The report is for scripted runs and tests (--report); a person's run prints none of it.
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--script=", 9) == 0)
            CRunReport::Enable();
        if (i > 0 && std::strcmp(argv[i], "--report") == 0) {
            CRunReport::Enable();
            continue;
        }
        argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    return PalProgramMain(kept, argv);
}
