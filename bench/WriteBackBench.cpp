// The cost of one write-back after a change, as the annotation and notes forms and commands
// make it after each one: a references database of 100 or 1000 bookmarks with one category
// header rewritten, and a notes database of 100 or 1000 notes with one note's text rewritten;
// each time the whole file is written beside the old one and renamed over it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PAL/system/MemBlock.h"
#include "content/references/LocationRecord.h"
#include "content/userdata/NotesDatabase.h"
#include "content/userdata/ReferencesDatabase.h"
#include "host/sys/DeviceFolder.h"

namespace {

// A fresh device root; empty when none could be made.
std::string MakeRoot(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "writebackbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return {};
    }
    host::sys::SetDeviceRoot(pattern);
    return pattern;
}

void BM_WriteBackAfterOneChange(benchmark::State& state)
{
    const std::string pattern = MakeRoot(state);
    if (pattern.empty())
        return;
    {
        CReferencesDatabase refs;
        refs.Open(kReferencesDbType, kReaderCreator, kReferencesDbName);
        CategoryHeader header = DefaultCategoryHeader();
        refs.AddCategory("General", &header);
        for (int64_t i = 0; i < state.range(0); ++i) {
            const std::string text = "Bookmark " + std::to_string(i) + "\nwith a note of some length";
            LocationRecord* item = LocationRecord::Create(kLocationBiblePosition, u16(i), 0, nullptr, text.c_str());
            refs.AddItem(0, 0, item, nullptr, false);
            LocationRecord::Free(item);
        }
        refs.WriteBack();
        u16 flip = 0;
        for (auto _ : state) {
            CategoryHeader changed = header;
            changed.textColour = flip++;
            refs.SetCategoryHeader(0, &changed, true);
            if (refs.WriteBack() != errNone)
                state.SkipWithError("write-back failed");
        }
        refs.Close();
    }
    std::filesystem::remove_all(pattern);
}

void BM_NotesWriteBackAfterOneChange(benchmark::State& state)
{
    const std::string pattern = MakeRoot(state);
    if (pattern.empty())
        return;
    CNotesDatabase& notes = CNotesDatabase::Instance();
    notes.Open(kReaderCreator, kNotesDbType, kNotesDbName);
    for (int64_t i = 0; i < state.range(0); ++i) {
        const u16 key = u16(i);
        const std::string text = "Note " + std::to_string(i) + "\r\nof a verse, with a few lines of the reader's own";
        NoteRecord* record = CNotesDatabase::BuildRecord(&key, 0, text.c_str());
        notes.AddNote(record);
        MemBlockFree(record);
    }
    notes.WriteBack();
    u32 flip = 0;
    for (auto _ : state) {
        notes.GetNoteObject(1)->Update(flip++ % 2 ? "a rewritten note" : "a note rewritten once more", 0);
        if (notes.WriteBack() != errNone)
            state.SkipWithError("write-back failed");
    }
    notes.Close();
    std::filesystem::remove_all(pattern);
}

}  // namespace

BENCHMARK(BM_WriteBackAfterOneChange)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NotesWriteBackAfterOneChange)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
