// The installer's control-container manager: a browser control made in one of its windows
// gets the site that the nearest window asked by "CustomControlSiteMsg" supplies.
#pragma once

#include "host/browser/OccManager.h"

class IDocHostUIHandler;

// What a window asked for a site receives as lParam (wParam 1).
struct CustomSiteRequest {
    IDocHostUIHandler* site = nullptr;  // out: with one reference for the control
    HWND container;
};

class CCustomOccManager : public COccManager {
public:
    IDocHostUIHandler* CreateSite(HWND container) override;
};

// The registered message, the same id for the whole run.
UINT CustomControlSiteMessage();

// Lets the installer's dialogs hold browser controls with the installer's sites, their web
// links opened by the desktop's opener.
void EnableInstallerControlContainer();
