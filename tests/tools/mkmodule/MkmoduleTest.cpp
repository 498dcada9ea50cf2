// The builder's input side and its round trip: code page conversion, verse lines placed in
// the verse index or refused with their line number, build followed by dump, and the dump of
// modules damaged on purpose.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <sstream>

#include "content/references/Versification.h"
#include "tools/mkmodule/BibleDump.h"
#include "tools/mkmodule/BibleTsv.h"
#include "tools/mkmodule/CodePage1252.h"
#include "tools/mkmodule/ArticleText.h"
#include "tools/mkmodule/ScriptRunText.h"

namespace {

TEST(CodePage1252Test, ConvertsBothWaysAndCountsWhatItLacks)
{
    struct Case {
        const char* utf8;
        const char* bytes;
        std::uint32_t lacking;
    } cases[] = {
        {"plain", "plain", 0},
        {"caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x94 \xE2\x82\xAC", "caf\xE9 \x93q\x94 \x97 \x80", 0},
        {"snow \xE2\x98\x83 and \xF0\x9F\x98\x80", "snow ? and ?", 2},
        {"cut \xE2\x80", "cut ??", 2},  // a sequence cut short
        {"bad \xFF", "bad ?", 1},
    };
    for (const Case& c : cases) {
        const ConversionResult result = Utf8ToWindows1252(c.utf8);
        EXPECT_EQ(std::string(result.text.begin(), result.text.end()), c.bytes) << c.utf8;
        EXPECT_EQ(result.lacking, c.lacking) << c.utf8;
        if (c.lacking == 0) {
            EXPECT_EQ(Windows1252ToUtf8(result.text.data(), result.text.size()), c.utf8);
        }
    }
}

// Headings and footnotes draw Greek and Hebrew in their fonts: the runs go behind "$G" and "$H"
// in the bytes of the polytonic Greek and the Hebrew byte tables, nothing becomes '?'.
TEST(ScriptRunTextTest, GreekAndHebrewRunsGoBehindTheirFontCodes)
{
    struct Case {
        const char* utf8;
        const char* bytes;
        std::uint32_t lacking;
    } cases[] = {
        // Psalm 119's acrostic heading: alef is byte 0xE0 of the Hebrew table.
        {"\xD7\x90 ALEPH.", "$H\xE0$< ALEPH.", 0},
        // Pointed Hebrew keeps its points (hiriq 0xC4), cantillation (U+0591) has no byte and goes.
        {"\xE2\x80\x9C\xD7\x94\xD6\xB4\xD6\x91\xE2\x80\x9D", "\x93$H\xE4\xC4$<\x94", 0},
        // Greek with breathing and accent: epsilon with psili 0xBF, iota 0xA6, delta 0xA1.
        {"from \xE1\xBC\x90\xCE\xB9\xCE\xB4 on", "from $G\xBF\xA6\xA1$< on", 0},
        // A character no table or code page has is still counted.
        {"\xE2\x98\x83", "?", 1},
    };
    for (const Case& c : cases) {
        const ConversionResult result = Utf8ToScriptRuns(c.utf8);
        EXPECT_EQ(std::string(result.text.begin(), result.text.end()), c.bytes) << c.utf8;
        EXPECT_EQ(result.lacking, c.lacking) << c.utf8;
    }
}

// An article's Greek and Hebrew words become tags, each closed by a space that the reader
// shows; punctuation right after a word goes into its tag, so no space comes before it.
TEST(ArticleTextTest, PunctuationAfterAScriptWordStaysAgainstIt)
{
    struct Case {
        const char* utf8;
        const char* shown;  // the stored text read back as the reader shows it
    } cases[] = {
        {"(\xCE\xB3\xCE\xB5) x", "(\xCE\xB3\xCE\xB5) x"},
        {"\xD7\x90\xD7\x9C; God", "\xD7\x90\xD7\x9C; God"},
        {"\xD7\x90\xD7\x9C).", "\xD7\x90\xD7\x9C). "},
        {"\xCE\xB3\xCE\xB5 x", "\xCE\xB3\xCE\xB5 x"},
    };
    for (const Case& c : cases) {
        const ArticleConversion stored = Utf8ToArticleText(c.utf8, true);
        EXPECT_EQ(stored.lacking, 0u) << c.utf8;
        EXPECT_EQ(ArticleTextToUtf8(stored.text.data(), stored.text.size()), c.shown) << c.utf8;
    }
}

// A lexicon's transliterations ("$W" runs) keep the letters the code page lacks as the bytes of
// the special Latin face that draws them; the same letters elsewhere are transliterated as before.
TEST(ArticleTextTest, TransliterationRunsKeepTheirLettersInTheLatinFace)
{
    struct Case {
        const char* utf8;
        const char* bytes;  // as stored
        const char* back;   // read back
    } cases[] = {
        // e with breve 0x14, o with circumflex stays the code page's 0xF4, i circumflex 0xEE.
        {"$W\xC4\x95l\xC3\xB4h\xC3\xAEym$<", "$W\x14l\xF4h\xEEym$<", "$W\xC4\x95l\xC3\xB4h\xC3\xAEym$<"},
        // Lower case "$w" too; reversed comma 0x11, a with breve 0x12, t cedilla 0x13.
        {"$w\xE2\x80\x9B\xC4\x83\xC5\xA3$<", "$w\x11\x12\x13$<", "$w\xE2\x80\x9B\xC4\x83\xC5\xA3$<"},
        // e with macron and acute 0x1A, y with circumflex in the unassigned 0x81.
        {"$W\xE1\xB8\x97\xC5\xB7", "$W\x1A\x81", "$W\xE1\xB8\x97\xC5\xB7"},
        // Outside the run, and after a style change or a Hebrew word, the code page's form.
        {"\xC4\x95 $W\xC4\x95$<\xC4\x95", "e $W\x14$<e", "e $W\xC4\x95$<e"},
        {"$W\xC4\x95$I\xC4\x95", "$W\x14$Ie", "$W\xC4\x95$Ie"},
        {"$W\xD7\x90 \xC4\x95", "$W$@Haeq e", "$W\xD7\x90 e"},
        // A literal "$" is no style code; C caron keeps the face's line-feed byte out of the text.
        {"$W$$\xC4\x95 \xC4\x8C", "$W$$\x14 C", "$W$$\xC4\x95 C"},
    };
    for (const Case& c : cases) {
        const ArticleConversion stored = Utf8ToArticleText(c.utf8, true, kLexiconLatinFaceLetters);
        EXPECT_EQ(std::string(stored.text.begin(), stored.text.end()), c.bytes) << c.utf8;
        EXPECT_EQ(stored.lacking, 0u) << c.utf8;
        EXPECT_EQ(ArticleTextToUtf8(stored.text.data(), stored.text.size(), kLexiconLatinFaceLetters), c.back)
            << c.utf8;
    }
    // Without the face's letters (other article works) the breve goes as before.
    const ArticleConversion plain = Utf8ToArticleText("$W\xC4\x95", true);
    EXPECT_EQ(std::string(plain.text.begin(), plain.text.end()), "$We");
}

// Stigma, which the Greek table lacks, is stored as the sigma and tau it joins.
TEST(ArticleTextTest, StigmaIsWrittenAsSigmaTau)
{
    const ArticleConversion stored = Utf8ToArticleText("\xCF\x87\xCE\xBE\xCF\x9B", true);
    EXPECT_EQ(stored.lacking, 0u);
    EXPECT_EQ(ArticleTextToUtf8(stored.text.data(), stored.text.size()), "\xCF\x87\xCE\xBE\xCF\x83\xCF\x84 ");
}

TEST(BibleTsvTest, RefusesMalformedLinesNamingThem)
{
    Versification versification;
    ASSERT_TRUE(versification.IsLoaded());
    struct Case {
        const char* input;
        const char* error;  // empty when the input is accepted
    } cases[] = {
        {"1\t1\t1\tIn the beginning\n2\t1\t1\tNow these\n", ""},
        {"1\t1\t1\ttext\r\n\n1\t1\t2\tmore\r\n", ""},
        {"1\t1\tno text\n", "line 1: expected"},
        {"1\t1\t0\ttext\n", "line 1: expected"},
        {"1\tx\t1\ttext\n", "line 1: expected"},
        {"1\t1\t1\ta\n1\t1\t1\tb\n", "line 2: the verse is given twice"},
        {"1\t51\t1\ttext\n", "line 1: the verse is not in the versification"},
        {"1\t1\t32\ttext\n", "line 1: the verse is not in the versification"},
        {"86\t1\t1\ttext\n", "line 1: the verse is not in the versification"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.input);
        BibleModuleInput input;
        TsvReport report;
        std::string error;
        const bool accepted = ReadBibleTsv(in, versification, &input, &report, &error);
        EXPECT_EQ(accepted, *c.error == '\0') << c.input;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.input << " gave " << error;
    }
}

TEST(BibleTsvTest, PlacesVersesBySectionAndLeavesAbsentSectionsEmpty)
{
    Versification versification;
    std::istringstream in("40\t1\t1\tThe first of the second\n1\t1\t2\tSecond verse\n1\t1\t1\tFirst verse\n");
    BibleModuleInput input;
    TsvReport report;
    std::string error;
    ASSERT_TRUE(ReadBibleTsv(in, versification, &input, &report, &error)) << error;
    EXPECT_EQ(report.verses, 3u);
    ASSERT_EQ(input.sections[0].size(), versification.VersesInSection(0));
    EXPECT_EQ(std::string(input.sections[0][1].begin(), input.sections[0][1].end()), "Second verse");
    EXPECT_EQ(std::string(input.sections[1][0].begin(), input.sections[1][0].end()), "The first of the second");
    EXPECT_TRUE(input.sections[2].empty());
    EXPECT_EQ(input.books, (std::vector<std::uint16_t>{39, 0}));  // the order they first appear in
}

// A fresh folder for the test's module files; empty when none can be made.
std::filesystem::path MakeModuleFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "mkmodule-XXXXXX").string();
    return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

// The module the builder makes of these verse lines.
void BuildFromLines(const std::string& lines, const Versification& versification, const char* name,
                    PdbContents* contents, BibleModuleReport* built, const CompressorOptions& options = {})
{
    std::istringstream in(lines);
    BibleModuleInput input;
    input.name = name;
    input.type = 0x42545354;
    TsvReport report;
    std::string error;
    ASSERT_TRUE(ReadBibleTsv(in, versification, &input, &report, &error)) << error;
    ASSERT_TRUE(BuildBibleModule(input, options, contents, built, &error)) << error;
}

TEST(MkmoduleRoundTripTest, BuildThenDumpGivesTheInputBack)
{
    const std::filesystem::path folder = MakeModuleFolder();
    ASSERT_FALSE(folder.empty());
    // Verses in verse-index order, as the dump prints them; markup and 8-bit text kept.
    std::string lines;
    for (int chapter = 1; chapter <= 3; ++chapter)
        for (int verse = 1; verse <= 20; ++verse)
            lines += "1\t" + std::to_string(chapter) + "\t" + std::to_string(verse) +
                     "\tAnd the <i>word</i> of verse " + std::to_string(verse) + " was na\xC3\xAFve and the end.\n";
    lines += "66\t22\t21\tThe last verse of the second section.\n";
    Versification versification;
    PdbContents contents;
    BibleModuleReport built;
    // Two token bytes, too few for words, which the codes used most take, so that pair
    // codes are left and read back too.
    CompressorOptions fewTokens;
    fewTokens.maxTokens = 2;
    ASSERT_NO_FATAL_FAILURE(BuildFromLines(lines, versification, "Round trip", &contents, &built, fewTokens));
    std::string error;
    EXPECT_GT(built.text.pairCount, 0u);
    ASSERT_TRUE(WritePdbFile(folder / "round.pdb", contents));
    std::ostringstream out;
    EXPECT_TRUE(DumpBibleModule(folder / "round.pdb", versification, out, &error)) << error;
    EXPECT_EQ(out.str(), lines);

    std::ostringstream none;
    EXPECT_FALSE(DumpBibleModule(folder / "missing.pdb", versification, none, &error));
    EXPECT_NE(error.find("status 1"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

// A module damaged after it was built is refused, or its dump fails naming the verse: a lost
// verse of a section the text has is no absent verse.
TEST(MkmoduleDamageTest, DamagedModulesDoNotDumpAsWhole)
{
    const std::filesystem::path folder = MakeModuleFolder();
    ASSERT_FALSE(folder.empty());
    std::string lines;
    for (int verse = 1; verse <= 31; ++verse)
        lines += "1\t1\t" + std::to_string(verse) + "\tVerse " + std::to_string(verse) + " of the first chapter.\n";
    Versification versification;
    PdbContents built;
    BibleModuleReport builtReport;
    ASSERT_NO_FATAL_FAILURE(BuildFromLines(lines, versification, "Damaged", &built, &builtReport));
    std::string error;
    // Records: format, information header, titles and article, text header, four tables, the index.
    constexpr std::size_t kTextHeader = 4, kIndex = 9;
    ASSERT_GT(built.records.size(), kIndex + 2);
    ASSERT_EQ(built.records[kTextHeader][25], 4) << "strings per index entry";

    struct Case {
        const char* what;
        void (*damage)(PdbContents&);
        std::uintmax_t cutBytes;  // taken off the end of the written file
        const char* error;
    } cases[] = {
        {"whole", [](PdbContents&) {}, 0, nullptr},
        {"cut short by 60 bytes", [](PdbContents&) {}, 60, "lies outside the module"},
        {"strings per index entry 65535", [](PdbContents& c) { c.records[kTextHeader][24] = 0xFF;
                                                                c.records[kTextHeader][25] = 0xFF; },
         0, "does not open"},
        {"index entry naming no record", [](PdbContents& c) { c.records[kIndex][4] = 0xFF; }, 0,
         "verse index 3 lies outside the module"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PdbContents damaged = built;
        c.damage(damaged);
        const std::filesystem::path file = folder / "damaged.pdb";
        ASSERT_TRUE(WritePdbFile(file, damaged));
        std::filesystem::resize_file(file, std::filesystem::file_size(file) - c.cutBytes);
        std::ostringstream out;
        error.clear();
        EXPECT_EQ(DumpBibleModule(file, versification, out, &error), c.error == nullptr);
        if (c.error)
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        else
            EXPECT_EQ(out.str(), lines);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
