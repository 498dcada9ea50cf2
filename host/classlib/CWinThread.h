// The class library's thread and application objects: the message pump with its
// pre-translation, and the program's one application object.
#pragma once

#include "host/classlib/CString.h"
#include "host/classlib/CWnd.h"

class CWinThread {
public:
    CWinThread();
    virtual ~CWinThread();

    CWnd* m_pMainWnd = nullptr;

    virtual BOOL InitInstance() { return TRUE; }
    // The message loop; when the quit message arrives it returns ExitInstance's result.
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual int ExitInstance();
    virtual BOOL OnIdle(LONG) { return FALSE; }
    // Takes one message and handles it; false when it was the quit message.
    virtual BOOL PumpMessage();

protected:
    MSG m_msgCur;
};

class CWinApp : public CWinThread {
public:
    explicit CWinApp(LPCWSTR appName = nullptr);
    ~CWinApp() override;

    HINSTANCE m_hInstance;
    LPWSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    CString m_strAppName;

    virtual BOOL InitApplication() { return TRUE; }

private:
    friend BOOL AfxWinInit(HINSTANCE, HINSTANCE, LPWSTR, int);
    CString m_cmdLine;
};

CWinThread* AfxGetThread();
CWinApp* AfxGetApp();

// Prepares the class library for the program: keeps the entry arguments in the
// application object and routes the window manager's own modal loops through it.
BOOL AfxWinInit(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
void AfxWinTerm();
