/*
 * Runs the setup wizard's sheet modally and lets a test act on it from inside the modal loop.
 * SetUp prepares an installer folder and a registry file, which the test fills before it calls
 * Run. Run sets m_sheet just for the length of DoModal, so State, the click helpers and PageText
 * need a drive callback around them. A click is posted and then pumped to idle, so it returns with
 * the wizard's answer to it already worked through.
 */
#include "tests/setup/WizardTestSupport.h"

#include <filesystem>
#include <fstream>

#include "host/sys/RegistryStore.h"
#include "host/win/DialogTesting.h"
#include "host/win/MessageLoop.h"
#include "host/gdi/Surface.h"
#include "setup/catalogue/CustomOccManager.h"

namespace wizard_test {

void WizardTest::SetUp()
{
    // The base goes first, as the folder and registry paths below are built on its m_root.
    RapiTest::SetUp();
    host::win::ResetWindowManager();
    host::gdi::ResizeScreen(800, 600);
    host::win::ClearMessageBoxesShown();
    // Answers a message box with OK at once, so none can hold up a run.
    host::win::SetMessageBoxHook([](HWND, const std::u16string&, const std::u16string&, UINT) { return IDOK; });
    m_options.installerFolder = (m_root / "installer").string();
    std::filesystem::create_directories(m_options.installerFolder);
    host::sys::SetProcessRegistryFile(m_root / "desktop.reg");
    // As the program starts: the selection page's description pane needs its container.
    EnableInstallerControlContainer();
}

void WizardTest::TearDown()
{
    // The hook left by Run refers to that call's locals, which are gone by now.
    host::win::SetModalDialogHook({});
    host::win::SetMessageBoxHook({});
    host::win::ResetWindowManager();
    host::sys::SetProcessRegistryFile({});
    RapiTest::TearDown();
}

void WizardTest::WriteSource(const std::string& relative, const std::string& bytes)
{
    std::filesystem::path path = std::filesystem::path(m_options.installerFolder) / relative;
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary: it closes at the end of this statement, so the bytes are in the
    // file before the wizard looks.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WizardTest::MakeStandardInstaller()
{
    WriteSource("setup.xml", R"(<setup>
  <applications><application name="Orvane Reader" file="bible.cab"/></applications>
  <fonts><font name="Greek" file="fonts/greek.ttf"/></fonts>
</setup>)");
    WriteSource("bible.cab", "cab");
    WriteSource("fonts/greek.ttf", "ttf");
    // The description ends this file but starts web.pdb, so the scan has to find it in either
    // place. The sizes, 3112 and 2061 bytes, matter to the tests that limit writing.
    WriteSource("modules/kjv.pdb", std::string(3000, 'k') + "<setupxmldata><database name=\"King James\" folder=\"Bibles\">"
                                   "<require-font name=\"Greek\"/></database></setupxmldata>");
    WriteSource("modules/web.pdb", "<setupxmldata><database name=\"World English\"/></setupxmldata>" + std::string(2000, 'w'));
}

INT_PTR WizardTest::Run(const std::function<void(CFitwellSheed&)>& drive)
{
    CFitwellSheed sheet(m_options);
    m_sheet = &sheet;
    host::win::SetModalDialogHook([&](HWND hwnd) {
        Settle();
        drive(sheet);
        Settle();
        // The drive may have ended the wizard itself; only a sheet still up is cancelled.
        if (IsWindow(hwnd))
            PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    INT_PTR result = sheet.DoModal();
    m_sheet = nullptr;
    return result;
}

void WizardTest::Settle() { EXPECT_GE(host::win::PumpUntilIdle(100000), 0) << "the wizard did not settle"; }

WizardState WizardTest::State() const
{
    WizardState state;
    CPropertyPage* page = m_sheet->GetActivePage();
    state.page = page ? page->TemplateId() : 0;
    auto text = [](HWND hwnd) {
        char16_t buffer[64] = {};
        GetWindowTextW(hwnd, buffer, 64);
        return std::u16string(buffer);
    };
    HWND back = m_sheet->GetDlgItem(ID_WIZBACK), next = m_sheet->GetDlgItem(ID_WIZNEXT),
         cancel = m_sheet->GetDlgItem(IDCANCEL);
    state.backShown = IsWindowVisible(back);
    state.backEnabled = IsWindowEnabled(back);
    state.nextShown = IsWindowVisible(next);
    state.nextEnabled = IsWindowEnabled(next);
    state.cancelEnabled = IsWindowEnabled(cancel);
    state.nextText = text(next);
    state.cancelText = text(cancel);
    return state;
}

void WizardTest::ClickSheet(int id)
{
    HWND button = m_sheet->GetDlgItem(id);
    // A posted command would reach the sheet even from a hidden or disabled button, so that is
    // checked here.
    EXPECT_TRUE(IsWindowVisible(button) && IsWindowEnabled(button)) << "button " << id << " cannot be clicked";
    m_sheet->PostMessage(WM_COMMAND, static_cast<WPARAM>(id), 0);
    Settle();
}

void WizardTest::ClickPage(int id)
{
    HWND control = m_sheet->GetActivePage()->GetDlgItem(id);
    EXPECT_TRUE(IsWindowVisible(control) && IsWindowEnabled(control)) << "control " << id << " cannot be clicked";
    m_sheet->GetActivePage()->PostMessage(WM_COMMAND, static_cast<WPARAM>(id), 0);
    Settle();
}

std::u16string WizardTest::PageText(int id) const
{
    char16_t buffer[256] = {};
    GetWindowTextW(m_sheet->GetActivePage()->GetDlgItem(id), buffer, 256);
    return buffer;
}

}  // namespace wizard_test
