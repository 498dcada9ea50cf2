// The verse formatter's records and passages: construction, the chapter, list and
// introduction markup a pane starts from, the verse map lookups and the offset mappings
// between stored marks and a text with inserted marker blocks.
#include "content/formatters/VerseFormatter.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/formatters/FormatterHost.h"
#include "content/formatters/MarkupWriter.h"
#include "content/modules/BibleTextModule.h"
#include "content/references/BookTableView.h"
#include "content/references/PackedReference.h"
#include "content/references/Versification.h"

// Builds the short markup a pane starts from, made of marks that carry verse indexes or a packed
// reference list, and keeps records of where verses landed in the text. The lookups walk
// m_verseMap in order of text position, and the two offset mappings use its entries to take an
// inserted marker block out of a verse offset or add it back. ClearRecords empties the records
// together, while the cached styles are freed separately.
CVerseFormatter::CVerseFormatter() = default;

CVerseFormatter::~CVerseFormatter()
{
    ClearRecords();
    FreeStyleCache();
}

void CVerseFormatter::ClearRecords()
{
    m_verseMap.Resize(0);
    m_footnoteMarkers.Resize(0);
    m_referenceMarkers.Resize(0);
    m_links.Resize(0);
    m_strongsNumbers.Resize(0);
    m_noteMarks.Resize(0);
    m_footnoteCounter = 0;
    m_referenceCounter = 0;
    m_cachedEntry = kNoEntry;
}

void CVerseFormatter::FreeStyleCache()
{
    for (TextStyle** style :
         {&m_defaultStyle, &m_verseNumberStyle, &m_verseTextStyle, &m_letterAStyle, &m_sectionTitleStyle}) {
        // Each slot is nulled after the free, so a second call does not free a block twice.
        MemBlockFree(*style);
        *style = nullptr;
    }
}

void* CVerseFormatter::BuildChapterText(u16 verse)
{
    const Versification* versification = g_pFormatterHost ? g_pFormatterHost->GetVersification() : nullptr;
    if (!versification)
        return nullptr;
    u16 book, chapter, inChapter;
    const u16 count = versification->SplitVerseIndex(verse, &book, &chapter, &inChapter);
    if (book == kNoBook)
        return nullptr;
    // inChapter is the verse's zero-based place in its chapter: index 105 with inChapter 4 gives
    // first 101, and a count of 20 then writes marks for 101 to 120.
    const u16 first = static_cast<u16>(verse - inChapter);
    MarkupWriter out;
    for (u16 i = 0; i < count; ++i) {
        out.Append("$@V");
        out.AppendVerseLE(static_cast<u16>(first + i));
    }
    // The count of 2 takes in the literal's NUL, which ends the text; the one-argument Append
    // would leave it out. The verse bytes before it may be zero themselves, so the text's length
    // cannot be found with strlen.
    out.Append("$", 2);
    m_expectedVerses = count;
    m_expandedVerses = m_expandedBytes = 0;
    return out.Take();
}

void* CVerseFormatter::BuildPassageText(const u8** reference)
{
    if (!reference || !*reference)
        return nullptr;
    const u8* unit = *reference;
    const u16 verse = ReadVerseIndex(unit);
    if (UnitKind(unit) == kWholeChapter)
        return BuildChapterText(verse);
    const Versification* versification = g_pFormatterHost ? g_pFormatterHost->GetVersification() : nullptr;
    if (UnitKind(unit) == kIntroduction) {
        CBibleTextModule* module = TextModule();
        const BibleTextHeader* header = module ? module->Text().BibleHeader() : nullptr;
        if (!header || !versification)
            return nullptr;
        const u16 book = versification->BookOfVerse(verse);
        if (book == kNoBook)
            return nullptr;
        // Introductions are stored one string per book from the base on: base 1000 and book 3 give
        // string 1003. This path leaves the verse counters as they were.
        TextAddress address = module->Text().StringAddress(u32(header->introductionBase) + book);
        return module->Text().Decompress(address);
    }
    // A list that runs backwards or names no verse would make the walk and the counts
    // disagree; it shows nothing.
    const u32 length = CheckedPackedListLength(unit, PackedListLength(unit));
    if (length == 0 || !versification)
        return nullptr;
    MarkupWriter out;
    out.Append("$@r");
    out.Append(unit, length);
    out.Append("$", 2);
    u16 book, chapter, inChapter;
    // The expected count is that of the whole chapter holding the list's first verse, not the
    // number of verses in the list.
    m_expectedVerses = versification->SplitVerseIndex(verse, &book, &chapter, &inChapter);
    m_expandedVerses = m_expandedBytes = 0;
    return out.Take();
}

void* MakeContinuousVerseMarkup(u16 verse)
{
    MarkupWriter out;
    out.Append("$@v");
    out.AppendVerseLE(verse);
    out.Append("$", 2);
    return out.Take();
}

u16 CVerseFormatter::FindVerseAt(u16 offset) const
{
    u16 verse = kNoVerse;
    for (const VerseMapEntry& entry : m_verseMap) {
        // An entry starting exactly at the offset counts here, while FindVerseEntryAt leaves it
        // out: with entries at 0 and 50, offset 50 gives the second verse here and the first entry
        // there. Both stop early, so the map must stay sorted by textPos.
        if (entry.textPos > offset)
            break;
        verse = entry.verse;
    }
    return verse;
}

const VerseMapEntry* CVerseFormatter::FindVerseEntryAt(u16 offset) const
{
    const VerseMapEntry* found = nullptr;
    for (const VerseMapEntry& entry : m_verseMap) {
        if (entry.textPos >= offset)
            break;
        found = &entry;
    }
    return found;
}

const VerseMapEntry* CVerseFormatter::FindVerseEntry(u16 verse)
{
    for (const VerseMapEntry& entry : m_verseMap)
        if (entry.verse == verse)
            return &entry;
    return nullptr;
}

const VerseMapEntry* CVerseFormatter::CachedEntry(u16 verse)
{
    // The cache is an index, not a pointer, because the map's storage may change. Bound and verse
    // are both checked, so a stale index only leads to a new search.
    if (m_cachedEntry < m_verseMap.Count() && m_verseMap[m_cachedEntry].verse == verse)
        return &m_verseMap[m_cachedEntry];
    const VerseMapEntry* entry = FindVerseEntry(verse);
    m_cachedEntry = entry ? static_cast<u32>(entry - m_verseMap.begin()) : kNoEntry;
    return entry;
}

namespace {

// Marker blocks stand before the verse text only when the application's cross references
// are shown without a companion.
bool InsertsMarkerBlocks(CCrossReferenceModule* companion)
{
    return !companion && g_pFormatterHost && g_pFormatterHost->GetCrossReferenceModule();
}

}  // namespace

void CVerseFormatter::DisplayToTextOffset(u16 verse, u16* offset, bool before)
{
    if (!InsertsMarkerBlocks(Companion()))
        return;
    const VerseMapEntry* entry = CachedEntry(verse);
    // A blockStart of 0 marks a verse without a marker block, whose offsets are the same in both
    // texts.
    if (!entry || entry->blockStart == 0)
        return;
    const u32 p = u32(entry->textPos) + *offset;
    // With textPos 100 and a block from 110 to 130, offset 35 lies behind the block and becomes
    // 15, offset 15 lies inside it and becomes 10, or 9 with before set, and offset 5 stays. The
    // end must be tested first, or offsets behind the block would collapse onto its start.
    if (p >= entry->blockEnd)
        *offset = static_cast<u16>(*offset - (entry->blockEnd - entry->blockStart));
    else if (p >= entry->blockStart)
        *offset = static_cast<u16>(entry->blockStart - entry->textPos - (before ? 1 : 0));
}

void CVerseFormatter::TextToDisplayOffset(u16 verse, u16* offset)
{
    if (!InsertsMarkerBlocks(Companion()))
        return;
    const VerseMapEntry* entry = CachedEntry(verse);
    if (!entry || entry->blockStart == 0)
        return;
    // The reverse mapping, with the same numbers: offset 15 becomes 35 and 5 stays. Offset 10,
    // right at the block's start, becomes 30, so it lands on the text behind the block.
    if (u32(entry->textPos) + *offset >= entry->blockStart)
        *offset = static_cast<u16>(*offset + (entry->blockEnd - entry->blockStart));
}
