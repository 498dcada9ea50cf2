// Reading a verse's words into entries: the words are the runs of the Bible's word characters
// of its text without markup, each folded as keys are and looked up among the keys of one word,
// as the module builder lists the verses it can.
#include "study/concordance/TextVerseWords.h"

#include <algorithm>
#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/databases/PalmDatabase.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/ConcordanceModule.h"
#include "content/modules/KeyNormalization.h"
#include "content/references/StripMarkup.h"
#include "study/concordance/ConcordanceSearch.h"

TextVerseWords::Read TextVerseWords::Entries(const SearchContext& context, VerseIndex verse, const u16** entries,
                                             u32* count)
{
    if (!Prepare(context) || verse >= m_start.size())
        return Read::kAskTheText;
    if (m_start[verse] == kUnread) {
        const Read read = ReadVerse(context, verse);
        if (read != Read::kWords)
            m_start[verse] = read == Read::kNoText ? kNoText : kAskTheText;
    }
    const u32 start = m_start[verse];
    if (start == kNoText || start == kAskTheText)
        return start == kNoText ? Read::kNoText : Read::kAskTheText;
    *count = m_words[start];
    *entries = m_words.data() + start + 1;
    return Read::kWords;
}

bool TextVerseWords::Prepare(const SearchContext& context)
{
    CConcordanceModule* concordance = context.concordance;
    if (!concordance || !context.bible || !concordance->Database() || !context.bible->Database() ||
        !concordance->Words().Header())
        return false;
    // The modules' databases stand for what they hold: a module opened again has a new one.
    if (m_concordance == concordance->Database() && m_bible == context.bible->Database())
        return true;
    m_concordance = concordance->Database();
    m_bible = context.bible->Database();
    m_keyBytes.clear();
    m_entryOfKey.clear();
    m_words.clear();
    m_start.assign(kVerseCount, kUnread);
    CWordIndexSection& index = concordance->Words();
    // The header is packed: its count is read into a value before std::min takes a reference.
    const u32 stored = index.Header()->total;
    const u32 total = std::min<u32>(stored, kNoEntry);
    std::vector<std::pair<u32, u32>> keys;  // where each key's bytes begin in m_keyBytes, its entry
    for (u32 entry = 0; entry < total; ++entry) {
        const char* key = index.HasStopMark(entry) ? index.KeyOfEntry(entry) : nullptr;
        if (!key)
            continue;
        keys.emplace_back(u32(m_keyBytes.size()), entry);
        m_keyBytes.append(key, std::strlen(key) + 1);
    }
    m_entryOfKey.reserve(keys.size());
    for (const auto& [at, entry] : keys)
        m_entryOfKey.emplace(std::string_view(m_keyBytes.data() + at), u16(entry));
    return true;
}

TextVerseWords::Read TextVerseWords::ReadVerse(const SearchContext& context, VerseIndex verse)
{
    const SectionPosition position = context.versification->SectionOfVerse(verse);
    const TextAddress address = context.bible->Text().VerseTextAddress({position.section, position.verseInSection});
    if (address.record == 0 && address.offset == 0)
        return Read::kNoText;
    char* text = context.bible->Text().Decompress(address);
    if (!text)
        return Read::kNoText;
    StripMarkup(text);
    const WordCharTable& wordChars = context.WordChars();
    const std::array<char, 256>& fold = WordFoldTable();
    const std::size_t start = m_words.size();
    m_words.push_back(0);
    Read read = Read::kWords;
    char key[kMaxKeyLength + 1];
    for (const char* at = text; *at && read == Read::kWords;) {
        if (!wordChars[u8(*at)]) {
            ++at;
            continue;
        }
        u32 n = 0;
        bool folded = true;
        for (; wordChars[u8(at[n])]; ++n) {
            if (n < kMaxKeyLength) {
                key[n] = fold[u8(at[n])];
                folded = folded && wordChars[u8(key[n])];
            }
        }
        // A word whose folded form leaves the word characters could meet a key the text would not.
        if (!folded)
            read = Read::kAskTheText;
        u16 entry = kNoEntry;
        if (n <= kMaxKeyLength) {
            const auto found = m_entryOfKey.find(std::string_view(key, n));
            if (found != m_entryOfKey.end())
                entry = found->second;
        }
        m_words.push_back(entry);
        at += n;
    }
    MemBlockFree(text);
    const std::size_t words = m_words.size() - start - 1;
    if (read != Read::kWords || words > 0xFFFF) {
        m_words.resize(start);
        return read == Read::kWords ? Read::kAskTheText : read;
    }
    m_words[start] = u16(words);
    m_start[verse] = u32(start);
    return Read::kWords;
}
