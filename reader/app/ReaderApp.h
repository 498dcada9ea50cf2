// The reader's one application object: its life cycle, product modes, menu commands and event
// dispatch, over the three services it holds (the preferences with their listeners, the open
// modules and the user databases). It answers the forms through their hosts, forwarding to a
// service where the answer is the service's, and hands the services to the lower layers.
#pragma once

#include <memory>

#include "PAL/ApplicationLib/PALApplication.h"
#include "PAL/system/GrowArray.h"
#include "content/formatters/FormatterHost.h"
#include "content/references/BookTableView.h"
#include "content/userdata/NotesForms.h"
#include "reader/annotations/AnnotationHost.h"
#include "reader/app/OpenModules.h"
#include "reader/app/ReaderPreferences.h"
#include "reader/app/UserDatabases.h"
#include "reader/common/AppListener.h"
#include "reader/common/DeferredAppEvents.h"
#include "reader/common/ReaderEvents.h"
#include "reader/common/ReaderIds.h"
#include "reader/mainform/ReadingHost.h"
#include "reader/navigation/ActivateBooksHost.h"
#include "reader/navigation/VerseSelectorHost.h"
#include "reader/prefs/PrefsHost.h"
#include "study/StudyHost.h"
#include "study/concordance/SearchListener.h"
#include "study/concordance/SearchRange.h"
#include "study/concordance/SearchTermList.h"

class CHistoryList;
class CInputPanelWatcher;
class LocationRecord;

inline constexpr i16 kReaderPrefVersion = 723;

class CReaderApp : public CPALApplication,
                   public CReadingHost,
                   public CActivateBooksHost,
                   public CPrefsHost {
public:
    CReaderApp();
    ~CReaderApp() override;
    CReaderApp(const CReaderApp&) = delete;
    CReaderApp& operator=(const CReaderApp&) = delete;

    // Life cycle (ReaderApp.cpp).
    u32 AppStart(void* launchBlock) override;
    void AppStop() override;

    // Event hooks (ReaderAppEvents.cpp).
    bool AppPreviewEvent(PalEvent* event) override;
    bool AppHandleEvent(PalEvent* event) override;
    bool AppHandleFormEvent(CPALForm* form, PalEvent* event) override;
    // The program's stop waits while a form's handler runs (DeferredEvents).
    BOOL PreTranslateMessage(MSG* msg) override;

    // Preferences record (prefs: ReaderPrefs*.cpp).
    void GetDefaultPreferences(void* buffer, u16 size) override;
    void SaveSelection(SelectionRecord* record, bool all) override;
    void ClearSelection(SelectionRecord* record, bool all);
    bool SelectionDiffers(const SelectionRecord* a, const SelectionRecord* b, bool all) const override;
    void ApplyPrefsChange(const ReaderPrefs* now, const ReaderPrefs* before) override;
    void ReopenTextDatabases() override { m_modules.ReopenTextDatabases(); }

    // Launch commands and product modes (ReaderAppModes.cpp).
    bool EnterReaderMode(void* launch, bool saveSelection) override;
    bool EnterConcordanceMode(void* launch, bool saveSelection) override;
    bool EnterExplorerMode(void* launch, bool saveSelection) override;
    bool ShowLocationInReader(LocationRecord* record) override;
    void LookUpInConcordance(const char* word, i16 option) override;
    void PostReturnToSender() override;

    // Private events, listeners and small state (ReaderAppEvents.cpp).
    void PostApplySelection(const SelectionRecord* record) override;
    void PostChooseDatabase(u32 kind) override;
    // The word (a MemBlock or null) passes to the event's handler.
    void PostConcordanceLookup(char* word, i16 option);
    void SetReadingState(u32 state);
    void StartReading() override;
    void StopReading() override;
    void PauseReading() override;
    void SetTapMode(u32 mode) override;
    void SetSearchMatchCount(u16 count, u32 final) override;
    bool AddListener(CAppListener* listener) override { return m_preferences.AddListener(listener); }
    void RemoveListener(CAppListener* listener) override { m_preferences.RemoveListener(listener); }
    bool AddSearchListener(CSearchListener* listener) override { return m_preferences.AddSearchListener(listener); }
    void RemoveSearchListener(CSearchListener* listener) override { m_preferences.RemoveSearchListener(listener); }
    void NotifyNotesChanged();
    void NotifyMarksChanged() override;

    // Database selection and opening (ReaderAppSelection.cpp, ChooseDatabase apart) and
    // navigation (ReaderAppNavigation.cpp).
    void ApplySelection(const SelectionRecord* record);
    void CloseAllDatabases() override;
    void ReportOpenError(u16 status, u32 creator, u32 type, u16* answer);
    void GoToLocation(const LocationRecord* record, bool push, i32 fallback) override;
    LocationRecord* MakeDefaultLocation();
    void SetCurrentVerse(u16 verse) override;
    u16 GetCurrentVerse() const override { return m_userDatabases.GetCurrentVerse(); }
    void GoToChapterOf(u16 verse) override;
    u16 FindBookByPrefix(const char* text) override;
    u16 FindNextBookByPrefix(u16 book, const char* text) override;
    // Whether the book's short or full name, its leading number left out, begins with the text.
    bool BookNameStartsWith(u16 book, const char* text) override;

    // Menu commands (ReaderAppCommands.cpp).
    bool RunMenuCommand(u16 command) override;
    bool GoToRibbon(u32 id) override;
    // A new size-prefixed text naming the verse with the main Bible's full book names; null
    // when no Bible is open or memory runs out.
    char* GetVerseReferenceText(u16 verse) const override;

    // Queries.
    BookTable GetBookNames() const { return m_modules.GetBookNames(); }
    bool HasFootnotes() const override { return m_modules.HasFootnotes(); }
    bool HasStrongsNumbers() const override { return m_modules.HasStrongsNumbers(); }
    bool HasCrossReferences() const override { return m_modules.HasCrossReferences(); }
    u16 GlobalChapterOfVerse(u16 verse) const override { return m_modules.GlobalChapterOfVerse(verse); }
    // A new MemBlock with a copy of the resource; null when it is missing (ReaderAppResources.cpp).
    static void* CopyResourceBlock(u32 type, u16 id);

    // What the forms and the study tools ask (the rest in ReaderAppHosts.cpp).
    u32 GetTapMode() const override { return m_nTapMode; }
    u32 GetMainBibleType() const override { return m_modules.GetMainBibleType(); }
    bool ShowsCompanionMarkers(const BibleSource* source) const override { return m_modules.ShowsCompanionMarkers(source); }
    const ReferenceFormatter* GetReferenceFormatter() const override { return &m_referenceFormatter; }
    BookTable GetMainBookTable() const override { return m_modules.GetMainBookTable(); }
    DatabaseList* GetDatabaseList() override { return m_modules.GetDatabaseList(); }
    const BookInfoTables* GetCatalogue() const override { return m_modules.GetCatalogue(); }
    CUiServices* GetUiServices() override { return *UiServicesField(); }
    CUiServices* GetUiServices() const override;
    OpenDatabaseCache* GetOpenDatabases() override { return m_modules.GetOpenDatabases(); }
    ProductMode GetProductMode() const override { return m_modules.GetProductMode(); }
    const DisplayPrefs& GetDisplayPrefs() const override;
    u16 GetWordLookupSetting() const override;
    u32 GetDictionaryCount() const override { return m_modules.GetDictionaryCount(); }
    const Versification* GetVersification() const override { return &m_versification; }
    CCrossReferenceModule* GetCrossReferenceModule() const override { return m_modules.GetCrossReferenceModule(); }
    CReferencesDatabase* GetReferencesDatabase() const override { return m_userDatabases.GetReferencesDatabase(); }
    BibleSource* GetMainBible() const override { return &m_mainBible; }
    MorphologyRules* GetGreekRules() const { return m_preferences.GetGreekRules(); }

    // The study tools' way to the About box (ReaderAppCommands.cpp).
    void ShowAboutBox() override;

    // Read by the forms and the tests.
    const ExplorerBinding& Explorer() const override { return m_explorer; }
    GreekMorphologyRules& GreekRules() override { return m_greekRules; }
    ReaderPrefs& Prefs() override { return m_prefs; }
    u32 Mode() const { return m_nMode; }
    u32 ReadingState() const override { return m_nReadingState; }
    u32 LaunchTag() const override { return m_nLaunchTag; }
    u32 LaunchSender() const override { return m_nLaunchSender; }
    u16 SearchMatchCount() const override { return m_nSearchMatchCount; }
    // The concordance search's modules, range and kept terms.
    ConcordanceManager& Concordance() override { return m_concordance; }
    ConcordanceManager& StrongsConcordance() override { return m_strongsConcordance; }
    SearchRange& Range() override { return m_searchRange; }
    SearchTermList& SearchResult() override { return m_searchResult; }
    CInputPanelWatcher* InputPanelWatcher() const override { return m_pInputPanelWatcher; }
    // What waits while a form's handler runs a message loop of its own.
    DeferredAppEvents& DeferredEvents() override { return m_deferredEvents; }
    // The scanner the Activate Books form runs, so a redundant copy found stays the application's.
    DatabaseScanner& Scanner() override { return m_databaseScanner; }
    // The sources and managers the main form's formatters read.
    BibleSource* GetSecondBible() override { return &m_secondBible; }
    CommentaryManager* GetCommentaryManager() override { return &m_commentary; }
    StrongsLexiconManager* GetStrongsLexiconManager() override { return &m_strongsLexicon; }
    DictionaryManager* GetDictionaryManager() override { return &m_dictionaries; }
    ImageManager* GetImageManager() override { return &m_images; }

protected:
    // Sets the lower layers' host pointers to this object and its services, or clears them.
    void InstallHosts(bool install);

    u32 m_nMode = kProductReader;
    u32 m_nTapMode = 0;
    CReaderPreferences m_preferences{*this};
    COpenModules m_modules{*this, m_nMode};
    CUserDatabases m_userDatabases{m_modules, m_preferences.Record(), m_nTapMode};
    // The services' parts under the names the reader's code knows them by.
    ReaderPrefs& m_prefs = m_preferences.Record();
    GrowArray<CAppListener*>& m_listeners = m_preferences.Listeners();
    GrowArray<CSearchListener*>& m_searchListeners = m_preferences.SearchListeners();
    GreekMorphologyRules& m_greekRules = m_preferences.GreekRules();
    DatabaseList& m_databaseList = m_modules.databaseList;
    DatabaseScanner& m_databaseScanner = m_modules.databaseScanner;
    Versification& m_versification = m_modules.versification;
    ReferenceFormatter& m_referenceFormatter = m_modules.referenceFormatter;
    BibleSource& m_mainBible = m_modules.mainBible;
    BibleSource& m_secondBible = m_modules.secondBible;
    CommentaryManager& m_commentary = m_modules.commentary;
    CrossReferenceSource& m_crossReferences = m_modules.crossReferences;
    StrongsLexiconManager& m_strongsLexicon = m_modules.strongsLexicon;
    DictionaryManager& m_dictionaries = m_modules.dictionaries;
    ImageManager& m_images = m_modules.images;
    OpenDatabaseCache& m_openDatabases = m_modules.openDatabases;
    BookInfoTables& m_catalogue = m_modules.catalogue;
    ConcordanceManager& m_concordance = m_modules.concordance;
    ConcordanceManager& m_strongsConcordance = m_modules.strongsConcordance;
    ExplorerBinding& m_explorer = m_modules.explorer;
    CReferencesDatabase& m_referencesDb = m_userDatabases.referencesDb;
    CInputPanelWatcher* m_pInputPanelWatcher = nullptr;
    SearchRange m_searchRange;
    SearchTermList m_searchResult;  // the positive terms of the last concordance search
    u16 m_nSearchMatchCount = 0;
    u32 m_nReadingState = kReadingStopped;
    u32 m_nLaunchTag = 0;
    u32 m_nLaunchSender = 0;
    DeferredAppEvents m_deferredEvents;
    std::unique_ptr<CNotesForms> m_notesForms;
    // Set once the start got past the catalogue: only then has the stop anything to store.
    bool m_started = false;

private:
    // Steps of the launch, the selection and the moves that only the application takes.
    void DecodeLaunchBlock(void* launch);
    void OnReturnToSender(u32 creator);
    u16 LaunchProduct(u32 creator, u32 kind);
    bool IsConcordanceInstalled() const { return m_modules.IsConcordanceInstalled(); }
    bool IsExplorerInstalled() const { return m_modules.IsExplorerInstalled(); }
    bool ReportOpenErrors(const SelectionRecord* record);
    void ChooseDatabase(u32 kind);
    bool IsLocationAvailable(const LocationRecord* record);
    void ShowLocation(const LocationRecord* record, bool push);

    LocationRecord* WalkHistoryToAvailable(CHistoryList* history, bool backwards);

    void EnterStartMode(void* launch);
    void PushLaunchLocation(u16 verse, const u8* list, u32 length, u32 sender);
    void OpenCommandLineBible(const char16_t* text);
    bool HandleConcordanceLookup(PalEvent* event);
    void OnRelaunch(void* block);
    // The menu commands' handlers.
    void OnTextPreferences();
    void OnViewPreferences();
    void OnToolbarPreferences();
    void OnConcordancePreferences();
    void OnSetHighlightGreek();
    void OnSearchRange();
    void OnPrevious();
    void OnNext();
    void OnHistoryStep(bool forward);
    void OnBookmarks();
    void OnAddToBookmarks();
    void WithInputPanel(void (*run)(const u16* verse), const u16* verse);
    void OnNotes();
    void OnEditNote();
    void OnStartReading();
    void OnAddRibbonMark();
    void OnRibbonMarks();
    void OnEditCategory();
    void OnReadTextPreferences();
    void OnReadViewPreferences();
    void OnSpeed();
    void OnAboutBooks();
};

// The program's object: the reader with its custom fonts around the class library's start
// and exit.
class CReaderMainApp : public CReaderApp {
public:
    BOOL InitInstance() override;
    BOOL PreTranslateMessage(MSG* msg) override { return CReaderApp::PreTranslateMessage(msg); }
    int ExitInstance() override;
    void AppReserved() override;
};

// The application object as the reader's code reaches it.
CReaderApp* TheReaderApp();
