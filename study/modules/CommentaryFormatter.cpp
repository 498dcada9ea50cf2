// The commentary pane's tags, styles and links.
#include "study/modules/CommentaryFormatter.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/formatters/FormatterHost.h"
#include "content/formatters/MarkupWriter.h"
#include "content/modules/CommentaryModule.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/references/ReferenceFormatter.h"
#include "content/sources/BibleSource.h"
#include "study/modules/CommentaryManager.h"
#include "study/modules/StudyTags.h"

namespace {

constexpr u16 kCommentarySheet = 5;
constexpr u16 kLocationStrongsNumber = 7;
constexpr u32 kTokenSize = 4;

// The sheet entry of a letter and the font class it sets (0: the text view's); false for a
// letter outside the table.
bool CommentaryLetterStyle(u8 letter, u16* entry, u16* fontClass)
{
    // Letters and entries run in parallel: 'h' is at index 6 and gets entry 5. 'a' and 'g' share
    // entry 9 and differ only in font class, 4 and 3.
    static constexpr char kLetters[] = "tnpicrhzdbagj";
    static constexpr u16 kEntries[] = {0, 1, 2, 3, 4, 4, 5, 6, 7, 8, 9, 9, 10};
    // strchr would also find the closing NUL, whose index lies beyond kEntries, so letter 0 is
    // kept out.
    const char* at = letter ? std::strchr(kLetters, letter) : nullptr;
    if (!at)
        return false;
    *entry = kEntries[at - kLetters];
    *fontClass = letter == 'a' ? 4 : letter == 'g' ? 3 : letter == 'j' ? 2 : 0;
    return true;
}

BookTable MainBookTable()
{
    BibleSource* bible = g_pFormatterHost ? g_pFormatterHost->GetMainBible() : nullptr;
    return bible && bible->IsTextOpen() ? bible->BookTable() : BookTable();
}

}  // namespace

void CCommentaryFormatter::ClearLinks()
{
    // The records hold plain pointers to their lists, so each block is freed before its record is
    // dropped. Strong's links carry only a number.
    for (ReferenceLinkRecord& link : m_referenceLinks)
        MemBlockFree(link.list);
    for (ReferenceLinkRecord& link : m_commentaryLinks)
        MemBlockFree(link.list);
    m_referenceLinks.Resize(0);
    m_commentaryLinks.Resize(0);
    m_strongsLinks.Resize(0);
}

// Turns a C or R tag into its formatted references between a style code and "$<", and stores a
// link whose list block then belongs to links until ClearLinks. The ways out that store no link
// free the list here.
void* CCommentaryFormatter::ExpandReference(const u8* tag, u16* outConsumed, u16 textPos,
                                            GrowArray<ReferenceLinkRecord>& links)
{
    // The tokens end at the one whose separator is '.'; a text that ends first gives no list.
    u8* list = ParseReferenceTokens(reinterpret_cast<const char*>(tag + 1));
    const ReferenceFormatter* references = g_pFormatterHost ? g_pFormatterHost->GetReferenceFormatter() : nullptr;
    // A list naming verses that do not exist is refused before it is formatted or followed.
    const u32 units = list && CheckedPackedListLength(list, MemBlockSize(list)) ? MemBlockSize(list) / kUnitSize : 0;
    char* text = units && references ? references->FormatList(MainBookTable(), list, false, false) : nullptr;
    // The consumed count is the tag letter plus 4 bytes a unit, so 3 units take 13, and it has to
    // fit 16 bits.
    if (!text || 1 + kTokenSize * units > 0xFFFF) {
        MemBlockFree(text);
        MemBlockFree(list);
        return nullptr;
    }
    const u32 length = static_cast<u32>(strnlen(text, MemBlockSize(text)));
    MarkupWriter out;
    out.Append(tag[0] == 'C' ? "$C" : "$R");
    out.Append(text, length);
    out.Append("$<");
    MemBlockFree(text);
    void* block = out.Take();
    // A list that gets no link record is freed at once, as ClearLinks would never reach it.
    if (!block || !links.Append({textPos, static_cast<u16>(length + 2 > 0xFFFF ? 0xFFFF : length + 2), list})) {
        MemBlockFree(list);
        return block;
    }
    *outConsumed = static_cast<u16>(1 + kTokenSize * units);
    return block;
}

void* CCommentaryFormatter::ExpandStrongsNumber(const u8* tag, u16* outConsumed, u16 textPos)
{
    u32 code = 0;
    if (!ReadTagNumber(tag, &code))
        return nullptr;
    *outConsumed = 4;
    const bool hidden = g_pFormatterHost && g_pFormatterHost->GetDisplayPrefs().strongsNumbers == kStrongsHidden;
    // A hidden number still consumes its 4 bytes but gives an empty block and no link.
    if (hidden)
        return MemBlockNew(0);
    u16 length = 0;
    void* out = StrongsReferenceText("$Z<", code, ">$<", &length);
    if (out)
        m_strongsLinks.Append({textPos, static_cast<u16>(length + 3), code});
    return out;
}

void* CCommentaryFormatter::ExpandTag(const u8* tag, u16* outConsumed, u16*, u16 textPos)
{
    if (!tag || !outConsumed)
        return nullptr;
    // C and R differ in the array that gets their link, which is how LinkAt later tells a
    // commentary from a Bible position. H and G are handed no link array.
    switch (tag[0]) {
    case 'C':
        return ExpandReference(tag, outConsumed, textPos, m_commentaryLinks);
    case 'R':
        return ExpandReference(tag, outConsumed, textPos, m_referenceLinks);
    case 'H':
        return ExpandLetterUnits(tag, "$J", false, outConsumed);
    case 'G':
        return ExpandLetterUnits(tag, "$G", false, outConsumed);
    case 'Z':
        return ExpandStrongsNumber(tag, outConsumed, textPos);
    default:
        return nullptr;
    }
}

const u8* CCommentaryFormatter::StyleForLetter(u8 letter, u16* outFontClass, u16)
{
    // These stand for a letter outside the table, since CommentaryLetterStyle writes them only on
    // a match: entry 2, the one 'p' has, with font class 1.
    u16 entry = 2, fontClass = 1;
    const bool inTable = CommentaryLetterStyle(letter, &entry, &fontClass);
    CCommentaryModule* module = m_manager && m_manager->IsOpen() ? m_manager->TextModule() : nullptr;
    return LoadLetterStyle(m_currentStyle, kCommentarySheet, entry, inTable, fontClass, outFontClass,
                           module ? module->Text().Header() : nullptr);
}

LocationRecord* CCommentaryFormatter::LinkAt(CTextView* view, u32* point)
{
    u16 offset = 0;
    i16 rect[4] = {};
    // Gives the text offset that the link ranges are searched with and the rectangle that a
    // Strong's record carries.
    if (!TappedText(view, point, &offset, rect))
        return nullptr;
    if (const ReferenceLinkRecord* link = FindCovering(m_referenceLinks, offset)) {
        const u32 length = CheckedPackedListLength(link->list, MemBlockSize(link->list));
        return LocationRecord::Create(kLocationBiblePosition, ReadVerseIndex(link->list), static_cast<u16>(length),
                                      link->list, "");
    }
    if (const ReferenceLinkRecord* link = FindCovering(m_commentaryLinks, offset)) {
        // A commentary link leads to verse level, keyed by the first verse of its list; the rest
        // of the list is not carried.
        const u16 data[2] = {kCommentaryVerse, 0};
        return LocationRecord::Create(kLocationCommentary, ReadVerseIndex(link->list), sizeof data, data, "");
    }
    if (const TextLinkRange* link = FindCovering(m_strongsLinks, offset)) {
        // Laid out as 4 bytes of number, then the four 16-bit values of rect: 4 + 8 = 12.
        u8 data[12];
        std::memcpy(data, &link->code, 4);
        std::memcpy(data + 4, rect, 8);
        return LocationRecord::Create(kLocationStrongsNumber, 0, sizeof data, data, "");
    }
    return nullptr;
}

char* GetCommentaryText(CCommentaryFormatter& formatter, u16 key, u16 level, u16 offset)
{
    CommentaryManager* manager = formatter.GetSource();
    u16 entry = 0;
    // FindEntry also makes the part it finds the manager's open text, so this call can change
    // which module TextModule returns.
    CCommentaryModule* module = manager ? manager->FindEntry(level, key, &entry) : nullptr;
    if (!module)
        return nullptr;
    // The chain cannot be longer than the index's link record, so a cycle ends too.
    u16* articles = module->Entries().ArticlesOfEntry(entry);
    // Two bytes an article: a block of 6 bytes is a chain of 3, so offset 2 is the last and offset
    // 3 gives kNoEntry, then null.
    const u32 count = articles ? MemBlockSize(articles) / 2 : 0;
    const u16 item = offset < count ? articles[offset] : CEntryIndexSection::kNoEntry;
    MemBlockFree(articles);
    if (item == CEntryIndexSection::kNoEntry)
        return nullptr;
    const TextAddress address = module->Text().StringAddress(item);
    return IsNoAddress(address) ? nullptr : module->Text().Decompress(address);
}
