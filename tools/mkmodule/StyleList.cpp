// Reading the text form of module fonts and style sheets, every field range-checked.
#include "tools/mkmodule/StyleList.h"

#include <cstdlib>
#include <sstream>

namespace {

// Reads the list line by line and hands the fields after the first word to the parser for that
// kind of item. Styles attach to the sheet read last, so the order of lines matters. Items gather
// in a local list that is moved to the caller only after the last line passes, so a refused line
// leaves the caller's list as it was.
constexpr std::size_t kTextStyleSize = 78;

// The word must be used up by strtol, so "12x" fails. A number too big for long is clamped to its
// limits, which lie outside the ranges asked for here.
bool ReadNumber(std::istream& in, long minimum, long maximum, long* value)
{
    std::string word;
    if (!(in >> word))
        return false;
    char* end = nullptr;
    *value = std::strtol(word.c_str(), &end, 10);
    return *end == '\0' && *value >= minimum && *value <= maximum;
}

// At the end of the line the result is empty. Callers use that both to detect a missing name and
// to check that nothing trails the fields.
std::string RestOfLine(std::istream& in)
{
    std::string rest;
    std::getline(in >> std::ws, rest);
    return rest;
}

bool ParseFont(std::istream& in, ModuleFontInput* font)
{
    long family, variant, size, style, mode, height, weight, charset;
    if (!ReadNumber(in, 0, 11, &family) || !ReadNumber(in, 0, 10, &variant) || !ReadNumber(in, 0, 3, &size) ||
        !ReadNumber(in, 0, 3, &style) || !ReadNumber(in, 0, 2, &mode) || !ReadNumber(in, -200, 200, &height) ||
        !ReadNumber(in, 0, 1000, &weight) || !ReadNumber(in, 0, 255, &charset))
        return false;
    const std::string face = RestOfLine(in);
    // At most 31 characters, so that the 32-unit face field of the record keeps a terminating
    // zero.
    if (face.empty() || face.size() > 31)
        return false;
    std::u16string wide;
    for (char c : face) {
        // Each byte becomes one UTF-16 unit, which is right for ASCII alone; a multi-byte
        // character would turn into several wrong units.
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
        wide.push_back(static_cast<char16_t>(c));
    }
    font->family = static_cast<std::uint16_t>(family);
    font->variant = static_cast<std::uint16_t>(variant);
    font->sizeIndex = static_cast<std::uint16_t>(size);
    font->style = static_cast<std::uint16_t>(style);
    font->displayMode = static_cast<std::uint16_t>(mode);
    // Bit 0 of the style sets the italic flag, so styles 1 and 3 are italic. The weight comes from
    // its own field, not from the style.
    font->logicalFont = LogicalFontRecord(wide, static_cast<std::int32_t>(height), static_cast<std::int32_t>(weight),
                                          (style & 1) != 0, static_cast<std::uint8_t>(charset));
    return true;
}

bool ParseSheet(std::istream& in, ModuleStyleSheetInput* sheet)
{
    long variant, id;
    if (!ReadNumber(in, 0, 3, &variant) || !ReadNumber(in, 0, 12, &id))
        return false;
    sheet->variant = static_cast<std::uint16_t>(variant);
    sheet->sheetId = static_cast<std::uint16_t>(id);
    sheet->name = RestOfLine(in);
    // The limit matches the 31 name bytes the section writer copies, so no accepted name is cut
    // short.
    return !sheet->name.empty() && sheet->name.size() <= 31;
}

bool ParseStyle(std::istream& in, ByteString* style)
{
    std::string hex;
    if (!(in >> hex) || hex.size() != 2 * kTextStyleSize || !RestOfLine(in).empty())
        return false;
    for (std::size_t i = 0; i < kTextStyleSize; ++i) {
        char* end = nullptr;
        const std::string pair = hex.substr(2 * i, 2);
        const long value = std::strtol(pair.c_str(), &end, 16);
        if (*end != '\0')
            return false;
        style->push_back(static_cast<std::uint8_t>(value));
    }
    return true;
}

}  // namespace

bool ParseStyleList(std::istream& in, StyleList* out, std::string* error)
{
    StyleList styles;
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        // With CRLF line ends the carriage return would otherwise become part of a face or sheet
        // name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream fields(line);
        std::string kind;
        if (!(fields >> kind) || kind[0] == '#')
            continue;
        // Stays false for an unknown first word, which is then refused like a malformed item.
        bool parsed = false;
        if (kind == "font") {
            ModuleFontInput font;
            parsed = ParseFont(fields, &font);
            if (parsed)
                styles.fonts.push_back(font);
        } else if (kind == "sheet") {
            ModuleStyleSheetInput sheet;
            parsed = ParseSheet(fields, &sheet);
            if (parsed)
                styles.sheets.push_back(sheet);
        } else if (kind == "style") {
            ByteString style;
            // The test for a sheet comes first because back() on an empty list is undefined.
            parsed = !styles.sheets.empty() && ParseStyle(fields, &style);
            if (parsed)
                styles.sheets.back().styles.push_back(style);
        }
        if (!parsed) {
            *error = "line " + std::to_string(number) + ": expected font, sheet or style (after a sheet) with its fields";
            return false;
        }
    }
    *out = std::move(styles);
    return true;
}
