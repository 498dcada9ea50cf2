#include "TestApp.h"
#include "TestForms.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/sys/DeviceFolder.h"
#include "host/sys/FaultGuard.h"
#include "host/win/DialogTesting.h"

namespace {

class FatalTest : public PalTest {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The death test's child runs this again: it must find the parent's folder.
        if (const char* inherited = std::getenv("PAL_FATAL_TEST_ROOT")) {
            root = inherited;
        } else {
            root = std::filesystem::temp_directory_path() / ("pal-fatal-" + std::to_string(getpid()));
            setenv("PAL_FATAL_TEST_ROOT", root.c_str(), 1);
        }
        std::filesystem::create_directories(root);
        host::sys::SetDeviceRoot(root);
        PalTest::SetUp();
    }
    void TearDown() override
    {
        PalTest::TearDown();
        std::filesystem::remove_all(root);
        unsetenv("PAL_FATAL_TEST_ROOT");
    }
    std::filesystem::path root;
};

// What the program does when a form's dialog resource can't be made, inside the guard of
// one of the entry points: the message box shows on standard error here.
void CreateMissingFormUnderTheGuard()
{
    host::win::SetMessageBoxHook([](HWND, const std::u16string& text, const std::u16string& caption, UINT type) {
        std::fprintf(stderr, "[%s|%u] %s\n", host::sys::ToUtf8(caption).c_str(), type, host::sys::ToUtf8(text).c_str());
        return IDOK;
    });
    host::sys::RunGuarded(
        [] {
            CTestForm form(IDD_MISSING_FORM);
            form.Create();
            return 0;
        },
        [](DWORD code) { return ShowFatalException("CAppBase::Run", code); });
}

}  // namespace

TEST_F(FatalTest, AFormWithoutItsDialogResourceWritesTheTraceAndEndsThroughTheFatalMessage)
{
    EXPECT_DEATH(CreateMissingFormUnderTheGuard(),
                 "\\[Lumera Warning\\|16\\] Fatal Exception 0x80000003\n\nReceiving this exception indicates an "
                 "abnormal behavior\\.\nPlease, email following information to .*:\nexception code; device model; "
                 "application and databases locations\\.");
    // The dying process left its trace in the log at the root of the device.
    std::filesystem::path log;
    for (const auto& entry : std::filesystem::directory_iterator(root))
        if (entry.path().string().ends_with("_log.txt"))
            log = entry.path();
    ASSERT_FALSE(log.empty()) << "no log file in " << root;
    std::ifstream in(log, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("***\nPAL\\ApplicationLib\\PALForm("), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("): Assert failed!\nCondition: Create(m_nFormID)\n"), std::string::npos);
}
