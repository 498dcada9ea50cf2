// The application manager is started with each file as one argument, whatever its name
// holds, and never through a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/rapi/AppManager.h"
#include "tests/host/sys/StorageTestRoot.h"

namespace {

class AppManagerTest : public storage_test::DeviceRootTest {
protected:
    // A stand-in manager that writes its arguments, one a line, to args.txt beside it.
    std::u16string MakeStandIn() {
        std::filesystem::path script = m_root / "manager";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.part\"\n"
                                 "mv \"$(dirname \"$0\")/args.part\" \"$(dirname \"$0\")/args.txt\"\n";
        ::chmod(script.c_str(), 0755);
        return std::u16string(script.u16string());
    }
    std::string WaitForArguments() {
        for (int i = 0; i < 500 && !MachineExists("args.txt"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ReadMachineFile("args.txt");
    }
};

TEST_F(AppManagerTest, EachFileArrivesAsOneArgument) {
    std::u16string manager = MakeStandIn();
    ASSERT_TRUE(host::rapi::StartAppManager(
        manager, {u"/tmp/Orvane bible.cab", u"say \"hi\".cab", u"$(touch pwned).cab", u"a;b|c.cab", u"\u03B2.cab"}));
    EXPECT_EQ(WaitForArguments(), "/tmp/Orvane bible.cab\nsay \"hi\".cab\n$(touch pwned).cab\na;b|c.cab\n\xCE\xB2.cab\n");
    EXPECT_FALSE(MachineExists("pwned"));
}

TEST_F(AppManagerTest, AManagerThatIsNotThereOrNotAbsoluteIsNotStarted) {
    EXPECT_FALSE(host::rapi::StartAppManager(u"", {u"a.cab"}));
    EXPECT_FALSE(host::rapi::StartAppManager(u"manager", {u"a.cab"}));
    EXPECT_FALSE(host::rapi::StartAppManager(std::u16string((m_root / "missing").u16string()), {u"a.cab"}));
}

}  // namespace
