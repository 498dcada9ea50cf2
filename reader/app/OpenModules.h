// The reader's open modules: the database list and its scanner, the catalogue, the
// versification, the two Bibles, the cross references, the module managers, the concordances
// and the explorer binding, opened from a selection record and read back into one. It answers
// the database scan, the sources and the article formatter.
#pragma once

#include "content/databases/BookInfoTables.h"
#include "content/databases/DatabaseList.h"
#include "content/databases/DatabaseScanHost.h"
#include "content/databases/DatabaseScanner.h"
#include "content/formatters/ArticleHost.h"
#include "content/references/BookTableView.h"
#include "content/references/ReferenceFormatter.h"
#include "content/references/Versification.h"
#include "content/sources/BibleSource.h"
#include "content/sources/CrossReferenceSource.h"
#include "content/sources/ExplorerBinding.h"
#include "content/sources/OpenDatabaseCache.h"
#include "content/sources/SourceHost.h"
#include "content/userdata/ReaderPrefs.h"
#include "study/concordance/ConcordanceManager.h"
#include "study/modules/CommentaryManager.h"
#include "study/modules/DictionaryManager.h"
#include "study/modules/ImageManager.h"
#include "study/modules/StrongsLexiconManager.h"

class CCrossReferenceModule;
class CPALApplication;

class COpenModules : public CDatabaseScanHost, public CSourceHost, public CArticleHost {
public:
    // The application's drawing services and product mode are read when asked for.
    COpenModules(CPALApplication& app, const u32& mode);
    COpenModules(const COpenModules&) = delete;
    COpenModules& operator=(const COpenModules&) = delete;

    // Every kind of the selection that names a database, opened in slot order; the
    // versification follows the main Bible.
    void Open(const SelectionRecord& record);
    void CloseAll();
    // The open modules' statuses, in slot order: not 0 where a database did not open.
    void SlotStatuses(u32 statuses[kSelectionSlotCount]) const;
    // The type codes (and bit masks) of what is open now.
    SelectionRecord OpenSelection() const;
    // The Bibles and cross references opened again with the types they have.
    void ReopenTextDatabases();

    bool IsConcordanceInstalled() const override;
    bool IsExplorerInstalled() const override;
    DatabaseList* GetDatabaseList() override;
    const BookInfoTables* GetCatalogue() const override { return &catalogue; }
    CUiServices* GetUiServices() override;
    OpenDatabaseCache* GetOpenDatabases() override { return &openDatabases; }
    ProductMode GetProductMode() const override { return static_cast<ProductMode>(m_mode); }
    u32 GetDictionaryCount() const override { return dictionaries.Count(); }
    CDictionaryModule* GetDictionary(u32 index) const override { return dictionaries.Dictionary(index); }
    char* GetDictionaryEntryTitle(CDictionaryModule* dictionary, u32 entry, u8 out[2]) override;
    BookTable GetBookNames() const override { return mainBible.BookTable(); }

    // What the other services and the forms ask of the Bibles.
    u32 GetMainBibleType() const;
    bool ShowsCompanionMarkers(const BibleSource* source) const;
    BookTable GetMainBookTable() const;
    CCrossReferenceModule* GetCrossReferenceModule() const;
    bool HasFootnotes() const;
    bool HasStrongsNumbers() const;
    bool HasCrossReferences() const;
    u16 GlobalChapterOfVerse(u16 verse) const;

    DatabaseList databaseList;
    DatabaseScanner databaseScanner;
    Versification versification;
    ReferenceFormatter referenceFormatter{&versification};
    BibleSource mainBible;
    BibleSource secondBible;
    CommentaryManager commentary;
    CrossReferenceSource crossReferences;
    StrongsLexiconManager strongsLexicon;
    DictionaryManager dictionaries;
    ImageManager images;
    OpenDatabaseCache openDatabases;
    BookInfoTables catalogue;
    ConcordanceManager concordance;
    ConcordanceManager strongsConcordance;
    ExplorerBinding explorer;

private:
    CPALApplication& m_app;
    const u32& m_mode;
};
