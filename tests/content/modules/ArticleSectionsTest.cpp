// The lookups of the article sections on small modules: key folding, entry-index ranges and
// article chains, the lexicon's key bisection, the verse-to-image index and the word-list
// node search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "ArticleFixture.h"
#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"
#include "content/modules/CommentaryModule.h"
#include "content/modules/StrongsLexiconModule.h"
#include "content/modules/VerseImageIndex.h"
#include "content/modules/WordListSection.h"
#include "tools/mkmodule/ArticleText.h"
#include "content/modules/KeyNormalization.h"

std::string TakeText(char* block)
{
    if (!block)
        return "<null>";
    std::string text(block, MemBlockSize(block) - 1);
    MemBlockFree(block);
    return text;
}

namespace {

class ArticleSectionsTest : public ArticleFixture {};

std::vector<std::uint16_t> TakeValues(std::uint16_t* block)
{
    std::vector<std::uint16_t> values;
    if (block)
        values.assign(block, block + MemBlockSize(block) / 2);
    MemBlockFree(block);
    return values;
}

// The texts of a commentary entry's chain of articles, in order.
std::vector<std::string> ChainTexts(CCommentaryModule& module, std::uint16_t entry)
{
    std::vector<std::string> texts;
    for (std::uint16_t article : TakeValues(module.Entries().ArticlesOfEntry(entry)))
        texts.push_back(TakeText(module.Text().Decompress(module.Text().StringAddress(article))));
    return texts;
}

TEST(KeyFoldTest, FoldsTheWesternAccentsThenLowerCasesEveryCapital)
{
    struct Case {
        const char* text;
        bool lowerCase, fold;
        const char* expected;
    } cases[] = {
        {"ABC xyz", true, true, "abc xyz"},
        {"\xC9t\xE9", true, true, "ete"},  // accented capitals fold to small letters too
        {"CONOCI\xD3 AMAR\xC1S A\xD1" "ADI\xD3", true, true, "conocio amaras anadio"},
        {"\xD7\xF7\xDE\xB5", true, true, "\xD7\xF7\xFE\xB5"},  // bytes without a plain form stay, or lower
        {"\x8A\x9A\x9F\xDF\xFF\x8C", true, true, "ssysy\x9C"},
        {"\xC9T\xE9", false, true, "ETe"},
        {"\xC9T\xE9\xDD", true, false, "\xE9t\xE9\xFD"},
    };
    for (const Case& c : cases) {
        std::string key = c.text;
        FoldKey(key.data(), key.size(), c.lowerCase, c.fold);
        EXPECT_EQ(key, c.expected) << c.text;
    }
}

TEST(ArticleTextTest, GreekAndHebrewWordsBecomeTagsInTheirFontTables)
{
    struct Case {
        const char* utf8;
        bool scriptTags;
        const char* stored;
        const char* back;
    } cases[] = {
        // alpha, beta in the polytonic table are 158 = 3 x 52 + 2 and 159: units "adc", "add".
        {"love \xCE\xB1\xCE\xB2 here", true, "love $@Gadcadd here", "love \xCE\xB1\xCE\xB2 here"},
        // Alpha with psili keeps its breathing: byte 184; the bracket after it goes into its tag
        // (0x29 "aaP"), ahead of the tag's closing space.
        {"(\xE1\xBC\x80)", true, "($@GadCaaP ", "(\xE1\xBC\x80) "},
        // Alpha with tonos is drawn as its twin with oxia (byte 232); alpha with dasia and
        // perispomeni, which the table lacks, as the plain letter.
        {"\xCE\xAC\xE1\xBC\x87", true, "$@Gaeyadc ", "\xE1\xBD\xB1\xCE\xB1 "},
        // Hebrew alef, bet in 1255 are 224 and 225.
        {"\xD7\x90\xD7\x91 father", true, "$@Haeqaer father", "\xD7\x90\xD7\x91 father"},
        // Western text in 1252, a macron dropped; without tags Greek has no place.
        {"caf\xC3\xA9 \xC5\x8D", true, "caf\xE9 o", "caf\xC3\xA9 o"},
        {"\xCE\xB1", false, "?", "?"},
    };
    for (const Case& c : cases) {
        const ArticleConversion converted = Utf8ToArticleText(c.utf8, c.scriptTags);
        EXPECT_EQ(std::string(converted.text.begin(), converted.text.end()), c.stored) << c.utf8;
        EXPECT_EQ(ArticleTextToUtf8(converted.text.data(), converted.text.size()), c.back) << c.utf8;
    }
}

// A passage's article (verses 100 to 102) is stored once and leads every verse of it to the
// article; a verse whose chain goes on after it differently gets a copy, so no chain runs into
// another's articles.
TEST_F(ArticleSectionsTest, PassageArticlesLeadEveryVerseOfTheirRange)
{
    CommentaryArticle passage{3, 100, Bytes("verses 100-102"), 102};
    const PdbContents contents = Commentary({{3, 101, Bytes("verse 101 first")},
                                             passage,
                                             {3, 102, Bytes("verse 102 after")},
                                             {3, 104, Bytes("verse 104")}});
    const DatabaseIdentity identity = WriteDatabase("passages.pdb", contents);
    CCommentaryModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0)) << module.Status();
    CCommentaryEntryIndex& index = module.Entries();
    auto texts = [&](std::uint16_t verse) { return ChainTexts(module, index.ThirdRangeEntry(verse)); };
    EXPECT_EQ(texts(100), (std::vector<std::string>{"verses 100-102"}));
    EXPECT_EQ(texts(101), (std::vector<std::string>{"verse 101 first", "verses 100-102"}));
    EXPECT_EQ(texts(102), (std::vector<std::string>{"verses 100-102", "verse 102 after"}));
    EXPECT_EQ(index.ThirdRangeEntry(103), 0xFFFF);
    EXPECT_EQ(texts(104), (std::vector<std::string>{"verse 104"}));
    // Verses 100 and 101 share the one stored passage; 102 has its copy.
    const std::uint16_t shared = TakeValues(index.ArticlesOfEntry(index.ThirdRangeEntry(100)))[0];
    EXPECT_EQ(TakeValues(index.ArticlesOfEntry(index.ThirdRangeEntry(101)))[1], shared);
    EXPECT_NE(TakeValues(index.ArticlesOfEntry(index.ThirdRangeEntry(102)))[0], shared);
}

TEST_F(ArticleSectionsTest, CommentaryKeysFindTheirRangesAndArticleChains)
{
    // Books 2..4 (range 1), chapters 10..11 (range 2), verses 100..103 (range 3).
    const PdbContents contents = Commentary({{0, 2, Bytes("book 2")},
                                             {0, 4, Bytes("book 4")},
                                             {1, 11, Bytes("chapter 11")},
                                             {1, 10, Bytes("chapter 10")},
                                             {3, 100, Bytes("verse 100 a")},
                                             {3, 103, Bytes("verse 103")},
                                             {3, 100, Bytes("verse 100 b")},
                                             {3, 100, Bytes("verse 100 c")}});
    const DatabaseIdentity identity = WriteDatabase("notes.pdb", contents);
    CCommentaryModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0)) << module.Status();
    CCommentaryEntryIndex& index = module.Entries();
    // Keys outside every range or without their bit give no entry; K1 + N1 - 1 is entry N1 - 1.
    EXPECT_EQ(index.FirstRangeEntry(1), 0xFFFF);
    EXPECT_EQ(index.FirstRangeEntry(3), 0xFFFF);
    EXPECT_EQ(index.FirstRangeEntry(2), 0);
    EXPECT_EQ(index.FirstRangeEntry(4), 2);
    EXPECT_EQ(index.FirstRangeEntry(5), 0xFFFF);
    EXPECT_EQ(index.SecondRangeEntry(9), 0xFFFF);  // just below K2: in no range
    EXPECT_EQ(index.FirstRangeEntry(9), 0xFFFF);
    EXPECT_EQ(index.ThirdRangeEntry(9), 0xFFFF);
    EXPECT_EQ(index.SecondRangeEntry(10), 3);
    EXPECT_EQ(index.SecondRangeEntry(11), 4);
    EXPECT_EQ(index.ThirdRangeEntry(100), 5);
    EXPECT_EQ(index.ThirdRangeEntry(101), 0xFFFF);
    EXPECT_EQ(index.ThirdRangeEntry(103), 8);
    EXPECT_EQ(index.ThirdRangeEntry(104), 0xFFFF);
    EXPECT_EQ(index.EntryValue(0xFFFF), 0xFFFF);
    EXPECT_EQ(index.EntryValue(1), 0xFFFF);  // a key of the range without articles
    EXPECT_EQ(index.EntryValue(9), 0xFFFF);  // beyond the section

    auto chain = [&](std::uint16_t entry) { return ChainTexts(module, entry); };
    EXPECT_EQ(chain(5), (std::vector<std::string>{"verse 100 a", "verse 100 b", "verse 100 c"}));
    EXPECT_EQ(chain(3), (std::vector<std::string>{"chapter 10"}));
    EXPECT_TRUE(chain(1).empty());
    // The third article's link ends the chain.
    const std::uint16_t third = TakeValues(index.ArticlesOfEntry(5)).back();
    EXPECT_EQ(index.FirstRecordValue(third), 0xFFFF);
}

TEST_F(ArticleSectionsTest, LexiconKeyTableBisectsAllButItsLastKey)
{
    // Four articles and the closing key: N = 5, so keys 0 to 3 are found.
    PdbContents contents = Lexicon({{50, "one"}, {55, "two"}, {50005, "three"}, {60, "four"}});
    const DatabaseIdentity identity = WriteDatabase("lexicon.pdb", contents);
    CStrongsLexiconModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0)) << module.Status();
    struct Case {
        std::uint32_t code;
        bool found;
        std::uint16_t entry;
        const char* article;
    } cases[] = {{50, true, 0, "one"},   {55, true, 1, "two"},         {60, true, 2, "four"},
                 {50005, true, 3, "three"}, {0xFFFFFF, false, 0, ""}, {51, false, 0, ""}, {0, false, 0, ""}};
    for (const Case& c : cases) {
        const std::uint8_t key[3] = {std::uint8_t(c.code >> 16), std::uint8_t(c.code >> 8), std::uint8_t(c.code)};
        KeyTableEntry entry{0xABCD, 0xABCD};
        ASSERT_EQ(module.FindKey(key, 3, &entry), c.found) << c.code;
        if (!c.found) {
            EXPECT_EQ(entry.entry, 0xABCD) << "the result is written only when found";
            continue;
        }
        EXPECT_EQ(entry.entry, c.entry);
        EXPECT_EQ(TakeText(module.Text().Decompress(module.EntryTextAddress(entry.entry))), c.article);
    }
    EXPECT_TRUE(IsNoAddress(module.EntryTextAddress(4)));
    module.Close();

    // N = 1 leaves nothing to bisect.
    WriteBigEndian16(&contents.records[SectionRecord(contents, 13)][6], 1);
    const DatabaseIdentity single = WriteDatabase("single.pdb", contents);
    ASSERT_TRUE(module.Open(&single, 0, 0));
    const std::uint8_t key[3] = {0, 0, 50};
    KeyTableEntry entry{};
    EXPECT_FALSE(module.FindKey(key, 3, &entry));
}

TEST_F(ArticleSectionsTest, ALexiconKeyTableOutOfOrderOrPastItsRecordsOpensAndOnlyMisses)
{
    const PdbContents intact = Lexicon({{50, "one"}, {55, "two"}, {60, "three"}});
    const std::size_t header = SectionRecord(intact, 13);
    auto find = [](CStrongsLexiconModule& module, std::uint32_t code) {
        const std::uint8_t key[3] = {std::uint8_t(code >> 16), std::uint8_t(code >> 8), std::uint8_t(code)};
        KeyTableEntry entry{0xABCD, 0};
        return module.FindKey(key, 3, &entry) ? int(entry.entry) : -1;
    };
    struct Case {
        const char* name;
        std::function<void(PdbContents&)> change;
        int found[3];  // the entry found for 50, 55 and 60, or -1
    } cases[] = {
        // Keys 0 and 2 swapped: the bisection still meets the middle one.
        {"keys out of order",
         [&](PdbContents& c) {
             std::swap_ranges(c.records[header + 1].begin(), c.records[header + 1].begin() + 3,
                              c.records[header + 1].begin() + 6);
         },
         {-1, 1, -1}},
        // A thousand keys counted in a record of four: those beyond it are never read.
        {"key count past the record", [&](PdbContents& c) { WriteBigEndian16(&c.records[header][6], 1000); },
         {-1, -1, -1}},
        // Keys of seven bytes over keys of three: the middle one would end past the record.
        {"key length past the record", [&](PdbContents& c) { WriteBigEndian16(&c.records[header][8], 7); },
         {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        PdbContents changed = intact;
        c.change(changed);
        const DatabaseIdentity identity = WriteDatabase("changed.pdb", changed);
        CStrongsLexiconModule module;
        ASSERT_TRUE(module.Open(&identity, 0, 0)) << c.name << ": " << module.Status();
        EXPECT_EQ(find(module, 50), c.found[0]) << c.name;
        EXPECT_EQ(find(module, 55), c.found[1]) << c.name;
        EXPECT_EQ(find(module, 60), c.found[2]) << c.name;
        module.Close();
    }
}

TEST_F(ArticleSectionsTest, LexiconTextTakesItsTablesAnewForEachDecompression)
{
    const DatabaseIdentity identity = WriteDatabase("lexicon.pdb", Lexicon({{50, "one two one two"}}));
    CStrongsLexiconModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0));
    const std::uint8_t key[3] = {0, 0, 50};
    KeyTableEntry entry{};
    ASSERT_TRUE(module.FindKey(key, 3, &entry));
    const TextAddress address = module.EntryTextAddress(entry.entry);
    // The tables given back after the first call are taken again by the second.
    EXPECT_EQ(TakeText(module.Text().Decompress(address)), "one two one two");
    EXPECT_EQ(TakeText(module.Text().Decompress(address)), "one two one two");
    module.Close();
    EXPECT_EQ(TakeText(module.Text().Decompress(address)), "<null>") << "a closed module decompresses nothing";
    ASSERT_TRUE(module.Open(&identity, 0, 0));
    EXPECT_EQ(TakeText(module.Text().Decompress(address)), "one two one two");
}

// A module kind that holds only a verse-to-image index, for the index's own tests.
class ImageIndexModule : public CContentModule {
public:
    ImageIndexModule() : m_index(this) {}
    ~ImageIndexModule() { Close(); }
    bool Load() override
    {
        return LoadSections([this](std::uint16_t tag, std::uint16_t& record) {
                   return tag == CVerseImageIndex::kTag && m_index.Load(record);
               }) &&
               m_index.IsPresent();
    }
    void Clear() override { m_index.Clear(); }
    CVerseImageIndex m_index;
};

ByteString Values(std::initializer_list<std::uint16_t> values)
{
    ByteString record;
    for (std::uint16_t v : values) {
        record.push_back(static_cast<std::uint8_t>(v >> 8));
        record.push_back(static_cast<std::uint8_t>(v));
    }
    return record;
}

TEST_F(ArticleSectionsTest, VerseImagesAreFoundByRecordBisection)
{
    PdbContents contents;
    contents.name = "Images";
    contents.type = FourCC("IMGS");
    contents.creator = FourCC("ZELi");
    // Header: 18 bytes + 4 bytes of an empty bitmap; four records of verses and images.
    ByteString header = Values({22, 4, 25, 0, 1, 0, 0, 0, 0, 0, 0});
    contents.records = {{0, 2},
                        header,
                        Values({3, 50001, 50002, 7}),
                        Values({10, 50005, 12, 50000, 50009}),
                        Values({20}),
                        Values({30, 50003})};
    const DatabaseIdentity identity = WriteDatabase("images.pdb", contents);
    ImageIndexModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0)) << module.Status();
    struct Case {
        std::uint16_t verse;
        bool stored;
        std::vector<std::uint16_t> images;
    } cases[] = {
        {3, true, {1, 2}},  {7, true, {}},        {10, true, {5}}, {12, true, {0, 9}}, {20, true, {}},
        {30, true, {3}},    {4, false, {}},       {2, false, {}},  {31, false, {}},    {0xFFFF, false, {}},
        {50001, false, {}},
    };
    for (const Case& c : cases) {
        std::uint16_t* block = module.m_index.ImagesOfVerse(c.verse);
        ASSERT_EQ(block != nullptr, c.stored) << c.verse;
        EXPECT_EQ(TakeValues(block), c.images) << c.verse;
    }
}

// Nodes of one record: {character, depth, back}, packed with d depth bits.
ByteString Nodes(std::initializer_list<WordListNode> nodes, std::uint16_t d)
{
    ByteString bytes;
    for (const WordListNode& n : nodes) {
        const std::uint32_t p = std::uint32_t(n.back) << d | n.depth;
        bytes.push_back(n.c);
        bytes.push_back(static_cast<std::uint8_t>(p >> 8));
        bytes.push_back(static_cast<std::uint8_t>(p));
    }
    return bytes;
}

TEST(WordListNodeTest, NodesDecodeWithTheirDepthBits)
{
    const ByteString bytes = Nodes({{'a', 5, 300}, {'b', 1, 0}}, 4);
    const WordListNode first = WordListSection::NodeAt(bytes.data(), 0, 4);
    EXPECT_EQ(first.c, 'a');
    EXPECT_EQ(first.depth, 5);
    EXPECT_EQ(first.back, 300);
    const WordListNode sixteen = WordListSection::NodeAt(bytes.data(), 0, 16);
    EXPECT_EQ(sixteen.depth, 5 | 300 << 4);
    EXPECT_EQ(sixteen.back, 0);
    EXPECT_EQ(WordListSection::NodeAt(bytes.data(), 1, 0).back, 1);
    EXPECT_EQ(WordListSection::NodeAt(bytes.data(), 1, 0).depth, 0);
}

TEST(WordListNodeTest, RecordSearchNarrowsDepthByDepth)
{
    // a, ab, abc, abd, b: each node one level below its parent.
    const ByteString nodes = Nodes({{'a', 0, 0}, {'b', 1, 0}, {'c', 2, 0}, {'d', 2, 1}, {'b', 0, 0}}, 2);
    struct Case {
        const char* word;
        std::int32_t first, last;
    } cases[] = {{"abd", 3, 3}, {"abc", 0, 2}, {"b", 4, 4}, {"ab", 0, 1}};
    for (const Case& c : cases) {
        std::int32_t first = -1, last = -1;
        ASSERT_TRUE(WordListSection::FindInRecord(c.word, nodes.data(), 5, 2, &first, &last)) << c.word;
        EXPECT_EQ(first, c.first) << c.word;
        EXPECT_EQ(last, c.last) << c.word;
    }
    std::int32_t first = 0, last = 0;
    EXPECT_FALSE(WordListSection::FindInRecord("a", nodes.data(), 0, 2, &first, &last));
}

TEST(WordListNodeTest, DamagedNodesEndTheSearch)
{
    // Back distances pointing before the record, depths that jump, a character above the
    // word at the root: each search ends without reading outside the five nodes.
    const ByteString nodes[] = {
        Nodes({{'a', 0, 0}, {'b', 1, 900}, {'c', 2, 900}, {'d', 2, 7}, {'b', 0, 0}}, 2),
        Nodes({{'a', 3, 0}, {'b', 3, 1}, {'c', 1, 2}, {'d', 2, 3}, {'e', 3, 4}}, 2),
        Nodes({{'z', 0, 0}, {'z', 0, 0}, {'z', 0, 0}, {'z', 0, 0}, {'z', 0, 0}}, 2),
    };
    for (const ByteString& record : nodes) {
        for (const char* word : {"a", "abc", "abd", "b", "zzzz"}) {
            std::int32_t first = 0, last = 0;
            if (WordListSection::FindInRecord(word, record.data(), 5, 2, &first, &last)) {
                EXPECT_LE(last, 5);
                EXPECT_LE(first, 5);
            }
        }
    }
}

}  // namespace
