// A script's hold is a tap-and-hold to the shell's recogniser, and its tap is not, whichever
// delay the window asks for: the hold's virtual second passes while the recogniser waits.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "WinTestSupport.h"
#include "host/display/ScriptParser.h"
#include "host/display/ScriptRunner.h"
#include "host/shell/Shell.h"

namespace {

// Plays short scripts into a window whose procedure hands each pen-down to SHRecognizeGesture and
// stores the answer. A window procedure takes no extra arguments, so the test passes the delay
// flag in through g_flags and reads the results from g_gestures. Both are set afresh for each case
// before the script is installed.
DWORD g_flags = 0;
std::vector<DWORD> g_gestures;

LRESULT GestureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_LBUTTONDOWN)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    SHRGINFO info;
    info.cbSize = sizeof info;
    info.hwndClient = hwnd;
    info.ptDown = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // SHRG_RETURNCMD makes the recogniser return the gesture to its caller, which is what the test
    // records.
    info.dwFlags = SHRG_RETURNCMD | g_flags;
    g_gestures.push_back(SHRecognizeGesture(&info));
    return 0;
}

class ScriptGestureTest : public WinTest {
protected:
    void TearDown() override
    {
        // Takes the script out, so that its steps cannot reach the windows of a later test.
        host::display::InstallScript(nullptr);
        WinTest::TearDown();
    }
};

}  // namespace

TEST_F(ScriptGestureTest, AHoldIsRecognisedAndATapIsNot)
{
    WNDCLASSW wc;
    wc.lpfnWndProc = GestureProc;
    wc.lpszClassName = u"GestureWindow";
    RegisterClassW(&wc);
    // Both scripts run with and without the long delay. A hold has to outlast the longer wait, and
    // a tap must not count as one under the shorter.
    const struct {
        const char* script;
        DWORD flags;
        DWORD gesture;
    } cases[] = {
        {"hold 20 30\nquit\n", 0, GN_CONTEXTMENU},
        {"hold 20 30\nquit\n", SHRG_LONGDELAY, GN_CONTEXTMENU},
        {"tap 20 30\nquit\n", 0, 0},
        {"tap 20 30\nquit\n", SHRG_LONGDELAY, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        HWND window = CreateWindowExW(0, u"GestureWindow", u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, HWND(), HMENU(),
                                      HINSTANCE(), nullptr);
        g_flags = c.flags;
        g_gestures.clear();
        const host::display::ParsedScript script = host::display::ParseScript(c.script);
        host::display::InstallScript(
            std::make_unique<host::display::ScriptRunner>(script.steps, "test", std::chrono::seconds(20)));
        MSG msg;
        // GetMessageW returns 0 on the quit message, so each script needs its quit line to end
        // this loop.
        while (GetMessageW(&msg, HWND(), 0, 0))
            DispatchMessageW(&msg);
        // Exactly one entry is expected. For a tap that entry is 0, which also proves that the
        // recogniser was asked and did not simply go uncalled.
        EXPECT_EQ(g_gestures, std::vector<DWORD>{c.gesture});
        DestroyWindow(window);
    }
}
