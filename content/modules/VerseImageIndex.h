// The image module's verse-to-image index (tag 25): one sorted run of u16 values across the
// data records, each verse index followed by its image numbers stored as 50000 + number.
#pragma once

#include <vector>

#include "content/modules/EntryIndexSection.h"

class CVerseImageIndex : public CEntryIndexSection {
public:
    static constexpr std::uint16_t kTag = 25;
    static constexpr std::uint16_t kImageBase = 50000;

    using CEntryIndexSection::CEntryIndexSection;

    bool Load(std::uint16_t& record) override;

    // A new size-prefixed array of the verse's image numbers (byte count 0 for a verse
    // without images), or null when the verse is not stored.
    std::uint16_t* ImagesOfVerse(std::uint16_t verse);

private:
    std::uint16_t FirstValueOfRecord(std::uint16_t r);

    // The first value of each data record, 0xFFFF until read.
    std::vector<std::uint16_t> m_recordStarts;
};
