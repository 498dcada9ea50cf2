// Writes a module's own fonts (tag 24, or the older tag 17) and style sheets (tag 19) as
// sections that follow the module's other records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkmodule/PdbWriter.h"

struct ModuleFontInput {
    std::uint16_t family = 0;
    std::uint16_t variant = 0;
    std::uint16_t sizeIndex = 0;
    std::uint16_t style = 0;
    std::uint16_t displayMode = 0;
    ByteString logicalFont;  // the 92-byte little-endian logical-font record, stored as given
};

struct ModuleStyleSheetInput {
    std::uint16_t variant = 1;
    std::uint16_t sheetId = 1;
    std::string name;  // at most 31 bytes are stored
    std::vector<ByteString> styles;  // 78-byte big-endian text styles
    // The count written in the sheet; -1 writes the number of styles.
    std::int32_t storedCount = -1;
};

// A logical-font record: height, weight, italic flag, character set and face name.
ByteString LogicalFontRecord(const std::u16string& face, std::int32_t height, std::int32_t weight, bool italic,
                             std::uint8_t charset);
// The header record and one data record per font; a font without a logical-font record
// adds no data record, so that a header can count fewer records than entries.
std::vector<ByteString> FontSectionRecords(const std::vector<ModuleFontInput>& fonts, std::uint16_t tag = 24);
std::vector<ByteString> StyleSectionRecords(const std::vector<ModuleStyleSheetInput>& sheets);
void AppendRecords(PdbContents* contents, const std::vector<ByteString>& records);
