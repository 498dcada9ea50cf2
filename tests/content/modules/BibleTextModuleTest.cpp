// Bible modules written by the builder and read back through the module classes: every
// coding (identity, tokens only, pairs only, nested pairs) gives back each verse as written.
#include <cstring>

#include "BibleFixture.h"
#include "PAL/system/MemBlock.h"
#include "content/modules/BibleTextModule.h"

namespace {

class BibleTextModuleTest : public BibleFixture {
protected:
    static std::string VerseText(CBibleTextModule& module, SectionVerse verse)
    {
        char* text = module.Text().Decompress(module.Text().VerseTextAddress(verse));
        if (!text)
            return "<null>";
        std::string result(text, MemBlockSize(text) - 1);
        MemBlockFree(text);
        return result;
    }
};

bool PairStringsNest(const CompressedText& text)
{
    // A pair string holding a code high byte (bytes below 0x20 here) holds a code.
    for (std::uint8_t c : text.pairBlob)
        if (c != 0 && c < 0x20)
            return true;
    return false;
}

TEST_F(BibleTextModuleTest, EveryCodingReadsBackEveryVerse)
{
    struct Case {
        const char* name;
        CompressorOptions options;
        bool tokens, pairs, nested;
    } cases[] = {
        {"identity", {0, 0}, false, false, false},
        {"tokens only", {63, 0}, true, false, false},
        {"pairs only", {0, 3000}, false, true, true},
        {"tokens and nested pairs", {4, 3000}, true, true, true},
    };
    // Every verse that is not empty begins with a long phrase, and a part of that phrase
    // stands between its words: pair codes pay for their table entries even beside the
    // tokens, and the code of the long phrase holds the code of its part. Four token bytes
    // there, as the codes used most take those the words leave: with more, no code is left.
    BibleModuleInput input = SmallBible();
    const ByteString part = Bytes(" charlie delta echo ");
    for (std::vector<ByteString>& section : input.sections)
        for (ByteString& verse : section) {
            if (verse.empty())
                continue;
            ByteString spaced = Bytes("alpha bravo charlie delta echo foxtrot ");
            for (std::uint8_t c : verse)
                if (c == ' ')
                    spaced.insert(spaced.end(), part.begin(), part.end());
                else
                    spaced.push_back(c);
            verse = spaced;
        }
    for (const Case& c : cases) {
        BibleModuleReport report;
        const DatabaseIdentity identity = WriteDatabase("small.pdb", Build(input, c.options, &report));
        EXPECT_EQ(report.text.tokenCount > 0, c.tokens) << c.name;
        EXPECT_EQ(report.text.pairCount > 0, c.pairs) << c.name;
        EXPECT_EQ(PairStringsNest(report.text), c.nested) << c.name;
        EXPECT_EQ(report.text.storedRaw + report.text.storedTokensOnly, 0u) << c.name;

        CBibleTextModule module;
        ASSERT_TRUE(module.Open(&identity, 0, 0)) << c.name << " status " << module.Status();
        EXPECT_EQ(module.Status(), kModuleOpen);
        for (std::uint16_t s = 0; s < 2; ++s) {
            for (std::uint16_t v = 0; v < input.sections[s].size(); ++v) {
                const ByteString& expected = input.sections[s][v];
                EXPECT_EQ(VerseText(module, {s, v}), std::string(expected.begin(), expected.end()))
                    << c.name << " section " << s << " verse " << v;
            }
        }
        module.Close();
    }
}

TEST_F(BibleTextModuleTest, HeaderBookTableAndWordCharacters)
{
    const DatabaseIdentity identity = WriteDatabase("small.pdb", Build(SmallBible(), {}));
    CBibleTextModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0));
    const BibleTextHeader* header = module.Text().BibleHeader();
    ASSERT_NE(header, nullptr);
    std::uint16_t firsts[3];
    std::memcpy(firsts, header->bookTable + 4, sizeof firsts);
    EXPECT_EQ(firsts[0], 1);  // string 0 is no verse
    EXPECT_EQ(firsts[1], 6);
    EXPECT_EQ(firsts[2], 0);
    EXPECT_TRUE(IsNoAddress(module.Text().VerseTextAddress({2, 0})));
    EXPECT_EQ(header->verseBufferLength, 67);  // the longest verse, stored low byte first
    EXPECT_STREQ(reinterpret_cast<const char*>(header->bookTable + 10 + 25), "First Book");
    EXPECT_EQ(std::memcmp(header->bookTable + 10 + 25 * 40, "A Name Of Exactly 24 Byt", 25), 0);
    EXPECT_EQ(header->bookTable[2980 + 4 * 40], 1);   // display order
    EXPECT_EQ(header->bookTable[2980 + 4 * 2], 255);  // not shown
    EXPECT_TRUE(module.Text().IsWordChar('e'));
    EXPECT_FALSE(module.Text().IsWordChar(' '));

    char* about = static_cast<char*>(module.GetInfoText());
    ASSERT_NE(about, nullptr);
    // The titles, each NUL-ended, and the empty string that ends the list; then the articles.
    EXPECT_EQ(std::string(about, MemBlockSize(about)), std::string("About this text\0", 17));
    MemBlockFree(about);
    char* article = static_cast<char*>(module.GetInfoRecord(0));
    ASSERT_NE(article, nullptr);
    EXPECT_STREQ(article, "$aThe small Bible$\x0Cof the module tests.");
    MemBlockFree(article);
    EXPECT_EQ(module.GetInfoRecord(1), nullptr);
}

TEST_F(BibleTextModuleTest, AVersePastItsSectionsEndIsAbsentNotTheNextStringsText)
{
    // Five and two verses where the versification has thousands, then a heading string.
    BibleModuleInput input = SmallBible();
    input.headings = {Bytes("A Heading")};
    const DatabaseIdentity identity = WriteDatabase("small.pdb", Build(input, {}));
    CBibleTextModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0));
    const struct {
        SectionVerse verse;
        bool found;
    } cases[] = {
        {{0, 4}, true}, {{0, 5}, false},  // would be the New Testament's first verse
        {{1, 1}, true}, {{1, 2}, false},  // would be the heading
        {{0, 0xFFFF}, false},
    };
    for (const auto& c : cases) {
        TextAddress address;
        EXPECT_EQ(module.Text().FindVerseText(c.verse, &address) == CBibleTextSection::VerseLookup::kFound, c.found)
            << c.verse.section << ":" << c.verse.verseInSection;
    }
    EXPECT_EQ(VerseText(module, {1, 1}), "And it was so; and the fields were quiet in the evening.");
}

TEST_F(BibleTextModuleTest, StringsAreFoundThroughIndexRecordsAndSkips)
{
    // 4200 verses, four strings per index entry: string 4100 is index record 1, entry 1.
    BibleModuleInput input = SmallBible();
    input.sections[1].clear();
    input.sections[0].clear();
    for (int v = 0; v < 4200; ++v)
        input.sections[0].push_back(Bytes("verse " + std::to_string(v) + " of the long text"));
    const DatabaseIdentity identity = WriteDatabase("long.pdb", Build(input, {}));
    CBibleTextModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0));
    EXPECT_EQ(module.Text().Header()->indexRecords, 2);
    for (std::uint16_t v : {0, 1, 1022, 4095, 4098, 4099, 4102, 4199})
        EXPECT_EQ(VerseText(module, {0, v}), "verse " + std::to_string(v) + " of the long text");
    EXPECT_TRUE(IsNoAddress(module.Text().StringAddress(4201 + 3)));  // past the index entries' strings
    EXPECT_TRUE(IsNoAddress(module.Text().StringAddress(2 * 4096)));  // past the index records
}

TEST_F(BibleTextModuleTest, VersionRangeAndFillerRecords)
{
    BibleModuleInput input = SmallBible();
    input.version = 6;
    PdbContents contents = Build(input, {});
    // A filler record, whatever its header says, between the text and a style section.
    contents.records.push_back({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 23});
    contents.records.push_back({0x00, 0x06, 0x00, 0x00, 0x00, 19});
    const DatabaseIdentity identity = WriteDatabase("v6.pdb", contents);
    struct Case {
        std::uint16_t minVersion, maxVersion, status;
    } cases[] = {{0, 0, kModuleOpen}, {3, 5, kModuleVersionTooHigh}, {7, 9, kModuleVersionTooLow},
                 {6, 6, kModuleOpen}, {9, 3, kModuleOpen}};
    for (const Case& c : cases) {
        CBibleTextModule module;
        EXPECT_EQ(module.Open(&identity, c.minVersion, c.maxVersion), c.status == kModuleOpen);
        EXPECT_EQ(module.Status(), c.status);
        if (c.status != kModuleOpen) {
            EXPECT_EQ(module.Database(), nullptr);
        }
    }
    DatabaseIdentity missing = identity;
    ASSERT_TRUE(SetIdentityPath(&missing, "\\My Documents\\Orvane\\none.pdb"));
    CBibleTextModule module;
    EXPECT_FALSE(module.Open(&missing, 0, 0));
    EXPECT_EQ(module.Status(), kModuleDatabaseFailed);
}

}  // namespace
