// The browsing cursor: stepping through one category's chain, searching from the current verse,
// and searching across every usable category, forwards and backwards.
#include "content/references/LocationRecord.h"
#include "content/userdata/ReferencesDatabase.h"
#include "content/userdata/UserDataHost.h"

namespace {

// Whether a candidate replaces the best so far: for next the smallest wins (a later equal one
// too), for previous the largest (a later one unless it is smaller).
bool Replaces(const LocationRecord* candidate, const LocationRecord* best, bool forward)
{
    int order = LocationRecord::Compare(candidate, best);
    return forward ? order <= 0 : order >= 0;
}

// Where an item is stored: marks of one place are taken in this order, so that stepping across
// categories passes each of them once instead of going back and forth between two.
struct MarkPosition {
    u16 category;
    u32 offset;
    bool operator<(const MarkPosition& other) const
    {
        return category != other.category ? category < other.category : offset < other.offset;
    }
};

// Compare, with equal places ordered by storage position; a null side is the current verse,
// which comes before every mark of its place.
int CompareMarks(const LocationRecord* a, MarkPosition pa, const LocationRecord* b, MarkPosition pb)
{
    int order = LocationRecord::Compare(a, b);
    if (order != 0 || !a || !b)
        return order;
    return pa < pb ? -1 : pb < pa ? 1 : 0;
}

u32 MainBibleType()
{
    return g_pUserDataHost ? g_pUserDataHost->GetMainBibleType() : 0;
}

}  // namespace

void CReferencesDatabase::ResetCursor()
{
    m_cursorCategory = kNoCategory;
    m_cursorItem = 0;
}

void CReferencesDatabase::SetBrowseAll(bool browseAll)
{
    m_browseAll = browseAll;
    u16 current = g_pUserDataHost ? g_pUserDataHost->GetCurrentCategory() : 0;
    if (!browseAll && current != GetCategoryCount() && current != m_cursorCategory)
        ResetCursor();
}

bool CReferencesDatabase::SetCursor(u16 category, const LocationRecord* item)
{
    ResetCursor();
    if (!item || category >= GetCategoryCount() || CheckCategoryBible(category, MainBibleType(), nullptr) != 0 ||
        !HighlightingOn(HeaderOf(category)))
        return false;
    for (u16 c = category; c != kNoCategory; c = ChainNext(c)) {
        CBookmarkCategory* record = GetCategory(c);
        if (record && record->Contains(item)) {
            PlaceCursor(c, item);
            return true;
        }
    }
    return false;
}

LocationRecord* CReferencesDatabase::GetCursorItem()
{
    if (m_cursorCategory == kNoCategory)
        return nullptr;
    CBookmarkCategory* record = GetCategory(m_cursorCategory);
    return record ? record->ItemAtPosition(m_cursorItem) : nullptr;
}

bool CReferencesDatabase::FindMark(bool forward, bool move)
{
    if (!m_database)
        return false;
    if (m_browseAll)
        return FindAcrossCategories(forward, move);
    if (GetCursorItem())
        return StepWithinCategory(forward, move);
    return FindNearCurrentVerse(forward, move);
}

bool CReferencesDatabase::StepWithinCategory(bool forward, bool move)
{
    u16 category = m_cursorCategory;
    LocationRecord* item = GetCursorItem();
    LocationRecord* found = forward ? GetCategory(category)->NextItem(item) : GetCategory(category)->PreviousItem(item);
    while (!found) {
        if (forward) {
            category = ChainNext(category);
        } else {
            // The chain links only forwards: find the record whose next is this one.
            u16 head = HeaderOf(category).head == kNoCategory ? category : HeaderOf(category).head;
            u16 previous = kNoCategory;
            for (u16 c = head; c != kNoCategory && c < category; c = ChainNext(c))
                previous = c;
            category = previous;
        }
        if (category == kNoCategory)
            return false;
        CBookmarkCategory* record = GetCategory(category);
        found = forward ? record->NextItem(nullptr) : record->PreviousItem(nullptr);
    }
    if (found && move)
        PlaceCursor(category, found);
    return found != nullptr;
}

bool CReferencesDatabase::FindNearCurrentVerse(bool forward, bool move)
{
    ResetCursor();
    u16 count = GetCategoryCount();
    if (count == 0)
        return false;
    u16 current = g_pUserDataHost ? g_pUserDataHost->GetCurrentCategory() : 0;
    u16 category = current < count ? current : 0;
    if (!HighlightingOn(HeaderOf(category)))
        return false;
    LocationRecord* best = nullptr;
    u16 bestCategory = kNoCategory;
    for (u16 c = category; c != kNoCategory; c = ChainNext(c)) {
        CBookmarkCategory* record = GetCategory(c);
        for (LocationRecord* item = record->NextItem(nullptr); item; item = record->NextItem(item)) {
            bool candidate = forward ? LocationRecord::Compare(nullptr, item) <= 0 : LocationRecord::Compare(item, nullptr) <= 0;
            if (!candidate)
                continue;
            if (!move)
                return true;
            if (!best || Replaces(item, best, forward)) {
                best = item;
                bestCategory = c;
            }
        }
    }
    if (best)
        PlaceCursor(bestCategory, best);
    return best != nullptr;
}

bool CReferencesDatabase::FindAcrossCategories(bool forward, bool move)
{
    LocationRecord* cursor = GetCursorItem();
    if (!cursor)
        ResetCursor();
    MarkPosition cursorAt{m_cursorCategory, m_cursorItem};
    LocationRecord* best = nullptr;
    MarkPosition bestAt{kNoCategory, 0};
    u16 count = GetCategoryCount();
    // Every head category that suits the main Bible, walked along its chain; a continuation
    // record is visited only through its head, so it shares the head's binding.
    for (u16 head = 0; head < count; ++head) {
        if (CheckCategoryBible(head, MainBibleType(), nullptr) != 0)
            continue;
        for (u16 c = head; c != kNoCategory; c = ChainNext(c)) {
            CBookmarkCategory* record = GetCategory(c);
            if (!record || !HighlightingOn(record->GetHeader()))
                continue;
            for (LocationRecord* item = record->NextItem(nullptr); item; item = record->NextItem(item)) {
                MarkPosition at{c, record->PositionOf(item)};
                if (item == cursor)
                    continue;
                int order = forward ? CompareMarks(cursor, cursorAt, item, at) : CompareMarks(item, at, cursor, cursorAt);
                if (order > 0)
                    continue;
                if (!move)
                    return true;
                int againstBest = best ? CompareMarks(item, at, best, bestAt) : 0;
                if (!best || (forward ? againstBest < 0 : againstBest > 0)) {
                    best = item;
                    bestAt = at;
                }
            }
        }
    }
    if (!move)
        return false;
    if (best)
        PlaceCursor(bestAt.category, best);
    else
        ResetCursor();
    return best != nullptr;
}
