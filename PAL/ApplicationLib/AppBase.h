// The application class over the class library's application object: the launch block
// of the start, the hidden main window, the filter of every message of the loop, and
// the hooks the application implements.
#pragma once

#include "PAL/ApplicationLib/PalEvent.h"
#include "host/classlib/CWinThread.h"

// The product title: the hidden main window's text, and what a second start looks for.
inline constexpr const char16_t* kProductTitle = u"Lumera";

// A second start's command line (WM_COPYDATA) becomes a relaunch event with a heap copy of
// the text in an open-request launch block; an empty text does nothing.
BOOL PostRelaunchEvent(const COPYDATASTRUCT* data);

// The hidden main window: while no form is open it is the window a second start finds by
// the product title, so it takes the hand-over as a form does.
class CMainWindow : public CWnd {
protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CAppBase : public CWinApp {
public:
    CAppBase();
    ~CAppBase() override;

    BOOL InitInstance() override;
    int Run() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    int ExitInstance() override;

    // The application's hooks, in this order.
    virtual u32 AppStart(void* launchBlock) = 0;
    virtual void AppStop() = 0;
    virtual bool AppPreviewEvent(PalEvent* event) = 0;
    virtual bool AppHandleEvent(PalEvent* event) = 0;
    virtual void AppReserved() {}

    // Creates the hidden main window and calls AppStart.
    void LaunchApplication(void* launchBlock);

    HWND MainWindow() const { return m_mainWindow.m_hWnd; }

protected:
    CMainWindow m_mainWindow;

private:
    BOOL GuardedInitInstance();
    bool HandleStopRequest(MSG* msg);
    bool HandleQueuedEvent(MSG* msg);
};

// Shown when a hardware fault or a breakpoint trap reaches one of the three entry points;
// returns 0 so that the fault then ends the process.
int ShowFatalException(const char* where, DWORD exceptionCode);

// The support address that the fatal message asks the user to write to (a setting).
void SetSupportAddress(const char16_t* address);
const char16_t* SupportAddress();
