/*
 * Checks how the command line given at program start becomes the launch block that AppStart
 * receives, and how receivers recognise such blocks. A recording application notes the code, size
 * and text of its block, and each case starts a new application through AfxWinInit and
 * InitInstance. The last test builds blocks directly and needs no application.
 */
#include "TestApp.h"
#include "TestForms.h"

#include <cstring>

#include "PAL/ApplicationLib/LaunchBlock.h"
#include "PAL/system/MemBlock.h"
#include "host/win/MessageLoop.h"

namespace {

// Records the launch block its start receives.
class CStartRecorder : public CTestApp {
public:
    // The block is read before the base class gets it, so the record doesn't depend on the block
    // outliving that call. Text is copied only for a command-line block, whose pointer leads to a
    // string.
    u32 AppStart(void* block) override
    {
        code = LaunchBlockCode(block);
        size = block ? MemBlockSize(block) : 0;
        if (IsLaunchBlock(block, launchOpenCommandLine))
            text = static_cast<const char16_t*>(LaunchBlockPointer(block));
        return CTestApp::AppStart(block);
    }
    u16 code = 0;
    u32 size = 0;
    std::u16string text;
};

class StartTest : public ::testing::Test {
protected:
    void TearDown() override { host::win::ResetWindowManager(); }
};

}  // namespace

// The mode words match only exactly: "vesk" gives a 6-byte mode block, while "Vesk" and "vesk "
// travel on as command-line text. An empty line records code 0 and size 0.
TEST_F(StartTest, TheCommandLineChoosesTheLaunchBlock)
{
    struct Case {
        const char16_t* line;
        u16 code;
        u32 size;
        const char16_t* text;
    } cases[] = {
        {u"", 0, 0, u""},
        {u"vesk", launchConcordanceMode, 6, u""},
        {u"toln", launchExplorerMode, 6, u""},
        {u"Vesk", launchOpenCommandLine, kLaunchPointerBlockSize, u"Vesk"},
        {u"vesk ", launchOpenCommandLine, kLaunchPointerBlockSize, u"vesk "},
        {u"\\My Documents\\Orvane\\kjv.pdb", launchOpenCommandLine, kLaunchPointerBlockSize,
         u"\\My Documents\\Orvane\\kjv.pdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line)));
        host::win::ResetWindowManager();
        // The application object has to exist before AfxWinInit, as in MFC.
        CStartRecorder app;
        ASSERT_TRUE(AfxWinInit(HINSTANCE(1u), HINSTANCE(), const_cast<char16_t*>(c.line), SW_SHOWNORMAL));
        EXPECT_TRUE(app.InitInstance());
        EXPECT_EQ(app.starts, 1);
        EXPECT_EQ(app.code, c.code);
        EXPECT_EQ(app.size, c.size);
        EXPECT_EQ(app.text, c.text);
        EXPECT_TRUE(IsWindow(app.MainWindow()));
        char16_t title[16];
        GetWindowTextW(app.MainWindow(), title, 16);
        EXPECT_EQ(std::u16string(title), u"Lumera");
        EXPECT_FALSE(IsWindowVisible(app.MainWindow()));
        AfxWinTerm();
    }
}

TEST(LaunchBlock, ReceiversCheckCodeAndByteCount)
{
    void* verse = NewVerseLaunchBlock(1, 2, 3, 0x56414461);
    EXPECT_TRUE(IsLaunchBlock(verse, launchGotoVerse));
    EXPECT_EQ(LaunchBlockCreator(verse), 0x56414461u);
    EXPECT_FALSE(IsLaunchBlock(verse, launchGotoReference));
    MemBlockSetSize(verse, 10);  // a block whose count does not match its code is no block
    EXPECT_FALSE(IsLaunchBlock(verse, launchGotoVerse));
    MemBlockFree(verse);
    int word = 0;
    void* lookup = NewWordLaunchBlock(&word, 7, 9);
    EXPECT_TRUE(IsLaunchBlock(lookup, launchLookupWord));
    // The block carries the caller's own pointer, not a copy of what it points to.
    EXPECT_EQ(LaunchBlockPointer(lookup), &word);
    EXPECT_EQ(LaunchBlockCreator(lookup), 9u);
    MemBlockFree(lookup);
    EXPECT_FALSE(IsLaunchBlock(nullptr, launchGotoVerse));
}
