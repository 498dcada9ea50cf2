// The concordance test fixture: modules built, written, opened and searched.
#include "ConcordanceFixture.h"

#include <cstring>

#include "PAL/system/MemBlock.h"

// Carries a test from a word list to query results: Words makes the builder's input, Build turns
// it into records, and Open writes those to a file and loads it. Expand and VersesOf then query
// the open module, copy the returned memory block into a vector and free it, so tests own no
// blocks.
ConcordanceModuleInput ConcordanceFixture::Words(const std::vector<std::string>& keys, std::uint16_t entrySize)
{
    ConcordanceModuleInput input;
    input.name = "Test Concordance";
    input.type = FourCC("KJVC");
    input.entrySize = entrySize;
    for (std::size_t i = 0; i < keys.size(); ++i)
        input.words.push_back({ByteString(keys[i].begin(), keys[i].end()), {static_cast<std::uint16_t>(i)}});
    return input;
}

PdbContents ConcordanceFixture::Build(const ConcordanceModuleInput& input, ConcordanceModuleReport* report)
{
    PdbContents contents;
    ConcordanceModuleReport ignored;
    std::string error;
    // This failure is not fatal: the test is marked failed, but the contents are still returned.
    EXPECT_TRUE(BuildConcordanceModule(input, &contents, report ? report : &ignored, &error)) << error;
    return contents;
}

std::unique_ptr<CConcordanceModule> ConcordanceFixture::Open(const PdbContents& contents, std::uint16_t* status)
{
    // A new file name for each call lets a test hold several modules open at once.
    static int serial = 0;
    const DatabaseIdentity identity = WriteDatabase("Conc" + std::to_string(++serial) + ".pdb", contents);
    auto module = std::make_unique<CConcordanceModule>();
    const bool opened = module->Open(&identity, 0, 0);
    // Must come before the return, where a module that failed to open is destroyed along with its
    // status.
    if (status)
        *status = module->Status();
    return opened ? std::move(module) : nullptr;
}

std::vector<std::string> ConcordanceFixture::Expand(CWordIndexSection& words, const char* pattern, bool* isNull)
{
    char* list = words.ExpandWildcard(pattern);
    if (isNull)
        *isNull = list == nullptr;
    std::vector<std::string> keys;
    // Keys lie end to end, each with its NUL: "beta" and "betray" start at 0 and 5, and the block
    // ends at 12.
    for (std::uint32_t at = 0; list && at < MemBlockSize(list);) {
        keys.emplace_back(list + at);
        at += static_cast<std::uint32_t>(keys.back().size() + 1);
    }
    MemBlockFree(list);
    return keys;
}

std::vector<std::uint16_t> ConcordanceFixture::VersesOf(CConcordanceModule& module, const char* key, bool* found)
{
    std::uint32_t entry = 0;
    const bool inIndex = module.Words().Find(key, &entry);
    if (found)
        *found = inIndex;
    auto* verses = module.Books().DecodeVerseList(module.Addresses().EntryAddress(entry));
    std::vector<std::uint16_t> result(MemBlockSize(verses) / 2);
    if (verses && !result.empty())
        std::memcpy(result.data(), verses, 2 * result.size());
    MemBlockFree(verses);
    return result;
}
