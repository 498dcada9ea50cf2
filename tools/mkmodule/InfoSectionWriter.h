// The information section every module kind carries: record 0 the titles of its articles, each
// NUL-ended and the last followed by an empty string, then one record per article's text.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/mkmodule/PdbWriter.h"

struct InfoArticle {
    ByteString title;
    ByteString text;  // in the text view's markup
};
using InfoArticles = std::vector<InfoArticle>;

// The section's header record and its data records. A module given no article gets one that
// names it, so that every module has something to show about itself.
std::vector<ByteString> InfoSectionRecords(const std::string& moduleName, const InfoArticles& articles);

// An article titled with the text and holding it.
InfoArticle NamedArticle(const std::string& text);

// The article the builder's commands give a module: its name, and the file it was built from.
InfoArticles SourceArticle(const std::string& moduleName, const std::string& sourcePath);

// The articles of an about file: UTF-8 lines, each an article's title and then its paragraphs,
// separated by tabs. False with the reason for a file that cannot be read, a line without a
// title or paragraph, or text the code page lacks.
bool ReadAboutArticles(const std::filesystem::path& path, InfoArticles* out, std::string* error);

// The articles a command gives a module: those of its about file when one is named (false with
// the reason when it cannot be read), else the source article.
bool CommandAboutArticles(const std::string& aboutPath, const std::string& moduleName, const std::string& sourcePath,
                          InfoArticles* out, std::string* error);
