// Reading the companion builder's lines and the references texts of its last column.
#include "tools/mkmodule/CompanionTsv.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "content/references/PackedReference.h"
#include "content/references/Versification.h"

namespace {

// Accepts plain decimal digits only. Signs, blanks and empty text are refused before strtoul,
// which would accept some of them, and six digits cannot overflow.
bool ParseNumber(const std::string& text, unsigned long limit, unsigned long* value)
{
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *value = std::strtoul(text.c_str(), nullptr, 10);
    return *value <= limit;
}

// Keeps empty parts, so that a missing field is noticed by the caller. An empty text gives no
// parts at all, not one empty part.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline does not report an empty part after the last separator. Without this, "1.1.1," would
    // look like "1.1.1" and pass.
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

// "B.C.V" with every part from 1, inside the versification.
bool ParseVerse(const std::string& text, const Versification& versification, std::uint16_t* verse)
{
    const std::vector<std::string> parts = Split(text, '.');
    unsigned long b, c, v;
    if (parts.size() != 3 || !ParseNumber(parts[0], kBookCount, &b) || !ParseNumber(parts[1], 255, &c) ||
        !ParseNumber(parts[2], 255, &v) || b == 0 || c == 0 || v == 0)
        return false;
    // The zero tests above make these subtractions safe from wrapping around.
    const std::uint16_t book = static_cast<std::uint16_t>(b - 1), chapter = static_cast<std::uint16_t>(c - 1);
    // The chapter is checked first, so the verse count is asked only for a chapter the book has. v
    // still counts from 1, so the last verse equals the count and passes.
    if (chapter >= versification.ChaptersInBook(book) || v > versification.VersesInChapter(book, chapter))
        return false;
    *verse = versification.VerseIndex(book, chapter, static_cast<std::uint16_t>(v - 1));
    return true;
}

// A unit is the verse index followed by a kind byte, which says how the unit is joined to the next
// one.
void AppendUnit(ByteString* list, std::uint16_t verse, std::uint8_t kind)
{
    std::uint8_t unit[kUnitSize];
    WriteVerseIndex(verse, unit);
    unit[2] = kind;
    list->insert(list->end(), unit, unit + kUnitSize);
}

std::string VerseText(std::uint16_t verse, const Versification& versification)
{
    std::uint16_t book, chapter, inChapter;
    versification.SplitVerseIndex(verse, &book, &chapter, &inChapter);
    return std::to_string(book + 1) + "." + std::to_string(chapter + 1) + "." + std::to_string(inChapter + 1);
}

}  // namespace

bool ParseReferenceText(const std::string& text, const Versification& versification, ByteString* list)
{
    list->clear();
    const std::vector<std::string> references = Split(text, ';');
    for (const std::string& reference : references) {
        const std::vector<std::string> pieces = Split(reference, ',');
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            const std::vector<std::string> ends = Split(pieces[p], '-');
            if (ends.empty() || ends.size() > 2)
                return false;
            std::uint16_t first, last;
            if (!ParseVerse(ends[0], versification, &first))
                return false;
            if (ends.size() == 2) {
                // The ends are compared as verse indexes, so a range may cross chapters and books
                // but not run backwards. Equal ends are accepted.
                if (!ParseVerse(ends[1], versification, &last) || last < first)
                    return false;
                AppendUnit(list, first, kRange);
                // The end of the range takes the place of the single verse, so the unit appended
                // below serves both cases.
                first = last;
            }
            AppendUnit(list, first, p + 1 < pieces.size() ? std::uint8_t(',') : std::uint8_t(kReferenceEnd));
        }
    }
    if (list->empty())
        return false;
    // The last byte is the kind of the last unit. The end of the list is known only now, so the
    // reference end written there is overwritten.
    list->back() = kListEnd;
    return true;
}

std::string FormatReferenceText(const std::uint8_t* list, std::uint32_t length, const Versification& versification)
{
    std::string text;
    // Stops at the list end or when fewer bytes than a unit are left, so a list without an end
    // mark is not read past its length.
    for (std::uint32_t at = 0; at + kUnitSize <= length; at += kUnitSize) {
        const std::uint8_t* unit = list + at;
        text += VerseText(ReadVerseIndex(unit), versification);
        switch (UnitKind(unit)) {
        case kListEnd:
            return text;
        case kRange:
            text += '-';
            break;
        case kReferenceEnd:
            text += ';';
            break;
        // The ',' kind comes here, and so does an unknown kind.
        default:
            text += ',';
            break;
        }
    }
    return text;
}

bool ReadCompanionTsv(std::istream& in, const Versification& versification, CompanionModuleInput* input,
                      std::string* error)
{
    std::string line;
    // Blank lines are skipped but counted, so the number in a message is the line's place in the
    // input.
    for (std::uint32_t number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::vector<std::string> fields = Split(line, '\t');
        CompanionEntry entry;
        unsigned long position;
        // The three columns are joined to go through the same check as a reference. A column with
        // a dot of its own makes more than three parts and is refused.
        if (fields.size() != 5 || !ParseVerse(fields[0] + "." + fields[1] + "." + fields[2], versification, &entry.verse) ||
            !ParseNumber(fields[3], 0xFFFF, &position) || !ParseReferenceText(fields[4], versification, &entry.list)) {
            *error = "line " + std::to_string(number) + ": not book, chapter, verse, position and references";
            return false;
        }
        entry.position = static_cast<std::uint16_t>(position);
        // Entries are added as they are read, so after a failure the input still holds those of
        // the lines before.
        input->entries.push_back(std::move(entry));
    }
    return true;
}
