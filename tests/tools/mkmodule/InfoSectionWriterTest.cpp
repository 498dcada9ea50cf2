// The information section as the builder writes it: the header counts the title list and one
// record per article, the list ends with an empty string, and plain text becomes markup; the
// articles of an about file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tools/mkmodule/InfoSectionWriter.h"

namespace {

// Both helpers go by the string's length, so NULs inside a text are kept; the expected records
// depend on that.
ByteString Bytes(const std::string& text) { return ByteString(text.begin(), text.end()); }
std::string Text(const ByteString& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(InfoSectionWriter, WritesTheTitleListThenOneRecordPerArticle)
{
    using namespace std::string_literals;
    // With no articles given, the module's name serves as the only title and text. The s suffix on
    // the literals is needed because a plain literal would end at its first NUL.
    struct Case {
        const char* name;
        std::string module;
        InfoArticles articles;
        // First the title list, each title with its NUL and one more NUL for the empty string that
        // ends the list, then the articles' texts. In the list a "$" stays single; in the text
        // made from the name it is doubled.
        std::vector<std::string> records;  // after the header
    } cases[] = {
        {"none given: one naming the module", "KJV", {}, {"KJV\0\0"s, "KJV\0"s}},
        {"two in order", "M", {{Bytes("Intro"), Bytes("$aHello")}, {Bytes("Source"), Bytes("From a file")}},
         {"Intro\0Source\0\0"s, "$aHello\0"s, "From a file\0"s}},
        {"a '$' of the name is no markup", "Cost $5", {}, {"Cost $5\0\0"s, "Cost $$5\0"s}},
        {"a NUL in a title cannot end the list early", "M", {{Bytes("A\0B"s), Bytes("t")}}, {"AB\0\0"s, "t\0"s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ByteString> records = InfoSectionRecords(c.module, c.articles);
        // Has to hold before the loop below indexes records: two articles give the header, the
        // title list and two texts, 4 records, of which the header counts 3.
        ASSERT_EQ(records.size(), 1 + c.records.size());
        const ByteString& header = records[0];
        ASSERT_EQ(header.size(), 6u);
        // The header is three 16-bit words, high byte first.
        EXPECT_EQ(header[0] << 8 | header[1], 6);                  // header size
        EXPECT_EQ(header[2] << 8 | header[3], int(c.records.size()));  // data records
        EXPECT_EQ(header[4] << 8 | header[5], 7);                  // the information tag
        for (std::size_t i = 0; i < c.records.size(); ++i)
            EXPECT_EQ(Text(records[1 + i]), c.records[i]) << i;
    }
}

TEST(InfoSectionWriter, TheCommandsArticleNamesTheModuleAndItsSourceFile)
{
    const InfoArticles articles = SourceArticle("Web $ Bible", "/tmp/cache/web.tsv");
    ASSERT_EQ(articles.size(), 1u);
    EXPECT_EQ(Text(articles[0].title), "Web $ Bible");
    // The literal is split after the form feed because the B that follows would be read as another
    // hex digit. Of the path only the file's name is kept.
    EXPECT_EQ(Text(articles[0].text), "Web $$ Bible$\x0C" "Built from web.tsv.");
}

// An about file's lines: a title and its paragraphs each, in the code page, "$" doubled.
TEST(InfoSectionWriter, AnAboutFileGivesAnArticleALine)
{
    using namespace std::string_literals;
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("about-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".tsv");
    // Tabs separate a title and its paragraphs, and "$" with a form feed joins the paragraphs in
    // the text. One bad line refuses the whole file, as the good first line of "no title" shows.
    // In the code page the two bytes C3 A9 become the single byte E9.
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::pair<std::string, std::string>> articles;  // title, text
        const char* error;                                         // the reason's end, or null
    } cases[] = {
        {"two articles, their paragraphs broken", "King James Version\tOf 1769.\tCosts $0.\nOther\tOne\n",
         {{"King James Version", "Of 1769.$\x0C" "Costs $$0."}, {"Other", "One"}}, nullptr},
        {"UTF-8 in the code page", "Caf\xc3\xa9\tna\xc3\xafve\n", {{"Caf\xe9", "na\xefve"}}, nullptr},
        {"a title alone", "Title\n", {}, ":1: an article is a title and its paragraphs, separated by tabs"},
        {"no title", "ok\tfine\n\tparagraph\n", {}, ":2: an article is a title and its paragraphs, separated by tabs"},
        {"a character the page lacks", "T\t\xe2\x88\x9e\n", {}, ":1: a character the code page lacks"},
        {"nothing", "", {}, "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary, closed at the end of this statement, so the bytes are written
        // out before the reader opens the file. Opening it again in the next round empties it.
        std::ofstream(path, std::ios::binary) << c.file;
        InfoArticles articles;
        std::string error;
        const bool read = ReadAboutArticles(path, &articles, &error);
        if (c.error) {
            EXPECT_FALSE(read);
            // The text may stand anywhere in the message, so whatever comes before the line number
            // does not matter.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(read) << error;
        ASSERT_EQ(articles.size(), c.articles.size());
        for (std::size_t i = 0; i < articles.size(); ++i) {
            EXPECT_EQ(Text(articles[i].title), c.articles[i].first);
            EXPECT_EQ(Text(articles[i].text), c.articles[i].second);
        }
    }
    std::filesystem::remove(path);
}

}  // namespace
