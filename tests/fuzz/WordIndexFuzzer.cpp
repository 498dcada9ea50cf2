// Fuzz target: a module file from outside, with every concordance word index and dictionary
// word list in it loaded from its header record and searched: look-ups, wildcard expansion,
// the keys in index order and prefix ranges; and every list of verse words, of either form,
// decoded and walked verse by verse, and its codes of entries looked up.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "PAL/system/MemBlock.h"
#include "content/modules/ContentModule.h"
#include "content/modules/KeyNormalization.h"
#include "content/modules/VerseWordsSection.h"
#include "content/modules/WordIndexSection.h"
#include "content/modules/WordListSection.h"
#include "host/sys/DeviceFolder.h"

namespace {

std::filesystem::path g_root;

void RemoveRoot() { std::filesystem::remove_all(g_root); }

// A module that loads no sections itself, so that the target places each reader on the
// header records it finds.
class CSectionsModule final : public CContentModule {
public:
    ~CSectionsModule() { Close(); }
    bool Load() override { return true; }
    void Clear() override {}
};

constexpr std::uint16_t kWordListTags[] = {20, 33, 51};
constexpr std::uint32_t kMaxSections = 8;
constexpr std::uint32_t kMaxListedKeys = 512;
constexpr std::uint32_t kMaxVerses = 2048;
// What the walks read, kept so that the reads are not optimized away.
volatile std::uint32_t g_codeSum = 0;

void SearchWordIndex(CWordIndexSection& words, const char* term)
{
    std::uint32_t entry = 0;
    for (const char* key : {"a", "love", "light", "zz", "", term})
        words.Find(key, &entry);
    for (const char* pattern : {"a*", "lov?", "love+", "l*e", "*", term})
        MemBlockFree(words.ExpandWildcard(pattern));
    MemBlockFree(NormalizeKey(words.KeyType(), term, kKeyTypeAny));
    for (std::uint32_t e = 0; e < words.Header()->total && e < kMaxListedKeys; ++e)
        if (words.HasStopMark(e))
            words.KeyOfEntry(e);
}

void ReadVerseWords(const CVerseWordsSection& section)
{
    VerseWordList list;
    for (std::uint32_t verse = 0; verse <= section.Header()->verseCount && verse < kMaxVerses; ++verse) {
        section.Decode(verse, &list);
        const std::uint8_t* block = nullptr;
        std::uint32_t size = 0;
        if (!section.Block(verse, &block, &size))
            continue;
        VerseWordsCursor cursor(block, size, section.Form());
        VerseWordEntries word;
        while (cursor.Next(&word))
            word.ForEachCode([](std::uint32_t code) { g_codeSum = g_codeSum + code; });
    }
    for (std::uint32_t entry = 0; entry < kMaxVerses; ++entry)
        g_codeSum = g_codeSum + section.CodeOfEntry(entry);
}

void SearchWordList(const WordListSection& list, const char* term)
{
    WordListRange range{};
    for (const char* word : {"a", "abba", "g", "zz", term})
        list.FindPrefix(word, &range);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "word-index-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "word index fuzzer: no temporary folder\n");
        std::abort();
    }
    g_root = pattern;
    std::atexit(RemoveRoot);
    host::sys::SetDeviceRoot(g_root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream out(g_root / "Fuzz.pdb", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The search term of this input: its last bytes.
    char term[17] = {};
    std::memcpy(term, data + (size > 16 ? size - 16 : 0), size > 16 ? 16 : size);
    DatabaseIdentity identity{};
    identity.type = 0x4B4A5643;
    identity.creator = 0x5A454C63;
    SetIdentityPath(&identity, "\\Fuzz.pdb");
    CSectionsModule module;
    if (!module.Open(&identity, 0, 0))
        return 0;
    const std::uint16_t count = module.Database()->GetRecordCount();
    std::uint32_t sections = 0;
    for (std::uint16_t r = 1; r < count && sections < kMaxSections; ++r) {
        std::uint16_t tag = 0;
        if (!ReadSectionTag(module.Database(), r, &tag))
            continue;
        std::uint16_t record = r;
        if (tag == CWordIndexSection::kTag) {
            ++sections;
            CWordIndexSection words(&module);
            if (words.Load(record))
                SearchWordIndex(words, term);
        } else if (tag == CVerseWordsSection::kTag || tag == CVerseWordsSection::kCodedTag) {
            ++sections;
            CVerseWordsSection verseWords(&module);
            if (verseWords.Load(record, tag))
                ReadVerseWords(verseWords);
        } else if (std::find(std::begin(kWordListTags), std::end(kWordListTags), tag) != std::end(kWordListTags)) {
            ++sections;
            WordListSection list(&module);
            if (list.Load(record))
                SearchWordList(list, term);
        }
    }
    return 0;
}
