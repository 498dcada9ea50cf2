// The verse formatter's verse and reference-list tags: a verse read from the Bible module
// with its position mark, chapter heading, number, note mark and cross-reference markers,
// and a list of references expanded one reference at a time.
#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/formatters/FormatterHost.h"
#include "content/formatters/MarkupWriter.h"
#include "content/formatters/VerseFormatter.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/CrossReferenceModule.h"
#include "content/references/BookTableView.h"
#include "content/references/MarkupNumbers.h"
#include "content/references/PackedReference.h"
#include "content/references/ReferenceFormatter.h"
#include "content/references/Versification.h"

namespace {

// Expands verse and reference-list tags into display markup. ExpandReferenceList picks the first
// reference the Bible text holds, writes its position mark and title, and then one tag for each of
// its verses; ExpandVerse turns such a tag into the verse itself, and the tag's letter tells it
// which parts the list has already supplied. Both enter output positions in m_verseMap. The list
// also sets the expected verse count, which CountProgress uses to estimate the bytes still to
// come. Text from the module goes through CopyModuleText on its way to the output, so it cannot
// add tags reserved for the formatter.
constexpr u32 kTagSize = 6;
// Verse entries of a cross-reference module: four data bytes and the marker's position.
constexpr u32 kEntryDataSize = 4;
constexpr u32 kEntryPayloadSize = 6;
constexpr u32 kEntryItemSize = 4 + kEntryPayloadSize;

// A tag is six bytes: "$@", a letter and three more. One cut short by the end of the text does not
// count, so callers may read the letter at at + 2 without another bounds check.
bool IsTagAt(const u8* text, u32 length, u32 at)
{
    return at + kTagSize <= length && text[at] == '$' && text[at + 1] == '@';
}

// The tags only the formatter itself writes: their arguments are verse indexes, raw bytes or
// whole reference lists, which a module's text must not hand to the expansion.
bool IsFormatterOwnTag(u8 letter) { return std::strchr("AETVevRXr", letter) != nullptr && letter != 0; }

// Copies module text, keeping its codes whole and dropping the "$@" of any tag the
// formatter alone may write.
void CopyModuleText(MarkupWriter& out, const u8* text, u32 from, u32 to)
{
    u32 i = from;
    while (i < to) {
        // Just the two bytes "$@" are skipped; the letter and its arguments are then copied as
        // plain text, so "$@Tab" comes out as "Tab".
        if (text[i] == '$' && i + 1 < to && text[i + 1] == '@' && i + 2 < to && IsFormatterOwnTag(text[i + 2])) {
            i += 2;
            continue;
        }
        out.AppendByte(text[i++]);
    }
}

// Where a marker at a position of the text without its Strong's tags stands in the text.
// A position inside a code moves behind it, so that markers never split one.
u32 PlaceMarker(const u8* text, u32 length, u32 position)
{
    u32 at = 0, counted = 0;
    while (at < length) {
        // Strong's tags are passed before the position is tested and add nothing to the count, so
        // a marker due right after a word lands behind that word's tag. For position 2 in
        // "ab$@Z123cd" the result is 8, in front of the "c".
        if (IsTagAt(text, length, at) && text[at + 2] == 'Z') {
            at += kTagSize;
            continue;
        }
        if (counted >= position)
            break;
        // A whole tag or two-byte code is stepped over at once. If the position falls inside it,
        // counted jumps past the position and the next test stops behind the code.
        const u32 step = IsTagAt(text, length, at) ? kTagSize : text[at] == '$' && at + 1 < length ? 2 : 1;
        at += step;
        counted += step;
    }
    return at < length ? at : length;
}

// Owns the block of entries and frees it when it goes out of scope, which covers the early returns
// of its user. Pass it by pointer, as a copy would free the same block again.
struct CrossReferenceEntries {
    void* block = nullptr;
    u32 count = 0;
    CCrossReferenceModule* module = nullptr;
    ~CrossReferenceEntries() { MemBlockFree(block); }
    // Items are ten bytes long and the payload starts four bytes into each, so entry 1 has its
    // data at byte 14. The position follows the four data bytes, high byte first.
    const u8* Data(u32 i) const { return static_cast<const u8*>(block) + i * kEntryItemSize + 4; }
    u16 Position(u32 i) const { return static_cast<u16>(Data(i)[4] << 8 | Data(i)[5]); }
};

// The companion module takes precedence over the host's cross-reference module. On any failure
// count stays 0, which callers take as no markers.
void FindEntries(CCrossReferenceModule* companion, u16 verse, CrossReferenceEntries* out)
{
    out->module = companion ? companion : g_pFormatterHost ? g_pFormatterHost->GetCrossReferenceModule() : nullptr;
    if (!out->module)
        return;
    out->block = out->module->Verses().FindVerseEntries(verse);
    // Entries of another payload size carry no marker this formatter can place.
    const u32 size = out->block ? MemBlockSize(out->block) : 0;
    // A block of 30 bytes gives three entries, while one of 28 is dropped whole. Clearing the
    // pointer keeps the destructor from freeing the block a second time.
    if (size % kEntryItemSize != 0) {
        MemBlockFree(out->block);
        out->block = nullptr;
        return;
    }
    out->count = size / kEntryItemSize;
}

// The entry's position is left out of the marker, since the place where the marker is written
// already expresses it.
void AppendMarker(MarkupWriter& out, const u8* data, bool invisible)
{
    out.Append(invisible ? "$@X" : "$@R");
    out.Append(data, kEntryDataSize);
}

}  // namespace

void CVerseFormatter::CountProgress(u32 outputSize, u16* ioEstimate)
{
    // The verse is counted before the average is taken, so the first verse does not divide by
    // zero. With 10 verses expected, 4 expanded and 2000 bytes written, the estimate is 6 * 500 =
    // 3000.
    ++m_expandedVerses;
    m_expandedBytes = static_cast<u16>(m_expandedBytes + outputSize);
    if (!ioEstimate)
        return;
    if (m_expectedVerses <= m_expandedVerses)
        *ioEstimate = 0;
    else
        *ioEstimate = static_cast<u16>((m_expectedVerses - m_expandedVerses) * (m_expandedBytes / m_expandedVerses));
}

// The chapter's notes are read with its first marked verse, not once per verse.
bool CVerseFormatter::HasNote(const Versification& versification, u16 verse, u16 inChapter)
{
    u16 book = 0, chapter = 0, ignored = 0;
    versification.SplitVerseIndex(verse, &book, &chapter, &ignored);
    const u16 first = static_cast<u16>(verse - inChapter);
    const u16 count = versification.VersesInChapter(book, chapter);
    const u16 last = count > inChapter ? static_cast<u16>(first + count - 1) : verse;
    return m_notedVerses.Has(verse, first, last);
}

void* CVerseFormatter::ExpandVerse(u8 letter, const u8* tag, u16* ioEstimate, u16 textPos)
{
    const Versification* versification = g_pFormatterHost ? g_pFormatterHost->GetVersification() : nullptr;
    CBibleTextModule* module = TextModule();
    if (!versification || !module || !module->Text().IsPresent())
        return nullptr;
    const u16 verse = static_cast<u16>(tag[1] | tag[2] << 8);
    const SectionPosition position = versification->SectionOfVerse(verse);
    const TextAddress address = module->Text().VerseTextAddress({position.section, position.verseInSection});
    if (IsNoAddress(address))
        return nullptr;
    // A verse tagged 'e' is the first of a reference list, and ExpandReferenceList has already
    // entered it in the map and written its "$#" mark.
    if (letter != 'e')
        m_verseMap.Append({textPos, 0, 0, verse});

    BookTable bookTable = module->Text().BookTable();
    char* decompressed = module->Text().Decompress(address);
    const u8* text = reinterpret_cast<const u8*>(decompressed);
    // The length stops at the first zero byte or at the end of the block, whichever comes first. A
    // failed decompression counts as length 0 and takes the empty-verse path below.
    const u32 length = decompressed ? static_cast<u32>(strnlen(decompressed, MemBlockSize(decompressed))) : 0;
    const u16 inChapter = versification->VerseInChapter(verse);
    MarkupWriter out;
    // For 'v' the output ends with a tag for the following verse, so reading can go on from there.
    // After the last verse it wraps round to the first one of the book table.
    auto appendNextVerse = [&] {
        u16 next = versification->NextVerse(bookTable, verse);
        if (next == kNoVerse)
            next = versification->FirstVerse(bookTable);
        out.Append("$@v");
        out.AppendVerseLE(next);
    };
    // An empty verse still gets its position mark, and for 'v' the next tag, so continuous reading
    // does not stop at a gap. It is not counted as progress.
    if (length == 0) {
        MemBlockFree(decompressed);
        if (letter == 'e')
            return nullptr;
        out.Append("$#");
        out.AppendVerseBE(verse);
        if (letter == 'v')
            appendNextVerse();
        return out.Take();
    }

    CCrossReferenceModule* companion = Companion();
    CrossReferenceEntries entries;
    FindEntries(companion, verse, &entries);
    if (letter != 'e') {
        out.Append("$#");
        out.AppendVerseBE(verse);
    }
    u32 at = 0;
    // The chapter code is skipped for all letters, but a heading is written just for 'V' and 'v',
    // since verses from a list stand under the list's title.
    if (length >= 4 && std::memcmp(text, "$@C_", 4) == 0) {
        at = 4;
        if (letter == 'V' || letter == 'v') {
            u16 book, chapter, ignored;
            versification->SplitVerseIndex(verse, &book, &chapter, &ignored);
            if (letter == 'v')
                out.Append("$\f");
            out.Append("$c");
            if (book < kBookCount)
                out.AppendField(bookTable.FullName(book), booktable::kFullNameWidth);
            out.Append(" ");
            u8 label[8];
            u8* cursor = label;
            AppendChapterLabel(bookTable.TextVariant(), &cursor, book, chapter);
            out.Append(label, static_cast<u32>(cursor - label));
            out.Append("$\f");
        }
    }
    // Headings and the like stand before the verse number.
    while (IsTagAt(text, length, at) && text[at + 2] != 'F') {
        CopyModuleText(out, text, at, at + kTagSize);
        at += kTagSize;
    }
    out.Append("$n");
    out.AppendDecimal(inChapter + 1);
    const bool markNotes = g_pFormatterHost && g_pFormatterHost->GetDisplayPrefs().markUserNotes;
    if (letter == 'V' && markNotes && HasNote(*versification, verse, inChapter)) {
        // The position must be taken before the mark is appended, because out.Size() is then the
        // offset at which the mark begins.
        m_noteMarks.Append({static_cast<u16>(textPos + out.Size()), 3, verse});
        out.Append("$U*$<");
    }
    out.Append("\xa0$v");

    // Without a companion the markers stand together in front of the text and their positions go
    // unused. With one they are woven into the text below.
    if (entries.count && !companion) {
        out.Append("$@A");
        out.AppendVerseLE(verse);
        for (u32 i = 0; i < entries.count; ++i)
            AppendMarker(out, entries.Data(i), false);
    }
    out.Append("$@T");
    out.AppendVerseLE(verse);
    if (entries.count && companion) {
        const bool invisible = companion->Lists().LinkMode() == 1;
        for (u32 i = 0; i < entries.count; ++i) {
            const u32 place = PlaceMarker(text, length, entries.Position(i));
            // Text is copied forward only. If 40 bytes are already out and an entry asks for place
            // 25, its marker goes in at 40 and no text is repeated.
            if (place > at) {
                CopyModuleText(out, text, at, place);
                at = place;
            }
            AppendMarker(out, entries.Data(i), invisible);
        }
    }
    CopyModuleText(out, text, at, length);
    // text points into this block, so it can be freed only after the last copy.
    MemBlockFree(decompressed);
    out.Append("$\n");
    if (letter == 'v')
        appendNextVerse();
    const u32 size = out.Size();
    void* block = out.Take();
    if (block)
        CountProgress(size, ioEstimate);
    return block;
}

void* CVerseFormatter::ExpandReferenceList(const u8* tag, u16* outConsumed, u16 textPos)
{
    *outConsumed = 1;
    const Versification* versification = g_pFormatterHost ? g_pFormatterHost->GetVersification() : nullptr;
    const ReferenceFormatter* references = g_pFormatterHost ? g_pFormatterHost->GetReferenceFormatter() : nullptr;
    CBibleTextModule* module = TextModule();
    if (!versification || !references || !module || !module->Text().IsPresent())
        return nullptr;
    BookTable bookTable = module->Text().BookTable();
    const u8* cursor = tag + 1;
    // The first reference whose section the text has.
    while (true) {
        if (UnitKind(cursor) == kListEnd && ReadVerseIndex(cursor) == kNoVerse)
            return nullptr;
        // Skipped references are added to the consumed length too, so the count is right even when
        // no reference is found. It starts at 1 for the tag's letter.
        const u32 length = ReferenceLength(cursor);
        *outConsumed = static_cast<u16>(*outConsumed + length);
        const u16 first = ReadVerseIndex(cursor);
        const SectionPosition position = versification->SectionOfVerse(first);
        if (!IsNoAddress(module->Text().VerseTextAddress({position.section, position.verseInSection})))
            break;
        // A reference whose last unit is not kReferenceEnd is the final one, so there is nothing
        // left to try.
        if (UnitKind(cursor + length - kUnitSize) != kReferenceEnd)
            return nullptr;
        cursor += length;
    }
    const u8* reference = cursor;
    // ExpandReference and FormatReference both move the cursor they are given, so each gets its
    // own copy of the start.
    const u8* expandCursor = cursor;
    u16* verses = references->ExpandReference(&expandCursor);
    if (!verses)
        return nullptr;
    const u32 count = MemBlockSize(verses) / 2;
    const u16 first = ReadVerseIndex(reference);
    m_verseMap.Append({textPos, 0, 0, first});
    const u8* formatCursor = reference;
    char* title = references->FormatReference(bookTable, &formatCursor, true);
    MarkupWriter out;
    out.Append("$#");
    out.AppendVerseBE(first);
    out.Append("$c");
    if (title)
        out.Append(title, MemBlockSize(title));
    MemBlockFree(title);
    out.Append("$\f");
    for (u32 i = 0; i < count; ++i) {
        // Three verses become "$@e", "$@E", "$@E": the first leaves out the position mark, which
        // is written above.
        out.Append(i == 0 ? "$@e" : "$@E");
        out.AppendVerseLE(verses[i]);
    }
    MemBlockFree(verses);
    out.Append("$\f");
    // A cursor left by FormatReference means that more references follow. The "$@r" is written
    // without arguments, and outConsumed ends with the current reference.
    if (formatCursor)
        out.Append("$@r");
    // Progress restarts with this reference, so the average in CountProgress is not mixed with
    // verses of an earlier one.
    m_expectedVerses = static_cast<u16>(count);
    m_expandedVerses = m_expandedBytes = 0;
    return out.Take();
}
