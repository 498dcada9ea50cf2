#include "study/concordance/SearchRange.h"

#include <cstring>

#include "PAL/system/MemBlock.h"

SearchRange::~SearchRange() { MemBlockFree(m_bits); }

bool SearchRange::Load(u16) { return false; }

bool SearchRange::Save(u16) { return false; }

bool SearchRange::IsBookSelected(u16 book) const
{
    if (book >= kBitBytes * 8)
        return false;
    return !m_bits || (m_bits[book / 8] & (0x80 >> (book % 8))) != 0;
}

void SearchRange::SetBook(u16 book, bool on)
{
    if (book >= kBitBytes * 8)
        return;
    if (!m_bits) {
        m_bits = static_cast<u8*>(MemBlockNew(kBitBytes));
        if (!m_bits)
            return;
        std::memset(m_bits, 0xFF, kBitBytes);
    }
    u8 mask = static_cast<u8>(0x80 >> (book % 8));
    m_bits[book / 8] = static_cast<u8>(on ? m_bits[book / 8] | mask : m_bits[book / 8] & ~mask);
}
