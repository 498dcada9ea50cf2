// The references database: the history (record 0), the ribbons (record 1) and the bookmark and
// highlight categories (records 2 on, chains of a head and its continuation records), with the
// browsing cursor that steps from one mark to the next.
#pragma once

#include "PAL/system/GrowArray.h"
#include "content/databases/CatalogueRecords.h"
#include "content/userdata/BookmarkCategory.h"

class BibleSource;
class CHistoryList;
class CRibbonList;

constexpr u32 kReferencesDbType = 0x72666462;  // 'rfdb'
constexpr char kReferencesDbName[] = "VADa ReferencesDatabase";

// Percent placed so far, and the caller's context.
using SortProgress = void (*)(u32 percent, void* context);

class CReferencesDatabase {
public:
    // Items are added to a record only while it stays within this size.
    static constexpr u32 kRecordLimit = 400;
    static constexpr u16 kVersion = 2;
    static constexpr u16 kBackupAttribute = 0x0008;

    CReferencesDatabase() = default;
    ~CReferencesDatabase();
    CReferencesDatabase(const CReferencesDatabase&) = delete;
    CReferencesDatabase& operator=(const CReferencesDatabase&) = delete;

    int Open(u32 type, u32 creator, const char* name);
    // errNone, or the data manager's error when the changes could not be written back.
    Err Close();
    // Writes every change so far back to the file, keeping the database open: the list objects
    // stay valid, item pointers taken before do not. errNone, or the data manager's error
    // (the file then holds the state of the last write-back).
    Err WriteBack();
    bool IsOpen() const { return m_database != nullptr; }
    DmOpenRef Database() const { return m_database; }

    CHistoryList* GetHistory();
    CRibbonList* GetRibbons();
    u16 GetCategoryCount() const;
    CBookmarkCategory* GetCategory(u16 category);
    u16 SortCategoriesByName(GrowArray<u16>& out);

    u16 AddNamedRecord(const char* name, const CategoryHeader* header);
    // 0 when added as the last head category; kNoCategory when its record can't be made; the
    // data manager's error when it can't be moved into place.
    u16 AddCategory(const char* name, const CategoryHeader* header);
    void DeleteCategory(u16 category);
    bool RenameCategory(u16 category, const char* name, bool alongChain);
    void SetCategoryHeader(u16 category, CategoryHeader* header, bool alongChain);

    // The category index of the record that holds the item; kNoCategory when it could not be
    // stored (category 0 is a real answer).
    u16 AddItem(u16 startCategory, u16 headCategory, const LocationRecord* item, LocationRecord* position,
                bool switchOn);
    // 1 when the item was erased; 0 when it is not found or its record was dropped.
    int RemoveItem(u16 startCategory, const LocationRecord* item);
    int CheckCategoryBible(u16 category, u32 bibleType, const BibleSource* source);
    // The next record of a chain, or kNoCategory at its end or for a link that leads nowhere.
    u16 ChainNext(u16 category);

    // False when an item could not be placed: the category then keeps its old order.
    bool SortByVerse(u16 category, SortProgress progress, void* context);
    bool SortByTitle(u16 category, SortProgress progress, void* context);

    void ResetCursor();
    void SetBrowseAll(bool browseAll);
    bool BrowsesAll() const { return m_browseAll; }
    bool SetCursor(u16 category, const LocationRecord* item);
    LocationRecord* GetCursorItem();
    u16 GetCursorCategory() const { return m_cursorCategory; }
    bool NextMark() { return FindMark(true, true); }
    bool PreviousMark() { return FindMark(false, true); }
    bool HasNextMark() { return FindMark(true, false); }
    bool HasPreviousMark() { return FindMark(false, false); }

private:
    bool Upgrade(const char* path, u16 version, u16 attributes);
    bool MakeListRecords();
    u16 CategoryRecordCount() const;
    CategoryHeader HeaderOf(u16 category);
    u16 InsertCategoryRecord(const char* name, const CategoryHeader* header, u16 at);
    void ShiftCategoryIndexes(u16 at, bool insertion, u16 removedNext, GrowArray<u16>* collected);
    void DeleteCategoryRecord(u16 category);
    bool SortCategory(u16 category, bool byTitle, SortProgress progress, void* context);
    bool SortAll(u16 category, bool byTitle, SortProgress progress, void* context);
    void PlaceCursor(u16 category, const LocationRecord* item);

    bool FindMark(bool forward, bool move);
    bool StepWithinCategory(bool forward, bool move);
    bool FindNearCurrentVerse(bool forward, bool move);
    bool FindAcrossCategories(bool forward, bool move);

    bool m_browseAll = false;
    u16 m_cursorCategory = kNoCategory;
    // Position of the cursor item in its record, since writes may move the record.
    u32 m_cursorItem = 0;
    DmOpenRef m_database = nullptr;
    CHistoryList* m_history = nullptr;
    CRibbonList* m_ribbons = nullptr;
    GrowArray<CBookmarkCategory*> m_categories{10};
};
