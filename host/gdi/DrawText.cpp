// DrawTextW: text laid out in a rectangle, on one line or broken at line ends and
// (with DT_WORDBREAK) between words, aligned as the format asks.
#include <algorithm>
#include <string>
#include <vector>

#include "host/gdi/WinGdi.h"

namespace {

// '&' marks a mnemonic and is not drawn; "&&" draws one '&'.
std::u16string WithoutPrefixes(std::u16string_view text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Stepping over the '&' lets the next character be added whatever it is, so "&File" gives
        // "File" and "a&&b" gives "a&b". A lone '&' at the end is dropped.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        out += text[i];
    }
    return out;
}

int WidthOf(HDC hdc, std::u16string_view text)
{
    SIZE size;
    // Text that is empty or cannot be measured counts as zero wide.
    if (text.empty() || !GetTextExtentPoint32W(hdc, text.data(), static_cast<int>(text.size()), &size))
        return 0;
    return size.cx;
}

// Splits one paragraph at spaces so that each line fits `width`; a word wider than the
// width stands on a line of its own.
void BreakWords(HDC hdc, std::u16string_view paragraph, int width, std::vector<std::u16string>& lines)
{
    std::u16string line;
    std::size_t i = 0;
    // The bound includes size() so that an empty paragraph, or the empty word after a trailing
    // space, still gets its pass. After the last word i is size() + 1 and the loop ends.
    while (i <= paragraph.size()) {
        std::size_t end = paragraph.find(u' ', i);
        if (end == std::u16string_view::npos)
            end = paragraph.size();
        const std::u16string_view word = paragraph.substr(i, end - i);
        std::u16string candidate = line.empty() ? std::u16string(word) : line + u' ' + std::u16string(word);
        // A line is closed only if it already holds something, which is why an overlong word is
        // kept whole. At width 50, with "aaa" 30 wide and "aaa bbb" 65, "aaa" is pushed and "bbb"
        // starts the next line.
        if (!line.empty() && WidthOf(hdc, candidate) > width) {
            lines.push_back(line);
            line = std::u16string(word);
        } else {
            line = std::move(candidate);
        }
        i = end + 1;
    }
    // The last line has not been pushed in the loop, and an empty paragraph still yields one empty
    // line that takes up height.
    lines.push_back(line);
}

std::vector<std::u16string> LayOut(HDC hdc, std::u16string_view text, UINT format, int width)
{
    std::vector<std::u16string> lines;
    // Line ends are removed and not replaced by spaces, so "a\r\nb" becomes "ab". This branch is
    // taken first, so DT_WORDBREAK has no effect along with DT_SINGLELINE.
    if (format & DT_SINGLELINE) {
        std::u16string line;
        for (char16_t c : text)
            if (c != u'\r' && c != u'\n')
                line += c;
        lines.push_back(line);
        return lines;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(u'\n', start);
        // Without a further line end, npos is passed as the count and substr takes the rest of the
        // text.
        std::u16string_view paragraph = text.substr(start, end == std::u16string_view::npos ? end : end - start);
        if (!paragraph.empty() && paragraph.back() == u'\r')
            paragraph.remove_suffix(1);
        if (format & DT_WORDBREAK)
            BreakWords(hdc, paragraph, width, lines);
        else
            lines.emplace_back(paragraph);
        // The test comes after the paragraph is stored, so text ending in a line end gets a final
        // empty line: "a\n" gives two lines.
        if (end == std::u16string_view::npos)
            break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

int DrawTextW(HDC hdc, LPCWSTR text, int count, RECT* rect, UINT format)
{
    TEXTMETRICW tm;
    if (!text || !rect || !GetTextMetricsW(hdc, &tm))
        return 0;
    // A negative count means zero-terminated text.
    std::u16string_view raw(text, count < 0 ? std::char_traits<char16_t>::length(text) : static_cast<std::size_t>(count));
    // Prefixes go before the layout, so that lines are measured and broken as they will be drawn.
    const std::u16string shown = (format & DT_NOPREFIX) ? std::u16string(raw) : WithoutPrefixes(raw);
    const int boxWidth = rect->right - rect->left;
    const std::vector<std::u16string> lines = LayOut(hdc, shown, format, boxWidth);
    const int lineHeight = tm.tmHeight;
    const int height = lineHeight * static_cast<int>(lines.size());
    // Only measures: right and bottom are set from the text, nothing is drawn, and left and top
    // stay. For broken text the width does not shrink below the given one, and grows only when a
    // word is wider.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const std::u16string& line : lines)
            widest = std::max(widest, WidthOf(hdc, line));
        rect->right = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE) ? rect->left + std::max(boxWidth, widest)
                                                                             : rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    int y = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rect->bottom - lineHeight;
    }
    const UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    for (const std::u16string& line : lines) {
        // Each line is measured again because centring and right alignment depend on its own
        // width. A line wider than the box gets a negative offset when centred and hangs out on
        // both sides.
        const int width = WidthOf(hdc, line);
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (boxWidth - width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - width;
        ExtTextOutW(hdc, x, y, options, rect, line.data(), static_cast<UINT>(line.size()), nullptr);
        y += lineHeight;
    }
    // This is the height of all the lines, wherever DT_VCENTER or DT_BOTTOM put them.
    return height;
}
