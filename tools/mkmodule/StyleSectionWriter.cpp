// The byte layouts of the font and style sections: big-endian headers and style sheets, and
// logical-font records in the platform's little-endian order.
#include "tools/mkmodule/StyleSectionWriter.h"

#include <algorithm>
#include <cstring>

#include "PAL/data/BigEndian.h"

namespace {

// Lays out each section as a list of records led by a header that holds its own size, the number
// of data records and the section tag. Font headers also carry an entry for each font, while a
// sheet's fields and styles share one data record. The finished lists can then be put behind a
// module's existing records.
constexpr std::size_t kLogicalFontSize = 92;
constexpr std::size_t kFaceNameOffset = 28;
constexpr std::size_t kFaceNameUnits = 32;
constexpr std::size_t kSheetHeaderSize = 38;
constexpr std::size_t kSheetNameWidth = 32;

// Shifts fix the byte order whatever the host's own order is.
void PutLittleEndian32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The size must be at least 6 to hold the three words written here.
ByteString SectionHeaderRecord(std::size_t size, std::size_t count, std::uint16_t tag)
{
    ByteString header(size, 0);
    WriteBigEndian16(&header[0], static_cast<std::uint16_t>(size));
    WriteBigEndian16(&header[2], static_cast<std::uint16_t>(count));
    WriteBigEndian16(&header[4], tag);
    return header;
}

}  // namespace

ByteString LogicalFontRecord(const std::u16string& face, std::int32_t height, std::int32_t weight, bool italic,
                             std::uint8_t charset)
{
    // Starting from zeros leaves the fields not set below, and the rest of the face name, at zero.
    ByteString record(kLogicalFontSize, 0);
    // A negative height keeps its two's complement bits: -16 is stored as F0 FF FF FF.
    PutLittleEndian32(&record[0], static_cast<std::uint32_t>(height));
    PutLittleEndian32(&record[16], static_cast<std::uint32_t>(weight));
    record[20] = italic ? 1 : 0;
    record[23] = charset;
    // Copying at most 31 units leaves a zero unit at the end of the name.
    const std::size_t units = std::min(face.size(), kFaceNameUnits - 1);
    for (std::size_t i = 0; i < units; ++i) {
        record[kFaceNameOffset + 2 * i] = static_cast<std::uint8_t>(face[i]);
        record[kFaceNameOffset + 2 * i + 1] = static_cast<std::uint8_t>(face[i] >> 8);
    }
    return record;
}

std::vector<ByteString> FontSectionRecords(const std::vector<ModuleFontInput>& fonts, std::uint16_t tag)
{
    std::vector<ByteString> data;
    for (const ModuleFontInput& font : fonts)
        if (!font.logicalFont.empty())
            data.push_back(font.logicalFont);
    // Eight fixed bytes, then ten per entry. Three fonts, one of them without a logical font, give
    // a 38-byte header with record count 2 and entry count 3.
    ByteString header = SectionHeaderRecord(8 + 10 * fonts.size(), data.size(), tag);
    WriteBigEndian16(&header[6], static_cast<std::uint16_t>(fonts.size()));
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        std::uint8_t* entry = &header[8 + 10 * i];
        WriteBigEndian16(entry, fonts[i].family);
        WriteBigEndian16(entry + 2, fonts[i].variant);
        WriteBigEndian16(entry + 4, fonts[i].sizeIndex);
        WriteBigEndian16(entry + 6, fonts[i].style);
        WriteBigEndian16(entry + 8, fonts[i].displayMode);
    }
    // The header is built after the data records because it counts them, yet it has to come first
    // in the section.
    data.insert(data.begin(), header);
    return data;
}

std::vector<ByteString> StyleSectionRecords(const std::vector<ModuleStyleSheetInput>& sheets)
{
    std::vector<ByteString> records{SectionHeaderRecord(6, sheets.size(), 19)};
    for (const ModuleStyleSheetInput& sheet : sheets) {
        ByteString record(kSheetHeaderSize, 0);
        WriteBigEndian16(&record[0], sheet.variant);
        WriteBigEndian16(&record[2], sheet.sheetId);
        // The name fills bytes 4 to 34 at most, so byte 35 stays zero ahead of the count at 36.
        std::memcpy(&record[4], sheet.name.data(), std::min(sheet.name.size(), kSheetNameWidth - 1));
        // A count of 0 or more is written as given, even if it differs from the number of styles
        // appended below.
        const std::size_t count = sheet.storedCount < 0 ? sheet.styles.size() : std::size_t(sheet.storedCount);
        WriteBigEndian16(&record[36], static_cast<std::uint16_t>(count));
        for (const ByteString& style : sheet.styles)
            record.insert(record.end(), style.begin(), style.end());
        records.push_back(record);
    }
    return records;
}

void AppendRecords(PdbContents* contents, const std::vector<ByteString>& records)
{
    contents->records.insert(contents->records.end(), records.begin(), records.end());
}
