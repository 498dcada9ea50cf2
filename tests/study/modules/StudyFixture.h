// The study tools in tests: the reader's side of the sources (catalogue, database list,
// cache, drawing services), a formatter host with the main Bible's reference formatter, and
// commentary, lexicon, dictionary and image modules built by the module builder's writers.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "SourceFixture.h"
#include "content/references/ReferenceFormatter.h"
#include "content/references/Versification.h"
#include "content/sources/BibleSource.h"
#include "tests/support/FakeFormatterHost.h"
#include "tools/mkmodule/ArticleModuleWriter.h"
#include "tools/mkmodule/ImageModuleWriter.h"

class StudyFormatterHost : public FakeFormatterHost {
public:
    StudyFormatterHost() { wordLookupSetting = 0; }
};

class StudyFixture : public SourceFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    static ByteString Text(const std::string& text) { return ByteString(text.begin(), text.end()); }
    // A commentary part of that type and version.
    static PdbContents CommentaryPart(const char (&type)[5], std::uint16_t version,
                                      const std::vector<CommentaryArticle>& articles);
    // A lexicon of that type: each article under its number code, titled by the number.
    static PdbContents Lexicon(const char (&type)[5], std::uint16_t version,
                               const std::vector<std::pair<std::uint32_t, std::string>>& articles);
    // A dictionary database of that type and part type, headwords with their articles.
    static PdbContents Dictionary(const char (&type)[5], std::uint16_t version,
                                  const std::vector<std::pair<std::string, std::string>>& words,
                                  std::uint16_t formatKind = 1);
    struct Picture {
        int width, height;
        std::uint8_t red;
        std::string title, description;
        bool face = false;
    };
    // An image database for this screen (or the given size and density), its pictures on
    // the verses given.
    PdbContents Images(const char (&type)[5], const std::vector<Picture>& pictures,
                       const std::map<std::uint16_t, std::vector<std::uint16_t>>& verses, std::uint32_t size = 0,
                       std::uint16_t density = 144) const;
    std::uint32_t ScreenSize() const;
    // Opens the small Bible as the main one, for reference texts.
    void OpenMainBible();

    StudyFormatterHost m_formatterHost;
    BibleSource m_bible;
};

// The bytes of a size-prefixed block, freed; "<null>" for none.
std::string Take(void* block);
