// The explorer module: a small module built by the module builder read back through the topic
// index, the range search over topic records, the required sections, and broken sections.
#include <cstring>
#include <functional>

#include "ModuleFixture.h"
#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"
#include "content/modules/ExplorerModule.h"
#include "content/references/PackedReference.h"
#include "content/references/Versification.h"
#include "tools/mkmodule/ExplorerModuleWriter.h"
#include "tools/mkmodule/ExplorerTsv.h"

namespace {

using Records = std::vector<ByteString>;

// Packs units as they lie in a reference list: three bytes, the verse with its low byte first and
// then the kind. Verse 300 is 0x012C and becomes 2C 01, the reverse of the big-endian numbers in
// the record headers.
ByteString Units(std::initializer_list<std::pair<std::uint16_t, std::uint8_t>> units)
{
    ByteString list;
    for (auto [verse, kind] : units)
        list.insert(list.end(), {std::uint8_t(verse), std::uint8_t(verse >> 8), kind});
    return list;
}

// The terminating NUL is left out; titles read back from a module do carry one, so the comparisons
// below add it.
ByteString Text(const char* text) { return ByteString(text, text + std::strlen(text)); }

// Takes over the block and frees it. The length is the block's size and not the place of the first
// NUL, so a missing or extra NUL at the end shows up in a comparison. A null block becomes
// "(null)", which differs from an empty one.
std::string BlockText(void* block)
{
    std::string text = block ? std::string(static_cast<const char*>(block), MemBlockSize(block)) : "(null)";
    MemBlockFree(block);
    return text;
}

// Frees the block as BlockText does, but null and empty blocks both come out as no bytes; tests
// that must see a null result compare the pointer itself.
ByteString BlockBytes(void* block)
{
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    ByteString copy = block ? ByteString(bytes, bytes + MemBlockSize(block)) : ByteString{};
    MemBlockFree(block);
    return copy;
}

bool operator==(const TextAddress& a, const TextAddress& b) { return a.record == b.record && a.offset == b.offset; }

// Records: 0 format, 1-3 information (header, titles, one article), 4-5 title, 6 topic index
// header, 7 topic list, 8-10 the topic records of ALPHA, BETA and GAMMA, 11 the reference lists.
constexpr std::uint16_t kInfoHeader = 1, kTitleHeader = 4, kIndexHeader = 6, kTopicList = 7, kFirstTopic = 8,
                        kLists = 11;

class ExplorerModuleTest : public ModuleFixture {
protected:
    // The smallest input that tells the searches apart: topics with one and with two subtopics,
    // lists of one and of three units, a range, and a list that is a single whole chapter. Keys()
    // and the cases below depend on the order and sizes of these lists.
    ExplorerModuleTest()
    {
        m_input.name = "Test Topics";
        m_input.type = FourCC("TOPI");
        m_input.title = Text("Test Topics");
        m_input.topics = {
            {Text("ALPHA"), {{Text("one"), Units({{5, kListEnd}})},
                             {Text("two"), Units({{10, kRange}, {20, kReferenceEnd}, {30, kListEnd}})}}},
            {Text("BETA"), {{Text("three"), Units({{100, kWholeChapter}})}}},
            {Text("GAMMA"), {{Text("four"), Units({{200, kListEnd}})}, {Text("five"), Units({{300, kListEnd}})}}},
        };
    }

    // EXPECT is used because the ASSERT macros need a function returning void. After a failed
    // build the error is reported and the caller goes on with whatever contents there are.
    PdbContents Built() const
    {
        PdbContents contents;
        std::string error;
        EXPECT_TRUE(BuildExplorerModule(m_input, &contents, &error)) << error;
        return contents;
    }

    // The keys of the subtopics in input order: every list lies in record 10, one after another.
    std::vector<TextAddress> Keys() const
    {
        // A subtopic's key is the address of its reference list. The lists take 3, 9, 3, 3 and 3
        // bytes, so the keys have the offsets 0, 3, 12, 15 and 18 in record kLists.
        std::vector<TextAddress> keys;
        std::uint16_t offset = 0;
        for (const ExplorerTopic& topic : m_input.topics)
            for (const ExplorerSubtopic& subtopic : topic.subtopics) {
                keys.push_back({kLists, offset});
                offset = static_cast<std::uint16_t>(offset + subtopic.list.size());
            }
        return keys;
    }

    DatabaseIdentity Write(const PdbContents& contents) const { return WriteDatabase("topics.pdb", contents); }

    ExplorerModuleInput m_input;
};

TEST_F(ExplorerModuleTest, BuiltModuleReadsBackThroughTheTopicIndex)
{
    const DatabaseIdentity identity = Write(Built());
    CExplorerModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0));
    EXPECT_EQ(module.Status(), kModuleOpen);
    TopicIndexSection& topics = module.Topics();
    EXPECT_EQ(topics.TopicCount(), 3u);
    // The count of 12 takes in the NUL after the 11 characters of the title.
    EXPECT_EQ(BlockText(module.Title().CopyTitle()), std::string("Test Topics", 12));
    // The count of 13 covers the 11 characters, the NUL written out and the one the literal adds,
    // so the text must end in two NULs.
    EXPECT_EQ(BlockText(module.GetInfoText()), std::string("Test Topics\0", 13));
    EXPECT_EQ(BlockText(module.GetInfoRecord(0)), std::string("Test Topics", 12));

    const std::vector<TextAddress> keys = Keys();
    // This index runs on across topics and is not reset for each, because Keys() lists the
    // subtopics of all topics in one row.
    std::size_t k = 0;
    for (std::size_t t = 0; t < m_input.topics.size(); ++t) {
        for (const ExplorerSubtopic& subtopic : m_input.topics[t].subtopics) {
            const TextAddress key = keys[k++];
            const std::string title(subtopic.title.begin(), subtopic.title.end());
            EXPECT_EQ(BlockText(topics.FindTopicTitle(key)), title + '\0') << title;
            EXPECT_EQ(BlockBytes(topics.CopyReferenceList(key)), subtopic.list) << title;
            // Any key of a topic leads to the start of that topic's record: both keys of ALPHA
            // give record 8, offset 0.
            EXPECT_TRUE(topics.FindTopicRange(key) == (TextAddress{std::uint16_t(kFirstTopic + t), 0})) << title;
        }
    }
    // The topic list and any record come out whole.
    const ByteString list = BlockBytes(topics.CopyTopicList());
    // The first entry needs 10 bytes: a two-byte record number, two more bytes, and ALPHA with its
    // NUL. The size is asserted because the next lines read that far.
    ASSERT_GE(list.size(), 10u);
    EXPECT_EQ(ReadBigEndian16(&list[0]), kFirstTopic);
    EXPECT_EQ(std::memcmp(&list[4], "ALPHA", 6), 0);
    EXPECT_EQ(BlockBytes(topics.CopyRecord(0)), (ByteString{0, 2}));
    // The module has 12 records, 0 to 11, so this number is far past the end and must give null.
    EXPECT_EQ(topics.CopyRecord(999), nullptr);
}

TEST_F(ExplorerModuleTest, TopicRangeIsTheTopicRecordWhoseKeysCoverTheTopic)
{
    const DatabaseIdentity identity = Write(Built());
    CExplorerModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0));
    const std::vector<TextAddress> keys = Keys();  // ALPHA starts at keys[0], BETA at [2], GAMMA at [3]
    // The search takes the last topic whose first key is not above the one asked for. The first
    // keys are 11:0, 11:12 and 11:15, so 11:14 still belongs to BETA. The record counts before the
    // offset, which puts 10:FFFF below 11:0, and a key below the first topic falls to the last
    // entry, GAMMA.
    struct Case {
        TextAddress topic;
        std::uint16_t topicRecord;
    } cases[] = {
        {{kLists - 1, 0xFFFF}, kFirstTopic + 2},  // below the first key: the last entry
        {keys[0], kFirstTopic},
        {{kLists, std::uint16_t(keys[1].offset + 1)}, kFirstTopic},  // between keys of one record
        {keys[2], kFirstTopic + 1},                                   // exactly a record's first key
        {{kLists, std::uint16_t(keys[3].offset - 1)}, kFirstTopic + 1},
        {keys[3], kFirstTopic + 2},
        {{kLists + 1, 0}, kFirstTopic + 2},  // above every key
    };
    for (const Case& c : cases) {
        const TextAddress found = module.Topics().FindTopicRange(c.topic);
        EXPECT_EQ(found.record, c.topicRecord) << c.topic.record << ":" << c.topic.offset;
        EXPECT_EQ(found.offset, 0) << c.topic.record << ":" << c.topic.offset;
    }
    // A topic no topic record holds has no title, and no list stands at a unit's middle byte.
    EXPECT_EQ(module.Topics().FindTopicTitle({kLists, 1}), nullptr);
    EXPECT_EQ(module.Topics().CopyReferenceList({kLists, 1}), nullptr);
}

TEST_F(ExplorerModuleTest, TopicIndexIsTheOnlyRequiredSection)
{
    const PdbContents intact = Built();
    const ByteString filler = {0, 6, 0, 0, 0, 23};
    {
        PdbContents infoOnly = intact;
        // Keeps records 0 to 3, the format and the information section, so the topic index is
        // gone. The failed open must also leave the module without a database.
        infoOnly.records.resize(kTitleHeader);
        const DatabaseIdentity identity = Write(infoOnly);
        CExplorerModule module;
        EXPECT_FALSE(module.Open(&identity, 0, 0));
        EXPECT_EQ(module.Status(), kModuleMalformed);
        EXPECT_EQ(module.Database(), nullptr);
    }
    {
        PdbContents indexOnly = intact;
        // The records are overwritten and not erased, because the topic list names its topic
        // records by number and erasing would shift them. A missing information or title section
        // then shows as null results, not as a failed load.
        for (std::uint16_t r = kInfoHeader; r < kIndexHeader; ++r)
            indexOnly.records[r] = filler;
        const DatabaseIdentity identity = Write(indexOnly);
        CExplorerModule module;
        ASSERT_TRUE(module.Open(&identity, 0, 0));
        EXPECT_EQ(module.GetInfoText(), nullptr);
        EXPECT_EQ(module.Title().CopyTitle(), nullptr);
        EXPECT_EQ(module.Topics().TopicCount(), 3u);
    }
    // The static empty module of the reader is never opened: every look-up is empty.
    CExplorerModule empty;
    EXPECT_EQ(empty.Topics().CopyTopicList(), nullptr);
    EXPECT_EQ(empty.Topics().CopyRecord(0), nullptr);
    EXPECT_EQ(empty.Topics().FindTopicTitle({10, 0}), nullptr);
    EXPECT_EQ(empty.Topics().CopyReferenceList({10, 0}), nullptr);
    // This search returns its address by value and has no null to give, so record 0, offset 0
    // stands for nothing found.
    EXPECT_TRUE(empty.Topics().FindTopicRange({10, 0}) == (TextAddress{0, 0}));
    EXPECT_EQ(empty.Title().CopyTitle(), nullptr);
}

// Sections broken one fault at a time: faults the load sees fail it with status 100, faults in
// records read later give an empty result; none reads outside its record.
TEST_F(ExplorerModuleTest, BrokenSectionsFailTheLoadOrGiveNothing)
{
    const PdbContents intact = Built();
    const std::vector<TextAddress> keys = Keys();
    // Off the lists record this takes the kind byte of the last unit, at offset 20, so the list at
    // offset 18 has no end; off the title record it takes the NUL.
    const auto lastByteOff = [](ByteString& record) { record.pop_back(); };
    // A case whose load must fail has no look-up to run, so isEmpty is null there. The cases
    // change bytes at places worked out from the keys: the backwards range clears byte 3 + 3 = 6
    // of the lists, the low byte of verse 20, and the range 10 to 20 becomes 10 to 0.
    struct Case {
        const char* name;
        std::function<void(Records&)> breakIt;
        std::uint16_t status;
        // With an open module: the look-up that must come out empty.
        std::function<bool(CExplorerModule&)> isEmpty;
    } cases[] = {
        {"topic list without its end",
         [&](Records& r) { r[kTopicList].resize(r[kTopicList].size() - 4); }, kModuleMalformed, nullptr},
        {"topic list title without its NUL",
         [&](Records& r) { r[kTopicList].resize(4 + 3); }, kModuleMalformed, nullptr},
        {"topic list entry naming a record that does not exist",
         [&](Records& r) { WriteBigEndian16(&r[kTopicList][0], 999); }, kModuleMalformed, nullptr},
        {"named topic record shorter than its first key", [&](Records& r) { r[kFirstTopic + 1].resize(3); },
         kModuleMalformed, nullptr},
        {"topic index counting records past the file",
         [&](Records& r) { WriteBigEndian16(&r[kIndexHeader][2], 50); }, kModuleMalformed, nullptr},
        {"topic index without data records",
         [&](Records& r) {
             // The count is set to 0 and the file is cut after the header, so the two agree and
             // the absence of data records is the one fault.
             WriteBigEndian16(&r[kIndexHeader][2], 0);
             r.resize(kTopicList);
         },
         kModuleMalformed, nullptr},
        {"topic index header of 10 bytes",
         [&](Records& r) {
             // The length field and the record's real length are changed together; otherwise the
             // case would test their disagreement and not a header that is too short.
             WriteBigEndian16(&r[kIndexHeader][0], 10);
             r[kIndexHeader].resize(10);
         },
         kModuleMalformed, nullptr},
        {"title header counting records past the file",
         [&](Records& r) { WriteBigEndian16(&r[kTitleHeader][2], 999); }, kModuleMalformed, nullptr},
        {"topic list of only its end", [&](Records& r) { r[kTopicList] = {0, 0, 0, 0}; }, kModuleOpen,
         [&](CExplorerModule& m) {
             // A list holding just its end is well formed: the module opens with no topics, and
             // both searches have to cope with an empty table.
             return m.Topics().TopicCount() == 0 && m.Topics().FindTopicRange(keys[0]) == (TextAddress{0, 0}) &&
                    m.Topics().FindTopicTitle(keys[0]) == nullptr;
         }},
        {"topic record without its zero key, searched for a key it lacks",
         [&](Records& r) { r[kFirstTopic + 2].resize(r[kFirstTopic + 2].size() - 4); }, kModuleOpen,
         [&](CExplorerModule& m) { return m.Topics().FindTopicTitle({kLists, 0xFFFF}) == nullptr; }},
        {"topic record title without its NUL",
         [&](Records& r) { r[kFirstTopic + 1].resize(4 + 2); }, kModuleOpen,
         [&](CExplorerModule& m) { return m.Topics().FindTopicTitle(keys[2]) == nullptr; }},
        {"reference list without its end", [&](Records& r) { lastByteOff(r[kLists]); }, kModuleOpen,
         [&](CExplorerModule& m) { return m.Topics().CopyReferenceList(keys[4]) == nullptr; }},
        {"reference list range running backwards",
         [&](Records& r) { r[kLists][keys[1].offset + 3] = 0; }, kModuleOpen,
         [&](CExplorerModule& m) { return m.Topics().CopyReferenceList(keys[1]) == nullptr; }},
        {"key naming a record past the file",
         [&](Records& r) { r[kFirstTopic][0] = 0xFF; }, kModuleOpen,
         [&](CExplorerModule& m) { return m.Topics().CopyReferenceList({kLists + 245, 0}) == nullptr; }},
        {"title without its NUL", [&](Records& r) { lastByteOff(r[kTitleHeader + 1]); }, kModuleOpen,
         [&](CExplorerModule& m) { return m.Title().CopyTitle() == nullptr; }},
    };
    for (const Case& c : cases) {
        // Every case breaks a fresh copy, so the faults do not add up.
        PdbContents broken = intact;
        c.breakIt(broken.records);
        const DatabaseIdentity identity = Write(broken);
        CExplorerModule module;
        // Open's result and the status must tell the same story. EXPECT lets the remaining cases
        // run after one fails, and the case name tells which it was.
        EXPECT_EQ(module.Open(&identity, 0, 0), c.status == kModuleOpen) << c.name;
        EXPECT_EQ(module.Status(), c.status) << c.name;
        // The look-up is skipped if the load failed against expectation, as that is already
        // reported above.
        if (c.isEmpty && module.Status() == kModuleOpen) {
            EXPECT_TRUE(c.isEmpty(module)) << c.name;
        }
    }
}

TEST(ExplorerReferenceText, ParsesToPackedListsAndBack)
{
    Versification versification;
    ASSERT_TRUE(versification.IsLoaded());
    // VerseIndex counts book, chapter and verse from 0 while the text counts from 1, so 66.22.21
    // is (65, 21, 20), and the 31st verse of Genesis 1 is number 30.
    const VerseIndex gen1_1 = versification.VerseIndex(0, 0, 0);
    const VerseIndex gen1_31 = versification.VerseIndex(0, 0, 30);
    const VerseIndex gen2_3 = versification.VerseIndex(0, 1, 2);
    const VerseIndex rev22_21 = versification.VerseIndex(65, 21, 20);
    // A range is two units, its start marked kRange and its end carrying the mark that closes the
    // reference. The last unit of a list ends in kListEnd, even when it closes a range. A chapter
    // standing alone is one kWholeChapter unit, but beside other references it becomes its first
    // and last verse, 1.1.1 to 1.1.31.
    struct Case {
        const char* text;
        ByteString list;  // empty: refused
        const char* formatted;
    } cases[] = {
        {"1.2.3", Units({{gen2_3, kListEnd}}), "1.2.3"},
        {"1.1", Units({{gen1_1, kWholeChapter}}), "1.1"},
        {"1.1.1-1.2.3;66.22.21", Units({{gen1_1, kRange}, {gen2_3, kReferenceEnd}, {rev22_21, kListEnd}}),
         "1.1.1-1.2.3;66.22.21"},
        // A chapter among other references is its range, written back as the chapter.
        {"1.1;1.2.3", Units({{gen1_1, kRange}, {gen1_31, kReferenceEnd}, {gen2_3, kListEnd}}), "1.1;1.2.3"},
        {"1.2.3-1.2.3", Units({{gen2_3, kRange}, {gen2_3, kListEnd}}), "1.2.3-1.2.3"},
        {"1.1.1,1.2.3", Units({{gen1_1, ','}, {gen2_3, kListEnd}}), "1.1.1,1.2.3"},
        {"1.2.3-1.1.1", {}, nullptr},  // backwards
        {"1.1.32", {}, nullptr},       // past the chapter
        {"86.1.1", {}, nullptr},       // past the 85 books
        {"1.51", {}, nullptr},
        {"1.1.0", {}, nullptr},
        {"1.1-1.2", {}, nullptr},  // chapter ranges are not read
        {"one", {}, nullptr},
        // No references: a heading, the list that marks a topic without references.
        {"", Units({{0xFFFF, kListEnd}}), ""},
    };
    for (const Case& c : cases) {
        ByteString list;
        std::string error;
        const bool parsed = ParseExplorerReferences(c.text, versification, &list, &error);
        // An empty list can stand for a refusal because even the empty text parses to one unit.
        EXPECT_EQ(parsed, !c.list.empty()) << c.text;
        if (!parsed) {
            // A refusal has to say why; the list is not looked at after one.
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(list, c.list) << c.text;
        // The checked length must be the whole size: a smaller one would mean bytes left over
        // after the list's end.
        EXPECT_EQ(CheckedPackedListLength(list.data(), std::uint32_t(list.size())), list.size()) << c.text;
        // Formatting gives the text back, so a chapter stored as a range of verses has to be
        // recognized as a chapter again.
        EXPECT_EQ(FormatExplorerReferences(list.data(), std::uint32_t(list.size()), versification), c.formatted)
            << c.text;
    }
}

}  // namespace
