#include "PAL/ApplicationLib/AppBase.h"

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/LaunchBlock.h"
#include "PAL/ApplicationLib/PALApplication.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/PenPoint.h"
#include "PAL/system/MemBlock.h"
#include "host/sys/FaultGuard.h"

namespace {

std::u16string& SupportAddressSetting()
{
    static std::u16string address = [] {
        std::u16string value = u"your support contact";
        if (const char* env = std::getenv("BIBLE_SUPPORT_ADDRESS"); env && *env)
            value.assign(env, env + std::char_traits<char>::length(env));
        return value;
    }();
    return address;
}

bool IsWholeLine(LPCWSTR line, const char16_t* word) { return std::u16string_view(line) == word; }

// Input aimed at a box that stands over the active form (an alert, a message box) is the box's
// alone: only the form's own window and its controls give the form's events.
bool IsOfActiveForm(HWND hwnd)
{
    HWND form = FrmGetActiveForm();
    return form && (hwnd == form || IsChild(form, hwnd));
}

// A stack event offered to AppHandleEvent only.
bool OfferToAppHandleEvent(CAppBase& app, PalEvent event) { return app.AppHandleEvent(&event); }

}  // namespace

void SetSupportAddress(const char16_t* address) { SupportAddressSetting() = address ? address : u""; }

const char16_t* SupportAddress() { return SupportAddressSetting().c_str(); }

int ShowFatalException(const char*, DWORD exceptionCode)
{
    char head[64];
    std::snprintf(head, sizeof head, "Fatal Exception 0x%08X\n\n", static_cast<unsigned>(exceptionCode));
    std::u16string text(head, head + std::char_traits<char>::length(head));
    text += u"Receiving this exception indicates an abnormal behavior.\nPlease, email following information to ";
    text += SupportAddressSetting();
    text += u":\nexception code; device model; application and databases locations.";
    MessageBoxW(HWND(), text.c_str(), u"Lumera Warning", MB_ICONHAND);
    return 0;  // go on searching for a handler: the fault ends the process
}

BOOL PostRelaunchEvent(const COPYDATASTRUCT* data)
{
    // The text is the sender's: only whole characters are kept, and the copy always ends
    // with a NUL whatever was sent. A command line names a file, so a text far longer than
    // any path is cut; the reader refuses such a text, so the cut part never names a file.
    constexpr DWORD kMaxTextBytes = 2 * 1024;
    DWORD bytes = data ? data->cbData & ~1u : 0;
    if (bytes > kMaxTextBytes)
        bytes = kMaxTextBytes;
    const auto* text = data ? static_cast<const char16_t*>(data->lpData) : nullptr;
    char16_t first = 0;
    if (text && bytes >= 2)
        std::memcpy(&first, text, 2);
    if (first == 0)
        return TRUE;
    auto* copy = static_cast<char16_t*>(MemBlockNew(bytes + 2));
    if (!copy)
        return FALSE;
    std::memcpy(copy, text, bytes);
    void* block = NewPointerLaunchBlock(launchOpenCommandLine, copy, 0);
    if (!block) {
        MemBlockFree(copy);
        return FALSE;
    }
    PalEvent event;
    event.eType = relaunchEvent;
    event.data.relaunch.launchBlock = block;
    if (!EvtAddEventToQueue(&event)) {
        MemBlockFree(block);
        MemBlockFree(copy);
        return FALSE;
    }
    return TRUE;
}

BOOL CMainWindow::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COPYDATA) {
        *result = PostRelaunchEvent(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

CAppBase::CAppBase() = default;

CAppBase::~CAppBase()
{
    if (m_mainWindow.m_hWnd)
        m_mainWindow.DestroyWindow();
}

BOOL CAppBase::InitInstance()
{
    return host::sys::RunGuarded([this] { return static_cast<int>(GuardedInitInstance()); },
                                 [](DWORD code) { return ShowFatalException("CAppBase::InitInstance", code); });
}

BOOL CAppBase::GuardedInitInstance()
{
    CWinApp::InitInstance();
    if (!m_lpCmdLine || !*m_lpCmdLine) {
        LaunchApplication(nullptr);
        return TRUE;
    }
    void* block;
    if (IsWholeLine(m_lpCmdLine, u"vesk"))
        block = NewModeLaunchBlock(launchConcordanceMode);
    else if (IsWholeLine(m_lpCmdLine, u"toln"))
        block = NewModeLaunchBlock(launchExplorerMode);
    else
        block = NewPointerLaunchBlock(launchOpenCommandLine, m_lpCmdLine, 0);
    if (!block)
        return FALSE;
    LaunchApplication(block);
    MemBlockFree(block);  // the receiver copied what it keeps
    return TRUE;
}

int CAppBase::Run()
{
    return host::sys::RunGuarded([this] { return CWinApp::Run(); },
                                 [](DWORD code) { return ShowFatalException("CAppBase::Run", code); });
}

int CAppBase::ExitInstance()
{
    return host::sys::RunGuarded(
        [this] {
            AppStop();
            EvtDiscardQueuedEvents();
            return CWinApp::ExitInstance();
        },
        [](DWORD code) { return ShowFatalException("CAppBase::ExitInstance", code); });
}

void CAppBase::LaunchApplication(void* launchBlock)
{
    m_mainWindow.CreateEx(0, u"STATIC", kProductTitle, WS_CAPTION, RECT{0, 0, 0, 0}, nullptr, 0);
    m_pMainWnd = &m_mainWindow;
    AppStart(launchBlock);
}

bool CAppBase::HandleStopRequest(MSG* msg)
{
    const FormStackEntry* top = TheDrawState().Forms().Top();
    if (!top) {
        if (m_mainWindow.m_hWnd)
            m_mainWindow.DestroyWindow();
        return true;
    }
    HWND window = top->window;
    auto* app = dynamic_cast<CPALApplication*>(this);
    CPALForm* form = app ? app->FindFormByWindow(window) : nullptr;
    // A modal form's loop ends now and dispatches the close when it unwinds; any other
    // form closes here, and one that stays on the form stack goes by force, so that the
    // stop always ends.
    bool closesLater = form && form->IsRunningModal();
    if (form)
        form->Close();
    if (!closesLater)
        EraseFormByForce(window);
    PostMessageW(HWND(), kStopMessage, msg->wParam, 0);
    return true;
}

bool CAppBase::HandleQueuedEvent(MSG* msg)
{
    auto* event = reinterpret_cast<PalEvent*>(msg->lParam);
    if (!event)
        return true;
    HWND active = FrmGetActiveForm();
    if (IsWindow(active))
        msg->hwnd = active;
    if (AppPreviewEvent(event) || AppHandleEvent(event)) {
        FreeQueuedEvent(event);
        return true;
    }
    if (event->eType == frmOpenEvent)
        msg->hwnd = FrmGetFormPtr(event->data.frmOpen.formID);
    if (!msg->hwnd || !IsWindow(msg->hwnd)) {
        FreeQueuedEvent(event);
        return true;
    }
    return false;
}

BOOL CAppBase::PreTranslateMessage(MSG* msg)
{
    switch (msg->message) {
    case kStopMessage:
        return HandleStopRequest(msg) ? TRUE : FALSE;
    case kPalEventMessage:
        if (msg->wParam == kPalEventTag && HandleQueuedEvent(msg))
            return TRUE;
        break;
    case WM_COMMAND: {
        HWND control(static_cast<std::uint32_t>(msg->lParam));
        if (HIWORD(msg->wParam) == 0 && control && IsOfActiveForm(control)) {
            char16_t className[32];
            GetClassNameW(control, className, 32);
            CString name(className);
            PalEvent event;
            if (name.CompareNoCase(u"button") == 0) {
                event.eType = ctlSelectEvent;
                event.data.ctlSelect.controlID = LOWORD(msg->wParam);
                event.data.ctlSelect.controlWindow = control;
            } else if (name.CompareNoCase(u"menu_worker") == 0 || name.CompareNoCase(u"MS_SOFTKEY_CE_1.0") == 0) {
                event.eType = menuEvent;
                event.data.menu.itemID = LOWORD(msg->wParam);
            }
            if (event.eType != nilEvent && OfferToAppHandleEvent(*this, event))
                return TRUE;
        }
        break;
    }
    case WM_KEYDOWN: {
        if (!IsOfActiveForm(msg->hwnd))
            break;
        PalEvent event;
        event.eType = keyDownEvent;
        event.data.keyDown.chr = LOWORD(msg->wParam);
        event.data.keyDown.keyFlags = HIWORD(static_cast<std::uintptr_t>(msg->lParam));
        event.data.keyDown.repeatCount = LOWORD(static_cast<std::uintptr_t>(msg->lParam));
        if (OfferToAppHandleEvent(*this, event))
            return TRUE;
        break;
    }
    case WM_LBUTTONDOWN: {
        if (!IsOfActiveForm(msg->hwnd))
            break;
        // The point is in the tapped window's coordinates; the pen point is kept in the
        // active form's, whichever of its controls was hit.
        POINT p{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
        MapWindowPoints(msg->hwnd, FrmGetActiveForm(), &p, 1);
        EvtSetPenPoint(static_cast<i16>(p.x), static_cast<i16>(p.y));
        break;
    }
    default:
        break;
    }
    return CWinApp::PreTranslateMessage(msg);
}
