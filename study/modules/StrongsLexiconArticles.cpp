// The dictionary articles of format kind 4: Strong's numbers that lead to other entries of
// the same dictionary, and the styles of sheet 12 on the popup's tinted background.
#include "PAL/system/MemBlock.h"
#include "content/formatters/ArticleFormatter.h"
#include "content/formatters/ArticleHost.h"
#include "content/formatters/SheetStyle.h"
#include "content/modules/DictionaryModule.h"
#include "content/modules/KeyNormalization.h"
#include "content/references/StrongsNumber.h"
#include "study/modules/StrongsFormatter.h"
#include "study/modules/StrongsStyles.h"
#include "study/modules/StudyTags.h"

namespace {

// Turns the tags and style letters of an article into marked-up text, word links and a text style.
// ExpandKind4Tag has the shared tag code build the text, then for a reference asks
// LookupStrongsEntry for a target and records the link on the formatter. Kind4StyleForLetter fills
// the formatter's one current style group. StrongsLexiconManager installs both functions as hooks
// when it is constructed.
constexpr u16 kKind4Sheet = 12;
constexpr u16 kEnglish = 0x454E;
constexpr u32 kNotFound = 0xFFFFFFFF;
constexpr u16 kNoValue = 0xFFFF;

u32 LookupExact(CDictionaryModule* dictionary, u16 wordList, u32 code)
{
    // At most seven characters are written, so the zero fill leaves the terminator that a key
    // string needs.
    char number[8] = {};
    u8* cursor = reinterpret_cast<u8*>(number);
    AppendStrongsNumber(&cursor, code);
    char* key = NormalizeKey(dictionary->WordList(wordList).KeyType(), number, kEnglish);
    if (!key)
        return kNotFound;
    // The third word passes the word list in; the first two bring the entry back, low half first:
    // 2 and 1 give 0x00010002.
    u16 io[3] = {0, 0, wordList};
    dictionary->LookupWord(key, io);
    MemBlockFree(key);
    const u32 entry = io[0] | u32(io[1]) << 16;
    return entry == CDictionaryModule::kNoKeyStartsWith ? kNotFound : entry;
}

}  // namespace

u32 LookupStrongsEntry(CArticleFormatter& formatter, u32 code)
{
    CDictionaryModule* dictionary = g_pArticleHost ? g_pArticleHost->GetDictionary(formatter.CurrentDictionary()) : nullptr;
    const u16 wordList = dictionary ? dictionary->FindWordList(kEnglish) : CDictionaryModule::kNoWordList;
    // Without a dictionary the word list is kNoWordList, so the first test ends the condition
    // before the null pointer is used.
    if (wordList == CDictionaryModule::kNoWordList || wordList >= dictionary->WordListCount())
        return kNotFound;
    u32 entry = LookupExact(dictionary, wordList, code);
    if (entry != kNotFound)
        return entry;
    // The remainder by 5 is the suffix: code 17 has suffix 2 and falls back to the plain number,
    // 15.
    if (code % 5 != 0)
        return LookupExact(dictionary, wordList, code - code % 5);
    // A plain number missing from the list takes its first suffixed neighbour: 15 tries 16 to 19
    // in turn.
    for (u32 suffix = 1; suffix <= 4 && entry == kNotFound; ++suffix)
        entry = LookupExact(dictionary, wordList, code + suffix);
    return entry;
}

void* ExpandKind4Tag(CArticleFormatter& formatter, const u8* tag, u16* outConsumed, u16 textPos)
{
    if (!tag || !outConsumed)
        return nullptr;
    u32 code = 0;
    u16 length = 0;
    void* out = ExpandStrongsTextTag(tag, outConsumed, &code, &length);
    if (out && tag[0] == 'R') {
        // The number shown is the tagged one, also when a neighbour gave the link.
        const u32 entry = LookupStrongsEntry(formatter, code);
        if (entry != kNotFound)
            formatter.AddWordLink({textPos, static_cast<u16>(length + 1), entry, kNoValue});
    }
    return out;
}

const u8* Kind4StyleForLetter(CArticleFormatter& formatter, u8 letter, u16* outFontClass)
{
    VerseStyleGroup& current = formatter.CurrentStyle();
    u16 entry = 0, fontClass = 0;
    const bool inTable = StrongsLetterStyle(letter, &entry, &fontClass);
    // The group still holds the previous letter's style, so a failed load must reset it.
    if (!LoadSheetStyle(kKind4Sheet, entry, inTable, &current))
        current.style = TextStyle{};
    // Class 0 is reported as 1; 'g' gives 4 and 'h' gives 2.
    if (outFontClass)
        *outFontClass = fontClass != 0 ? fontClass : 1;
    // The words of these articles can be looked up.
    current.runFlags |= kRunFlagWords;
    current.language = kEnglish;
    formatter.TintWhiteBackground();
    return reinterpret_cast<const u8*>(&current);
}
