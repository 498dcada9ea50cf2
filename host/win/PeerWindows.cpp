// Windows of other processes: what EnumWindows shows of them, and the few messages that
// cross (copy data, the request to come to the front), through the instance channel.
#include <unistd.h>

#include <algorithm>

#include "host/sys/InstanceChannel.h"
#include "host/win/PeerWindows.h"
#include "host/win/WindowManager.h"

using namespace host::win;

namespace {

HWND ProxyFor(const host::sys::PeerWindow& peer)
{
    for (HWND h : AllWindows()) {
        Window& w = Get(h);
        if (w.peer && w.peer->pid == peer.pid && w.peer->remoteHandle == peer.hwnd) {
            w.text = peer.title;
            w.peer->modulePath = peer.modulePath;
            return h;
        }
    }
    auto w = std::make_unique<Window>();
    w->handle = NewHandle();
    w->style = WS_VISIBLE;
    w->text = peer.title;
    w->peer = std::make_unique<PeerInfo>(PeerInfo{peer.pid, peer.hwnd, peer.modulePath});
    HWND h = w->handle;
    Insert(std::move(w));
    return h;
}

host::sys::PeerWindow Describe(const Window& w)
{
    return host::sys::PeerWindow{w.peer->pid, w.peer->remoteHandle, w.text, w.peer->modulePath};
}

std::u16string& PublishedModulePath()
{
    static std::u16string path;
    return path;
}

}  // namespace

namespace host::win {

// The window must have its peer part, which Describe reads unchecked. Text requests are answered
// from the title stored at the last enumeration, without asking the other process.
LRESULT SendToPeer(Window& w, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COPYDATA: {
        auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!cds)
            return 0;
        // A zero returned to the sender can mean a failed delivery as well as the receiver's own
        // answer.
        std::intptr_t result = 0;
        if (!host::sys::SendCopyDataToPeer(Describe(w), cds->dwData, cds->lpData, cds->cbData, &result))
            return 0;
        return result;
    }
    case WM_ACTIVATE:
        return host::sys::BringPeerToFront(Describe(w)) ? 1 : 0;
    case WM_GETTEXT: {
        auto* out = reinterpret_cast<char16_t*>(lParam);
        if (!out || wParam == 0)
            return 0;
        // wParam counts the terminator too: a title of 10 characters with wParam 5 copies 4, ends
        // at out[4] and returns 4.
        std::size_t n = std::min<std::size_t>(w.text.size(), wParam - 1);
        std::copy(w.text.begin(), w.text.begin() + static_cast<std::ptrdiff_t>(n), out);
        out[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w.text.size());
    default:
        return 0;
    }
}

bool PublishWindows(const std::u16string& modulePath)
{
    // Stored before the channel starts, because the listing handler reads it for every window it
    // reports.
    PublishedModulePath() = modulePath;
    host::sys::ChannelHandlers handlers;
    handlers.listTopLevelWindows = [] {
        std::vector<host::sys::PeerWindow> list;
        for (HWND h : TopLevel()) {
            const Window& w = Get(h);
            if (!w.peer)
                list.push_back(host::sys::PeerWindow{static_cast<std::uint32_t>(getpid()), h.id(), w.text,
                                                     PublishedModulePath()});
        }
        return list;
    };
    handlers.deliverCopyData = [](std::uint32_t hwnd, std::uintptr_t dwData, const std::vector<std::uint8_t>& data) {
        HWND target(hwnd);
        Window* w = Find(target);
        // Only a local window without a parent accepts data from outside.
        if (!w || w->peer || w->parent)
            return std::intptr_t(0);
        // The receiver gets a buffer of its own, which lives only until SendMessageW returns; data
        // to be kept must be copied in the message handler.
        std::vector<std::uint8_t> copy = data;
        COPYDATASTRUCT cds;
        cds.dwData = dwData;
        cds.cbData = static_cast<DWORD>(copy.size());
        cds.lpData = copy.empty() ? nullptr : copy.data();
        return static_cast<std::intptr_t>(SendMessageW(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)));
    };
    handlers.bringToFront = [](std::uint32_t hwnd) { return BringForwardForPeer(HWND(hwnd)) != FALSE; };
    return host::sys::StartInstanceChannel(std::move(handlers));
}

// With the owned-windows bit: the form, not the hidden main window, is the active one again.
BOOL BringForwardForPeer(HWND hwnd) { return SetForegroundWindow(HWND(hwnd.id() | 1u)); }

// The result points into the window's record or the published path, so a peer's path must not be
// used after its window is gone.
const std::u16string* PeerModulePath(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w)
        return nullptr;
    return w->peer ? &w->peer->modulePath : &PublishedModulePath();
}

}  // namespace host::win

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param)
{
    if (!proc)
        return FALSE;
    // Collected first, since ProxyFor may insert windows and the callback may destroy some; Find
    // then skips those that vanished meanwhile.
    std::vector<HWND> windows;
    for (HWND h : TopLevel())
        windows.push_back(h);
    for (const host::sys::PeerWindow& peer : host::sys::ListPeerWindows())
        windows.push_back(ProxyFor(peer));
    for (HWND h : windows)
        if (Find(h) && !proc(h, param))
            return TRUE;
    return TRUE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    DWORD pid = w->peer ? w->peer->pid : static_cast<DWORD>(getpid());
    if (processId)
        *processId = pid;
    return pid;  // one thread per process: its id stands for the thread too
}

UINT GetWindowModuleFileNameW(HWND hwnd, LPWSTR buffer, UINT maxCount)
{
    const std::u16string* path = PeerModulePath(hwnd);
    if (!path || !buffer || maxCount == 0)
        return 0;
    // A longer path is cut to leave room for the terminator; maxCount 1 writes just the terminator
    // and returns 0.
    std::size_t n = std::min<std::size_t>(path->size(), maxCount - 1);
    std::copy(path->begin(), path->begin() + static_cast<std::ptrdiff_t>(n), buffer);
    buffer[n] = 0;
    return static_cast<UINT>(n);
}
