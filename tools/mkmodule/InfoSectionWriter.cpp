// Writing the information section's title list and articles.
#include "tools/mkmodule/InfoSectionWriter.h"

#include <filesystem>
#include <fstream>

#include "tools/mkmodule/CodePage1252.h"
#include "tools/mkmodule/InputFile.h"
#include "tools/mkmodule/SectionRecordBytes.h"

namespace {

// Makes the records of the information section and the articles that go into them.
// CommandAboutArticles picks the source of the articles: a text file if a path is given, otherwise
// one article with the module's name and source file. Article text is already markup when it is
// stored, while titles stay plain, and InfoSectionRecords escapes nothing itself. Whatever fills
// an InfoArticle must therefore pass plain text through MarkupOf first.
constexpr std::uint16_t kInfoTag = 7;

// Plain text as markup: a '$' of its own is written twice.
ByteString MarkupOf(const ByteString& text)
{
    // "A$B" becomes "A$$B". This has to happen before paragraph breaks are added, or their own '$'
    // would be doubled too.
    ByteString out;
    for (std::uint8_t c : text) {
        out.push_back(c);
        if (c == '$')
            out.push_back('$');
    }
    return out;
}

ByteString MarkupOf(const std::string& text) { return MarkupOf(ByteString(text.begin(), text.end())); }

// A paragraph ends with the markup's line break: "$" and the form-feed byte.
void AppendParagraphBreak(ByteString* text)
{
    text->push_back('$');
    text->push_back(0x0C);
}

ByteString Terminated(ByteString text)
{
    // A NUL inside a title would end the list early.
    std::erase(text, std::uint8_t{0});
    text.push_back(0);
    return text;
}

}  // namespace

std::vector<ByteString> InfoSectionRecords(const std::string& moduleName, const InfoArticles& articles)
{
    // Kept as a local of its own so that the reference below stays valid whichever list it names.
    const InfoArticles named{NamedArticle(moduleName)};
    const InfoArticles& shown = articles.empty() ? named : articles;
    ByteString titles;
    for (const InfoArticle& article : shown) {
        const ByteString title = Terminated(article.title);
        titles.insert(titles.end(), title.begin(), title.end());
    }
    // An empty title closes the list: titles A and B give A, 0, B, 0, 0.
    titles.push_back(0);
    // The count is one for the title list plus one for each article.
    std::vector<ByteString> records{SectionHeaderRecord(6, 1 + shown.size(), kInfoTag), std::move(titles)};
    // The texts follow in the order of the titles, the only link between the two.
    for (const InfoArticle& article : shown)
        records.push_back(Terminated(article.text));
    return records;
}

InfoArticle NamedArticle(const std::string& text) { return {ByteString(text.begin(), text.end()), MarkupOf(text)}; }

InfoArticles SourceArticle(const std::string& moduleName, const std::string& sourcePath)
{
    // Only the file name goes into the module: "maps/in.tsv" gives "Built from in.tsv."
    const std::string source = std::filesystem::path(sourcePath).filename().string();
    ByteString text = MarkupOf(moduleName);
    const ByteString breakThenSource = MarkupOf("Built from " + source + ".");
    AppendParagraphBreak(&text);
    text.insert(text.end(), breakThenSource.begin(), breakThenSource.end());
    return {{ByteString(moduleName.begin(), moduleName.end()), text}};
}

bool ReadAboutArticles(const std::filesystem::path& path, InfoArticles* out, std::string* error)
{
    std::ifstream in;
    if (!OpenInputFile(path, &in, error))
        return false;
    // Cleared only once the file is open, so a failed open leaves the caller's list alone. Later
    // failures leave the articles read so far.
    out->clear();
    std::size_t number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Returns false itself, so a caller can set the message and leave in one statement.
        const auto failure = [&](const std::string& reason) {
            *error = path.string() + ":" + std::to_string(number) + ": " + reason;
            return false;
        };
        const ConversionResult converted = Utf8ToWindows1252(line);
        if (converted.lacking)
            return failure("a character the code page lacks");
        std::vector<ByteString> fields(1);
        for (std::uint8_t c : converted.text) {
            if (c == '\t')
                fields.emplace_back();
            else
                fields.back().push_back(c);
        }
        // The list starts with one field, so a line without a tab has just one and is refused, and
        // so is a blank line.
        if (fields.size() < 2 || fields[0].empty())
            return failure("an article is a title and its paragraphs, separated by tabs");
        InfoArticle article{fields[0], {}};
        for (std::size_t f = 1; f < fields.size(); ++f) {
            // Breaks stand only between paragraphs: a title with two paragraphs gets one break,
            // and none at the end.
            if (f > 1)
                AppendParagraphBreak(&article.text);
            const ByteString paragraph = MarkupOf(fields[f]);
            article.text.insert(article.text.end(), paragraph.begin(), paragraph.end());
        }
        out->push_back(std::move(article));
    }
    // Since a blank line has already failed above, only a file with no lines at all gets here.
    if (out->empty()) {
        *error = path.string() + ": no article";
        return false;
    }
    return true;
}

bool CommandAboutArticles(const std::string& aboutPath, const std::string& moduleName, const std::string& sourcePath,
                          InfoArticles* out, std::string* error)
{
    if (aboutPath.empty()) {
        *out = SourceArticle(moduleName, sourcePath);
        return true;
    }
    return ReadAboutArticles(aboutPath, out, error);
}
