// The thread's message queue: posted messages, the quit request, input turned into
// window messages, paint requests and timers, in that order of priority, and the wait
// for more when none is there.
#include <algorithm>
#include <deque>
#include <map>
#include <limits>

#include "host/display/Display.h"
#include "host/display/ScriptRunner.h"
#include "host/sys/Clock.h"
#include "host/sys/Events.h"
#include "host/sys/WaitSet.h"
#include "host/win/HotKeyTesting.h"
#include "host/win/Input.h"
#include "host/win/MessageLoop.h"
#include "host/win/WindowManager.h"

using namespace host::win;

namespace {

struct Timer {
    HWND hwnd;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    std::uint32_t due = 0;
};

std::deque<MSG> g_posted;
std::deque<MSG> g_input;  // input already turned into window messages
std::vector<Timer> g_timers;
bool g_quitPending = false;
int g_quitCode = 0;
MSG g_lastMessage;
POINT g_penPosition;
HWND g_implicitCapture;
bool g_screenDirty = true;
// When the program last waited for something to do: how long long work has kept it busy.
std::uint32_t g_lastRestTick = 0;
MessageFilter g_filter = nullptr;
// The window each key held down was pressed in: its release goes nowhere else.
std::map<int, HWND> g_keyDownTops;
UINT_PTR g_nextThreadTimerId = 0x7FFF0000;

bool InRange(UINT message, UINT min, UINT max) { return (min == 0 && max == 0) || (message >= min && message <= max); }

bool Matches(const MSG& m, HWND filter, UINT min, UINT max)
{
    if (!InRange(m.message, min, max))
        return false;
    if (!filter)
        return true;
    if (filter.id() == 0xFFFFFFFFu)
        return !m.hwnd;  // thread messages only
    return m.hwnd && IsDescendant(filter, m.hwnd);
}

std::uint32_t Elapsed(std::uint32_t from, std::uint32_t to) { return to - from; }

bool IsDue(const Timer& t, std::uint32_t now) { return static_cast<std::int32_t>(now - t.due) >= 0; }

LPARAM PointParam(const Window& w, POINT screen)
{
    POINT origin = ClientOrigin(w);
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(screen.x - origin.x)),
                      static_cast<WORD>(static_cast<SHORT>(screen.y - origin.y)));
}

HWND KeyboardTarget() { return GetFocus() ? GetFocus() : GetActiveWindow(); }

// Turns the next raw input event into a window message. Only one waits at a time, so
// that capture and focus changes made while handling it apply to the next.
void ConvertInput()
{
    using host::display::InputKind;
    host::display::InputEvent e;
    while (g_input.empty() && host::display::PopInput(&e)) {
        MSG m;
        m.time = host::sys::TickCount();
        switch (e.kind) {
        case InputKind::PenDown:
        case InputKind::PenMove:
        case InputKind::PenUp: {
            POINT screen{e.x, e.y};
            g_penPosition = screen;
            m.pt = screen;
            HWND target = GetCapture();
            if (!target)
                target = g_implicitCapture;
            if (!target)
                target = WindowFromPoint(screen);
            // A window under a modal one takes no pen: not the down, nor the moves and the up of
            // a stroke begun before the box opened, unless it set the capture itself. A window
            // that never activates (the shell's, such as a menu bar's keyboard button) takes it still.
            HWND top = TopLevelOf(target);
            const bool neverActivates = IsWindow(target) && (Get(target).exStyle & WS_EX_NOACTIVATE);
            const bool underModal = top && !IsEnabled(Get(top)) && !GetCapture() && !neverActivates;
            if (e.kind == InputKind::PenDown) {
                SetKeyDown(VK_LBUTTON, true);
                if (underModal)
                    continue;
                if (top && IsEnabled(Get(top)) && GetActiveWindow() != top && !(Get(top).exStyle & WS_EX_NOACTIVATE))
                    ActivateWindow(top, WA_CLICKACTIVE);
                g_implicitCapture = target;
                m.message = WM_LBUTTONDOWN;
                m.wParam = MK_LBUTTON;
            } else if (e.kind == InputKind::PenUp) {
                SetKeyDown(VK_LBUTTON, false);
                g_implicitCapture = HWND();
                m.message = WM_LBUTTONUP;
            } else {
                m.message = WM_MOUSEMOVE;
                m.wParam = GetAsyncKeyState(VK_LBUTTON) ? MK_LBUTTON : 0;
            }
            if (underModal || !target || !IsWindow(target))
                continue;
            m.hwnd = target;
            m.lParam = PointParam(Get(target), screen);
            // The window under the pen sets the cursor, unless one holds the pen.
            if (m.message != WM_LBUTTONUP && !GetCapture())
                if (HWND under = WindowFromPoint(screen); under && IsWindow(under))
                    SendMessageW(under, WM_SETCURSOR, static_cast<WPARAM>(under.id()), MAKELPARAM(HTCLIENT, m.message));
            if (!IsWindow(target))
                continue;
            break;
        }
        case InputKind::KeyDown:
        case InputKind::KeyUp: {
            bool down = e.kind == InputKind::KeyDown;
            // Bit 30 of a key-down tells that the key was already down: an auto-repeat.
            const bool repeat = down && GetAsyncKeyState(e.key) < 0;
            SetKeyDown(e.key, down);
            if (down)
                PostHotKeyFor(static_cast<UINT>(e.key));
            HWND target = KeyboardTarget();
            // A key released in another window than it was pressed in (the Enter that closed a
            // box, let go over the form the box opened) is no key of that window.
            if (down) {
                g_keyDownTops[e.key] = TopLevelOf(target);
            } else {
                const auto pressed = g_keyDownTops.find(e.key);
                const bool sameWindow = pressed == g_keyDownTops.end() || pressed->second == TopLevelOf(target);
                if (pressed != g_keyDownTops.end())
                    g_keyDownTops.erase(pressed);
                if (!sameWindow)
                    continue;
            }
            if (!target)
                continue;
            m.hwnd = target;
            m.message = down ? WM_KEYDOWN : WM_KEYUP;
            m.wParam = static_cast<WPARAM>(e.key);
            m.lParam = down ? static_cast<LPARAM>(repeat ? 0x40000001u : 1u) : static_cast<LPARAM>(0xC0000001u);
            m.pt = g_penPosition;
            break;
        }
        case InputKind::Char: {
            HWND target = KeyboardTarget();
            if (!target)
                continue;
            m.hwnd = target;
            m.message = WM_CHAR;
            m.wParam = static_cast<WPARAM>(e.key);
            m.lParam = 1;
            m.pt = g_penPosition;
            break;
        }
        case InputKind::Wheel: {
            // The wheel turns what lies under the pointer, as on a desktop; a window under a
            // modal one takes none of it.
            const POINT screen{e.x, e.y};
            HWND target = WindowFromPoint(screen);
            HWND top = TopLevelOf(target);
            if (!target || !IsWindow(target) || (top && !IsEnabled(Get(top))))
                continue;
            m.hwnd = target;
            m.message = WM_MOUSEWHEEL;
            m.wParam = MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(e.key)));
            m.lParam = MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(e.x)), static_cast<WORD>(static_cast<SHORT>(e.y)));
            m.pt = screen;
            break;
        }
        case InputKind::Quit:
            PostQuitMessage(e.key);
            continue;
        }
        g_input.push_back(m);
    }
}

Window* NextToPaint(const std::vector<HWND>& windows)
{
    for (HWND h : windows) {
        Window& w = Get(h);
        if (w.peer || !(w.style & WS_VISIBLE))
            continue;
        if (!w.update.IsEmpty())
            return &w;
        if (Window* child = NextToPaint(w.children))
            return child;
    }
    return nullptr;
}

bool TakeMessage(MSG* out, HWND filter, UINT min, UINT max, bool remove)
{
    for (auto it = g_posted.begin(); it != g_posted.end(); ++it) {
        if (Matches(*it, filter, min, max)) {
            *out = *it;
            if (remove)
                g_posted.erase(it);
            return true;
        }
    }
    // A quit given as input (the window closed, a script's quit) is pending from here.
    if (!g_quitPending)
        ConvertInput();
    if (g_quitPending) {
        *out = MSG();
        out->message = WM_QUIT;
        out->wParam = static_cast<WPARAM>(g_quitCode);
        if (remove)
            g_quitPending = false;
        return true;
    }
    if (!g_input.empty() && Matches(g_input.front(), filter, min, max)) {
        *out = g_input.front();
        if (remove)
            g_input.pop_front();
        return true;
    }
    if (InRange(WM_PAINT, min, max)) {
        if (Window* w = NextToPaint(TopLevel()); w && (!filter || IsDescendant(filter, w->handle))) {
            *out = MSG();
            out->hwnd = w->handle;
            out->message = WM_PAINT;
            out->pt = g_penPosition;
            out->time = host::sys::TickCount();
            return true;
        }
    }
    // No timer, no clock to read: a busy copy peeks once a file.
    if (InRange(WM_TIMER, min, max) && !g_timers.empty()) {
        std::uint32_t now = host::sys::TickCount();
        for (Timer& t : g_timers) {
            if (!IsDue(t, now) || (filter && !(t.hwnd && IsDescendant(filter, t.hwnd))))
                continue;
            *out = MSG();
            out->hwnd = t.hwnd;
            out->message = WM_TIMER;
            out->wParam = t.id;
            out->lParam = reinterpret_cast<LPARAM>(t.proc);
            out->time = now;
            out->pt = g_penPosition;
            if (remove)
                t.due = now + t.elapse;
            return true;
        }
    }
    return false;
}

// Milliseconds until the next timer is due, or -1 when none runs.
int NextTimerTimeout()
{
    if (g_timers.empty())
        return -1;
    std::uint32_t now = host::sys::TickCount();
    std::uint32_t best = std::numeric_limits<std::uint32_t>::max();
    for (const Timer& t : g_timers)
        best = std::min(best, IsDue(t, now) ? 0u : Elapsed(now, t.due));
    return static_cast<int>(std::min<std::uint32_t>(best, 0x7FFFFFFF));
}

void PresentIfDirty()
{
    if (!g_screenDirty)
        return;
    g_screenDirty = false;
    host::display::Current().Present();
}

// Waits for something to arrive: input, a ready descriptor (another process's
// request) or the next timer, or at most `limit` milliseconds when that is not negative.
// A scripted run gives its next step here instead, when the program has come to rest.
void WaitForMore(int limit = -1)
{
    g_lastRestTick = host::sys::TickCount();
    PresentIfDirty();
    host::display::Backend& backend = host::display::Current();
    // What a person gives in the window goes in before a script's next step.
    backend.PumpInput();
    if (host::display::HasInput())
        return;
    int timeout = NextTimerTimeout();
    if (limit >= 0 && (timeout < 0 || limit < timeout))
        timeout = limit;
    if (host::display::RunScriptWhenIdle(timeout))
        return;
    if (host::sys::IsFakeClock() && timeout >= 0) {
        // The fake clock jumps to the next timer rather than sleeping until it.
        if (host::sys::PollDescriptors() == 0 && !host::display::HasInput())
            host::sys::AdvanceFakeClock(static_cast<std::uint32_t>(timeout));
        return;
    }
    int interval = backend.PollIntervalMs();
    if (interval <= 0) {
        host::sys::WaitForDescriptors(timeout);
        return;
    }
    std::uint32_t start = host::sys::TickCount();
    for (;;) {
        backend.PumpInput();
        if (host::display::HasInput())
            return;
        int slice = interval;
        if (timeout >= 0) {
            int left = timeout - static_cast<int>(Elapsed(start, host::sys::TickCount()));
            if (left <= 0)
                return;
            slice = std::min(slice, left);
        }
        if (host::sys::WaitForDescriptors(slice) > 0)
            return;
    }
}

// The character a key types on the standard (US) layout, with or without shift; 0 for a key
// that types none.
char16_t CharacterOfKey(int vk, bool shift)
{
    static constexpr char16_t kShiftedDigits[] = u")!@#$%^&*(";
    struct Punctuation {
        int vk;
        char16_t plain, shifted;
    };
    static constexpr Punctuation kPunctuation[] = {
        {VK_OEM_1, u';', u':'},     {VK_OEM_PLUS, u'=', u'+'}, {VK_OEM_COMMA, u',', u'<'}, {VK_OEM_MINUS, u'-', u'_'},
        {VK_OEM_PERIOD, u'.', u'>'}, {VK_OEM_2, u'/', u'?'},    {VK_OEM_7, u'\'', u'"'},
    };
    if (vk >= 'A' && vk <= 'Z')
        return static_cast<char16_t>(shift ? vk : vk - 'A' + 'a');
    if (vk >= '0' && vk <= '9')
        return shift ? kShiftedDigits[vk - '0'] : static_cast<char16_t>(vk);
    if (vk == VK_SPACE || vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE)
        return static_cast<char16_t>(vk);
    for (const Punctuation& p : kPunctuation)
        if (p.vk == vk)
            return shift ? p.shifted : p.plain;
    return 0;
}

}  // namespace

namespace host::win {

POINT LastPenPosition() { return g_penPosition; }

void MarkScreenDirty() { g_screenDirty = true; }

void KillTimersOf(HWND hwnd)
{
    g_timers.erase(std::remove_if(g_timers.begin(), g_timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                   g_timers.end());
}

void DiscardPostedMessagesFor(HWND hwnd)
{
    g_posted.erase(std::remove_if(g_posted.begin(), g_posted.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                   g_posted.end());
    g_input.erase(std::remove_if(g_input.begin(), g_input.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                  g_input.end());
    if (g_implicitCapture == hwnd)
        g_implicitCapture = HWND();
}

void SetMessageFilter(MessageFilter filter) { g_filter = filter; }

bool FilterMessage(MSG* msg) { return g_filter && g_filter(msg); }

bool HasPendingMessage()
{
    MSG m;
    return TakeMessage(&m, HWND(), 0, 0, false);
}

bool GiveScriptStepWhileBusy()
{
    // Work shorter than this is waited out, as a person would wait for it.
    constexpr std::uint32_t kBusyBeforeScriptStep = 1000;
    if (!host::sys::IsFakeClock() || host::sys::TickCount() - g_lastRestTick < kBusyBeforeScriptStep ||
        HasPendingMessage())
        return false;
    PresentIfDirty();
    return host::display::RunScriptWhileBusy();
}

bool RunModalLoop(bool (*done)(void* context), void* context, HWND dialog)
{
    MSG msg;
    while (!done(context)) {
        if (!GetMessageW(&msg, HWND(), 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (FilterMessage(&msg) || (dialog && IsDialogMessageW(dialog, &msg)))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

int PumpUntilIdle(int bound)
{
    MSG msg;
    int count = 0;
    while (PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE)) {
        if (++count > bound)
            return -1;
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return count;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return count;
}

void ResetWindowManager()
{
    std::vector<HWND> top = TopLevel();
    for (HWND h : top)
        if (IsWindow(h))
            DestroyWindow(h);
    for (HWND h : AllWindows())
        if (Get(h).peer)
            Erase(h);
    TopLevel().clear();
    g_posted.clear();
    g_input.clear();
    g_timers.clear();
    g_quitPending = false;
    g_quitCode = 0;
    g_implicitCapture = HWND();
    g_keyDownTops.clear();
    host::display::ClearInput();
    ResetFocusState();
    SetCursor(LoadCursorW(HINSTANCE(), IDC_ARROW));
    ResetHotKeys();
}

}  // namespace host::win

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (hwnd && Get(hwnd).peer)
        return FALSE;  // only copy data crosses to another process, and it is sent
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = host::sys::TickCount();
    m.pt = g_penPosition;
    g_posted.push_back(m);
    return TRUE;
}

BOOL PostThreadMessageW(DWORD, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostMessageW(HWND(), message, wParam, lParam);
}

void PostQuitMessage(int exitCode)
{
    g_quitPending = true;
    g_quitCode = exitCode;
}

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    host::sys::PollDescriptors();
    host::display::Current().PumpInput();
    MSG m;
    if (!TakeMessage(&m, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0)) {
        PresentIfDirty();
        return FALSE;
    }
    if (removeFlags & PM_REMOVE)
        g_lastMessage = m;
    if (msg)
        *msg = m;
    return TRUE;
}

BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    for (;;) {
        host::sys::PollDescriptors();
        MSG m;
        if (TakeMessage(&m, hwnd, filterMin, filterMax, true)) {
            g_lastMessage = m;
            *msg = m;
            return m.message == WM_QUIT ? FALSE : TRUE;
        }
        WaitForMore();
    }
}

BOOL WaitMessage()
{
    if (!HasPendingMessage())
        WaitForMore();
    return TRUE;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD milliseconds, DWORD)
{
    if (count != 0)
        return WAIT_FAILED;
    if (HasPendingMessage())
        return WAIT_OBJECT_0;
    const std::uint32_t start = host::sys::TickCount();
    for (;;) {
        int left = -1;
        if (milliseconds != INFINITE) {
            const std::uint32_t passed = host::sys::TickCount() - start;
            if (passed >= milliseconds)
                return WAIT_TIMEOUT;
            left = static_cast<int>(std::min<std::uint32_t>(milliseconds - passed, 0x7FFFFFFF));
        }
        WaitForMore(left);
        if (HasPendingMessage())
            return WAIT_OBJECT_0;
    }
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || msg->message != WM_KEYDOWN)
        return FALSE;
    const char16_t c = CharacterOfKey(static_cast<int>(msg->wParam), GetKeyState(VK_SHIFT) != 0);
    if (!c)
        return FALSE;
    PostMessageW(msg->hwnd, WM_CHAR, c, msg->lParam);
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg)
{
    if (!msg)
        return 0;
    // A timer's procedure is called for a thread timer too, which has no window.
    if (msg->message == WM_TIMER && msg->lParam && (!msg->hwnd || Find(msg->hwnd))) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, host::sys::TickCount());
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    Window* w = Find(msg->hwnd);
    if (!w)
        return 0;
    if (msg->message != WM_PAINT)
        return CallWindowProcW(w->proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
    host::gdi::Region before = w->update;
    LRESULT result = CallWindowProcW(w->proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
    g_screenDirty = true;
    // A procedure that answers WM_PAINT without painting would otherwise be asked again
    // forever; the area it left is given up, as if it had been painted.
    if (Window* after = Find(msg->hwnd); after && !after->update.IsEmpty() && after->update == before) {
        after->update.Clear();
        after->erasePending = false;
    }
    return result;
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (w->peer)
        return SendToPeer(*w, message, wParam, lParam);
    return CallWindowProcW(w->proc, hwnd, message, wParam, lParam);
}

DWORD GetMessagePos()
{
    return MAKELONG(static_cast<WORD>(g_lastMessage.pt.x), static_cast<WORD>(g_lastMessage.pt.y));
}

LONG GetMessageTime() { return static_cast<LONG>(g_lastMessage.time); }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc)
{
    if (hwnd && !IsWindow(hwnd))
        return 0;
    if (!hwnd)
        id = g_nextThreadTimerId++;
    elapseMs = std::max<UINT>(elapseMs, 1);
    std::uint32_t due = host::sys::TickCount() + elapseMs;
    for (Timer& t : g_timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.elapse = elapseMs;
            t.proc = proc;
            t.due = due;
            return id ? id : 1;
        }
    }
    g_timers.push_back(Timer{hwnd, id, elapseMs, proc, due});
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    auto it = std::find_if(g_timers.begin(), g_timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == g_timers.end())
        return FALSE;
    g_timers.erase(it);
    return TRUE;
}
