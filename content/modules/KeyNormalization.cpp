// Key normalisation of word indexes and word lists, and the punctuation stripping of search
// terms.
#include "content/modules/KeyNormalization.h"

#include <cstring>

#include "PAL/system/DateParse.h"
#include "PAL/system/MemBlock.h"
#include "PAL/system/SystemServices.h"
#include "content/modules/WordIndexSection.h"

namespace {

// The fold table of accented Windows-1252 letters: each range becomes one plain letter.
struct FoldRange {
    // Both ends belong to the range, so a single letter has the same code twice.
    unsigned char first, last;
    char letter;
};
// Each letter becomes exactly one byte, even 198 (A) and 223 (s), so a key keeps its length and
// can be folded in place. Letters not listed, such as 140 and 156, keep their own code.
constexpr FoldRange kFoldRanges[] = {
    {138, 138, 'S'}, {142, 142, 'Z'}, {154, 154, 's'}, {158, 158, 'z'}, {159, 159, 'Y'}, {221, 221, 'Y'},
    {163, 163, 'L'}, {192, 198, 'A'}, {199, 199, 'C'}, {200, 203, 'E'}, {204, 207, 'I'}, {209, 209, 'N'},
    {210, 214, 'O'}, {216, 216, 'O'}, {217, 220, 'U'}, {223, 223, 's'}, {224, 230, 'a'}, {231, 231, 'c'},
    {232, 235, 'e'}, {236, 239, 'i'}, {241, 241, 'n'}, {242, 246, 'o'}, {248, 248, 'o'}, {249, 252, 'u'},
    {253, 253, 'y'}, {255, 255, 'y'},
};

struct FoldTable {
    char letter[256];  // 0 keeps the byte
};

// The counter is an int because the last range ends at 255, where an unsigned char would wrap to 0
// and the loop would not end.
constexpr FoldTable MakeFoldTable()
{
    FoldTable table{};
    for (const FoldRange& range : kFoldRanges)
        for (int c = range.first; c <= range.last; ++c)
            table.letter[c] = range.letter;
    return table;
}
constexpr FoldTable kFold = MakeFoldTable();

// The lower case of every capital of the Windows-1252 code page: A to Z, the accented
// capitals 192 to 222 (but the multiplication sign), and the three above 128.
constexpr FoldTable MakeLowerTable()
{
    FoldTable table{};
    for (int c = 'A'; c <= 'Z'; ++c)
        table.letter[c] = static_cast<char>(c - 'A' + 'a');
    // Small letters lie 32 above their capitals here, as 201 becomes 233. Without the exception,
    // 215 would turn into 247, the division sign.
    for (int c = 192; c <= 222; ++c)
        if (c != 215)
            table.letter[c] = static_cast<char>(c + 32);
    // These capitals do not follow the distance of 32, so their small letters are set singly.
    table.letter[138] = static_cast<char>(154);
    table.letter[140] = static_cast<char>(156);
    table.letter[142] = static_cast<char>(158);
    table.letter[159] = static_cast<char>(255);
    return table;
}
constexpr FoldTable kLower = MakeLowerTable();

// Signs outside the set, such as * and #, count as part of a word.
bool IsStripped(unsigned char c)
{
    static constexpr unsigned char kSet[] = {' ', '!', '"', '&', '\'', '(', ')', ',', '-', '.', '/', ':', ';', '?',  '\\',
                                             '[', ']', '^', '`', '{', '|', '}', '~', 145, 146, 150, 151, 173, 180};
    static_assert(sizeof kSet == 29);
    for (unsigned char s : kSet)
        if (c == s)
            return true;
    return false;
}

char* CopyBytes(const char* text, std::size_t length)
{
    auto* copy = static_cast<char*>(MemBlockNew(static_cast<std::uint32_t>(length + 1)));
    if (copy)
        std::memcpy(copy, text, length);
    return copy;
}

// A date text as the index holds it (YYYYMMDD), parsed with the user locale's format and
// today as the reference date; null when the text is no date.
char* ParseDateKey(const char* text)
{
    DateFormat format{};
    InitDateFormat(&format);
    std::uint16_t today = 0;
    DateSecondsToDate(TimGetSeconds(), &today);
    std::uint32_t kind = kDateKindNone;
    char* date = ParseDate(text, &today, &format, &kind);
    // ParseDate can return a text and still report no date; that text is freed here, so callers
    // need to test for null only.
    if (date && kind == kDateKindNone) {
        MemBlockFree(date);
        return nullptr;
    }
    return date;
}

}  // namespace

bool IsWordKeyType(std::uint16_t keyType)
{
    // Dates are index keys but not word keys, which spares them accent folding and punctuation
    // stripping.
    return keyType == kKeyTypeGerman || keyType == kKeyTypeEnglish || keyType == kKeyTypeSpanish;
}

bool IsIndexKeyType(std::uint16_t keyType) { return keyType == kKeyTypeDate || IsWordKeyType(keyType); }

void FoldKey(char* key, std::size_t length, bool lowerCase, bool foldAccents)
{
    for (std::size_t i = 0; i < length; ++i) {
        auto c = static_cast<unsigned char>(key[i]);
        // Folding comes before lower-casing: 163 folds to L and then becomes l, while the other
        // order would leave the capital. With both flags 201 goes to E and then e; with lowerCase
        // alone it becomes 233.
        if (foldAccents && kFold.letter[c])
            c = static_cast<unsigned char>(kFold.letter[c]);
        if (lowerCase && kLower.letter[c])
            c = static_cast<unsigned char>(kLower.letter[c]);
        key[i] = static_cast<char>(c);
    }
}

const std::array<char, 256>& WordFoldTable()
{
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        // FoldKey changes bytes in place, so the table starts with every byte standing for itself;
        // entry 201 ends up as e.
        for (int b = 0; b < 256; ++b)
            t[std::size_t(b)] = static_cast<char>(b);
        FoldKey(t.data() + 1, 255, true, true);
        return t;
    }();
    return table;
}

char* NormalizeKeyEx(std::uint16_t indexKeyType, const char* text, std::uint16_t requestedType,
                     const std::uint8_t options[3])
{
    if (!IsIndexKeyType(indexKeyType))
        return nullptr;
    // An empty text gives an empty key before the requested type is compared, so a mismatch goes
    // unreported here.
    if (!text || !*text)
        return CopyBytes("", 0);
    char* key = nullptr;
    if (indexKeyType != kKeyTypeDate) {
        // A word index accepts its own type or kKeyTypeAny. A date index makes no such test and
        // lets the parse decide.
        if (requestedType != indexKeyType && requestedType != kKeyTypeAny)
            return nullptr;
        key = CopyBytes(text, std::strlen(text));
    } else if (options[kKeyOptionDateUnparsed]) {
        key = CopyBytes(text, std::strlen(text));
    } else {
        key = ParseDateKey(text);
        // A text that is no date gives an empty key if a date was asked for, and null for other
        // requested types.
        if (!key)
            return requestedType == kKeyTypeDate ? CopyBytes("", 0) : nullptr;
    }
    // Case is lowered for date keys too, unless the option keeps it; accents are folded for the
    // word types only.
    if (key)
        FoldKey(key, std::strlen(key), !options[kKeyOptionKeepCase],
                !options[kKeyOptionKeepAccents] && IsWordKeyType(indexKeyType));
    return key;
}

char* NormalizeKey(std::uint16_t indexKeyType, const char* text, std::uint16_t requestedType)
{
    static constexpr std::uint8_t kNoOptions[3] = {0, 0, 0};
    return NormalizeKeyEx(indexKeyType, text, requestedType, kNoOptions);
}

char* StripKeyPunctuation(std::uint16_t indexKeyType, char* text, std::uint16_t requestedType)
{
    const std::uint16_t type = requestedType == kKeyTypeAny ? indexKeyType : requestedType;
    if (!text)
        return nullptr;
    const std::size_t length = std::strlen(text);
    // Dates are copied whole, although the hyphen, full stop and slash are in the stripped set.
    if (type == kKeyTypeDate)
        return CopyBytes(text, length);
    if (!IsWordKeyType(type))
        return nullptr;
    std::size_t first = 0, end = length;
    // Only the two ends are trimmed: "(don't!)" gives first = 1 and end = 6, so the copy is
    // "don't" with its inner apostrophe.
    while (first < end && IsStripped(static_cast<unsigned char>(text[first])))
        ++first;
    while (end > first && IsStripped(static_cast<unsigned char>(text[end - 1])))
        --end;
    // With punctuation alone, as in "--", the first loop runs up to end, and the copy below has
    // length 0.
    if (first == end)
        text[0] = 0;
    return CopyBytes(text + first, end - first);
}
