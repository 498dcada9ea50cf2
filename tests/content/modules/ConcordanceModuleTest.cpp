// The concordance module: its required sections, a verse list longer than 32767 verses
// decoded whole, and broken word-index sections that fail to open or find nothing.
#include <algorithm>
#include <cstring>
#include <functional>

#include "ConcordanceFixture.h"
#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"
#include "tools/mkmodule/StyleSectionWriter.h"

namespace {

class ConcordanceModuleTest : public ConcordanceFixture {};

const std::vector<std::string> kKeys = {"alpha", "alphabet", "beta", "betray", "gamma"};

ByteString HeaderOnly(std::uint16_t tag)
{
    ByteString record(6, 0);
    WriteBigEndian16(&record[0], 6);
    WriteBigEndian16(&record[4], tag);
    return record;
}

// The address table's header record: the one after the last verse-list record.
std::size_t AddressHeaderRecord(const PdbContents& contents)
{
    for (std::size_t r = contents.records.size(); r-- > 0;)
        if (contents.records[r].size() == 8 && ReadBigEndian16(&contents.records[r][4]) == 3)
            return r;
    return 0;
}

TEST_F(ConcordanceModuleTest, RequiredSections)
{
    struct Case {
        const char* what;
        std::function<void(PdbContents&)> change;
        std::uint16_t status;
        bool styled = false;
    } cases[] = {
        {"as built", [](PdbContents&) {}, kModuleOpen},
        {"a filler record at the end", [](PdbContents& c) { c.records.push_back(HeaderOnly(23)); }, kModuleOpen},
        {"its own fonts and style sheets",
         [](PdbContents& c) {
             AppendRecords(&c, FontSectionRecords({{}}));
             AppendRecords(&c, StyleSectionRecords({{}}));
         },
         kModuleOpen, true},
        {"a font section cut short", [](PdbContents& c) { c.records.push_back(HeaderOnly(24)); }, kModuleMalformed},
        {"no information section",
         [](PdbContents& c) { c.records[1] = c.records[2] = c.records[3] = HeaderOnly(23); }, kModuleMalformed},
        {"no address table",
         [](PdbContents& c) { WriteBigEndian16(&c.records[AddressHeaderRecord(c)][4], 19); }, kModuleMalformed},
        {"no word index",
         [](PdbContents& c) { WriteBigEndian16(&c.records[kIndexHeaderRecord][4], 17); }, kModuleMalformed},
        {"a tag no concordance has", [](PdbContents& c) { c.records.push_back(HeaderOnly(6)); }, kModuleMalformed},
    };
    for (const Case& c : cases) {
        PdbContents contents = Build(Words(kKeys));
        c.change(contents);
        std::uint16_t status = 0xFFFF;
        auto module = Open(contents, &status);
        EXPECT_EQ(status, c.status) << c.what;
        if (module) {
            EXPECT_EQ(VersesOf(*module, "betray"), std::vector<std::uint16_t>{3}) << c.what;
            EXPECT_EQ(module->StyleSheets().IsPresent(), c.styled) << c.what;
            EXPECT_EQ(module->GetStyleProvider() != nullptr, c.styled) << c.what;
        }
    }
}

// The full-size block: 38000 verses would need 76000 bytes, past a 16-bit byte count.
TEST_F(ConcordanceModuleTest, VerseListOfMoreThan32767VersesDecodesWhole)
{
    ConcordanceModuleInput input = Words({"and", "the", "zion"});
    std::vector<std::uint16_t>& verses = input.words[1].verses;
    verses.clear();
    for (std::uint16_t v = 0; v < 38000; ++v)
        verses.push_back(static_cast<std::uint16_t>(v + v / 1000));
    auto module = Open(Build(input));
    ASSERT_TRUE(module);
    EXPECT_EQ(VersesOf(*module, "the"), verses);
    EXPECT_EQ(VersesOf(*module, "zion"), std::vector<std::uint16_t>{2});
}

// The builder picks each list's width by the bits it takes; every list reads back through the
// reader's decoder, from single verses to deltas past 32767 and runs of neighbours.
TEST(VerseListEncodingTest, ListsDecodeBackInFewBytes)
{
    std::vector<std::uint16_t> run(1000), spread;
    for (std::uint16_t v = 0; v < 1000; ++v)
        run[v] = static_cast<std::uint16_t>(5000 + v);
    for (std::uint32_t v = 0; v < 38043; v += 97)
        spread.push_back(static_cast<std::uint16_t>(v));
    struct Case {
        std::vector<std::uint16_t> verses;
        std::size_t maxBytes;
    } cases[] = {
        {{}, 1},
        {{0}, 2},
        {{41}, 3},
        {{0, 38042}, 6},
        {{1, 32768, 65535}, 8},
        {run, 260},  // a 13-bit first delta, then 2 bits a verse
        {spread, 400},
    };
    for (const Case& c : cases) {
        ByteString list = EncodeVerseList(c.verses);
        EXPECT_LE(list.size(), c.maxBytes) << c.verses.size() << " verses";
        list.insert(list.end(), 2, 0);
        auto* decoded = DecodeVerseListBytes(list.data(), static_cast<std::uint32_t>(list.size()), 0);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(std::vector<std::uint16_t>(decoded, decoded + MemBlockSize(decoded) / 2), c.verses);
        MemBlockFree(decoded);
    }
}

// Broken word indexes, made from a good one: those the load can see fail the module; the
// others find nothing where they are broken and stay within their records.
TEST_F(ConcordanceModuleTest, BrokenWordIndexes)
{
    // Entries of 8 bytes: alpha, alphabet (shares 5), beta, betray (shares 3), gamma.
    constexpr std::size_t kEntry = 8;
    auto headerField = [](PdbContents& c, std::size_t offset, std::uint32_t value, int width) {
        ByteString& header = c.records[kIndexHeaderRecord];
        if (width == 2)
            WriteBigEndian16(&header[offset], static_cast<std::uint16_t>(value));
        else
            WriteBigEndian32(&header[offset], value);
    };
    auto entryByte = [](PdbContents& c, std::size_t entry, std::size_t byte) -> std::uint8_t& {
        return c.records[kFirstIndexRecord][entry * kEntry + byte];
    };
    struct Case {
        const char* what;
        std::function<void(PdbContents&)> change;
        std::uint16_t status;
        std::vector<std::string> notFound;  // when the module opens
    } cases[] = {
        {"header size 19", [&](PdbContents& c) { headerField(c, 0, 19, 2); }, kModuleMalformed, {}},
        {"header record cut short", [](PdbContents& c) { c.records[kIndexHeaderRecord].resize(14); },
         kModuleMalformed, {}},
        {"data records past the database", [&](PdbContents& c) { headerField(c, 2, 60000, 2); }, kModuleMalformed,
         {}},
        {"entry size 0", [&](PdbContents& c) { headerField(c, 18, 0, 2); }, kModuleMalformed, {}},
        {"entry size past the record", [&](PdbContents& c) { headerField(c, 18, 5000, 2); }, kModuleMalformed, {}},
        {"total past the entries", [&](PdbContents& c) { headerField(c, 14, 6, 4); }, kModuleMalformed, {}},
        {"total 0", [&](PdbContents& c) { headerField(c, 14, 0, 4); }, kModuleOpen, kKeys},
        // The search for alpha passes the broken entry too.
        {"prefix past the key buffer", [&](PdbContents& c) { entryByte(c, 1, 0) = 0x80 | 110; }, kModuleOpen,
         {"alpha", "alphabet"}},
        {"prefix and own bytes past the key buffer", [&](PdbContents& c) { entryByte(c, 1, 0) = 0x80 | 99; },
         kModuleOpen, {"alpha", "alphabet"}},
        {"first entry of a record shares bytes", [&](PdbContents& c) { entryByte(c, 0, 0) = 0x80 | 3; }, kModuleOpen,
         {"alpha", "alphabet"}},
        {"no stop marks",
         [&](PdbContents& c) {
             for (std::size_t e = 0; e < kKeys.size(); ++e)
                 entryByte(c, e, 0) &= 0x7F;
         },
         // The search gives up at once and ends on the last entry, whose key it then compares.
         kModuleOpen, {"alpha", "alphabet", "beta", "betray"}},
        {"a key without its NUL", [&](PdbContents& c) { std::memset(&entryByte(c, 4, 1), 'g', kEntry - 1); },
         kModuleOpen, {"gamma"}},
        {"a record that ends inside an entry",
         [&](PdbContents& c) {
             c.records[kFirstIndexRecord].resize(4 * kEntry + 3);
             headerField(c, 14, 4, 4);
         },
         kModuleOpen, {"gamma"}},
    };
    for (const Case& c : cases) {
        PdbContents contents = Build(Words(kKeys, kEntry));
        c.change(contents);
        std::uint16_t status = 0xFFFF;
        auto module = Open(contents, &status);
        EXPECT_EQ(status, c.status) << c.what;
        if (!module)
            continue;
        for (const std::string& key : kKeys) {
            std::uint32_t entry = 0xFFFFFFFF;
            const bool missing = std::find(c.notFound.begin(), c.notFound.end(), key) != c.notFound.end();
            EXPECT_EQ(module->Words().Find(key.c_str(), &entry), !missing) << c.what << ": " << key;
            EXPECT_TRUE(entry < kKeys.size()) << c.what;
        }
        for (const char* pattern : {"a*", "alpha+", "b?ta", "g*"})
            MemBlockFree(module->Words().ExpandWildcard(pattern));
    }
}

}  // namespace
