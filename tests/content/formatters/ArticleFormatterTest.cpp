// The article formatter over small dictionaries built by the module builder: articles laid out
// with their links and taps, the back link, hit lists over two dictionaries, phrases, the
// default text, malformed tags and the locale dates of kind 11.
#include <gtest/gtest.h>

#include <cstring>

#include "ArticleFormatterFixture.h"
#include "PAL/system/MemBlock.h"
#include "content/references/LocationRecord.h"
#include "host/shell/Shell.h"
#include "host/sys/Locale.h"

namespace {

// Type codes as AddDictionary packs them. The data of a dictionary link and the block that Find
// returns for a single hit both start with such a code.
constexpr u32 kEasd = 0x45415344;  // EASD
constexpr u32 kSmid = 0x534D4944;  // SMID

using textview_test::ShownWords;

// A copy of a tapped link's record, so that the checks can run after the record is freed. Kind 0
// stands for no link.
struct TapResult {
    u16 kind = 0;
    u16 value = 0;
    std::vector<u8> data;
};

// Takes ownership of the record: the data are copied first, then it is freed. A null record gives
// the empty result, so a missing link fails the kind check.
TapResult Take(LocationRecord* record)
{
    TapResult result;
    if (!record)
        return result;
    result.kind = record->Kind();
    result.value = record->Value();
    result.data.assign(record->Data(), record->Data() + record->DataLength());
    LocationRecord::Free(record);
    return result;
}

std::vector<u8> EntryData(u32 typeCode, u32 entry)
{
    std::vector<u8> data(8);
    std::memcpy(data.data(), &typeCode, 4);
    std::memcpy(data.data() + 4, &entry, 4);
    return data;
}

class ArticleTest : public ArticleFormatterTest {
protected:
    // Finds a point on the word at the offset and sends it to the formatter as a tap. PointAt
    // gives 0 when no word is there; the test then fails but goes on.
    TapResult TapAt(u16 offset)
    {
        u32 point = PointAt(offset);
        EXPECT_NE(point, 0u) << "no word at " << offset;
        return Take(articles.LinkAt(view.get(), &point));
    }
    // Finds the first match only, so a repeated word needs its own search. A word that is not
    // found comes back as 0xFFFF.
    u16 OffsetOf(const std::string& word) const
    {
        const std::string text = textview_test::TextOf(*view);
        const std::size_t at = text.find(word);
        EXPECT_NE(at, std::string::npos) << word;
        return static_cast<u16>(at);
    }
};

// Strings are numbered in key order, so the article of "grace" can name the headword "abide" as
// string 1. The same word is tapped with and without a chosen dictionary, because the choice
// changes the record.
TEST_F(ArticleTest, KindOneArticleShowsItsTitleWordAndSeeLinksAndTapsGiveTheirEntries)
{
    // "abide" has strings 1 and 2, "grace" strings 3 and 4.
    const std::string grace = "Favour as in $@W" + StringRef('a', 1) + " and $@Kx" + Base52(0, 6) +
                              StringRef('a', 0) + " or $@Lx" + Base52(0, 6) + StringRef('a', 1) + " end";
    ASSERT_TRUE(AddDictionary("Words", "EASD", 1, {{"abide", "to stay"}, {"grace", grace}}));
    articles.SetCurrentDictionary(0);
    Show(articles.GetArticleText(0, EntryOf(0, "grace")));
    // (The shown words keep only the spaces that begin a run of text.)
    EXPECT_EQ(ShownWords(*view), "Words|Favour as inabide andSee table orSee abide end");
    ASSERT_EQ(articles.WordLinks().Count(), 1u);
    // A word link's entry is the number of its string.
    EXPECT_EQ(articles.WordLinks()[0].entry, 1u);
    EXPECT_EQ(articles.WordLinks()[0].length, 5 + 2);
    ASSERT_EQ(articles.SeeLinks().Count(), 2u);
    // Four more than the word link's 7, since the link also takes in "See ".
    EXPECT_EQ(articles.SeeLinks()[0].length, 5 + 6);

    const u16 word = OffsetOf("abide");
    TapResult tap = TapAt(word);
    EXPECT_EQ(tap.kind, 13);
    EXPECT_EQ(tap.value, 0xFFFF);
    EXPECT_EQ(tap.data, EntryData(kEasd, 1));
    tap = TapAt(OffsetOf("table"));
    EXPECT_EQ(tap.kind, 17);
    EXPECT_EQ(tap.data, EntryData(kEasd, 0));
    // Without a chosen dictionary a kind-1 word link is only the tapped word.
    articles.SetCurrentDictionary(CArticleFormatter::kNoDictionary);
    tap = TapAt(word);
    EXPECT_EQ(tap.kind, 16);
    // The data are now a word block: six header bytes, then the word. The text starts at index 6,
    // so at least 7 bytes are needed.
    ASSERT_GE(tap.data.size(), 7u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&tap.data[6])), "abide");
}

TEST_F(ArticleTest, BackLinkIsHandedOutOnceAndTheTitleGivesWayToIt)
{
    ASSERT_TRUE(AddDictionary("Words", "EASD", 1, {{"abide", "to stay"}}));
    LocationRecord* back = LocationRecord::Create(kLocationBiblePosition, 77, 0, nullptr, "");
    articles.SetHeaderLink(back);
    // Freed at once, and the tap below still gives 77: the formatter does not lean on the caller's
    // record after SetHeaderLink.
    LocationRecord::Free(back);
    articles.SetCurrentDictionary(0);
    void* markup = articles.BuildArticleText(0, EntryOf(0, "abide"));
    ASSERT_NE(markup, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(markup), 7), "$U<<$<\xA0");
    Show(markup);
    EXPECT_EQ(ShownWords(*view), "<<\xA0to stay");
    ASSERT_EQ(articles.DictionaryRanges().Count(), 1u);
    // "$U<<$<" and the hard space take 7 bytes, so the article starts at 7; "to stay" is 7 bytes
    // long too.
    EXPECT_EQ(articles.DictionaryRanges()[0].textPos, 7);
    EXPECT_EQ(articles.DictionaryRanges()[0].length, 7);
    TapResult tap = TapAt(2);
    EXPECT_EQ(tap.kind, kLocationBiblePosition);
    EXPECT_EQ(tap.value, 77);
    u32 point = PointAt(2);
    EXPECT_EQ(articles.LinkAt(view.get(), &point), nullptr);
}

// Matching ignores case but wants the whole word: "grace" lists "grace" and "Grace" and leaves out
// "gracious" and "graceful". The header link set here does not replace the headings, as it does
// for an article.
TEST_F(ArticleTest, HitListOverTwoDictionariesAndAPickMakesItsDictionaryCurrent)
{
    ASSERT_TRUE(AddDictionary("First", "EASD", 1, {{"grace", "favour"}, {"Grace", "a name"}, {"gracious", "kind"}}));
    ASSERT_TRUE(AddDictionary("Second", "SMID", 2, {{"grace", "unmerited favour"}, {"graceful", "elegant"}}));
    LocationRecord* back = LocationRecord::Create(kLocationBiblePosition, 5, 0, nullptr, "");
    articles.SetHeaderLink(back);
    LocationRecord::Free(back);
    // A pointer value that is not null, so the check after the call proves that a list of several
    // hits writes null to it.
    u32* single = reinterpret_cast<u32*>(1);
    void* markup = Find("grace", &single);
    EXPECT_EQ(single, nullptr);
    ASSERT_NE(markup, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(markup), MemBlockSize(markup) - 1),
              "$CFirst$<$\fgrace$\fGrace$\f$CSecond$<$\fgrace$");
    ASSERT_EQ(articles.Hits().Count(), 3u);
    // "$CFirst$<" takes 9 bytes, so the first hit starts at 9. Its length counts the two bytes of
    // "$\f" and the five letters.
    EXPECT_EQ(articles.Hits()[0].textPos, 9);
    EXPECT_EQ(articles.Hits()[0].length, 5 + 2);
    EXPECT_EQ(HeadwordOf(0, articles.Hits()[1].entry), "Grace");
    EXPECT_EQ(articles.Hits()[2].entry, EntryOf(1, "grace"));
    ASSERT_EQ(articles.DictionaryRanges().Count(), 2u);
    EXPECT_EQ(articles.DictionaryRanges()[1].dictionary, 1);
    Show(markup);
    EXPECT_EQ(ShownWords(*view), "First|grace|Grace|Second|grace");
    const u16 second = static_cast<u16>(textview_test::TextOf(*view).rfind("grace"));
    TapResult tap = TapAt(second);
    EXPECT_EQ(tap.kind, 26);
    EXPECT_EQ(tap.data, EntryData(kSmid, EntryOf(1, "grace")));
    // Nothing here calls SetCurrentDictionary; the tap itself moved the choice to the second
    // dictionary.
    EXPECT_EQ(articles.CurrentDictionary(), 1);
}

// One hit in all the open dictionaries returns the article in place of a list, and single receives
// a block of two numbers, type code and entry, which the caller frees. No hit is recorded, for
// there is no list to tap.
TEST_F(ArticleTest, SingleHitOpensItsArticleAndMissingWordsSayNotFound)
{
    ASSERT_TRUE(AddDictionary("First", "EASD", 1, {{"grace", "favour"}, {"gracious", "kind"}}));
    ASSERT_TRUE(AddDictionary("Second", "SMID", 2, {{"law", "rule"}}));
    u32* single = nullptr;
    EXPECT_EQ(TextOfBlock(Find("gracious", &single)), "$CFirst$<$\fkind$");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single[0], kEasd);
    EXPECT_EQ(single[1], EntryOf(0, "gracious"));
    MemBlockFree(single);
    EXPECT_EQ(articles.Hits().Count(), 0u);
    EXPECT_EQ(TextOfBlock(Find("law", &single)), "$CSecond$<$\frule$");
    MemBlockFree(single);
    EXPECT_EQ(TextOfBlock(Find("mercy", &single)), "Word/Phrase not found.");
    // single still held the address of the block freed above, so the null here was written by the
    // call.
    EXPECT_EQ(single, nullptr);
    EXPECT_EQ(TextOfBlock(Find("", &single)), "Word/Phrase not found.");
    // Word lists take the words of their own language only.
    EXPECT_EQ(TextOfBlock(Find("law", &single, 0x4445)), "Word/Phrase not found.");
}

// "holy" and "holy spirit" both begin the phrase and are listed, while "holiness" is another word.
// The space inside a listed headword becomes a hard space (0xA0), which counts as one byte of the
// hit's length.
TEST_F(ArticleTest, PhraseListsItsOneAndTwoWordKeysUnderOneHeading)
{
    ASSERT_TRUE(AddDictionary("Words", "EASD", 1,
                              {{"holy", "sacred"}, {"holy spirit", "the spirit"}, {"holiness", "being holy"}}));
    u32* single = nullptr;
    EXPECT_EQ(TextOfBlock(Find("holy spirit came", &single)), "$CWords$<$\fholy$\fholy\xA0spirit$");
    EXPECT_EQ(single, nullptr);
    ASSERT_EQ(articles.Hits().Count(), 2u);
    EXPECT_EQ(articles.Hits()[1].length, 11 + 2);
}

// While no dictionary is chosen, kind 2 gives the prompt and kind 12 gives its article. Once
// dictionary 0 is chosen, the same kind 2 entry gives its article too.
TEST_F(ArticleTest, DefaultTextForKindsTwoToElevenWithoutAChosenDictionary)
{
    ASSERT_TRUE(AddDictionary("Terms", "SMID", 2, {{"law", "rule"}}));
    ASSERT_TRUE(AddDictionary("Names", "EASD", 12, {{"abel", "a son"}}));
    const u32 law = EntryOf(0, "law");
    EXPECT_EQ(TextOfBlock(articles.GetArticleText(0, law)), "$aSelect item from list to view article");
    EXPECT_EQ(TextOfBlock(articles.GetArticleText(1, EntryOf(1, "abel"))), "$CNames$<$\fa son$");
    articles.SetCurrentDictionary(0);
    EXPECT_EQ(TextOfBlock(articles.GetArticleText(0, law)), "$CTerms$<$\frule$");
    // A dictionary index outside the open list has kind 0: no article.
    EXPECT_EQ(articles.GetArticleText(2, 0), nullptr);
    EXPECT_EQ(articles.KindOfDictionary(2), 0);
}

TEST_F(ArticleTest, TagsExpandByKindAndMalformedTagsGiveNothing)
{
    // The order of these calls gives the index used in the cases: 0 is kind 1, 1 is kind 6, 2 is
    // kind 11, 3 is kind 12 and 4 is kind 2.
    ASSERT_TRUE(AddDictionary("One", "KD01", 1, {{"abide", "to stay"}}));
    ASSERT_TRUE(AddDictionary("Six", "KD06", 6, {{"abide", "to stay"}}));
    ASSERT_TRUE(AddDictionary("Eleven", "KD11", 11, {{"abide", "to stay"}}));
    ASSERT_TRUE(AddDictionary("Twelve", "KD12", 12, {{"abide", "to stay"}}));
    ASSERT_TRUE(AddDictionary("Two", "KD02", 2, {{"abide", "to stay"}}));
    struct Case {
        u16 dictionary;
        std::string tag;
        std::string expected;  // "<null>": no expansion
        u16 consumed;
    };
    const std::string a1 = StringRef('a', 1), a2 = StringRef('a', 2);
    // A string reference is a letter and six digits, so a2 consumes 7 bytes, "W" with a1 8, and
    // "Lx" with six digits and a1 15. "#aab" holds the number 1, which comes out as two bytes, low
    // byte first; the expected text needs its length given because one of them is NUL. The number
    // 900000 has good digits but lies beyond the strings of the text.
    const Case cases[] = {
        // Well-formed tags of each kind.
        {0, a2, "to stay", 7},
        {0, "W" + a1, "$Wabide$<", 8},
        {0, "Vx" + Base52(0, 6) + "aab", "$W", 11},
        {1, "#aab", std::string("$#\x01\0", 4), 4},
        {1, "Lx" + Base52(0, 6) + a1, "$Wabide$<", 15},
        {3, "Q" + a1, "abide", 8},
        {2, "Nc" + Base52(7, 6) + "aac", "$R", 11},
        {4, "H" + a1, "$Habide$<", 8},
        // Kind 2's see links have no "table": string 0 is the text's empty first string.
        {4, "Tx" + Base52(0, 6) + StringRef('a', 0), "$BSee $<", 15},
        {4, "Lx" + Base52(0, 6) + a1, "$BSee abide$<", 15},
        // Cut short, digits that are no base-52 digits, tags the kind does not know.
        {0, "W" + a1.substr(0, 4), "<null>", 0},
        {0, "Wa!aaaab", "<null>", 0},
        {0, "Kx" + Base52(0, 6) + "a", "<null>", 0},
        {0, "a" + Base52(900000, 6), "<null>", 0},
        {0, "Q" + a1, "<null>", 0},
        {0, "Tabc", "<null>", 0},
        {1, "#a", "<null>", 0},
        {1, "Vx" + Base52(0, 6) + "aab", "<null>", 0},
        {2, "D2026a315", "<null>", 0},
        {2, "D2026", "<null>", 0},
        {3, "W" + a1, "<null>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // The tag stands inside the article of its dictionary.
        articles.Clear();
        articles.SetCurrentDictionary(c.dictionary);
        // Built for its side effect: it records the range that ties a text position to the
        // dictionary. The text itself is not needed.
        MemBlockFree(articles.BuildArticleText(c.dictionary, EntryOf(c.dictionary, "abide")));
        ASSERT_EQ(articles.DictionaryRanges().Count(), 1u);
        u16 consumed = 0;
        std::string text = c.tag;
        text.push_back('\0');
        void* out = articles.ExpandTag(reinterpret_cast<const u8*>(text.data()), &consumed, nullptr,
                                       articles.DictionaryRanges()[0].textPos);
        // Read by block size, as these expansions have no closing NUL and one holds a NUL of its
        // own.
        std::string got = out ? std::string(static_cast<const char*>(out), MemBlockSize(out)) : "<null>";
        MemBlockFree(out);
        EXPECT_EQ(got, c.expected);
        if (out) {
            EXPECT_EQ(consumed, c.consumed);
        }
    }
    // After Clear there is no range at position 0, so the chosen dictionary decides the tag's
    // kind; the choice outlives Clear.
    articles.SetCurrentDictionary(2);
    articles.Clear();
    std::string note = "Nc" + Base52(7, 6) + "aac";
    u16 consumed = 0;
    MemBlockFree(articles.ExpandTag(reinterpret_cast<const u8*>(note.c_str()), &consumed, nullptr, 0));
    ASSERT_EQ(articles.WordLinks().Count(), 1u);
    // The entry packs two numbers: 7 in the low 24 bits and 2 in the top byte, 0x02000007 in all.
    EXPECT_EQ(articles.WordLinks()[0].entry, 7u | 2u << 24);
    EXPECT_EQ(articles.WordLinks()[0].length, 2 + 2);
}

TEST_F(ArticleTest, DatesShowThePartsTheyHaveInTheLocaleOrder)
{
    ASSERT_TRUE(AddDictionary("Diary", "KD11", 11, {{"day", "a day"}}));
    articles.SetCurrentDictionary(0);
    // Expands a "D" tag of eight digits: four for the year, two for the month and two for the day.
    // A part of zeros is left out with its separator. The letter and the digits make the 9 bytes
    // consumed.
    const auto date = [&](const std::string& digits) {
        const std::string tag = "D" + digits;
        u16 consumed = 0;
        void* out = articles.ExpandTag(reinterpret_cast<const u8*>(tag.c_str()), &consumed, nullptr, 0);
        EXPECT_TRUE(!out || consumed == 9);
        return out ? TextOfBlock(out) : std::string("<null>");
    };
    EXPECT_EQ(date("20260315"), "3/15/2026");
    EXPECT_EQ(date("00000315"), "3/15");
    EXPECT_EQ(date("00000015"), "15");
    EXPECT_EQ(date("20260000"), "2026");
    // The rest runs on day-first settings: picture, separator and order are set together, so 0315
    // becomes "15.03".
    host::sys::testing::SetLocaleSetting(LOCALE_SSHORTDATE, u"dd.MM.yyyy");
    host::sys::testing::SetLocaleSetting(LOCALE_SDATE, u".");
    host::sys::testing::SetLocaleSetting(LOCALE_IDATE, u"1");
    EXPECT_EQ(date("00000315"), "15.03");
    EXPECT_EQ(date("20261201"), "01.12.2026");
    // Without a date order there is no picture, and so no date.
    host::sys::testing::SetLocaleSetting(LOCALE_IDATE, u"");
    EXPECT_EQ(date("20261201"), "<null>");
    // Puts the settings back for the tests that follow. The checks above use EXPECT, so a failed
    // one still reaches this line.
    host::sys::testing::ResetLocaleSettings();
}

// In this article "$f" starts a German run and "$e" an English one. The shown words do not tell
// them apart, so the language is read from the word block that the view extracts.
TEST_F(ArticleTest, KindSevenMarksEnglishRunsForTheLookUpOfTheirWords)
{
    ASSERT_TRUE(AddDictionary("Wort", "KD07", 7, {{"haus", "$fdas Haus$e House$<$f Ende"}}));
    articles.SetCurrentDictionary(0);
    Show(articles.GetArticleText(0, EntryOf(0, "haus")));
    EXPECT_EQ(ShownWords(*view), "Wort|das Haus House Ende");
    const auto language = [&](const std::string& word) {
        u8* block = nullptr;
        EXPECT_TRUE(view->ExtractWordAt(OffsetOf(word), 1, &block));
        u16 lang = 0;
        if (block)
            std::memcpy(&lang, block + 2, 2);
        MemBlockFree(block);
        return lang;
    };
    EXPECT_EQ(language("House"), 0x454E);
    EXPECT_EQ(language("Haus"), 0x4445);
    EXPECT_EQ(language("Ende"), 0x4445);
}

}  // namespace

namespace {

// The token form of a reference list: three base-52 digits of each verse and its unit kind,
// the last token ending with '.'.
std::string Tokens(const std::vector<std::pair<u16, char>>& units)
{
    // The kind letter of the last unit is ignored, which is why the callers pass 0 there. Two
    // units with '-' first give three digits, '-', three digits and '.', 8 bytes; an empty list
    // gives no text and no end token.
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i)
        out += ArticleTest::Base52Digits(units[i].first, 3) + (i + 1 == units.size() ? '.' : units[i].second);
    return out;
}

TEST_F(ArticleTest, ReferenceTopicAndValuedLinksOfKindsOneAndSix)
{
    ASSERT_TRUE(OpenBible(Bible(0x41535642, {{1, 1, 1, "One"}, {1, 1, 2, "Two"}})));
    articleHost.bookNames = source.BookTable();
    const u16 gen11 = V(1, 1, 1), gen12 = V(1, 1, 2);
    // The R tag spells its verse from the book names set above, while the T tag shows the text
    // that stands in the article up to "$<".
    ASSERT_TRUE(AddDictionary("One", "KD01", 1,
                              {{"abide", "Read $@R" + Tokens({{gen11, 0}}) + " or $@T" + Tokens({{gen12, 0}}) +
                                             "aadtwo$< end"}}));
    ASSERT_TRUE(AddDictionary("Six", "KD06", 6,
                              {{"topic", "Also$@Lx" + Base52(4, 6) + StringRef('a', 1) + " and $@Wx" + Base52(9, 6) +
                                             "aah" + "aaevalue$< and $@B" + Tokens({{gen11, '-'}, {gen12, 0}}) +
                                             "aadtext$<"}}));
    articles.SetCurrentDictionary(0);
    Show(articles.GetArticleText(0, EntryOf(0, "abide")));
    const std::string words = ShownWords(*view);
    EXPECT_EQ(words, "One|ReadGen 1:1 ortwo end");
    // The range follows the expansions: the article's last word is still in its dictionary.
    EXPECT_EQ(articles.KindAt(OffsetOf("end")), 1);
    ASSERT_EQ(articles.ReferenceLinks().Count(), 2u);
    TapResult tap = TapAt(OffsetOf("1:1"));
    EXPECT_EQ(tap.kind, 1);
    EXPECT_EQ(tap.value, gen11);
    tap = TapAt(OffsetOf("two"));
    EXPECT_EQ(tap.kind, 1);
    EXPECT_EQ(tap.value, gen12);
    // Three bytes for one verse; the two-verse list of the B tag gives 6 at the end of the test.
    EXPECT_EQ(tap.data.size(), 3u);

    articles.Clear();
    articles.SetCurrentDictionary(CArticleFormatter::kNoDictionary);
    // BuildArticleText is called directly because GetArticleText would give the prompt for kind 6
    // while no dictionary is chosen.
    Show(articles.BuildArticleText(1, EntryOf(1, "topic")));
    EXPECT_EQ(ShownWords(*view), "Six|Alsotopic andvalue andtext");
    tap = TapAt(OffsetOf("topic"));
    EXPECT_EQ(tap.kind, 21);
    EXPECT_EQ(tap.data, EntryData(0x4B443036, 4));
    tap = TapAt(OffsetOf("value"));
    EXPECT_EQ(tap.kind, 13);
    // The tag's "aah" is 7 in base 52, and the 9 before it is the entry.
    EXPECT_EQ(tap.value, 7);
    EXPECT_EQ(tap.data, EntryData(0x4B443036, 9));
    tap = TapAt(OffsetOf("text"));
    EXPECT_EQ(tap.kind, 1);
    EXPECT_EQ(tap.value, gen11);
    EXPECT_EQ(tap.data.size(), 6u);
}

}  // namespace

namespace {

// Reports every press as held, so that LinkAt follows its context menu path without a real
// gesture.
DWORD HeldGesture(const SHRGINFO&) { return GN_CONTEXTMENU; }

TEST_F(ArticleTest, AHeldWordIsLookedUpWithTheWordsAfterIt)
{
    ASSERT_TRUE(AddDictionary("Words", "EASD", 1, {{"abide", "$0stay with me a while"}}));
    articles.SetCurrentDictionary(0);
    Show(articles.GetArticleText(0, EntryOf(0, "abide")));
    // The hook is in place for one tap and removed before the checks, so a failed ASSERT cannot
    // leave it set for later tests.
    host::shell::SetGestureHookForTesting(HeldGesture);
    TapResult held = TapAt(OffsetOf("with"));
    host::shell::SetGestureHookForTesting(nullptr);
    EXPECT_EQ(held.kind, 25);
    // The hit rectangle, then the word block: size, language, word count, the words.
    ASSERT_GT(held.data.size(), 8u + 6u);
    // The word block starts after the 8 bytes of the rectangle, so its language is at 8 + 2, its
    // count at 8 + 4 and its words at 8 + 6.
    u16 language = 0, count = 0;
    std::memcpy(&language, &held.data[8 + 2], 2);
    std::memcpy(&count, &held.data[8 + 4], 2);
    EXPECT_EQ(language, 0x454E);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&held.data[8 + 6])), "with me a while");
    // Outside every dictionary's text a tap gives nothing.
    articles.Clear();
    Show(textview_test::TextBlock("$aplain words"));
    u32 point = PointAt(2);
    EXPECT_EQ(articles.LinkAt(view.get(), &point), nullptr);
}

TEST_F(ArticleTest, MalformedArticleTextShowsWithoutItsBrokenTags)
{
    // Tags cut short at the article's end, a reference list without its end token, a see
    // link to a string beyond the text, and an entry that does not exist.
    ASSERT_TRUE(AddDictionary("Words", "EASD", 1,
                              {{"abide", "one $@T" + Base52(3, 3) + "x" + "aab two $@Kx" + Base52(0, 6) +
                                             StringRef('z', 140000000) + " three $@Wab"},
                               {"broken", "$@"}}));
    articles.SetCurrentDictionary(0);
    Show(articles.GetArticleText(0, EntryOf(0, "abide")));
    EXPECT_EQ(ShownWords(*view).substr(0, 9), "Words|one");
    // A rejected tag must leave no link behind, or a tap could follow a link that has no text.
    EXPECT_EQ(articles.ReferenceLinks().Count(), 0u);
    EXPECT_EQ(articles.SeeLinks().Count(), 0u);
    EXPECT_EQ(articles.WordLinks().Count(), 0u);
    Show(articles.GetArticleText(0, EntryOf(0, "broken")));
    EXPECT_EQ(ShownWords(*view), "Words|");
    EXPECT_EQ(articles.GetArticleText(0, 0xFFFFFF), nullptr);
    // The top byte counts as part of the entry: 5 there and 1 below names nothing in a dictionary
    // of two articles.
    EXPECT_EQ(articles.GetArticleText(0, 0x05000001), nullptr);
}

}  // namespace

namespace {

TEST_F(ArticleTest, HeadwordsAndNamesShowAsTheyStandInHitLists)
{
    // A '$' of a module's headword or name starts no markup code of the list.
    ASSERT_TRUE(AddDictionary("Cost$C", "EASD", 1, {{"price", "what it costs"}, {"price $@aaaaaab", "tagged"}}));
    ASSERT_TRUE(AddDictionary("Other", "SMID", 1, {{"price", "a value"}}));
    u32* single = nullptr;
    // Each '$' of a name or headword is doubled in the list, and the view shows the pair as one
    // '$'. The two-word key is not listed for the single word "price".
    EXPECT_EQ(TextOfBlock(Find("price", &single)), "$CCost$$C$<$\fprice$\f$COther$<$\fprice$");
    EXPECT_EQ(TextOfBlock(Find("price $@aaaaaab", &single)),
              "$CCost$$C$<$\fprice$\fprice\xA0$$@aaaaaab$\f$COther$<$\fprice$");
    ASSERT_EQ(articles.Hits().Count(), 3u);
    // Counted in the doubled form: "price" 5, the hard space 1, "$$" 2 and "@aaaaaab" 8 make 16,
    // with 2 for "$\f".
    EXPECT_EQ(articles.Hits()[1].length, 2 + 16);
    Show(Find("price $@aaaaaab", &single));
    EXPECT_EQ(ShownWords(*view), "Cost$C|price|price\xA0$@aaaaaab|Other|price");
}

TEST_F(ArticleTest, RangesFollowEveryExpansionSoTheArticlesEndKeepsItsKind)
{
    // The string tag (7 bytes) expands to a 40-byte article; the styles after it stay kind 6.
    const std::string longText(40, 'x');
    // String 4 is the article of entry 1, "long"; its 40 bytes take the place of the tag at the
    // start of "abide".
    ASSERT_TRUE(AddDictionary("Six", "KD06", 6, {{"abide", "$@" + StringRef('a', 4) + " $rlast"}, {"long", longText}}));
    articles.SetCurrentDictionary(0);
    Show(articles.GetArticleText(0, EntryOf(0, "abide")));
    const u16 last = OffsetOf("last");
    EXPECT_EQ(articles.KindAt(last), 6);
    // 40 bytes of the inserted article, 1 space and the 6 bytes of "$rlast": 47.
    EXPECT_EQ(articles.DictionaryRanges()[0].length, 40 + 1 + 6);
}

}  // namespace

namespace {

TEST_F(ArticleTest, RandomTagsOfEveryKindNeverClaimBytesPastTheirText)
{
    ASSERT_TRUE(OpenBible(Bible(0x41535642, {{1, 1, 1, "One"}})));
    articleHost.bookNames = source.BookTable();
    // Each kind gets its own type code, "KD01" to "KD13", written into this buffer digit by digit.
    // Dictionary d then has kind d + 1.
    char type[5] = "KD00";
    for (u16 kind = 1; kind <= 13; ++kind) {
        type[2] = static_cast<char>('0' + kind / 10);
        type[3] = static_cast<char>('0' + kind % 10);
        ASSERT_TRUE(AddDictionary("Kind" + std::to_string(kind), reinterpret_cast<const char(&)[5]>(type), kind,
                                  {{"word", "text"}, {"more", "other text"}}));
    }
    // Tag letters of every kind, then mostly small base-52 digits, with digits of dates, token
    // ends and stray bytes.
    const std::string letters = "BDHKLNQRTVW#abz";
    const std::string digits = "aaaaab";
    const std::string stray = "Zz.-;x0123!$";
    const std::string alphabet = letters + stray;
    // A fixed seed gives the same tags on each run, so a failure can be repeated. next yields 15
    // bits, 0 to 32767, from the upper half of the state.
    u32 seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    u32 expanded = 0;
    for (u16 d = 0; d < 13; ++d) {
        SCOPED_TRACE(d + 1);
        for (int round = 0; round < 800; ++round) {
            articles.Clear();
            articles.SetCurrentDictionary(next() % 3 == 0 ? CArticleFormatter::kNoDictionary : d);
            MemBlockFree(articles.BuildArticleText(d, EntryOf(d, "word")));
            std::string tag(1, letters[next() % letters.size()]);
            const std::size_t length = next() % 24;
            for (std::size_t i = 0; i < length; ++i)
                tag.push_back(next() % 8 == 0 ? stray[next() % stray.size()] : digits[next() % digits.size()]);
            // The tag in a block of exactly its bytes and the NUL, as the view's text ends.
            void* text = MemBlockNew(static_cast<u32>(tag.size() + 1));
            std::memcpy(text, tag.c_str(), tag.size() + 1);
            // 0xEEEE is far above the longest tag of 24 bytes, so an expander that succeeds
            // without setting consumed fails the check.
            u16 consumed = 0xEEEE;
            void* out = articles.ExpandTag(static_cast<const u8*>(text), &consumed, nullptr,
                                           articles.DictionaryRanges()[0].textPos);
            if (out) {
                EXPECT_LE(consumed, tag.size()) << tag;
                ++expanded;
            }
            MemBlockFree(out);
            // Every kind styles every letter; kind 4's letters are the study tools' (none here).
            u16 fontClass = 0;
            const u8* style = articles.StyleForLetter(static_cast<u8>(alphabet[next() % alphabet.size()]), &fontClass,
                                                      articles.DictionaryRanges()[0].textPos);
            EXPECT_EQ(style != nullptr, d + 1 != 4);
            MemBlockFree(text);
        }
    }
    // Enough of them are whole tags to reach every expander.
    EXPECT_GT(expanded, 300u);
}

}  // namespace
