// Fuzz target: a content module file from outside is opened as a dictionary, a Strong's lexicon
// and a commentary, and looked up as the study tools would: words and their prefixes through
// the word lists, numbers through the key table, places through the entry index, each entry's
// text decompressed.
#include <cstdint>

#include "PAL/system/MemBlock.h"
#include "content/modules/CommentaryModule.h"
#include "content/modules/DictionaryModule.h"
#include "content/modules/StrongsLexiconModule.h"
#include "tests/fuzz/FuzzModuleFile.h"

namespace {

// These stress the word lists with an empty prefix, a chain of nested prefixes ("a", "ar", "ark")
// with "arm" branching off it, an eleven-letter word, and a lone byte above 0x7F.
constexpr const char* kWords[] = {"", "a", "ar", "ark", "arm", "zion", "abcdefghijk", "\xE9"};

void LookUpWords(CDictionaryModule& dictionary)
{
    for (std::uint16_t list = 0; list < dictionary.WordListCount(); ++list) {
        for (const char* word : kWords) {
            std::uint16_t io[3] = {0, 0, list};
            dictionary.LookupWord(word, io);
            // An entry address packs the list number into the top byte above io[1] and io[0]: list
            // 3 with io of 2 and 1 gives 0x03010002. Hit or miss, whatever the lookup left in io
            // is followed.
            const std::uint32_t entry = io[0] | std::uint32_t(io[1]) << 16 | std::uint32_t(list) << 24;
            MemBlockFree(dictionary.Text().Decompress(dictionary.ArticleTextAddress(entry)));
            WordListRange range{};
            if (!dictionary.WordList(list).FindPrefix(word, &range))
                continue;
            const std::uint32_t bounds[2] = {range.first, range.last};
            const std::uint8_t options[3] = {1, 0, 0};
            // The cursor carries the position from one call to the next, so it is made once per
            // word. Stopping at eight hits bounds the work when a file claims a huge range.
            DictionaryCursor cursor{CDictionaryModule::kBeforeRange, list};
            for (int hits = 0; hits < 8 && dictionary.NextMatchingEntry(&cursor, word, bounds, options, false); ++hits)
                MemBlockFree(dictionary.Text().Decompress(dictionary.LocateEntry(cursor.entry)));
        }
    }
}

void LookUpNumbers(CStrongsLexiconModule& lexicon)
{
    for (std::uint32_t code : {5u, 50u, 55u, 50005u, 0xFFFFFFu}) {
        // The key is the number in three bytes, high byte first: 50005 is 0xC355, so 00 C3 55.
        // 0xFFFFFF is the largest that fits.
        const std::uint8_t key[3] = {std::uint8_t(code >> 16), std::uint8_t(code >> 8), std::uint8_t(code)};
        KeyTableEntry entry{};
        if (lexicon.FindKey(key, sizeof key, &entry))
            MemBlockFree(lexicon.Text().Decompress(lexicon.EntryTextAddress(entry.entry)));
    }
}

void LookUpPlaces(CCommentaryModule& commentary)
{
    CCommentaryEntryIndex& index = commentary.Entries();
    for (std::uint16_t key : {0, 1, 2, 5, 100, 1000, 31101}) {
        // The three results go on to ArticlesOfEntry unchecked, so it also meets whatever a range
        // search returns for a key it lacks.
        for (std::uint16_t entry :
             {index.FirstRangeEntry(key), index.SecondRangeEntry(key), index.ThirdRangeEntry(key)}) {
            std::uint16_t* articles = index.ArticlesOfEntry(entry);
            // The block holds 16-bit article numbers, so its byte size halved is their count: 6
            // bytes give 3. A null list skips the loop.
            for (std::uint32_t i = 0; articles && i < MemBlockSize(articles) / 2 && i < 8; ++i)
                MemBlockFree(commentary.Text().Decompress(commentary.Text().StringAddress(articles[i])));
            MemBlockFree(articles);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    MakeFuzzDeviceFolder("article");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DatabaseIdentity identity = WriteFuzzModuleFile(data, size, 0x45415344, 0x564F5261);  // 'EASD', 'VORa'
    {
        // Each module lives in its own block, so it is destroyed before the next one opens the
        // same file.
        CDictionaryModule dictionary;
        if (dictionary.Open(&identity, 0, 0))
            LookUpWords(dictionary);
    }
    {
        CStrongsLexiconModule lexicon;
        if (lexicon.Open(&identity, 0, 0))
            LookUpNumbers(lexicon);
    }
    {
        CCommentaryModule commentary;
        if (commentary.Open(&identity, 0, 0))
            LookUpPlaces(commentary);
    }
    return 0;
}
