// Small concordance modules built by the module builder, opened through the reader's module
// class, with the look-ups the tests share: a key's verses and a pattern's keys.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ModuleFixture.h"
#include "content/modules/ConcordanceModule.h"
#include "tools/mkmodule/ConcordanceModuleWriter.h"

class ConcordanceFixture : public ModuleFixture {
protected:
    // Records of a built module: format, info header, titles and one article, then the word index.
    static constexpr std::size_t kIndexHeaderRecord = 4;
    static constexpr std::size_t kFirstIndexRecord = 5;

    // Words with one verse each (their position in the list), keys as given.
    static ConcordanceModuleInput Words(const std::vector<std::string>& keys, std::uint16_t entrySize = 0);
    // Builds the module; the test fails when the builder refuses it.
    static PdbContents Build(const ConcordanceModuleInput& input, ConcordanceModuleReport* report = nullptr);
    // Writes and opens the module; null (with the status in *status) when it does not open.
    std::unique_ptr<CConcordanceModule> Open(const PdbContents& contents, std::uint16_t* status = nullptr);

    // The keys of a wildcard list; *isNull tells a null result from an empty one.
    static std::vector<std::string> Expand(CWordIndexSection& words, const char* pattern, bool* isNull = nullptr);
    // The verses of the entry a key finds; *found is Find's answer.
    static std::vector<std::uint16_t> VersesOf(CConcordanceModule& module, const char* key, bool* found = nullptr);
};
