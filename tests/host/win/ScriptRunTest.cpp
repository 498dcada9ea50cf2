// Scripted runs through the window manager's own loop: each step reaches the program once
// it is idle, time passes only as the script says, and a program that never rests fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>

#include "WinTestSupport.h"
#include "host/display/ScriptParser.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/display/ScriptRunner.h"
#include "host/display/Snapshot.h"
#include "host/gdi/Surface.h"
#include "host/sys/Clock.h"

namespace {

constexpr UINT kChainMessage = WM_USER + 1;
constexpr std::uint32_t kPaintedColour = 0x00336699;

// One message as ProgramProc saw it. The position is filled in for pen messages and wParam for
// keys, characters and timers; what does not apply stays 0, so whole lists can be compared with
// ==.
struct Seen {
    UINT message;
    WPARAM wParam;
    int x, y;
    DWORD time;
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it to show readable values when a
// comparison fails.
void PrintTo(const Seen& s, std::ostream* out)
{
    *out << "{" << s.message << ", " << s.wParam << ", " << s.x << ", " << s.y << ", " << s.time << "}";
}

std::vector<Seen> g_seen;
int g_chainLeft = 0;
// What each message box that the M key raises was answered with.
std::vector<int> g_answers;

// Records input and timers with the time they came; a pen down starts a chain of three
// posted messages, so a step given too early would show up inside the chain.
LRESULT ProgramProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // MessageBoxW returns only when the box is answered, so the answer is stored, and the key
    // itself recorded below, after the box has closed.
    if (message == WM_KEYDOWN && wParam == 'M')
        g_answers.push_back(MessageBoxW(hwnd, u"Go on?", u"Question", MB_OKCANCEL));
    switch (message) {
    case WM_LBUTTONDOWN:
        // The first message is posted here and the handler posts the next while the count is above
        // 0: 3, 2, 1, 0 makes three messages in all.
        g_chainLeft = 3;
        PostMessageW(hwnd, kChainMessage, 0, 0);
        // Written straight into the surface, so a snapshot can show whether it was taken after the
        // tap.
        host::gdi::Screen().pixels[0] = kPaintedColour;
        [[fallthrough]];
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
        // GetMessageTime gives the time the message was stamped with, not the time it is handled,
        // so the expected times follow the script.
        g_seen.push_back({message, 0, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), DWORD(GetMessageTime())});
        return 0;
    case kChainMessage:
        g_seen.push_back({message, 0, 0, 0, DWORD(GetMessageTime())});
        if (--g_chainLeft > 0)
            PostMessageW(hwnd, kChainMessage, 0, 0);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_TIMER:
        g_seen.push_back({message, wParam, 0, 0, DWORD(GetMessageTime())});
        return 0;
    case WM_USER + 2:  // busy for ever
        PostMessageW(hwnd, WM_USER + 2, 0, 0);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

class ScriptRunTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        g_seen.clear();
        g_answers.clear();
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc;
            wc.lpfnWndProc = ProgramProc;
            wc.lpszClassName = u"ScriptedProgram";
            RegisterClassW(&wc);
            registered = true;
        }
        const host::gdi::Surface& screen = host::gdi::Screen();
        // The window lies at (0, 0) and covers the screen, so script coordinates equal the client
        // coordinates recorded.
        m_window = CreateWindowExW(0, u"ScriptedProgram", u"", WS_POPUP | WS_VISIBLE, 0, 0, screen.width,
                                   screen.height, HWND(), HMENU(), HINSTANCE(), nullptr);
        // Keys go to the window with the focus; without this the scripted ones would not reach
        // ProgramProc.
        SetFocus(m_window);
    }
    void TearDown() override
    {
        host::display::InstallScript(nullptr);
        WinTest::TearDown();
    }

    void Install(const char* text, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        const host::display::ParsedScript script = host::display::ParseScript(text);
        ASSERT_TRUE(script.errors.empty());
        host::display::InstallScript(std::make_unique<host::display::ScriptRunner>(script.steps, "test", limit));
    }

    // The program's loop: dispatches until the quit message, whose code it returns.
    static WPARAM RunUntilQuit()
    {
        MSG msg;
        // GetMessageW returns 0 for WM_QUIT, which ends the loop with the exit code left in
        // wParam. TranslateMessage is what makes a WM_CHAR out of a key going down.
        while (GetMessageW(&msg, HWND(), 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        return msg.wParam;
    }

    HWND m_window;
};

}  // namespace

TEST_F(ScriptRunTest, TapsKeysAndTextArriveEachOnceTheProgramIsIdle)
{
    // The tap after quit must leave no trace in the list below.
    Install("tap 10 20\nkey A\ntext hé\nquit\ntap 1 1\n");
    EXPECT_EQ(RunUntilQuit(), 0u);
    const DWORD t = 10000;  // the virtual clock's start; nothing here moves it
    // The pen up stands after the whole chain, because the script holds it back until the queue is
    // empty. The key A gives down, character and up, with a small 'a' as Shift is not held; the
    // text step gives characters without keys.
    EXPECT_EQ(g_seen, (std::vector<Seen>{
                          {WM_LBUTTONDOWN, 0, 10, 20, t},
                          {kChainMessage, 0, 0, 0, t},
                          {kChainMessage, 0, 0, 0, t},
                          {kChainMessage, 0, 0, 0, t},
                          {WM_LBUTTONUP, 0, 10, 20, t},
                          {WM_KEYDOWN, 'A', 0, 0, t},
                          {WM_CHAR, 'a', 0, 0, t},
                          {WM_KEYUP, 'A', 0, 0, t},
                          {WM_CHAR, u'h', 0, 0, t},
                          {WM_CHAR, u'é', 0, 0, t},
                      }));
}

TEST_F(ScriptRunTest, WaitPassesVirtualTimeAndFiresTheTimersOnTheWay)
{
    Install("wait 350\nhold 30 40\nquit\n");
    // Set at 10000 with a period of 100, so it fires at 10100, 10200 and 10300 before the wait
    // ends at 10350.
    SetTimer(m_window, 7, 100, nullptr);
    EXPECT_EQ(RunUntilQuit(), 0u);
    std::vector<Seen> expected = {{WM_TIMER, 7, 0, 0, 10100}, {WM_TIMER, 7, 0, 0, 10200}, {WM_TIMER, 7, 0, 0, 10300}};
    // The hold keeps the pen down a whole second, the timer running meanwhile.
    expected.push_back({WM_LBUTTONDOWN, 0, 30, 40, 10350});
    for (int i = 0; i < 3; ++i)
        expected.push_back({kChainMessage, 0, 0, 0, 10350});
    // The hold runs from 10350 to 11350, and the timer falls due ten times in between, from 10400
    // to 11300.
    for (DWORD due = 10400; due <= 11300; due += 100)
        expected.push_back({WM_TIMER, 7, 0, 0, due});
    expected.push_back({WM_LBUTTONUP, 0, 30, 40, 11350});
    EXPECT_EQ(g_seen, expected);
}

TEST_F(ScriptRunTest, LongWorkLetsTheNextStepInAfterASecondAndPassesAWaitWithItsOwnTime)
{
    Install("tap 1 1\nwait 500\ntap 2 2\nquit\n");
    MSG msg;
    // Stops the loop below right after the first tap is complete, so the wait and the second tap
    // are still to come.
    auto sawUp = [] { return !g_seen.empty() && g_seen.back().message == WM_LBUTTONUP; };
    while (!sawUp() && GetMessageW(&msg, HWND(), 0, 0))
        DispatchMessageW(&msg);
    ASSERT_TRUE(sawUp());
    // Work that takes a tenth of a second a step and pumps between its steps, never resting.
    g_seen.clear();
    // The clock starts at 10000 and gains 100 a round. After ten rounds, at 11000, the wait of 500
    // is let in, and the pen goes down in round 15, at 11500. The bound of 40 rounds ends the loop
    // if no step ever comes.
    for (int step = 0; step < 40 && g_seen.empty(); ++step) {
        host::sys::AdvanceFakeClock(100);
        // Called before the peek loop, so that input it hands over is dispatched in the same
        // round, before the clock moves on.
        host::win::GiveScriptStepWhileBusy();
        while (PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen.front(), (Seen{WM_LBUTTONDOWN, 0, 2, 2, 11500}))
        << "a second of work, then the half second the script waits, as the work's own time passes it";
    EXPECT_EQ(host::sys::TickCount(), 11500u) << "the wait did not move the clock";
    host::display::InstallScript(nullptr);
}

TEST_F(ScriptRunTest, ADragMovesThePenInStridesToItsEnd)
{
    Install("drag 0 0 20 10\nquit\n");
    EXPECT_EQ(RunUntilQuit(), 0u);
    std::vector<Seen> pen;
    // The chain messages and the times are left out, as this test is about the path of the pen
    // alone.
    for (const Seen& s : g_seen)
        if (s.message != kChainMessage)
            pen.push_back({s.message, 0, s.x, s.y, 0});
    // Three strides of a third each, rounded down: 20 / 3 gives 6 and 40 / 3 gives 13, 10 / 3
    // gives 3 and 20 / 3 gives 6. The last lands on the exact end point.
    EXPECT_EQ(pen, (std::vector<Seen>{{WM_LBUTTONDOWN, 0, 0, 0, 0},
                                      {WM_MOUSEMOVE, 0, 6, 3, 0},
                                      {WM_MOUSEMOVE, 0, 13, 6, 0},
                                      {WM_MOUSEMOVE, 0, 20, 10, 0},
                                      {WM_LBUTTONUP, 0, 20, 10, 0}}));
}

TEST_F(ScriptRunTest, ASnapshotShowsTheScreenAfterTheStepsBeforeIt)
{
    const std::filesystem::path folder = std::filesystem::current_path() / "script_run_test";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "after-tap.png").string();
    // A file left by an earlier run would let the read below succeed even if this run wrote
    // nothing.
    std::filesystem::remove(path);
    // Cleared so that the painted colour can only come from the tap in this script.
    host::gdi::Screen().pixels[0] = 0;
    const std::string text = "tap 5 5\nsnapshot " + path + "\nquit\n";
    Install(text.c_str());
    EXPECT_EQ(RunUntilQuit(), 0u);
    host::gdi::Surface shot;
    ASSERT_TRUE(host::display::ReadPng(path.c_str(), &shot));
    EXPECT_EQ(shot.width, host::gdi::Screen().width);
    EXPECT_EQ(shot.pixels[0], kPaintedColour);
    std::filesystem::remove_all(folder);
}

TEST_F(ScriptRunTest, ASnapshotThatCannotBeWrittenEndsTheRunAsAFailure)
{
    Install("snapshot /nonexistent/folder/shot.png\ntap 1 1\nquit\n");
    testing::internal::CaptureStderr();
    // The failed step ends the loop through the quit message, with the failure code in place of 0.
    // The tap after it is not given, so nothing is recorded.
    EXPECT_EQ(RunUntilQuit(), WPARAM(host::display::kScriptRunFailed));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "test line 1 (snapshot /nonexistent/folder/shot.png): the snapshot cannot be written\n");
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(ScriptRunTest, AfterShowBoxesAMessageBoxIsDrawnAndWaitsForTheStepsAfterIt)
{
    const std::filesystem::path folder = std::filesystem::current_path() / "script_run_boxes";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "box.png").string();
    // The second box is raised inside ProgramProc and keeps it from returning, so the snapshot and
    // Escape steps have to be given while the box waits.
    const std::string text = "key M\nshowboxes\nkey M\nsnapshot " + path + "\nkey ESCAPE\nquit\n";
    Install(text.c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunUntilQuit(), 0u);
    // The box before the step went to standard error and took its first button; the one after
    // it was drawn, and waited for the Escape.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Question: Go on?\n");
    EXPECT_EQ(g_answers, (std::vector<int>{IDOK, IDCANCEL}));
    host::gdi::Surface shot;
    ASSERT_TRUE(host::display::ReadPng(path.c_str(), &shot));
    EXPECT_NE(std::find(shot.pixels.begin(), shot.pixels.end(), 0x0000A0u), shot.pixels.end()) << "the box's title band";
    std::filesystem::remove_all(folder);
}

TEST_F(ScriptRunTest, AfterTheLastStepTheRealClockRunsOnFromTheVirtualTime)
{
    // Without a quit step the script simply runs out, and the program goes on after it.
    Install("wait 5000\n");
    EXPECT_TRUE(host::sys::IsFakeClock());
    // Clears the window's first messages, so that the WaitMessage below finds nothing pending and
    // really has to wait.
    host::win::PumpUntilIdle();
    WaitMessage();  // the wait: the script passes its time
    EXPECT_EQ(host::sys::TickCount(), 15000u);
    WaitMessage();  // the script is done: the program waits as it would without one
    EXPECT_FALSE(host::sys::IsFakeClock());
    const std::uint32_t now = host::sys::TickCount();
    // The real clock goes on from 15000 instead of jumping to the system's own count; the ten
    // seconds of room allow for a slow machine.
    EXPECT_GE(now, 15000u);
    EXPECT_LT(now, 25000u);
}

namespace {

// A window's back end with a person at it, who presses one key when first asked.
class PersonAtTheWindow : public host::display::HeadlessBackend {
public:
    void PumpInput() override
    {
        // Input is asked for again and again during a run, so the flag limits the person to a
        // single key.
        if (m_keyLeft) {
            host::display::ScriptKey('P');
            m_keyLeft = false;
        }
    }

private:
    bool m_keyLeft = true;
};

}  // namespace

TEST_F(ScriptRunTest, APersonsInputInTheWindowGoesInBesideTheScripts)
{
    host::display::Install(std::make_unique<PersonAtTheWindow>());
    Install("key S\nquit\n");
    EXPECT_EQ(RunUntilQuit(), 0u);
    // The plain back end is put back before the checks, so that a later test does not get the
    // extra key press.
    host::display::Install(std::make_unique<host::display::HeadlessBackend>());
    std::vector<WPARAM> keys;
    for (const Seen& s : g_seen)
        if (s.message == WM_KEYDOWN)
            keys.push_back(s.wParam);
    // The person's key comes first, as the back end is asked for input before the script gives its
    // first step.
    EXPECT_EQ(keys, (std::vector<WPARAM>{'P', 'S'}));
}

TEST_F(ScriptRunTest, AProgramThatNeverBecomesIdleEndsTheRunWithAMessage)
{
    // This style starts the test afresh in a new process for the child, which then sets up its own
    // window before running the statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The endless message is posted before the program has rested once, so the failure names the
    // start and not a script line.
    EXPECT_EXIT(
        {
            Install("tap 5 5\nkey A\nquit\n", std::chrono::milliseconds(200));
            PostMessageW(m_window, WM_USER + 2, 0, 0);
            RunUntilQuit();
        },
        testing::ExitedWithCode(host::display::kScriptRunFailed),
        "test: the program did not become idle after its start");
    EXPECT_EXIT(
        {
            Install("tap 5 5\nkey A\nquit\n", std::chrono::milliseconds(200));
            host::win::PumpUntilIdle();
            WaitMessage();  // the pen goes down
            PostMessageW(m_window, WM_USER + 2, 0, 0);
            RunUntilQuit();
        },
        testing::ExitedWithCode(host::display::kScriptRunFailed),
        "test line 1 \\(tap 5 5\\): the program did not become idle after this step");
}
