// The application object's life: construction, the start that loads the catalogue, the
// preferences and the user databases and enters the product mode, and the stop that stores
// what the next start needs.
#include "reader/app/ReaderApp.h"

#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/FontRequest.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "PAL/system/MemBlock.h"
#include "content/databases/CatalogueRecords.h"
#include "content/styles/StyleSheetInstall.h"
#include "reader/app/HistoryWriteBack.h"
#include "reader/annotations/ReaderNotesForms.h"

namespace {

constexpr u16 kSearchRangeRecord = 0;

}  // namespace

CReaderApp::CReaderApp() : CPALApplication(kReaderCreator, kReaderPrefVersion), m_notesForms(MakeReaderNotesForms(*this))
{
}

CReaderApp::~CReaderApp()
{
    InstallHosts(false);
    m_searchResult.Clear();
    m_listeners.Resize(0);
    m_searchListeners.Resize(0);
}

u32 CReaderApp::AppStart(void* launch)
{
    // The drawing services made by the base start take their style sheets from this maker;
    // without it every pane draws in the base style.
    InstallStyleSheetManager();
    CPALApplication::AppStart(launch);
    InstallHosts(true);
    if (!m_catalogue.Load()) {
        // Without its catalogue the reader can show nothing: it ends rather than run with no form.
        PostAppStop();
        return 0;
    }
    m_started = true;
    m_preferences.Read();
    m_userDatabases.OpenNotes();
    m_pInputPanelWatcher = CInputPanelWatcher::Create();
    if (m_pInputPanelWatcher)
        m_pInputPanelWatcher->Enable();
    // Neither database stops the start: one that cannot be opened stays closed.
    m_databaseList.Open(kDatabaseListType, kReaderCreator, kDatabaseListName);
    m_userDatabases.OpenReferences();
    StartHistoryWriteBack(*this);
    m_searchRange.Load(kSearchRangeRecord);
    m_preferences.LoadGreekRules();
    const FontSpec standardFont{0, 0, 2, 0};
    if (CUiServices* ui = GetUiServices())
        ui->SelectFont(&standardFont);
    m_nLaunchTag = 0;
    m_nLaunchSender = 0;
    EnterStartMode(launch);
    return 1;
}

void CReaderApp::AppStop()
{
    // A start that failed read no preferences: storing the empty record would lose them.
    if (!m_started) {
        CPALApplication::AppStop();
        InstallHosts(false);
        return;
    }
    m_started = false;
    FrmCloseAllForms();
    SaveSelection(&m_prefs.selection, true);
    m_searchRange.Save(kSearchRangeRecord);
    m_preferences.SaveGreekRules();
    CloseAllDatabases();
    StopHistoryWriteBack(*this);
    m_userDatabases.CloseReferences();
    m_databaseList.Close();
    m_userDatabases.CloseNotes();
    if (m_pInputPanelWatcher) {
        m_pInputPanelWatcher->Disable();
        delete m_pInputPanelWatcher;
        m_pInputPanelWatcher = nullptr;
    }
    m_preferences.Write();
    m_catalogue.Free();
    CPALApplication::AppStop();
    InstallHosts(false);
}
