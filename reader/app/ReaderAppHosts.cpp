// The lower layers' host pointers, set to the application (the formatters and the study
// tools) or to the service that answers them, and the formatters' preference answers.
#include "reader/app/ReaderApp.h"

#include "content/userdata/NotesForms.h"

void CReaderApp::InstallHosts(bool install)
{
    // Only this object's own pointers are cleared: another application may have taken over.
    auto set = [install](auto*& pointer, auto* self) {
        if (install)
            pointer = self;
        else if (pointer == self)
            pointer = nullptr;
    };
    set(g_pCurrentVerseSource, static_cast<CCurrentVerseSource*>(&m_userDatabases));
    set(g_pUserDataHost, static_cast<CUserDataHost*>(&m_userDatabases));
    set(g_pDatabaseScanHost, static_cast<CDatabaseScanHost*>(&m_modules));
    set(g_pSourceHost, static_cast<CSourceHost*>(&m_modules));
    set(g_pFormatterHost, static_cast<CFormatterHost*>(this));
    set(g_pDecoratorHost, static_cast<CDecoratorHost*>(&m_preferences));
    set(g_pArticleHost, static_cast<CArticleHost*>(&m_modules));
    set(g_pStudyHost, static_cast<CStudyHost*>(this));
    set(g_pNotesForms, m_notesForms.get());
}

CUiServices* CReaderApp::GetUiServices() const { return *const_cast<CReaderApp*>(this)->UiServicesField(); }

const DisplayPrefs& CReaderApp::GetDisplayPrefs() const { return m_prefs.display; }

u16 CReaderApp::GetWordLookupSetting() const { return m_prefs.lookupWordMode; }
