// The study tools' host as their tests need it: the preferences, the search's managers,
// range and result, the main Bible, the Greek rules and the explorer binding held for real,
// and what the forms asked of the application kept for the test to read. It is also the
// sources' and the formatters' host, so a test that loads the catalogue and opens the
// database list can open modules of its device through the real managers and lay them out
// in the drawing services' style sheets; until then nothing opens.
#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "content/databases/BookInfoTables.h"
#include "content/databases/DatabaseList.h"
#include "content/formatters/FormatterHost.h"
#include "content/references/BookTableView.h"
#include "content/sources/BibleSource.h"
#include "content/sources/OpenDatabaseCache.h"
#include "content/sources/SourceHost.h"

#include "content/references/ReferenceFormatter.h"
#include "content/references/Versification.h"
#include "content/sources/ExplorerBinding.h"
#include "content/userdata/ReaderPrefs.h"
#include "study/StudyHost.h"
#include "study/concordance/ConcordanceManager.h"
#include "study/concordance/SearchListener.h"
#include "study/concordance/SearchRange.h"
#include "study/concordance/SearchTermList.h"
#include "study/morphology/GreekMorphologyRules.h"

class FakeStudyHost : public CStudyHost, public CSourceHost, public CFormatterHost {
public:
    ReaderPrefs& Prefs() override { return prefs; }
    CInputPanelWatcher* InputPanelWatcher() const override { return nullptr; }
    void ApplyPrefsChange(const ReaderPrefs* now, const ReaderPrefs* before) override
    {
        appliedChanges.emplace_back(*now, *before);
    }

    ConcordanceManager& Concordance() override { return concordance; }
    ConcordanceManager& StrongsConcordance() override { return strongsConcordance; }
    SearchRange& Range() override { return range; }
    SearchTermList& SearchResult() override { return searchResult; }
    u16 SearchMatchCount() const override { return matchCount; }
    void SetSearchMatchCount(u16 count, u32 final) override
    {
        matchCount = count;
        for (CSearchListener* listener : searchListeners)
            listener->OnMatchCount(count, final != 0);
    }
    bool AddSearchListener(CSearchListener* listener) override { return searchListeners.push_back(listener), true; }
    void RemoveSearchListener(CSearchListener* listener) override
    {
        searchListeners.erase(std::remove(searchListeners.begin(), searchListeners.end(), listener),
                              searchListeners.end());
    }

    bool EnterReaderMode(void*, bool) override
    {
        mode = kProductReader;
        return ++readerModeEntries, true;
    }
    bool ShowLocationInReader(LocationRecord*) override { return ++locationsShown, true; }
    void PostChooseDatabase(u32 kind) override { chosenKinds.push_back(kind); }
    void ShowAboutBox() override { ++aboutBoxes; }

    BibleSource* GetMainBible() const override { return const_cast<BibleSource*>(&mainBible); }
    const Versification* GetVersification() const override { return &versification; }
    const ReferenceFormatter* GetReferenceFormatter() const override { return &referenceFormatter; }
    BookTable GetMainBookTable() const override { return mainBible.IsTextOpen() ? mainBible.BookTable() : BookTable(); }
    const BookInfoTables* GetCatalogue() const override { return &catalogue; }
    DatabaseList* GetDatabaseList() override { return databaseList.IsOpen() ? &databaseList : nullptr; }
    CReferencesDatabase* GetReferencesDatabase() const override { return nullptr; }
    CUiServices* GetUiServices() override { return ui; }
    CUiServices* GetUiServices() const override { return ui; }
    const DisplayPrefs& GetDisplayPrefs() const override { return prefs.display; }
    u16 GetWordLookupSetting() const override { return prefs.lookupWordMode; }
    u32 GetDictionaryCount() const override { return 0; }
    u32 GetTapMode() const override { return 0; }
    CCrossReferenceModule* GetCrossReferenceModule() const override { return nullptr; }
    OpenDatabaseCache* GetOpenDatabases() override { return openDatabases.get(); }
    ProductMode GetProductMode() const override { return mode; }
    CommentaryManager* GetCommentaryManager() override { return nullptr; }
    GreekMorphologyRules& GreekRules() override { return greekRules; }
    const ExplorerBinding& Explorer() const override { return explorer; }

    ReaderPrefs prefs{};
    ConcordanceManager concordance;
    ConcordanceManager strongsConcordance;
    SearchRange range;
    SearchTermList searchResult;
    u16 matchCount = 0;
    std::vector<CSearchListener*> searchListeners;
    BibleSource mainBible;
    Versification versification;
    ReferenceFormatter referenceFormatter{&versification};
    GreekMorphologyRules greekRules;
    ExplorerBinding explorer;
    // The sources' side: empty until the test loads and opens them.
    CUiServices* ui = nullptr;
    BookInfoTables catalogue;
    DatabaseList databaseList;
    std::unique_ptr<OpenDatabaseCache> openDatabases = std::make_unique<OpenDatabaseCache>();
    ProductMode mode = kProductReader;

    // Each change applied as (the record now, the record before).
    std::vector<std::pair<ReaderPrefs, ReaderPrefs>> appliedChanges;
    int readerModeEntries = 0;
    int locationsShown = 0;
    std::vector<u32> chosenKinds;
    int aboutBoxes = 0;
};
