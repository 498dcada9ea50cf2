// The verse formatter's styles under the display preferences, and taps on a laid-out
// passage resolved into the location record of each kind of link.
#include <cstring>

#include "PAL/drawing/UiServices.h"
#include "PAL/system/MemBlock.h"
#include "VerseFormatterFixture.h"
#include "content/references/LocationRecord.h"
#include "content/styles/StyleSheetManager.h"
#include "content/userdata/NotesDatabase.h"
#include "content/userdata/ReferencesDatabase.h"
#include "host/shell/Shell.h"

namespace {

// Checks the verse formatter from two sides: the style group it answers for a tag letter and the
// location record it makes of a tap. The style tests change formatterHost.prefs and compare
// StyleForLetter's answer with entries read from the style sheet. The tap tests lay out a chapter
// with ShowChapter, take an offset from the marker lists or the verse map, turn it into a point
// and pass that to LinkAt, whose record the test frees. Offsets belong to the latest layout, so
// modules and user notes are in place before ShowChapter runs. StripHiddenMarkup is run on bare
// strings under the same preferences.
std::string B52(u32 n)
{
    auto digit = [](u32 d) { return char(d < 26 ? 'a' + d : 'A' + (d - 26)); };
    // Three base-52 digits, highest first: a to z are 0 to 25, A to Z are 26 to 51. 2150 is 0 x
    // 2704 + 41 x 52 + 18 and gives "aPs"; from 140608 on the top digit wraps.
    return {digit(n / 2704 % 52), digit(n / 52 % 52), digit(n % 52)};
}

// Reads the answered bytes in place. The reference aliases the formatter's own answer, so a style
// that is to be kept is copied out as a TextStyle.
const VerseStyleGroup& Group(const u8* answer) { return *reinterpret_cast<const VerseStyleGroup*>(answer); }

}  // namespace

class VerseStylesTest : public VerseFormatterTest {
protected:
    void SetUp() override
    {
        VerseFormatterTest::SetUp();
        ASSERT_TRUE(OpenBible(Bible(0x41535642, {{1, 1, 1, "Text"}})));
        // With colours off the formatter strips them from its answer, and comparisons with the
        // plain sheet entries would no longer hold.
        formatterHost.prefs.applyColours = 1;
    }

    // Entry i of style sheet 1, converted.
    TextStyle Entry(u16 i)
    {
        u16 count = 0;
        const u8* styles = ui->StyleSheets()->GetStyles(1, 1, &count);
        EXPECT_LT(i, count);
        TextStyle style{};
        // EXPECT_LT lets the test run on, so the index is checked again here; an entry beyond the
        // sheet gives an all-zero style instead of a read past its end.
        if (styles && i < count)
            ConvertTextStyle(styles + i * sizeof(TextStyle), &style);
        return style;
    }
    // Compares raw bytes, so a field that should be absent must be zero as well. Expected styles
    // therefore start from braces or from a converted entry.
    static bool Same(const TextStyle& a, const TextStyle& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
};

TEST_F(VerseStylesTest, LettersTakeTheirSheetEntries)
{
    // Letters 'h', '0' and 'q' share entry 3 and are told apart by their font class alone: 2 for
    // 'h', 1 for the other two.
    struct Case {
        u8 letter;
        u16 entry;
        u16 fontClass;  // 0: left alone
        u16 runFlags;
    } cases[] = {
        {'c', 0, 0, 1}, {'s', 1, 0, 1}, {'n', 2, 0, 0}, {'h', 3, 2, 1}, {'i', 4, 0, 1},
        {'b', 5, 0, 1}, {'j', 6, 0, 1}, {'x', 7, 0, 0}, {'0', 3, 1, 1}, {'q', 3, 1, 1},
    };
    formatterHost.prefs.arrangeTextBy = kArrangeByVerses;
    for (const Case& c : cases) {
        // Starts at 0 for each case, so a class written for an earlier letter cannot pass for this
        // one's.
        u16 fontClass = 0;
        const VerseStyleGroup& group = Group(formatter.StyleForLetter(c.letter, &fontClass, 0));
        EXPECT_TRUE(Same(group.style, Entry(c.entry))) << c.letter;
        EXPECT_EQ(fontClass, c.fontClass) << c.letter;
        EXPECT_EQ(group.runFlags, c.runFlags) << c.letter;
        EXPECT_EQ(group.language, 0x454E) << c.letter;
    }
    // Synthesised word styles: only the character and font groups.
    u16 fontClass = 0;
    const TextStyle a = Group(formatter.StyleForLetter('a', &fontClass, 0)).style;
    EXPECT_EQ(a.characterGroupPresent, 1);
    EXPECT_EQ(a.fontGroupPresent, 1);
    EXPECT_EQ(a.fontFamily, 0);
    EXPECT_EQ(a.textColourPresent, 0);
    EXPECT_EQ(Group(formatter.StyleForLetter('o', &fontClass, 0)).style.fontFamily, 1);
    EXPECT_EQ(fontClass, 1);
}

TEST_F(VerseStylesTest, MarkersShowOrHideByThePreferences)
{
    // Letters 'r', 'f' and 'u' each get a case with only their own preference on and one with it
    // off while others are on, so reading the wrong preference fails. The Strong's setting has
    // three values: 1 shows 'm' and 'w', 0 shows 'z', and 2 hides 'm' and 'w' while 'x' stays
    // visible.
    struct Case {
        u8 letter;
        u8 crossReferences, footnotes, userNotes;
        u32 strongsNumbers;
        bool shown;
    } cases[] = {
        {'r', 1, 0, 0, 0, true},  {'r', 0, 1, 1, 0, false}, {'f', 0, 1, 0, 0, true}, {'f', 1, 0, 1, 0, false},
        {'u', 0, 0, 1, 0, true},  {'u', 1, 1, 0, 0, false}, {'m', 0, 0, 0, 1, true}, {'m', 0, 0, 0, 2, false},
        {'z', 0, 0, 0, 0, true},  {'z', 0, 0, 0, 1, false}, {'w', 0, 0, 0, 1, true}, {'w', 0, 0, 0, 0, false},
        {'w', 0, 0, 0, 2, false}, {'x', 0, 0, 0, 2, true},  {'l', 1, 1, 1, 0, false},
    };
    for (const Case& c : cases) {
        // All four preferences are set on each pass, so no case inherits one from the case before.
        formatterHost.prefs.showCrossReferences = c.crossReferences;
        formatterHost.prefs.showFootnotes = c.footnotes;
        formatterHost.prefs.markUserNotes = c.userNotes;
        formatterHost.prefs.strongsNumbers = c.strongsNumbers;
        u16 fontClass = 0;
        const VerseStyleGroup& group = Group(formatter.StyleForLetter(c.letter, &fontClass, 0));
        if (c.shown) {
            EXPECT_TRUE(Same(group.style, Entry(7))) << c.letter;
            EXPECT_EQ(group.runFlags, 0) << c.letter;
        } else {
            // A hidden marker loses its sheet entry altogether: apart from the hidden pair each
            // byte must be zero, and its run flags are 1 where a shown marker has 0.
            TextStyle hidden{};
            hidden.hiddenPresent = hidden.hidden = 1;
            EXPECT_TRUE(Same(group.style, hidden)) << c.letter;
            EXPECT_EQ(group.runFlags, 1) << c.letter;
        }
    }
}

TEST_F(VerseStylesTest, ParagraphsBoldAndColoursAdjustTheCopyNotTheCache)
{
    u16 fontClass = 0;
    formatterHost.prefs.arrangeTextBy = kArrangeByParagraphs;
    const TextStyle paragraphs = Group(formatter.StyleForLetter('v', &fontClass, 0)).style;
    EXPECT_EQ(paragraphs.lineFeedPresent, 1);
    EXPECT_EQ(paragraphs.lineFeedAsSpace, 1);
    formatterHost.prefs.arrangeTextBy = kArrangeByVerses;
    // The same letter again after the line-feed change: a match with the plain entry 3 shows that
    // the change was not written back to the cached style.
    EXPECT_TRUE(Same(Group(formatter.StyleForLetter('v', &fontClass, 0)).style, Entry(3)));

    formatterHost.prefs.boldFormatting = 1;
    formatterHost.prefs.applyColours = 0;
    // Made from the untouched sheet entry with the two style helpers, so the comparison covers the
    // whole style and not just the bold and colour fields.
    TextStyle expected = Entry(2);
    ForceBoldStyle(&expected);
    StripStyleColours(&expected);
    EXPECT_TRUE(Same(Group(formatter.StyleForLetter('n', &fontClass, 0)).style, expected));
    // The base style stays as the sheet has it.
    EXPECT_TRUE(Same(Group(formatter.StyleForLetter('0', &fontClass, 0)).style, Entry(3)));
}

class VerseTapTest : public VerseFormatterTest {
protected:
    // 2150, which B52 writes as "aPs". The tap's record must return this full product, not 430.
    static constexpr u32 kStrongs = 430 * 5;

    void SetUp() override
    {
        VerseFormatterTest::SetUp();
        BibleModuleInput input =
            Bible(0x41535642, {{1, 1, 1, "$@C_In the beginning God $@Z" + B52(kStrongs) + " created $@Faac the heaven."},
                               {1, 1, 2, "And the earth was without form, and void."}});
        // The tag "$@Faac" in verse 1 carries "aac", which is 2 in base 52, so it needs a third
        // footnote. An index other than 0 also shows that the record's value really comes from the
        // tag.
        input.footnotes = {ByteString{'x'}, ByteString{'y'}, ByteString{'z'}};
        input.hasStrongs = true;
        ASSERT_TRUE(OpenBible(input));
        formatterHost.prefs.markUserNotes = 1;
    }

    // Lays out Genesis 1 and returns the record of a tap on the word at the offset.
    LocationRecord* TapAt(u16 offset)
    {
        // PointAt also scrolls the word's line to the top, so the point fits the view only as it
        // stands now; LinkAt has to follow directly.
        const u32 point = PointAt(offset);
        EXPECT_NE(point, 0u) << "no word at " << offset;
        u32 p = point;
        // A missing word has already been reported and gives null, which callers stop on with
        // ASSERT_NE. A record that is returned belongs to the caller, who releases it with
        // LocationRecord::Free.
        return point ? formatter.LinkAt(view.get(), &p) : nullptr;
    }
    void ShowChapter()
    {
        // A test may show a second chapter; clearing first makes the counts it then asserts those
        // of the new chapter alone.
        formatter.ClearRecords();
        LayOut(formatter.BuildChapterText(V(1, 1, 1)));
    }
};

TEST_F(VerseTapTest, EachKindOfMarkerBecomesItsLocationRecord)
{
    // The notes database is a single shared instance, so it is closed again at the end of the test
    // to keep this note out of later ones.
    CNotesDatabase& notes = CNotesDatabase::Instance();
    ASSERT_TRUE(notes.Open(kReaderCreator, kNotesDbType, kNotesDbName));
    const u16 second = V(1, 1, 2);
    NoteRecord* note = CNotesDatabase::BuildRecord(&second, 0, "mine");
    ASSERT_NE(notes.AddNote(note), 0xFFFF);
    // The built record still belongs to the test after AddNote and is freed here.
    MemBlockFree(note);
    CompanionModuleInput companion;
    companion.entries = {Marker(1, 1, 2, 8, V(1, 1, 1))};
    ASSERT_TRUE(OpenCompanion(companion));
    ShowChapter();

    ASSERT_EQ(formatter.FootnoteMarkers().Count(), 1u);
    ASSERT_EQ(formatter.StrongsNumbers().Count(), 1u);
    ASSERT_EQ(formatter.ReferenceMarkers().Count(), 1u);
    ASSERT_EQ(formatter.NoteMarks().Count(), 1u);
    // The 2 or 3 added to a marker's position steps into its own text, while blockEnd + 1 falls in
    // the plain words of verse 2 and gives the verse itself, without data. Footnotes carry their
    // index as value; notes and Strong's numbers carry their verse.
    struct Case {
        u16 offset;
        u16 kind;
        u16 value;
        u16 dataLength;
    } cases[] = {
        {static_cast<u16>(formatter.FootnoteMarkers()[0].textPos + 2), 4, 2, 8},
        {static_cast<u16>(formatter.NoteMarks()[0].textPos + 2), 19, second, 8},
        {static_cast<u16>(formatter.ReferenceMarkers()[0].textPos + 3), 5, 0, 8},
        {static_cast<u16>(formatter.StrongsNumbers()[0].textPos + 3), 7, V(1, 1, 1), 12},
        {static_cast<u16>(formatter.VerseMap()[1].blockEnd + 1), 2, second, 0},
    };
    for (const Case& c : cases) {
        LocationRecord* record = TapAt(c.offset);
        ASSERT_NE(record, nullptr) << c.offset;
        EXPECT_EQ(record->Kind(), c.kind) << c.offset;
        EXPECT_EQ(record->Value(), c.value) << c.offset;
        EXPECT_EQ(record->DataLength(), c.dataLength) << c.offset;
        EXPECT_STREQ(record->Text(), "");
        if (c.kind == 7) {
            u32 code;
            // The code occupies the first four of the 12 data bytes. It is copied out because the
            // data is a plain byte pointer with no promise of alignment.
            std::memcpy(&code, record->Data(), 4);
            EXPECT_EQ(code, kStrongs);
        }
        LocationRecord::Free(record);
    }
    notes.Close();
}

TEST_F(VerseTapTest, LinksApplicationReferencesAndWordLookups)
{
    // Invisible links of a companion are taken at the end of the word before them.
    CompanionModuleInput companion;
    companion.linkMode = 1;
    companion.entries = {Marker(1, 1, 2, 3, V(1, 1, 1))};
    ASSERT_TRUE(OpenCompanion(companion));
    ShowChapter();
    ASSERT_EQ(formatter.Links().Count(), 1u);
    const u16 linkAt = formatter.Links()[0].textPos;
    // The marker sits at position 3, right behind "And", so three back from the link is the word's
    // first letter.
    LocationRecord* link = TapAt(static_cast<u16>(linkAt - 3));  // on "And"
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Kind(), 18);
    EXPECT_EQ(link->DataLength(), 12);
    EXPECT_EQ(link->Data()[0], 0);  // list number 0, low byte first
    LocationRecord::Free(link);

    // The application's own cross references give kind 6.
    source.Close(true);
    // This Bible is given no companion, so the marker expected below comes from the module opened
    // next.
    ASSERT_TRUE(OpenBible(Bible(0x41535642, {{1, 1, 1, "In the beginning."}})));
    CompanionModuleInput tsk;
    tsk.entries = {Marker(1, 1, 1, 0, V(1, 1, 1))};
    ASSERT_TRUE(OpenCrossReferences(tsk));
    ShowChapter();
    ASSERT_EQ(formatter.ReferenceMarkers().Count(), 1u);
    LocationRecord* reference = TapAt(static_cast<u16>(formatter.ReferenceMarkers()[0].textPos + 3));
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->Kind(), 6);
    LocationRecord::Free(reference);

    // Without an open dictionary a tap-and-hold resolves like a tap: the verse.
    formatterHost.dictionaries = 0;
    LocationRecord* verse = TapAt(static_cast<u16>(formatter.VerseMap()[0].blockEnd + 1));
    ASSERT_NE(verse, nullptr);
    EXPECT_EQ(verse->Kind(), 2);
    LocationRecord::Free(verse);
    // Below the text nothing is hit.
    u32 below = u32(5) | u32(300) << 16;
    EXPECT_EQ(formatter.LinkAt(view.get(), &below), nullptr);
}

TEST_F(VerseTapTest, NotesOfTheBookmarksAndHighlightsUnderTheTap)
{
    CReferencesDatabase marks;
    ASSERT_EQ(marks.Open(kReferencesDbType, kReaderCreator, kReferencesDbName), 1);
    CategoryHeader header = DefaultCategoryHeader();
    ASSERT_NE(marks.AddCategory("General", &header), kNoCategory);
    ASSERT_NE(marks.AddCategory("Marked", &header), kNoCategory);
    formatterHost.referencesDb = &marks;
    // Mode 0 lets a tap show notes; the test host starts in mode 1, where the other tap tests run.
    formatterHost.tapMode = 0;
    formatterHost.prefs.markUserNotes = 0;
    ShowChapter();
    const VerseMapEntry verse = formatter.VerseMap()[1];
    const u16 second = V(1, 1, 2);
    // Offsets count from the verse's tag: the range ends four bytes into the verse's text.
    const u16 textStart = static_cast<u16>(verse.blockEnd - verse.textPos);
    LocationRecord* bookmark = LocationRecord::Create(kLocationBiblePosition, second, 0, nullptr, "Mine\nfirst\nsecond");
    // Runs from the start of verse 1 to just behind "And " in verse 2. A tap at blockEnd + 1 is on
    // "And" and inside; one at blockEnd + 5 is on "the" and outside.
    const BookmarkRange range{V(1, 1, 1), 0, second, static_cast<u16>(textStart + 4)};
    LocationRecord* highlight = LocationRecord::Create(kLocationTextRange, 0, sizeof range, &range, "Range\nwide");
    ASSERT_NE(marks.AddItem(1, 1, bookmark, nullptr, false), kNoCategory);
    ASSERT_NE(marks.AddItem(1, 1, highlight, nullptr, false), kNoCategory);
    LocationRecord::Free(bookmark);
    LocationRecord::Free(highlight);

    // Within the range's part of verse 2 both notes show; behind it the bookmark's alone.
    LocationRecord* both = TapAt(static_cast<u16>(verse.blockEnd + 1));
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->Kind(), 23);
    EXPECT_EQ(both->Value(), second);
    EXPECT_EQ(both->DataLength(), 8);
    // A note's first line becomes its title between "$B" and "$<", and each line break turns into
    // "$\f". One more "$\f" separates the two notes, the bookmark's coming first.
    EXPECT_STREQ(both->Text(), "$BMine$<$\ffirst$\fsecond$\f$BRange$<$\fwide");
    LocationRecord::Free(both);
    LocationRecord* one = TapAt(static_cast<u16>(verse.blockEnd + 5));
    ASSERT_NE(one, nullptr);
    EXPECT_STREQ(one->Text(), "$BMine$<$\ffirst$\fsecond");
    LocationRecord::Free(one);
    // On the verse number no notes are found: the tap names the verse.
    LocationRecord* number = TapAt(static_cast<u16>(verse.textPos + 6));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->Kind(), 2);
    LocationRecord::Free(number);
    // In a tap mode that makes bookmarks, taps never show notes.
    formatterHost.tapMode = 1;
    LocationRecord* plain = TapAt(static_cast<u16>(verse.blockEnd + 1));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Kind(), 2);
    LocationRecord::Free(plain);
    // The host outlives the local database, so its pointer is taken back before that is closed and
    // destroyed.
    formatterHost.referencesDb = nullptr;
    marks.Close();
}

TEST(StripHiddenMarkupTest, CodesAndTheRunsOfHiddenMarkersGo)
{
    // StripHiddenMarkup takes no host argument; the preferences reach it through this living
    // object, which is why it is created but not passed.
    VerseTestHost host;
    struct Case {
        const char* text;
        u8 crossReferences, footnotes;
        u32 strongsNumbers;
        const char* expected;
    } cases[] = {
        {"In $#\x01\x02the $n2word", 1, 1, 0, "In the 2word"},
        {"a $r(1)$\xc8 b", 1, 0, 0, "a (1) b"},
        {"a $r(1)$\xc8 b", 0, 0, 0, "a  b"},
        {"a $f[$i1$\xc8]$\xc8 b", 0, 0, 0, "a  b"},     // nested runs close in turn
        {"a $f[1]$<$\xc8 b", 0, 0, 0, "a  b"},          // "$<" closes nothing
        {"God $z{H430}$\xc8$w{}$\xc8 made", 0, 0, 1, "God {} made"},
        {"God $z{H430}$\xc8$w{}$\xc8 made", 0, 0, 0, "God {H430} made"},
        {"God $m (H430) $\xc8 made", 0, 0, 2, "God  made"},
        {"cut $f[1", 0, 0, 0, "cut "},
    };
    for (const Case& c : cases) {
        host.prefs.showCrossReferences = c.crossReferences;
        host.prefs.showFootnotes = c.footnotes;
        host.prefs.strongsNumbers = c.strongsNumbers;
        std::string text(c.text);
        // The text is rewritten in place, so it is a copy with a terminator of its own. The length
        // passed leaves that out, and c_str() then reads up to the end of the shortened text. In
        // the last case a run that is never closed is dropped to the end.
        text.push_back('\0');
        StripHiddenMarkup(reinterpret_cast<u8*>(text.data()), static_cast<u16>(text.size() - 1));
        EXPECT_STREQ(text.c_str(), c.expected) << c.text;
    }
}

namespace {

// Answers each press as a hold, so that a test need not wait for a real one.
DWORD HeldGesture(const SHRGINFO&) { return GN_CONTEXTMENU; }

}  // namespace

TEST_F(VerseTapTest, AHeldWordIsLookedUpWhileADictionaryIsOpen)
{
    ShowChapter();
    host::shell::SetGestureHookForTesting(HeldGesture);
    formatterHost.dictionaries = 1;
    // "beginning" of Genesis 1:1, with the words after it up to the word-lookup setting.
    const u16 at = static_cast<u16>(formatter.VerseMap()[0].blockEnd + 8);
    LocationRecord* lookup = TapAt(at);
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->Kind(), 12);
    EXPECT_EQ(lookup->Value(), 0);
    EXPECT_STREQ(lookup->Text(), "");
    // Eight bytes of rectangle and three 16-bit fields come before the words, so a longer record
    // is needed before any of them may be read.
    ASSERT_GT(lookup->DataLength(), 8 + 6);
    // The hit rectangle, then the word block: u16 size, language, word count, the words.
    u16 words = 0;
    std::memcpy(&words, lookup->Data() + 8 + 4, 2);
    EXPECT_GE(words, 1);
    const char* text = reinterpret_cast<const char*>(lookup->Data() + 8 + 6);
    EXPECT_EQ(std::string(text).rfind("beginning", 0), 0u) << text;
    LocationRecord::Free(lookup);
    // Without a dictionary the same hold names the verse.
    formatterHost.dictionaries = 0;
    LocationRecord* verse = TapAt(at);
    ASSERT_NE(verse, nullptr);
    EXPECT_EQ(verse->Kind(), 2);
    LocationRecord::Free(verse);
    // The hook is not tied to this fixture; left in place, it would turn the taps of later tests
    // into holds.
    host::shell::SetGestureHookForTesting(nullptr);
}
