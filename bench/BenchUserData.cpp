/*
 * Prepares a temporary device folder and fills open databases with marks. Each pass of the loop
 * puts one note and one highlight on the same verse.
 */
#include "BenchUserData.h"

#include <stdlib.h>

#include <string>

#include "PAL/system/MemBlock.h"
#include "content/references/LocationRecord.h"
#include "content/userdata/NotesDatabase.h"
#include "content/userdata/ReferencesDatabase.h"
#include "host/sys/DeviceFolder.h"

std::filesystem::path MakeBenchDeviceRoot(const char* prefix)
{
    // mkdtemp replaces the six X's in place, so the root is read from the pattern only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        return {};
    const std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "My Documents" / "Orvane");
    host::sys::SetDeviceRoot(root);
    return root;
}

void AddBenchNotesAndHighlights(CReferencesDatabase& marks, u16 category, u16 chapterStart, u16 psalmsStart)
{
    CNotesDatabase& notes = CNotesDatabase::Instance();
    for (u32 i = 0; i < kBenchMarks; ++i) {
        // Odd i go to the chapter, even i to the Psalms: i = 177 gives chapterStart + 1, as i = 1
        // does, while i = 998 gives psalmsStart + 1996.
        const u16 verse = static_cast<u16>(i % 2 ? chapterStart + i % 176 : psalmsStart + i * 2);
        NoteRecord* note = CNotesDatabase::BuildRecord(&verse, 0, "A note of the bench");
        notes.AddNote(note);
        // The record stays the caller's after AddNote, as does the item after AddItem.
        MemBlockFree(note);
        const BookmarkRange range{verse, 2, verse, 30};
        LocationRecord* item = LocationRecord::Create(kLocationTextRange, verse, sizeof range, &range, "");
        marks.AddItem(category, category, item, nullptr, false);
        LocationRecord::Free(item);
    }
}
