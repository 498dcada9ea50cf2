// The concordance's verse words: what the builder lists for each word of a verse, read back
// through the section reader, and blocks that are malformed.
#include <map>

#include "BibleFixture.h"
#include "content/databases/PalmDatabase.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/ConcordanceModule.h"
#include "content/references/Versification.h"
#include "tools/mkmodule/ConcordanceModuleWriter.h"
#include "tools/mkmodule/ConcordanceWords.h"

namespace {

// The builder's two forms, the narrow one and the coded one, list the same keys.
class VerseWordsSectionTest : public BibleFixture, public ::testing::WithParamInterface<VerseWordsLayout> {};

INSTANTIATE_TEST_SUITE_P(Form, VerseWordsSectionTest, ::testing::Values(VerseWordsLayout::kNarrow, VerseWordsLayout::kCoded),
                         [](const auto& info) { return info.param == VerseWordsLayout::kCoded ? "Coded" : "Narrow"; });

using WordKeys = std::vector<std::vector<std::string>>;

// Turns a decoded list into key texts for comparison. Word w owns the entries from first[w] up to,
// but not including, first[w + 1], so first holds one element more than there are words. Equal
// neighbours mean a word without keys: with first = {0, 1, 3, 3}, word 2 has none and keeps its
// place as an empty list.
WordKeys KeysOfWords(CConcordanceModule& concordance, const VerseWordList& words)
{
    WordKeys keys(words.Count());
    for (std::uint32_t w = 0; w < words.Count(); ++w)
        for (std::uint16_t e = words.first[w]; e < words.first[w + 1]; ++e)
            keys[w].push_back(concordance.Words().KeyOfEntry(words.entries[e]));
    return keys;
}

// Builds a Bible, collects its words, writes a concordance from them and reads the verse words
// back by verse index. The expected keys are the same for both forms, which differ only in how the
// numbers are stored.
TEST_P(VerseWordsSectionTest, EachWordListsTheKeysThatBeginAtIt)
{
    BibleModuleInput input = SmallBible();
    std::string crowded;
    // One word more than the count can hold: a block gives its word count in a single byte, 255 at
    // most. The builder must leave this verse unlisted instead of cutting its list short.
    for (int w = 0; w < 256; ++w)
        crowded += "word ";
    input.sections[0] = {
        Bytes("The LORD's word came to Beer-sheba."),
        Bytes("The lord $Bof$< the LORD\x92s house"),
        Bytes(""),
        Bytes(crowded),
    };
    // The look-up at VerseIndex(39, 0, 0) below must then report a verse without text, a different
    // answer from the one for the empty verse at index 2.
    input.sections[1].clear();
    const DatabaseIdentity bibleIdentity = WriteDatabase("Bible.pdb", Build(input, {}));
    CBibleTextModule bible;
    ASSERT_TRUE(bible.Open(&bibleIdentity, 0, 0));
    Versification versification;
    ASSERT_TRUE(versification.IsLoaded());
    WordCollection words;
    std::string error;
    ASSERT_TRUE(CollectBibleWords(bible, versification, {}, &words, &error)) << error;

    ConcordanceModuleInput module;
    module.name = "Words";
    module.type = 0x46495843;
    for (const auto& [key, verses] : words.keys)
        module.words.push_back({key, verses});
    // Takes the same collection as the key list above, because a word part is listed if it is a
    // key anywhere in the Bible, not just in its own verse.
    ASSERT_TRUE(CollectVerseWords(bible, versification, words, &module.verseWords, &error)) << error;
    // IsFor compares against these three values. A different record count alone, 1 in the second
    // check below, is enough to refuse the match.
    module.bibleType = bibleIdentity.type;
    module.bibleCreator = bibleIdentity.creator;
    module.bibleRecords = bible.Database()->GetRecordCount();
    module.verseWordsForm = GetParam();
    PdbContents contents;
    ConcordanceModuleReport report;
    ASSERT_TRUE(BuildConcordanceModule(module, &contents, &report, &error)) << error;
    EXPECT_EQ(report.versesUnlisted, 1u);
    const DatabaseIdentity identity = WriteDatabase("Words.pdb", contents);
    CConcordanceModule concordance;
    ASSERT_TRUE(concordance.Open(&identity, 0, 0)) << concordance.Status();
    const CVerseWordsSection& section = concordance.VerseWords();
    EXPECT_EQ(section.Form(), GetParam() == VerseWordsLayout::kCoded ? VerseWordsForm::kCoded : VerseWordsForm::kNarrow);
    EXPECT_TRUE(section.IsFor(bibleIdentity.type, bibleIdentity.creator, bible.Database()->GetRecordCount()));
    EXPECT_FALSE(section.IsFor(bibleIdentity.type, bibleIdentity.creator, 1));

    // One list is reused for the calls below, so the count of 0 at the empty verse also shows that
    // Decode drops the words of the verse before it.
    VerseWordList list;
    section.Decode(0, &list);
    ASSERT_EQ(list.status, kVerseWordsListed);
    // The parts of a joined word begin the joined key, and "lord" (a key of the next verse)
    // begins at "LORD's" too; a part that is no key begins nothing.
    EXPECT_EQ(KeysOfWords(concordance, list),
              (WordKeys{{"the"}, {"lord", "lord's"}, {}, {"word"}, {"came"}, {"to"}, {"beer-sheba"}, {}}));
    // The two apostrophes make different keys: verse 0 lists lord's with the plain one, this verse
    // with the byte 0x92. The empty list after it belongs to the lone s, which begins no key.
    section.Decode(1, &list);
    ASSERT_EQ(list.status, kVerseWordsListed);
    // Markup is no word; "lord" alone is a key, so it begins inside "LORD's" too.
    EXPECT_EQ(KeysOfWords(concordance, list),
              (WordKeys{{"the"}, {"lord"}, {"of"}, {"the"}, {"lord", "lord\x92s"}, {}, {"house"}}));
    section.Decode(2, &list);
    EXPECT_EQ(list.status, kVerseWordsListed);
    EXPECT_EQ(list.Count(), 0u);
    section.Decode(3, &list);
    EXPECT_EQ(list.status, kVerseWordsUnlisted);
    section.Decode(versification.VerseIndex(39, 0, 0), &list);
    EXPECT_EQ(list.status, kVerseWordsNoText);
    section.Decode(kVerseCount, &list);
    EXPECT_EQ(list.status, kVerseWordsUnlisted);
}

// A block is a status byte (0 listed, 1 no text, 2 left to the text), then for a listed verse the
// word count and the numbers of its words. Bytes after the counted words are no error: the last
// case takes its two words from 00 and 01 and leaves 40 00 unread.
TEST(VerseWordsBlockTest, BlocksDecodeByTheirFormAndMalformedOnesAreLeftToTheText)
{
    constexpr VerseWordsForm kNarrow = VerseWordsForm::kNarrow, kCoded = VerseWordsForm::kCoded;
    const struct {
        const char* name;
        VerseWordsForm form;
        // Narrow numbers are two bytes, high byte first. The top bit says that the word goes on,
        // so 80 01 00 02 is one word with 1 and 2; 7F FF means no key. Coded numbers use the top
        // bit of their first byte the same way, and the rest of that byte gives the length: up to
        // 3F one byte, from 40 two bytes with 13 bits of value, from 60 three bytes with 21. So C0
        // 40 is 64 with more to follow.
        ByteString block;
        // The expected return value. A malformed block and one that says it is unlisted both end
        // with kVerseWordsUnlisted, but only the malformed one returns false.
        bool decodes;
        std::uint8_t status;
        std::vector<std::vector<std::uint32_t>> words;
    } cases[] = {
        {"empty", kNarrow, {}, false, kVerseWordsUnlisted, {}},
        {"no word count", kNarrow, {0}, false, kVerseWordsUnlisted, {}},
        {"fewer words than counted", kNarrow, {0, 2, 0x00, 0x05}, false, kVerseWordsUnlisted, {}},
        {"a continued word that ends", kNarrow, {0, 1, 0x80, 0x05}, false, kVerseWordsUnlisted, {}},
        {"unknown status", kNarrow, {3}, false, kVerseWordsUnlisted, {}},
        {"no text", kNarrow, {1}, true, kVerseWordsNoText, {}},
        {"left to the text", kNarrow, {2, 0xFF}, true, kVerseWordsUnlisted, {}},
        {"words", kNarrow, {0, 3, 0x00, 0x05, 0x7F, 0xFF, 0x80, 0x01, 0x00, 0x02}, true, kVerseWordsListed,
         {{5}, {}, {1, 2}}},
        // Codes of one, two and three bytes, each at its largest; code 0 is no key.
        {"codes", kCoded, {0, 4, 0x3F, 0x5F, 0xFF, 0x7F, 0xFF, 0xFF, 0x00}, true, kVerseWordsListed,
         {{63}, {0x1FFF}, {kMaxWordCode}, {}}},
        {"codes past the narrow numbers", kCoded, {0, 2, 0x60, 0x7F, 0xFF, 0x60, 0x80, 0x00}, true, kVerseWordsListed,
         {{0x7FFF}, {0x8000}}},
        {"a word of three codes", kCoded, {0, 1, 0x81, 0xC0, 0x40, 0xE0, 0x00, 0x01, 0x02}, true, kVerseWordsListed,
         {{1, 64, 1, 2}}},
        {"a two-byte code cut short", kCoded, {0, 1, 0x40}, false, kVerseWordsUnlisted, {}},
        {"a three-byte code cut short", kCoded, {0, 1, 0x60, 0x01}, false, kVerseWordsUnlisted, {}},
        {"a continued word that ends, coded", kCoded, {0, 1, 0x81}, false, kVerseWordsUnlisted, {}},
        {"fewer coded words than counted", kCoded, {0, 3, 0x01, 0x02}, false, kVerseWordsUnlisted, {}},
        {"no text, coded", kCoded, {1}, true, kVerseWordsNoText, {}},
        // The form is the section's: the same bytes are other words in the other form.
        {"two narrow words", kNarrow, {0, 2, 0x00, 0x01, 0x40, 0x00}, true, kVerseWordsListed, {{1}, {0x4000}}},
        {"read coded", kCoded, {0, 2, 0x00, 0x01, 0x40, 0x00}, true, kVerseWordsListed, {{}, {1}}},
    };
    for (const auto& c : cases) {
        VerseWordList list;
        EXPECT_EQ(DecodeVerseWordsBlock(c.block.data(), std::uint32_t(c.block.size()), c.form, &list), c.decodes)
            << c.name;
        EXPECT_EQ(list.status, c.status) << c.name;
        // A refused block must leave no words behind either, since its expected table is empty.
        std::vector<std::vector<std::uint32_t>> words(list.Count());
        for (std::uint32_t w = 0; w < list.Count(); ++w)
            words[w].assign(list.entries.begin() + list.first[w], list.entries.begin() + list.first[w + 1]);
        EXPECT_EQ(words, c.words) << c.name;
    }
}

}  // namespace
