// Dates of articles in the user's short date format, with the parts a date leaves out (a
// year, or a year and a month) dropped from the picture with their separators.
#include <cstring>
#include <string>

#include "PAL/system/DateParse.h"
#include "PAL/system/MemBlock.h"
#include "content/formatters/ArticleFormatter.h"
#include "host/sys/Locale.h"

namespace {

// Builds a picture from the user's date format that holds just the parts the caller passes, then
// writes the date through it. FormatLocaleDate cuts the format at its separators, assigns the
// pieces to year, month and day by the locale's order setting and joins the present ones again;
// FormatPicture then turns the letters into digits. The result is a new block the caller owns, or
// null when there is no order setting, nothing to show or no memory.
std::u16string LocaleSetting(LCTYPE item, const char16_t* fallback)
{
    char16_t* text = GetLocaleString(LOCALE_USER_DEFAULT, item);
    if (!text)
        return fallback ? std::u16string(fallback) : std::u16string();
    std::u16string value(text);
    delete[] text;
    return value;
}

std::string Padded(unsigned value, std::size_t width)
{
    // Pads but does not cut: 5 at width 2 gives 05, 123 stays 123.
    std::string digits = std::to_string(value);
    while (digits.size() < width)
        digits.insert(digits.begin(), '0');
    return digits;
}

// The date in the picture's day (d, dd), month (M, MM) and year (yy, yyyy) fields; quoted
// text stands as written, other characters too.
std::string FormatPicture(const std::u16string& picture, unsigned year, unsigned month, unsigned day)
{
    std::string out;
    for (std::size_t i = 0; i < picture.size();) {
        const char16_t c = picture[i];
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c)
            ++run;
        if (c == u'\'') {
            const std::size_t close = picture.find(u'\'', i + 1);
            // An unclosed quote runs to the end of the picture.
            const std::size_t end = close == std::u16string::npos ? picture.size() : close;
            for (std::size_t k = i + 1; k < end; ++k)
                out.push_back(picture[k] < 0x100 ? static_cast<char>(picture[k]) : '?');
            i = end + 1;
            continue;
        }
        // Longer runs give two digits as well, so month 7 under MMM comes out as 07. For the year
        // 2005, y gives 5, yy 05 and yyyy 2005.
        if (c == u'd')
            out += Padded(day, run >= 2 ? 2 : 1);
        else if (c == u'M')
            out += Padded(month, run >= 2 ? 2 : 1);
        else if (c == u'y')
            out += run <= 2 ? Padded(year % 100, run) : Padded(year, 4);
        else
            for (std::size_t k = 0; k < run; ++k)
                out.push_back(c < 0x100 ? static_cast<char>(c) : '?');
        i += run;
    }
    return out;
}

}  // namespace

char* FormatLocaleDate(const u16* year, const u8* month, const u8* day)
{
    const std::u16string format = LocaleSetting(LOCALE_SSHORTDATE, u"yyyy/MM/dd");
    const std::u16string separator = LocaleSetting(LOCALE_SDATE, u"/");
    const std::u16string order = LocaleSetting(LOCALE_IDATE, nullptr);
    // The format's three pieces, cut at its first and second separator.
    std::u16string pieces[3];
    std::size_t from = 0;
    for (int p = 0; p < 3; ++p) {
        // For yyyy/MM/dd the cuts fall at 4 and 7. Without a separator match the first piece takes
        // the whole format and the others stay empty.
        const std::size_t cut = p < 2 && !separator.empty() ? format.find(separator, from) : std::u16string::npos;
        pieces[p] = format.substr(from < format.size() ? from : format.size(),
                                  cut == std::u16string::npos ? std::u16string::npos : cut - from);
        from = cut == std::u16string::npos ? format.size() : cut + separator.size();
    }
    enum Part { kYear, kMonth, kDay };
    Part parts[3] = {kYear, kMonth, kDay};
    if (order == u"0") {
        parts[0] = kMonth;
        parts[1] = kDay;
        parts[2] = kYear;
    } else if (order == u"1") {
        parts[0] = kDay;
        parts[1] = kMonth;
        parts[2] = kYear;
    }
    const bool present[3] = {year != nullptr, month != nullptr, day != nullptr};
    std::u16string picture;
    if (!order.empty()) {
        bool first = true;
        for (int p = 0; p < 3; ++p) {
            if (!present[parts[p]])
                continue;
            // The separator goes between kept pieces only: M/d/yyyy without a day becomes M/yyyy.
            if (!first)
                picture += separator;
            picture += pieces[p];
            first = false;
        }
    }
    if (picture.empty())
        return nullptr;
    // The defaults fill the arguments of parts whose pieces the picture left out.
    const std::string text = FormatPicture(picture, year ? *year : 1970, month ? *month : 1, day ? *day : 1);
    // The block holds the text alone, with no terminating null, so its length must come from the
    // block's size.
    char* block = static_cast<char*>(MemBlockNew(static_cast<u32>(text.size())));
    if (block)
        std::memcpy(block, text.data(), text.size());
    return block;
}
