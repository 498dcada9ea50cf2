// The installer's application object: binds the remote API, then runs the wizard modally;
// the program ends when the wizard closes.
#pragma once

#include "host/classlib/CWinThread.h"
#include "setup/app/SetupOptions.h"

class CFitwellApp : public CWinApp {
public:
    explicit CFitwellApp(SetupOptions options);

    BOOL InitInstance() override;
    // 0 when the run reached its end with every chosen file installed.
    int ExitStatus() const { return m_exitStatus; }

private:
    SetupOptions m_options;
    int m_exitStatus = 1;
};
