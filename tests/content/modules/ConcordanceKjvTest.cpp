// The KJV concordance built by mkmodule from the demo KJV, checked against the verse TSV the
// Bible came from: every word's verses, the numbered keys of LORD and GOD, wildcards, and
// "the" decoded whole. Run by kjv-concordance-test.sh, which names the two files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include "PAL/system/MemBlock.h"
#include "content/modules/ConcordanceModule.h"
#include "content/modules/KeyNormalization.h"
#include "content/references/StripMarkup.h"
#include "content/references/Versification.h"
#include "tools/mkmodule/CodePage1252.h"
#include "tools/mkmodule/ModuleFile.h"

namespace {

using KeyMap = std::map<std::string, std::vector<std::uint16_t>>;

// Works out from the verse TSV which keys the concordance should hold and in which verses, then
// compares that map with what the module's look-ups return. The suite loads both once into static
// pointers that all the tests read; without the two environment variables the pointers stay null
// and each test is skipped. The helpers copy decoded blocks into vectors, so that a test compares
// plain values.
bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0; }
// These characters belong to a word only between letters; the scan in ExpectedKeys checks the
// letter that must follow.
bool IsJoiner(std::uint8_t c) { return c == '\'' || c == '-' || c == 0x92; }

// The words of the TSV's verses without their markup, as the concordance should hold them,
// LORD and GOD apart.
KeyMap ExpectedKeys(const std::filesystem::path& tsv, const Versification& versification)
{
    KeyMap keys;
    std::ifstream in(tsv);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string book, chapter, verse, text;
        std::getline(fields, book, '\t');
        std::getline(fields, chapter, '\t');
        std::getline(fields, verse, '\t');
        std::getline(fields, text);
        // The TSV counts from 1 and VerseIndex from 0, so a line starting 1, 1, 1 asks for (0, 0,
        // 0). Every line needs its three numbers, as std::stoi throws on a blank field.
        const auto index = versification.VerseIndex(static_cast<u16>(std::stoi(book) - 1),
                                                    static_cast<u16>(std::stoi(chapter) - 1),
                                                    static_cast<u16>(std::stoi(verse) - 1));
        ByteString bytes = Utf8ToWindows1252(text).text;
        // StripMarkup shortens the text in place as a C string, so it needs a NUL at the end; the
        // vector is then cut to the length that remains.
        bytes.push_back(0);
        StripMarkup(reinterpret_cast<char*>(bytes.data()));
        bytes.resize(std::strlen(reinterpret_cast<const char*>(bytes.data())));
        for (std::size_t i = 0; i < bytes.size();) {
            if (!IsLetter(bytes[i])) {
                ++i;
                continue;
            }
            std::size_t end = i;
            // A joiner is taken only when a letter follows, so "God's," yields "God's" but a
            // closing apostrophe or a trailing hyphen is left out. The bound is tested before the
            // next byte is read.
            while (end < bytes.size() &&
                   (IsLetter(bytes[end]) || (IsJoiner(bytes[end]) && end + 1 < bytes.size() && IsLetter(bytes[end + 1]))))
                ++end;
            const std::string word(bytes.begin() + std::ptrdiff_t(i), bytes.begin() + std::ptrdiff_t(end));
            // Folding works on a copy because the original capitals decide between the numbered
            // keys below.
            std::string key = word;
            FoldKey(key.data(), key.size(), true, true);
            auto add = [&](const std::string& k) {
                std::vector<std::uint16_t>& verses = keys[k];
                // A word repeated within a verse counts once. Looking at the last entry is enough,
                // since a verse's words are all added before the next line is read.
                if (verses.empty() || verses.back() != index)
                    verses.push_back(static_cast<std::uint16_t>(index));
            };
            add(key);
            // "LORD" goes under lord and lord(2), "Lord" under lord and lord(1), so the plain key
            // collects the verses of both.
            if (key == "lord" || key == "god")
                add(key + (word == "LORD" || word == "GOD" ? "(2)" : "(1)"));
            i = end;
        }
    }
    return keys;
}

class KjvConcordanceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const char* module = std::getenv("BIBLE_KJV_CONCORDANCE");
        const char* tsv = std::getenv("BIBLE_KJV_TSV");
        if (!module || !tsv)
            return;
        s_versification = new Versification;
        s_expected = new KeyMap(ExpectedKeys(tsv, *s_versification));
        DatabaseIdentity identity{};
        std::string error;
        s_module = new CConcordanceModule;
        // Open runs only on a file that was identified. After a failure s_module stays set, so
        // SetUp goes on to its status check instead of skipping the test.
        if (!IdentifyModuleFile(module, &identity, &error) || !s_module->Open(&identity, 0, 0))
            ADD_FAILURE() << module << ": " << error << " status " << s_module->Status();
    }
    static void TearDownTestSuite()
    {
        delete s_module;
        delete s_expected;
        delete s_versification;
    }
    void SetUp() override
    {
        // A null module means that the variables were not given, which is a reason to skip and not
        // a failure.
        if (!s_module)
            GTEST_SKIP() << "BIBLE_KJV_CONCORDANCE and BIBLE_KJV_TSV name the module and its TSV";
        ASSERT_EQ(s_module->Status(), kModuleOpen);
    }

    // The block's size gives the count, at two bytes a verse. The entry should come from a
    // successful Find.
    static std::vector<std::uint16_t> VersesAt(std::uint32_t entry)
    {
        auto* verses = s_module->Books().DecodeVerseList(s_module->Addresses().EntryAddress(entry));
        std::vector<std::uint16_t> result(MemBlockSize(verses) / 2);
        if (!result.empty())
            std::memcpy(result.data(), verses, 2 * result.size());
        MemBlockFree(verses);
        return result;
    }
    static std::vector<std::string> Expand(const char* pattern, bool* isNull)
    {
        char* list = s_module->Words().ExpandWildcard(pattern);
        *isNull = !list;
        std::vector<std::string> keys;
        // The step uses the key just appended, adding one for its NUL.
        for (std::uint32_t at = 0; list && at < MemBlockSize(list); at += std::uint32_t(keys.back().size() + 1))
            keys.emplace_back(list + at);
        MemBlockFree(list);
        return keys;
    }
    static std::vector<std::string> ExpectedWhere(const std::function<bool(const std::string&)>& matches)
    {
        std::vector<std::string> keys;
        // The map yields its keys in ascending order, and callers compare whole vectors, so a
        // wildcard list must come in that order too.
        for (const auto& [key, verses] : *s_expected)
            if (matches(key))
                keys.push_back(key);
        return keys;
    }

    static inline Versification* s_versification = nullptr;
    static inline KeyMap* s_expected = nullptr;
    static inline CConcordanceModule* s_module = nullptr;
};

TEST_F(KjvConcordanceTest, EveryWordFindsItsVerses)
{
    CWordIndexSection& words = s_module->Words();
    EXPECT_EQ(s_module->GetTypeCode(), 0x4B4A5643u) << "the catalogue's KJV concordance, KJVC";
    EXPECT_EQ(words.KeyType(), kKeyTypeEnglish);
    // The loop further down checks only that expected keys are in the index. Counting the entries
    // with a stop mark, one for each key, also shows that the index holds no others.
    std::uint32_t keys = 0;
    for (std::uint32_t e = 0; e < words.Header()->total; ++e)
        keys += words.HasStopMark(e);
    EXPECT_EQ(keys, s_expected->size());
    // Keeps an empty or truncated TSV from passing with two small counts that agree.
    EXPECT_GT(keys, 12000u);
    std::uint32_t wrong = 0;
    for (const auto& [key, verses] : *s_expected) {
        std::uint32_t entry = 0;
        const bool found = words.Find(key.c_str(), &entry);
        if (!found || VersesAt(entry) != verses) {
            ADD_FAILURE() << key << (found ? ": other verses" : ": not found");
            // Stops at the eleventh wrong key, so a wholly broken index does not flood the log.
            if (++wrong > 10)
                break;
        }
    }
    // Near misses: a number on a word that has no numbered keys, one letter too many, a trailing
    // joiner.
    for (const char* absent : {"zzz", "loveth(1)", "lorde", "a-", "selah's"}) {
        std::uint32_t entry = 0;
        EXPECT_FALSE(words.Find(absent, &entry)) << absent;
    }
}

// "the" stands in 24091 of the 31102 verses: its list comes back whole, in verse order.
TEST_F(KjvConcordanceTest, TheDecodesWhole)
{
    std::uint32_t entry = 0;
    ASSERT_TRUE(s_module->Words().Find("the", &entry));
    const std::vector<std::uint16_t> verses = VersesAt(entry);
    // That is 48182 bytes once decoded, more than a signed 16-bit size can express.
    EXPECT_EQ(verses.size(), 24091u);
    EXPECT_EQ(verses, s_expected->at("the"));
}

// LORD and GOD in capitals have keys of their own, the other spellings theirs, and the plain
// word every verse of both.
TEST_F(KjvConcordanceTest, NumberedKeys)
{
    CWordIndexSection& words = s_module->Words();
    for (const char* word : {"lord", "god"}) {
        std::uint32_t plain = 0, first = 0, second = 0;
        ASSERT_TRUE(words.Find(word, &plain)) << word;
        ASSERT_TRUE(words.Find((std::string(word) + "(1)").c_str(), &first));
        ASSERT_TRUE(words.Find((std::string(word) + "(2)").c_str(), &second));
        // Finding the plain word must land on its own entry and not on a numbered neighbour.
        EXPECT_STREQ(words.KeyOfEntry(plain), word);
        const std::vector<std::uint16_t> all = VersesAt(plain), others = VersesAt(first), capitals = VersesAt(second);
        EXPECT_EQ(capitals, s_expected->at(std::string(word) + "(2)"));
        std::vector<std::uint16_t> both;
        // std::set_union needs both lists ascending, and keeps a verse that has both spellings
        // only once.
        std::set_union(others.begin(), others.end(), capitals.begin(), capitals.end(), std::back_inserter(both));
        EXPECT_EQ(all, both) << word;
        // Holds only if some verse has the capitals and no other spelling.
        EXPECT_GT(all.size(), others.size()) << word;
    }
}

TEST_F(KjvConcordanceTest, Wildcards)
{
    struct Case {
        const char* pattern;
        std::function<bool(const std::string&)> matches;
    } cases[] = {
        {"lov*", [](const std::string& k) { return k.rfind("lov", 0) == 0; }},
        // Every word beginning with a: some 950 keys in about 7500 bytes, under the 16000-byte cap.
        {"a*", [](const std::string& k) { return k[0] == 'a'; }},
        {"lo?", [](const std::string& k) { return k.size() == 3 && k.rfind("lo", 0) == 0; }},
        {"?", [](const std::string&) { return false; }},
        {"love+",
         [](const std::string& k) {
             // The plus stands for nothing or for one character that is not a digit: "love" and
             // "loved" match, "lovely" does not.
             return k == "love" || (k.size() == 5 && k.rfind("love", 0) == 0 && !std::isdigit(k[4]));
         }},
        {"*eth", [](const std::string&) { return false; }},
        {"s*eth", [](const std::string& k) { return k[0] == 's' && k.size() >= 4 && k.ends_with("eth"); }},
    };
    for (const Case& c : cases) {
        bool isNull = false;
        const std::vector<std::string> keys = Expand(c.pattern, &isNull);
        // A pattern that opens with a wildcard must give null. Expand returns an empty vector for
        // null and for an empty list alike, so the flag is checked separately.
        const bool refused = c.pattern[0] == '*' || c.pattern[0] == '?';
        EXPECT_EQ(isNull, refused) << c.pattern;
        EXPECT_EQ(keys, ExpectedWhere(c.matches)) << c.pattern;
    }
    bool isNull = true;
    std::size_t bytes = 0;
    // Counts each key with its NUL, as the list stores it. Staying under the limit shows that the
    // "a*" comparison above was made on a list the cap had not cut.
    for (const std::string& key : Expand("a*", &isNull))
        bytes += key.size() + 1;
    EXPECT_LT(bytes, kWildcardListLimit);
}

}  // namespace
