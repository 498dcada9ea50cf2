// The file label and bars of the scan and copy pages: where each bar stands through a run of
// files, and after the page or a stop has set a bar itself.
#include <gtest/gtest.h>

#include "host/classlib/CWnd.h"
#include "host/win/CommonControls.h"
#include "setup/app/FileProgress.h"
#include "tests/host/win/WinTestSupport.h"

namespace {

constexpr int kLabel = 1;
constexpr int kCurrent = 2;
constexpr int kOverall = 3;

class FileProgressTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        page.Attach(MakeRecorder(0, 0, 240, 320));
        CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 16, page, HMENU(kLabel), HINSTANCE(), nullptr);
        for (int id : {kCurrent, kOverall})
            CreateWindowExW(0, PROGRESS_CLASSW, u"", WS_CHILD | WS_VISIBLE, 0, 20 * id, 200, 16, page,
                            HMENU(static_cast<UINT>(id)), HINSTANCE(), nullptr);
        progress.Init(page);
    }
    void TearDown() override
    {
        page.DestroyWindow();
        WinTest::TearDown();
    }

    LRESULT Position(int id) const { return SendMessageW(page.GetDlgItem(id), PBM_GETPOS, 0, 0); }
    void SetDirectly(int id, int percent) { SendMessageW(page.GetDlgItem(id), PBM_SETPOS, percent, 0); }

    CWnd page;
    FileProgress progress{kLabel, kCurrent, kOverall};
};

TEST_F(FileProgressTest, TheBarsFollowTheFilesAndTheirReports)
{
    progress.Start(400);
    progress.BeginFile("first", 100);
    EXPECT_EQ(Position(kCurrent), 0);
    EXPECT_EQ(progress.Report(50), 1);
    EXPECT_EQ(Position(kCurrent), 50);
    EXPECT_EQ(Position(kOverall), 13);  // half of a quarter, rounded
    progress.EndFile();
    EXPECT_EQ(Position(kCurrent), 100);
    EXPECT_EQ(Position(kOverall), 25);
    progress.BeginFile("second", 1);  // too small to move the overall bar
    progress.EndFile();
    EXPECT_EQ(Position(kCurrent), 100);
    EXPECT_EQ(Position(kOverall), 25);
    progress.cancelRequested = true;
    EXPECT_EQ(progress.Report(10), 0);
    EXPECT_EQ(Position(kCurrent), 100);  // a stop asked for moves nothing
}

TEST_F(FileProgressTest, ABarTheyDidNotSetIsSetAgainByTheNextRunAndByAReset)
{
    progress.Start(200);
    progress.BeginFile("first", 100);
    progress.EndFile();
    // The page fills a bar itself, then a second run starts over and comes where the first stood.
    SetDirectly(kOverall, 100);
    progress.Start(200);
    progress.BeginFile("again", 100);
    progress.EndFile();
    EXPECT_EQ(Position(kOverall), 50);
    progress.BeginFile("more", 100);
    SetDirectly(kCurrent, 60);
    progress.Reset();
    EXPECT_EQ(Position(kCurrent), 0);
    EXPECT_EQ(Position(kOverall), 0);
}

}  // namespace
