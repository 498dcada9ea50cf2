// Checking phrase groups against a verse: by its index entries when the concordance has
// them for this Bible and every form of a phrase is a key of its own, by the numbers of its
// words read from the text when every form is a key of one word, else by its text.
#include "study/concordance/PhraseMatcher.h"

#include <algorithm>
#include <bit>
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
    : m_context(context), m_checks(terms->hasPhrase && context.bible)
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
    const WordCharTable& wordChars = m_context.WordChars();
    const std::array<char, 256>& fold = WordFoldTable();
    bool oneWordKeys = true;
    for (Group& group : m_groups) {
        if (group.size() < 2)
            continue;  // never met, with or without the words
        for (Member& member : group) {
            for (const char* form = member.term->forms; *form; form += std::strlen(form) + 1) {
                // The entries stand for keys exactly, so only a form that is a key is found there.
                char key[kMaxKeyLength + 1];
                const std::size_t length = std::strlen(form);
                // The verse words list keys as the text spells them, never a numbered key.
                if (length > kMaxKeyLength || FormWordLength(form) != length)
                    return;
                u8 span = 0;
                for (std::size_t i = 0; i < length; ++i) {
                    key[i] = fold[u8(form[i])];
                    if (wordChars[u8(key[i])] && (i == 0 || !wordChars[u8(key[i - 1])]))
                        ++span;
                }
                key[length] = 0;
                std::uint32_t entry = 0;
                if (span == 0 || !concordance->Words().Find(key, &entry))
                    return;
                const char* found = concordance->Words().KeyOfEntry(entry);
                if (!found || std::strcmp(found, key) != 0)
                    return;
                // A phrase is followed at most a ring's length ahead.
                if (span >= kRing)
                    return;
                const bool oneWord =
                    span == 1 && std::all_of(key, key + length, [&](char c) { return wordChars[u8(c)]; });
                const u16 textWord =
                    oneWord ? m_context.textWords.NumberOf(m_context, std::string_view(key, length)) : TextVerseWords::kNoWord;
                member.forms.push_back({concordance->VerseWords().CodeOfEntry(entry), span, textWord});
                m_widestSpan = std::max<u32>(m_widestSpan, span);
                oneWordKeys = oneWordKeys && textWord != TextVerseWords::kNoWord;
            }
        }
    }
    for (u8 g = 1; g <= kLastPhraseGroup; ++g)
        if (!m_groups[g].empty())
            m_wordGroups.push_back(g);
    const CVerseWordsSection& words = concordance->VerseWords();
    if (words.IsFor(bible->Identity().type, bible->Identity().creator, bible->GetRecordCount()))
        m_words = &words;
    PlanOneWordForms();
    m_textWordsAnswer = oneWordKeys && m_lastMembers != 0;
}

void PhraseMatcher::PlanOneWordForms()
{
    u32 bit = 0;
    for (u8 g : m_wordGroups) {
        const Group& group = m_groups[g];
        if (group.size() < 2 || bit + group.size() > 64)
            return;
        for (const Member& member : group)
            for (const IndexedForm& form : member.forms)
                if (form.span != 1)
                    return;
    }
    for (u8 g : m_wordGroups) {
        m_firstMembers |= std::uint64_t(1) << bit;
        for (const Member& member : m_groups[g]) {
            for (const IndexedForm& form : member.forms) {
                if (form.code != kNoWordCode)
                    AddMembers(&m_codeMembers, form.code, std::uint64_t(1) << bit);
                if (form.textWord != TextVerseWords::kNoWord)
                    AddMembers(&m_textWordMembers, form.textWord, std::uint64_t(1) << bit);
            }
            ++bit;
        }
        m_lastMembers |= std::uint64_t(1) << (bit - 1);
    }
    // Codes are written in their fewest bytes, so a code past one byte is known by its lead.
    for (const CodeMembers& one : m_codeMembers) {
        if (one.code > kMaxWordCode)
            continue;
        const u8 lead = CodedUnitLead(one.code);
        if (one.code < 0x40)
            m_unitMembers[lead] |= one.members;
        else
            m_wideLeads[lead] = true;
    }
}

bool PhraseMatcher::Matches(VerseIndex verse)
{
    if (!m_checks)
        return true;
    const std::uint8_t* block = nullptr;
    std::uint32_t size = 0;
    if (m_words && m_words->Block(verse, &block, &size)) {
        const WordsAnswer answer = !m_lastMembers ? MatchesWords(block, size)
                                   : m_words->Form() == VerseWordsForm::kCoded
                                       ? MatchesOneWordForms<VerseWordsForm::kCoded>(block, size)
                                       : MatchesOneWordForms<VerseWordsForm::kNarrow>(block, size);
        if (answer != WordsAnswer::AskTheText)
            return answer == WordsAnswer::Matches;
    }
    if (m_textWordsAnswer) {
        const u16* words = nullptr;
        u32 count = 0;
        switch (m_context.textWords.Words(m_context, verse, &words, &count)) {
        case TextVerseWords::Read::kWords: return MatchesOneWordNumbers(words, count);
        case TextVerseWords::Read::kNoText: return false;
        case TextVerseWords::Read::kAskTheText: break;
        }
    }
    return MatchesText(verse);
}

PhraseMatcher::WordsAnswer PhraseMatcher::MatchesWords(const std::uint8_t* block, std::uint32_t size)
{
    VerseWordsCursor cursor(block, size, m_words->Form());
    if (cursor.Status() == kVerseWordsNoText)
        return WordsAnswer::Fails;
    if (cursor.Status() != kVerseWordsListed)
        return WordsAnswer::AskTheText;
    for (u8 g : m_wordGroups)
        if (m_groups[g].size() < 2)
            return WordsAnswer::Fails;
    // The span of the member's first form that begins at the word, 0 for none: the text
    // check takes the first form that matches too.
    auto spanAt = [](const Member& member, const VerseWordEntries& word) -> u8 {
        for (const IndexedForm& form : member.forms) {
            bool begins = false;
            if (form.code != kNoWordCode)
                word.ForEachCode([&](u32 code) { begins = begins || code == form.code; });
            if (begins)
                return form.span;
        }
        return 0;
    };
    auto forgetDue = [&](u8 g, u32 from) {
        for (u32 w = from; w <= from + m_widestSpan; ++w)
            m_due[g][w % kRing] = 0;
    };
    // One walk over the words follows every way each group can be under way; it stops once
    // every group is met, so most matching verses are read only to their phrase.
    std::uint32_t met = 0;
    std::size_t open = m_wordGroups.size();
    VerseWordEntries word;
    u32 w = 0;
    for (; open > 0 && cursor.Next(&word); ++w) {
        for (std::size_t k = 0; k < m_wordGroups.size(); ++k) {
            if (met & (1u << k))
                continue;
            const u8 g = m_wordGroups[k];
            const Group& group = m_groups[g];
            std::uint64_t due = m_due[g][w % kRing] | 1;  // any word may begin the phrase
            m_due[g][w % kRing] = 0;
            for (; due; due &= due - 1) {
                const u32 m = u32(std::countr_zero(due));
                const u8 span = spanAt(group[m], word);
                if (!span)
                    continue;
                if (m + 1 == group.size()) {
                    met |= 1u << k;
                    --open;
                    forgetDue(g, w + 1);
                    break;
                }
                m_due[g][(w + span) % kRing] |= std::uint64_t(1) << (m + 1);
            }
        }
    }
    for (std::size_t k = 0; k < m_wordGroups.size(); ++k)
        if (!(met & (1u << k)))
            forgetDue(m_wordGroups[k], w);
    if (open == 0)
        return WordsAnswer::Matches;
    // A block that ends inside its words is malformed: the text decides.
    return w < cursor.WordCount() ? WordsAnswer::AskTheText : WordsAnswer::Fails;
}

template <VerseWordsForm kForm>
PhraseMatcher::WordsAnswer PhraseMatcher::MatchesOneWordForms(const std::uint8_t* block, std::uint32_t size) const
{
    if (size < 2 || block[0] != kVerseWordsListed)
        return size >= 1 && block[0] == kVerseWordsNoText ? WordsAnswer::Fails : WordsAnswer::AskTheText;
    const u32 words = block[1];
    // under way: bit m set when the members before m in its group met the words just read.
    std::uint64_t underWay = 0, atWord = 0, met = 0;
    u32 read = 0;
    // The shortest unit, so that a narrow unit's length is known beforehand and no read
    // waits on the one before.
    constexpr u32 kShortest = kForm == VerseWordsForm::kNarrow ? 2 : 1;
    const std::uint64_t firstMembers = m_firstMembers, lastMembers = m_lastMembers;
    for (u32 at = 2, length = 0; read < words && at + kShortest <= size; at += length) {
        const u32 lead = block[at];
        if constexpr (kForm == VerseWordsForm::kNarrow) {
            const u32 code = ReadWordUnit<kForm>(block + at, size - at, &length);
            if (length == 0)
                break;
            if (code != kNoWordCode)
                atWord |= MembersAt(m_codeMembers, code);
        } else {
            // The members come from the lead byte alone; a longer unit is read whole only
            // when its lead byte is one a phrase's code begins with.
            const u32 unit = lead & 0x7F, wide = unit >> 6;
            length = 1 + wide + (wide & unit >> 5);
            if (at + length > size)
                break;
            atWord |= m_unitMembers[unit];
            if (m_wideLeads[unit]) [[unlikely]]
                atWord |= MembersAt(m_codeMembers, ReadWordUnit<kForm>(block + at, size - at, &length));
        }
        if (lead & kMoreWordEntries)
            continue;
        // A group's last bit shifted on lands on the next group's first, which is set anyway.
        underWay = ((underWay << 1) | firstMembers) & atWord;
        met |= underWay & lastMembers;
        if (met == lastMembers)
            return WordsAnswer::Matches;
        atWord = 0;
        ++read;
    }
    // A block that ends inside its words is malformed: the text decides.
    return read < words ? WordsAnswer::AskTheText : WordsAnswer::Fails;
}

std::uint64_t PhraseMatcher::MembersAt(const std::vector<CodeMembers>& known, u32 code)
{
    std::uint64_t members = 0;
    for (const CodeMembers& one : known)
        if (one.code == code)
            members |= one.members;
    return members;
}

void PhraseMatcher::AddMembers(std::vector<CodeMembers>* known, u32 code, std::uint64_t members)
{
    auto same = std::find_if(known->begin(), known->end(), [&](const CodeMembers& one) { return one.code == code; });
    if (same == known->end())
        same = known->insert(known->end(), {code, 0});
    same->members |= members;
}

bool PhraseMatcher::MatchesOneWordNumbers(const u16* words, u32 count) const
{
    // As MatchesOneWordForms, one number a word.
    std::uint64_t underWay = 0, met = 0;
    for (u32 w = 0; w < count; ++w) {
        underWay = ((underWay << 1) | m_firstMembers) & MembersAt(m_textWordMembers, words[w]);
        met |= underWay & m_lastMembers;
        if (met == m_lastMembers)
            return true;
    }
    return false;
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
