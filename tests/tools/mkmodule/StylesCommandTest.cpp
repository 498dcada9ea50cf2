// The styles command of the module builder: the text form of fonts and sheets with its
// refusals, database files read back as written, and a Bible given its own fonts and sheets
// that the reader then serves.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/modules/BibleTextModule.h"
#include "content/modules/FontTableSection.h"
#include "content/styles/StyleProvider.h"
#include "tools/mkmodule/BibleModuleWriter.h"
#include "tools/mkmodule/ModuleFile.h"
#include "tools/mkmodule/PdbReader.h"
#include "tools/mkmodule/StyleList.h"
#include "tools/mkmodule/StylesCommand.h"

namespace {

// 154 zeros and "2a" are 156 hex digits, so one style record is 78 bytes with 0x2a as its last, at
// index 77. A value there shows that the whole record came through in order.
const std::string kStyleHex = std::string(154, '0') + "2a";

TEST(StyleListTest, ReadsFontsAndSheetsAndNamesTheLineItRefuses)
{
    // The accepted list also holds a comment, a blank line and a line ended by CR LF. Of the bad
    // style lines, substr(2) leaves 77 bytes, one too few, and adding "zz" brings the length back
    // to 156 characters, so that only the digits are wrong.
    struct Case {
        std::string input;
        // The last count is of the styles in the first sheet, not in the whole list. The counts of
        // a refused case are not compared.
        std::size_t fonts, sheets, styles;
        const char* error;  // empty when accepted
    } cases[] = {
        {"# fonts\nfont 5 2 1 0 0 -14 400 0 DejaVu Sans\n\nsheet 2 1 Bible\nstyle " + kStyleHex + "\nstyle " + kStyleHex +
             "\r\n",
         1, 1, 2, ""},
        {"", 0, 0, 0, ""},
        {"font 12 0 0 0 0 -14 400 0 Face\n", 0, 0, 0, "line 1:"},   // family out of range
        {"font 5 2 4 0 0 -14 400 0 Face\n", 0, 0, 0, "line 1:"},    // size index out of range
        {"font 5 2 1 0 3 -14 400 0 Face\n", 0, 0, 0, "line 1:"},    // display mode out of range
        {"font 5 2 1 0 0 -14 400 0\n", 0, 0, 0, "line 1:"},         // no face
        {"font 5 2 1 0 0 -14 400 0 Caf\xC3\xA9\n", 0, 0, 0, "line 1:"},
        {"sheet 4 1 Bible\n", 0, 0, 0, "line 1:"},
        {"sheet 1 13 Bible\n", 0, 0, 0, "line 1:"},
        {"sheet 1 1\n", 0, 0, 0, "line 1:"},
        {"style " + kStyleHex + "\n", 0, 0, 0, "line 1:"},          // no sheet yet
        {"sheet 1 1 B\nstyle " + kStyleHex.substr(2) + "\n", 0, 0, 0, "line 2:"},
        {"sheet 1 1 B\nstyle " + kStyleHex.substr(2) + "zz\n", 0, 0, 0, "line 2:"},
        {"colour 1 2 3\n", 0, 0, 0, "line 1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::istringstream in(c.input);
        StyleList styles;
        std::string error;
        const bool accepted = ParseStyleList(in, &styles, &error);
        EXPECT_EQ(accepted, *c.error == '\0');
        if (!accepted) {
            // rfind from position 0 can match only at the start, so this is a prefix test: the
            // line number is fixed, the wording after it is free.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
            continue;
        }
        EXPECT_EQ(styles.fonts.size(), c.fonts);
        EXPECT_EQ(styles.sheets.size(), c.sheets);
        // An accepted list may have no sheet, as the empty input does, and then there is no
        // sheets[0] to look at.
        if (c.sheets) {
            EXPECT_EQ(styles.sheets[0].styles.size(), c.styles);
        }
    }
}

TEST(PdbReaderTest, ReadsBackWhatTheWriterWroteAndRefusesCutFiles)
{
    PdbContents contents;
    contents.name = "Round Trip";
    contents.type = 0x41424344;
    contents.creator = 0x56414461;
    contents.version = 7;
    // The empty record in the middle starts at the same offset as the one after it, so its length
    // must come back as zero without shifting its neighbours.
    contents.records = {{0, 2}, {}, {1, 2, 3}};
    const ByteString file = SerializePdb(contents);
    PdbContents back;
    std::string error;
    ASSERT_TRUE(ParsePdb(file, &back, &error)) << error;
    EXPECT_EQ(back.name, contents.name);
    EXPECT_EQ(back.type, contents.type);
    EXPECT_EQ(back.creator, contents.creator);
    EXPECT_EQ(back.version, contents.version);
    EXPECT_EQ(back.records, contents.records);

    ByteString badOffset = file;
    // The header takes 78 bytes and each record entry 8, beginning with a big-endian offset. Byte
    // 78 + 8 + 3 = 89 is thus the low byte of the second record's offset, which becomes 255 in a
    // file of little more than 100 bytes.
    badOffset[78 + 8 + 3] = 0xFF;  // the second record starts past the file
    // 77 bytes stop one short of the header. 90 bytes hold the header but end inside the second of
    // the three record entries, which need 78 + 24 = 102.
    for (const ByteString& broken : {ByteString(file.begin(), file.begin() + 77),
                                     ByteString(file.begin(), file.begin() + 90), badOffset}) {
        EXPECT_FALSE(ParsePdb(broken, &back, &error));
        EXPECT_FALSE(error.empty());
    }
}

class StylesCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the X's, so it needs a writable string, and
        // m_folder is taken from that string only after the call has succeeded.
        std::string pattern = (std::filesystem::temp_directory_path() / "styles-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Returns the command's exit status: 0 when the module was written, 1 when the input was
    // refused. Each call overwrites styles.txt in the test's folder.
    int Run(const std::filesystem::path& module, const std::string& styles, const std::filesystem::path& out)
    {
        const std::filesystem::path stylesFile = m_folder / "styles.txt";
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // before the command opens it.
        std::ofstream(stylesFile) << styles;
        // argv points into these strings, so they must outlive the call.
        std::string args[] = {"mkmodule", "styles", module.string(), stylesFile.string(), out.string()};
        char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), args[4].data()};
        return RunStylesCommand(5, argv);
    }

    std::filesystem::path m_folder;
};

TEST_F(StylesCommandTest, ABibleGetsFontsAndSheetsTheReaderServes)
{
    BibleModuleInput input;
    input.name = "Styled";
    input.type = 0x42535459;
    input.sections[1].push_back({'I', 'n'});
    input.books = {40};
    PdbContents bible;
    BibleModuleReport report;
    std::string error;
    ASSERT_TRUE(BuildBibleModule(input, CompressorOptions{0, 0}, &bible, &report, &error)) << error;
    ASSERT_TRUE(WritePdbFile(m_folder / "plain.pdb", bible));

    // The two fonts differ only in the fourth number, the style, and the seventh, the weight. The
    // checks below read the second entry, so 2 and 700 cannot have come from the first.
    const std::string styles = "font 5 2 1 0 0 -14 400 0 DejaVu Sans\nfont 5 2 1 2 0 -14 700 0 DejaVu Sans\n"
                             "sheet 2 1 Bible\nstyle " + kStyleHex + "\n";
    ASSERT_EQ(Run(m_folder / "plain.pdb", styles, m_folder / "styled.pdb"), 0);

    DatabaseIdentity identity{};
    ASSERT_TRUE(IdentifyModuleFile(m_folder / "styled.pdb", &identity, &error)) << error;
    CBibleTextModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0));
    ASSERT_EQ(module.Fonts().EntryCount(), 2);
    EXPECT_EQ(module.Fonts().Entry(1).style, 2);
    LOGFONTW font;
    ASSERT_TRUE(module.Fonts().LogicalFont(1, &font));
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"DejaVu Sans");
    EXPECT_EQ(module.StyleSheets().FirstSheetVariant(), 2);
    // The sheet line gives the variant first, "2 1"; GetSheet takes it second.
    CStyleSheet* sheet = module.GetStyleProvider()->GetSheet(1, 2);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->StyleCount(), 1);
    EXPECT_EQ(sheet->GetStyles()[77], 0x2a);
    // Gives back the reference from GetSheet while the module is still open.
    sheet->Release();
    module.Close();

    // A refused styles or a file that is no database writes nothing.
    EXPECT_EQ(Run(m_folder / "plain.pdb", "sheet 9 1 Bible\n", m_folder / "refused.pdb"), 1);
    // Run has just written the valid styles text to styles.txt, so here the same file serves as
    // module and as list. The list parses, and the refusal comes from the module.
    EXPECT_EQ(Run(m_folder / "styles.txt", styles, m_folder / "refused.pdb"), 1);
    // Both refused runs name this output, so one check covers the two.
    EXPECT_FALSE(std::filesystem::exists(m_folder / "refused.pdb"));
}

}  // namespace
