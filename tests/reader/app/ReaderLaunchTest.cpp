// The launch blocks of a start: each code with its byte count gives its product mode, the
// history item it leaves and the alerts it shows.
#include "ReaderAppFixture.h"

#include <cstring>
#include <fstream>
#include <functional>

#include "PAL/ApplicationLib/LaunchBlock.h"
#include "PAL/system/MemBlock.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/userdata/HistoryList.h"

namespace {

// Nonzero, so a sender that was carried through differs from the 0 other blocks pass.
constexpr u32 kExplorer = 0x5A454C65;  // 'ZELe'

// The references the blocks name; owned by the test, as the sender keeps its own.
struct Referents {
    u8* list = nullptr;          // a two-unit packed reference list
    LocationRecord* record = nullptr;
    char* word = nullptr;
    // Runs at the end of each round, also when the round leaves early by continue or a failed
    // ASSERT. A row fills at most one of the three, so the frees must accept null.
    ~Referents()
    {
        MemBlockFree(list);
        LocationRecord::Free(record);
        MemBlockFree(word);
    }
};

// Gives a finished block another byte count while the code its builder chose stays, and returns it
// so that a row can build and resize in one expression.
void* WithSize(void* block, u32 size)
{
    MemBlockSetSize(block, size);
    return block;
}

struct Case {
    const char* name;
    // The first two install the sibling programs 1 and 2; the third lists a concordance for the
    // Bible. They are separate because a missing program (alert 1009) and a missing concordance
    // (1007) end differently.
    bool vesk, toln, concordanceListed;
    // A function and not a ready block, because the block and what it points to must be made anew
    // in the row's own round, after the device is reset.
    std::function<void*(Referents&)> block;  // null: the start gets no block
    u32 mode;
    // Compared whole and in order, so an empty list demands that no alert was shown.
    std::vector<u16> alerts;
    // The history's newest item: none (nothing is shown outside the reader), the default
    // place of the Bible (the reader had nothing else to show), or what the block named.
    enum Newest { kNone, kDefault, kNamed } newest;
    // This and the two fields below are read only for kNamed; the zeros in the other rows are
    // fillers.
    u16 newestKind;
    u16 newestValue;
    u32 sender;
};

class ReaderLaunchTest : public ReaderAppFixture {};

TEST_F(ReaderLaunchTest, EachLaunchCodeAndByteCountGivesItsModeHistoryAndAlerts)
{
    // Genesis 1:1 is verse 0; verse 2 of it is 1.
    const Case cases[] = {
        {"no block", false, false, false, nullptr, kProductReader, {}, Case::kDefault, 0, 0, 0},
        {"show a verse", false, false, false, [](Referents&) { return NewVerseLaunchBlock(1, 1, 2, kExplorer); },
         kProductReader, {}, Case::kNamed, 11, 1, kExplorer},
        {"a verse counted from 0", false, false, false, [](Referents&) { return NewVerseLaunchBlock(1, 1, 0, 0); },
         kProductReader, {1008}, Case::kDefault, 0, 0, 0},
        {"a chapter beyond the book", false, false, false, [](Referents&) { return NewVerseLaunchBlock(1, 51, 1, 0); },
         kProductReader, {1008}, Case::kDefault, 0, 0, 0},
        {"a book beyond the Bible", false, false, false, [](Referents&) { return NewVerseLaunchBlock(67, 1, 1, 0); },
         kProductReader, {1008}, Case::kDefault, 0, 0, 0},
        {"a verse block of the wrong size", false, false, false,
         [](Referents&) { return WithSize(NewVerseLaunchBlock(1, 1, 1, 0), 10); }, kProductReader, {1008}, Case::kDefault, 0, 0, 0},
        {"show references", false, false, false,
         [](Referents& r) {
             // Two units of three bytes each, from 31 to 40. The history item is expected to take
             // its value from the first, 31.
             r.list = static_cast<u8*>(MemBlockNew(6));
             u8 first[3];
             WriteChapterUnit(first, 31);
             std::memcpy(r.list, first, 3);
             WriteEndUnit(r.list + 3, 40);
             return NewPointerLaunchBlock(launchGotoReference, r.list, kExplorer);
         },
         kProductReader, {}, Case::kNamed, 11, 31, kExplorer},
        {"references that are no list", false, false, false,
         [](Referents& r) {
             // Four bytes are not a whole number of three-byte units.
             r.list = static_cast<u8*>(MemBlockNew(4));
             return NewPointerLaunchBlock(launchGotoReference, r.list, kExplorer);
         },
         kProductReader, {1008}, Case::kDefault, 0, 0, 0},
        {"references without a list", false, false, false,
         [](Referents&) { return NewPointerLaunchBlock(launchGotoReference, nullptr, kExplorer); }, kProductReader,
         {1008}, Case::kDefault, 0, 0, 0},
        {"show a location", false, false, false,
         [](Referents& r) {
             u8 unit[3];
             WriteChapterUnit(unit, 62);
             // Kind 1 is expected to reach the history as it is, with value 62. The verse and
             // reference blocks give kind 11 instead, so the check of the stored tag and sender
             // passes this row by.
             r.record = LocationRecord::Create(1, 62, 3, unit, "");
             return NewPointerLaunchBlock(launchGotoLocation, r.record, 0);
         },
         kProductReader, {}, Case::kNamed, 1, 62, 0},
        {"a location that is no record", false, false, false,
         [](Referents& r) {
             // Held in the word member although it stands for a location: it is a plain block, to
             // be freed by MemBlockFree and not as a LocationRecord.
             r.word = static_cast<char*>(MemBlockNew(16));
             return NewPointerLaunchBlock(launchGotoLocation, r.word, 0);
         },
         kProductReader, {1008}, Case::kDefault, 0, 0, 0},
        {"an unknown code", false, false, false, [](Referents&) { return NewModeLaunchBlock(0x1234); },
         kProductReader, {1008}, Case::kDefault, 0, 0, 0},
        {"concordance mode", true, false, true, [](Referents&) { return NewModeLaunchBlock(launchConcordanceMode); },
         kProductConcordance, {}, Case::kNone, 0, 0, 0},
        {"concordance mode, no concordance for the Bible", true, false, false,
         [](Referents&) { return NewModeLaunchBlock(launchConcordanceMode); }, kProductConcordance, {1007}, Case::kNone, 0, 0, 0},
        {"concordance mode without its program", false, false, true,
         [](Referents&) { return NewModeLaunchBlock(launchConcordanceMode); }, kProductReader, {1009}, Case::kDefault, 0, 0, 0},
        {"a concordance mode block of the wrong size", true, false, true,
         [](Referents&) { return WithSize(NewModeLaunchBlock(launchConcordanceMode), 4); }, kProductReader, {1008},
         Case::kDefault, 0, 0, 0},
        {"look up a word", true, false, true,
         [](Referents& r) {
             r.word = CopyStringBlock("light");
             return NewWordLaunchBlock(r.word, 1, 0);
         },
         kProductConcordance, {}, Case::kNone, 0, 0, 0},
        {"a word block of a pointer block's size", true, false, true,
         [](Referents& r) {
             r.word = CopyStringBlock("light");
             // Program and concordance are both there, so the byte count alone causes the refusal:
             // the start falls back to the reader with 1008.
             return WithSize(NewWordLaunchBlock(r.word, 1, 0), kLaunchPointerBlockSize);
         },
         kProductReader, {1008}, Case::kDefault, 0, 0, 0},
        {"look up a word without the program", false, false, true,
         [](Referents& r) {
             r.word = CopyStringBlock("light");
             return NewWordLaunchBlock(r.word, 1, 0);
         },
         kProductReader, {1009}, Case::kDefault, 0, 0, 0},
        {"explorer mode", false, true, false, [](Referents&) { return NewModeLaunchBlock(launchExplorerMode); },
         kProductExplorer, {}, Case::kNone, 0, 0, 0},
        {"explorer mode without its program", false, false, false,
         [](Referents&) { return NewModeLaunchBlock(launchExplorerMode); }, kProductReader, {1028}, Case::kDefault, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round needs an empty history and no earlier alerts, since both are checked as a
        // whole. Everything the row installs must be in place before the start, which is when the
        // block is acted on.
        FreshDevice();
        InstallBible();
        StorePreferencesNamingBible();
        if (c.concordanceListed)
            ListConcordance();
        if (c.vesk)
            InstallSibling(1);
        if (c.toln)
            InstallSibling(2);
        // Declared before the start so that the block's references live until the round's checks
        // are done.
        Referents referents;
        CReaderMainApp& app = StartWithBlock(c.block ? c.block(referents) : nullptr);
        EXPECT_EQ(app.Mode(), c.mode);
        EXPECT_EQ(m_alerts, c.alerts);
        CHistoryList* history = app.GetReferencesDatabase()->GetHistory();
        const LocationRecord* newest = history->PreviousItem(nullptr);
        // Outside the reader the history must stay empty. The round ends here because the checks
        // below need an item.
        if (c.newest == Case::kNone) {
            EXPECT_EQ(newest, nullptr);
            continue;
        }
        ASSERT_NE(newest, nullptr);
        if (c.newest == Case::kDefault) {
            // The expected place comes from the application itself, so the row need not know the
            // first chapter's number. The caller owns the record and frees it.
            LocationRecord* place = app.MakeDefaultLocation();
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(LocationRecord::Compare(newest, place), 0);
            LocationRecord::Free(place);
            continue;
        }
        EXPECT_EQ(newest->Kind(), c.newestKind);
        EXPECT_EQ(newest->Value(), c.newestValue);
        EXPECT_EQ(app.LaunchSender(), c.sender);
        if (c.newestKind == 11) {
            // The item holds the place, padded to even length, then the launch's tag and sender.
            u16 length = newest->DataLength();
            u32 tag = 0;
            u32 sender = 0;
            // Tag and sender are the last eight bytes, found from the end because the place before
            // them varies in length. A six-byte place gives 14 bytes, with the tag at 6 and the
            // sender at 10; neither is a multiple of four, hence memcpy.
            std::memcpy(&tag, static_cast<const u8*>(newest->Data()) + length - 8, 4);
            std::memcpy(&sender, static_cast<const u8*>(newest->Data()) + length - 4, 4);
            EXPECT_EQ(tag, app.LaunchTag());
            EXPECT_EQ(sender, c.sender);
            EXPECT_EQ(length % 2, 0);
        }
    }
}

TEST_F(ReaderLaunchTest, TheCommandWordsChooseTheModeAndAPathSelectsABible)
{
    struct LineCase {
        const char* name;
        const char16_t* line;
        // Installs both sibling programs or neither.
        bool siblings;
        u32 mode;
        std::vector<u16> alerts;
        // 0 means no Bible is selected. In the path rows it also tells whether the database list
        // must hold one.
        u32 bibleAfter;
    } cases[] = {
        {"vesk", u"vesk", true, kProductConcordance, {}, kBibleType},
        {"vesk without its program", u"vesk", false, kProductReader, {1009}, kBibleType},
        {"toln", u"toln", true, kProductExplorer, {}, kBibleType},
        {"toln without its program", u"toln", false, kProductReader, {1028}, kBibleType},
        // The catalogue's companion of the Bible is not installed: it is left out, and no alert
        // stands over the Bible.
        {"a Bible file not yet listed", u"\\My Documents\\Orvane\\other.pdb", false, kProductReader, {},
         kBibleType},
        {"a file that is no database", u"\\My Documents\\Orvane\\notes.txt", false, kProductReader, {}, 0},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDevice();
        // A leading backslash marks a path; the other lines are command words.
        bool pathCase = c.line[0] == u'\\';
        if (pathCase) {
            // Both files are written in both path rows, and no preferences are stored, so a
            // selected Bible can only come from the command line.
            BibleModuleInput input = SmallBible();
            input.type = kBibleType;
            input.version = 125;
            WriteDatabase("other.pdb", Build(input, CompressorOptions{}));
            // The temporary stream closes at the end of the statement, so the file is complete
            // before the start.
            std::ofstream(MachinePath("notes.txt")) << "not a database";
        } else {
            // With the Bible stored and its concordance listed, the missing program is the only
            // thing left to raise an alert. Here the expected Bible comes from the preferences,
            // not from the line.
            InstallBible();
            StorePreferencesNamingBible();
            ListConcordance();
        }
        if (c.siblings) {
            InstallSibling(1);
            InstallSibling(2);
        }
        CReaderMainApp& app = StartWithCommandLine(c.line);
        EXPECT_EQ(app.Mode(), c.mode);
        EXPECT_EQ(m_alerts, c.alerts);
        EXPECT_EQ(app.Prefs().selection.bible, c.bibleAfter);
        if (pathCase) {
            // In the notes.txt row other.pdb is on the device too, yet must not be listed: only a
            // file the line names is taken in.
            EXPECT_EQ(app.GetDatabaseList()->FindByCreatorType(kReaderCreator, kBibleType), c.bibleAfter != 0);
            EXPECT_EQ(app.Prefs().selection.bibleCompanion, 0u) << "a companion the device lacks is chosen";
        }
    }
}

}  // namespace
