/*
 * Keeps one process-wide list of messages, filled by the recorder windows' procedure and read by
 * the tests through filtered copies. The fixture empties the window manager and the list before a
 * test, and puts the real clock back after it.
 */
#include "WinTestSupport.h"

#include "host/display/Display.h"

namespace {

LRESULT RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Recorded before the default handling, so messages sent from within that handling come later
    // in the list.
    Recorded().push_back(RecordedMessage{hwnd, message, wParam, lParam});
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

std::vector<RecordedMessage>& Recorded()
{
    static std::vector<RecordedMessage> recorded;
    return recorded;
}

std::vector<RecordedMessage> RecordedOf(UINT message, HWND hwnd)
{
    std::vector<RecordedMessage> out;
    for (const RecordedMessage& m : Recorded())
        if (m.message == message && (!hwnd || m.hwnd == hwnd))
            out.push_back(m);
    return out;
}

HWND MakeRecorder(int x, int y, int w, int h, HWND parent, UINT id, DWORD extraStyle)
{
    // Registered on first use only; later tests rely on the class outlasting ResetWindowManager.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc;
        wc.lpfnWndProc = RecorderProc;
        wc.lpszClassName = kRecorderClass;
        RegisterClassW(&wc);
        registered = true;
    }
    DWORD style = extraStyle | (parent ? WS_CHILD : WS_POPUP);
    return CreateWindowExW(0, kRecorderClass, u"", style, x, y, w, h, parent, HMENU(id), HINSTANCE(), nullptr);
}

void WinTest::SetUp()
{
    host::win::ResetWindowManager();
    host::sys::UseFakeClock(1000);
    Recorded().clear();
}

void WinTest::TearDown()
{
    host::win::ResetWindowManager();
    host::sys::UseRealClock();
}
