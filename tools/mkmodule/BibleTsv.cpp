// Parsing and placing the verse lines.
#include "tools/mkmodule/BibleTsv.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "content/references/Versification.h"
#include "tools/mkmodule/CodePage1252.h"

namespace {

// Places verse lines into one slot per verse of each section, checking the numbers, looking up the
// slot through the versification and converting the text to the code page. Lines may come in any
// order, since the slot depends only on the numbers. A flag beside each slot tells a verse given
// with empty text from one not given, which decides both duplicates and absent sections. A number
// must fill its whole field and lie from 1 to 65535, so "12a", "0" and an empty field fail.
bool ParseNumber(std::string_view field, std::uint32_t* value)
{
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), *value);
    return ec == std::errc() && end == field.data() + field.size() && *value > 0 && *value <= 0xFFFF;
}

}  // namespace

bool ReadBibleTsv(std::istream& in, const Versification& versification, BibleModuleInput* input,
                  TsvReport* report, std::string* error)
{
    if (!versification.IsLoaded()) {
        *error = "the versification tables are missing";
        return false;
    }
    std::array<std::vector<bool>, 3> given;
    for (std::uint16_t s = 0; s < 3; ++s) {
        // Slots without a line stay empty strings, so the verses after a gap keep their positions.
        input->sections[s].assign(versification.VersesInSection(s), {});
        given[s].assign(input->sections[s].size(), false);
    }
    std::vector<bool> bookSeen(kBookCount, false);
    input->books.clear();
    std::string line;
    // Empty lines are counted too, so messages give the line's real number in the input.
    for (std::uint32_t number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::string where = "line " + std::to_string(number);
        std::string_view rest(line);
        std::uint32_t fields[3];
        for (std::uint32_t& field : fields) {
            const std::size_t tab = rest.find('\t');
            if (tab == std::string_view::npos || !ParseNumber(rest.substr(0, tab), &field)) {
                *error = where + ": expected book<TAB>chapter<TAB>verse<TAB>text with numbers from 1";
                return false;
            }
            // Only the first three tabs separate fields; later ones stay in the text, which may
            // also be empty.
            rest.remove_prefix(tab + 1);
        }
        // From here numbers count from 0: 40, 5, 3 becomes 39, 4, 2. ParseNumber's range keeps the
        // subtraction and the casts exact.
        const auto book = static_cast<std::uint16_t>(fields[0] - 1), chapter = static_cast<std::uint16_t>(fields[1] - 1),
                   verse = static_cast<std::uint16_t>(fields[2] - 1);
        // The order matters: chapters are asked for only with a valid book, verses only with a
        // valid chapter.
        if (book >= kBookCount || chapter >= versification.ChaptersInBook(book) ||
            verse >= versification.VersesInChapter(book, chapter)) {
            *error = where + ": the verse is not in the versification";
            return false;
        }
        const SectionPosition at = versification.SectionOfVerse(versification.VerseIndex(book, chapter, verse));
        if (at.section >= 3 || at.verseInSection >= given[at.section].size()) {
            *error = where + ": the verse has no place in the verse index";
            return false;
        }
        if (given[at.section][at.verseInSection]) {
            *error = where + ": the verse is given twice";
            return false;
        }
        ConversionResult converted = Utf8ToWindows1252(rest);
        if (converted.lacking) {
            if (report->linesWithLacking++ == 0) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", unsigned(converted.firstLacking));
                report->firstLackingAt = where + ": " + code;
            }
            report->lackingCharacters += converted.lacking;
        }
        given[at.section][at.verseInSection] = true;
        input->sections[at.section][at.verseInSection] = std::move(converted.text);
        // The counters add to what the report holds, so the check for no verses needs a fresh
        // report.
        ++report->verses;
        // The first line of a book fixes its place in the shown order.
        if (!bookSeen[book]) {
            bookSeen[book] = true;
            input->books.push_back(book);
        }
    }
    if (report->verses == 0) {
        *error = "no verse lines";
        return false;
    }
    // A section the text has no verse of is absent.
    for (std::uint16_t s = 0; s < 3; ++s)
        if (std::find(given[s].begin(), given[s].end(), true) == given[s].end())
            input->sections[s].clear();
    return true;
}
