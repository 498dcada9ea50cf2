// The verse formatter's tags: verses in their four forms, the passages that hold them, the
// marker, heading, string, link and Strong's tags with what they record, the cross-reference
// markers of a companion and of the application's module, and reference lists.
#include "VerseFormatterFixture.h"

#include "PAL/system/MemBlock.h"
#include "content/references/PackedReference.h"
#include "content/userdata/NotesDatabase.h"
#include "content/userdata/ReferencesDatabase.h"

namespace {

// Three base-52 digits of n.
std::string B52(u32 n)
{
    // Digits 0 to 25 are the small letters and 26 to 51 the capitals, so 18 is "s" and 41 is "P".
    auto digit = [](u32 d) { return char(d < 26 ? 'a' + d : 'A' + (d - 26)); };
    // The highest digit comes first. For n = 2150 the digits are 0, 41 and 18, giving "aPs".
    // Values from 52 cubed (140608) up would wrap round.
    return {digit(n / 2704 % 52), digit(n / 52 % 52), digit(n % 52)};
}

// A Strong's tag carries five times the number it shows: 2150 here, which the Y and Z tags expand
// to H430.
constexpr u32 kH430 = 430 * 5;

// One three-byte unit of a reference list: the verse with its low byte first, then the kind. In
// these tests '-' opens a range, ';' goes on to another reference and 0 ends the list. The braces
// build the string from its characters, so zero bytes inside it survive.
std::string Unit(u16 verse, char kind) { return {char(verse & 0xFF), char(verse >> 8), kind}; }

}  // namespace

class VerseExpansionTest : public VerseFormatterTest {
protected:
    void SetUp() override
    {
        // The base class must run first: it makes the device folder and loads the catalogue that
        // Bible() and OpenBible() work with.
        VerseFormatterTest::SetUp();
        // The verses are picked for their edges: a chapter start with a heading tag, an empty
        // verse between others, a second chapter, and a last verse in book 43 from which
        // continuous reading has to wrap.
        BibleModuleInput input = Bible(0x41535642 /* ASVB: default markers */,
                                       {{1, 1, 1, "$@C_$@Saab In the beginning God$@Z" + B52(kH430) + " created."},
                                        {1, 1, 2, "And the$@Z" + B52(kH430) + " earth was without form."},
                                        {1, 1, 3, ""},
                                        {1, 2, 1, "$@C_Thus the heavens."},
                                        {43, 3, 16, "For God so loved the world"},
                                        {43, 21, 25, "The end."}});
        input.moduleStrings = {ByteString{'M', 'o', 'd'}};
        // Heading tags index this list in base 52, so "$@Saab" in the first verse is index 1, "The
        // Creation". "Zero" stands at index 0 to show up a wrong index.
        input.headings = {ByteString{'Z', 'e', 'r', 'o'}, ByteString{'T', 'h', 'e', ' ', 'C', 'r', 'e', 'a', 't', 'i', 'o', 'n'}};
        input.footnotes = {ByteString{'n', 'o', 't', 'e'}};
        input.introductions = {ByteString{'A', 'b', 'o', 'u', 't'}};
        input.hasStrongs = true;
        ASSERT_TRUE(OpenBible(input));
    }
};

TEST_F(VerseExpansionTest, VerseFormsDifferInPositionMarkHeadingAndFollowingVerse)
{
    const u16 first = V(1, 1, 1);
    // The verse tag is expanded one level: the Strong's tag stays as it is for a later expansion,
    // and "$\n" closes the verse.
    const std::string rest = " In the beginning God$@Z" + B52(kH430) + " created.$\n";
    // The heading tag that stood inside the verse text is moved in front of the verse number,
    // while "$@T" marks where the text proper begins.
    const std::string numbered = "$@Saab$n1\xa0$v$@T" + VerseLE(first) + rest;
    struct Case {
        char letter;
        std::string expected;
        bool mapped;
    } cases[] = {
        {'V', "$#" + VerseBE(first) + "$cGenesis 1$\f" + numbered, true},
        {'v', "$#" + VerseBE(first) + "$\f$cGenesis 1$\f" + numbered + "$@v" + VerseLE(V(1, 1, 2)), true},
        {'E', "$#" + VerseBE(first) + numbered, true},
        {'e', numbered, false},
    };
    for (const Case& c : cases) {
        formatter.ClearRecords();
        u16 consumed = 0;
        // The five bytes of "$@V.." stand before the tag, which is why the map must record
        // position 5. The tag itself takes 3 bytes, its letter and the two of the verse.
        EXPECT_EQ(Expand(std::string(1, c.letter) + VerseLE(first), "$@V..", &consumed), c.expected) << c.letter;
        EXPECT_EQ(consumed, 3) << c.letter;
        ASSERT_EQ(formatter.VerseMap().Count(), c.mapped ? 1u : 0u) << c.letter;
        if (c.mapped) {
            EXPECT_EQ(formatter.VerseMap()[0].textPos, 5) << c.letter;
            EXPECT_EQ(formatter.VerseMap()[0].verse, first) << c.letter;
        }
    }
}

TEST_F(VerseExpansionTest, EmptyAndMissingVersesAndTheWrapOfContinuousReading)
{
    const u16 empty = V(1, 1, 3);
    // An empty verse still gives its position mark, but no number and no text. The 'v' form must
    // also name the next verse, or continuous reading would stop here, and 'e', which has no mark,
    // has nothing left to give.
    EXPECT_EQ(Expand("V" + VerseLE(empty)), "$#" + VerseBE(empty));
    EXPECT_EQ(Expand("v" + VerseLE(empty)), "$#" + VerseBE(empty) + "$@v" + VerseLE(V(1, 1, 4)));
    EXPECT_EQ(Expand("e" + VerseLE(empty)), "<null>");
    // The last verse of the text goes on with its first.
    const std::string last = Expand("v" + VerseLE(V(43, 21, 25)));
    // The following-verse tag is 5 bytes long, "$@v" and two verse bytes, so the last 5 bytes are
    // all of it.
    EXPECT_EQ(last.substr(last.size() - 5), "$@v" + VerseLE(V(1, 1, 1)));

    // A Bible without the New Testament has no John.
    ASSERT_TRUE(OpenBible(Bible(0x41535642, {{1, 1, 1, "Only"}})));
    formatter.ClearRecords();
    EXPECT_EQ(Expand("V" + VerseLE(V(43, 3, 16))), "<null>");
    // A verse the text lacks must leave no entry in the map, since nothing of it is shown.
    EXPECT_EQ(formatter.VerseMap().Count(), 0u);
}

TEST_F(VerseExpansionTest, ChapterPassageAndTheEstimateOfTheTextToCome)
{
    void* chapter = formatter.BuildChapterText(V(1, 1, 2));
    ASSERT_NE(chapter, nullptr);
    const std::string text(static_cast<const char*>(chapter), MemBlockSize(chapter));
    MemBlockFree(chapter);
    // The chapter is built whole from its first verse although verse 2 was asked for: 31 tags of 5
    // bytes and the closing "$" and NUL, 157 bytes.
    ASSERT_EQ(text.size(), 31u * 5 + 2);
    EXPECT_EQ(text.substr(0, 10), "$@V" + VerseLE(V(1, 1, 1)) + "$@V" + VerseLE(V(1, 1, 2)));
    EXPECT_EQ(text.substr(text.size() - 7), "$@V" + VerseLE(V(1, 1, 31)) + std::string("$\0", 2));

    u16 estimate = 0xFFFF;
    const std::string verse = Expand("V" + VerseLE(V(1, 1, 2)), "", nullptr, &estimate);
    // Verses 2 to 31 are 30 verses, each reckoned as long as this one. The expansion is 54 bytes
    // here, so the estimate is 1620.
    EXPECT_EQ(estimate, 30 * verse.size());
    // An empty verse counts no progress.
    estimate = 0xFFFF;
    Expand("V" + VerseLE(V(1, 1, 3)), "", nullptr, &estimate);
    EXPECT_EQ(estimate, 0xFFFF);

    // Continuous markup starts as a single tag. The rest of the text grows from it, because each
    // 'v' expansion ends in the tag of the following verse.
    void* continuous = MakeContinuousVerseMarkup(V(1, 1, 2));
    EXPECT_EQ(std::string(static_cast<const char*>(continuous), MemBlockSize(continuous)),
              "$@v" + VerseLE(V(1, 1, 2)) + std::string("$\0", 2));
    MemBlockFree(continuous);
}

TEST_F(VerseExpansionTest, PassagesOfChapterIntroductionAndListUnits)
{
    // Builds the passage for a list of units and returns it as a string. The length comes from the
    // block, since verse bytes may be zero, and a refused passage reads "<null>".
    auto build = [&](const std::string& units) {
        const u8* cursor = reinterpret_cast<const u8*>(units.data());
        void* block = formatter.BuildPassageText(&cursor);
        std::string text = block ? std::string(static_cast<const char*>(block), MemBlockSize(block)) : "<null>";
        MemBlockFree(block);
        return text;
    };
    EXPECT_EQ(build(Unit(V(1, 2, 1), 'C')).substr(0, 5), "$@V" + VerseLE(V(1, 2, 1)));
    EXPECT_EQ(build(Unit(V(1, 1, 1), 'I')), std::string("About\0", 6));
    const std::string list = Unit(V(1, 1, 1), '-') + Unit(V(1, 1, 2), ';') + Unit(V(43, 3, 16), 0);
    // A list is not expanded yet: its units are copied unchanged behind one 'r' tag, which takes
    // them apart when it is expanded itself.
    EXPECT_EQ(build(list), "$@r" + list + std::string("$\0", 2));
    // A range that runs backwards is refused rather than handed to the list walk.
    EXPECT_EQ(build(Unit(V(1, 1, 2), '-') + Unit(V(1, 1, 1), 0)), "<null>");
}

TEST_F(VerseExpansionTest, ReferenceListsStartAtTheFirstReferenceTheTextHas)
{
    ASSERT_TRUE(OpenBible(Bible(0x41535642, {{1, 1, 1, "One"}, {1, 1, 2, "Two"}})));
    const std::string genesis = Unit(V(1, 1, 1), '-') + Unit(V(1, 1, 2), 0);
    const u8* cursor = reinterpret_cast<const u8*>(genesis.data());
    // The expected title comes from the same reference formatter and book table, so the test does
    // not depend on how a range is worded.
    char* title = references.FormatReference(source.BookTable(), &cursor, true);
    ASSERT_NE(title, nullptr);
    const std::string shown(title, MemBlockSize(title));
    MemBlockFree(title);

    u16 consumed = 0;
    const std::string skipped = Unit(V(43, 3, 16), ';') + genesis;
    // John is missing from this text, so its unit is passed over and the range after it supplies
    // the position mark, the title and the verses. The first verse uses 'e', which adds no second
    // mark, and the next one uses 'E'.
    EXPECT_EQ(Expand("r" + skipped + "$", "ab", &consumed),
              "$#" + VerseBE(V(1, 1, 1)) + "$c" + shown + "$\f$@e" + VerseLE(V(1, 1, 1)) + "$@E" + VerseLE(V(1, 1, 2)) +
                  "$\f");
    // The letter and three units of 3 bytes are used up, the skipped reference included.
    EXPECT_EQ(consumed, 1 + 9);
    ASSERT_EQ(formatter.VerseMap().Count(), 1u);
    EXPECT_EQ(formatter.VerseMap()[0].textPos, 2);

    // With references left the expansion ends in the tag that takes them up.
    const std::string two = Unit(V(1, 1, 2), ';') + Unit(V(1, 1, 1), 0);
    const std::string first = Expand("r" + two + "$", "", &consumed);
    EXPECT_EQ(first.substr(first.size() - 5), "$\f$@r");
    // Just the letter and the first unit are consumed. The second unit stays in the text right
    // behind the new "$@r", which reads it as its own list.
    EXPECT_EQ(consumed, 4);
    EXPECT_EQ(Expand("r" + Unit(V(43, 3, 16), 0) + "$"), "<null>");
}

TEST_F(VerseExpansionTest, FootnoteAndCrossReferenceMarkersByBibleType)
{
    struct Case {
        u32 type;
        const char* footnotes[2];
        const char* references[2];
    } cases[] = {
        {0x4E455442, {"$F*$<", "$F*$<"}, {"$F*$<", "$F*$<"}},              // NETB
        {0x4B4A5642, {"$F[1]$<", "$F[2]$<"}, {"$F*$<", "$F*$<"}},          // KJVB
        {0x57454242, {"$Fa$<", "$Fb$<"}, {"$F<1>$<", "$F<2>$<"}},          // WEBB
        {0x41535642, {"$F[1]$<", "$F[2]$<"}, {"$F<1>$<", "$F<2>$<"}},      // any other
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenBible(Bible(c.type, {{1, 1, 1, "Text"}})));
        formatter.ClearRecords();
        for (int i = 0; i < 2; ++i) {
            // Markers show a running count and not the number in their tag: 7 and 8 appear as 1
            // and 2, and 9 given twice still counts on. The tag's number is kept in the record.
            EXPECT_EQ(Expand("F" + B52(7 + i), "abc"), c.footnotes[i]) << std::hex << c.type;
            EXPECT_EQ(Expand("G" + B52(9), "abcd"), c.references[i]) << std::hex << c.type;
        }
        ASSERT_EQ(formatter.FootnoteMarkers().Count(), 4u);
        // Footnotes and cross-references share this list in the order they were expanded: 7, 9, 8,
        // 9. Index 2 is therefore the second footnote, at position 3 and with value 8.
        const MarkerRecord& marker = formatter.FootnoteMarkers()[2];
        EXPECT_EQ(marker.textPos, 3);
        // The recorded length leaves out the closing "$<": "$F[2]$<" has 7 bytes and records 5.
        EXPECT_EQ(marker.length, std::string(c.footnotes[1]).size() - 2);
        EXPECT_EQ(marker.value, 8);
    }
    // Lettered footnotes start again at "a" after "z"; each pane counts from 1 after a clear.
    ASSERT_TRUE(OpenBible(Bible(0x57454242, {{1, 1, 1, "Text"}})));
    formatter.ClearRecords();
    std::string last;
    // Expansions 0 to 25 use up the letters "a" to "z", so the 27th is the first to start again.
    for (int i = 0; i < 27; ++i)
        last = Expand("F" + B52(i));
    EXPECT_EQ(last, "$Fa$<");
    formatter.ClearRecords();
    EXPECT_EQ(Expand("G" + B52(0)), "$F<1>$<");
}

TEST_F(VerseExpansionTest, SmallTagsAndWhatTheyRecord)
{
    u16 consumed = 0;
    struct Case {
        std::string tag;
        std::string before;
        std::string expected;
        u16 consumed;
    } cases[] = {
        {"C" + B52(0), "", "$cMod$\f", 4},
        {"S" + B52(1), "xx", "$\f$SThe Creation$<$\f", 4},
        {"S" + B52(1), "$\f", "$SThe Creation$<$\f", 4},
        {"I" + B52(0), "", std::string("About\0", 6), 4},
        {"fabc1 a]rest", "", "$F1 a]$<", 8},
        {"fabc no end", "", "<null>", 4},
        {"Y" + B52(kH430), "", "$M (H430) $<", 4},
        {"Y" + B52(0), "", "$M * $<", 4},
        {"Z" + B52(kH430), "", "$Z{H430}$<$W{}$<", 4},
        {"R\x05\x01\x00\x07", "", "$R(1)$<", 5},
        {"R\x06\x00\x00\x00", "", "$R(2)$<", 5},
        {"X\x01\x02\x03\x04", "", "", 5},
        {"Qabc", "", "<null>", 0},
    };
    // The records are not cleared between rows, so the counts checked after the loop are sums over
    // the whole table. A heading adds its leading "$\f" only if the text before does not already
    // end in one, and an unknown letter gives null and consumes nothing.
    for (const Case& c : cases) {
        consumed = 0;
        EXPECT_EQ(Expand(c.tag, c.before, &consumed), c.expected) << c.tag;
        EXPECT_EQ(consumed, c.consumed) << c.tag;
    }
    ASSERT_EQ(formatter.FootnoteMarkers().Count(), 1u);
    EXPECT_EQ(formatter.FootnoteMarkers()[0].length, 6);
    ASSERT_EQ(formatter.ReferenceMarkers().Count(), 2u);
    EXPECT_EQ(formatter.ReferenceMarkers()[0].value, 0x0105);
    // "$R(1)$<" without its closing "$<" is 5 bytes. The value is the tag's first two bytes, low
    // byte first: 05 01 is 0x0105.
    EXPECT_EQ(formatter.ReferenceMarkers()[0].length, 5);
    ASSERT_EQ(formatter.Links().Count(), 1u);
    // A link tag shows nothing, so its expansion is an empty block and not null, yet it records an
    // area of length 1. Its four bytes are read low byte first.
    EXPECT_EQ(formatter.Links()[0].length, 1);
    EXPECT_EQ(formatter.Links()[0].value, 0x04030201u);
    // The Strong's mark records its number; the zero mark records nothing; the Z tag records
    // the number itself in mode 0.
    ASSERT_EQ(formatter.StrongsNumbers().Count(), 2u);
    EXPECT_EQ(formatter.StrongsNumbers()[0].length, std::string("$M (H430) $<").size() - 3);
    EXPECT_EQ(formatter.StrongsNumbers()[0].value, kH430);
    EXPECT_EQ(formatter.StrongsNumbers()[1].textPos, 0);
    // Six is the length of "{H430}", the number with its braces.
    EXPECT_EQ(formatter.StrongsNumbers()[1].length, 4 + 2);
}

TEST_F(VerseExpansionTest, StrongsWordTapAreaFollowsTheMode)
{
    formatterHost.prefs.strongsNumbers = kStrongsMarksOnly;
    EXPECT_EQ(Expand("Z" + B52(kH430), "0123456789"), "$Z{H430}$<$W{}$<");
    ASSERT_EQ(formatter.StrongsNumbers().Count(), 1u);
    // Now the word part is recorded: 10 bytes stand before the tag, "$Z" and "$<" take 4 and
    // "{H430}" takes 6, so "$W" begins at 20. The length 2 is that of "{}".
    EXPECT_EQ(formatter.StrongsNumbers()[0].textPos, 10 + 4 + 6);
    EXPECT_EQ(formatter.StrongsNumbers()[0].length, 2);
}

TEST_F(VerseExpansionTest, NoteMarksOfChapterVersesMoveWithTheHeadingBeforeThem)
{
    CNotesDatabase& notes = CNotesDatabase::Instance();
    ASSERT_TRUE(notes.Open(kReaderCreator, kNotesDbType, kNotesDbName));
    const u16 verse = V(1, 1, 1);
    NoteRecord* note = CNotesDatabase::BuildRecord(&verse, 0, "mine");
    ASSERT_NE(notes.AddNote(note), 0xFFFF);
    MemBlockFree(note);

    // The preference must be set before the verse is expanded, as the mark is written and recorded
    // during the expansion.
    formatterHost.prefs.markUserNotes = 1;
    const std::string shown = Expand("V" + VerseLE(verse), "0123456789");
    const std::size_t mark = shown.find("$U*$<");
    ASSERT_NE(mark, std::string::npos);
    // The mark follows straight after the verse number: the 9 bytes before it are the 6 of the
    // heading tag and the 3 of "$n1".
    EXPECT_EQ(shown.substr(mark - 9, 9), "$@Saab$n1");
    ASSERT_EQ(formatter.NoteMarks().Count(), 1u);
    EXPECT_EQ(formatter.NoteMarks()[0].textPos, 10 + mark);
    EXPECT_EQ(formatter.NoteMarks()[0].value, verse);
    // Only chapter verses carry the mark.
    EXPECT_EQ(Expand("E" + VerseLE(verse)).find("$U"), std::string::npos);

    // The heading tag in front of the mark grows from 6 bytes to its expansion.
    const u16 headingAt = static_cast<u16>(10 + shown.find("$@Saab"));
    // The spaces put the heading tag at the position it had in the view. It starts at 27 and grows
    // from 6 to 20 bytes, so the mark behind it moves from 36 to 50.
    const std::string heading = Expand("S" + B52(1), std::string(headingAt, ' '));
    EXPECT_EQ(formatter.NoteMarks()[0].textPos, 10 + mark + heading.size() - 6);
    // The notes database is reached through Instance() and is not closed by the fixture's
    // TearDown, so the test closes it itself.
    notes.Close();
}

TEST_F(VerseExpansionTest, ModuleTextCannotCarryTheFormattersOwnTags)
{
    ASSERT_TRUE(OpenBible(Bible(0x41535642, {{1, 1, 1, "Bad $@r\x01\x02 and $@V\x01 end"}})));
    const std::string out = Expand("V" + VerseLE(V(1, 1, 1)));
    // The "$@" is taken out and the rest stays as plain text. Left in, it would be expanded as a
    // tag in the next pass.
    EXPECT_NE(out.find("Bad r\x01\x02 and V\x01 end$\n"), std::string::npos) << out;
}

TEST_F(VerseExpansionTest, CompanionMarkersStandInTheTextAtTheirPositions)
{
    // Positions count the verse text without its Strong's tags.
    CompanionModuleInput companion;
    // The entries are given out of order. In the text they stand by position and are numbered 0,
    // 1, 2: position 3 is after "And", 7 is after " the" and behind the Strong's tag there, and
    // 500 lies past the end and falls to the end of the verse.
    companion.entries = {Marker(1, 1, 2, 7, V(1, 1, 1)), Marker(1, 1, 2, 3, V(1, 1, 3)),
                         Marker(1, 1, 2, 500, V(1, 1, 1))};
    ASSERT_TRUE(OpenCompanion(companion));
    const u16 verse = V(1, 1, 2);
    const std::string strongs = "$@Z" + B52(kH430);
    auto marker = [](char kind, u16 number) { return std::string("$@") + kind + VerseLE(number) + std::string(2, '\0'); };
    EXPECT_EQ(Expand("V" + VerseLE(verse)), "$#" + VerseBE(verse) + "$n2\xa0$v$@T" + VerseLE(verse) + "And" +
                                               marker('R', 0) + " the" + strongs + marker('R', 1) +
                                               " earth was without form." + marker('R', 2) + "$\n");

    companion.linkMode = 1;
    ASSERT_TRUE(OpenCompanion(companion));
    // In link mode the same positions carry 'X' tags in place of 'R' tags.
    const std::string links = Expand("V" + VerseLE(verse));
    EXPECT_NE(links.find("And" + marker('X', 0) + " the"), std::string::npos);
    EXPECT_EQ(links.find("$@R"), std::string::npos);
}

TEST_F(VerseExpansionTest, ApplicationCrossReferencesStandInABlockBeforeTheText)
{
    CompanionModuleInput tsk;
    tsk.entries = {Marker(1, 1, 2, 3, V(1, 1, 1)), Marker(1, 1, 2, 9, V(1, 1, 3))};
    ASSERT_TRUE(OpenCrossReferences(tsk));
    const u16 verse = V(1, 1, 2);
    const std::string block = "$@R" + VerseLE(0) + std::string(2, '\0') + "$@R" + VerseLE(1) + std::string(2, '\0');
    // Positions 3 and 9 are not used here: the markers go between "$@A" and "$@T", and the verse
    // text after them stays unbroken.
    EXPECT_EQ(Expand("V" + VerseLE(verse)), "$#" + VerseBE(verse) + "$n2\xa0$v$@A" + VerseLE(verse) + block + "$@T" +
                                               VerseLE(verse) + "And the$@Z" + B52(kH430) +
                                               " earth was without form.$\n");
}

TEST_F(VerseExpansionTest, OffsetMappingsAcrossAnInsertedBlock)
{
    CompanionModuleInput tsk;
    tsk.entries = {Marker(1, 1, 2, 3, V(1, 1, 1))};
    ASSERT_TRUE(OpenCrossReferences(tsk));
    const u16 verse = V(1, 1, 2);
    // The verse's tag at 100, its block from 110 to 124 once the markers are expanded.
    Expand("V" + VerseLE(verse), std::string(100, ' '));
    Expand("A" + VerseLE(verse), std::string(110, ' '));
    Expand("T" + VerseLE(verse), std::string(124, ' '));
    struct Case {
        // Offsets count from the verse's start, so the block covers 10 to 24. Offsets below 10
        // stay, and from 10 on they gain its 14 bytes: 30 becomes 44.
        u16 stored, shown;
    } cases[] = {{5, 5}, {9, 9}, {10, 24}, {30, 44}};
    for (const Case& c : cases) {
        u16 offset = c.stored;
        formatter.TextToDisplayOffset(verse, &offset);
        EXPECT_EQ(offset, c.shown) << c.stored;
        formatter.DisplayToTextOffset(verse, &offset, false);
        EXPECT_EQ(offset, c.stored) << c.stored;
    }
    // Inside the block a shown offset maps to the block's start, less one when before.
    u16 inside = 15;
    // 15 lies inside the block, whose start is 10, and asking for the place before it gives 9.
    formatter.DisplayToTextOffset(verse, &inside, true);
    EXPECT_EQ(inside, 9);
    // Verses without a block, and texts read with a companion, are left alone.
    u16 other = 30;
    formatter.TextToDisplayOffset(V(1, 1, 1), &other);
    EXPECT_EQ(other, 30);
}

TEST_F(VerseExpansionTest, TheGreekEstherLettersItsChapterLabels)
{
    // Book 70 (zero-based) labels its chapter indexes 0 and 14 "A" and "10".
    ASSERT_TRUE(OpenBible(Bible(0x41535642, {{71, 1, 1, "$@C_First"}, {71, 15, 1, "$@C_Fifteenth"}})));
    // The first 4 bytes, "$#" and the verse, are skipped to reach the chapter title.
    EXPECT_EQ(Expand("V" + VerseLE(V(71, 1, 1))).substr(4, 20), "$cEsther (Greek) A$\f");
    EXPECT_EQ(Expand("V" + VerseLE(V(71, 15, 1))).substr(4, 21), "$cEsther (Greek) 10$\f");
}
