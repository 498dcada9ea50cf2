// The changes the bookmark and category forms make to the references database, each written
// back to the file at once so that a crash later loses none of them, and the checks that
// keep a failed step from losing a bookmark.
#pragma once

#include "content/userdata/ReferencesDatabase.h"

class LocationRecord;

// Writes the database back; a failure is traced (the changes stay in the open database and
// reach the file with the next write-back or at close).
void CommitReferences(CReferencesDatabase& db);

// Items in every record of the category's chain, not only its head record.
u32 ChainItemCount(CReferencesDatabase& db, u16 category);

// The category's name copied whole or cut, always terminated.
void CopyCategoryName(char* dst, u32 size, const char* name);

// Rewrites or moves one item: text null keeps it; newCategory equal to category keeps the
// place. The new item is added first and the old one removed only once the add succeeded,
// so a failed add leaves the item where it was; false then.
bool ChangeBookmark(CReferencesDatabase& db, u16 category, LocationRecord* item, u16 newCategory, const char* text);
