// The article formatter under test: dictionaries built by the module builder into the verse
// tests' device root, opened and handed to the formatter as the study tools' open list, and
// a text view to lay the articles out.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VerseFormatterFixture.h"
#include "content/formatters/ArticleFormatter.h"
#include "content/formatters/ArticleHost.h"
#include "content/modules/DictionaryModule.h"
#include "content/references/BookTableView.h"
#include "tools/mkmodule/ArticleModuleWriter.h"

class ArticleTestHost : public CArticleHost {
public:
    ArticleTestHost() { g_pArticleHost = this; }
    ~ArticleTestHost() { g_pArticleHost = nullptr; }
    ArticleTestHost(const ArticleTestHost&) = delete;
    ArticleTestHost& operator=(const ArticleTestHost&) = delete;

    u32 GetDictionaryCount() const override { return static_cast<u32>(dictionaries.size()); }
    CDictionaryModule* GetDictionary(u32 index) const override { return dictionaries[index]; }
    // The entry's headword as stored (no key prefix).
    char* GetDictionaryEntryTitle(CDictionaryModule* dictionary, u32 entry, u8 out[2]) override;
    BookTable GetBookNames() const override { return bookNames; }

    std::vector<CDictionaryModule*> dictionaries;
    BookTable bookNames;
};

// A headword (also its key) and its article markup.
struct ArticleLine {
    std::string headword;
    std::string article;
};

class ArticleFormatterTest : public VerseFormatterTest {
protected:
    void TearDown() override;

    // Builds, opens and appends a dictionary of the kind; false when it does not open.
    bool AddDictionary(const std::string& name, const char (&type)[5], u16 kind, const std::vector<ArticleLine>& lines);
    // Lays the article markup out in a view with the article formatter and expands it all.
    textview_test::TestTextView& Show(void* markup);
    // A word block as the text view extracts it: size, language, word count, words, NUL.
    static std::vector<u8> WordBlock(const std::string& words, u16 language = 0x454E);
    void* Find(const std::string& words, u32** single, u16 language = 0x454E);
    // The entry of the first key that begins with the word, in the dictionary's first list.
    u32 EntryOf(u16 dictionary, const std::string& word) const;
    // The headword of an entry of an open dictionary.
    std::string HeadwordOf(u16 dictionary, u32 entry);
    // The block's bytes without a trailing NUL, freed; "<null>" for none.
    static std::string TextOfBlock(void* block);
    // A string tag's reference: the builder leaves every letter's base at 0, so string n is the
    // headword (n = 1 + 2i) or the article (n = 2 + 2i) of entry i in key order.
    static std::string StringRef(char letter, u32 number);
public:
    // The base-52 digits of a number, most significant first.
    static std::string Base52Digits(u32 number, int digits);

protected:
    static std::string Base52(u32 number, int digits) { return Base52Digits(number, digits); }

    ArticleTestHost articleHost;
    CArticleFormatter articles;
    std::vector<std::unique_ptr<CDictionaryModule>> opened;
};
