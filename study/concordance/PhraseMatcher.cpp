// Checking phrase groups against a verse: by its index entries when the concordance has
// them for this Bible and every form of a phrase is a key of its own, else by its text.
#include "study/concordance/PhraseMatcher.h"

#include <algorithm>
#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/databases/PalmDatabase.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/ConcordanceModule.h"
#include "content/modules/KeyNormalization.h"
#include "content/modules/WordIndexSection.h"
#include "content/references/StripMarkup.h"
#include "content/references/Versification.h"
#include "study/concordance/SearchExpression.h"

namespace {

// The group's members in list order, as many as the text check takes.
constexpr u32 kMaxMembers = kMaxFormLength + 1;

// The words of a verse text: where each starts.
struct Word {
    u32 start;
};

}  // namespace

PhraseMatcher::PhraseMatcher(const SearchContext& context, const SearchTermList* terms)
    : m_context(context), m_terms(terms), m_checks(terms->hasPhrase && context.bible)
{
    if (!m_checks)
        return;
    for (i32 t = 0; t < terms->count; ++t) {
        const u8 group = terms->terms[t].phraseGroup;
        if (group >= 1 && group <= kLastPhraseGroup && m_groups[group].size() < kMaxMembers)
            m_groups[group].push_back({&terms->terms[t], {}});
    }
    PlanVerseWords();
}

void PhraseMatcher::PlanVerseWords()
{
    CConcordanceModule* concordance = m_context.concordance;
    CPalmDatabase* bible = m_context.bible->Database();
    if (!concordance || !bible || !concordance->Words().Header())
        return;
    const CVerseWordsSection& words = concordance->VerseWords();
    if (!words.IsFor(bible->Identity().type, bible->Identity().creator, bible->GetRecordCount()))
        return;
    const WordCharTable& wordChars = m_context.WordChars();
    const std::array<char, 256>& fold = WordFoldTable();
    for (Group& group : m_groups) {
        if (group.size() < 2)
            continue;  // never met, with or without the words
        for (Member& member : group) {
            for (const char* form = member.term->forms; *form; form += std::strlen(form) + 1) {
                // The entries stand for keys exactly, so only a form that is a key is found there.
                char key[kMaxKeyLength + 1];
                const std::size_t length = std::strlen(form);
                if (length > kMaxKeyLength)
                    return;
                u8 span = 0;
                for (std::size_t i = 0; i < length; ++i) {
                    key[i] = fold[u8(form[i])];
                    if (wordChars[u8(key[i])] && (i == 0 || !wordChars[u8(key[i - 1])]))
                        ++span;
                }
                key[length] = 0;
                std::uint32_t entry = 0;
                if (span == 0 || !concordance->Words().Find(key, &entry) || entry >= kNoWordEntry)
                    return;
                const char* found = concordance->Words().KeyOfEntry(entry);
                if (!found || std::strcmp(found, key) != 0)
                    return;
                member.forms.push_back({u16(entry), span});
            }
        }
    }
    m_words = &words;
}

bool PhraseMatcher::Matches(VerseIndex verse)
{
    if (!m_checks)
        return true;
    if (m_words) {
        m_words->Decode(verse, &m_verseWords);
        if (m_verseWords.status == kVerseWordsNoText)
            return false;
        if (m_verseWords.status == kVerseWordsListed)
            return MatchesWords(m_verseWords);
    }
    return MatchesText(verse);
}

bool PhraseMatcher::MatchesWords(const VerseWordList& words) const
{
    const u32 count = words.Count();
    // The span of the member's first form that begins at the word, 0 for none: the text
    // check takes the first form that matches too.
    auto spanAt = [&](const Member& member, u32 w) -> u8 {
        const u16* begin = words.entries.data() + words.first[w];
        const u16* end = words.entries.data() + words.first[w + 1];
        for (const IndexedForm& form : member.forms)
            if (std::find(begin, end, form.entry) != end)
                return form.span;
        return 0;
    };
    for (u8 g = 1; g <= kLastPhraseGroup; ++g) {
        const Group& group = m_groups[g];
        if (group.empty())
            continue;
        if (group.size() < 2)
            return false;
        bool satisfied = false;
        for (u32 w = 0; w < count && !satisfied; ++w) {
            u32 at = w;
            std::size_t m = 0;
            for (; m < group.size() && at < count; ++m) {
                const u8 span = spanAt(group[m], at);
                if (!span)
                    break;
                at += span;
            }
            satisfied = m == group.size();
        }
        if (!satisfied)
            return false;
    }
    return true;
}

bool PhraseMatcher::MatchesText(VerseIndex verse)
{
    const SearchContext& context = m_context;
    const SectionPosition position = context.versification->SectionOfVerse(verse);
    const TextAddress address = context.bible->Text().VerseTextAddress({position.section, position.verseInSection});
    if (address.record == 0 && address.offset == 0)
        return false;
    char* text = context.bible->Text().Decompress(address);
    if (!text)
        return false;
    StripMarkup(text);
    const WordCharTable& wordChars = context.WordChars();
    const u32 length = u32(std::strlen(text));
    // Kept from verse to verse: the check runs for every verse of a result.
    static thread_local std::vector<Word> words;
    words.clear();
    for (u32 i = 0; i < length;) {
        if (!wordChars[u8(text[i])]) {
            ++i;
            continue;
        }
        words.push_back({i});
        while (i < length && wordChars[u8(text[i])])
            ++i;
    }

    bool passes = true;
    for (u8 g = 1; g <= kLastPhraseGroup && passes; ++g) {
        const Group& group = m_groups[g];
        if (group.empty())
            continue;
        bool satisfied = false;
        const u32 count = u32(group.size());
        for (u32 w = 0; count > 1 && w < words.size() && !satisfied; ++w) {
            u32 at = w;
            u32 m = 0;
            for (; m < count && at < words.size(); ++m) {
                u32 matched = 0;
                if (!WordStartsWithAny(wordChars, group[m].term->forms, text + words[at].start, &matched))
                    break;
                // A form may span joined words ("lord's"): the next term meets the word after it.
                const u32 end = words[at].start + matched;
                while (at < words.size() && words[at].start < end)
                    ++at;
            }
            satisfied = m == count;
        }
        passes = satisfied;
    }
    MemBlockFree(text);
    return passes;
}
