// Deliberately broken commentaries, dictionaries and lexicons, one fault each: the module does
// not open (status 100), or it opens and the damaged lookup gives an empty result, never a
// read out of bounds or a loop without end.
#include <gtest/gtest.h>

#include <functional>

#include "ArticleFixture.h"
#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"
#include "content/modules/CommentaryModule.h"
#include "content/modules/DictionaryModule.h"
#include "content/modules/StrongsLexiconModule.h"

namespace {

class BrokenArticleModuleTest : public ArticleFixture {};

using Break = std::function<void(PdbContents&)>;

// Overwrites two bytes in place and leaves the record's length alone, so a header can claim a size
// its record does not have. The offset must leave room for both bytes, as nothing here checks it.
void SetWord(PdbContents& c, std::size_t record, std::size_t offset, std::uint16_t value)
{
    WriteBigEndian16(&c.records[record][offset], value);
}

// Makes a section header of 14 bytes with tag 36. The span at offset 10 counts the records after
// this one that belong to the part; with span 0 the part is empty.
ByteString PartHeader(std::uint32_t id, std::uint16_t span)
{
    ByteString header(14, 0);
    WriteBigEndian16(&header[0], 14);
    WriteBigEndian16(&header[4], 36);
    WriteBigEndian32(&header[6], id);
    WriteBigEndian16(&header[10], span);
    return header;
}

// Appends a copy of the section at `from` under another tag.
void CopySection(PdbContents& c, std::size_t from, std::uint16_t tag)
{
    // The word at offset 2 counts the records that follow the section's header record, so a count
    // of 1 means two records to copy. They go through a separate vector because inserting a
    // vector's own range into itself is not allowed.
    const std::uint16_t count = ReadBigEndian16(&c.records[from][2]);
    std::vector<ByteString> section(c.records.begin() + from, c.records.begin() + from + 1 + count);
    WriteBigEndian16(&section[0][4], tag);
    c.records.insert(c.records.end(), section.begin(), section.end());
}

// Returns the status and not the result of the open call, so a test can tell a malformed module
// from other failures. The branch not taken is discarded at compile time, so each module class
// needs just the open call used for it; a commentary ignores the part.
template <typename Module>
std::uint16_t OpenStatus(const DatabaseIdentity& identity, std::uint32_t part = 0)
{
    Module module;
    if constexpr (std::is_same_v<Module, CCommentaryModule>)
        module.Open(&identity, 0, 0);
    else
        module.OpenPart(&identity, part, 0, 0);
    return module.Status();
}

TEST_F(BrokenArticleModuleTest, EachFaultGivesItsStatus)
{
    // The values index the array of intact modules below, so both must keep the same order.
    enum Kind { kCommentary, kDictionary, kLexicon };
    const PdbContents intact[] = {
        Commentary({{0, 1, Bytes("book")}, {3, 5, Bytes("verse")}}),
        Dictionary({{"ark", "a chest"}, {"arm", "a limb"}}),
        Lexicon({{50, "first"}, {55, "second"}}),
    };
    // Record numbers found in the intact modules also hold in the copies broken later: the faults
    // change records in place or append at the end, and none removes or inserts one earlier. The
    // lambdas capture these numbers by reference, so they must outlive the table.
    const std::size_t keyTable = SectionRecord(intact[kLexicon], 13);
    const std::size_t lexiconText = SectionRecord(intact[kLexicon], 21);
    const std::size_t identity = SectionRecord(intact[kLexicon], 50);
    const std::size_t wordList = SectionRecord(intact[kDictionary], 20);
    const std::size_t addresses = SectionRecord(intact[kDictionary], 22);
    const std::size_t entryIndex = SectionRecord(intact[kCommentary], 16);
    // The three intact cases show that the modules open before anything is broken, so a bad status
    // in a later case comes from its fault.
    struct Case {
        const char* name;
        Kind kind;
        Break breakIt;
        std::uint16_t status;
        std::uint32_t part = 0;
    } cases[] = {
        {"intact commentary", kCommentary, [](PdbContents&) {}, kModuleOpen},
        {"intact dictionary", kDictionary, [](PdbContents&) {}, kModuleOpen},
        {"intact lexicon", kLexicon, [](PdbContents&) {}, kModuleOpen},
        {"keys per record 0", kLexicon, [&](PdbContents& c) { SetWord(c, keyTable, 10, 0); }, kModuleMalformed},
        {"key length 0", kLexicon, [&](PdbContents& c) { SetWord(c, keyTable, 8, 0); }, kModuleMalformed},
        {"key table header of 14 bytes", kLexicon, [&](PdbContents& c) { SetWord(c, keyTable, 0, 14); },
         kModuleMalformed},
        {"lexicon text header of 26 bytes", kLexicon, [&](PdbContents& c) { SetWord(c, lexiconText, 0, 26); },
         kModuleMalformed},
        {"lexicon without identity", kLexicon, [&](PdbContents& c) { SetWord(c, identity, 4, 23); },
         kModuleMalformed},
        {"identity header of 40 bytes", kLexicon, [&](PdbContents& c) { SetWord(c, identity, 0, 40); },
         kModuleMalformed},
        {"word list header size not 18 + 20 per record", kDictionary,
         [&](PdbContents& c) { SetWord(c, wordList, 0, 58); }, kModuleMalformed},
        {"word list of 17 depth bits", kDictionary, [&](PdbContents& c) { SetWord(c, wordList, 18 + 18, 17); },
         kModuleMalformed},
        {"word list without its address table", kDictionary, [&](PdbContents& c) { SetWord(c, addresses, 4, 23); },
         kModuleMalformed},
        {"a third word list", kDictionary,
         [&](PdbContents& c) {
             // Together with the list already in the module this makes three.
             CopySection(c, wordList, 51);
             CopySection(c, wordList, 20);
         },
         kModuleMalformed},
        {"extra word list without extra address table", kDictionary,
         [&](PdbContents& c) { CopySection(c, wordList, 33); }, kModuleMalformed},
        {"extra word list with its address table", kDictionary,
         [&](PdbContents& c) {
             // The same copy as in the case before, now with its address table under tag 34: the
             // pair is accepted where the list alone is not.
             CopySection(c, wordList, 33);
             CopySection(c, addresses, 34);
         },
         kModuleOpen},
        {"part header span past the end", kDictionary,
         [](PdbContents& c) { c.records.push_back(PartHeader(7, 40)); }, kModuleMalformed},
        {"part header of 12 bytes", kDictionary,
         [](PdbContents& c) {
             c.records.push_back(PartHeader(7, 0));
             // Only the size word changes; the record still has its 14 bytes.
             WriteBigEndian16(&c.records.back()[0], 12);
         },
         kModuleMalformed},
        {"entry index header size off by 4", kCommentary,
         [&](PdbContents& c) { SetWord(c, entryIndex, 0, ReadBigEndian16(&c.records[entryIndex][0]) + 4); },
         kModuleMalformed},
        {"entry index of 65535 keys", kCommentary,
         [&](PdbContents& c) {
             // The header size has to agree with the key count, as the case of 4 bytes too many
             // shows. One bit for each of 65535 keys, rounded up, takes 8192 bytes, so the size
             // word and the record's length are both raised to 18 + 8192 = 8210. That leaves the
             // key count itself as the fault.
             SetWord(c, entryIndex, 16, 0xFFFF);
             SetWord(c, entryIndex, 0, 18 + 8192);
             c.records[entryIndex].resize(18 + 8192);
         },
         kModuleMalformed},
        {"commentary without entry index", kCommentary, [&](PdbContents& c) { SetWord(c, entryIndex, 4, 23); },
         kModuleMalformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that faults do not add up.
        PdbContents contents = intact[c.kind];
        c.breakIt(contents);
        const DatabaseIdentity id = WriteDatabase("broken.pdb", contents);
        // The module class is a template argument and must be known at compile time, so the kind
        // read from the table selects among three instantiations.
        const std::uint16_t status = c.kind == kCommentary   ? OpenStatus<CCommentaryModule>(id)
                                     : c.kind == kDictionary ? OpenStatus<CDictionaryModule>(id, c.part)
                                                             : OpenStatus<CStrongsLexiconModule>(id, c.part);
        EXPECT_EQ(status, c.status);
    }
}

TEST_F(BrokenArticleModuleTest, TheModuleReadsOnlyItsOwnPart)
{
    PdbContents contents = Dictionary({{"ark", "a chest"}, {"arm", "a limb"}});
    const std::size_t wordList = SectionRecord(contents, 20);
    const std::size_t addresses = SectionRecord(contents, 22);
    // Part 7 holds a section no dictionary accepts; part 9 the extra list and its table.
    contents.records.push_back(PartHeader(7, 1));
    // A section of a header alone: size 6, no records after it, tag 99.
    contents.records.push_back({0, 6, 0, 0, 0, 99});
    const std::size_t part9 = contents.records.size();
    // The span is not known yet; it is written once the part's sections have been appended.
    contents.records.push_back(PartHeader(9, 0));
    CopySection(contents, wordList, 33);
    CopySection(contents, addresses, 34);
    // Counts the records behind the part header. With the header at record 10 and four records
    // after it, the size is 15 and the span 15 - 10 - 1 = 4.
    WriteBigEndian16(&contents.records[part9][10], static_cast<std::uint16_t>(contents.records.size() - part9 - 1));
    const DatabaseIdentity identity = WriteDatabase("parts.pdb", contents);
    CDictionaryModule module;
    ASSERT_TRUE(module.OpenPart(&identity, 9, 0, 0)) << module.Status();
    EXPECT_EQ(module.GetTypeCode(), 9u);
    module.Close();
    EXPECT_TRUE(module.OpenPart(&identity, 0, 0, 0)) << "part 0 steps over both parts";
    EXPECT_EQ(module.GetTypeCode(), FourCC("EASD"));
    module.Close();
    // The section with tag 99 now lies inside the part being read, so the same database that
    // opened as part 0 is refused.
    EXPECT_FALSE(module.OpenPart(&identity, 7, 0, 0));
    EXPECT_EQ(module.Status(), kModuleMalformed);

    // A part module over the open database never closes it.
    ASSERT_TRUE(module.OpenPart(&identity, 0, 0, 0));
    {
        CDictionaryModule part(module.Database(), 9);
        ASSERT_TRUE(part.Load());
        EXPECT_EQ(part.GetTypeCode(), 9u);
    }
    // This lookup runs after the part module is gone, and needs the database still open to find
    // the word and decompress its article.
    std::uint16_t io[3] = {0, 0, 0};
    EXPECT_TRUE(module.LookupWord("arm", io));
    EXPECT_EQ(TakeText(module.Text().Decompress(module.ArticleTextAddress(io[0]))), "a limb");
}

TEST_F(BrokenArticleModuleTest, DamagedWordListsGiveEmptyResults)
{
    // A word list header has 18 bytes and then 20 for each record, so 18 + 16 is the node count of
    // the first record. The nodes themselves are in the record after the header, three bytes each:
    // one byte and a big-endian word.
    struct Case {
        const char* name;
        std::function<void(PdbContents&, std::size_t wordList)> breakIt;
    } cases[] = {
        {"node count past the record", [](PdbContents& c, std::size_t w) { SetWord(c, w, 18 + 16, 5000); }},
        {"back distances before the start",
         [](PdbContents& c, std::size_t w) {
             ByteString& nodes = c.records[w + 1];
             // Sets the top ten bits of each node's word, clears the next four and keeps the low
             // two: 0x0046 becomes 0xFFC2. The bound i + 2 keeps the write inside the record if
             // its size is no multiple of three.
             for (std::size_t i = 0; i + 2 < nodes.size(); i += 3)
                 WriteBigEndian16(&nodes[i + 1],
                                  static_cast<std::uint16_t>(0xFFC0 | (ReadBigEndian16(&nodes[i + 1]) & 3)));
         }},
        {"every node at depth 0", [](PdbContents& c, std::size_t w) {
             ByteString& nodes = c.records[w + 1];
             for (std::size_t i = 0; i + 2 < nodes.size(); i += 3)
                 WriteBigEndian16(&nodes[i + 1], 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdbContents contents = Dictionary({{"ark", "a chest"}, {"arm", "a limb"}, {"art", "skill"}});
        c.breakIt(contents, SectionRecord(contents, 20));
        const DatabaseIdentity identity = WriteDatabase("broken.pdb", contents);
        CDictionaryModule module;
        ASSERT_TRUE(module.Open(&identity, 0, 0));
        for (const char* word : {"a", "ar", "ark", "arm", "art", "arts", "b"}) {
            std::uint16_t io[3] = {0, 0, 0};
            // The lookup returns true even when no key matches, so its result has to be judged by
            // the entry number it leaves in io.
            ASSERT_TRUE(module.LookupWord(word, io));
            // The entry number comes as two words, low one first: 2 and 1 give 0x00010002, or
            // 65538.
            const std::uint32_t entry = io[0] | std::uint32_t(io[1]) << 16;
            // A damaged list may lead to the wrong entry; what must hold is that the number is
            // within the list or the value for no match.
            EXPECT_TRUE(entry == CDictionaryModule::kNoKeyStartsWith || entry < module.WordList(0).EntryCount())
                << word;
        }
    }
    // An entry count past the nodes its records hold is cut to them, so walks over the entries end.
    {
        PdbContents claimed = Dictionary({{"ark", "a chest"}, {"arm", "a limb"}});
        const std::size_t w = SectionRecord(claimed, 20);
        // Offset 14 of the list header is the entry count, 32 bits wide.
        WriteBigEndian32(&claimed.records[w][14], 0xFFFFFFFF);
        const DatabaseIdentity identity = WriteDatabase("claimed.pdb", claimed);
        CDictionaryModule module;
        ASSERT_TRUE(module.Open(&identity, 0, 0));
        // At three bytes a node, the record's size divided by three is the most entries it can
        // hold.
        EXPECT_LE(module.WordList(0).EntryCount(), claimed.records[w + 1].size() / 3);
        std::uint16_t io[3] = {0, 0, 0};
        EXPECT_TRUE(module.LookupWord("ar", io));
    }
    // A node count past its record stops the search before the record.
    PdbContents contents = Dictionary({{"ark", "a chest"}});
    // The same fault as in the first case of the table, but asked of the word list directly, where
    // a failed search shows as false.
    SetWord(contents, SectionRecord(contents, 20), 18 + 16, 5000);
    const DatabaseIdentity identity = WriteDatabase("count.pdb", contents);
    CDictionaryModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0));
    WordListRange range{};
    EXPECT_FALSE(module.WordList(0).FindPrefix("ark", &range));
}

TEST_F(BrokenArticleModuleTest, ArticleChainsThatCycleEnd)
{
    PdbContents contents = Commentary({{3, 5, Bytes("one")}, {3, 5, Bytes("two")}, {3, 6, Bytes("three")}});
    const std::size_t index = SectionRecord(contents, 16);
    // Articles 1 -> 2 -> 1 -> ... and a link to an article past the link record.
    ByteString& links = contents.records[index + 1];
    // Word n of the link record names the article that follows article n. Articles 1 and 2 share
    // verse 5, so 1 already leads to 2, and this sends 2 back to 1.
    WriteBigEndian16(&links[2 * 2], 1);
    WriteBigEndian16(&links[2 * 3], 40);
    const DatabaseIdentity identity = WriteDatabase("cycle.pdb", contents);
    CCommentaryModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0));
    std::uint16_t* cycle = module.Entries().ArticlesOfEntry(module.Entries().ThirdRangeEntry(5));
    ASSERT_NE(cycle, nullptr);
    // A chain without repeats cannot be longer than the number of links, so that number bounds the
    // walk round the cycle. The block size is in bytes, two for each article.
    EXPECT_LE(MemBlockSize(cycle) / 2, links.size() / 2);
    EXPECT_EQ(cycle[0], 1);
    EXPECT_EQ(cycle[1], 2);
    MemBlockFree(cycle);
    std::uint16_t* past = module.Entries().ArticlesOfEntry(module.Entries().ThirdRangeEntry(6));
    ASSERT_NE(past, nullptr);
    // Four bytes are two articles, 3 and 40: the bad link's number is still listed, but the chain
    // ends there.
    ASSERT_EQ(MemBlockSize(past), 4u);
    EXPECT_EQ(past[1], 40);
    MemBlockFree(past);
    // The word for article 40 would lie past the record, and the reader answers 0xFFFF in its
    // place.
    EXPECT_EQ(module.Entries().FirstRecordValue(40), 0xFFFF);
}

}  // namespace
