// The record plan of a Bible module: record 0 the format, then the information section, then
// the Bible text section (header, tables, index, word characters, strings). String 0 is a
// placeholder; each present section's verses follow one another from string 1.
#include "tools/mkmodule/BibleModuleWriter.h"

#include <algorithm>
#include <cstring>

#include "PAL/data/BigEndian.h"
#include "tools/mkmodule/SectionRecordBytes.h"
#include "tools/mkmodule/TextSectionWriter.h"

namespace {

// Joins verses and extra texts into one numbered string list, compresses it and wraps it in the
// records of a module. The numbering comes first because the header stores the number at which
// each list starts. The layout then needs the count of information records to know where the text
// header lands, and the finished records are moved out in the order that the layout assumed.
constexpr std::uint16_t kBibleTextTag = 6;
constexpr std::uint16_t kBibleHeaderSize = 3364;
constexpr std::size_t kBookTableOffset = 30;
// Offsets count from the book table, and each block ends where the next begins: 10 + 99 * 25 =
// 2485, 2485 + 99 * 5 = 2980. The 86 entries of 4 bytes end at 3324, which is header offset 3354,
// where the four list bases start.
constexpr std::size_t kFullNames = 10, kFullWidth = 25, kShortNames = 2485, kShortWidth = 5, kEntries = 2980;
constexpr std::size_t kEntryCount = 86;

// Copies at most width - 1 bytes into a zeroed field, so a terminating zero remains: a 30-byte
// name in a 25-byte field keeps 24.
void PutName(std::uint8_t* field, std::size_t width, const std::string& name)
{
    std::memcpy(field, name.data(), std::min(name.size(), width - 1));
}

bool IsWordByte(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0; }

}  // namespace

bool BuildBibleModule(const BibleModuleInput& input, const CompressorOptions& options, PdbContents* out,
                      BibleModuleReport* report, std::string* error)
{
    std::vector<ByteString> strings{ByteString{}};
    std::uint16_t firstStrings[3] = {};
    std::size_t longest = 0;
    for (std::size_t s = 0; s < 3; ++s) {
        if (input.sections[s].empty())
            continue;
        // A section left out keeps 0, which no verse can have because string 0 is the placeholder.
        // The cast may cut a number above 65535, but the count check below then fails the build.
        firstStrings[s] = static_cast<std::uint16_t>(strings.size());
        for (const ByteString& verse : input.sections[s]) {
            strings.push_back(verse);
            longest = std::max(longest, verse.size());
        }
    }
    std::uint16_t bases[4] = {};
    const std::vector<ByteString>* extras[4] = {&input.moduleStrings, &input.headings, &input.footnotes,
                                                &input.introductions};
    for (std::size_t e = 0; e < 4; ++e) {
        if (extras[e]->empty())
            continue;
        bases[e] = static_cast<std::uint16_t>(std::min<std::size_t>(strings.size(), 0xFFFF));
        for (const ByteString& text : *extras[e]) {
            strings.push_back(text);
            longest = std::max(longest, text.size());
        }
    }
    if (strings.size() > 0xFFFF) {
        *error = "more strings than string numbers";
        return false;
    }
    if (!CompressTexts(strings, options, &report->text, error))
        return false;
    report->stringCount = static_cast<std::uint32_t>(strings.size());

    std::vector<ByteString> info = InfoSectionRecords(input.name, input.about);
    // Record 0 and the information records come before it: with three of those, the text header is
    // record 4.
    const auto textHeaderRecord = static_cast<std::uint16_t>(1 + info.size());
    TextSectionPlan plan;
    plan.headerSize = kBibleHeaderSize;
    plan.tag = kBibleTextTag;
    plan.headerRecord = textHeaderRecord;
    // The word characters, a single record between the index and the strings.
    plan.extraRecords = 1;
    plan.font = input.font;
    TextSectionLayout layout;
    if (!LayOutTextSection(report->text, plan, &layout)) {
        *error = "the text does not fit the record addresses";
        return false;
    }

    ByteString header(kBibleHeaderSize, 0);
    // Has to come before the writes below, which fill fields inside the copied range.
    std::memcpy(header.data(), layout.header.data(), layout.header.size());
    std::uint8_t* table = &header[kBookTableOffset];
    for (std::size_t s = 0; s < 3; ++s)
        WriteBigEndian16(table + 4 + 2 * s, firstStrings[s]);
    for (std::size_t b = 0; b < 99; ++b) {
        PutName(table + kFullNames + kFullWidth * b, kFullWidth, input.fullNames[b]);
        PutName(table + kShortNames + kShortWidth * b, kShortWidth, input.shortNames[b]);
    }
    for (std::size_t b = 0; b < kEntryCount; ++b) {
        // 255 stays for a book the text does not hold; the next loop replaces it with the book's
        // place in the shown order. With books {39, 0}, entry 39 gets 0 and entry 0 gets 1.
        table[kEntries + 4 * b] = 255;
        table[kEntries + 4 * b + 1] = input.bookSections[b];
        table[kEntries + 4 * b + 2] = input.bookGroups[b];
    }
    for (std::size_t order = 0; order < input.books.size(); ++order)
        if (input.books[order] < kEntryCount)
            table[kEntries + 4 * input.books[order]] = static_cast<std::uint8_t>(order);
    WriteBigEndian16(&header[26], input.hasStrongs ? 1 : 0);
    for (std::size_t e = 0; e < 4; ++e)
        WriteBigEndian16(&header[3354 + 2 * e], bases[e]);
    // The longest text before compression, capped at 65535. Unlike the other numbers written here
    // it goes low byte first: 300 is stored as 2C 01.
    const std::uint16_t bufferLength = static_cast<std::uint16_t>(std::min<std::size_t>(longest, 0xFFFF));
    header[3362] = static_cast<std::uint8_t>(bufferLength);
    header[3363] = static_cast<std::uint8_t>(bufferLength >> 8);

    // Collects the letters that occur in any string, headings and notes included; the record lists
    // them in ascending order.
    std::array<bool, 256> wordBytes{};
    for (const ByteString& s : strings)
        for (std::uint8_t c : s)
            wordBytes[c] = wordBytes[c] || IsWordByte(c);
    ByteString wordChars;
    for (int c = 1; c < 256; ++c)
        if (wordBytes[c])
            wordChars.push_back(static_cast<std::uint8_t>(c));

    out->name = input.name;
    out->type = input.type;
    out->creator = input.creator;
    out->version = input.version;
    out->records.clear();
    out->records.push_back({0x00, 0x02});
    for (ByteString& record : info)
        out->records.push_back(std::move(record));
    // This order must agree with textHeaderRecord and the plan, since the layout was computed from
    // them.
    out->records.push_back(std::move(header));
    for (ByteString& r : layout.tables)
        out->records.push_back(std::move(r));
    for (ByteString& r : layout.index)
        out->records.push_back(std::move(r));
    out->records.push_back(std::move(wordChars));
    for (ByteString& r : layout.strings)
        out->records.push_back(std::move(r));
    // By now out is filled, so its contents count only when the function returns true.
    if (out->records.size() > 0xFFFF) {
        *error = "more records than a database holds";
        return false;
    }
    return true;
}
