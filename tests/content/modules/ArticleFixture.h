// Article modules built by the module builder's writers into a fresh device root, and the
// text helpers their tests share.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ModuleFixture.h"
#include "tools/mkmodule/ArticleModuleWriter.h"

// Builds article modules in memory with the module builder's writers, so that tests can write them
// to a database file and open them. Each builder wraps its articles in a fixed identity and
// returns the finished records. SectionRecord then finds a section's header in them, which lets a
// test alter bytes before the file is written.
class ArticleFixture : public ModuleFixture {
protected:
    static ByteString Bytes(const std::string& text) { return ByteString(text.begin(), text.end()); }

    // The array reference accepts only a string of four characters and its terminator, so a type
    // code of another length does not compile.
    static ArticleModuleIdentity Identity(const char* name, const char (&type)[5])
    {
        ArticleModuleIdentity identity;
        identity.name = name;
        identity.type = FourCC(type);
        identity.version = 130;
        return identity;
    }

    static PdbContents Commentary(const std::vector<CommentaryArticle>& articles)
    {
        PdbContents contents;
        std::string error;
        // ASSERT cannot be used in a function that returns a value. A failed build is therefore
        // reported with its error text, and the contents are returned as they are.
        EXPECT_TRUE(BuildCommentaryModule(Identity("Notes", "MHC1"), articles, CompressorOptions{}, &contents, &error))
            << error;
        return contents;
    }

    // Headwords with their articles; the headword is also the key.
    static PdbContents Dictionary(const std::vector<std::pair<std::string, std::string>>& words,
                                  std::uint32_t maxNodesPerRecord = 20000, const char (&type)[5] = "EASD")
    {
        DictionaryInput input;
        input.identity = Identity("Words", type);
        input.code = Bytes("WRD");
        input.maxNodesPerRecord = maxNodesPerRecord;
        for (const auto& [headword, article] : words)
            input.articles.push_back({Bytes(headword), Bytes(headword), Bytes(article)});
        PdbContents contents;
        std::string error;
        EXPECT_TRUE(BuildDictionaryModule(input, CompressorOptions{}, &contents, &error)) << error;
        return contents;
    }

    static PdbContents Lexicon(const std::vector<std::pair<std::uint32_t, std::string>>& articles)
    {
        LexiconInput input;
        input.identity = Identity("Strong's", "SGRK");
        input.code = Bytes("SG");
        for (const auto& [code, text] : articles)
            input.articles.push_back({code, Bytes("#" + std::to_string(code)), Bytes(text)});
        PdbContents contents;
        std::string error;
        EXPECT_TRUE(BuildLexiconModule(input, CompressorOptions{}, &contents, &error)) << error;
        return contents;
    }

    // The header record of the first section of the tag, walking the sections.
    static std::size_t SectionRecord(const PdbContents& contents, std::uint16_t tag)
    {
        for (std::size_t r = 1; r < contents.records.size();) {
            const ByteString& record = contents.records[r];
            if ((record[4] << 8 | record[5]) == tag)
                return r;
            // Bytes 2 and 3 count the records that follow the header, high byte first. A header at
            // record 1 with two of them puts the next at 4.
            r += 1 + (record[2] << 8 | record[3]);
        }
        ADD_FAILURE() << "no section of tag " << tag;
        // Record 0 is never visited, so 0 cannot be mistaken for a section that was found.
        return 0;
    }
};

// The text of a size-prefixed block, freed.
std::string TakeText(char* block);
