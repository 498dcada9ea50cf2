// Sorting categories by place or by title into a new chain that takes the old one's place only
// once every item is in it.
#include <cstring>
#include <string>
#include <vector>

#include "PAL/system/MemBlock.h"
#include "content/references/LocationRecord.h"
#include "content/userdata/LocationText.h"
#include "content/userdata/ReferencesDatabase.h"

namespace {

struct SortEntry {
    LocationRecord* item;  // a copy, since writes may move the old records
    std::string title;
};

bool ComesBefore(const SortEntry& a, const SortEntry& b, bool byTitle)
{
    if (byTitle)
        return a.title < b.title;
    int order = LocationRecord::Compare(a.item, b.item);
    if (order < 0)
        return true;
    // A longer range and a verse it starts at each compare after the other; the verse goes
    // first, so that the result does not depend on the order the items were added in.
    return order > 0 && LocationRecord::Compare(b.item, a.item) > 0 && a.item->Kind() != kLocationTextRange;
}

void FreeEntries(std::vector<SortEntry>& entries)
{
    for (SortEntry& entry : entries)
        LocationRecord::Free(entry.item);
    entries.clear();
}

}  // namespace

bool CReferencesDatabase::SortByVerse(u16 category, SortProgress progress, void* context)
{
    return SortAll(category, false, progress, context);
}

bool CReferencesDatabase::SortByTitle(u16 category, SortProgress progress, void* context)
{
    return SortAll(category, true, progress, context);
}

bool CReferencesDatabase::SortAll(u16 category, bool byTitle, SortProgress progress, void* context)
{
    u16 count = GetCategoryCount();
    bool sorted = true;
    if (category == count) {
        for (u16 c = 0; c < count; ++c)
            sorted = SortCategory(c, byTitle, progress, context) && sorted;
    } else if (category < count) {
        sorted = SortCategory(category, byTitle, progress, context);
    }
    ResetCursor();
    return sorted;
}

bool CReferencesDatabase::SortCategory(u16 category, bool byTitle, SortProgress progress, void* context)
{
    std::vector<SortEntry> entries;
    for (u16 c = category; c != kNoCategory; c = ChainNext(c)) {
        CBookmarkCategory* record = GetCategory(c);
        for (LocationRecord* item = record ? record->NextItem(nullptr) : nullptr; item; item = record->NextItem(item)) {
            SortEntry entry{LocationRecord::Clone(item), {}};
            if (!entry.item) {
                FreeEntries(entries);
                return false;
            }
            if (byTitle) {
                char* title = GetLocationTitle(item);
                // These kinds always have a title: none means the memory ran out, and a sort
                // by a wrong title would be reported as done.
                const u16 kind = item->Kind();
                if (!title && (kind == kLocationBiblePosition || kind == kLocationIntroduction ||
                               kind == kLocationTextRange)) {
                    LocationRecord::Free(entry.item);
                    FreeEntries(entries);
                    return false;
                }
                entry.title = title ? title : "";
                MemBlockFree(title);
            }
            entries.push_back(std::move(entry));
        }
    }
    CBookmarkCategory* oldHead = GetCategory(category);
    if (!oldHead)
        return false;
    std::string name = oldHead->GetName();
    CategoryHeader header = oldHead->GetHeader();
    if (InsertCategoryRecord(name.c_str(), &header, category) != 0) {
        FreeEntries(entries);
        return false;
    }
    // The old chain now starts at category + 1.
    u32 total = u32(entries.size());
    u16 holder = category;
    bool placed = true;
    for (u32 done = 1; placed && !entries.empty(); ++done) {
        size_t best = 0;
        for (size_t i = 1; i < entries.size(); ++i) {
            if (ComesBefore(entries[i], entries[best], byTitle))
                best = i;
        }
        holder = AddItem(holder, category, entries[best].item, nullptr, false);
        placed = holder != kNoCategory;
        LocationRecord::Free(entries[best].item);
        entries.erase(entries.begin() + std::ptrdiff_t(best));
        if (progress)
            progress(done * 100 / total, context);
    }
    FreeEntries(entries);
    // Only a whole new chain replaces the old one; else the new one goes and the old one stays.
    DeleteCategoryRecord(placed ? u16(category + 1) : category);
    return placed;
}
