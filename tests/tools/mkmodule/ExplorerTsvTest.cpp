// The explorer builder's input lines: nesting marks, headings without references, and a line
// whose references no record could hold, refused by its number.
#include <gtest/gtest.h>

#include <sstream>

#include "content/references/PackedReference.h"
#include "content/references/Versification.h"
#include "tools/mkmodule/ExplorerTsv.h"

namespace {

struct ExplorerTsvTest : ::testing::Test {
    // Clears what an earlier call left, so a test can read several texts and see only the last
    // one's result and error.
    bool Read(const std::string& text)
    {
        std::istringstream in(text);
        input = {};
        report = {};
        error.clear();
        return ReadExplorerTsv(in, versification, &input, &report, &error);
    }
    Versification versification;
    ExplorerModuleInput input;
    ExplorerTsvReport report;
    std::string error;
};

TEST_F(ExplorerTsvTest, NestingMarksBecomeLevelsAndAHeadingHasNoReferences)
{
    ASSERT_TRUE(versification.IsLoaded());
    // The three lines share the topic "A - B" and so become one topic with three subtopics. Each
    // ">" turns into one level mark, and the space after the marks is dropped.
    ASSERT_TRUE(Read("A - B\tAARON\t\nA - B\t> Lineage of\t2.6.16-2.6.20\nA - B\t>> Sons\t2.6.23\n")) << error;
    ASSERT_EQ(input.topics.size(), 1u);
    const auto& subtopics = input.topics[0].subtopics;
    ASSERT_EQ(subtopics.size(), 3u);
    EXPECT_EQ(subtopics[0].title, (ByteString{'A', 'A', 'R', 'O', 'N'}));
    // A heading still has a list: 3 bytes that stand for empty, not a list of no bytes.
    ASSERT_EQ(subtopics[0].list.size(), 3u);
    EXPECT_TRUE(IsEmptyList(subtopics[0].list.data()));
    EXPECT_EQ(subtopics[1].title[0], kExplorerLevelMark);
    EXPECT_EQ(subtopics[1].title[1], 'L');
    EXPECT_EQ(subtopics[2].title[0], kExplorerLevelMark);
    EXPECT_EQ(subtopics[2].title[1], kExplorerLevelMark);
    EXPECT_EQ(subtopics[2].title[2], 'S');
    EXPECT_EQ(FormatExplorerReferences(subtopics[0].list.data(), 3, versification), "");
}

TEST_F(ExplorerTsvTest, ReferencesNoRecordHoldsAreRefusedByLine)
{
    // 21,846 single verses take 65,538 bytes: one record's offsets reach 65,535.
    std::string references;
    // Even places get 1.1.3 and odd ones 1.1.1, so no two neighbours are equal or run on from one
    // verse to the next, and each takes its own 3 bytes.
    for (int i = 0; i < 21846; ++i)
        references += (i ? ";" : "") + std::string(i % 2 ? "1.1.1" : "1.1.3");
    EXPECT_FALSE(Read("T\tfine\t1.1.1\nT\ttoo many\t" + references + "\n"));
    // rfind limited to position 0 tests how the message begins; the first line is good, so the
    // number has to be 2.
    EXPECT_EQ(error.rfind("line 2: the references take 65538 bytes", 0), 0u) << error;
    // One fewer fits.
    references.resize(references.rfind(';'));
    // 21,845 references take exactly 65,535 bytes, and the builder below must accept what the
    // reader let through.
    EXPECT_TRUE(Read("T\tjust fits\t" + references + "\n")) << error;
    PdbContents contents;
    EXPECT_TRUE(BuildExplorerModule(input, &contents, &error)) << error;
}

}  // namespace
