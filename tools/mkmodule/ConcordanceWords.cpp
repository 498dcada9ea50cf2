// Collecting the concordance's keys from a Bible module: every verse index in order, its text
// stripped of markup, each word lower-cased and folded by the reader's own key folding.
#include "tools/mkmodule/ConcordanceWords.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "PAL/system/MemBlock.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/KeyNormalization.h"
#include "content/modules/VerseWordsSection.h"
#include "content/modules/WordIndexSection.h"
#include "content/references/MarkupNumbers.h"
#include "content/references/StripMarkup.h"
#include "content/references/StrongsNumber.h"
#include "content/references/Versification.h"
#include "tools/mkmodule/StoredVerses.h"

namespace {

// An apostrophe (plain or the typographic 146) or a hyphen between two word characters
// belongs to the word: "LORD's", "Beer-sheba".
bool IsJoiner(std::uint8_t c) { return c == '\'' || c == '-' || c == 146; }

// Works on a copy, so the verse text itself stays as written. The folding is done in place over
// the same number of bytes, so a key is exactly as long as its word.
ByteString KeyOf(const std::uint8_t* word, std::size_t length, std::uint16_t keyType)
{
    ByteString key(word, word + length);
    FoldKey(reinterpret_cast<char*>(key.data()), key.size(), true, IsWordKeyType(keyType));
    return key;
}

// Looks at the last entry alone, so a list stays ascending and free of duplicates only when verses
// are added in index order. A word met three times in one verse adds that verse once.
void AddVerse(std::vector<std::uint16_t>& verses, std::uint16_t verse)
{
    if (verses.empty() || verses.back() != verse)
        verses.push_back(verse);
}

// Each word of a verse text without markup, by the text's own word characters.
void ForEachVerseWord(const std::uint8_t* text, std::size_t length, const CBibleTextSection& section,
                      const std::function<void(const std::uint8_t* word, std::size_t length)>& visit)
{
    // The length test comes first, so asking about the position just past the text gives false and
    // reads nothing.
    auto isWord = [&](std::size_t i) { return i < length && section.IsWordChar(text[i]); };
    for (std::size_t i = 0; i < length;) {
        if (!isWord(i)) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        // A joiner is taken in only when a word character follows it. "LORD's" is therefore one
        // word, while the apostrophe that closes "fathers' " and the double hyphen in "day--and"
        // end the word before them.
        while (isWord(i) || (i + 1 < length && IsJoiner(text[i]) && isWord(i + 1)))
            ++i;
        visit(text + start, i - start);
    }
}

}  // namespace

// Adds to whatever `out` already holds; neither the counts nor the keys are reset here. AddVerse
// relies on the verses arriving in ascending index order.
bool CollectBibleWords(CBibleTextModule& bible, const Versification& versification,
                       const WordCollectionOptions& options, WordCollection* out, std::string* error)
{
    // Folded forms, kept parallel to options.formsApart: the position of a match here is the
    // position of its spelling there.
    std::vector<ByteString> apart;
    for (const std::string& form : options.formsApart)
        apart.push_back(KeyOf(reinterpret_cast<const std::uint8_t*>(form.data()), form.size(), options.keyType));
    CBibleTextSection& text = bible.Text();
    return ForEachStoredVerse(text, versification, [&](std::uint32_t index, char* verse) {
        // Taken before the markup is stripped, from the size of the stored block. A block of one
        // byte holds only the terminating NUL and is not counted as a verse with text.
        if (MemBlockSize(verse) > 1)
            ++out->verses;
        // Tags, style codes and chapter marks are no words of the verse.
        StripMarkup(verse);
        // Stripping shortens the text inside its block, so the length has to be measured again and
        // the block size no longer serves.
        const std::size_t length = std::strlen(verse);
        ForEachVerseWord(reinterpret_cast<const std::uint8_t*>(verse), length, text,
                         [&](const std::uint8_t* word, std::size_t n) {
                             // Counted before the length check, so the occurrences include the
                             // words that are then left out as too long.
                             ++out->occurrences;
                             ByteString key = KeyOf(word, n, options.keyType);
                             if (key.size() > kMaxKeyLength) {
                                 ++out->tooLong;
                                 return;
                             }
                             // The plain key holds every spelling, so that the word finds them all.
                             AddVerse(out->keys[key], static_cast<std::uint16_t>(index));
                             // The comparison is between folded keys, so every spelling of a form
                             // gets here, but a longer word does not: with "LORD" set apart,
                             // "Lord" matches and "LORD's" keeps only its plain key.
                             const auto form = std::find(apart.begin(), apart.end(), key);
                             if (form != apart.end()) {
                                 const std::string& spelled = options.formsApart[std::size_t(form - apart.begin())];
                                 // Compares the bytes as the verse writes them, before folding.
                                 // With "LORD" set apart, "LORD" goes to "lord" and "lord(2)", and
                                 // "Lord" goes to "lord" and "lord(1)".
                                 const bool isForm = spelled.size() == n && std::memcmp(spelled.data(), word, n) == 0;
                                 const char* number = isForm ? "(2)" : "(1)";
                                 key.insert(key.end(), number, number + 3);
                                 // The suffix adds three bytes, so a plain key that just fitted
                                 // can now be too long. Such a word keeps its plain key, gets no
                                 // numbered one and is not counted in tooLong.
                                 if (key.size() <= kMaxKeyLength)
                                     AddVerse(out->keys[key], static_cast<std::uint16_t>(index));
                             }
                         });
    }, error);
}

// Searches the verse with its markup still in place, since the numbers sit in the tags that
// StripMarkup would take out.
bool CollectStrongsNumbers(CBibleTextModule& bible, const Versification& versification, WordCollection* out,
                           std::string* error)
{
    static const char kTag[] = "$@Z";
    return ForEachStoredVerse(bible.Text(), versification, [&](std::uint32_t index, char* verse) {
        if (MemBlockSize(verse) > 1)
            ++out->verses;
        // The search goes on directly behind the three bytes of the tag, so a tag with an invalid
        // number does not hide the ones after it.
        for (const char* at = std::strstr(verse, kTag); at; at = std::strstr(at + 3, kTag)) {
            // A tag needs three more characters for its number. If fewer are left before the NUL,
            // a later tag would have fewer still, so the whole verse is done.
            if (std::strlen(at) < 6)
                break;
            const StrongsNumberCode code = DecodeBase52Wide(reinterpret_cast<const std::uint8_t*>(at + 3));
            if (!IsValidStrongsNumber(code))
                continue;
            // AppendStrongsNumber moves the cursor past what it writes, so the text's length is
            // the distance from the start of the buffer.
            std::uint8_t text[16] = {};
            std::uint8_t* cursor = text;
            AppendStrongsNumber(&cursor, code);
            ++out->occurrences;
            // Folding puts the letter in lower case, and a number that occurs twice in a verse
            // lists the verse once.
            AddVerse(out->keys[KeyOf(text, std::size_t(cursor - text), 0x454E)], static_cast<std::uint16_t>(index));
        }
    }, error);
}

// Splits each verse into plain runs of word characters, then tries every span of neighbouring
// words against the collected keys. Joiners are not part of a run here, so a key such as
// "beer-sheba" is found as a span of two words.
bool CollectVerseWords(CBibleTextModule& bible, const Versification& versification, const WordCollection& collected,
                       std::vector<VerseWordsOfVerse>* out, std::string* error)
{
    CBibleTextSection& text = bible.Text();
    // Counts the places where a run of word characters begins. With the hyphen outside the word
    // characters, "beer-sheba" has two parts.
    auto partsOf = [&](const std::uint8_t* bytes, std::size_t n) {
        std::size_t parts = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (text.IsWordChar(bytes[i]) && (i == 0 || !text.IsWordChar(bytes[i - 1])))
                ++parts;
        return parts;
    };
    // A key meets as many words of the text as it has parts.
    std::size_t mostParts = 1;
    // The views point into the keys of `collected`, which must stay unchanged while this table is
    // in use.
    std::unordered_map<std::string_view, std::uint32_t> ordinals;
    std::uint32_t ordinal = 0;
    // The map is walked in key order, so each ordinal is the key's position in the sorted index.
    for (const auto& [key, verses] : collected.keys) {
        ordinals.emplace(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()), ordinal++);
        mostParts = std::max(mostParts, partsOf(key.data(), key.size()));
    }
    const std::array<char, 256>& fold = WordFoldTable();
    // Every verse gets an entry up front, so one that is not stored keeps the default value and
    // the index can address the vector directly.
    out->assign(kVerseCount, VerseWordsOfVerse{});
    return ForEachStoredVerse(text, versification, [&](std::uint32_t index, char* verse) {
        VerseWordsOfVerse& result = (*out)[index];
        StripMarkup(verse);
        const std::size_t length = std::strlen(verse);
        auto isWord = [&](std::size_t i) { return i < length && text.IsWordChar(std::uint8_t(verse[i])); };
        std::vector<std::pair<std::size_t, std::size_t>> words;  // start, end
        for (std::size_t i = 0; i < length;) {
            if (!isWord(i)) {
                ++i;
                continue;
            }
            const std::size_t start = i;
            while (isWord(i))
                ++i;
            words.emplace_back(start, i);
        }
        // A verse with more than kMaxVerseWords words is only marked and gets no lists; one with
        // exactly that many is still listed.
        result.status = words.size() > kMaxVerseWords ? kVerseWordsUnlisted : kVerseWordsListed;
        if (result.status != kVerseWordsListed)
            return;
        result.words.assign(words.size(), {});
        std::string folded;
        for (std::size_t p = 0; p < words.size(); ++p) {
            // The span from word p to word q grows one word at a time. It can stop at mostParts
            // words, because no key has more parts than that.
            for (std::size_t q = p; q < words.size() && q < p + mostParts; ++q) {
                // Measured from the start of the first word to the end of the last, so the spaces,
                // hyphens or apostrophes between them are part of the compared text.
                const std::size_t n = words[q].second - words[p].first;
                // Spans from p only get longer, so once one exceeds the key limit the rest would
                // too. A span that merely matches no key does not stop the search, as a longer one
                // still may.
                if (n > kMaxKeyLength)
                    break;
                folded.resize(n);
                for (std::size_t i = 0; i < n; ++i)
                    folded[i] = fold[std::uint8_t(verse[words[p].first + i])];
                const auto key = ordinals.find(folded);
                if (key == ordinals.end())
                    continue;
                // The reader steps over as many words as the key has parts.
                if (partsOf(reinterpret_cast<const std::uint8_t*>(folded.data()), n) != q - p + 1) {
                    result.status = kVerseWordsUnlisted;
                    result.words.clear();
                    return;
                }
                result.words[p].push_back(key->second);
            }
        }
    }, error);
}
