// The verse formatter's tag dispatch and its small tags: module strings, headings and
// introductions, footnote and cross-reference markers, links and Strong's numbers.
#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/formatters/FormatterHost.h"
#include "content/formatters/MarkupWriter.h"
#include "content/formatters/VerseFormatter.h"
#include "content/modules/BibleTextModule.h"
#include "content/references/MarkupNumbers.h"
#include "content/references/StrongsNumber.h"

namespace {

// Bible types whose markers take forms of their own: every marker a star; numbered
// footnotes with starred cross references; lettered footnotes.
constexpr u32 kStarMarkerTypes[] = {0x4E455442};                   // NETB
constexpr u32 kNumberedFootnoteTypes[] = {0x4B4A5642, 0x4B4A4142};  // KJVB, KJAB
constexpr u32 kLetteredFootnoteTypes[] = {0x57454242, 0x574D4542};  // WEBB, WMEB

// Default is the bracketed number, which also serves types listed nowhere and a formatter without
// an open text module.
enum class MarkerForm { Star, Numbered, Lettered, Default };

template <std::size_t N>
bool Lists(const u32 (&types)[N], u32 type)
{
    for (u32 t : types)
        if (t == type)
            return true;
    return false;
}

// The lists are tried in this order, so a type entered in two of them takes the form of the first.
MarkerForm FormOfType(u32 type)
{
    if (Lists(kStarMarkerTypes, type))
        return MarkerForm::Star;
    if (Lists(kNumberedFootnoteTypes, type))
        return MarkerForm::Numbered;
    if (Lists(kLetteredFootnoteTypes, type))
        return MarkerForm::Lettered;
    return MarkerForm::Default;
}

// Three base-52 letters must stand before the text's end.
bool HasBase52Argument(const u8* tag) { return tag[1] && tag[2] && tag[3]; }

}  // namespace

// Dispatches on the tag's letter and returns a new block to insert, or null for none. The consumed
// count includes the letter: 3 with a two-byte verse, 4 with three base-52 letters, 5 with four
// raw bytes. It is mostly set before the expansion, so a tag that yields nothing is still skipped.
void* CVerseFormatter::ExpandTag(const u8* tag, u16* outConsumed, u16* ioEstimate, u16 textPos)
{
    if (!tag)
        return nullptr;
    // Lets the cases write the count even when the caller does not ask for it.
    u16 ignored = 0;
    u16* consumed = outConsumed ? outConsumed : &ignored;
    switch (tag[0]) {
    case 'A':
    case 'T':
        *consumed = 3;
        // These tags insert nothing; they mark where the marker block of a verse starts (A) and
        // ends (T).
        SetBlockBound(tag, textPos, tag[0] == 'A');
        return nullptr;
    case 'C': {
        *consumed = 4;
        CBibleTextModule* module = TextModule();
        const BibleTextHeader* header = module ? module->Text().BibleHeader() : nullptr;
        return header && HasBase52Argument(tag) ? ExpandModuleString(header->moduleStringBase, tag, "$c", "$\f")
                                                : nullptr;
    }
    case 'E':
    case 'V':
    case 'e':
    case 'v':
        *consumed = 3;
        return ExpandVerse(tag[0], tag, ioEstimate, textPos);
    case 'F':
    case 'G':
        *consumed = 4;
        return HasBase52Argument(tag) ? ExpandNumberedMarker(tag[0], tag, textPos) : nullptr;
    case 'I':
        *consumed = 4;
        return HasBase52Argument(tag) ? ExpandIntroduction(tag) : nullptr;
    case 'R':
        *consumed = 5;
        return ExpandReferenceMarker(tag, textPos);
    case 'S':
        *consumed = 4;
        return HasBase52Argument(tag) ? ExpandHeading(tag, textPos) : nullptr;
    case 'X':
        *consumed = 5;
        return ExpandLink(tag, textPos);
    case 'Y':
        *consumed = 4;
        return HasBase52Argument(tag) ? ExpandStrongsMark(tag, textPos) : nullptr;
    case 'Z':
        *consumed = 4;
        return HasBase52Argument(tag) ? ExpandStrongsWord(tag, textPos) : nullptr;
    case 'f':
        *consumed = 4;
        // The count of 4 stands if the label turns out to be unusable; ExpandLabelledFootnote
        // raises it when the label is taken.
        return HasBase52Argument(tag) ? ExpandLabelledFootnote(tag, consumed, textPos) : nullptr;
    case 'r':
        return ExpandReferenceList(tag, consumed, textPos);
    default:
        return nullptr;
    }
}

// The tag's base-52 number is an index counted from base, the first string of its kind in the
// module. The decompressed text is copied between before and after and then freed; the caller owns
// the returned block.
void* CVerseFormatter::ExpandModuleString(u16 base, const u8* tag, const char* before, const char* after)
{
    CBibleTextModule* module = TextModule();
    if (!module)
        return nullptr;
    char* text = module->Text().Decompress(module->Text().StringAddress(u32(base) + DecodeBase52(tag + 1)));
    if (!text)
        return nullptr;
    MarkupWriter out;
    out.Append(before);
    out.Append(text, static_cast<u32>(strnlen(text, MemBlockSize(text))));
    out.Append(after);
    MemBlockFree(text);
    return out.Take();
}

void* CVerseFormatter::ExpandHeading(const u8* tag, u16 textPos)
{
    CBibleTextModule* module = TextModule();
    const BibleTextHeader* header = module ? module->Text().BibleHeader() : nullptr;
    if (!header)
        return nullptr;
    // A heading starts a paragraph of its own unless one was just started.
    const bool afterBreak = textPos >= 2 && tag[-4] == '$' && tag[-3] == '\f';
    // The two bytes directly ahead of the letter are the "$@" that opens the tag, so a paragraph
    // break in front of it sits at -4 and -3. The textPos test keeps that look back from reaching
    // ahead of the text's start.
    void* block = ExpandModuleString(header->headingBase, tag, afterBreak ? "$S" : "$\f$S", "$<$\f");
    if (!block)
        return nullptr;
    // Note marks recorded ahead of the heading move with the text behind it.
    const int shift = int(MemBlockSize(block)) - 6;
    // With a block of 30 bytes the shift is 24: a mark at 200 moves to 224, and one at or before
    // textPos stays. Without this, taps on the later marks would miss.
    for (MarkerRecord& mark : m_noteMarks)
        if (mark.textPos > textPos)
            mark.textPos = static_cast<u16>(mark.textPos + shift);
    return block;
}

void* CVerseFormatter::ExpandIntroduction(const u8* tag)
{
    CBibleTextModule* module = TextModule();
    const BibleTextHeader* header = module ? module->Text().BibleHeader() : nullptr;
    if (!header)
        return nullptr;
    // The introduction is returned as decompressed, without markup around it, so this block itself
    // goes to the caller and is not freed here.
    char* text = module->Text().Decompress(
        module->Text().StringAddress(u32(header->introductionBase) + DecodeBase52(tag + 1)));
    if (!text)
        return nullptr;
    // The view's text ends with the introduction's NUL.
    MemBlockSetSize(text, static_cast<u32>(strnlen(text, MemBlockSize(text)) + 1));
    return text;
}

// Serves F (footnotes) and G (cross references), which count separately but are both recorded as
// footnote markers, so a tap on either resolves through m_footnoteMarkers.
void* CVerseFormatter::ExpandNumberedMarker(u8 letter, const u8* tag, u16 textPos)
{
    const bool footnote = letter == 'F';
    // Counted before the form is chosen, so numbers start at 1 and advance even when a star is
    // shown.
    const u16 k = footnote ? ++m_footnoteCounter : ++m_referenceCounter;
    CBibleTextModule* module = TextModule();
    const MarkerForm form = FormOfType(module ? module->GetTypeCode() : 0);
    MarkupWriter out;
    out.Append("$F");
    if (form == MarkerForm::Star || (form == MarkerForm::Numbered && !footnote)) {
        out.Append("*");
    } else if (footnote && form == MarkerForm::Lettered) {
        // Letters repeat after 26 markers: 1 gives a, 26 gives z and 27 gives a again.
        out.AppendByte(static_cast<u8>('a' + (k - 1) % 26));
    } else {
        out.Append(footnote ? "[" : "<");
        out.AppendDecimal(k);
        out.Append(footnote ? "]" : ">");
    }
    out.Append("$<");
    // Read before Take hands the buffer over. The third footnote, "$F[3]$<", is 7 bytes and is
    // recorded with length 5; at position 40 it answers taps from 40 to 45.
    const u16 size = static_cast<u16>(out.Size());
    void* block = out.Take();
    if (block)
        m_footnoteMarkers.Append({textPos, static_cast<u16>(size - 2), DecodeBase52(tag + 1)});
    return block;
}

void* CVerseFormatter::ExpandLabelledFootnote(const u8* tag, u16* outConsumed, u16 textPos)
{
    // The label runs to the first ']' behind the argument, within the text.
    const u8* label = tag + 4;
    u32 length = 0;
    // The limit keeps the sums with the length below within 16 bits.
    while (label[length] && label[length] != ']' && length < 0xFFFF - 8)
        ++length;
    // An unclosed label gives no marker. The consumed count then stays at 4, so the label's
    // characters remain in the text.
    if (label[length] != ']')
        return nullptr;
    // The closing bracket belongs to the label. For "[a]" the length is 3, the tag consumes 7
    // bytes and the marker is recorded with length 5.
    ++length;
    MarkupWriter out;
    out.Append("$F");
    out.Append(label, length);
    out.Append("$<");
    void* block = out.Take();
    if (!block)
        return nullptr;
    *outConsumed = static_cast<u16>(4 + length);
    m_footnoteMarkers.Append({textPos, static_cast<u16>(length + 2), DecodeBase52(tag + 1)});
    return block;
}

// The number shown is the count of recorded markers plus one, so it restarts when the records are
// cleared. The record keeps the tag's first two argument bytes, low byte first: 0x2C, 0x01 is 300.
void* CVerseFormatter::ExpandReferenceMarker(const u8* tag, u16 textPos)
{
    MarkupWriter out;
    out.Append("$R(");
    out.AppendDecimal(int(m_referenceMarkers.Count()) + 1);
    out.Append(")$<");
    const u16 size = static_cast<u16>(out.Size());
    void* block = out.Take();
    if (block)
        m_referenceMarkers.Append({textPos, static_cast<u16>(size - 2), static_cast<u16>(tag[1] | tag[2] << 8)});
    return block;
}

void* CVerseFormatter::ExpandLink(const u8* tag, u16 textPos)
{
    // The empty block inserts no text; it differs from null, which stands for a failed expansion.
    void* block = MemBlockNew(0);
    if (!block)
        return nullptr;
    u32 value;
    // Copied bytewise because the value can stand at an odd address in the markup.
    std::memcpy(&value, tag + 1, sizeof value);
    m_links.Append({textPos, 1, value});
    return block;
}

// Code 0 has no number to look up: it shows a star and is not recorded, so a tap on it falls
// through to the later targets.
void* CVerseFormatter::ExpandStrongsMark(const u8* tag, u16 textPos)
{
    const StrongsNumberCode code = DecodeBase52Wide(tag + 1);
    MarkupWriter out;
    out.Append("$M");
    if (code == 0) {
        out.Append(" * ");
    } else {
        u8 number[16];
        u8* cursor = number;
        AppendStrongsNumber(&cursor, code);
        out.Append(" (");
        out.Append(number, static_cast<u32>(cursor - number));
        out.Append(") ");
    }
    out.Append("$<");
    // The length leaves out the closing "$<" and one byte more, because the range is inclusive: a
    // number of 4 characters makes 12 bytes and length 9, which ends on the space behind the
    // bracket.
    const u16 size = static_cast<u16>(out.Size());
    void* block = out.Take();
    if (block && code != 0)
        m_strongsNumbers.Append({textPos, static_cast<u16>(size - 3), code});
    return block;
}

// Inserts both forms, the number in a Z run and an empty mark in a W run; the styles decide which
// one is seen.
void* CVerseFormatter::ExpandStrongsWord(const u8* tag, u16 textPos)
{
    const StrongsNumberCode code = DecodeBase52Wide(tag + 1);
    u8 number[16];
    u8* cursor = number;
    AppendStrongsNumber(&cursor, code);
    const u16 length = static_cast<u16>(cursor - number);
    MarkupWriter out;
    out.Append("$Z{");
    out.Append(number, length);
    out.Append("}$<$W{}$<");
    void* block = out.Take();
    if (!block)
        return nullptr;
    // The record must lie on the visible run. With a 4-character number, the Z record covers
    // offsets 0 to 6 of the block, and the W record starts at 10. The mode is read during
    // expansion, so text built under another mode keeps its old records.
    const u32 mode = g_pFormatterHost ? g_pFormatterHost->GetDisplayPrefs().strongsNumbers : kStrongsNumbers;
    if (mode == kStrongsNumbers)
        m_strongsNumbers.Append({textPos, static_cast<u16>(length + 2), code});
    else
        m_strongsNumbers.Append({static_cast<u16>(textPos + length + 6), 2, code});
    return block;
}

// Needs the verse's entry in the map already, so the verse tag has to be expanded ahead of its A
// and T tags; for a verse not in the map nothing happens.
void CVerseFormatter::SetBlockBound(const u8* tag, u16 textPos, bool start)
{
    const u16 verse = static_cast<u16>(tag[1] | tag[2] << 8);
    // The verse expanded last: a list may show a verse twice.
    for (u32 i = m_verseMap.Count(); i > 0; --i) {
        // A reference, so that the bound is written into the map itself and not into a copy.
        VerseMapEntry& entry = m_verseMap[i - 1];
        if (entry.verse != verse)
            continue;
        (start ? entry.blockStart : entry.blockEnd) = textPos;
        return;
    }
}
