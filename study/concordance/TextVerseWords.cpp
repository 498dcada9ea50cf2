// Reading a verse's words into numbers: the words are the runs of the Bible's word characters
// of its text without markup, each folded as keys are, as the module builder lists the verses
// it can.
#include "study/concordance/TextVerseWords.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/databases/PalmDatabase.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/KeyNormalization.h"
#include "content/modules/WordIndexSection.h"
#include "content/references/StripMarkup.h"
#include "study/concordance/ConcordanceSearch.h"

TextVerseWords::Read TextVerseWords::Words(const SearchContext& context, VerseIndex verse, const u16** words,
                                           u32* count)
{
    if (!context.bible || !context.bible->Database())
        return Read::kAskTheText;
    Prepare(context);
    if (m_start.empty())
        m_start.assign(kVerseCount, kUnread);
    if (verse >= m_start.size())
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
    *words = m_words.data() + start + 1;
    return Read::kWords;
}

namespace {

u32 HashOf(std::string_view form)
{
    u32 hash = 2166136261u;
    for (char c : form)
        hash = (hash ^ u8(c)) * 16777619u;
    return hash;
}

}  // namespace

u16 TextVerseWords::NumberOf(const SearchContext& context, std::string_view form)
{
    if (!context.bible || !context.bible->Database() || form.size() > kMaxKeyLength)
        return kNoWord;
    Prepare(context);
    if (m_slots.empty())
        m_slots.resize(256);
    const u32 hash = HashOf(form);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = hash & mask;
    for (; m_slots[at].number != kNoWord; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.hash == hash && slot.length == form.size() &&
            std::memcmp(m_formBytes.data() + slot.offset, form.data(), form.size()) == 0)
            return slot.number;
    }
    if (m_forms >= kNoWord)
        return kNoWord;
    m_slots[at] = {hash, u32(m_formBytes.size()), u16(form.size()), u16(m_forms)};
    m_formBytes.append(form);
    const u16 number = u16(m_forms++);
    // At most half full, so that a look-up meets few slots.
    if (2 * m_forms > m_slots.size())
        Grow();
    return number;
}

void TextVerseWords::Grow()
{
    std::vector<Slot> slots(2 * m_slots.size());
    const std::size_t mask = slots.size() - 1;
    for (const Slot& slot : m_slots) {
        if (slot.number == kNoWord)
            continue;
        std::size_t at = slot.hash & mask;
        while (slots[at].number != kNoWord)
            at = (at + 1) & mask;
        slots[at] = slot;
    }
    m_slots.swap(slots);
}

void TextVerseWords::Prepare(const SearchContext& context)
{
    // A Bible's database stands for what it holds: a module opened again has a new one.
    if (m_bible == context.bible->Database())
        return;
    m_bible = context.bible->Database();
    m_slots.clear();
    m_formBytes.clear();
    m_forms = 0;
    m_words.clear();
    m_start.clear();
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
    char form[kMaxKeyLength + 1];
    for (const char* at = text; *at && read == Read::kWords;) {
        if (!wordChars[u8(*at)]) {
            ++at;
            continue;
        }
        u32 n = 0;
        bool folded = true;
        for (; wordChars[u8(at[n])]; ++n) {
            if (n < kMaxKeyLength) {
                form[n] = fold[u8(at[n])];
                folded = folded && wordChars[u8(form[n])];
            }
        }
        // A word whose folded form leaves the word characters could meet a key the text would not.
        if (!folded)
            read = Read::kAskTheText;
        // A word past the numbers there are is no form a phrase checked here has: a form asked
        // for from then on gets none, and its phrase is checked against the text.
        m_words.push_back(n <= kMaxKeyLength ? NumberOf(context, std::string_view(form, n)) : kNoWord);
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
