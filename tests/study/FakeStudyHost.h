// The study tools' host as their tests need it: the preferences, the search's managers,
// range and result, the Greek rules and the explorer binding held for real, no modules
// open, and what the forms asked of the application kept for the test to read.
#pragma once

#include <utility>
#include <vector>

#include "content/references/ReferenceFormatter.h"
#include "content/references/Versification.h"
#include "content/sources/ExplorerBinding.h"
#include "content/userdata/ReaderPrefs.h"
#include "study/StudyHost.h"
#include "study/concordance/ConcordanceManager.h"
#include "study/concordance/SearchRange.h"
#include "study/concordance/SearchTermList.h"
#include "study/morphology/GreekMorphologyRules.h"

class FakeStudyHost : public CStudyHost {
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
    void SetSearchMatchCount(u16 count, u32) override { matchCount = count; }
    bool AddSearchListener(CSearchListener*) override { return true; }
    void RemoveSearchListener(CSearchListener*) override {}

    bool EnterReaderMode(void*, bool) override { return ++readerModeEntries, true; }
    bool ShowLocationInReader(LocationRecord*) override { return ++locationsShown, true; }
    void PostChooseDatabase(u32 kind) override { chosenKinds.push_back(kind); }
    void ShowAboutBox() override { ++aboutBoxes; }

    BibleSource* GetMainBible() const override { return nullptr; }
    const Versification* GetVersification() const override { return &versification; }
    const ReferenceFormatter* GetReferenceFormatter() const override { return &referenceFormatter; }
    const void* GetMainBookTable() const override { return nullptr; }
    const BookInfoTables* GetCatalogue() const override { return nullptr; }
    DatabaseList* GetDatabaseList() override { return nullptr; }
    CReferencesDatabase* GetReferencesDatabase() const override { return nullptr; }
    CUiServices* GetUiServices() override { return nullptr; }
    CommentaryManager* GetCommentaryManager() override { return nullptr; }
    GreekMorphologyRules& GreekRules() override { return greekRules; }
    const ExplorerBinding& Explorer() const override { return explorer; }

    ReaderPrefs prefs{};
    ConcordanceManager concordance;
    ConcordanceManager strongsConcordance;
    SearchRange range;
    SearchTermList searchResult;
    u16 matchCount = 0;
    Versification versification;
    ReferenceFormatter referenceFormatter{&versification};
    GreekMorphologyRules greekRules;
    ExplorerBinding explorer;

    // Each change applied as (the record now, the record before).
    std::vector<std::pair<ReaderPrefs, ReaderPrefs>> appliedChanges;
    int readerModeEntries = 0;
    int locationsShown = 0;
    std::vector<u32> chosenKinds;
    int aboutBoxes = 0;
};
