// Changes to the references database made by the bookmark and category forms.
#include "reader/annotations/ReferenceChanges.h"

#include <cstring>

#include "PAL/log/Logger.h"
#include "content/references/LocationRecord.h"

void CommitReferences(CReferencesDatabase& db)
{
    if (Err err = db.WriteBack())
        PalTrace("References database not written back (error %u); the changes stay open", unsigned(err));
}

u32 ChainItemCount(CReferencesDatabase& db, u16 category)
{
    u32 count = 0;
    for (u16 c = category; c != kNoCategory; c = db.ChainNext(c)) {
        CBookmarkCategory* record = db.GetCategory(c);
        if (!record)
            break;
        count += record->ItemCount();
    }
    return count;
}

void CopyCategoryName(char* dst, u32 size, const char* name)
{
    if (!size)
        return;
    std::strncpy(dst, name ? name : "", size - 1);
    dst[size - 1] = 0;
}

namespace {

// The record of the chain that holds an item byte for byte, or null.
CBookmarkCategory* HolderOf(CReferencesDatabase& db, u16 category, const LocationRecord* item)
{
    for (u16 c = category; c != kNoCategory; c = db.ChainNext(c)) {
        CBookmarkCategory* record = db.GetCategory(c);
        if (record && record->FindEqual(item))
            return record;
    }
    return nullptr;
}

enum class InPlace { notTried, done, failed };

// The new text in front of the old item in the same record, then the old item erased: the
// edited item keeps its place. Not tried when the record would outgrow its limit; failed
// (with the record as it was) when it could not grow or shrink again.
InPlace ReplaceInPlace(CReferencesDatabase& db, u16 category, CBookmarkCategory* holder,
                       const LocationRecord* original, const LocationRecord* changed)
{
    LocationRecord* at = holder->FindEqual(original);
    if (holder->RecordSize() - ItemSize(at) + ItemSize(changed) > CReferencesDatabase::kRecordLimit)
        return InPlace::notTried;
    LocationRecord* inserted = holder->InsertStoredItem(changed, at);
    if (!inserted)
        return InPlace::failed;
    LocationRecord* old = holder->NextItem(inserted);
    if (!old || !SameItem(old, original) || !holder->EraseStoredItem(old)) {
        holder->EraseStoredItem(holder->FindEqual(changed));
        return InPlace::failed;
    }
    db.SetCursor(category, holder->FindEqual(changed));
    return InPlace::done;
}

}  // namespace

bool ChangeBookmark(CReferencesDatabase& db, u16 category, LocationRecord* item, u16 newCategory, const char* text)
{
    // The records under the item move with every change: work on copies.
    LocationRecord* original = LocationRecord::Clone(item);
    LocationRecord* changed = text ? LocationRecord::Create(item->Kind(), item->Value(), item->DataLength(),
                                                            item->Data(), text)
                                   : LocationRecord::Clone(item);
    bool done = false;
    if (original && changed) {
        CBookmarkCategory* holder = HolderOf(db, category, original);
        const InPlace inPlace = newCategory == category && holder && !SameItem(changed, original)
                                    ? ReplaceInPlace(db, category, holder, original, changed)
                                    : InPlace::notTried;
        if (newCategory == category && SameItem(changed, original)) {
            done = true;
        } else if (inPlace != InPlace::notTried) {
            done = inPlace == InPlace::done;
        } else {
            // Added first and removed only after: a failed add leaves the item where it was,
            // and a removal that fails takes the new copy back out, so it is not there twice.
            done = db.AddItem(newCategory, newCategory, changed, nullptr, false) != kNoCategory;
            if (done) {
                db.RemoveItem(category, original);
                if (HolderOf(db, category, original)) {
                    db.RemoveItem(newCategory, changed);
                    done = false;
                }
            }
        }
    }
    LocationRecord::Free(original);
    LocationRecord::Free(changed);
    if (done)
        CommitReferences(db);
    return done;
}
