// A program over the PAL base for the two-process tests: it opens a form titled with the
// product title under another form, and reports on standard output what reaches it.
#include <cstdio>
#include <string>

#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/LaunchBlock.h"
#include "PAL/ApplicationLib/PALApplication.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/ApplicationLib/WinMain.h"
#include "PAL/system/MemBlock.h"
#include "TestForms.h"
#include "host/sys/DeviceFolder.h"

namespace {

void Report(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class CInstanceApp : public CPALApplication {
public:
    CInstanceApp() : CPALApplication(0x54455354, 1) {}

    u32 AppStart(void* block) override
    {
        CPALApplication::AppStart(block);
        char code[8];
        std::snprintf(code, sizeof code, "%04X", LaunchBlockCode(block));
        Report(std::string("start:") + code);
        // The form titled "Lumera" lies under another one, so bringing it forward shows.
        m_titled = new CPALForm(IDD_MAIN_FORM);
        m_titled->SetAutoDelete(1);
        m_titled->Create();
        m_other = new CPALForm(IDD_SECOND_FORM);
        m_other->SetAutoDelete(1);
        m_other->Create();
        Report("ready");
        return 1;
    }

    void AppStop() override
    {
        FrmCloseAllForms();
        Report("stopped");
        CPALApplication::AppStop();
    }

    bool AppHandleEvent(PalEvent* event) override
    {
        if (event->eType != relaunchEvent)
            return false;
        void* block = event->data.relaunch.launchBlock;
        std::u16string text = static_cast<const char16_t*>(LaunchBlockPointer(block));
        MemBlockFree(LaunchBlockPointer(block));
        MemBlockFree(block);
        Report("relaunch:" + host::sys::ToUtf8(text));
        if (text == u"stop")
            PostAppStop();
        else
            SetForegroundWindow(m_other->m_hWnd);  // so that the next start shows it again
        return true;
    }

    bool AppHandleFormEvent(CPALForm* form, PalEvent* event) override
    {
        if (event->eType == frmActivatedEvent)
            Report("activated:" + std::to_string(form->FormID()));
        return false;
    }

private:
    CPALForm* m_titled = nullptr;
    CPALForm* m_other = nullptr;
};

CInstanceApp theApp;

}  // namespace

int main(int argc, char** argv) { return PalProgramMain(argc, argv); }
