// Writing the information section's title list and articles.
#include "tools/mkmodule/InfoSectionWriter.h"

#include <filesystem>

#include "tools/mkmodule/SectionRecordBytes.h"

namespace {

constexpr std::uint16_t kInfoTag = 7;

// Plain text as markup: a '$' of its own is written twice.
ByteString MarkupOf(const std::string& text)
{
    ByteString out;
    for (char c : text) {
        out.push_back(static_cast<std::uint8_t>(c));
        if (c == '$')
            out.push_back('$');
    }
    return out;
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
    const InfoArticles named{NamedArticle(moduleName)};
    const InfoArticles& shown = articles.empty() ? named : articles;
    ByteString titles;
    for (const InfoArticle& article : shown) {
        const ByteString title = Terminated(article.title);
        titles.insert(titles.end(), title.begin(), title.end());
    }
    titles.push_back(0);
    std::vector<ByteString> records{SectionHeaderRecord(6, 1 + shown.size(), kInfoTag), std::move(titles)};
    for (const InfoArticle& article : shown)
        records.push_back(Terminated(article.text));
    return records;
}

InfoArticle NamedArticle(const std::string& text) { return {ByteString(text.begin(), text.end()), MarkupOf(text)}; }

InfoArticles SourceArticle(const std::string& moduleName, const std::string& sourcePath)
{
    const std::string source = std::filesystem::path(sourcePath).filename().string();
    ByteString text = MarkupOf(moduleName);
    const ByteString breakThenSource = MarkupOf("Built from " + source + ".");
    text.push_back('$');
    text.push_back(0x0C);
    text.insert(text.end(), breakThenSource.begin(), breakThenSource.end());
    return {{ByteString(moduleName.begin(), moduleName.end()), text}};
}
