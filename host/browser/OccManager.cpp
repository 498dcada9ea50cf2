#include "host/browser/OccManager.h"

namespace {

COccManager*& Installed()
{
    static COccManager* manager = nullptr;
    return manager;
}

}  // namespace

IDocHostUIHandler* COccManager::CreateSite(HWND) { return nullptr; }

void AfxEnableControlContainer(COccManager* manager)
{
    static COccManager standard;
    Installed() = manager ? manager : &standard;
}

COccManager* ControlContainerManager() { return Installed(); }
