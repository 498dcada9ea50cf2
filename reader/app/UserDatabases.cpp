// Opening and closing the user databases, the history's current place, and what the
// user-data code asks of the application.
#include "content/references/BookTableView.h"
#include "reader/app/UserDatabases.h"

#include "content/databases/CatalogueRecords.h"
#include "content/references/LocationRecord.h"
#include "content/userdata/BookmarkCategory.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/NotesAccess.h"
#include "reader/app/OpenModules.h"
#include "reader/common/BiblePosition.h"
#include "reader/common/ReaderIds.h"

namespace {

constexpr const char* kDefaultCategoryName = "General";

}  // namespace

CUserDatabases::CUserDatabases(const COpenModules& modules, const ReaderPrefs& prefs, const u32& tapMode)
    : m_modules(modules), m_prefs(prefs), m_tapMode(tapMode)
{
}

void CUserDatabases::OpenNotes()
{
    MigrateOldNotes();
    // The notes are otherwise opened only when first asked for: damage is found now, at the start.
    CheckNotesDatabase();
}

void CUserDatabases::CloseNotes() { CloseNotesDatabase(); }

void CUserDatabases::OpenReferences()
{
    if (referencesDb.Open(kReferencesDbType, kReaderCreator, kReferencesDbName) && referencesDb.GetCategoryCount() == 0)
        AddDefaultCategory();
}

void CUserDatabases::CloseReferences()
{
    KeepViewedPlace();
    referencesDb.Close();
}

void CUserDatabases::AddDefaultCategory()
{
    CategoryHeader header{};
    header.highlighting = 1;
    header.textColour = kNoColour;
    header.backgroundColour = kNoColour;
    header.underlineColour = kNoColour;
    header.head = kNoCategory;
    header.next = kNoCategory;
    referencesDb.AddCategory(kDefaultCategoryName, &header);
}

// A start opens the history's newest item. When the user had walked back, a copy of the item
// on the screen goes to the end of the history and its old place is erased (the items after
// it stay), so the next start opens what was shown last. The copy is pushed first, so a push
// that fails loses nothing.
void CUserDatabases::KeepViewedPlace()
{
    CHistoryList* history = referencesDb.GetHistory();
    LocationRecord* current = history ? history->GetCurrent() : nullptr;
    if (!current || current == history->PreviousItem(nullptr))
        return;
    LocationRecord* viewed = LocationRecord::Clone(current);
    if (!viewed)
        return;
    history->MoveToLast();
    if (history->Push(viewed) == 1) {
        LocationRecord* newest = history->GetCurrent();
        for (LocationRecord* item = history->NextItem(nullptr); item && item != newest; item = history->NextItem(item)) {
            if (SameItem(item, viewed)) {
                history->Erase(item);
                break;
            }
        }
    }
    LocationRecord::Free(viewed);
}

CReferencesDatabase* CUserDatabases::GetReferencesDatabase() const
{
    return referencesDb.IsOpen() ? const_cast<CReferencesDatabase*>(&referencesDb) : nullptr;
}

CHistoryList* CUserDatabases::History() const
{
    CReferencesDatabase* references = GetReferencesDatabase();
    return references ? references->GetHistory() : nullptr;
}

LocationRecord* CUserDatabases::CurrentHistoryItem()
{
    CHistoryList* history = referencesDb.GetHistory();
    return history ? history->GetCurrent() : nullptr;
}

u16 CUserDatabases::GetCurrentVerse() const
{
    CHistoryList* history = History();
    const LocationRecord* current = history ? history->GetCurrent() : nullptr;
    return current && IsBiblePositionKind(current->Kind()) ? current->Value() : kNoVerse;
}

u32 CUserDatabases::GetMainBibleType() const { return m_modules.GetMainBibleType(); }

bool CUserDatabases::ShowsCompanionMarkers(const BibleSource* source) const { return m_modules.ShowsCompanionMarkers(source); }

const ReferenceFormatter* CUserDatabases::GetReferenceFormatter() const { return &m_modules.referenceFormatter; }

BookTable CUserDatabases::GetMainBookTable() const { return m_modules.GetMainBookTable(); }
