#include "host/classlib/CWinThread.h"

#include "host/sys/InstanceChannel.h"
#include "host/sys/Process.h"
#include "host/win/MessageLoop.h"
#include "host/win/PeerWindows.h"

namespace {

CWinThread* g_thread = nullptr;
CWinApp* g_app = nullptr;

// The window manager's dialog and message boxes pump on their own; the application
// still sees every message first, as in its own loop.
bool FilterThroughApplication(MSG* msg)
{
    return g_thread && g_thread->PreTranslateMessage(msg);
}

}  // namespace

CWinThread::CWinThread()
{
    if (!g_thread)
        g_thread = this;
}

CWinThread::~CWinThread()
{
    if (g_thread == this)
        g_thread = nullptr;
}

int CWinThread::Run()
{
    for (;;) {
        if (!PumpMessage())
            return ExitInstance();
    }
}

BOOL CWinThread::PumpMessage()
{
    if (!GetMessageW(&m_msgCur, HWND(), 0, 0))
        return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        TranslateMessage(&m_msgCur);
        DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* msg)
{
    // The target window and its parents may each take the message.
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = GetParent(hwnd)) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd); wnd && wnd->PreTranslateMessage(msg))
            return TRUE;
    }
    return FALSE;
}

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

CWinApp::CWinApp(LPCWSTR appName) : m_strAppName(appName)
{
    if (!g_app)
        g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

CWinThread* AfxGetThread() { return g_thread; }

CWinApp* AfxGetApp() { return g_app; }

BOOL AfxWinInit(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return FALSE;
    app->m_hInstance = instance;
    app->m_cmdLine = commandLine ? commandLine : u"";
    app->m_lpCmdLine = const_cast<LPWSTR>(static_cast<LPCWSTR>(app->m_cmdLine));
    app->m_nCmdShow = showCommand;
    host::win::SetMessageFilter(FilterThroughApplication);
    // Other starts of the program find this one's windows through the instance channel.
    char16_t modulePath[261] = {};
    GetModuleFileNameW(HMODULE(), modulePath, 260);
    host::win::PublishWindows(modulePath);
    return TRUE;
}

void AfxWinTerm()
{
    host::win::SetMessageFilter(nullptr);
    host::sys::StopInstanceChannel();
}
