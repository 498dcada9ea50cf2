// The article formatter's word search: the entries of a looked-up word or phrase in every
// word list of every open dictionary, as a hit list under each dictionary's name.
#include <cstring>
#include <string>

#include "PAL/system/MemBlock.h"
#include "content/formatters/ArticleFormatter.h"
#include "content/formatters/ArticleHost.h"
#include "content/formatters/MarkupWriter.h"
#include "content/modules/DictionaryModule.h"
#include "content/modules/KeyNormalization.h"

namespace {

// Three 16-bit words: the first is the block's size, the second the language.
constexpr u32 kWordBlockHeader = 6;
constexpr char kNotFound[] = "Word/Phrase not found.";

// The phrase of a word block: its words after the three header words, up to the NUL or the
// block's end.
std::string PhraseOf(const u8* block)
{
    u16 size = 0;
    std::memcpy(&size, block, 2);
    const u32 available = MemBlockSize(block);
    // The stored size counts the header too, so a size of 11 leaves five bytes of words. Taking
    // the smaller of the stored and the real size keeps the read inside the block.
    const u32 end = size < available ? size : available;
    if (end <= kWordBlockHeader)
        return {};
    const char* words = reinterpret_cast<const char*>(block + kWordBlockHeader);
    return std::string(words, strnlen(words, end - kWordBlockHeader));
}

// The block must hold at least four bytes; the caller asks only when it is longer than the header.
u16 LanguageOf(const u8* block)
{
    u16 language = 0;
    std::memcpy(&language, block + 2, 2);
    return language;
}

// The first `words` words of the phrase (each word ends at a single space).
std::string FirstWords(const std::string& phrase, u32 words, bool* more)
{
    std::size_t end = 0;
    for (u32 w = 0; w < words; ++w) {
        // For "lamb of god" and two words, the spaces found are at 4 and 7, giving "lamb of" with
        // more words to come. For three words no third space is found, so the whole phrase is
        // returned and more becomes false.
        end = phrase.find(' ', w == 0 ? 0 : end + 1);
        if (end == std::string::npos) {
            *more = false;
            return phrase;
        }
    }
    *more = true;
    return phrase.substr(0, end);
}

// Takes over the key block and frees it. A null key becomes an empty string, which the search
// treats as no usable key.
std::string TakeNormalized(char* key)
{
    std::string text = key ? std::string(key, strnlen(key, MemBlockSize(key))) : std::string();
    MemBlockFree(key);
    return text;
}

}  // namespace

// Each word list is tried with the first word of the phrase, then the first two, and so on. The
// outcome is a message for no hit, the article for one, and a list for more. A null or too short
// block counts as an empty phrase and gives the message.
void* CArticleFormatter::FindInDictionaries(const u8* wordBlock, u32** outSingle)
{
    // Old records go first, because their positions belong to the previous text. The back link and
    // the current dictionary stay.
    Clear();
    if (outSingle)
        *outSingle = nullptr;
    const u32 available = wordBlock ? MemBlockSize(wordBlock) : 0;
    const std::string phrase = available > kWordBlockHeader ? PhraseOf(wordBlock) : std::string();
    const u16 language = available > kWordBlockHeader ? LanguageOf(wordBlock) : 0;
    const u32 count = g_pArticleHost ? g_pArticleHost->GetDictionaryCount() : 0;
    MarkupWriter out;
    u32 hitCount = 0;
    u16 singleDictionary = kNoDictionary;
    u32 singleEntry = 0;
    for (u16 d = 0; d < count && !phrase.empty(); ++d) {
        CDictionaryModule* dictionary = Dictionary(d);
        if (!dictionary)
            continue;
        for (u16 n = 0; n < dictionary->WordListCount(); ++n) {
            const WordListSection& list = dictionary->WordList(n);
            if (TakeNormalized(NormalizeKey(list.KeyType(), phrase.c_str(), language)).empty())
                continue;
            bool headingWritten = false;
            u32 listStart = 0;
            bool more = true;
            // The runs grow until the phrase is used up or the list has no keys of that many
            // words.
            for (u32 words = 1; more && words <= list.LargestKeyWords(); ++words) {
                const std::string key =
                    TakeNormalized(NormalizeKey(list.KeyType(), FirstWords(phrase, words, &more).c_str(), language));
                WordListRange range{};
                // The first run that no key starts with ends the work on this list; longer runs
                // are not tried.
                if (key.empty() || !list.FindPrefix(key.c_str(), &range))
                    break;
                const u32 bounds[2] = {range.first, range.last};
                const u8 options[3] = {1, 0, 0};
                DictionaryCursor cursor{CDictionaryModule::kBeforeRange, n};
                bool matched = false;
                while (dictionary->NextMatchingEntry(&cursor, key.c_str(), bounds, options, false)) {
                    // The heading waits for the first match, so a list without hits leaves no
                    // trace. Each word list with hits gets its own heading, even within one
                    // dictionary.
                    if (!headingWritten) {
                        if (out.Size() != 0)
                            out.Append("$\f");
                        out.Append("$C");
                        AppendShownText(out, dictionary->GetIdentityText(true), 32, false);
                        out.Append("$<");
                        headingWritten = true;
                        listStart = out.Size();
                    }
                    // The word list's number goes into the top byte: entry 5 of list 2 becomes
                    // 0x02000005. BuildArticleText takes the entry in this form.
                    const u32 entry = (u32(n) << 24) | cursor.entry;
                    u8 flags[2];
                    char* title = g_pArticleHost->GetDictionaryEntryTitle(dictionary, entry, flags);
                    const u32 titleLength = title ? static_cast<u32>(strnlen(title, MemBlockSize(title))) : 0;
                    // Taken before the "$\f", so the hit's range covers that code as well as the
                    // title.
                    const u32 pos = out.Size();
                    out.Append("$\f");
                    AppendShownText(out, title, titleLength, true);
                    MemBlockFree(title);
                    // Hit positions are 16-bit, so a longer list is given up as a whole, together
                    // with the records made so far.
                    if (out.Size() > 0xFFFF) {
                        Clear();
                        return nullptr;
                    }
                    m_hits.Append({static_cast<u16>(pos), static_cast<u16>(out.Size() - pos), entry});
                    ++hitCount;
                    singleDictionary = d;
                    singleEntry = entry;
                    matched = true;
                }
                // DictionaryAt counts the end as inside, hence the 1 taken off: a list from 40 in
                // a text of 100 bytes gets length 59 and covers 40 to 99. Each longer run that
                // matches adds another range from the same start, reaching over its new hits.
                if (matched)
                    m_dictionaryRanges.Append(
                        {static_cast<u16>(listStart), static_cast<u16>(out.Size() - 1 - listStart), d});
            }
        }
    }
    if (hitCount == 0) {
        MemBlockFree(out.Take());
        Clear();
        out.Append(kNotFound);
        out.AppendByte(0);
        return out.Take();
    }
    if (hitCount == 1) {
        MemBlockFree(out.Take());
        // The hit list is not shown: its records must not answer taps on the article.
        Clear();
        // The caller owns this block. If it cannot be allocated, *outSingle stays null and the
        // article is still returned.
        if (outSingle) {
            *outSingle = static_cast<u32*>(MemBlockNew(8));
            if (*outSingle) {
                (*outSingle)[0] = TypeCodeOf(singleDictionary);
                (*outSingle)[1] = singleEntry;
            }
        }
        // Called directly, so the article appears even when no dictionary has been chosen. It also
        // sets the dictionary range that Clear has just removed.
        return BuildArticleText(singleDictionary, singleEntry);
    }
    // The 2 counts the closing '$' and the NUL, so at most 65533 bytes may have been written by
    // now.
    if (out.Size() + 2 > 0xFFFF) {
        Clear();
        return nullptr;
    }
    out.Append("$");
    out.AppendByte(0);
    return out.Take();
}
