// The article formatter's tags: strings of the dictionary's text, links to words, entries,
// topics and Bible references, quoted strings, position marks, dates and note links, each
// kind accepting its own set. Every argument is checked to be there before it is read.
#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/formatters/ArticleFormatter.h"
#include "content/formatters/ArticleHost.h"
#include "content/formatters/FormatterHost.h"
#include "content/formatters/MarkupWriter.h"
#include "content/formatters/StrongsArticleHooks.h"
#include "content/references/MarkupNumbers.h"
#include "content/references/PackedReference.h"
#include "content/references/ReferenceFormatter.h"

namespace {

// A reference token takes four characters of the tag, so the size of a reference tag follows from
// the number of tokens parsed out of it.
constexpr u32 kTokenSize = 4;
// Stored as a word link's value when its tag carries none.
constexpr u16 kNoValue = 0xFFFF;

// The tag's first n bytes are all there (the text view ends its text with a NUL).
bool Available(const u8* tag, u32 n)
{
    // The scan stops at the first NUL, so a tag cut off by the end of the text is refused before
    // its fixed offsets are decoded past the terminator.
    for (u32 i = 0; i < n; ++i)
        if (tag[i] == 0)
            return false;
    return true;
}

// Six base-52 digits, most significant first, in 32 bits; false for a byte that is no digit.
bool DecodeNumber6(const u8* p, u32* out)
{
    u32 number = 0;
    for (int i = 0; i < 6; ++i) {
        const int digit = Base52Digit(p[i]);
        if (digit < 0)
            return false;
        // Unsigned arithmetic wraps here: six digits can reach 52^6 - 1 = 19,770,609,663, so a
        // number above 4,294,967,295 comes out modulo 2^32. Digits worth 0 0 0 0 1 3 give 1 * 52 +
        // 3 = 55.
        number = number * 52 + u32(digit);
    }
    *out = number;
    return true;
}

// Three base-52 digits; false for a byte that is no digit.
bool DecodeNumber3(const u8* p, u16* out)
{
    // All three bytes are checked first because DecodeBase52's result is taken as it is, with no
    // test for failure.
    for (int i = 0; i < 3; ++i)
        if (Base52Digit(p[i]) < 0)
            return false;
    *out = DecodeBase52(p);
    return true;
}

// A link's range covers its two-character opening code and the text after it, but not a closing
// $<. The sum stops at 0xFFFF instead of wrapping in 16 bits: 10 gives 12, while 0xFFFD and
// everything longer give 0xFFFF.
u16 LinkLength(u32 length) { return static_cast<u16>(length > 0xFFFD ? 0xFFFF : length + 2); }

// The text between the two codes; the text is freed and its length given back.
void* Wrapped(const char* before, char* text, const char* after, u32* outLength)
{
    *outLength = MemBlockSize(text);
    MarkupWriter out;
    out.Append(before);
    out.Append(text, *outLength);
    out.Append(after);
    // The text is freed whether or not Take then yields a block, so a caller must not touch or
    // free it after this call. Its size was read above, while the block still existed, because the
    // link records need it.
    MemBlockFree(text);
    return out.Take();
}

void* Code(const char* code)
{
    MarkupWriter out;
    out.Append(code);
    return out.Take();
}

// The code of a word link, its record kept and the tag's size consumed once the code is made.
void* WordLinkCode(const char* code, GrowArray<WordLinkRecord>& links, const WordLinkRecord& link, u16 consumed,
                   u16* outConsumed)
{
    void* out = Code(code);
    if (!out)
        return nullptr;
    *outConsumed = consumed;
    // Recorded last, so that a code that could not be made leaves no link range over unmarked
    // text.
    links.Append(link);
    return out;
}

}  // namespace

void* CArticleFormatter::ExpandTag(const u8* tag, u16* outConsumed, u16* ioEstimate, u16 textPos)
{
    if (!tag || !outConsumed)
        return nullptr;
    // Every expansion moves the ranges and hits behind it, so that they keep covering their
    // text whatever the tag's size and its expansion's.
    void* out = ExpandByKind(tag, outConsumed, ioEstimate, textPos);
    // The replaced tag counts as two bytes more than the consumed size. A quoted string of 25
    // bytes in place of an 8-byte tag shifts by 25 - (2 + 8) = 15; a bare 2-byte code for an
    // 11-byte link tag shifts by 2 - 13 = -11. A handler that returns a block must therefore have
    // set outConsumed.
    if (out)
        ShiftLinks(textPos, int(MemBlockSize(out)) - (2 + *outConsumed));
    return out;
}

void* CArticleFormatter::ExpandByKind(const u8* tag, u16* outConsumed, u16*, u16 textPos)
{
    // A lower-case letter is itself the first of the seven bytes that name a string, so the tag
    // goes to ReadString from its letter on. This is settled before the kind is looked up and
    // works alike in all kinds.
    if (tag[0] >= 'a' && tag[0] <= 'z') {
        if (!Available(tag, 7))
            return nullptr;
        *outConsumed = 7;
        return ReadString(m_currentDictionary, tag);
    }
    // At position 0 the kind comes from the current dictionary; at later positions KindAt decides,
    // so the accepted tags can change along one text.
    const u16 kind = textPos != 0 ? KindAt(textPos) : KindOfDictionary(m_currentDictionary);
    switch (kind) {
    case 1:
        return ExpandKind1(tag, outConsumed, textPos);
    case 2:
        return ExpandKind2(tag, outConsumed, textPos);
    case 3:
        return ExpandKind3(tag, outConsumed, textPos);
    // Kind 4 is expanded by the hooks alone; without them its tags are refused.
    case 4:
        return g_pStrongsArticleHooks ? g_pStrongsArticleHooks->expandTag(*this, tag, outConsumed, textPos) : nullptr;
    case 5:
        return ExpandKind5(tag, outConsumed, textPos);
    case 6:
        return ExpandKind6(tag, outConsumed, textPos);
    case 7:
    case 8:
    case 9:
    case 10:
        return ExpandKinds7To10(tag, outConsumed, textPos);
    case 11:
        return ExpandKind11(tag, outConsumed, textPos);
    case 12:
        return ExpandKind12(tag, outConsumed, textPos);
    case 13:
        return ExpandKind13(tag, outConsumed, textPos);
    default:
        return nullptr;
    }
}

void* CArticleFormatter::ExpandKind1(const u8* tag, u16* outConsumed, u16 textPos)
{
    // Passing true lets string number 0 of a see link show the word "table". Letters not named
    // here go on to kind 5, which adds V and W.
    switch (tag[0]) {
    case 'K':
    case 'L':
        return ExpandSeeLink(tag, outConsumed, textPos, true);
    case 'R':
        return ExpandReferenceText(tag, outConsumed, textPos);
    case 'T':
        return ExpandReferenceLink(tag, outConsumed, textPos);
    default:
        return ExpandKind5(tag, outConsumed, textPos);
    }
}

void* CArticleFormatter::ExpandKind2(const u8* tag, u16* outConsumed, u16 textPos)
{
    // With false, string number 0 of a see link is read from the dictionary like other numbers.
    switch (tag[0]) {
    case 'H':
        return ExpandWord(tag, outConsumed, textPos, "$H");
    case 'L':
    case 'T':
        return ExpandSeeLink(tag, outConsumed, textPos, false);
    default:
        return nullptr;
    }
}

void* CArticleFormatter::ExpandKind3(const u8* tag, u16* outConsumed, u16 textPos)
{
    switch (tag[0]) {
    case 'T':
        return ExpandReferenceLink(tag, outConsumed, textPos);
    default:
        return ExpandKind5(tag, outConsumed, textPos);
    }
}

// Word links over text and to entries, which most kinds also take.
void* CArticleFormatter::ExpandKind5(const u8* tag, u16* outConsumed, u16 textPos)
{
    switch (tag[0]) {
    case 'V':
        // The 11 bytes are the letter, one byte passed over, six entry digits and three length
        // digits.
        return ExpandLinkOverText(tag, outConsumed, textPos, kNoValue, 11);
    case 'W':
        return ExpandWord(tag, outConsumed, textPos, "$W");
    default:
        return nullptr;
    }
}

void* CArticleFormatter::ExpandKind6(const u8* tag, u16* outConsumed, u16 textPos)
{
    // The letters differ in meaning from other kinds: B opens the reference link that T opens in
    // kinds 1, 3 and 11, and W marks text already in the article instead of inserting a dictionary
    // string as kind 5's W does.
    switch (tag[0]) {
    case 'B':
        return ExpandReferenceLink(tag, outConsumed, textPos);
    case 'L':
        return ExpandTopicLink(tag, outConsumed, textPos);
    case 'W':
        return ExpandValuedLink(tag, outConsumed, textPos);
    case '#':
        return ExpandPositionMark(tag, outConsumed);
    default:
        return nullptr;
    }
}

void* CArticleFormatter::ExpandKinds7To10(const u8* tag, u16* outConsumed, u16 textPos)
{
    switch (tag[0]) {
    case 'Q':
        return ExpandQuoted(tag, outConsumed, textPos);
    default:
        return ExpandKind5(tag, outConsumed, textPos);
    }
}

void* CArticleFormatter::ExpandKind11(const u8* tag, u16* outConsumed, u16 textPos)
{
    switch (tag[0]) {
    case 'D':
        return ExpandDate(tag, outConsumed);
    case 'N':
        return ExpandNoteLink(tag, outConsumed, textPos);
    case 'T':
        return ExpandReferenceLink(tag, outConsumed, textPos);
    default:
        return nullptr;
    }
}

void* CArticleFormatter::ExpandKind12(const u8* tag, u16* outConsumed, u16 textPos)
{
    return tag[0] == 'Q' ? ExpandQuoted(tag, outConsumed, textPos) : nullptr;
}

void* CArticleFormatter::ExpandKind13(const u8* tag, u16* outConsumed, u16 textPos)
{
    return ExpandKind5(tag, outConsumed, textPos);
}

u16 CArticleFormatter::StringDictionary(u16 textPos) const
{
    // The current dictionary wins when one is set; the position decides only without it.
    return m_currentDictionary != kNoDictionary ? m_currentDictionary : DictionaryAt(textPos);
}

void* CArticleFormatter::ExpandWord(const u8* tag, u16* outConsumed, u16 textPos, const char* code)
{
    u32 entry = 0;
    // The seven bytes after the letter serve twice: together they name the string to show, and
    // their last six digits are also the number of the entry linked to.
    if (!Available(tag, 8) || !DecodeNumber6(tag + 2, &entry))
        return nullptr;
    // H takes its string from the current dictionary only; W falls back on the one at textPos.
    const u16 dictionary = code[1] == 'H' ? m_currentDictionary : StringDictionary(textPos);
    char* text = ReadString(dictionary, tag + 1);
    if (!text)
        return nullptr;
    u32 length = 0;
    void* out = Wrapped(code, text, "$<", &length);
    if (!out)
        return nullptr;
    *outConsumed = 8;
    // Appended once the markup exists, with the length of the string just read: a word of 6 bytes
    // gives a range of 8.
    m_wordLinks.Append({textPos, LinkLength(length), entry, kNoValue});
    return out;
}

void* CArticleFormatter::ExpandLinkOverText(const u8* tag, u16* outConsumed, u16 textPos, u16 value, u16 consumed)
{
    u32 entry = 0;
    u16 length = 0;
    if (!Available(tag, consumed) || !DecodeNumber6(tag + 2, &entry) || !DecodeNumber3(tag + 8, &length))
        return nullptr;
    // The linked text already stands in the article, so just the opening code is made and the
    // range's length comes from the tag's own digits.
    return WordLinkCode("$W", m_wordLinks, {textPos, LinkLength(length), entry, value}, consumed, outConsumed);
}

void* CArticleFormatter::ExpandValuedLink(const u8* tag, u16* outConsumed, u16 textPos)
{
    u32 entry = 0;
    u16 value = 0, length = 0;
    // The value's digits come before the length's: 1 letter, 1 byte passed over, 6 entry digits, 3
    // value digits and 3 length digits make 14.
    if (!Available(tag, 14) || !DecodeNumber6(tag + 2, &entry) || !DecodeNumber3(tag + 8, &value) ||
        !DecodeNumber3(tag + 11, &length))
        return nullptr;
    return WordLinkCode("$W", m_wordLinks, {textPos, LinkLength(length), entry, value}, 14, outConsumed);
}

void* CArticleFormatter::ExpandSeeLink(const u8* tag, u16* outConsumed, u16 textPos, bool tableCase)
{
    u32 entry = 0, string = 0;
    // The entry's digits lie at 2 to 7; the string's name starts at 8, with its digits at 9 to 14.
    // Both numbers are checked before a text is allocated, so refusing the tag here leaves nothing
    // to free.
    if (!Available(tag, 15) || !DecodeNumber6(tag + 2, &entry) || !DecodeNumber6(tag + 9, &string))
        return nullptr;
    char* text = nullptr;
    if (tableCase && string == 0) {
        text = static_cast<char*>(MemBlockNew(5));
        if (text) {
            std::memcpy(text, "table", 5);
        }
    } else {
        text = ReadString(m_currentDictionary, tag + 8);
    }
    if (!text)
        return nullptr;
    u32 length = 0;
    void* out = Wrapped("$BSee ", text, "$<", &length);
    if (!out)
        return nullptr;
    *outConsumed = 15;
    // "$BSee " is six characters long, so the range is six more than the text. 0xFFF9 is the
    // largest length that still fits: 0xFFF9 + 6 = 0xFFFF.
    m_seeLinks.Append({textPos, static_cast<u16>(length > 0xFFF9 ? 0xFFFF : length + 6), entry});
    return out;
}

void* CArticleFormatter::ExpandTopicLink(const u8* tag, u16* outConsumed, u16 textPos)
{
    u32 entry = 0;
    if (!Available(tag, 15) || !DecodeNumber6(tag + 2, &entry))
        return nullptr;
    // The string is read from the dictionary at this position, even when another is current,
    // unlike the text of a see link.
    char* text = ReadString(DictionaryAt(textPos), tag + 8);
    if (!text)
        return nullptr;
    u32 length = 0;
    void* out = Wrapped("$W", text, "$<", &length);
    if (!out)
        return nullptr;
    *outConsumed = 15;
    m_topicLinks.Append({textPos, LinkLength(length), entry});
    return out;
}

// The packed list of the tokens after the tag letter, checked; null when it is malformed.
static u8* ParsedTokens(const u8* tag, u32* outTokens)
{
    u8* list = ParseReferenceTokens(reinterpret_cast<const char*>(tag + 1));
    if (!list)
        return nullptr;
    const u32 size = MemBlockSize(list);
    // The checked length must account for the whole block, because the token count derived from
    // its size decides how many bytes of the tag are consumed. On success the caller owns the
    // list.
    if (CheckedPackedListLength(list, size) != size) {
        MemBlockFree(list);
        return nullptr;
    }
    *outTokens = size / kUnitSize;
    return list;
}

void* CArticleFormatter::ExpandReferenceLink(const u8* tag, u16* outConsumed, u16 textPos)
{
    u32 tokens = 0;
    u8* list = ParsedTokens(tag, &tokens);
    if (!list)
        return nullptr;
    // The length digits follow the last token: with two tokens they start at 1 + 4 * 2 = 9, and
    // the tag consumes 12 bytes.
    const u8* lengthDigits = tag + 1 + kTokenSize * tokens;
    u16 length = 0;
    void* out = nullptr;
    if (Available(lengthDigits, 3) && DecodeNumber3(lengthDigits, &length))
        out = Code("$R");
    // The list belongs to the link record once Append succeeds. Until then it is still this
    // method's, so a failure has to free both the list and the code.
    if (!out || !m_referenceLinks.Append({textPos, LinkLength(length), list})) {
        MemBlockFree(list);
        MemBlockFree(out);
        return nullptr;
    }
    *outConsumed = static_cast<u16>(4 + kTokenSize * tokens);
    return out;
}

void* CArticleFormatter::ExpandReferenceText(const u8* tag, u16* outConsumed, u16 textPos)
{
    // Both services are fetched before the tokens are parsed, so returning here leaves nothing to
    // free.
    const ReferenceFormatter* references = g_pFormatterHost ? g_pFormatterHost->GetReferenceFormatter() : nullptr;
    const BookTable books = g_pArticleHost ? g_pArticleHost->GetBookNames() : BookTable();
    if (!references || !books)
        return nullptr;
    u32 tokens = 0;
    u8* list = ParsedTokens(tag, &tokens);
    if (!list)
        return nullptr;
    // The text is made here, so the tag needs no length digits: two tokens consume 1 + 4 * 2 = 9
    // bytes, and the range's length comes from the formatted text.
    char* text = references->FormatList(books, list, false, false);
    u32 length = 0;
    void* out = text ? Wrapped("$R", text, "$<", &length) : nullptr;
    if (!out || !m_referenceLinks.Append({textPos, LinkLength(length), list})) {
        MemBlockFree(list);
        MemBlockFree(out);
        return nullptr;
    }
    *outConsumed = static_cast<u16>(1 + kTokenSize * tokens);
    return out;
}

void* CArticleFormatter::ExpandPositionMark(const u8* tag, u16* outConsumed)
{
    u16 number = 0;
    if (!Available(tag, 4) || !DecodeNumber3(tag + 1, &number))
        return nullptr;
    // The mark is the code followed by the number as AppendVerseLE writes it. It makes no link
    // record and so takes no text position.
    MarkupWriter out;
    out.Append("$#");
    out.AppendVerseLE(number);
    *outConsumed = 4;
    return out.Take();
}

void* CArticleFormatter::ExpandQuoted(const u8* tag, u16* outConsumed, u16 textPos)
{
    if (!Available(tag, 8))
        return nullptr;
    char* text = ReadString(StringDictionary(textPos), tag + 1);
    if (!text)
        return nullptr;
    *outConsumed = 8;
    // The string's own block is the result, with no codes around it and no link, and it passes to
    // the caller.
    return text;
}

void* CArticleFormatter::ExpandDate(const u8* tag, u16* outConsumed)
{
    if (!Available(tag, 9))
        return nullptr;
    // Eight decimal digits follow the letter: four of year, two of month, two of day. A part that
    // is zero is passed on as null, so 18630500 gives year 1863, month 5 and no day. Two digits
    // reach 99 at most, which fits the u8 parts; whether such a month exists is not checked here.
    u32 parts[3] = {};
    const int widths[3] = {4, 2, 2};
    const u8* digit = tag + 1;
    for (int p = 0; p < 3; ++p) {
        for (int i = 0; i < widths[p]; ++i, ++digit) {
            if (*digit < '0' || *digit > '9')
                return nullptr;
            parts[p] = parts[p] * 10 + u32(*digit - '0');
        }
    }
    const u16 year = static_cast<u16>(parts[0]);
    const u8 month = static_cast<u8>(parts[1]), day = static_cast<u8>(parts[2]);
    char* text = FormatLocaleDate(year ? &year : nullptr, month ? &month : nullptr, day ? &day : nullptr);
    if (text)
        *outConsumed = 9;
    return text;
}

void* CArticleFormatter::ExpandNoteLink(const u8* tag, u16* outConsumed, u16 textPos)
{
    u32 entry = 0;
    u16 length = 0;
    if (!Available(tag, 11) || tag[1] < 'a' || tag[1] > 'z' || !DecodeNumber6(tag + 2, &entry) ||
        !DecodeNumber3(tag + 8, &length))
        return nullptr;
    // The letter goes into the top byte as 0 to 25 and the entry keeps its low 24 bits: c with
    // entry 5 gives 0x02000005. Code that reads a word link from kind 11 has to split the two
    // again.
    const u32 value = (entry & 0xFFFFFF) | u32(tag[1] - 'a') << 24;
    return WordLinkCode("$R", m_wordLinks, {textPos, LinkLength(length), value, kNoValue}, 11, outConsumed);
}
