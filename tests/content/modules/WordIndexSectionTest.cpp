// The word index: keys written by the module builder found again through the prefix chains
// at every entry size, numbered keys, the wildcard kinds and the list cap, key comparison.
#include <algorithm>
#include <random>

#include "ConcordanceFixture.h"
#include "PAL/system/MemBlock.h"

namespace {

class WordIndexTest : public ConcordanceFixture {};

const std::vector<std::string> kLoveWords = {"love", "loved", "lovely", "loves", "love2", "lover", "low", "lo"};

TEST(KeyCompareTest, BytesBelowSevenEndAKey)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"love", "love", 0},     {"love", "loved", -1},  {"loved", "love", 1},     {"love\x03zz", "love", 0},
        {"love\x06", "love\x01x", 0}, {"\xe9", "z", 1},  {"", "", 0},             {"a", "", 1},
    };
    for (const Case& c : cases) {
        const int order = KeyCompare(c.a, c.b);
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " vs " << c.b;
    }
}

// Every key is found at its own entry, whatever the entry size: at size 2 and 3 long keys run
// through chains of carrier entries, and the random order of the look-ups makes the record
// caches walk back, restart and go forward.
TEST_F(WordIndexTest, EveryKeyFindsItsVersesAtEveryEntrySize)
{
    std::vector<std::string> keys = {"a", "aaron", "aaronites", "abaddon", "abase", "abased", "abasing",
                                     "zerubbabel", "mahershalalhashbaz", "beer-sheba", "lord's", "lord"};
    for (int i = 0; i < 600; ++i)
        keys.push_back("word" + std::to_string(i * 7919 % 10007));
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const std::uint16_t entrySize : {2, 3, 5, 12, 0}) {
        ConcordanceModuleReport report;
        const ConcordanceModuleInput input = Words(keys, entrySize);
        auto module = Open(Build(input, &report));
        ASSERT_TRUE(module) << "entry size " << entrySize;
        EXPECT_EQ(report.keys, keys.size());
        if (entrySize && entrySize < 5) {
            EXPECT_GT(report.entries, report.keys) << "long keys need carriers at size " << entrySize;
        }
        std::vector<std::size_t> order(input.words.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::shuffle(order.begin(), order.end(), std::mt19937(entrySize));
        for (std::size_t i : order) {
            const ConcordanceWord& word = input.words[i];
            const std::string key(word.key.begin(), word.key.end());
            bool found = false;
            EXPECT_EQ(VersesOf(*module, key.c_str(), &found), word.verses) << key << " at size " << entrySize;
            EXPECT_TRUE(found) << key;
        }
        bool found = true;
        std::uint32_t entry = 0;
        const std::uint32_t total = module->Words().Header()->total;  // a copy: the header is packed
        for (const char* absent : {"", "aa", "abasin", "zz", "word", "lords"}) {
            EXPECT_FALSE(module->Words().Find(absent, &entry)) << absent;
            EXPECT_LT(entry, total);
        }
        VersesOf(*module, "mahershalalhashba", &found);
        EXPECT_FALSE(found);
    }
}

// A key held only as numbered keys finds the first of them; its neighbours do not.
TEST_F(WordIndexTest, AKeyFindsItsFirstNumberedEntry)
{
    auto module = Open(Build(Words({"grace", "light(1)", "light(2)", "lighted", "lightning"})));
    ASSERT_TRUE(module);
    CWordIndexSection& words = module->Words();
    std::uint32_t first = 0, entry = 0;
    ASSERT_TRUE(words.Find("light(1)", &first));
    EXPECT_TRUE(words.Find("light", &entry));
    EXPECT_EQ(entry, first);
    EXPECT_TRUE(words.Find("light(2)", &entry));
    EXPECT_EQ(entry, first + 1);
    EXPECT_FALSE(words.Find("ligh", &entry));
    EXPECT_FALSE(words.Find("light(", &entry));
    EXPECT_FALSE(words.Find("grace(1)", &entry));
}

TEST_F(WordIndexTest, WildcardKinds)
{
    auto module = Open(Build(Words(kLoveWords, 3)));
    ASSERT_TRUE(module);
    struct Case {
        const char* pattern;
        std::vector<std::string> keys;
        bool isNull;
    } cases[] = {
        {"lov*", {"love", "love2", "loved", "lovely", "lover", "loves"}, false},
        {"LOV*", {"love", "love2", "loved", "lovely", "lover", "loves"}, false},
        {"lov?", {"love"}, false},
        // The text after the wildcard is taken as it stands, a second '?' included.
        {"lov??", {}, false},
        {"love+", {"love", "loved", "lover", "loves"}, false},
        {"lo*d", {"loved"}, false},
        {"lo*e", {"love"}, false},
        {"l?ve", {"love"}, false},
        {"lov*ve", {}, false},  // prefix and suffix may not overlap in "love"
        {"lov*e*", {}, false},  // only the first '*' is a wildcard
        {"l*", {"lo", "love", "love2", "loved", "lovely", "lover", "loves", "low"}, false},
        {"lo?", {"low"}, false},
        {"lo+", {"lo", "low"}, false},
        {"x*", {}, false},
        {"lovelier*", {}, false},
        {"*ove", {}, true},
        {"?ove", {}, true},
        {"+", {}, true},
        {"lo+ve", {}, true},
        {"love", {}, true},
        {"", {}, true},
    };
    for (const Case& c : cases) {
        bool isNull = false;
        EXPECT_EQ(Expand(module->Words(), c.pattern, &isNull), c.keys) << c.pattern;
        EXPECT_EQ(isNull, c.isNull) << c.pattern;
    }
}

// Keys and NULs of 15999 bytes come back whole; one byte more is refused.
TEST_F(WordIndexTest, WildcardListCap)
{
    for (const std::uint32_t extra : {0u, 1u}) {
        std::vector<std::string> keys;
        for (int i = 0; i < 999; ++i)
            keys.push_back("w" + std::string(10, 'a') + std::to_string(1000 + i));  // 15 bytes, 16 with the NUL
        keys.push_back("w" + std::string(13 + extra, 'z'));                         // 15 or 16 with the NUL
        auto module = Open(Build(Words(keys)));
        ASSERT_TRUE(module);
        bool isNull = false;
        const std::vector<std::string> found = Expand(module->Words(), "w*", &isNull);
        EXPECT_EQ(isNull, extra == 1);
        EXPECT_EQ(found.size(), extra ? 0u : keys.size());
        char* list = module->Words().ExpandWildcard("w*");
        EXPECT_EQ(MemBlockSize(list), extra ? 0u : 15999u);
        MemBlockFree(list);
    }
}

TEST_F(WordIndexTest, DateIndexPatternsThatParseAwayMatchNothing)
{
    ConcordanceModuleInput input = Words({"20200101", "20200102"});
    input.keyType = kKeyTypeDate;
    auto module = Open(Build(input));
    ASSERT_TRUE(module);
    bool isNull = false;
    EXPECT_TRUE(Expand(module->Words(), "2020*", &isNull).empty());
    EXPECT_TRUE(isNull);
}

}  // namespace
