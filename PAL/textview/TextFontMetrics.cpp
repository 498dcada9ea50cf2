// The text view's per-pass cache of font metrics and word widths by selected font: a font
// table of a few entries and an open-addressed table of words whose bytes it keeps.
#include "PAL/textview/TextFontMetrics.h"

#include <cstring>

#include "PAL/drawing/UiServices.h"
#include "PAL/system/MemBlock.h"

namespace {

constexpr u32 kWordSlots = 2048;  // a power of two
constexpr u32 kWordBytes = 16384;
constexpr u16 kLongestCachedWord = 48;
// A word looks at no more than this many neighbouring slots; one that finds no room there is
// simply measured each time.
constexpr u32 kProbeLimit = 8;

bool SameSpec(const FontSpec& a, const FontSpec& b)
{
    return a.family == b.family && a.variant == b.variant && a.sizeIndex == b.sizeIndex && a.style == b.style;
}

}  // namespace

// A slot counts only while its generation equals the cache's current one, so the slots need no
// clearing between passes. The words' bytes lie one after another in a shared pool.
struct TextFontMetrics::WordTable {
    struct Slot {
        u32 generation;
        u32 hash;
        u16 offset;  // into bytes
        u16 length;
        i32 width;
    };
    Slot slots[kWordSlots];
    u8 bytes[kWordBytes];
    // Bytes taken from the front of the pool, and so the offset of the next word stored.
    u32 used;
};

TextFontMetrics::~TextFontMetrics() { MemBlockFree(m_words); }

// Raising the generation makes every stored word stale at once, which is also why the byte pool
// can be refilled from its start.
void TextFontMetrics::Forget()
{
    m_fontCount = 0;
    m_selected = kNoFont;
    if (++m_generation == 0) {
        // Generation 0 is that of an empty slot: after a wrap every slot is emptied.
        if (m_words)
            std::memset(m_words->slots, 0, sizeof m_words->slots);
        m_generation = 1;
    }
    if (m_words)
        m_words->used = 0;
}

void TextFontMetrics::Selected(const FontSpec& spec)
{
    for (u32 i = 0; i < m_fontCount; ++i) {
        if (SameSpec(m_fonts[i].spec, spec)) {
            m_selected = i;
            return;
        }
    }
    // A full table still answers, by measuring every time; the fonts of a text are few.
    if (m_fontCount == kFontCapacity) {
        m_selected = kNoFont;
        return;
    }
    // Entered unmeasured: Current reads the metrics only when they are first asked for.
    m_fonts[m_fontCount] = FontEntry{spec, {}, false};
    m_selected = m_fontCount++;
}

bool TextFontMetrics::IsSelected(const FontSpec& spec) const
{
    return m_selected != kNoFont && SameSpec(m_fonts[m_selected].spec, spec);
}

// The overhang is half a space plus one and the quarter half of that: a space of 6 gives 4 and 2.
// With no font entry selected, the result is returned but not kept.
TextFontMetrics::Metrics TextFontMetrics::Current(CUiServices* ui)
{
    if (!ui)
        return Metrics{};
    if (m_selected != kNoFont && m_fonts[m_selected].measured)
        return m_fonts[m_selected].metrics;
    Metrics m{};
    m.spaceWidth = ui->FontCharWidth(' ');
    m.overhang = static_cast<i16>(m.spaceWidth / 2 + 1);
    m.quarter = static_cast<i16>(m.overhang / 2);
    m.lineHeight = ui->LineHeight();
    if (m_selected != kNoFont)
        m_fonts[m_selected] = FontEntry{m_fonts[m_selected].spec, m, true};
    return m;
}

i32 TextFontMetrics::CharsWidth(CUiServices* ui, const u8* text, u16 length)
{
    if (!ui)
        return 0;
    const auto measure = [&] { return ui->FontCharsWidth(reinterpret_cast<const char*>(text), static_cast<i16>(length)); };
    // Without a table index for the font, a width could not be told apart from the same word's in
    // another font.
    if (m_selected == kNoFont || length == 0 || length > kLongestCachedWord)
        return measure();
    // FNV-1a over the font's place in the table and the bytes.
    u32 hash = 2166136261u ^ m_selected;
    hash *= 16777619u;
    for (u16 i = 0; i < length; ++i) {
        hash ^= text[i];
        hash *= 16777619u;
    }
    i32 width = 0;
    if (FindWord(hash, text, length, &width))
        return width;
    width = measure();
    StoreWord(hash, text, length, width);
    return width;
}

bool TextFontMetrics::FindWord(u32 hash, const u8* text, u16 length, i32* width) const
{
    if (!m_words)
        return false;
    for (u32 probe = 0; probe < kProbeLimit; ++probe) {
        const WordTable::Slot& slot = m_words->slots[(hash + probe) & (kWordSlots - 1)];
        // StoreWord takes the first stale slot on this path and nothing is removed within a pass,
        // so the word cannot lie further on.
        if (slot.generation != m_generation)
            return false;
        if (slot.hash == hash && slot.length == length && std::memcmp(m_words->bytes + slot.offset, text, length) == 0) {
            *width = slot.width;
            return true;
        }
    }
    return false;
}

// Storing is best effort: without memory, pool space or a stale slot within the probe limit the
// word is left out, and CharsWidth still returns the measured width.
void TextFontMetrics::StoreWord(u32 hash, const u8* text, u16 length, i32 width)
{
    if (!m_words) {
        m_words = static_cast<WordTable*>(MemBlockNew(sizeof(WordTable)));
        if (!m_words)
            return;
    }
    if (m_words->used + length > kWordBytes)
        return;
    for (u32 probe = 0; probe < kProbeLimit; ++probe) {
        WordTable::Slot& slot = m_words->slots[(hash + probe) & (kWordSlots - 1)];
        if (slot.generation == m_generation)
            continue;
        // The bytes are copied because the text block they come from may be reallocated during a
        // layout.
        std::memcpy(m_words->bytes + m_words->used, text, length);
        slot = WordTable::Slot{m_generation, hash, static_cast<u16>(m_words->used), length, width};
        m_words->used += length;
        return;
    }
}
