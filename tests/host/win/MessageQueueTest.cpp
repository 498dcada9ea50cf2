/*
 * Drives a Win32-style message queue through posting, sending, timers and quitting, and checks
 * what comes out and in which order. Recorder windows log what reaches their procedure, and
 * PumpUntilIdle dispatches what is pending, with its result compared to the number of timer
 * messages expected. Timers run on a fake clock, moved by AdvanceFakeClock or by GetMessageW
 * itself, so due times are exact. The last test measures real time instead, because it checks that
 * a wait on a descriptor is cut short.
 */
#include "WinTestSupport.h"

#include <unistd.h>

#include <chrono>
#include <thread>

#include "host/display/headless/HeadlessBackend.h"
#include "host/sys/WaitSet.h"

namespace {

class MessageQueueTest : public WinTest {};

// A timer procedure gets no user pointer, so CountingTimer reports through these globals; a test
// that counts calls must zero g_timerCalls first.
int g_timerCalls = 0;
UINT_PTR g_timerId = 0;
void CountingTimer(HWND, UINT message, UINT_PTR id, DWORD)
{
    EXPECT_EQ(message, WM_TIMER);
    g_timerId = id;
    ++g_timerCalls;
}

}  // namespace

TEST_F(MessageQueueTest, PostedMessagesArriveInOrderThreadMessagesIncluded)
{
    HWND w = MakeRecorder(0, 0, 10, 10);
    PostMessageW(w, WM_USER + 1, 1, 0);
    PostMessageW(HWND(), WM_USER + 2, 2, 0);
    PostMessageW(w, WM_USER + 3, 3, 0);
    MSG msg;
    std::vector<UINT> order;
    // The null window takes window and thread messages alike, while the range WM_USER to WM_USER +
    // 10 keeps the new window's pending paint out of the list.
    while (PeekMessageW(&msg, HWND(), WM_USER, WM_USER + 10, PM_REMOVE))
        order.push_back(msg.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
}

TEST_F(MessageQueueTest, PeekWithoutRemovalLeavesTheMessage)
{
    PostMessageW(HWND(), WM_USER, 7, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, HWND(), 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    ASSERT_TRUE(GetMessageW(&msg, HWND(), 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_FALSE(PeekMessageW(&msg, HWND(), WM_USER, WM_USER, PM_NOREMOVE));
}

TEST_F(MessageQueueTest, QuitComesAfterThePostedMessagesAndEndsGetMessage)
{
    PostMessageW(HWND(), WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG msg;
    EXPECT_TRUE(GetMessageW(&msg, HWND(), 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_FALSE(GetMessageW(&msg, HWND(), 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessageQueueTest, SendIsSynchronousAndDispatchFollowsAReaddressedWindow)
{
    HWND a = MakeRecorder(0, 0, 10, 10);
    HWND b = MakeRecorder(0, 0, 10, 10);
    Recorded().clear();
    SendMessageW(a, WM_USER + 5, 0, 0);
    // Nothing has pumped since the send, so the record can only come from a direct call of the
    // window procedure.
    ASSERT_EQ(RecordedOf(WM_USER + 5).size(), 1u);

    PostMessageW(a, WM_USER + 6, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, HWND(), 0, 0));
    msg.hwnd = b;  // a message filter may re-address a message before it is dispatched
    DispatchMessageW(&msg);
    EXPECT_TRUE(RecordedOf(WM_USER + 6, a).empty());
    EXPECT_EQ(RecordedOf(WM_USER + 6, b).size(), 1u);
}

TEST_F(MessageQueueTest, WindowTimerCallsItsProcedureUntilKilled)
{
    HWND w = MakeRecorder(0, 0, 10, 10);
    host::win::PumpUntilIdle();  // its first paint
    g_timerCalls = 0;
    EXPECT_EQ(SetTimer(w, 1, 100, CountingTimer), 1u);
    EXPECT_EQ(host::win::PumpUntilIdle(), 0) << "not due yet";
    host::sys::AdvanceFakeClock(100);
    EXPECT_EQ(host::win::PumpUntilIdle(), 1);
    EXPECT_EQ(g_timerCalls, 1);
    EXPECT_EQ(g_timerId, 1u);
    EXPECT_TRUE(RecordedOf(WM_TIMER).empty()) << "a timer procedure replaces the window procedure";
    // GetMessage with the fake clock jumps to the next due timer instead of sleeping.
    MSG msg;
    // The last call came at 100 ms, so the clock has to jump another 100 ms for this one, which
    // makes the second call.
    ASSERT_TRUE(GetMessageW(&msg, HWND(), 0, 0));
    EXPECT_EQ(msg.message, WM_TIMER);
    DispatchMessageW(&msg);
    EXPECT_EQ(g_timerCalls, 2);
    EXPECT_TRUE(KillTimer(w, 1));
    host::sys::AdvanceFakeClock(1000);
    EXPECT_EQ(host::win::PumpUntilIdle(), 0);
    EXPECT_FALSE(KillTimer(w, 1));
}

// A thread timer (no window) gets an id of its own and its procedure is called on dispatch.
TEST_F(MessageQueueTest, ThreadTimerCallsItsProcedure)
{
    g_timerCalls = 0;
    // With no window the id passed in is not used; the returned one is what the procedure receives
    // and what KillTimer needs.
    const UINT_PTR id = SetTimer(HWND(), 0, 50, CountingTimer);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(host::win::PumpUntilIdle(), 0) << "not due yet";
    host::sys::AdvanceFakeClock(50);
    EXPECT_EQ(host::win::PumpUntilIdle(), 1);
    EXPECT_EQ(g_timerCalls, 1);
    EXPECT_EQ(g_timerId, id);
    EXPECT_TRUE(KillTimer(HWND(), id));
    host::sys::AdvanceFakeClock(500);
    EXPECT_EQ(host::win::PumpUntilIdle(), 0);
    EXPECT_EQ(g_timerCalls, 1);
}

TEST_F(MessageQueueTest, DestroyingAWindowDropsItsPostedMessagesAndTimers)
{
    HWND w = MakeRecorder(0, 0, 10, 10);
    PostMessageW(w, WM_USER, 0, 0);
    SetTimer(w, 4, 10, nullptr);
    DestroyWindow(w);
    // 50 ms is five periods of the 10 ms timer, so a timer that outlived its window would show up
    // in the unfiltered peek below.
    host::sys::AdvanceFakeClock(50);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_FALSE(PostMessageW(w, WM_USER, 0, 0));
}

TEST_F(MessageQueueTest, AQuitGivenAsInputEndsGetMessageWhileADescriptorIsWatched)
{
    // A watched descriptor (the instance channel) would keep the wait asleep until it speaks.
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    host::sys::WatchDescriptor(channel[0], [&] {
        char byte;
        (void)!read(channel[0], &byte, 1);
    });
    // The late byte keeps a failing run from hanging: a wait that overlooked the quit would wake
    // after 3 seconds and miss the 2 second limit below.
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        (void)!write(channel[1], "x", 1);
    });
    const auto start = std::chrono::steady_clock::now();
    host::display::PushInput(host::display::InputEvent{host::display::InputKind::Quit, 0, 0, 4});
    MSG msg;
    EXPECT_FALSE(GetMessageW(&msg, HWND(), 0, 0));
    EXPECT_EQ(msg.wParam, 4u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The thread writes to channel[1], so it has to finish before the pipe is closed.
    late.join();
    host::sys::UnwatchDescriptor(channel[0]);
    close(channel[0]);
    close(channel[1]);
}
