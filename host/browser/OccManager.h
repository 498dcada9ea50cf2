// Control containment: the program's manager decides which site a browser control gets
// when it is made in one of the program's windows.
#pragma once

#include "host/browser/BrowserInterfaces.h"

class COccManager {
public:
    virtual ~COccManager() = default;
    // The site for a control made in `container`, with one reference for the control;
    // null gives the standard site, which changes nothing of the control's behaviour.
    virtual IDocHostUIHandler* CreateSite(HWND container);
};

// Lets dialogs hold browser controls, their sites made by `manager` (the standard one
// when null). The manager stays the program's.
void AfxEnableControlContainer(COccManager* manager = nullptr);
COccManager* ControlContainerManager();
