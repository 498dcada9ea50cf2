// Tag expansion: the formatter's markup spliced into the text in place of a tag, the
// text kept within its byte limit and ended with a mark where an expansion would pass it.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "PAL/system/MemBlock.h"
#include "PAL/textview/TextFormatter.h"
#include "PAL/textview/TextView.h"

namespace {

// A paragraph break, three dots, the end.
constexpr u8 kEndMark[] = {'$', 0x0C, '.', '.', '.', '$', 0};

}  // namespace

void CTextView::EndTextAt(u32 offset)
{
    // Near the limit the dots are shortened so that the text never passes it.
    const u32 room = kTextViewMaxBytes - offset;
    u32 markSize = sizeof kEndMark;
    u8 mark[sizeof kEndMark];
    std::memcpy(mark, kEndMark, sizeof mark);
    if (room < markSize) {
        // Room 1 or 2: the end alone; 3 to 6: a paragraph break, fewer dots, the end.
        markSize = 0;
        if (room >= 3) {
            mark[markSize++] = '$';
            mark[markSize++] = 0x0C;
            for (u32 i = 3; i < room; ++i)
                mark[markSize++] = '.';
        }
        mark[markSize++] = 0;
    }
    // Always a new block: the old one may be shorter than the cut text with its mark.
    u8* cut = static_cast<u8*>(MemBlockNew(offset + markSize));
    if (!cut) {
        m_text[offset] = 0;
        return;
    }
    std::memcpy(cut, m_text, offset);
    std::memcpy(cut + offset, mark, markSize);
    MemBlockFree(m_text);
    m_text = cut;
    m_textCapacity = offset + markSize;
}

bool CTextView::ExpandTagAt(u32 tagOffset, u32 letterOffset)
{
    const u32 count = TextCount();
    // A tag cut by the end of the text (only the closing NUL behind it) has nothing for the
    // formatter to read.
    if (letterOffset >= count || (letterOffset + 1 == count && m_text[letterOffset] == 0)) {
        m_text[tagOffset] = 0;
        return false;
    }
    u16 consumed = 0;
    u8* block = static_cast<u8*>(
        m_formatter->ExpandTag(m_text + letterOffset, &consumed, &m_sizeEstimate, static_cast<u16>(tagOffset)));
    const std::uint64_t n = block ? MemBlockSize(block) : 0;
    // The formatter's count is not trusted past the text: the block's closing NUL stays.
    u32 available = count - letterOffset;
    if (available > 0 && m_text[count - 1] == 0)
        --available;
    if (consumed > available)
        consumed = static_cast<u16>(available);
    const u32 removed = consumed + 2u;
    const std::uint64_t total = static_cast<std::uint64_t>(count) - removed + n;
    if (total > kTextViewMaxBytes) {
        MemBlockFree(block);
        EndTextAt(tagOffset);
        return false;
    }
    const u32 tail = count - tagOffset - removed;
    if (total <= m_textCapacity) {
        // In place: a text that grows tag by tag is not copied whole for every tag.
        std::memmove(m_text + tagOffset + n, m_text + tagOffset + removed, tail);
        if (n)
            std::memcpy(m_text + tagOffset, block, n);
        MemBlockSetSize(m_text, static_cast<u32>(total));
    } else {
        // Room for as much again, so that the copies of a growing text add up to a few times its size.
        const u32 capacity = static_cast<u32>(std::min<std::uint64_t>(2 * total, kTextViewMaxBytes));
        u8* grown = static_cast<u8*>(MemBlockNew(capacity));
        if (!grown) {
            // Without memory the text ends at the tag rather than expanding it again and again.
            MemBlockFree(block);
            m_text[tagOffset] = 0;
            return false;
        }
        std::memcpy(grown, m_text, tagOffset);
        if (n)
            std::memcpy(grown + tagOffset, block, n);
        std::memcpy(grown + tagOffset + n, m_text + tagOffset + removed, tail);
        MemBlockSetSize(grown, static_cast<u32>(total));
        MemBlockFree(m_text);
        m_text = grown;
        m_textCapacity = capacity;
    }
    MemBlockFree(block);
    return true;
}
