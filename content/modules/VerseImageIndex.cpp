// Finding a verse's images: a bisection over the records by their first values, then a scan
// of the one record that holds the verse.
#include "content/modules/VerseImageIndex.h"

#include <cstring>

#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"

// Finds a verse's image numbers by bisecting the data records on their first values, which are
// read on demand and cached. Load must empty that cache, because FirstValueOfRecord rebuilds it
// only when its size differs from m_count.
bool CVerseImageIndex::Load(std::uint16_t& record)
{
    m_recordStarts.clear();
    return CEntryIndexSection::Load(record);
}

std::uint16_t CVerseImageIndex::FirstValueOfRecord(std::uint16_t r)
{
    if (m_recordStarts.size() != m_count)
        m_recordStarts.assign(m_count, 0xFFFF);
    // A record that cannot be read keeps 0xFFFF, which compares above any verse the search
    // accepts, and is tried again on the next call.
    if (m_recordStarts[r] == 0xFFFF) {
        RecordView view;
        if (CachedRecord(std::uint32_t(m_firstDataRecord) + r, &view) && view.size >= 2)
            m_recordStarts[r] = ReadBigEndian16(view.data);
    }
    return m_recordStarts[r];
}

std::uint16_t* CVerseImageIndex::ImagesOfVerse(std::uint16_t verse)
{
    if (!IsPresent() || verse >= kImageBase || m_count == 0)
        return nullptr;
    std::uint16_t lo = 0;
    std::uint16_t hi = static_cast<std::uint16_t>(m_count - 1);
    while (lo < hi) {
        // Rounding up is needed because lo = mid must make progress: with lo 0 and hi 1, rounding
        // down would repeat mid 0 forever.
        const std::uint16_t mid = static_cast<std::uint16_t>((lo + hi + 1u) / 2);
        const std::uint16_t value = FirstValueOfRecord(mid);
        if (value == verse) {
            lo = mid;
            break;
        }
        if (value < verse)
            lo = mid;
        else
            hi = static_cast<std::uint16_t>(mid - 1);
    }
    RecordView view;
    if (!CachedRecord(std::uint32_t(m_firstDataRecord) + lo, &view))
        return nullptr;
    const std::uint32_t n = view.size / 2;
    std::uint32_t i = 0;
    while (i < n && ReadBigEndian16(view.data + 2 * i) != verse)
        ++i;
    if (i == n)
        return nullptr;
    std::uint32_t images = 0;
    // Values from kImageBase up are images, so the next verse ends the run: 7, 50012, 50013, 9
    // gives verse 7 the images 12 and 13.
    while (i + 1 + images < n && ReadBigEndian16(view.data + 2 * (i + 1 + images)) >= kImageBase)
        ++images;
    auto* block = static_cast<std::uint16_t*>(MemBlockNew(2 * images));
    for (std::uint32_t k = 0; block && k < images; ++k)
        block[k] = static_cast<std::uint16_t>(ReadBigEndian16(view.data + 2 * (i + 1 + k)) - kImageBase);
    return block;
}
