// The record layout of a compressed text section.
#include "tools/mkmodule/TextSectionWriter.h"

#include "PAL/data/BigEndian.h"

// Strings stay whole and keep their order: a record is closed when the next string and its NUL
// would pass stringRecordSize, so a string longer than that gets a record to itself.
// plan.stringsPerEntry must not be 0, since it divides here.
bool LayOutTextSection(const CompressedText& text, const TextSectionPlan& plan, TextSectionLayout* out)
{
    const std::uint32_t n = plan.stringsPerEntry;
    const std::uint32_t entries = static_cast<std::uint32_t>((text.stored.size() + n - 1) / n);
    // With 4 strings per entry, 10 strings need (10 + 3) / 4 = 3 entries, hence one index record.
    const std::uint32_t indexRecords = (entries + 1023) / 1024;
    out->tables = {text.tokenBlob, text.tokenTable, text.pairBlob, text.pairTable};
    out->index.assign(indexRecords, {});
    out->strings.clear();

    // The 5 skips the header record and the four tables, so with header record 0, one index record
    // and no extras the strings start at record 6.
    std::uint32_t record = plan.headerRecord + 5u + indexRecords + plan.extraRecords;
    ByteString current;
    for (std::size_t i = 0; i < text.stored.size(); ++i) {
        const ByteString& s = text.stored[i];
        if (!current.empty() && current.size() + s.size() + 1 > plan.stringRecordSize) {
            out->strings.push_back(std::move(current));
            current.clear();
            ++record;
        }
        // Checked before the casts below, which would otherwise cut the address to 16 bits.
        if (record > 0xFFFF || current.size() > 0xFFFF)
            return false;
        if (i % n == 0) {
            std::uint8_t address[4];
            WriteBigEndian16(address, static_cast<std::uint16_t>(record));
            WriteBigEndian16(address + 2, static_cast<std::uint16_t>(current.size()));
            ByteString& indexRecord = out->index[(i / n) / 1024];
            indexRecord.insert(indexRecord.end(), address, address + 4);
        }
        current.insert(current.end(), s.begin(), s.end());
        current.push_back(0);
    }
    // The loop closes a record only when another string follows, so the last one is still open
    // here.
    if (!current.empty())
        out->strings.push_back(std::move(current));

    const std::uint32_t count = 4 + indexRecords + plan.extraRecords + std::uint32_t(out->strings.size());
    if (count > 0xFFFF)
        return false;
    const TextSectionHeader& p = text.parameters;
    const std::uint16_t words[13] = {plan.headerSize,    std::uint16_t(count),   plan.tag,
                                     plan.font,          plan.language,          p.firstPair,
                                     p.pairCount,        p.bufferBase,           p.bufferDivisor,
                                     p.bufferFactor,     p.largestLength,        std::uint16_t(indexRecords),
                                     plan.stringsPerEntry};
    out->header.assign(26, 0);
    for (int i = 0; i < 13; ++i)
        WriteBigEndian16(&out->header[2 * i], words[i]);
    return true;
}
