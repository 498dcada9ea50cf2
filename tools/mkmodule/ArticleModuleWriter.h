// Builds the article module kinds from texts already in their 8-bit form: commentaries (articles
// by book, chapter or verse), reference dictionaries (headwords with word lists) and Strong's
// lexicons (articles by number code).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkmodule/InfoSectionWriter.h"
#include "tools/mkmodule/TextCompressor.h"

struct ArticleModuleIdentity {
    std::string name;
    std::uint32_t type = 0;
    std::uint16_t version = 1;
    InfoArticles about;  // none: one that names the module
};

// A commentary article's key: level 0 a book (key = book), 1 a chapter (key = global chapter
// index), 3 a verse (key = verse index); keys up to lastKey (a passage of verses) all lead to the
// one stored article. Several articles of one key form its chain in order.
struct CommentaryArticle {
    std::uint16_t level = 0;
    std::uint16_t key = 0;
    ByteString text;
    std::uint16_t lastKey = 0;  // the passage's last key; at or below key: the key alone
};

struct DictionaryArticle {
    ByteString headword;  // as shown, the entry's first string
    ByteString key;       // the headword's key before normalisation (same length as its normal form)
    ByteString article;
};

struct DictionaryInput {
    ArticleModuleIdentity identity;
    ByteString code;           // at most 7 bytes
    std::uint16_t keyType = 0x454E;  // 'EN'
    std::uint16_t formatKind = 1;
    std::vector<DictionaryArticle> articles;
    std::uint32_t maxNodesPerRecord = 20000;
};

struct LexiconArticle {
    std::uint32_t code;  // StrongsNumberCode; its low 24 bits are the key
    ByteString title;    // the entry's first string
    ByteString article;
};

struct LexiconInput {
    ArticleModuleIdentity identity;
    ByteString code;
    std::uint16_t formatKind = 4;
    std::vector<LexiconArticle> articles;
};

bool BuildCommentaryModule(const ArticleModuleIdentity& identity, const std::vector<CommentaryArticle>& articles,
                           const CompressorOptions& options, PdbContents* out, std::string* error);
bool BuildDictionaryModule(const DictionaryInput& input, const CompressorOptions& options, PdbContents* out,
                           std::string* error);
bool BuildLexiconModule(const LexiconInput& input, const CompressorOptions& options, PdbContents* out,
                        std::string* error);

// The key of a headword as the reader's search normalises it for a word list of the key type
// (for the word types lower-cased and folded); empty when the type takes no such key.
ByteString NormalizedWordListKey(const ByteString& key, std::uint16_t keyType = 0x454E);
