#include "host/browser/WebBrowser.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "host/browser/NoticePages.h"
#include "host/browser/OccManager.h"
#include "host/browser/PageAddress.h"
#include "host/browser/PageShape.h"
#include "host/gdi/WinGdi.h"
#include "host/sys/BeneathFolder.h"
#include "host/sys/Process.h"
#include "host/sys/DeviceFolder.h"
#include "host/win/RegisterClassOnce.h"
#include "host/win/WinUser.h"

namespace host::browser {
namespace {

// A page file larger than this is no description: it is not read.
constexpr off_t kLargestPage = 1 << 20;
// A pen that moves further than this between down and up, or stays down this long, is no
// tap: a link opens only for a tap.
constexpr int kTapSlop = 8;
constexpr DWORD kLongestTapMs = 500;
// How far an arrow key scrolls the page, about a line of its text; a page key scrolls a pane
// less this, so that a line of the old view stays in sight.
constexpr int kScrollLine = 16;
constexpr int kWheelLines = 3;

struct BrowserState {
    std::unique_ptr<HtmlDocument> document;
    IDocHostUIHandler* site = nullptr;
    std::string localFolder;
    std::u16string location;
    POINT penDown;
    DWORD penDownTick = 0;
    bool penIsDown = false;
};

NewWindowOpener& Opener()
{
    static NewWindowOpener opener = nullptr;
    return opener;
}

BrowserState* StateOf(HWND hwnd)
{
    return reinterpret_cast<BrowserState*>(GetWindowLongPtrW(hwnd, GWL_USERDATA));
}

// The page file's bytes, or the notice that says why it is not shown. The file is opened
// beneath the folder through no link and without waiting on a pipe in its place.
std::string ReadPage(const std::string& path, const std::string& folder)
{
    std::string relative = std::filesystem::path(path).lexically_relative(folder).string();
    host::sys::BeneathFile opened = host::sys::OpenBeneath(folder, relative);
    if (opened.status == host::sys::BeneathStatus::Missing)
        return MissingFileNotice(path);
    if (opened.fd < 0)
        return UnreadableFileNotice(path, std::string("it ") + host::sys::BeneathStatusText(opened.status));
    struct stat info {};
    std::string bytes;
    bool read = ::fstat(opened.fd, &info) == 0;
    if (read && info.st_size > kLargestPage) {
        ::close(opened.fd);
        return UnreadableFileNotice(path, "it is " + std::to_string(info.st_size) +
                                              " bytes long, and a description page may be at most " +
                                              std::to_string(kLargestPage) + " bytes");
    }
    if (read) {
        bytes.assign(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::pread(opened.fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done);
    }
    ::close(opened.fd);
    if (!read)
        return UnreadableFileNotice(path, "it cannot be read");
    if (std::string refusal = PageShapeRefusal(bytes); !refusal.empty())
        return UnreadableFileNotice(path, "it " + refusal);
    return bytes;
}

// The page to show for an address: the file's own bytes, or one of the control's notices.
std::string PageFor(const std::u16string& address, const std::string& folder)
{
    ResolvedAddress resolved = ResolveAddress(address, folder);
    std::string text = host::sys::ToUtf8(address);
    switch (resolved.kind) {
    case AddressKind::Blank: return {};
    case AddressKind::Remote: return RemotePageNotice(text);
    case AddressKind::Outside: return RefusedFileNotice(resolved.path);
    case AddressKind::Unsupported: return UnsupportedAddressNotice(text);
    case AddressKind::LocalFile: return ReadPage(resolved.path, folder);
    }
    return {};
}

void LayOut(HWND hwnd, BrowserState& state)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    if (state.document)
        state.document->Layout(client.right, client.bottom);
}

HtmlDocument& EnsureDocument(HWND hwnd, BrowserState& state)
{
    if (!state.document) {
        state.document = std::make_unique<HtmlDocument>();
        IDispatch* external = nullptr;
        if (state.site && state.site->GetExternal(&external) == S_OK && external) {
            state.document->SetExternal(external);
            external->Release();
        }
        LayOut(hwnd, state);
    }
    return *state.document;
}

void Paint(HWND hwnd, BrowserState& state)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, HBRUSH(GetStockObject(WHITE_BRUSH)));
    if (state.document)
        state.document->Draw(hdc, ps.rcPaint);
    // The border goes over the page's edge, which its margin leaves empty.
    if (GetWindowLongW(hwnd, GWL_STYLE) & WS_BORDER)
        FrameRect(hdc, &client, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EndPaint(hwnd, &ps);
}

void FollowLink(HWND hwnd, const std::u16string& href)
{
    // A web link opens outside, as a link to a new window does; nothing is fetched here.
    if (IsWebAddress(href)) {
        if (Opener())
            Opener()(href);
        return;
    }
    BrowserNavigate(hwnd, href);
}

// The document line a scrolling key goes to from the present one; -1 for another key.
int ScrollTargetOf(WPARAM key, const HtmlDocument& document, int paneHeight)
{
    const int top = document.ScrollTop(), page = std::max(kScrollLine, paneHeight - kScrollLine);
    switch (key) {
    case VK_UP: return top - kScrollLine;
    case VK_DOWN: return top + kScrollLine;
    case VK_PRIOR: return top - page;
    case VK_NEXT: return top + page;
    case VK_HOME: return 0;
    case VK_END: return document.ScrollRange();
    default: return -1;
    }
}

// The pane has no scroll bars, as the installer's site asks; its page scrolls by the keys and
// the wheel, as the platform's pane does, and scrolling repaints the kept layout. True for a scrolling key,
// whether or not the page moved.
bool ScrollByKey(HWND hwnd, const BrowserState& state, WPARAM key)
{
    if (!state.document)
        return false;
    RECT client{};
    GetClientRect(hwnd, &client);
    int target = ScrollTargetOf(key, *state.document, client.bottom);
    if (target < 0)
        return false;
    if (state.document->ScrollTo(target))
        InvalidateRect(hwnd, nullptr, FALSE);
    return true;
}

POINT PenPoint(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

LRESULT BrowserProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        auto* state = new BrowserState;
        SetWindowLongPtrW(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(state));
        if (COccManager* manager = ControlContainerManager())
            state->site = manager->CreateSite(GetParent(hwnd));
        return 0;
    }
    BrowserState* state = StateOf(hwnd);
    if (!state)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        SetWindowLongPtrW(hwnd, GWL_USERDATA, 0);
        state->document.reset();
        if (state->site)
            state->site->Release();
        delete state;
        return 0;
    case WM_SIZE:
        LayOut(hwnd, *state);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the page is painted whole in WM_PAINT
    case WM_PAINT:
        Paint(hwnd, *state);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        return ScrollByKey(hwnd, *state, wParam) ? 0 : DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_MOUSEWHEEL:
        // Three lines a notch, up the page for a turn away from the user.
        if (state->document &&
            state->document->ScrollTo(state->document->ScrollTop() -
                                      static_cast<SHORT>(HIWORD(wParam)) * kWheelLines * kScrollLine / WHEEL_DELTA))
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        // The pane takes the focus, so that the keys then scroll its page.
        SetFocus(hwnd);
        state->penDown = PenPoint(lParam);
        state->penDownTick = GetTickCount();
        state->penIsDown = true;
        return 0;
    case WM_LBUTTONUP: {
        POINT up = PenPoint(lParam);
        bool tap = state->penIsDown && std::abs(up.x - state->penDown.x) <= kTapSlop &&
                   std::abs(up.y - state->penDown.y) <= kTapSlop && GetTickCount() - state->penDownTick < kLongestTapMs;
        state->penIsDown = false;
        if (tap && state->document) {
            std::u16string href = state->document->Tap(up);
            if (!href.empty())
                FollowLink(hwnd, href);
        }
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterWebBrowserClass() { RegisterClassOnce(kWebBrowserClass, BrowserProc); }

HRESULT BrowserNavigate(HWND browser, const std::u16string& address)
{
    BrowserState* state = StateOf(browser);
    if (!state)
        return E_FAIL;
    std::u16string target = address;
    std::u16string translated;
    if (state->site && state->site->TranslateUrl(address, &translated) == S_OK)
        target = translated;
    HtmlDocument& document = EnsureDocument(browser, *state);
    document.InitNew();
    document.Load(PageFor(target, state->localFolder));
    state->location = target.empty() ? u"about:blank" : target;
    InvalidateRect(browser, nullptr, TRUE);
    return S_OK;
}

HtmlDocument* BrowserDocument(HWND browser)
{
    BrowserState* state = StateOf(browser);
    return state ? state->document.get() : nullptr;
}

std::u16string BrowserLocation(HWND browser)
{
    BrowserState* state = StateOf(browser);
    return state ? state->location : std::u16string();
}

void BrowserSetLocalFolder(HWND browser, const std::string& folder)
{
    if (BrowserState* state = StateOf(browser))
        state->localFolder = folder;
}

void SetNewWindowOpener(NewWindowOpener opener) { Opener() = opener; }

}  // namespace host::browser
