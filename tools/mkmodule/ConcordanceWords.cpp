// Collecting the concordance's keys from a Bible module: every verse index in order, each
// word lower-cased and folded by the reader's own key folding.
#include "tools/mkmodule/ConcordanceWords.h"

#include <algorithm>
#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/KeyNormalization.h"
#include "content/modules/WordIndexSection.h"
#include "content/references/Versification.h"

namespace {

// The bytes of markup codes after their "$": a position mark carries two more bytes.
std::size_t MarkupCodeLength(const std::uint8_t* text, std::size_t at, std::size_t length)
{
    if (at + 1 >= length)
        return length - at;
    switch (text[at + 1]) {
    case '#':
        return std::min<std::size_t>(4, length - at);
    case '@': {
        // A tag and its arguments are not words of the verse: they run to the next space.
        std::size_t end = at + 2;
        while (end < length && text[end] != ' ')
            ++end;
        return end - at;
    }
    default:
        return 2;
    }
}

ByteString KeyOf(const std::uint8_t* word, std::size_t length, std::uint16_t keyType)
{
    ByteString key(word, word + length);
    FoldKey(reinterpret_cast<char*>(key.data()), key.size(), true, IsWordKeyType(keyType));
    return key;
}

void AddVerse(std::vector<std::uint16_t>& verses, std::uint16_t verse)
{
    if (verses.empty() || verses.back() != verse)
        verses.push_back(verse);
}

}  // namespace

void ForEachVerseWord(const std::uint8_t* text, std::size_t length, const CBibleTextSection& section,
                      const std::function<void(const std::uint8_t* word, std::size_t length)>& visit)
{
    auto isWord = [&](std::size_t i) { return i < length && section.IsWordChar(text[i]); };
    for (std::size_t i = 0; i < length;) {
        if (text[i] == '$') {
            i += MarkupCodeLength(text, i, length);
            continue;
        }
        if (!isWord(i)) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (isWord(i) || (i + 1 < length && (text[i] == '\'' || text[i] == '-') && isWord(i + 1)))
            ++i;
        visit(text + start, i - start);
    }
}

bool CollectBibleWords(CBibleTextModule& bible, const Versification& versification,
                       const WordCollectionOptions& options, WordCollection* out, std::string* error)
{
    std::vector<ByteString> apart;
    for (const std::string& form : options.formsApart)
        apart.push_back(KeyOf(reinterpret_cast<const std::uint8_t*>(form.data()), form.size(), options.keyType));
    CBibleTextSection& text = bible.Text();
    for (std::uint32_t index = 0; index < kVerseCount; ++index) {
        const SectionPosition at = versification.SectionOfVerse(static_cast<VerseIndex>(index));
        const TextAddress address = text.VerseTextAddress({at.section, at.verseInSection});
        if (IsNoAddress(address))
            continue;
        char* verse = text.Decompress(address);
        if (!verse) {
            *error = "verse index " + std::to_string(index) + " does not decompress";
            return false;
        }
        const std::size_t length = MemBlockSize(verse) - 1;
        if (length > 0)
            ++out->verses;
        ForEachVerseWord(reinterpret_cast<const std::uint8_t*>(verse), length, text,
                         [&](const std::uint8_t* word, std::size_t n) {
                             ++out->occurrences;
                             ByteString key = KeyOf(word, n, options.keyType);
                             const auto form = std::find(apart.begin(), apart.end(), key);
                             if (form != apart.end()) {
                                 const std::string& spelled = options.formsApart[std::size_t(form - apart.begin())];
                                 const bool isForm = spelled.size() == n && std::memcmp(spelled.data(), word, n) == 0;
                                 const char* number = isForm ? "(2)" : "(1)";
                                 key.insert(key.end(), number, number + 3);
                             }
                             if (key.size() > kMaxKeyLength) {
                                 ++out->tooLong;
                                 return;
                             }
                             AddVerse(out->keys[key], static_cast<std::uint16_t>(index));
                         });
        MemBlockFree(verse);
    }
    return true;
}
