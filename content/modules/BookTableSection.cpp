// Loading the concordance's book table and decoding verse lists: a 4-bit width, a gamma
// count, then gamma (or plain 16-bit) deltas, bits taken low bit first.
#include "content/modules/BookTableSection.h"

#include <cstring>

#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"

namespace {

// A bit cursor over one record; bytes past the record read as 0, and a cursor that passes
// the record's end marks the list as malformed.
class BitReader {
public:
    BitReader(const std::uint8_t* data, std::uint32_t size, std::uint32_t offset)
        : m_data(data), m_size(size), m_bit(std::uint64_t(offset) * 8)
    {
    }

    // A cursor standing exactly at the end is still valid, as a list may fill its record to the
    // last bit.
    bool Overran() const { return m_bit > std::uint64_t(m_size) * 8; }

    std::uint16_t ReadBits(std::uint32_t n)
    {
        const std::uint64_t byte = m_bit / 8;
        std::uint32_t window = 0;
        // Three bytes suffice for 16 bits at any bit offset, since 7 + 16 = 23.
        for (std::uint32_t i = 0; i < 3; ++i)
            window |= std::uint32_t(byte + i < m_size ? m_data[byte + i] : 0) << (8 * i);
        std::uint32_t value = window >> (m_bit % 8);
        if (n <= 16)
            value &= (1u << n) - 1;
        // The cursor moves by the full n even where the returned value is cut to 16 bits.
        m_bit += n;
        return static_cast<std::uint16_t>(value);
    }

    // Each leading 1 bit widens the number by step bits, a 0 bit ends the prefix, and the value
    // follows. With step 2, the bits 1, 0 and then 1, 0, 1, 0 read as a 4-bit value of 5, low bit
    // first.
    std::uint16_t ReadGamma(std::uint32_t step)
    {
        std::uint32_t n = step;
        // Past the record Bit returns false, so a run of 1 bits cannot keep the loop going beyond
        // the end.
        while (!Overran() && Bit()) {
            n += step;
            ++m_bit;
        }
        ++m_bit;
        return ReadBits(n);
    }

private:
    bool Bit() const { return m_bit / 8 < m_size && (m_data[m_bit / 8] >> (m_bit % 8) & 1); }

    const std::uint8_t* m_data;
    std::uint32_t m_size;
    std::uint64_t m_bit;
};

}  // namespace

std::uint16_t* DecodeVerseListBytes(const std::uint8_t* record, std::uint32_t size, std::uint32_t offset)
{
    if (offset >= size)
        return nullptr;
    BitReader reader(record, size, offset);
    const std::uint16_t width = reader.ReadBits(4);
    const std::uint16_t count = reader.ReadGamma(2);
    if (reader.Overran())
        return nullptr;
    // The full size: a 16-bit byte count would overflow at 32768 verses.
    auto* verses = static_cast<std::uint16_t*>(MemBlockNew(2u * count));
    if (!verses)
        return nullptr;
    // Deltas are stored less one, and starting from 0xFFFF makes the first verse equal its delta
    // by wrapping. Deltas 4, 0, 2 give verses 4, 5, 8.
    std::uint16_t previous = 0xFFFF;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint16_t delta = width ? reader.ReadGamma(width) : reader.ReadBits(16);
        // Checked after each read, so a list that runs out of data is dropped whole and no partly
        // filled array reaches the caller.
        if (reader.Overran()) {
            MemBlockFree(verses);
            return nullptr;
        }
        previous = static_cast<std::uint16_t>(previous + delta + 1);
        std::memcpy(verses + i, &previous, sizeof previous);
    }
    return verses;
}

bool CBookTableSection::Load(std::uint16_t& record)
{
    std::uint8_t raw[kHeaderSize];
    if (!CopyHeaderRecord(record, raw, kHeaderSize))
        return false;
    m_headerCopy.section = ReadSectionHeader(raw);
    std::memcpy(m_headerCopy.bookTable, raw + kSectionHeaderSize, sizeof m_headerCopy.bookTable);
    for (std::uint32_t i = 0; i < 5; ++i) {
        const std::uint16_t word = ReadBigEndian16(raw + kSectionHeaderSize + 2 * i);
        std::memcpy(m_headerCopy.bookTable + 2 * i, &word, sizeof word);
    }
    if (m_headerCopy.section.size != kHeaderSize)
        return false;
    // The header pointer is set once the size has been checked, and record moves on only then.
    m_header = &m_headerCopy;
    m_firstDataRecord = static_cast<std::uint16_t>(record + 1);
    record = static_cast<std::uint16_t>(record + m_headerCopy.section.count + 1);
    return true;
}

void CBookTableSection::Clear()
{
    m_header = nullptr;
    m_firstDataRecord = 0;
}

// The cached record is needed just for the decoding; the result is a separate block that the
// caller must free.
std::uint16_t* CBookTableSection::DecodeVerseList(const TextAddress& address) const
{
    RecordView view;
    if (!IsPresent() || !CachedRecord(address.record, &view))
        return nullptr;
    return DecodeVerseListBytes(view.data, view.size, address.offset);
}
