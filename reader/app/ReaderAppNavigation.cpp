// Showing a place: the checks that the databases it needs are open, the fallbacks when they
// are not (the history walked back or forth, or the first chapter of the main Bible), the
// history and the listeners told, and the book looked up by the start of its short name.
#include <cstring>
#include <strings.h>

#include "content/references/BookTableView.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/RibbonList.h"
#include "reader/common/BiblePosition.h"
#include "reader/app/ReaderApp.h"

namespace {

// Kinds at a place of the main Bible besides those the location record names.
constexpr u16 kLocationConcordancePassage = 9;
constexpr u16 kLocationLaunchVerse = 11;
constexpr u16 kLocationBibleKind15 = 15;

constexpr i32 kFallbackPrevious = 1;
constexpr i32 kFallbackNext = 2;
constexpr i32 kFallbackEraseCurrent = 3;

// A name without its leading number ("1 John", "1Jn") begins with the text, ignoring case.
bool NameStartsWith(const char* name, const char* text)
{
    while (*name >= '0' && *name <= '9')
        ++name;
    while (*name == ' ')
        ++name;
    return strncasecmp(name, text, std::strlen(text)) == 0;
}

bool ShortNameStartsWith(BookTable bookTable, u16 book, const char* text)
{
    char name[booktable::kShortNameWidth + 1];
    bookTable.CopyShortName(book, name);
    return NameStartsWith(name, text);
}

}  // namespace

void CReaderApp::GoToLocation(const LocationRecord* record, bool push, i32 fallback)
{
    if (IsLocationAvailable(record)) {
        ShowLocation(record, push);
        return;
    }
    CHistoryList* history = m_userDatabases.History();
    if ((fallback == kFallbackPrevious || fallback == kFallbackNext) && history) {
        if (LocationRecord* found = WalkHistoryToAvailable(history, fallback == kFallbackPrevious)) {
            ShowLocation(found, push);
            return;
        }
    } else if (fallback == kFallbackEraseCurrent && history) {
        history->Erase(history->GetCurrent());
    }
    if (LocationRecord* start = MakeDefaultLocation()) {
        ShowLocation(start, true);
        LocationRecord::Free(start);
    }
}

// Makes the nearest available item before (or after) the current one current and returns
// it, erasing the ribbon references on the way that no longer resolve; null when none is.
LocationRecord* CReaderApp::WalkHistoryToAvailable(CHistoryList* history, bool backwards)
{
    for (LocationRecord* item = history->GetCurrent(); item; item = history->GetCurrent()) {
        if (IsLocationAvailable(item))
            return item;
        if (item->Kind() != kLocationRibbon) {
            if (!(backwards ? history->Back() : history->Forward()))
                return nullptr;
            continue;
        }
        // Erasing the current item makes the one after it current, or the one before it
        // when it was the last.
        const bool wasFirst = !history->PreviousItem(item);
        const bool wasLast = !history->NextItem(item);
        history->Erase(item);
        if (backwards ? wasFirst : wasLast)
            return nullptr;
        if (backwards && !wasLast)
            history->Back();
    }
    return nullptr;
}

bool CReaderApp::IsLocationAvailable(const LocationRecord* record)
{
    if (!record || !LocationRecord::IsValid(record, record->Size()))
        return false;
    switch (record->Kind()) {
    case kLocationBiblePosition:
    case kLocationConcordancePassage:
    case kLocationLaunchVerse:
    case kLocationIntroduction:
    case kLocationBibleKind15:
    case kLocationBookmarkTapPosition:
        return m_mainBible.IsTextOpen();
    case kLocationRibbon: {
        CRibbonList* ribbons = m_referencesDb.IsOpen() ? m_referencesDb.GetRibbons() : nullptr;
        return m_mainBible.IsTextOpen() && ribbons && ribbons->FindById(RibbonIdOf(record));
    }
    case kLocationCommentary: {
        if (!m_commentary.IsOpen() || record->DataLength() < sizeof(u16))
            return false;
        u16 level = 0;
        std::memcpy(&level, record->Data(), sizeof level);
        const u16 verse = record->Value();
        if (level == kCommentaryBook)
            return m_commentary.HasBookEntry(m_versification.BookOfVerse(verse));
        if (level == kCommentaryChapter)
            return m_commentary.HasChapterEntry(GlobalChapterOfVerse(verse));
        return m_commentary.HasVerseEntry(verse);
    }
    default:
        return false;
    }
}

LocationRecord* CReaderApp::MakeDefaultLocation()
{
    if (!m_mainBible.IsTextOpen())
        return nullptr;
    const u16 book = m_versification.FirstBook(m_mainBible.BookTable());
    if (book == kNoBook)
        return nullptr;
    const u16 verse = m_versification.VerseIndex(book, 0, 0);
    u8 unit[kUnitSize];
    WriteChapterUnit(unit, verse);
    return LocationRecord::Create(kLocationBiblePosition, verse, sizeof unit, unit, "");
}

void CReaderApp::ShowLocation(const LocationRecord* record, bool push)
{
    // The record may lie in the history, which a push or a verse change rewrites.
    LocationRecord* shown = LocationRecord::Clone(record);
    if (!shown)
        return;
    CHistoryList* history = m_userDatabases.History();
    if (push && history)
        history->Push(shown);
    if (shown->Kind() == kLocationRibbon) {
        CRibbonList* ribbons = m_referencesDb.IsOpen() ? m_referencesDb.GetRibbons() : nullptr;
        LocationRecord* ribbon = ribbons ? ribbons->FindById(RibbonIdOf(shown)) : nullptr;
        if (ribbon) {
            ribbons->SetCurrent(ribbon);
            if (history)
                history->SetCurrentVerse(ribbon->Value());
            // The reference shows where its ribbon is now: reading moves the ribbon on, and
            // a run that ended while it read left the reference where reading began.
            if (shown->Value() != ribbon->Value()) {
                if (LocationRecord* moved = LocationRecord::Create(kLocationRibbon, ribbon->Value(), shown->DataLength(),
                                                                   shown->Data(), shown->Text())) {
                    LocationRecord::Free(shown);
                    shown = moved;
                }
            }
        }
    }
    for (CAppListener* listener : m_listeners)
        listener->OnLocation(shown);
    if (IsBiblePositionKind(shown->Kind()))
        SetCurrentVerse(shown->Value());
    LocationRecord::Free(shown);
}

void CReaderApp::SetCurrentVerse(u16 verse)
{
    if (CHistoryList* history = m_userDatabases.History())
        history->SetCurrentVerse(verse);
    for (CAppListener* listener : m_listeners)
        listener->OnVerse(verse);
}

void CReaderApp::GoToChapterOf(u16 verse)
{
    u8 unit[kUnitSize];
    WriteChapterUnit(unit, verse);
    LocationRecord* record = LocationRecord::Create(kLocationBiblePosition, verse, sizeof unit, unit, "");
    if (!record)
        return;
    GoToLocation(record, true, 0);
    LocationRecord::Free(record);
}

u16 CReaderApp::FindBookByPrefix(const char* text) { return FindNextBookByPrefix(kNoBook, text); }

bool CReaderApp::BookNameStartsWith(u16 book, const char* text)
{
    if (!m_mainBible.IsTextOpen() || book == kNoBook)
        return false;
    const BookTable table = m_mainBible.BookTable();
    char fullName[booktable::kFullNameWidth + 1];
    table.CopyFullName(book, fullName);
    return ShortNameStartsWith(table, book, text) || NameStartsWith(fullName, text);
}

// kNoBook starts with the first book of the main Bible's order.
u16 CReaderApp::FindNextBookByPrefix(u16 book, const char* text)
{
    if (!m_mainBible.IsTextOpen())
        return kNoBook;
    const BookTable table = m_mainBible.BookTable();
    u16 candidate = book == kNoBook ? m_versification.FirstBook(table) : m_versification.NextBook(table, book);
    if (!text)
        return candidate;
    for (; candidate != kNoBook; candidate = m_versification.NextBook(table, candidate))
        if (ShortNameStartsWith(table, candidate, text))
            return candidate;
    return kNoBook;
}
