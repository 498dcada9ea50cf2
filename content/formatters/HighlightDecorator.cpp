// Bookmark and highlight categories drawn over the words of a Bible pane: kind-22 ranges
// and kind-1 whole verses, coloured by their category's header.
#include "content/formatters/HighlightDecorator.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/formatters/DecoratorColours.h"
#include "content/formatters/FormatterHost.h"
#include "content/formatters/VerseFormatter.h"
#include "content/references/LocationRecord.h"
#include "content/references/Versification.h"
#include "content/sources/BibleSource.h"
#include "content/userdata/ReferencesDatabase.h"

namespace {

// Colours the pieces of a verse's words by the bookmark items covering them. DecorateWord finds
// the piece's verse in the formatter's map, VerseHasHighlight answers from two bit sets whether
// anything drawn touches it, and LoadVerseMarks copies the touching items once for the run of
// pieces in that verse. DecorateVerseWord then applies the marks in walk order, so colours of
// equal priority blend in that order. The bit sets and the copied marks outlive a call, and
// ClearCache drops both; until then changed categories may not show.
constexpr u16 kTestamentSections = 3;

CReferencesDatabase* ReferencesDatabase()
{
    CReferencesDatabase* database = g_pFormatterHost ? g_pFormatterHost->GetReferencesDatabase() : nullptr;
    return database && database->IsOpen() ? database : nullptr;
}

bool TestBit(const u8* bits, u32 index) { return (bits[index / 8] >> (index % 8)) & 1; }
void SetBit(u8* bits, u32 index) { bits[index / 8] = static_cast<u8>(bits[index / 8] | 1u << (index % 8)); }

// Whether a kind-22 or kind-1 item covers the verse.
bool ItemCoversVerse(const LocationRecord* item, u16 verse)
{
    if (item->Kind() == kLocationTextRange) {
        const BookmarkRange range = item->Range();
        return range.startVerse <= verse && verse <= range.endVerse;
    }
    return item->Kind() == kLocationBiblePosition && item->Value() == verse;
}

}  // namespace

CHighlightDecorator::CHighlightDecorator()
{
    Versification versification;
    for (u16 section = 0; section < kTestamentSections; ++section)
        m_verseCount += versification.VersesInSection(section);
    // Both bit sets hold one bit per verse number over the three sections; the byte count rounds
    // up, so 9 verses take 2 bytes.
    const u32 bytes = (m_verseCount + 7) / 8;
    m_visited = static_cast<u8*>(MemBlockNew(bytes));
    m_highlighted = static_cast<u8*>(MemBlockNew(bytes));
    // Without its caches the decorator colours nothing rather than fail.
    if (!m_visited || !m_highlighted)
        m_verseCount = 0;
}

CHighlightDecorator::~CHighlightDecorator()
{
    MemBlockFree(m_visited);
    MemBlockFree(m_highlighted);
}

void CHighlightDecorator::ClearCache()
{
    // The copied marks go too, or the next piece of the same verse would still be drawn from the
    // old ones.
    m_marksVerse = kNoVerse;
    if (m_verseCount == 0)
        return;
    std::memset(m_visited, 0, MemBlockSize(m_visited));
    std::memset(m_highlighted, 0, MemBlockSize(m_highlighted));
}

bool CHighlightDecorator::IsDrawnCategory(CReferencesDatabase* database, u16 category)
{
    CBookmarkCategory* record = database->GetCategory(category);
    if (!record || !HighlightingOn(record->GetHeader()))
        return false;
    const BibleSource* source = m_formatter ? m_formatter->GetSource() : nullptr;
    return database->CheckCategoryBible(category, source ? source->BibleType() : 0, source) == 0;
}

template <typename OnCategory, typename OnItem>
void CHighlightDecorator::WalkDrawnItems(CReferencesDatabase* database, OnCategory onCategory, OnItem onItem)
{
    const u16 count = database->GetCategoryCount();
    // Category 0, "General", is never drawn.
    for (u16 category = 1; category < count; ++category) {
        if (!IsDrawnCategory(database, category))
            continue;
        if (!onCategory(database->GetCategory(category)->GetHeader()))
            return;
        // A missing record ends this chain only; the walk goes on with the next category.
        for (u16 c = category; c != kNoCategory; c = database->ChainNext(c)) {
            CBookmarkCategory* record = database->GetCategory(c);
            if (!record)
                break;
            for (LocationRecord* item = record->NextItem(nullptr); item; item = record->NextItem(item))
                if (!onItem(item))
                    return;
        }
    }
}

bool CHighlightDecorator::VerseHasHighlight(u16 verse)
{
    if (verse >= m_verseCount)
        return false;
    if (TestBit(m_visited, verse))
        return TestBit(m_highlighted, verse);
    // Set before the lookup, so the false given without an open database also stays until
    // ClearCache.
    SetBit(m_visited, verse);
    CReferencesDatabase* database = ReferencesDatabase();
    if (!database)
        return false;
    bool covered = false;
    WalkDrawnItems(
        database, [](const CategoryHeader&) { return true; },
        [&](const LocationRecord* item) {
            // Stopping at the first hit keeps a later item from overwriting covered with false.
            covered = ItemCoversVerse(item, verse);
            return !covered;
        });
    if (covered)
        SetBit(m_highlighted, verse);
    return covered;
}

void CHighlightDecorator::DecorateWord(const u8*, u16 pieceOffset, u16, u16 textPos, TextAttributes* io)
{
    const BibleSource* source = m_formatter ? m_formatter->GetSource() : nullptr;
    if (!source || !source->IsTextOpen())
        return;
    const VerseMapEntry* entry = m_formatter->FindVerseEntryAt(textPos);
    if (!entry)
        return;
    DecorateVerseWord(entry->verse, entry->textPos, pieceOffset, textPos, io);
}

void CHighlightDecorator::ApplyRange(const CategoryHeader& header, u32 start, u32 end, u16 pieceOffset, u16 textPos,
                                     TextAttributes* io)
{
    const u8 priority = static_cast<u8>(m_priority);
    const u32 p = textPos;
    // Where the whole word begins, not just this piece: a piece at 105 with pieceOffset 5 belongs
    // to a word at 100. Only a word beginning after the range's start has its margin inside the
    // range.
    const i32 wordStart = i32(p) - pieceOffset;
    if (wordStart > i32(start)) {
        if (io->entries[1].colour != kDecoratorNoColour)
            io->entries[3].colour = io->entries[1].colour;
        io->flags |= kAttrFillMargin;
    }
    ApplyRangeEnd(io, p, end, true);
    const u32 kind = header.underlineStyle;
    if (kind != 0) {
        io->flags |= kAttrDecoratorLine;
        if (wordStart - 1 >= i32(start))
            io->flags |= kAttrLineUnderGap;
    }
    // Entry 7's colour field carries the underline style. The test is strict, so among ranges of
    // equal priority the first applied keeps its style, where colours would blend.
    if (io->entries[7].level < priority) {
        io->entries[7].colour = kind;
        io->entries[7].level = priority;
    }
}

void CHighlightDecorator::LoadVerseMarks(CReferencesDatabase* database, u16 verse)
{
    m_verseMarks.Resize(0);
    m_markHeaders.Resize(0);
    m_marksVerse = verse;
    WalkDrawnItems(
        database, [&](const CategoryHeader& header) { return m_markHeaders.Append(header); },
        [&](const LocationRecord* item) {
            if (!ItemCoversVerse(item, verse))
                return true;
            const BookmarkRange range = item->Kind() == kLocationTextRange ? item->Range() : BookmarkRange{};
            // A category's header is appended just before its items are offered, so the last
            // header is theirs.
            const u16 header = static_cast<u16>(m_markHeaders.Count() - 1);
            return m_verseMarks.Append(VerseMark{header, item->Kind(), item->Value(), range});
        });
}

void CHighlightDecorator::DecorateVerseWord(u16 verse, u16 tagPos, u16 pieceOffset, u16 textPos, TextAttributes* io)
{
    CReferencesDatabase* database = ReferencesDatabase();
    if (!database || !VerseHasHighlight(verse) || database->GetCategoryCount() < 2)
        return;
    if (verse != m_marksVerse)
        LoadVerseMarks(database, verse);
    const u32 p = textPos, t = tagPos;
    // Starting one byte before the tag puts even a word at the tag after the start, so its margin
    // is filled. A tag at offset 0 keeps 0, as the unsigned value would wrap.
    const u32 beforeTag = t == 0 ? 0 : t - 1;
    const u8 priority = static_cast<u8>(m_priority);
    u32 s0 = 0, e0 = 0;
    u32 runningEnd = io->length;
    for (const VerseMark& mark : m_verseMarks) {
        const CategoryHeader& header = m_markHeaders[mark.header];
        auto apply = [&](u32 start, u32 end) {
            // Colours come before ApplyRange, which copies entries 1 and 2 into the fills.
            for (int e = 0; e < 3; ++e) {
                const u32 colour = e == 0 ? header.textColour : e == 1 ? header.backgroundColour : header.underlineColour;
                if (colour != kDecoratorNoColour)
                    ApplyDecoratorColour(&io->entries[e], colour, priority);
            }
            ApplyRange(header, start, end, pieceOffset, textPos, io);
            s0 = start;
            e0 = end;
        };
        // A range starting after the piece cuts it there, so that the covered part is a
        // piece of its own.
        auto cut = [&](u32 start) {
            // With p 100, a start at 105 gives d 5 and shortens a 12-byte piece to 5; a later mark
            // starting at 108 is then ignored, since 8 lies beyond the nearest cut.
            const u32 d = start - p;
            if (d >= runningEnd)
                return;
            runningEnd = d;
            if (io->length > d)
                io->length = static_cast<u16>(d);
            if (e0 != 0 && s0 < start && start < e0) {
                e0 = start;
                ApplyRange(header, s0, start, pieceOffset, textPos, io);
            }
        };
        if (mark.kind == kLocationBiblePosition) {
            // This mark leaves the piece at the tag itself uncoloured. The end lies one past the
            // piece, so ApplyRangeEnd sees the range go on and fills the gap: p 100 and length 5
            // give 106 against 105.
            if (p > t)
                apply(beforeTag, p + io->length + 1);
            continue;
        }
        // Worked on as a copy, since the kept mark serves later pieces too and its offsets are
        // mapped afresh for them.
        BookmarkRange range = mark.range;
        if (m_formatter) {
            m_formatter->TextToDisplayOffset(range.startVerse, &range.startOffset);
            m_formatter->TextToDisplayOffset(range.endVerse, &range.endOffset);
        }
        const u32 start = t + range.startOffset;
        if (verse == range.startVerse && verse == range.endVerse) {
            const u32 end = t + range.endOffset;
            if (start <= p && p < end)
                apply(start, end);
            else if (start > p)
                cut(start);
        } else if (verse == range.startVerse) {
            if (start <= p)
                apply(start, p + io->length + 1);
            else
                cut(start);
        } else if (verse == range.endVerse) {
            // The range came in from an earlier verse, so it covers from the tag itself up to its
            // end offset, exclusive.
            if (t <= p && p < t + range.endOffset)
                apply(t, t + range.endOffset);
        } else {
            apply(beforeTag, p + io->length + 1);  // a verse inside the range
        }
    }
}
