// Start and stop of the application object over two runs: the default category made once,
// the stored record refreshed from the open Bible, and the viewed place kept for the next run.
#include "ReaderAppFixture.h"

#include <cstring>
#include <fstream>

#include "PAL/drawing/UiServices.h"
#include "PAL/system/MemBlock.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/styles/StyleSheetManager.h"
#include "content/styles/TextStyle.h"
#include "content/userdata/BookmarkCategory.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/NotesDatabase.h"
#include "host/gdi/WinGdi.h"

namespace {

// Each test starts a whole program object through the fixture, looks at what it offers or at the
// traces it leaves outside itself (alerts, database files, the stored record, installed fonts),
// and often starts it again. Runs share nothing but the device, so a table case begins with
// FreshDevice, and a second start in the same case deliberately finds what the first stop wrote.
// Anything got from the program object belongs to that run and is fetched anew after the next
// start.
class ReaderAppStartTest : public ReaderAppFixture {};

// Takes the four bytes at offset 4, copied with memcpy because a byte buffer promises no u32
// alignment. A record under 8 bytes gives 0, the same answer as a record naming no Bible, so the
// caller checks the size separately.
u32 StoredBible(const std::vector<u8>& record)
{
    u32 type = 0;
    if (record.size() >= 8)
        std::memcpy(&type, record.data() + 4, 4);
    return type;
}

TEST_F(ReaderAppStartTest, TwoStartsMakeOneGeneralCategoryAndStoreTheOpenSelection)
{
    struct Case {
        const char* name;
        bool bibleInstalled;
        bool bibleNamed;
        u32 storedBible;                  // after each stop
        std::vector<u16> firstRunAlerts;  // the second start shows none
    } cases[] = {
        {"a first start on an empty device", false, false, 0, {}},
        {"the Bible installed and named", true, true, kBibleType, {}},
        {"the named Bible missing", false, true, 0, {1012}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Once per case and not per run: the second start must meet the category and the record
        // left by the first.
        FreshDevice();
        if (c.bibleInstalled)
            InstallBible();
        if (c.bibleNamed)
            StorePreferencesNamingBible();
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            CReaderMainApp& app = StartWithBlock(nullptr);
            // The missing Bible is reported only once because the first stop stores 0 in its
            // place, which leaves the second start nothing to look for.
            EXPECT_EQ(m_alerts, run == 1 ? c.firstRunAlerts : std::vector<u16>{});
            CReferencesDatabase* references = app.GetReferencesDatabase();
            ASSERT_NE(references, nullptr);
            // Still 1 in the second run: a start that added the category without looking for it
            // would give 2 here.
            ASSERT_EQ(references->GetCategoryCount(), 1);
            EXPECT_STREQ(references->GetCategory(0)->GetName(), "General");
            const CategoryHeader header = references->GetCategory(0)->GetHeader();
            // Only the low byte is compared; the rest of the field is left open.
            EXPECT_EQ(header.highlighting & 0xFF, 1u);
            EXPECT_EQ(u32{header.textColour}, kNoColour);
            EXPECT_EQ(u32{header.backgroundColour}, kNoColour);
            EXPECT_EQ(u32{header.underlineColour}, kNoColour);
            Stop();
            std::vector<u8> stored = StoredPreferences();
            // The size is the same after every stop, whether the run began with no stored record
            // or with the installer's 296 bytes.
            EXPECT_EQ(stored.size(), 6024u);
            EXPECT_EQ(StoredBible(stored), c.storedBible);
        }
    }
}

// A file that cannot be opened gives an empty vector, so a missing file and an empty one look
// alike to the caller.
std::vector<char> ReadMachineFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The stream is a temporary, so it is flushed and closed by the end of
// the statement, before anything reads the file again.
void WriteMachineFile(const std::filesystem::path& path, const std::vector<char>& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// A notes database whose header lost count of its notes: the start that finds it tells the
// user once, over the reading form, where the damaged file was copied; the notes are all back,
// the references database was not touched, and the next start says nothing.
TEST_F(ReaderAppStartTest, ADamagedNotesDatabaseIsToldOnceAtTheStartWithWhereItsCopyIs)
{
    InstallBible();
    StorePreferencesNamingBible();
    // A complete run comes first so that the references database exists by the time its bytes are
    // taken for comparison.
    StartWithBlock(nullptr);
    Stop();
    CNotesDatabase& notes = CNotesDatabase::Instance();
    ASSERT_EQ(notes.Open(kReaderCreator, kNotesDbType, kNotesDbName), 1);
    for (u16 key : {3, 4, 5}) {
        NoteRecord* record = CNotesDatabase::BuildRecord(&key, 0, "a note");
        ASSERT_NE(notes.AddNote(record), 0xFFFF);
        // AddNote leaves the record with its caller, so every round frees the one it built.
        MemBlockFree(record);
    }
    // Closed before the file is read and altered, so that the bytes on disk hold all three notes
    // and no open database writes over the damage.
    ASSERT_EQ(notes.Close(), errNone);
    std::vector<char> damaged = ReadMachineFile(MachinePath("BibleNotesDB.pdb"));
    // A Palm database header keeps its record count in bytes 76 and 77, high byte first. Setting
    // the low byte to 1 makes the header claim one record where three notes were added.
    damaged[77] = 1;
    WriteMachineFile(MachinePath("BibleNotesDB.pdb"), damaged);
    const std::vector<char> references = ReadMachineFile(MachinePath("VADa ReferencesDatabase.pdb"));

    StartWithBlock(nullptr);
    EXPECT_EQ(m_alerts, std::vector<u16>{1048});
    ASSERT_EQ(m_alertTexts.size(), 1u);
    EXPECT_EQ(m_alertTexts[0], u"Your notes could not be read whole: the file was damaged. Everything that could be "
                               u"read has been kept. A copy of the damaged file was saved in \\My Documents\\Orvane as "
                               u"BibleNotesDB.pdb.bak");
    // The copy must hold the altered byte too, which shows it was taken before the repair.
    EXPECT_EQ(ReadMachineFile(MachinePath("BibleNotesDB.pdb.bak")), damaged);
    // Compared while the program still runs, because a stop can store a changed history in this
    // file.
    EXPECT_EQ(ReadMachineFile(MachinePath("VADa ReferencesDatabase.pdb")), references);
    Stop();
    ASSERT_EQ(notes.Open(kReaderCreator, kNotesDbType, kNotesDbName), 1);
    // All three notes, although the damaged header counted one.
    EXPECT_EQ(notes.GetNoteCount(), 3);
    ASSERT_EQ(notes.Close(), errNone);

    StartWithBlock(nullptr);
    EXPECT_TRUE(m_alerts.empty());
    Stop();
}

// The viewed item moves to the end and the others keep their order. With {0, 31, 62} and one step
// back, 31 is current, so the next start finds {0, 62, 31} with 31 current again.
TEST_F(ReaderAppStartTest, StopMakesTheViewedPlaceTheNewestOfTheHistory)
{
    struct Case {
        const char* name;
        int stepsBack;
        std::vector<u16> historyAfter;  // verses, oldest first, at the next start
    } cases[] = {
        {"the newest item viewed", 0, {0, 31, 62}},
        {"one step back", 1, {0, 62, 31}},
        {"back to the oldest", 2, {31, 62, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDevice();
        InstallBible();
        StorePreferencesNamingBible();
        {
            // The inner block ends the use of this run's references before the second start
            // replaces the program object.
            CReaderMainApp& app = StartWithBlock(nullptr);
            CHistoryList* history = ReplaceHistory(app, {0, 31, 62});
            for (int i = 0; i < c.stepsBack; ++i)
                ASSERT_TRUE(history->Back());
            Stop();
        }
        CReaderMainApp& app = StartWithBlock(nullptr);
        CHistoryList* history = app.GetReferencesDatabase()->GetHistory();
        std::vector<u16> verses;
        // A null argument asks for the oldest item, and each item then leads to the next newer one
        // until null ends the walk.
        for (LocationRecord* item = history->NextItem(nullptr); item; item = history->NextItem(item))
            verses.push_back(item->Value());
        EXPECT_EQ(verses, c.historyAfter);
        ASSERT_NE(history->GetCurrent(), nullptr);
        EXPECT_EQ(history->GetCurrent()->Value(), c.historyAfter.back());
    }
}

}  // namespace

namespace {

TEST_F(ReaderAppStartTest, TheCustomFontsAreAddedForTheRunAndMissingOnesAreNoError)
{
    struct Case {
        const char* name;
        bool folderNamed;
        bool fontInstalled;
    } cases[] = {
        {"no fonts folder named", false, false},
        {"a folder without the files", true, false},
        {"one of the files there", true, true},
    };
    // This is the path as the device sees it; the same folder is reached below on the host under
    // m_root.
    const char16_t* fontPath = u"\\Fonts\\zel_geor.ttf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDevice();
        std::filesystem::create_directories(m_root / "Fonts");
        // Just one font file is supplied, so even this case has others missing, and the start must
        // still give no alert.
        if (c.fontInstalled)
            std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", m_root / "Fonts" / "zel_geor.ttf");
        if (c.folderNamed)
            SetCommonValue(u"fontspath", u"\\Fonts");
        StartWithCommandLine(u"");
        EXPECT_TRUE(m_alerts.empty());
        // Removing succeeds only for a font that was added; it is put back for the stop.
        bool added = RemoveFontResourceW(fontPath);
        EXPECT_EQ(added, c.fontInstalled);
        if (added)
            AddFontResourceW(fontPath);
        Stop();
        // False in every case: the font was either never added or taken out by the stop. A font
        // left behind would also upset the next case.
        EXPECT_FALSE(RemoveFontResourceW(fontPath));
    }
}

// The panes' styles come from the sheets of the drawing services the start makes: without a
// manager there, every run of text would draw in the base style.
TEST_F(ReaderAppStartTest, TheDrawingServicesServeTheBuiltInStyleSheets)
{
    FreshDevice();
    CReaderMainApp& app = StartWithCommandLine(u"");
    CUiServices* ui = app.GetUiServices();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->StyleSheets(), nullptr);
    u16 count = 0;
    const u8* styles = ui->StyleSheets()->GetStyles(1, 1, &count);
    ASSERT_NE(styles, nullptr);
    // Guards the read of entry 7 below, which needs at least eight entries.
    ASSERT_GT(count, 7);
    // Entry 7, the markers: small and raised, in a colour of their own.
    TextStyle marker{};
    // The sheet is handed out as plain bytes, so entry 7 begins seven whole TextStyle sizes in.
    ConvertTextStyle(styles + 7 * sizeof(TextStyle), &marker);
    EXPECT_EQ(marker.fontGroupPresent, 1);
    EXPECT_EQ(marker.sizeStep, 2);
    EXPECT_EQ(marker.risePresent, 1);
    // A negative rise lifts the text above the line.
    EXPECT_LT(marker.rise, 0);
    EXPECT_EQ(marker.textColourPresent, 1);
    Stop();
}

}  // namespace

namespace {

TEST_F(ReaderAppStartTest, TheQueriesAnswerFromTheOpenBibles)
{
    // The first three flags set up the device, the last two are the answers expected from the
    // program.
    struct Case {
        const char* name;
        bool installed, strongs, footnotes;
        bool hasStrongs, hasFootnotes;
    } cases[] = {
        {"no Bible open", false, false, false, false, false},
        {"a plain Bible", true, false, false, false, false},
        {"a Bible with Strong's numbers and footnotes", true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDevice();
        if (c.installed) {
            BibleModuleInput input = SmallBible();
            input.hasStrongs = c.strongs;
            if (c.footnotes)
                input.footnotes = {Bytes("A note.")};
            InstallBible(input);
            // Installing only puts the Bible on the device; the stored record is what makes the
            // start open it.
            StorePreferencesNamingBible();
        }
        CReaderMainApp& app = StartWithBlock(nullptr);
        EXPECT_EQ(app.HasStrongsNumbers(), c.hasStrongs);
        EXPECT_EQ(app.HasFootnotes(), c.hasFootnotes);
        EXPECT_FALSE(app.HasCrossReferences());  // no companion and no cross references selected
    }
}

TEST_F(ReaderAppStartTest, ChaptersCountAcrossTheBibleAndResourcesAreCopied)
{
    // No Bible is installed here, so the chapter numbers below do not depend on an open module.
    CReaderMainApp& app = StartWithBlock(nullptr);
    EXPECT_EQ(app.GlobalChapterOfVerse(0), 0);    // Genesis 1
    // Both verses and chapters count from 0. Genesis 1 has 31 verses, keys 0 to 30, so key 31
    // opens the second chapter, number 1.
    EXPECT_EQ(app.GlobalChapterOfVerse(31), 1);   // Genesis 2:1
    EXPECT_EQ(app.GlobalChapterOfVerse(1533), 50);  // Exodus 1:1, after Genesis' 50 chapters
    // A resource that does not exist gives null, which callers have to check for.
    void* missing = CReaderApp::CopyResourceBlock(0x74535452, 65000);  // 'tSTR'
    EXPECT_EQ(missing, nullptr);
    void* catalogue = CReaderApp::CopyResourceBlock(0x42444249, 7000);  // 'BDBI'
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(MemBlockSize(catalogue) % 88, 0u);  // whole Bible records
    // The block is a copy owned by the caller.
    MemBlockFree(catalogue);
}

}  // namespace
