// The verse formatter's taps: a word looked up, a footnote, note mark, cross reference,
// Strong's number or link under the tap, the notes of the bookmarks and highlights there,
// or the verse itself, each as a location record.
#include <cstring>

#include "PAL/drawing/UiServices.h"
#include "PAL/system/MemBlock.h"
#include "PAL/textview/TextView.h"
#include "content/formatters/CoveringRecord.h"
#include "content/formatters/FormatterHost.h"
#include "content/formatters/MarkupWriter.h"
#include "content/formatters/VerseFormatter.h"
#include "content/modules/BibleTextModule.h"
#include "content/references/LocationRecord.h"
#include "content/references/Versification.h"
#include "content/userdata/LocationText.h"
#include "content/userdata/ReferencesDatabase.h"

namespace {

// Four i16 coordinates: the rectangle that HitTest fills, as its bytes are copied into the tap
// records.
constexpr u16 kHitRectSize = 8;

// Stored as the kind of the created record, so whoever handles the record tells the taps apart by
// these numbers. A companion reference and a cross reference come from the same markers;
// ResolveTap picks between the two.
enum TapKind : u16 {
    kTapFootnote = 4,
    kTapCompanionReference = 5,
    kTapCrossReference = 6,
    kTapStrongsNumber = 7,
    kTapLookUpWord = 12,
    kTapLinkRecord = 18,
    kTapNoteMark = 19,
    kTapBookmarkNotes = 23,
};

// The rectangle is the record's whole data here, while the marker's value travels in the record's
// value field.
LocationRecord* RectRecord(u16 kind, u16 value, const i16 rect[4])
{
    return LocationRecord::Create(kind, value, kHitRectSize, rect, "");
}

// Four bytes and the hit rectangle.
LocationRecord* WideRecord(u16 kind, u16 value, u32 first, const i16 rect[4])
{
    // Twelve bytes: the number at 0 to 3 in the machine's byte order, the rectangle at 4 to 11.
    // The value field is too narrow for a 32-bit number, so it goes into the data.
    u8 data[4 + kHitRectSize];
    std::memcpy(data, &first, 4);
    std::memcpy(data + 4, rect, kHitRectSize);
    return LocationRecord::Create(kind, value, sizeof data, data, "");
}

// Decides whether a bookmark or highlight covers the tapped offset inside the given verse. The
// formatter is needed because stored ranges count a verse's text without its marker block, while
// the tap is an offset into the text shown.
bool CoversTap(const LocationRecord* item, const VerseMapEntry& entry, u16 offset, CVerseFormatter* formatter)
{
    // A position bookmark belongs to the whole verse, so a tap anywhere in its text counts.
    if (item->Kind() == kLocationBiblePosition)
        return item->Value() == entry.verse;
    // The length check comes before Range(), which would otherwise interpret data shorter than a
    // BookmarkRange.
    if (item->Kind() != kLocationTextRange || item->DataLength() < sizeof(BookmarkRange))
        return false;
    BookmarkRange range = item->Range();
    formatter->TextToDisplayOffset(range.startVerse, &range.startOffset);
    formatter->TextToDisplayOffset(range.endVerse, &range.endOffset);
    // Both sums are relative to the tapped verse, so from means something only when the range
    // starts in it, and to only when it ends in it. The 32-bit sums cannot wrap as 16-bit ones
    // would.
    const u32 from = u32(entry.textPos) + range.startOffset;
    const u32 to = u32(entry.textPos) + range.endOffset;
    const bool isFirst = entry.verse == range.startVerse, isLast = entry.verse == range.endVerse;
    // The end is exclusive: with the verse at 100 and display offsets 5 to 9, taps at 105 to 108
    // are covered and 109 is not.
    if (isFirst && isLast)
        return from <= offset && offset < to;
    if (isFirst)
        return offset >= from;
    if (isLast)
        return offset < to;
    // Neither end lies in this verse, so it is covered as a whole when it stands strictly between
    // them.
    return range.startVerse < entry.verse && entry.verse < range.endVerse;
}

}  // namespace

// Tries the word lookup first and falls back to ResolveTap when the lookup does not apply or no
// word can be extracted. A point that hits no text gives null.
LocationRecord* CVerseFormatter::LinkAt(CTextView* view, u32* point)
{
    if (!view || !point)
        return nullptr;
    u16 offset = 0;
    i16 rect[4] = {};
    if (!view->HitTest(*point, &offset, rect, nullptr))
        return nullptr;
    CUiServices* ui = g_pFormatterHost ? g_pFormatterHost->GetUiServices() : nullptr;
    // TapAndHold stands last in the condition, so it is not called when there is no dictionary to
    // look a word up in.
    if (g_pFormatterHost && g_pFormatterHost->GetDictionaryCount() > 0 && ui && ui->TapAndHold(nullptr) == 0) {
        u8* words = nullptr;
        if (view->ExtractWordAt(offset, g_pFormatterHost->GetWordLookupSetting(), &words)) {
            // The lookup record carries the rectangle followed by the whole words block: a block
            // of 6 bytes makes 14 bytes of data.
            const u32 size = MemBlockSize(words);
            u8* data = static_cast<u8*>(MemBlockNew(kHitRectSize + size));
            LocationRecord* record = nullptr;
            // The record's data length is 16 bits wide. Words that would exceed it leave the
            // record null, and the tap ends there without trying markers or the verse.
            if (data && kHitRectSize + size <= 0xFFFF) {
                std::memcpy(data, rect, kHitRectSize);
                std::memcpy(data + kHitRectSize, words, size);
                record = LocationRecord::Create(kTapLookUpWord, 0, static_cast<u16>(kHitRectSize + size), data, "");
            }
            MemBlockFree(data);
            MemBlockFree(words);
            return record;
        }
    }
    return ResolveTap(view, offset, rect);
}

// The order of the tests is the priority of the targets: inserted markers come first, then the
// notes of bookmarks, and the verse itself last. Moving the verse or the notes up would hide the
// markers standing inside them.
LocationRecord* CVerseFormatter::ResolveTap(CTextView* view, u16 offset, const i16 rect[4])
{
    CBibleTextModule* module = TextModule();
    const BibleTextHeader* header = module ? module->Text().BibleHeader() : nullptr;
    const bool companion = Companion() != nullptr;
    const bool crossReferences = g_pFormatterHost && g_pFormatterHost->GetCrossReferenceModule();
    if (header && header->footnoteBase != 0)
        if (const MarkerRecord* marker = FindCovering(m_footnoteMarkers, offset))
            return RectRecord(kTapFootnote, marker->value, rect);
    if (const MarkerRecord* mark = FindCovering(m_noteMarks, offset))
        return RectRecord(kTapNoteMark, mark->value, rect);
    // One marker list serves both sources; the open companion wins over the cross-reference
    // module.
    if (companion || crossReferences)
        if (const MarkerRecord* marker = FindCovering(m_referenceMarkers, offset))
            return RectRecord(companion ? kTapCompanionReference : kTapCrossReference, marker->value, rect);
    if (header && header->hasStrongs != 0)
        if (const WideMarkerRecord* number = FindCovering(m_strongsNumbers, offset))
            return WideRecord(kTapStrongsNumber, FindVerseAt(offset), number->value, rect);
    // ExpandLink records a link with length 1 around an empty block, so the length of the tapped
    // word is passed along for the match.
    if (companion)
        if (const WideMarkerRecord* link = FindCovering(m_links, offset, view->HitWordLength()))
            return WideRecord(kTapLinkRecord, 0, link->value, rect);
    if (g_pFormatterHost && g_pFormatterHost->GetTapMode() == 0)
        if (LocationRecord* notes = FindNotesAt(offset, rect))
            return notes;
    const u16 verse = FindVerseAt(offset);
    return verse == kNoVerse ? nullptr : LocationRecord::Create(kLocationTappedVerse, verse, 0, nullptr, "");
}

// Joins the notes of the bookmarks and highlights covering the tap into one text. Null means that
// there is nothing to show, and ResolveTap then goes on to the verse.
LocationRecord* CVerseFormatter::FindNotesAt(u16 offset, const i16 rect[4])
{
    const VerseMapEntry* found = FindVerseEntryAt(offset);
    CReferencesDatabase* database = g_pFormatterHost ? g_pFormatterHost->GetReferencesDatabase() : nullptr;
    // Offsets ahead of blockEnd belong to the verse number or the marker block, not to the verse's
    // own text.
    if (!found || offset < found->blockEnd || !database)
        return nullptr;
    // The walk maps offsets through the verse map, which it leaves as it is.
    const VerseMapEntry entry = *found;
    BibleSource* main = g_pFormatterHost->GetMainBible();
    const u32 mainType = MainBibleType();
    MarkupWriter out;
    bool any = false;
    const u16 categories = database->GetCategoryCount();
    for (u16 c = 0; c < categories; ++c) {
        CBookmarkCategory* head = database->GetCategory(c);
        if (!head || !HighlightingOn(head->GetHeader()) || database->CheckCategoryBible(c, mainType, main) != 0)
            continue;
        // Continuation records only ever follow their head; a link back or to another head
        // ends the chain.
        for (u16 r = c; r != kNoCategory;) {
            CBookmarkCategory* record = database->GetCategory(r);
            if (!record)
                break;
            for (LocationRecord* item = record->NextItem(nullptr); item; item = record->NextItem(item)) {
                if (!CoversTap(item, entry, offset, this))
                    continue;
                char* note = GetLocationNote(item);
                if (note && note[0]) {
                    // The title is fetched only for an item that has a note, and is freed within
                    // this branch; the note is freed below it, since an empty one needs freeing
                    // too.
                    char* title = GetLocationTitle(item);
                    if (any)
                        out.Append("$\f");
                    out.Append("$B");
                    // The search for the NUL is bounded by the block's size, so text without one
                    // is not read past its end.
                    if (title)
                        out.Append(title, static_cast<u32>(strnlen(title, MemBlockSize(title))));
                    out.Append("$<$\f");
                    out.Append(note, static_cast<u32>(strnlen(note, MemBlockSize(note))));
                    MemBlockFree(title);
                    any = true;
                }
                MemBlockFree(note);
            }
            const u16 next = record->GetHeader().next;
            // Asking for a higher index makes r grow with every step, so a looped chain ends as
            // well: 2, then 5, then a link to 3 stops after record 5.
            CBookmarkCategory* following = next > r ? database->GetCategory(next) : nullptr;
            r = following && following->GetHeader().head != kNoCategory ? next : kNoCategory;
        }
    }
    if (!any)
        return nullptr;
    // Line feeds of the notes become paragraph breaks, which take one byte more each.
    MarkupWriter text;
    for (u32 i = 0; i < out.Size(); ++i) {
        if (out.Data()[i] == '\n')
            text.Append("$\f");
        else
            text.AppendByte(out.Data()[i]);
    }
    // The text is handed over as a C string, so its NUL is written here and counts in the size
    // checked next.
    text.AppendByte(0);
    // Text beyond 65503 bytes gives no record, and the tap then resolves to the verse instead of
    // to cut-off notes.
    if (text.Failed() || text.Size() > 0xFFFF - 32)
        return nullptr;
    return LocationRecord::Create(kTapBookmarkNotes, entry.verse, kHitRectSize, rect,
                                  reinterpret_cast<const char*>(text.Data()));
}
