// Fuzz target: a search expression from outside, parsed into its terms, expanded over a small
// concordance (alternatives and wildcards) and evaluated, and the result record made and laid
// out page by page by the result formatter.
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "PAL/system/MemBlock.h"
#include "content/modules/ConcordanceModule.h"
#include "content/references/Versification.h"
#include "host/sys/DeviceFolder.h"
#include "study/concordance/ConcordanceFormatter.h"
#include "study/concordance/ConcordanceSearch.h"
#include "tools/mkmodule/ConcordanceModuleWriter.h"
#include "tools/mkmodule/PdbWriter.h"

namespace {

std::filesystem::path g_root;

void RemoveRoot() { std::filesystem::remove_all(g_root); }

struct Counter : CMatchCountHost {
    u16 count = 0;
    void SetSearchMatchCount(u16 n, bool) override { count = n; }
    u16 SearchMatchCount() const override { return count; }
};

// Words whose lists overlap, a long one among them, so that every set operation has work.
CConcordanceModule* SmallConcordance()
{
    static CConcordanceModule module;
    std::string pattern = (std::filesystem::temp_directory_path() / "search-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        abort();
    g_root = pattern;
    atexit(RemoveRoot);
    std::filesystem::create_directories(g_root / "My Documents" / "Orvane");
    host::sys::SetDeviceRoot(g_root);
    ConcordanceModuleInput input;
    input.name = "Fuzz Concordance";
    input.type = 0x46555A43;  // 'FUZC'
    const char* words[] = {"a", "b", "love", "loved", "lovely", "hate", "h430", "faith", "the"};
    for (std::size_t w = 0; w < sizeof words / sizeof *words; ++w) {
        ConcordanceWord word{ByteString(words[w], words[w] + std::strlen(words[w])), {}};
        for (std::uint16_t v = std::uint16_t(w); v < kVerseCount; v = std::uint16_t(v + 13 + w * 31))
            word.verses.push_back(v);
        input.words.push_back(word);
    }
    PdbContents contents;
    ConcordanceModuleReport report;
    std::string error;
    if (!BuildConcordanceModule(input, &contents, &report, &error) ||
        !WritePdbFile(g_root / "My Documents" / "Orvane" / "fuzz.pdb", contents))
        abort();
    DatabaseIdentity identity{};
    identity.creator = input.creator;
    identity.type = input.type;
    if (!module.Open(&identity, 0, 0))
        abort();
    return &module;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CConcordanceModule* concordance = SmallConcordance();
    static Versification versification;
    if (size > 1024)
        return 0;
    const std::string expression(reinterpret_cast<const char*>(data), size);
    SearchContext context;
    context.concordance = concordance;
    context.strongsConcordance = concordance;
    context.versification = &versification;
    SearchTermList terms;
    Counter counter;
    CConcordanceFormatter formatter(&context, &terms, &counter);
    bool found = false;
    void* record = formatter.RunSearch(expression.c_str(), &found);
    // The record expanded from the front, tag by tag, as the text view does.
    std::string text = record ? std::string(static_cast<const char*>(record), MemBlockSize(record)) : std::string();
    MemBlockFree(record);
    for (std::size_t at, rounds = 0; found && (at = text.find("$@")) != std::string::npos && rounds < 100; ++rounds) {
        u16 consumed = 0, estimate = 0;
        void* block = formatter.ExpandRecord(reinterpret_cast<const u8*>(text.data()) + at + 2, &consumed, &estimate,
                                             u16(at));
        text.replace(at, 2u + consumed, block ? std::string(static_cast<const char*>(block), MemBlockSize(block)) : "");
        MemBlockFree(block);
    }
    return 0;
}
