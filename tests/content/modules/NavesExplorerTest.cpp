// Nave's topics from Debian's package, built by the demo script into an explorer module of
// groups of topics: every line looked up through the topic index and its list expanded by the
// reference formatter, checked against the lines the export gave. Runs when naves-explorer-test.sh names
// the files (BIBLE_NAVES_TSV, BIBLE_NAVES_MODULE); skipped otherwise.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "PAL/system/MemBlock.h"
#include "content/modules/ExplorerModule.h"
#include "content/references/PackedReference.h"
#include "content/references/ReferenceFormatter.h"
#include "content/references/Versification.h"
#include "tools/mkmodule/CodePage1252.h"
#include "tools/mkmodule/ModuleFile.h"

namespace {

// One line of the export, split into its three fields. Subtopic keeps its '>' level marks and
// references stays one unsplit text until the test takes it apart.
struct TopicLine {
    std::string topic, subtopic, references;
};

// Splits each line at its first two tabs, so any later tab stays in the references. With tabs at 4
// and 9 the subtopic is the 4 characters from position 5. A file that cannot be opened gives an
// empty vector, which the test's size check turns into a failure.
std::vector<TopicLine> ReadLines(const char* path)
{
    std::vector<TopicLine> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
        lines.push_back({line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)});
    }
    return lines;
}

// The verses of one reference text, counted here from the versification alone.
std::vector<u16> VersesOf(const std::string& reference, const Versification& v)
{
    unsigned b1, c1, v1, b2, c2, v2;
    char tail;
    // The trailing %c tells a complete match from one with text left over: a plain range such as
    // "1.1.1-1.1.3" returns 6, while one more character makes it 7 and the range is not taken.
    if (std::sscanf(reference.c_str(), "%u.%u.%u-%u.%u.%u%c", &b1, &c1, &v1, &b2, &c2, &v2, &tail) == 6) {
        std::vector<u16> verses;
        // The text counts books, chapters and verses from 1 and the versification from 0, hence
        // the subtractions. The last verse is included, so a range may run on over chapter ends.
        for (u16 i = v.VerseIndex(u16(b1 - 1), u16(c1 - 1), u16(v1 - 1)); i <= v.VerseIndex(u16(b2 - 1), u16(c2 - 1), u16(v2 - 1)); ++i)
            verses.push_back(i);
        return verses;
    }
    // The count of fields picks the form: "1.3.4" gives 3 and is one verse, "1.3" gives 2 and is a
    // whole chapter.
    const int fields = std::sscanf(reference.c_str(), "%u.%u.%u%c", &b1, &c1, &v1, &tail);
    if (fields == 3)
        return {v.VerseIndex(u16(b1 - 1), u16(c1 - 1), u16(v1 - 1))};
    std::vector<u16> verses;
    // The test on fields sits in the loop condition, so a text of neither form gives an empty
    // list.
    for (u16 i = 0; fields == 2 && i < v.VersesInChapter(u16(b1 - 1), u16(c1 - 1)); ++i)
        verses.push_back(v.VerseIndex(u16(b1 - 1), u16(c1 - 1), i));
    return verses;
}

// A line's subtopic as the module stores it: its '>' level marks as tab bytes.
std::string StoredTitle(const std::string& subtopic)
{
    std::size_t levels = 0;
    while (levels < subtopic.size() && subtopic[levels] == '>')
        ++levels;
    // Drops the marks and the one character after them: "> Father" has one level, so the text from
    // position 2 follows a single tab. A marked subtopic must have that extra character.
    return levels ? std::string(levels, '\t') + subtopic.substr(levels + 1) : subtopic;
}

// Takes over the block and frees it. The last byte is the terminator and is left out of the
// conversion; a null block becomes "(none)", so a missing title shows up in the comparison's
// message.
std::string Utf8Title(void* block)
{
    std::string title = block ? Windows1252ToUtf8(static_cast<const std::uint8_t*>(block), MemBlockSize(block) - 1)
                              : "(none)";
    MemBlockFree(block);
    return title;
}

// The module's expansion of the list at the key, reference by reference.
std::vector<std::vector<u16>> ExpandedReferences(const TopicIndexSection& topics, const TextAddress& key,
                                                 const ReferenceFormatter& formatter)
{
    std::vector<std::vector<u16>> references;
    void* list = topics.CopyReferenceList(key);
    for (const u8* cursor = static_cast<const u8*>(list); cursor;) {
        // Each call moves the cursor on to the next reference and hands back a block this loop
        // must free. The first null ends the list.
        u16* verses = formatter.ExpandReference(&cursor);
        if (!verses)
            break;
        references.emplace_back(verses, verses + MemBlockSize(verses) / 2);
        MemBlockFree(verses);
    }
    MemBlockFree(list);
    return references;
}

TEST(NavesExplorer, EveryTopicLineReadsBackThroughTheModule)
{
    const char* tsv = std::getenv("BIBLE_NAVES_TSV");
    const char* file = std::getenv("BIBLE_NAVES_MODULE");
    if (!tsv || !file)
        GTEST_SKIP() << "run by naves-explorer-test.sh";
    const std::vector<TopicLine> lines = ReadLines(tsv);
    // Without this floor an empty or badly cut export would leave the walk nothing to compare.
    ASSERT_GT(lines.size(), 13000u);

    DatabaseIdentity identity;
    std::string error;
    ASSERT_TRUE(IdentifyModuleFile(file, &identity, &error)) << error;
    CExplorerModule module;
    ASSERT_TRUE(module.Open(&identity, 121, 130));
    TopicIndexSection& topics = module.Topics();
    // The same versification serves the formatter and VersesOf, so both sides number verses alike.
    Versification versification;
    ReferenceFormatter formatter(&versification);

    // Walk the topic list and each topic record in order, beside the lines.
    void* list = topics.CopyTopicList();
    ASSERT_NE(list, nullptr);
    const auto* entries = static_cast<const std::uint8_t*>(list);
    const std::uint32_t listSize = MemBlockSize(list);
    std::size_t line = 0, topicCount = 0, headings = 0;
    bool sawAbbaFather = false;
    for (std::uint32_t at = 0; at + 4 <= listSize && line < lines.size(); ++topicCount) {
        TextAddress entry;
        ReadTextAddress(entries + at, &entry);
        if (IsNoAddress(entry))
            break;
        const char* topicTitle = reinterpret_cast<const char*>(entries + at + 4);
        // An entry is a 4-byte address and a terminated title: "ABBA" takes 4 + 4 + 1 = 9 bytes.
        at += 4 + std::uint32_t(std::strlen(topicTitle)) + 1;
        void* record = topics.CopyRecord(entry.record);
        ASSERT_NE(record, nullptr);
        const auto* keys = static_cast<const std::uint8_t*>(record);
        // The line number moves on in the loop header, so a heading's continue still counts its
        // line, while a break at the end mark leaves it for the next topic.
        for (std::uint32_t k = 0; k + 4 <= MemBlockSize(record) && line < lines.size(); ++line) {
            // Low byte first: bytes 34 12 read as 0x1234. The record number comes before the
            // offset.
            const TextAddress key{u16(keys[k] | keys[k + 1] << 8), u16(keys[k + 2] | keys[k + 3] << 8)};
            if (IsNoAddress(key))
                break;
            // Stepping k here, ahead of the checks, keeps the heading's continue from reading the
            // same key again.
            k += 4 + std::uint32_t(std::strlen(reinterpret_cast<const char*>(keys + k + 4))) + 1;
            const TopicLine& expected = lines[line];
            ASSERT_EQ(Windows1252ToUtf8(reinterpret_cast<const std::uint8_t*>(topicTitle), std::strlen(topicTitle)),
                      expected.topic);
            // The title is asked for by key, not taken from the record in hand, so this exercises
            // the index lookup.
            ASSERT_EQ(Utf8Title(topics.FindTopicTitle(key)), StoredTitle(expected.subtopic)) << expected.topic;
            ASSERT_EQ(topics.FindTopicRange(key).record, entry.record) << expected.topic;
            // A topic's heading row has no references.
            if (expected.references.empty()) {
                void* heading = topics.CopyReferenceList(key);
                // A heading has a list that is present but empty, which is not the same as a null
                // one.
                ASSERT_NE(heading, nullptr);
                EXPECT_TRUE(IsEmptyList(static_cast<const u8*>(heading))) << expected.subtopic;
                MemBlockFree(heading);
                ++headings;
                continue;
            }
            std::vector<std::vector<u16>> wanted;
            std::istringstream references(expected.references);
            for (std::string reference; std::getline(references, reference, ';');)
                wanted.push_back(VersesOf(reference, versification));
            // Compares order and grouping too, since each reference has its own inner vector.
            ASSERT_EQ(ExpandedReferences(topics, key, formatter), wanted) << expected.topic << " / " << expected.subtopic;
            // As the dictionary has it: ABBA, Father: Mark 14:36; Romans 8:15; Galatians 4:6.
            if (expected.subtopic == "> Father" && lines[line - 1].subtopic == "ABBA") {
                sawAbbaFather = true;
                // Indexes count from 0: Mark is the 41st book, so 14:36 becomes 40, 13, 35.
                EXPECT_EQ(wanted, (std::vector<std::vector<u16>>{{versification.VerseIndex(40, 13, 35)},
                                                                {versification.VerseIndex(44, 7, 14)},
                                                                {versification.VerseIndex(47, 3, 5)}}));
            }
        }
        MemBlockFree(record);
    }
    MemBlockFree(list);
    // Equal only if the module's topics lasted until the final line of the export.
    EXPECT_EQ(line, lines.size());
    EXPECT_GT(topicCount, 10u);
    EXPECT_GT(headings, 4500u);
    EXPECT_TRUE(sawAbbaFather);
}

}  // namespace
