// The application's answers to the lower layers: the user databases, the database scan,
// the sources and the formatters reach it through the interfaces they declare.
#include "reader/app/ReaderApp.h"

#include "content/modules/CrossReferenceModule.h"
#include "content/modules/CrossReferenceSection.h"
#include "content/userdata/NotesForms.h"
#include "study/modules/StrongsFormatter.h"

void CReaderApp::InstallHosts(bool install)
{
    // Only this object's own pointers are cleared: another application may have taken over.
    auto set = [install](auto*& pointer, auto* self) {
        if (install)
            pointer = self;
        else if (pointer == self)
            pointer = nullptr;
    };
    set(g_pCurrentVerseSource, static_cast<CCurrentVerseSource*>(this));
    set(g_pUserDataHost, static_cast<CUserDataHost*>(this));
    set(g_pDatabaseScanHost, static_cast<CDatabaseScanHost*>(this));
    set(g_pSourceHost, static_cast<CSourceHost*>(this));
    set(g_pFormatterHost, static_cast<CFormatterHost*>(this));
    set(g_pDecoratorHost, static_cast<CDecoratorHost*>(&m_preferences));
    set(g_pArticleHost, static_cast<CArticleHost*>(this));
    set(g_pStudyHost, static_cast<CStudyHost*>(this));
    set(g_pNotesForms, m_notesForms.get());
}

u16 CReaderApp::GetCurrentCategory() const { return m_prefs.currentCategory; }

u32 CReaderApp::GetMainBibleType() const { return m_mainBible.IsTextOpen() ? m_mainBible.BibleType() : 0; }

bool CReaderApp::ShowsCompanionMarkers(const BibleSource* source) const
{
    const BibleSource& bible = source ? *source : m_mainBible;
    return bible.IsCompanionOpen() && bible.CompanionModule()->Lists().LinkMode() == 0;
}

const void* CReaderApp::GetMainBookTable() const { return m_mainBible.IsTextOpen() ? m_mainBible.BookTable() : nullptr; }

DatabaseList* CReaderApp::GetDatabaseList() { return m_databaseList.IsOpen() ? &m_databaseList : nullptr; }

CUiServices* CReaderApp::GetUiServices() const { return *const_cast<CReaderApp*>(this)->UiServicesField(); }

const DisplayPrefs& CReaderApp::GetDisplayPrefs() const { return m_prefs.display; }

u16 CReaderApp::GetWordLookupSetting() const { return m_prefs.lookupWordMode; }

u32 CReaderApp::GetDictionaryCount() const { return m_dictionaries.Count(); }

CCrossReferenceModule* CReaderApp::GetCrossReferenceModule() const
{
    return m_crossReferences.IsModuleOpen() ? m_crossReferences.Module() : nullptr;
}

CReferencesDatabase* CReaderApp::GetReferencesDatabase() const
{
    return m_referencesDb.IsOpen() ? const_cast<CReferencesDatabase*>(&m_referencesDb) : nullptr;
}

BibleSource* CReaderApp::GetMainBible() const { return const_cast<BibleSource*>(&m_mainBible); }

CDictionaryModule* CReaderApp::GetDictionary(u32 index) const { return m_dictionaries.Dictionary(index); }

char* CReaderApp::GetDictionaryEntryTitle(CDictionaryModule* dictionary, u32 entry, u8 out[2])
{
    u16 letter = 0;
    char* title = ::GetDictionaryEntryTitle(dictionary, entry, &letter);
    out[0] = static_cast<u8>(letter);
    out[1] = 0;
    return title;
}

