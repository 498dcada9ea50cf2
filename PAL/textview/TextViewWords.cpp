// Word extraction of the text view: the words of the text's word runs from a tapped
// offset on, split at punctuation, for dictionary and concordance lookups.
#include <cstring>

#include "PAL/system/MemBlock.h"
#include "PAL/textview/MarkupToken.h"
#include "PAL/textview/TextView.h"

namespace {

constexpr u8 kWordDelimiters[34] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x0E, 0x0F, 0x10, 0x2C,
                                    0x2E, 0x21, 0x3F, 0x3B, 0x2A, 0x28, 0x29, 0x3C, 0x3E, 0x91, 0x92, 0x22,
                                    0xB7, 0xB6, 0xB5, 0x7E, 0xA0, 0x3A, 0xBF, 0xA1, 0x2F, 0x5C};
// The result block starts with three 16-bit values: its size, the language and the word count. The
// text follows at offset 6.
constexpr u32 kWordHeader = 6;

bool IsDelimiter(u8 c) { return std::memchr(kWordDelimiters, c, sizeof kWordDelimiters) != nullptr; }

// The words collected so far, in a block grown by 128 bytes at a time.
class WordBuffer {
public:
    WordBuffer() : m_block(static_cast<u8*>(MemBlockNew(134))), m_capacity(134) {}
    ~WordBuffer() { MemBlockFree(m_block); }
    WordBuffer(const WordBuffer&) = delete;
    WordBuffer& operator=(const WordBuffer&) = delete;

    bool Ok() const { return m_block != nullptr; }
    // Keeps at least one byte free after the data. With 130 bytes used and 10 to add, 141 exceeds
    // 134, so the block grows once to 262. If growing fails, the old block and its contents stay,
    // and the destructor frees it.
    bool Add(const u8* bytes, u32 n)
    {
        while (m_used + n + 1 > m_capacity) {
            u8* grown = static_cast<u8*>(MemBlockNew(m_capacity + 128));
            if (!grown)
                return false;
            std::memcpy(grown, m_block, m_used);
            MemBlockFree(m_block);
            m_block = grown;
            m_capacity += 128;
        }
        std::memcpy(m_block + m_used, bytes, n);
        m_used += n;
        return true;
    }
    bool AddSpace() { return Add(reinterpret_cast<const u8*>(" "), 1); }
    const u8* Bytes() const { return m_block; }
    u32 Used() const { return m_used; }

private:
    u8* m_block;
    u32 m_capacity;
    u32 m_used = 0;
};

}  // namespace

// Collects up to maxWords words from the tapped one on, and hands the caller a new block in out.
// On false, out is null. Only text that has been laid out can be tapped, because the lines supply
// the style to start from.
bool CTextView::ExtractWordAt(u16 offset, u16 maxWords, u8** out)
{
    *out = nullptr;
    if (!m_text || m_lines.Count() == 0)
        return false;
    const TextLine& lastLine = m_lines[m_lines.Count() - 1];
    const u32 laidOut = lastLine.offset + lastLine.length;
    u32 at = offset;
    while (at < laidOut && m_text[at] == 0xA0)
        ++at;
    if (at >= laidOut)
        return false;
    auto breaks = [](u8 c) { return c == 0x0C || c == 0x0A || c == 0xA0 || c == ' '; };
    // Walks back over the raw bytes to the start of the tapped word, so a tap in its middle yields
    // the whole word.
    u32 start = at;
    while (start > 0 && !breaks(m_text[start - 1]))
        --start;

    // The style in force at the word: from its line's start, style letters applied.
    u32 lineIndex = 0;
    // A line's end is exclusive: with lines at 0 and 40, the first 40 long, start 40 belongs to
    // the second.
    while (lineIndex + 1 < m_lines.Count() && m_lines[lineIndex].offset + m_lines[lineIndex].length <= start)
        ++lineIndex;
    TextRunStyle state = m_runs[m_lines[lineIndex].run];
    const u8* end = m_text + TextCount();
    auto skipGaps = [&](u32 pos) {
        while (pos < TextCount() && (m_text[pos] == ' ' || m_text[pos] == 0xA0))
            ++pos;
        return pos;
    };
    u32 pos = skipGaps(m_lines[lineIndex].offset);
    // Replays the markup from the line start. It stops at the token that reaches past the word's
    // start, with pos still on it, so that the main loop reads that token again. A style letter is
    // applied even when it ends past the start, because it governs the word itself.
    while (pos <= start) {
        MarkupToken t;
        const u32 next = static_cast<u32>(TokenizeMarkup(m_text + pos, end, &t) - m_text);
        if (t.kind == kMarkupEnd || (next > start && t.kind != kMarkupStyleLetter))
            break;
        if (t.kind == kMarkupStyleLetter)
            ApplyStyleLetter(&state, t.letter, static_cast<u16>(next), nullptr);
        pos = skipGaps(next);
    }
    const u16 language = state.language;

    WordBuffer words;
    if (!words.Ok())
        return false;
    u32 count = 0;
    // pending is a space owed before the next text. It is written only when more text comes.
    bool pending = false, done = false;
    while (!done) {
        MarkupToken t;
        const u32 next = static_cast<u32>(TokenizeMarkup(m_text + pos, end, &t) - m_text);
        const bool spaceFollows = next < TextCount() && m_text[next] == ' ';
        switch (t.kind) {
        case kMarkupEnd:
            done = true;
            break;
        case kMarkupStyleLetter: {
            const u16 previousLanguage = state.language;
            ApplyStyleLetter(&state, t.letter, static_cast<u16>(next), nullptr);
            // Another language than the first word's ends the collection, since the block names
            // only one. This counts only in word runs.
            if ((state.runFlags & 1) && state.language != previousLanguage && state.language != language)
                done = true;
            pending = pending || spaceFollows;
            break;
        }
        case kMarkupText: {
            if (state.hidden)
                break;
            // Bit 0 of the run flags marks a word run. Other text is skipped, but if it reaches
            // past the tapped offset before a word was found, there is nothing to look up.
            if (!(state.runFlags & 1)) {
                if (at < next && count == 0)
                    return false;
                break;
            }
            if (pending && !words.AddSpace())
                return false;
            u32 i = 0;
            // Each round passes delimiters, then takes one word. A token of word, delimiter, word
            // is stored as two words with a space between and counts as two.
            for (;;) {
                bool passed = false;
                while (i < t.length && IsDelimiter(t.text[i])) {
                    ++i;
                    passed = true;
                }
                u32 j = i;
                while (j < t.length && !IsDelimiter(t.text[j]))
                    ++j;
                if (j == i) {
                    // The token is used up. Delimiters at its end leave a space owed to the next
                    // token; otherwise the debt paid above is cleared.
                    pending = passed;
                    break;
                }
                if ((passed && !words.AddSpace()) || !words.Add(t.text + i, j - i))
                    return false;
                i = j;
                if (++count == maxWords)
                    break;
            }
            if (count == maxWords)
                done = true;
            pending = pending || spaceFollows;
            break;
        }
        case kMarkupParagraphBreak:
        case kMarkupLineBreak:
            pending = true;
            break;
        default:
            break;
        }
        pos = next;
    }

    // Spaces collapsed: none leading, none doubled, no trailing one.
    const u8* raw = words.Bytes();
    u32 length = 0;
    // Collapsing can only shorten the text, so the bytes used plus header and terminator are
    // enough.
    u8* block = static_cast<u8*>(MemBlockNew(words.Used() + kWordHeader + 1));
    if (!block)
        return false;
    for (u32 i = 0; i < words.Used(); ++i) {
        // A space is dropped at the start or after another space: " cat  dog " becomes "cat dog",
        // length 7.
        if (raw[i] == ' ' && (length == 0 || block[kWordHeader + length - 1] == ' '))
            continue;
        block[kWordHeader + length++] = raw[i];
    }
    if (length > 0 && block[kWordHeader + length - 1] == ' ')
        --length;
    block[kWordHeader + length] = 0;
    // Six header bytes and the terminator: length 7 gives size 14. If the text ended before a word
    // came, the result is still true, with an empty string and a count of 0.
    const u16 size = static_cast<u16>(length + 7);
    const u16 wordCount = static_cast<u16>(count);
    std::memcpy(block, &size, 2);
    std::memcpy(block + 2, &language, 2);
    std::memcpy(block + 4, &wordCount, 2);
    MemBlockSetSize(block, size);
    *out = block;
    return true;
}
