// What the study tools need of the reader application beyond the context they share with the
// reader's forms: the spreading of a preferences change, the concordance search's modules, range
// and result, the main Bible's tables, the module managers and user databases, and the moves
// back into the reading mode. The application implements it and hands it to the forms it makes;
// code without a form to carry it reads the set pointer.
#pragma once

#include "PAL/system/PalTypes.h"
#include "content/references/BookTableView.h"
#include "study/ReaderContext.h"
#include "study/StudyIds.h"

class CSearchListener;
class CommentaryManager;
class ConcordanceManager;
class DatabaseList;
class ExplorerBinding;
class GreekMorphologyRules;
class LocationRecord;
class ReferenceFormatter;
class SearchRange;
struct SearchTermList;

class CStudyHost : public virtual CReaderContext {
public:
    virtual ~CStudyHost() = default;

    // Stores a changed preferences record and tells the listeners what changed.
    virtual void ApplyPrefsChange(const ReaderPrefs* now, const ReaderPrefs* before) = 0;

    // The concordance search: its two modules, range and the positive terms kept of the last
    // search, with the running count of matches and who hears it.
    virtual ConcordanceManager& Concordance() = 0;
    virtual ConcordanceManager& StrongsConcordance() = 0;
    virtual SearchRange& Range() = 0;
    virtual SearchTermList& SearchResult() = 0;
    virtual u16 SearchMatchCount() const = 0;
    virtual void SetSearchMatchCount(u16 count, u32 final) = 0;
    virtual bool AddSearchListener(CSearchListener* listener) = 0;
    virtual void RemoveSearchListener(CSearchListener* listener) = 0;

    // The ways out of a study mode.
    virtual bool EnterReaderMode(void* launch, bool saveSelection) = 0;
    virtual bool ShowLocationInReader(LocationRecord* record) = 0;
    virtual void PostChooseDatabase(u32 kind) = 0;
    virtual void ShowAboutBox() = 0;

    // The open modules and their tables beyond the context; each pointer null when the
    // application has none.
    virtual const ReferenceFormatter* GetReferenceFormatter() const = 0;
    virtual BookTable GetMainBookTable() const = 0;
    virtual DatabaseList* GetDatabaseList() = 0;
    virtual CommentaryManager* GetCommentaryManager() = 0;
    virtual GreekMorphologyRules& GreekRules() = 0;
    virtual const ExplorerBinding& Explorer() const = 0;
};

// Set by the application while it runs; the selectors that the content code calls find the
// application through it, and find none without it.
extern CStudyHost* g_pStudyHost;
