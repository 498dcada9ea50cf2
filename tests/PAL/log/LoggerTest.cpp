// The diagnostic log: no file without a trace, the separator and start lines, trace lines
// written character for character, the "..." of a long trace, and "Log finished".
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "PAL/log/Logger.h"
#include "host/sys/Process.h"
#include "host/sys/WinBaseTime.h"
#include "tests/host/sys/StorageTestRoot.h"

namespace {

// Drives the log through its real output file and compares the lines read back from it. The
// fixture first fixes what varies in a line, the executable path, the clock and the zone, so that
// a whole line can be predicted apart from the counter and the thread. PalTrace opens the log on
// first use and CLogger::Close ends it, so the tests read the file after Close.
class LoggerTest : public storage_test::DeviceRootTest {
protected:
    void SetUp() override {
        DeviceRootTest::SetUp();
        // The expected file name, testprog_log.txt, and the "executable:" field both follow from
        // this path.
        host::sys::SetModuleFileNameForTests(u"\\Program Files\\Orvane\\testprog.exe");
        // 2007-03-15 09:08:07.006, in a zone without offset.
        SYSTEMTIME when{2007, 3, 0, 15, 9, 8, 7, 6};
        FILETIME stamp;
        SystemTimeToFileTime(&when, &stamp);
        host::sys::testing::UseFakeTime(host::sys::MicrosecondsFromFileTime(stamp));
        host::sys::testing::SetTimeZoneOffsetMinutes(0);
    }
    void TearDown() override {
        // Close comes first, so that a log still open is finished under the fake clock and in this
        // test's storage root.
        CLogger::Close();
        host::sys::testing::UseRealTime();
        host::sys::testing::UseMachineTimeZone();
        DeviceRootTest::TearDown();
    }
    std::vector<std::string> LogLines() {
        std::string text = ReadMachineFile("testprog_log.txt");
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Splits at CR LF alone, so a bare "\n" inside a message stays within its line.
        // "a\r\nb\r\n" moves start through 0, 3 and 6, the size; an unfinished last line would
        // leave start short of it.
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
        return lines;
    }
    // The message of a line after its "hh:mm:ss(counter),thr 0x........ : " prefix.
    static std::string Message(const std::string& line) {
        static const std::regex prefix(R"(^09:08:07\(-?\d+\),thr 0x[0-9A-F]{8} : )");
        std::smatch match;
        if (!std::regex_search(line, match, prefix)) return "<no prefix: " + line + ">";
        return match.suffix();
    }
};

TEST_F(LoggerTest, NoTraceMakesNoFileAndKeepsAnOldOne) {
    MakeFile("testprog_log.txt", "old run\r\n");
    CLogger::Close();
    EXPECT_EQ(ReadMachineFile("testprog_log.txt"), "old run\r\n");
}

TEST_F(LoggerTest, TheFirstTraceStartsAFreshLogAndCloseFinishesIt) {
    MakeFile("testprog_log.txt", "old run\r\n");
    PalTrace("***\n%s(%ld): Assert failed!\nCondition: Create(m_nFormID)\n", "PAL\\ApplicationLib\\PALForm", 42L);
    PalTrace("100%% sure, %s", "50%d");
    CLogger::Close();
    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(Message(lines[0]), std::string(45, '='));
    std::string start = Message(lines[1]);
    char pid[16];
    std::snprintf(pid, sizeof pid, "0x%08x", static_cast<unsigned>(GetCurrentProcessId()));
    // rfind with position 0 tests for a prefix; what follows "compile time : " varies with the
    // build and is left open.
    EXPECT_EQ(start.rfind("Log is started on 15.03.2007, at 09:08:07:006, executable: \\Program Files\\Orvane\\testprog.exe "
                          "(ProcID: " + std::string(pid) + "), compile time : ",
                          0),
              0u)
        << start;
    EXPECT_EQ(Message(lines[2]), "***\nPAL\\ApplicationLib\\PALForm(42): Assert failed!\nCondition: Create(m_nFormID)\n");
    EXPECT_EQ(Message(lines[3]), "100% sure, 50%d");  // the text is written, never used as a format
    EXPECT_EQ(Message(lines[4]), "Log finished");
    char thread[16];
    std::snprintf(thread, sizeof thread, "0x%08X", static_cast<unsigned>(GetCurrentThreadId()));
    // Message() checks only the form of the thread field; this ties it to the calling thread.
    EXPECT_NE(lines[2].find(std::string(",thr ") + thread + " : "), std::string::npos);
}

TEST_F(LoggerTest, ALongTraceEndsInDots) {
    std::string longText(600, 'x');
    PalTrace("%s", longText.c_str());
    CLogger::Close();
    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 4u);
    // 600 characters come out as 508 plus three dots, 511 in all.
    EXPECT_EQ(Message(lines[2]), std::string(508, 'x') + "...");
}

TEST_F(LoggerTest, ATraceAfterCloseStartsAgain) {
    PalTrace("first run");
    CLogger::Close();
    PalTrace("second run");
    CLogger::Close();
    std::vector<std::string> lines = LogLines();
    // Separator, start, one trace and end: the second log replaced the first, where appending
    // would give eight lines.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Message(lines[2]), "second run");
}

}  // namespace
