// Conversion of the stored text section header.
#include "content/modules/TextSectionHeader.h"

#include "PAL/data/BigEndian.h"

void ConvertTextHeader(const std::uint8_t* raw, TextSectionHeader* out)
{
    std::uint16_t* words = &out->size;
    for (int i = 0; i < 13; ++i)
        words[i] = ReadBigEndian16(raw + 2 * i);
}
