// The study tools on the demo modules that the demo script builds from Debian's packages (run
// by study-demo-test.sh, which names their folder in STUDY_DEMO_FOLDER): the Strong's articles
// of John 3:16's G26 and G25 and of Genesis 1:1's H430, and the Concise Commentary on John 3
// at the chapter and the verse.
#include <cstdlib>
#include <filesystem>

#include "PAL/system/MemBlock.h"
#include "StudyFixture.h"
#include "study/modules/CommentaryFormatter.h"
#include "study/modules/CommentaryManager.h"
#include "study/modules/StrongsFormatter.h"
#include "study/modules/StrongsLexiconManager.h"
#include "tools/mkmodule/PdbReader.h"

namespace {

// Greek numbers are shifted by 10000 before the scaling by five, so G26 becomes (10000 + 26) * 5 =
// 50130 and G25 becomes 50125. The shift keeps them apart from Hebrew codes as long as Hebrew
// numbers stay below 10000.
constexpr u32 G(u32 number) { return (10000 + number) * 5; }
// H430 becomes 430 * 5 = 2150.
constexpr u32 H(u32 number) { return number * 5; }

class StudyDemoTest : public StudyFixture {
protected:
    void SetUp() override
    {
        StudyFixture::SetUp();
        const char* folder = std::getenv("STUDY_DEMO_FOLDER");
        // The skip returns from SetUp and keeps the test body from running, so a machine without
        // the demo modules reports skipped tests, not failures.
        if (!folder)
            GTEST_SKIP() << "STUDY_DEMO_FOLDER names no folder";
        for (const char* name : {"StrongsGreek.pdb", "StrongsHebrew.pdb", "MHCC-OT.pdb", "MHCC-NT.pdb"}) {
            PdbContents contents;
            std::string error;
            // A module that can't be read ends SetUp here with the reader's message, and the test
            // body does not run.
            ASSERT_TRUE(ReadPdbFile(std::filesystem::path(folder) / name, &contents, &error)) << error;
            Install(name, contents);
        }
    }

    // The article list of the number with its articles expanded.
    std::string Articles(StrongsLexiconManager& lexicon, u32 code)
    {
        CStrongsFormatter formatter;
        formatter.SetSource(&lexicon);
        const std::string list = Take(FindStrongsArticles(formatter, code));
        std::string text;
        // The search resumes one character after each hit, so every tag in the list is expanded
        // once, in list order. A list without tags, or the "<null>" of a missing one, gives an
        // empty text.
        for (std::size_t at = list.find("$@A"); at != std::string::npos; at = list.find("$@A", at + 1)) {
            u16 consumed = 0;
            // The pointer skips the two characters "$@", so the formatter is handed the tag from
            // its letter A on. The consumed length is not needed, because the search above finds
            // the next tag.
            text += Take(formatter.ExpandTag(reinterpret_cast<const u8*>(list.c_str() + at + 2), &consumed, nullptr, 0));
        }
        return text;
    }
};

TEST_F(StudyDemoTest, StrongsNumbersOfTheDemoTextsOpenTheirArticles)
{
    StrongsLexiconManager greek, hebrew;
    ASSERT_TRUE(greek.Open(FourCC("SGRK"))) << greek.Status();
    ASSERT_TRUE(hebrew.Open(FourCC("SHEB"))) << hebrew.Status();
    struct Case {
        StrongsLexiconManager* lexicon;
        u32 code;
        const char* word;
    } cases[] = {{&greek, G(26), "love"}, {&greek, G(25), "love"}, {&hebrew, H(430), "God"}};
    for (const Case& c : cases) {
        const std::string text = Articles(*c.lexicon, c.code);
        EXPECT_NE(text.find(c.word), std::string::npos) << c.code << ": " << text;
    }
}

TEST_F(StudyDemoTest, TheConciseCommentaryHasJohnThreeAtChapterAndVerse)
{
    CommentaryManager commentary;
    ASSERT_TRUE(commentary.Open(FourCC("MHC?"))) << commentary.Status();
    // The one Open call has to bring in both commentary databases that SetUp installed.
    ASSERT_EQ(commentary.PartCount(), 2u) << commentary.StatusList()[0].status << " " << commentary.StatusList()[1].status;
    CCommentaryFormatter formatter;
    formatter.SetSource(&commentary);
    // Book, chapter and verse count from zero: 42 is John, the 43rd book, chapter 2 is John 3, and
    // verse 0 is its first verse.
    const u16 john = 42;
    const u16 chapter = m_formatterHost.versification.GlobalChapterIndex(john, 2);
    const u16 verse = m_formatterHost.versification.VerseIndex(john, 2, 0);
    EXPECT_TRUE(commentary.HasChapterEntry(chapter));
    EXPECT_TRUE(commentary.HasVerseEntry(verse));
    // Take turns a missing block into "<null>", so this asks only that the chapter has some text.
    EXPECT_NE(Take(GetCommentaryText(formatter, chapter, kCommentaryChapter, 0)), "<null>");
    const std::string text = Take(GetCommentaryText(formatter, verse, kCommentaryVerse, 0));
    // John 3:1 names Nicodemus, so finding him shows that the text belongs to this passage.
    EXPECT_NE(text.find("Nicodemus"), std::string::npos) << text;
}

}  // namespace
