// The open steps the module managers share.
#include "study/modules/ModuleManagerBase.h"

#include "content/sources/InstalledModule.h"
#include "content/sources/ModuleOpenStatus.h"
#include "content/sources/SourceHost.h"

bool ModuleManagerBase::BeginOpen(u32 selection)
{
    ForgetStatus();
    m_selection = selection;
    return selection != 0 && g_pSourceHost && g_pSourceHost->GetProductMode() == kProductReader;
}

u16 ModuleManagerBase::FindPart(u32 creator, u32 type, u16 minVersion, u16 maxVersion, DatabaseListEntry* out,
                                u16* indexOut)
{
    return FindInstalledModule(creator, type, minVersion, maxVersion, out, indexOut);
}

void ModuleManagerBase::RecordPart(u32 key, u16 status)
{
    // A part that is not installed leaves m_status alone. Were it counted as a failure, FinishOpen
    // could not tell "nothing is installed" from "something went wrong".
    if (status != kModuleOpenOk && status != kModuleNotInstalled)
        m_status = kModuleSomePartsFailed;
    m_statusList.Append({key, status, 0});
}

bool ModuleManagerBase::FinishOpen(bool anyOpen)
{
    if (anyOpen)
        return true;
    // Still OK here means that each part tried was missing, or that none was tried; an earlier
    // failure keeps its own status.
    if (m_status == kModuleOpenOk)
        m_status = kModuleNoPartOpened;
    m_selection = 0;
    return false;
}

void ModuleManagerBase::ForgetStatus()
{
    m_status = 0;
    m_statusList.Resize(0);
}
