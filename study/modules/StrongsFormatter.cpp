// The Strong's popup's article list, tags, styles and links.
#include "study/modules/StrongsFormatter.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/formatters/MarkupWriter.h"
#include "content/modules/StrongsLexiconModule.h"
#include "content/references/LocationRecord.h"
#include "study/modules/StrongsLexiconManager.h"
#include "study/modules/StrongsStyles.h"
#include "study/modules/StudyTags.h"

namespace {

constexpr u16 kLexiconSheet = 2;
constexpr u16 kLocationStrongsLink = 8;
// A key is the low 24 bits of a code, the three bytes FindArticle looks up.
constexpr u32 kKeyMask = 0xFFFFFF;

// The lexicon's entry of a code's key, big-endian in three bytes as the key table keeps it.
bool FindArticle(const CStrongsLexiconModule& lexicon, u32 code, KeyTableEntry* entry)
{
    // Code 0x010203 becomes the bytes 01 02 03, whatever the byte order of the machine.
    const u8 key[3] = {static_cast<u8>(code >> 16), static_cast<u8>(code >> 8), static_cast<u8>(code)};
    return lexicon.FindKey(key, sizeof key, entry);
}

// Writes three digits, the highest first, with a to z for 0 to 25 and A to Z for 26 to 51: 5000 is
// 1, 44, 8 and gives "bSi". Three digits hold values up to 140607.
void AppendBase52(MarkupWriter& out, u32 value)
{
    u8 digits[3];
    for (int i = 2; i >= 0; --i) {
        const u32 digit = value % 52;
        digits[i] = static_cast<u8>(digit < 26 ? 'a' + digit : 'A' + digit - 26);
        value /= 52;
    }
    out.Append(digits, sizeof digits);
}

}  // namespace

void* FindStrongsArticles(CStrongsFormatter& formatter, u32 code)
{
    if (!formatter.GetSource())
        return nullptr;
    const CStrongsLexiconModule& lexicon = *formatter.GetSource()->Module();
    KeyTableEntry entry{};
    u32 found[4];
    u32 count = 0;
    if (FindArticle(lexicon, code, &entry)) {
        // Codes run in steps of five: a multiple of 5 is a plain number and the four after it are
        // its lettered forms. If 5000 is missing, 5001 to 5004 are tried and those that exist are
        // listed, hence room for four; if 5003 is missing, 5000 is tried.
        found[count++] = code;
    } else if (code % 5 == 0) {
        for (u32 suffix = 1; suffix <= 4; ++suffix)
            if (FindArticle(lexicon, code + suffix, &entry))
                found[count++] = code + suffix;
    } else if (FindArticle(lexicon, code - code % 5, &entry)) {
        found[count++] = code - code % 5;
    }
    if (count == 0)
        return nullptr;
    MarkupWriter out;
    for (u32 i = 0; i < count; ++i) {
        out.Append("$@A");
        // Digits rather than raw key bytes: a key byte may be 0, which would end the text.
        AppendBase52(out, found[i] & kKeyMask);
        // Two articles give "$@A", three digits, "$" and a form feed, then "$@A", three digits,
        // "$" and the NUL.
        out.Append(i + 1 < count ? "$\f" : "$");
        if (i + 1 == count)
            out.AppendByte(0);
    }
    return out.Take();
}

void* CStrongsFormatter::ExpandArticle(const u8* tag, u16* outConsumed)
{
    u32 code = 0;
    // The tag is the letter A and the three digits written by AppendBase52, which makes the four
    // bytes reported as consumed, even when the article is not found.
    if (!m_manager || !ReadTagNumber(tag, &code))
        return nullptr;
    *outConsumed = 4;
    CStrongsLexiconModule& lexicon = *m_manager->Module();
    KeyTableEntry entry{};
    if (!FindArticle(lexicon, code & kKeyMask, &entry))
        return nullptr;
    const TextAddress address = lexicon.EntryTextAddress(entry.entry);
    // An entry can be in the key table without having a text; it expands to nothing.
    if (IsNoAddress(address))
        return nullptr;
    char* text = lexicon.Text().Decompress(address);
    // The text view splices the block in whole: its NUL would end the popup's text there.
    if (text)
        MemBlockSetSize(text, static_cast<u32>(strnlen(text, MemBlockSize(text))));
    return text;
}

void* CStrongsFormatter::ExpandTag(const u8* tag, u16* outConsumed, u16*, u16 textPos)
{
    if (!tag || !outConsumed)
        return nullptr;
    if (tag[0] == 'A')
        return ExpandArticle(tag, outConsumed);
    u32 code = 0;
    u16 length = 0;
    void* out = ExpandStrongsTextTag(tag, outConsumed, &code, &length);
    // Only a reference that did expand becomes a link. At position 100 with a reported length of 4
    // it is stored as 100, 5 and the code, for LinkAt to search. Links pile up until ClearLinks,
    // so positions from an earlier text would otherwise still match.
    if (out && tag[0] == 'R')
        m_links.Append({textPos, static_cast<u16>(length + 1), code});
    return out;
}

const u8* CStrongsFormatter::StyleForLetter(u8 letter, u16* outFontClass, u16)
{
    // These values stand when the letter is not in the table, and inTable passes that fact on.
    u16 entry = 0, fontClass = 1;
    const bool inTable = StrongsLetterStyle(letter, &entry, &fontClass);
    CStrongsLexiconModule* lexicon = m_manager ? m_manager->Module() : nullptr;
    // The header is null unless a manager, its module and the module's database are all there, so
    // styling can be asked for before a lexicon is open.
    const TextSectionHeader* header = lexicon && lexicon->Database() ? lexicon->Text().Header() : nullptr;
    return LoadLetterStyle(m_currentStyle, kLexiconSheet, entry, inTable, fontClass, outFontClass, header);
}

LocationRecord* CStrongsFormatter::LinkAt(CTextView* view, u32* point)
{
    u16 offset = 0;
    i16 rect[4] = {};
    if (!TappedText(view, point, &offset, rect))
        return nullptr;
    const TextLinkRange* link = FindCovering(m_links, offset);
    // The code itself travels in the location as its data. A tap on text outside every stored
    // range gives null.
    return link ? LocationRecord::Create(kLocationStrongsLink, 0, sizeof link->code, &link->code, "") : nullptr;
}
