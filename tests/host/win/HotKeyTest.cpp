// Hot keys taken from the shell, the key-repeat bit, injected keys and waiting for a
// message with a time limit under the fake clock.
#include "WinTestSupport.h"

#include "host/display/Display.h"
#include "host/sys/Events.h"
#include "host/win/HotKeyTesting.h"
#include "host/win/HotKeys.h"

namespace {

class HotKeyTest : public WinTest {};

// Queues one half of a key press. The windows hear nothing of it until the messages are pumped.
void PressKey(int key, bool down)
{
    host::display::InputEvent event;
    event.kind = down ? host::display::InputKind::KeyDown : host::display::InputKind::KeyUp;
    event.key = key;
    host::display::PushInput(event);
}

// The shell's hold given up the way a program finds the call: by name in the core library.
bool GiveUpShellKey(UINT key)
{
    HMODULE core = LoadLibraryW(u"coredll.dll");
    auto unregister = reinterpret_cast<UnregisterFunc1Proc>(GetProcAddressW(core, u"UnregisterFunc1"));
    // The result tells whether the function was found, not whether the key was given up. The
    // pointer is used before the library is freed, as it need not be valid afterwards.
    const bool found = unregister != nullptr;
    if (found)
        unregister(MOD_WIN, key);
    FreeLibrary(core);
    return found;
}

}  // namespace

TEST_F(HotKeyTest, TheShellHoldsTheApplicationKeysUntilTheyAreGivenUp)
{
    HWND w = MakeRecorder(0, 0, 10, 10);
    EXPECT_FALSE(RegisterHotKey(w, VK_APP1, MOD_WIN, VK_APP1));
    EXPECT_EQ(GetLastError(), ERROR_HOTKEY_ALREADY_REGISTERED);
    EXPECT_TRUE(RegisterHotKey(w, 7, 0, 'Q'));  // a key the shell does not hold
    ASSERT_TRUE(GiveUpShellKey(VK_APP1));
    EXPECT_TRUE(RegisterHotKey(w, VK_APP1, MOD_WIN, VK_APP1));
    // The id 99 is new, so the refusal comes from the key and its modifier, which already have an
    // owner.
    EXPECT_FALSE(RegisterHotKey(w, 99, MOD_WIN, VK_APP1));  // one owner a key
    // The two are Q and VK_APP1; the refused attempts left nothing behind.
    EXPECT_EQ(host::win::RegisteredHotKeys().size(), 2u);
    EXPECT_TRUE(UnregisterHotKey(w, VK_APP1));
    EXPECT_FALSE(UnregisterHotKey(w, VK_APP1));
    EXPECT_EQ(GetLastError(), ERROR_HOTKEY_NOT_REGISTERED);
    // Q is still registered at this point, so the empty list afterwards shows that destroying the
    // window released it.
    DestroyWindow(w);
    EXPECT_TRUE(host::win::RegisteredHotKeys().empty());  // the window's keys end with it
}

TEST_F(HotKeyTest, TheExportIsFoundByNameOnlyInTheCoreLibraryAndCanBeMissing)
{
    EXPECT_FALSE(LoadLibraryW(u"other.dll"));
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    HMODULE core = LoadLibraryW(u"COREDLL.DLL");
    ASSERT_TRUE(core);
    // The name is found in another case, just as the library was.
    EXPECT_NE(GetProcAddressW(core, u"unregisterfunc1"), nullptr);
    EXPECT_EQ(GetProcAddressW(core, u"RegisterFunc1"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    // The export stays hidden until the null below shows it again. Meanwhile the shell cannot be
    // made to give up VK_APP2, so registering it must fail.
    host::win::HideExport(u"UnregisterFunc1");
    EXPECT_FALSE(GiveUpShellKey(VK_APP2));
    HWND w = MakeRecorder(0, 0, 10, 10);
    EXPECT_FALSE(RegisterHotKey(w, VK_APP2, MOD_WIN, VK_APP2));
    host::win::HideExport(nullptr);
    EXPECT_TRUE(GiveUpShellKey(VK_APP2));
    EXPECT_TRUE(RegisterHotKey(w, VK_APP2, MOD_WIN, VK_APP2));
}

TEST_F(HotKeyTest, APressPostsTheHotKeyBesideTheKeyAndRepeatsCarryBit30)
{
    HWND w = MakeRecorder(0, 0, 10, 10);
    SetFocus(w);
    ASSERT_TRUE(GiveUpShellKey(VK_APP3));
    ASSERT_TRUE(RegisterHotKey(w, 42, MOD_WIN, VK_APP3));
    // Two downs without an up between them are a key held until it repeats.
    PressKey(VK_APP3, true);
    PressKey(VK_APP3, true);
    PressKey(VK_APP3, false);
    PressKey(VK_DOWN, true);
    host::win::PumpUntilIdle(100);
    const auto hot = RecordedOf(WM_HOTKEY, w);
    // The repeat posts the hot key a second time. The same two presses also arrive as WM_KEYDOWN,
    // and VK_DOWN makes the third of those.
    ASSERT_EQ(hot.size(), 2u);
    EXPECT_EQ(hot[0].wParam, 42u);
    // The modifiers are in the low word and the key in the high word.
    EXPECT_EQ(hot[0].lParam, MAKELPARAM(MOD_WIN, VK_APP3));
    const auto downs = RecordedOf(WM_KEYDOWN, w);
    ASSERT_EQ(downs.size(), 3u);
    EXPECT_EQ(downs[0].lParam & 0x40000000, 0);
    EXPECT_NE(downs[1].lParam & 0x40000000, 0);  // the key was already down
    EXPECT_EQ(downs[2].lParam & 0x40000000, 0);  // another key, pressed anew
    EXPECT_EQ(RecordedOf(WM_KEYUP, w).size(), 1u);
}

TEST_F(HotKeyTest, InjectedKeysReachTheFocusAndAreLoggedWithTheirTick)
{
    HWND w = MakeRecorder(0, 0, 10, 10);
    SetFocus(w);
    host::sys::AdvanceFakeClock(250);
    // The tick is read right before the keys are injected, and the log's first entry must carry
    // the same one.
    const DWORD now = host::sys::TickCount();
    keybd_event(0xE8, 0, KEYEVENTF_SILENT, 0);
    keybd_event(0xE8, 0, KEYEVENTF_SILENT | KEYEVENTF_KEYUP, 0);
    host::win::PumpUntilIdle(100);
    ASSERT_EQ(RecordedOf(WM_KEYDOWN, w).size(), 1u);
    EXPECT_EQ(RecordedOf(WM_KEYDOWN, w)[0].wParam, 0xE8u);
    EXPECT_EQ(RecordedOf(WM_KEYUP, w).size(), 1u);
    // Taking the log empties it, so a second call returns nothing.
    const auto injected = host::win::TakeInjectedKeys();
    ASSERT_EQ(injected.size(), 2u);
    EXPECT_EQ(injected[0].tick, now);
    EXPECT_EQ(injected[1].flags, KEYEVENTF_SILENT | KEYEVENTF_KEYUP);
    EXPECT_TRUE(host::win::TakeInjectedKeys().empty());
}

int g_threadTimerCalls = 0;
void CountThreadTimer(HWND hwnd, UINT, UINT_PTR, DWORD)
{
    // A timer set without a window hands its procedure a null handle.
    EXPECT_FALSE(hwnd);
    ++g_threadTimerCalls;
}

// A thread's timer has no window; its procedure runs all the same.
TEST_F(HotKeyTest, AThreadTimersProcedureRunsWhenItsMessageIsDispatched)
{
    // The counter is a global, so it is reset in case the test runs more than once in a process.
    g_threadTimerCalls = 0;
    // Without a window the id passed in does not name the timer. The returned id does, and
    // KillTimer needs that one.
    const UINT_PTR timer = SetTimer(HWND(), 0, 10, &CountThreadTimer);
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, HWND(), 0, 0));
    // Fetching the message does not run the procedure; dispatching it does.
    DispatchMessageW(&msg);
    KillTimer(HWND(), timer);
    EXPECT_EQ(g_threadTimerCalls, 1);
}

TEST_F(HotKeyTest, WaitingForAMessageMovesTheFakeClockOnlyAsFarAsTheLimit)
{
    const DWORD start = host::sys::TickCount();
    // No handles are passed, so the wait can end by a message or by the limit and nothing else.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 120, QS_ALLINPUT), WAIT_TIMEOUT);
    EXPECT_EQ(host::sys::TickCount() - start, 120u);
    // A timer due before the limit ends the wait at its time, its message still queued.
    const UINT_PTR timer = SetTimer(HWND(), 0, 30, nullptr);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT), WAIT_OBJECT_0);
    // The wait ended after the timer's 30 and not after the limit of 1000: 120 + 30 = 150.
    EXPECT_EQ(host::sys::TickCount() - start, 150u);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, HWND(), 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    KillTimer(HWND(), timer);
    // The message was looked at without being removed. Any timer message still queued is taken out
    // here, so that the next wait is ended by the posted message alone.
    PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE);
    // A message already there: no time passes.
    PostMessageW(HWND(), WM_USER, 0, 0);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT), WAIT_OBJECT_0);
    EXPECT_EQ(host::sys::TickCount() - start, 150u);
    ASSERT_TRUE(PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    // The queue must be empty now, so no message beyond the expected ones was left by the waits.
    EXPECT_FALSE(PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE));
}
