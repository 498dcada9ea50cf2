// The article formatter's records and texts: the article of one entry with its title or back
// link, the default text, and the ranges that tie the shown text to its dictionaries.
#include "content/formatters/ArticleFormatter.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/formatters/ArticleHost.h"
#include "content/formatters/MarkupWriter.h"
#include "content/modules/DictionaryModule.h"
#include "content/references/LocationRecord.h"
#include "content/references/MarkupNumbers.h"

namespace {

// A "<<" back link in style u, then a no-break space; the header covers its first six bytes.
constexpr char kBackLink[] = "$U<<$<\xA0";
constexpr u16 kBackLinkHeader = 6;
constexpr char kNoArticleChosen[] = "$aSelect item from list to view article";

void* NulTerminated(MarkupWriter& out)
{
    out.AppendByte(0);
    return out.Take();
}

}  // namespace

// Copying stops at length or at the first NUL, so a fixed 32-byte name needs no terminator, and a
// null text with length 0 is never read. "A $5" comes out as "A $$5".
void AppendShownText(MarkupWriter& out, const char* text, u32 length, bool noBreakSpaces)
{
    for (u32 i = 0; i < length && text[i]; ++i) {
        if (text[i] == '$')
            out.AppendByte('$');
        out.AppendByte(noBreakSpaces && text[i] == ' ' ? 0xA0 : static_cast<u8>(text[i]));
    }
}

CArticleFormatter::CArticleFormatter() = default;

CArticleFormatter::~CArticleFormatter()
{
    // Clear leaves the back link alone because a new search or article still needs it, so the
    // destructor has to free that record itself.
    Clear();
    LocationRecord::Free(m_headerLink);
}

void CArticleFormatter::Clear()
{
    // The records hold the formatter's pointers to the packed lists, so the lists are freed before
    // Resize(0) drops the records.
    for (ReferenceLinkRecord& link : m_referenceLinks)
        MemBlockFree(link.list);
    m_dictionaryRanges.Resize(0);
    m_referenceLinks.Resize(0);
    m_wordLinks.Resize(0);
    m_seeLinks.Resize(0);
    m_hits.Resize(0);
    m_topicLinks.Resize(0);
    // With start and length both 0, no offset passes the header test in LinkAt.
    m_headerStart = 0;
    m_headerLength = 0;
}

// The caller keeps its own record. Whether a copy is held also decides the top of the next
// article: BuildArticleText writes the back link when there is one and the dictionary's title
// otherwise.
void CArticleFormatter::SetHeaderLink(const LocationRecord* link)
{
    LocationRecord::Free(m_headerLink);
    m_headerLink = link ? LocationRecord::Clone(link) : nullptr;
}

// An index past the open dictionaries gives null, kNoDictionary (0xFFFF) included, so callers may
// pass on a result of DictionaryAt unchecked.
CDictionaryModule* CArticleFormatter::Dictionary(u16 index) const
{
    if (!g_pArticleHost || index >= g_pArticleHost->GetDictionaryCount())
        return nullptr;
    return g_pArticleHost->GetDictionary(index);
}

u32 CArticleFormatter::TypeCodeOf(u16 index) const
{
    CDictionaryModule* dictionary = Dictionary(index);
    return dictionary ? dictionary->GetTypeCode() : 0;
}

// Kind 0 stands for "no dictionary or no header". GetArticleText and the link code take it as
// nothing to show or follow.
u16 CArticleFormatter::KindOfDictionary(u16 index) const
{
    CDictionaryModule* dictionary = Dictionary(index);
    const DictionaryTextHeader* header = dictionary ? dictionary->Text().DictionaryHeader() : nullptr;
    return header ? header->formatKind : 0;
}

// The end is inclusive: a range at 10 of length 5 covers 10 to 15. Where ranges overlap, the first
// in the array wins, which puts one added by InsertDictionaryRange ahead of the rest.
u16 CArticleFormatter::DictionaryAt(u16 textPos) const
{
    for (const DictionaryRange& range : m_dictionaryRanges)
        if (range.textPos <= textPos && textPos <= u32(range.textPos) + range.length)
            return range.dictionary;
    return kNoDictionary;
}

u16 CArticleFormatter::KindAt(u16 textPos) const
{
    const u16 dictionary = DictionaryAt(textPos);
    return dictionary == kNoDictionary ? 0 : KindOfDictionary(dictionary);
}

// Adjusts the records after growth characters were added at textPos. For a record at 10 of length
// 5 and a growth of 3, a change at 4 moves the start to 13, and a change at 12 makes the length 8.
// A change exactly at the start lengthens the record and does not move it; one past its end leaves
// it as it is.
void CArticleFormatter::ShiftLinks(u16 textPos, int growth)
{
    const auto shift = [&](u16& start, u16& length) {
        if (start > textPos)
            start = static_cast<u16>(start + growth);
        else if (u32(start) + length >= textPos)
            length = static_cast<u16>(length + growth);
    };
    for (DictionaryRange& range : m_dictionaryRanges)
        shift(range.textPos, range.length);
    for (HitRecord& hit : m_hits)
        shift(hit.textPos, hit.length);
}

char* CArticleFormatter::ReadString(u16 dictionary, const u8* reference) const
{
    CDictionaryModule* module = Dictionary(dictionary);
    if (!module)
        return nullptr;
    // A letter and six base-52 digits, most significant first, in 32 bits.
    u32 number = 0;
    // The digits 0, 0, 0, 0, 1, 2 give 1 * 52 + 2 = 54. A byte that is no digit rejects the whole
    // reference.
    for (int i = 1; i <= 6; ++i) {
        const int digit = Base52Digit(reference[i]);
        if (digit < 0)
            return nullptr;
        number = number * 52 + u32(digit);
    }
    const u32 string = module->Text().LetterString(static_cast<char>(reference[0]), number);
    if (string == 0xFFFFFFFF)
        return nullptr;
    const TextAddress address = module->Text().StringAddress(string);
    if (IsNoAddress(address))
        return nullptr;
    char* text = module->Text().Decompress(address);
    // The block is cut to the text before its NUL, so users must take the length from the block
    // size and not look for a terminator.
    if (text)
        MemBlockSetSize(text, static_cast<u32>(strnlen(text, MemBlockSize(text))));
    return text;
}

// Kinds 2 to 11 go through BuildDefaultArticle, which may answer with the prompt to select an
// item; kind 1 and kinds from 12 up give the article at once.
void* CArticleFormatter::GetArticleText(u16 dictionary, u32 entry)
{
    const u16 kind = KindOfDictionary(dictionary);
    if (kind == 0)
        return nullptr;
    if (kind >= 2 && kind <= 11)
        return BuildDefaultArticle(dictionary, entry);
    return BuildArticleText(dictionary, entry);
}

void* CArticleFormatter::BuildDefaultArticle(u16 dictionary, u32 entry)
{
    // The current dictionary only tells whether one has been chosen; the article itself comes from
    // the arguments.
    if (m_currentDictionary != kNoDictionary)
        return BuildArticleText(dictionary, entry);
    // The notice texts of licensed dictionaries belong to a catalogue we do not carry.
    MarkupWriter out;
    out.Append(kNoArticleChosen);
    return NulTerminated(out);
}

// Returns null when the dictionary, the entry's text address or its text cannot be had, and then
// the header range and dictionary ranges are still those of the previous text.
void* CArticleFormatter::BuildArticleText(u16 dictionary, u32 entry)
{
    CDictionaryModule* module = Dictionary(dictionary);
    if (!module)
        return nullptr;
    const TextAddress address = module->ArticleTextAddress(entry);
    char* body = IsNoAddress(address) ? nullptr : module->Text().Decompress(address);
    if (!body)
        return nullptr;
    // A body without a NUL is taken up to the end of its block.
    const u32 length = static_cast<u32>(strnlen(body, MemBlockSize(body)));
    MarkupWriter out;
    if (m_headerLink) {
        m_headerStart = 0;
        m_headerLength = kBackLinkHeader;
        out.Append(kBackLink);
    } else {
        out.Append("$C");
        AppendShownText(out, module->GetIdentityText(true), 32, false);
        out.Append("$<$\f");
    }
    // An article has one range, which starts behind the header. After the seven bytes of the back
    // link it starts at 7, so the header belongs to no dictionary.
    m_dictionaryRanges.Resize(0);
    m_dictionaryRanges.Append({static_cast<u16>(out.Size()), static_cast<u16>(length), dictionary});
    out.Append(body, length);
    MemBlockFree(body);
    out.AppendByte('$');
    // Positions are 16-bit, so the text with its NUL may take 65535 bytes at most. This check also
    // covers the narrowed start and length stored above, as neither can exceed the text's size.
    if (out.Size() + 1 > 0xFFFF)
        return nullptr;
    return NulTerminated(out);
}
