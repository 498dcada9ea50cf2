// Fuzz target: a user database file from outside, opened and browsed as the reader does. The
// first byte picks the references database (even) or the notes database (odd) and the current
// verse; the rest is the file. Every item a walk returns must be whole, and what a changed
// database wrote back must open again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "PAL/system/MemBlock.h"
#include "content/databases/CatalogueRecords.h"
#include "content/references/BookTableView.h"
#include "content/references/LocationRecord.h"
#include "content/references/ReferenceFormatter.h"
#include "content/references/Versification.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/LocationText.h"
#include "content/userdata/NotesDatabase.h"
#include "content/userdata/ReferencesDatabase.h"
#include "content/userdata/RibbonList.h"
#include "content/userdata/UserDataHost.h"
#include "host/sys/DeviceFolder.h"
#include "tests/content/references/TestBookTable.h"
#include "tests/fuzz/FuzzModuleFile.h"

namespace {

// Walks are bounded so that a loop the code lets through shows as a timeout, not a hang.
constexpr int kSteps = 300;

// Stands in for the reader's settings with fixed answers; what varies is the current verse, set
// for each input. Formatter and book table are handed out as bare pointers, so both must live as
// long as g_host, which is static.
class FuzzUserDataHost : public CUserDataHost {
public:
    u16 GetCurrentVerse() const override { return currentVerse; }
    u32 GetTapMode() const override { return 1; }
    u16 GetCurrentCategory() const override { return 0; }
    u32 GetMainBibleType() const override { return 0; }
    bool ShowsCompanionMarkers(const BibleSource*) const override { return false; }
    const ReferenceFormatter* GetReferenceFormatter() const override { return formatter; }
    BookTable GetMainBookTable() const override { return books.data(); }

    u16 currentVerse = 0;
    const ReferenceFormatter* formatter = nullptr;
    TestBookTable books;
};

FuzzUserDataHost g_host;
std::filesystem::path g_folder;

// Aborting is what makes the fuzzer keep the input as a crash; a plain return would let the broken
// rule pass unseen.
void Fail(const char* what)
{
    std::fprintf(stderr, "user database fuzzer: %s\n", what);
    std::abort();
}

// The pointer is compared with the record's bounds before anything is read through it, and p >=
// end is ruled out first, so the length end - p passed on is at least 1.
void Check(const CLocationList& list, const LocationRecord* item)
{
    const u8* p = reinterpret_cast<const u8*>(item);
    const u8* end = list.Data() + list.RecordSize();
    if (p < list.Data() || p >= end || !LocationRecord::IsWellFormed(p, u32(end - p)))
        Fail("a walk returned an item that is not whole");
    // Reached once the item is known to be whole. Both calls return memory blocks that belong to
    // the caller, so they are freed at once; building them is the test.
    MemBlockFree(GetLocationTitle(item));
    MemBlockFree(GetLocationNote(item));
}

// Every item forwards and backwards, with its title and note.
void WalkItems(CLocationList& list)
{
    // Records in the mapped file are outside the sanitizer's view: bounds are checked here.
    const char* name = list.GetName();
    const u8* end = list.Data() + list.RecordSize();
    const auto* at = reinterpret_cast<const u8*>(name);
    // A name that lies outside the record is passed over. One inside it must have its ending zero
    // before the record's end, or later string reads would run on into other data.
    if (at >= list.Data() && at < end && !std::memchr(at, 0, std::size_t(end - at)))
        Fail("a name runs past its record");
    int steps = 0;
    // Null asks for the first item of the walk. Each item is checked before it is passed back to
    // find its neighbour, so a bad pointer is caught before the list follows it.
    for (LocationRecord* item = list.NextItem(nullptr); item && steps < kSteps; item = list.NextItem(item), ++steps)
        Check(list, item);
    steps = 0;
    for (LocationRecord* item = list.PreviousItem(nullptr); item && steps < kSteps;
         item = list.PreviousItem(item), ++steps)
        Check(list, item);
}

// The cursor is reset once, so the backward walk starts from wherever the forward one stopped: at
// its last mark, or after 300 steps.
void BrowseMarks(CReferencesDatabase& refs, bool all)
{
    refs.SetBrowseAll(all);
    refs.ResetCursor();
    for (int steps = 0; steps < kSteps && refs.NextMark(); ++steps) {
        if (!refs.GetCursorItem())
            Fail("a found mark is not under the cursor");
    }
    refs.HasPreviousMark();
    for (int steps = 0; steps < kSteps && refs.PreviousMark(); ++steps) {
    }
}

void BrowseReferences()
{
    CReferencesDatabase refs;
    // A file that does not open is a normal outcome for random input and no fault.
    if (!refs.Open(kReferencesDbType, kReaderCreator, kReferencesDbName))
        return;
    if (CHistoryList* history = refs.GetHistory()) {
        WalkItems(*history);
        for (int steps = 0; steps < kSteps && history->Back(); ++steps) {
        }
        for (int steps = 0; steps < kSteps && history->Forward(); ++steps) {
        }
    }
    if (CRibbonList* ribbons = refs.GetRibbons()) {
        WalkItems(*ribbons);
        ribbons->FindById(77);
    }
    const u16 count = refs.GetCategoryCount();
    // GetCategory may give null for a listed category, which is skipped, while the Bible check
    // runs for it all the same. With a count of 65535 the u16 index still reaches the bound and
    // stops.
    for (u16 c = 0; c < count; ++c) {
        if (CBookmarkCategory* category = refs.GetCategory(c))
            WalkItems(*category);
        refs.CheckCategoryBible(c, 0, nullptr);
    }
    GrowArray<u16> sorted;
    refs.SortCategoriesByName(sorted);
    BrowseMarks(refs, false);
    BrowseMarks(refs, true);
    // The edits a user makes, so that changed records are written back.
    if (count > 0) {
        // The item belongs to this function. It is freed after RemoveItem, which is still given
        // the same pointer, and a failed Create skips the whole edit.
        LocationRecord* item = LocationRecord::Create(kLocationBiblePosition, g_host.currentVerse, 0, nullptr, "fuzz");
        if (item) {
            refs.AddItem(0, 0, item, nullptr, true);
            refs.RemoveItem(0, item);
            LocationRecord::Free(item);
        }
        refs.SortByVerse(count, nullptr, nullptr);
    }
    // When Close reports an error the file may be half written, so the demand that it open again
    // holds after a clean close alone.
    if (refs.Close() != errNone)
        return;
    if (!refs.Open(kReferencesDbType, kReaderCreator, kReferencesDbName))
        Fail("a written references database does not open again");
    refs.Close();
}

void BrowseNotes()
{
    CNotesDatabase notes;
    // The creator comes before the type here, the other way round from the references database's
    // Open.
    if (!notes.Open(kReaderCreator, kNotesDbType, kNotesDbName))
        return;
    // Notes are numbered from 1, categories below from 0.
    for (u16 n = 1; n <= notes.GetNoteCount(); ++n) {
        CNote* note = notes.GetNoteObject(n);
        if (!note)
            continue;
        const auto* text = reinterpret_cast<const u8*>(note->GetText());
        const u8* end = note->Record() + note->RecordSize();
        // As with list names, text outside the note's record is not judged; text inside it must
        // end there.
        if (text >= note->Record() && text < end && !std::memchr(text, 0, std::size_t(end - text)))
            Fail("a note's text runs past its record");
        u16 key = 0;
        notes.FindNoteByKey(note->GetKey(&key));
    }
    const u16 categories = notes.GetCategoryCount();
    for (u16 c = 0; c < categories && c < kSteps; ++c) {
        const char* name = notes.GetCategoryName(c);
        // The length is reported separately from the text, so the two can disagree: "Fuzz" must
        // report 4.
        if (name && std::strlen(name) != notes.GetCategoryNameLength(c))
            Fail("a category name's length differs from its text");
    }
    // The category is added first, so that a file without categories can have one to rename.
    // Results are ignored, since an edit may be refused; what counts is that the database closed
    // below opens again.
    notes.AddCategory("Fuzz");
    notes.RenameCategory(0, "Renamed");
    if (CNote* note = notes.GetNoteObject(1))
        note->Update("changed", 0);
    notes.DeleteCategory(1);
    if (notes.Close() != errNone)
        return;
    if (!notes.Open(kReaderCreator, kNotesDbType, kNotesDbName))
        Fail("a written notes database does not open again");
    notes.Close();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The device folder must be set up before DeviceRoot is read for g_folder.
    MakeFuzzDeviceFolder("user-database");
    g_folder = host::sys::DeviceRoot() / "My Documents" / "Orvane";
    // Static, because g_host keeps a pointer to the formatter after this function returns; the
    // versification comes first as the formatter is built on it.
    static Versification versification;
    static ReferenceFormatter formatter(&versification);
    g_host.formatter = &formatter;
    g_pUserDataHost = &g_host;
    g_pCurrentVerseSource = &g_host;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // Backups and write-backs of the last input go with it.
    std::filesystem::remove_all(g_folder);
    std::filesystem::create_directories(g_folder);
    const bool references = (data[0] & 1) == 0;
    // The byte 5 is odd and picks the notes database with verse 2 * 250 = 500. The largest value,
    // 127 * 250 = 31750, fits a u16.
    g_host.currentVerse = u16(data[0] >> 1) * 250;
    {
        // The inner block closes the stream, so the whole file is on disk before the database
        // opens it. A one-byte input gives an empty file.
        std::ofstream out(g_folder / (std::string(references ? kReferencesDbName : kNotesDbName) + ".pdb"),
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    if (references)
        BrowseReferences();
    else
        BrowseNotes();
    return 0;
}
