// The program's application object: the reader with its custom fonts installed for the run.
#include "reader/app/ReaderApp.h"

#include "PAL/forms/InputPanelWatcher.h"
#include "reader/app/CustomFontFiles.h"

BOOL CReaderMainApp::InitInstance()
{
    InstallCustomFonts();
    return CAppBase::InitInstance();
}

int CReaderMainApp::ExitInstance()
{
    RemoveCustomFonts();
    return CAppBase::ExitInstance();
}

void CReaderMainApp::AppReserved()
{
    if (m_pInputPanelWatcher)
        m_pInputPanelWatcher->Reserved1();
}

CReaderApp* TheReaderApp() { return dynamic_cast<CReaderApp*>(g_pApplication); }
