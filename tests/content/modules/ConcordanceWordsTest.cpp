// The concordance builder's words, read from a small Bible module: case and accents folded,
// apostrophes and hyphens inside words kept, markup stripped, forms kept apart numbered
// beside the plain key of every spelling.
#include <map>

#include "BibleFixture.h"
#include "content/modules/BibleTextModule.h"
#include "content/references/Versification.h"
#include "tools/mkmodule/ConcordanceWords.h"

namespace {

class ConcordanceWordsTest : public BibleFixture {};

TEST_F(ConcordanceWordsTest, KeysAndTheirVerses)
{
    BibleModuleInput input = SmallBible();
    input.sections[0] = {
        Bytes("In the beginning God created the heaven and the earth."),
        Bytes("The LORD's word came to Beer-sheba--and the LORD GOD spake."),
        Bytes("$@C_Caf\xe9 $Bbold$< text $@Sabc tagged$@ZnsL done$$"),
        Bytes("Jesus\x92 words and the LORD\x92s"),
    };
    input.sections[1].clear();
    const DatabaseIdentity identity = WriteDatabase("Words.pdb", Build(input, {}));
    CBibleTextModule bible;
    ASSERT_TRUE(bible.Open(&identity, 0, 0));
    Versification versification;
    ASSERT_TRUE(versification.IsLoaded());
    WordCollectionOptions options;
    options.formsApart = {"LORD", "GOD"};
    WordCollection words;
    std::string error;
    ASSERT_TRUE(CollectBibleWords(bible, versification, options, &words, &error)) << error;

    std::map<std::string, std::vector<std::uint16_t>> keys;
    for (const auto& [key, verses] : words.keys)
        keys[std::string(key.begin(), key.end())] = verses;
    const std::map<std::string, std::vector<std::uint16_t>> expected = {
        // A word with a form apart: its plain key holds every spelling.
        {"god", {0, 1}},     {"lord", {1}},
        {"in", {0}},         {"the", {0, 1, 3}},   {"beginning", {0}}, {"god(1)", {0}},   {"created", {0}},
        {"heaven", {0}},     {"and", {0, 1, 3}},   {"earth", {0}},     {"lord's", {1}},   {"word", {1}},
        {"came", {1}},       {"to", {1}},          {"beer-sheba", {1}}, {"lord(2)", {1}}, {"god(2)", {1}},
        {"spake", {1}},      {"cafe", {2}},        {"bold", {2}},      {"text", {2}},     {"tagged", {2}},
        {"done", {2}},       {"jesus", {3}},       {"words", {3}},     {"lord\x92s", {3}},
    };
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(words.verses, 4u);
    EXPECT_EQ(words.occurrences, 31u);
}

}  // namespace
