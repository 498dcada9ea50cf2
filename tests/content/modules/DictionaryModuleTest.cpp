// Reference dictionaries built by the module builder and searched by the reader: every word
// and prefix found where a sorted list says, over records of every size, and the hit lists of
// a word over two dictionaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "ArticleFixture.h"
#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"
#include "content/modules/DictionaryModule.h"
#include "tools/mkmodule/ArticleText.h"
#include "tools/mkmodule/WordListBuilder.h"

namespace {

class DictionaryModuleTest : public ArticleFixture {};

using Words = std::vector<std::pair<std::string, std::string>>;

// The entry number comes back in two 16-bit words, low word first, so {2, 1} reads as 0x10002; the
// third word is not read here. A word that is not in the list still makes the look-up return true,
// so callers have to compare the number with kNoKeyStartsWith.
std::uint32_t LookUp(CDictionaryModule& module, const std::string& word)
{
    std::uint16_t io[3] = {0, 0, 0};
    EXPECT_TRUE(module.LookupWord(word.c_str(), io));
    return io[0] | std::uint32_t(io[1]) << 16;
}

std::string HeadwordOf(CDictionaryModule& module, std::uint32_t entry)
{
    return TakeText(module.Text().Decompress(module.LocateEntry(entry)));
}

// Every entry of the exact hits of a word, as the article formatter's search walks them.
std::vector<std::uint32_t> Hits(CDictionaryModule& module, const std::string& word)
{
    // FindPrefix narrows the list to the entries that begin with the word, and NextMatchingEntry
    // then drops the longer ones. For "grace" over grace and graceful the range holds both and the
    // walk gives back grace alone.
    WordListRange range{};
    std::vector<std::uint32_t> hits;
    if (!module.WordList(0).FindPrefix(word.c_str(), &range))
        return hits;
    // The range is inclusive at both ends, so a single match has first equal to last.
    const std::uint32_t bounds[2] = {range.first, range.last};
    const std::uint8_t options[3] = {1, 0, 0};
    // The cursor has to start before the range, since each step moves it on and leaves the match
    // in cursor.entry. Starting on the first entry would risk passing over it.
    DictionaryCursor cursor{CDictionaryModule::kBeforeRange, 0};
    while (module.NextMatchingEntry(&cursor, word.c_str(), bounds, options, false))
        hits.push_back(cursor.entry);
    return hits;
}

// Words with shared prefixes, prefixes that are words, equal words and accented letters.
Words SampleWords(std::size_t count, unsigned seed)
{
    // The generator's sequence is fixed by the standard and the plain % keeps it so, where a
    // library distribution could differ between platforms. A failing seed therefore fails again
    // with the same words.
    std::mt19937 random(seed);
    // Five letters and lengths of 1 to 6 make collisions certain: about 50 of 300 words have one
    // letter, and there are just five such letters.
    const std::string letters = "abcde";
    Words words;
    for (std::size_t i = 0; i < count; ++i) {
        std::string word;
        const std::size_t length = 1 + random() % 6;
        for (std::size_t k = 0; k < length; ++k)
            word += letters[random() % letters.size()];
        // About one word in seven gets a capital, giving headwords that are spelled differently
        // but share a key, such as Abc and abc.
        if (random() % 7 == 0)
            word[0] = static_cast<char>(std::toupper(word[0]));
        words.emplace_back(word, "article " + std::to_string(i));
    }
    // The hex escape ends at the t, which is no hex digit, so the headword starts with the single
    // byte E9.
    words.emplace_back("\xE9tude", "accented");
    words.emplace_back("Abba", "first of two");
    words.emplace_back("abba", "second of two");
    return words;
}

ByteString ToBytes(const std::string& text) { return ByteString(text.begin(), text.end()); }

// Every word and every prefix of a word is looked up and shows the first headword that begins
// with it, and the exact hits of every word are all the headwords of that key.
void CheckEveryWordAndPrefix(CDictionaryModule& module, const Words& words)
{
    // The reference answer: headwords sorted by the key the builder itself uses. A multimap keeps
    // headwords of equal key side by side instead of dropping the later ones.
    std::multimap<std::string, std::string> sorted;
    for (const auto& [headword, article] : words) {
        const ByteString key = NormalizedWordListKey(ToBytes(headword));
        sorted.emplace(std::string(key.begin(), key.end()), headword);
    }
    // The queries are cut from normalized keys, so "Abba" gives a, ab, abb and abba; the set asks
    // a prefix shared by many words just once.
    std::set<std::string> queries;
    for (const auto& [key, headword] : sorted)
        for (std::size_t n = 1; n <= key.size(); ++n)
            queries.insert(key.substr(0, n));
    for (const std::string& query : queries) {
        // A query is a prefix of at least one key, so the first key not below it begins with it
        // too: among ab, abba and b, the query abb lands on abba.
        const auto first = sorted.lower_bound(query);
        ASSERT_NE(first, sorted.end());
        const std::uint32_t entry = LookUp(module, query);
        ASSERT_NE(entry, CDictionaryModule::kNoKeyStartsWith) << query;
        // Keys are compared and not headwords, because Abba and abba share a key and either may
        // stand first in the list.
        const ByteString found = NormalizedWordListKey(ToBytes(HeadwordOf(module, entry)));
        EXPECT_EQ(std::string(found.begin(), found.end()), first->first) << query;
        // For a query that is a mere prefix this range is empty, so the hits must be empty as
        // well, although the look-up above did find an entry. Multisets count repeated headwords
        // and ignore the order among them.
        const auto [from, to] = sorted.equal_range(query);
        std::multiset<std::string> expected, got;
        for (auto it = from; it != to; ++it)
            expected.insert(it->second);
        for (std::uint32_t hit : Hits(module, query))
            got.insert(HeadwordOf(module, hit));
        EXPECT_EQ(got, expected) << query;
    }
}

TEST_F(DictionaryModuleTest, EveryWordAndPrefixIsFoundAsTheSortedListSays)
{
    for (unsigned seed : {7u, 21u, 40u}) {
        SCOPED_TRACE(seed);
        const Words words = SampleWords(300, seed);
        // Records of a few nodes make many prefixes run over into the next record.
        for (std::uint32_t nodesPerRecord : {16u, 40u, 20000u}) {
            SCOPED_TRACE(nodesPerRecord);
            const DatabaseIdentity identity =
                WriteDatabase("d" + std::to_string(nodesPerRecord) + ".pdb", Dictionary(words, nodesPerRecord));
            // The module lives inside the loop, so it is closed before the next database is
            // written.
            CDictionaryModule module;
            ASSERT_TRUE(module.Open(&identity, 0, 0)) << module.Status();
            CheckEveryWordAndPrefix(module, words);
        }
    }
}

// The headwords of Debian's Strong's dictionaries as two dictionaries, when the files of their
// lines (headword<TAB>article, UTF-8) are named by STRONGS_HEADWORDS, separated by ':'.
TEST_F(DictionaryModuleTest, StrongsHeadwordsAreFoundInBothDictionaries)
{
    const char* files = std::getenv("STRONGS_HEADWORDS");
    if (!files)
        GTEST_SKIP() << "STRONGS_HEADWORDS names no files";
    std::stringstream list(files);
    std::string path;
    int dictionaries = 0;
    while (std::getline(list, path, ':')) {
        SCOPED_TRACE(path);
        std::ifstream in(path);
        ASSERT_TRUE(in) << path;
        Words words;
        std::string line;
        while (std::getline(in, line)) {
            // The first tab splits the line, so further tabs stay in the article.
            const std::size_t tab = line.find('\t');
            ASSERT_NE(tab, std::string::npos) << line;
            const ByteString headword = Utf8ToArticleText(line.substr(0, tab), false).text;
            const ByteString article = Utf8ToArticleText(line.substr(tab + 1), false).text;
            words.emplace_back(std::string(headword.begin(), headword.end()),
                               std::string(article.begin(), article.end()));
        }
        // A short or wrong file would otherwise pass with hardly a word checked.
        ASSERT_GT(words.size(), 1000u);
        const DatabaseIdentity identity = WriteDatabase("strongs" + std::to_string(dictionaries++) + ".pdb",
                                                        Dictionary(words, 4000));
        CDictionaryModule module;
        ASSERT_TRUE(module.Open(&identity, 0, 0)) << module.Status();
        // With records of 4000 nodes a smaller list could fit in one record, and no search would
        // cross from one to the next.
        ASSERT_GT(module.WordList(0).EntryCount(), 4000u) << "the list spans several records";
        CheckEveryWordAndPrefix(module, words);
    }
    EXPECT_EQ(dictionaries, 2);
}

TEST_F(DictionaryModuleTest, LookupsOfEmptyAndMissingWordsAndTheWordListItself)
{
    const DatabaseIdentity identity = WriteDatabase("d.pdb", Dictionary({{"lamb", "young sheep"}, {"lion", "beast"}}));
    CDictionaryModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0));
    // An empty word begins every key, so it shows the first entry and is not reported as missing.
    EXPECT_EQ(LookUp(module, ""), 0u);
    EXPECT_EQ(LookUp(module, "zebra"), CDictionaryModule::kNoKeyStartsWith);
    // This word sorts before lamb, where a bare lower-bound search would stop, and zebra sorts
    // after lion. Both ends have to check that the key found really begins with the word.
    EXPECT_EQ(LookUp(module, "aardvark"), CDictionaryModule::kNoKeyStartsWith);
    EXPECT_EQ(HeadwordOf(module, LookUp(module, "li")), "lion");
    EXPECT_EQ(TakeText(module.Text().Decompress(module.ArticleTextAddress(LookUp(module, "la")))), "young sheep");
    EXPECT_EQ(module.FindWordList(0x454E), 0);
    EXPECT_EQ(module.FindWordList(0x4445), CDictionaryModule::kNoWordList);
    EXPECT_EQ(module.GetTypeCode(), FourCC("EASD"));
    EXPECT_STREQ(module.GetIdentityText(true), "Words");
    EXPECT_STREQ(module.GetIdentityText(false), "WRD");
    // An empty word's range is the whole list; a table beyond the two gives no address.
    WordListRange range{};
    ASSERT_TRUE(module.WordList(0).FindPrefix("", &range));
    EXPECT_EQ(range.first, 0u);
    EXPECT_EQ(range.last, module.WordList(0).EntryCount() - 1);
    // A null word is refused, unlike the empty one above.
    EXPECT_FALSE(module.WordList(0).FindPrefix(nullptr, &range));
    // The table number stands above the low 24 bits of an entry number, so 2u << 24 is entry 0 of
    // table 2, one past tables 0 and 1.
    EXPECT_TRUE(IsNoAddress(module.LocateEntry(2u << 24)));
    DictionaryLetterKey letter{};
    // The second argument is the length: no characters give no letter, one character gives q,
    // number 16 counted from a.
    EXPECT_FALSE(CDictionaryModule::LetterKey("q", 0, &letter));
    ASSERT_TRUE(CDictionaryModule::LetterKey("q", 1, &letter));
    EXPECT_EQ(letter.letter, 'q' - 'a');
}

TEST_F(DictionaryModuleTest, LetterReferencesNameStringsFromTheirLetterBase)
{
    // The header keeps a big-endian 32-bit base per letter from byte 42 on, so q, letter 16, has
    // its own at 42 + 4 * 16 = 106.
    PdbContents contents = Dictionary({{"lamb", "young sheep"}});
    // The text header's string base of the letter q.
    WriteBigEndian32(&contents.records[SectionRecord(contents, 21)][42 + 4 * ('q' - 'a')], 1200);
    const DatabaseIdentity identity = WriteDatabase("letters.pdb", contents);
    CDictionaryModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0));
    // The result is the letter's base plus the number, 1200 + 5 for q and 0 + 5 for a, whose base
    // was left alone. A capital is outside the table and gives all ones.
    EXPECT_EQ(module.Text().LetterString('q', 5), 1205u);
    EXPECT_EQ(module.Text().LetterString('a', 5), 5u);
    EXPECT_EQ(module.Text().LetterString('Q', 5), 0xFFFFFFFFu);
    EXPECT_EQ(module.Text().DictionaryHeader()->formatKind, 1);
}

TEST_F(DictionaryModuleTest, WordsLongerThanTheRecordBoundsChooseRecordsByEightBytes)
{
    Words words;
    // Three words share the first eight bytes abcdefgh and two share abcdefgz, so eight bytes
    // cannot tell them apart, and records of 12 nodes force the list to be split among them.
    for (const char* w : {"abcdefghij", "abcdefghik", "abcdefgh", "abcdefgz", "abcdefgzzzzz", "b"})
        words.emplace_back(w, std::string("about ") + w);
    const DatabaseIdentity identity = WriteDatabase("long.pdb", Dictionary(words, 12));
    CDictionaryModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0));
    for (const auto& [word, article] : words) {
        EXPECT_EQ(HeadwordOf(module, LookUp(module, word)), word);
        EXPECT_EQ(Hits(module, word).size(), 1u) << word;
    }
    // The ninth byte decides here: abcdefgh is too short to begin with the query, and abcdefghij
    // sorts before abcdefghik.
    EXPECT_EQ(HeadwordOf(module, LookUp(module, "abcdefghi")), "abcdefghij");
}

TEST_F(DictionaryModuleTest, HitListsOverTwoDictionaries)
{
    const DatabaseIdentity first = WriteDatabase(
        "first.pdb", Dictionary({{"grace", "favour"}, {"Grace", "a name"}, {"gracious", "kind"}, {"law", "rule"}}));
    const DatabaseIdentity second = WriteDatabase(
        "second.pdb", Dictionary({{"grace", "unmerited favour"}, {"graceful", "elegant"}}, 20000, "SMID"));
    CDictionaryModule dictionaries[2];
    ASSERT_TRUE(dictionaries[0].Open(&first, 0, 0));
    ASSERT_TRUE(dictionaries[1].Open(&second, 0, 0));
    // The hit list of a word: per dictionary in order, its entries of exactly that key.
    std::vector<std::string> list;
    // The second dictionary also holds graceful, which must stay out of the list because its key
    // merely begins with the word.
    for (CDictionaryModule& d : dictionaries)
        for (std::uint32_t hit : Hits(d, "grace"))
            list.push_back(std::string(d.GetIdentityText(true)) + ":" + HeadwordOf(d, hit) + ":" +
                           TakeText(d.Text().Decompress(d.ArticleTextAddress(hit))));
    EXPECT_EQ(list, (std::vector<std::string>{"Words:grace:favour", "Words:Grace:a name",
                                              "Words:grace:unmerited favour"}));
    // Prefix search: the first entry of each dictionary that begins with the word.
    EXPECT_EQ(HeadwordOf(dictionaries[0], LookUp(dictionaries[0], "graci")), "gracious");
    EXPECT_EQ(HeadwordOf(dictionaries[1], LookUp(dictionaries[1], "gracef")), "graceful");
    // The word law is in the first dictionary alone; the second must not answer for it.
    EXPECT_EQ(LookUp(dictionaries[1], "law"), CDictionaryModule::kNoKeyStartsWith);
    EXPECT_EQ(dictionaries[1].GetTypeCode(), FourCC("SMID"));
}

}  // namespace
