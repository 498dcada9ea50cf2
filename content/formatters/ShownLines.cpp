#include "content/formatters/ShownLines.h"

#include <algorithm>

#include "PAL/textview/TextView.h"
#include "content/formatters/VerseFormatter.h"

std::vector<std::string> ShownLineTexts(CTextView& view)
{
    std::vector<std::string> shown;
    // The count lays the text out, and an expansion on the way moves the text block: the
    // text is taken only after it.
    const u32 visible = view.GetVisibleLineCount(false);
    const u8* text = view.Text();
    if (!text)
        return shown;
    const u32 end = std::min<u32>(view.Lines().Count(), u32(view.TopLine()) + visible);
    for (u32 i = view.TopLine(); i < end; ++i) {
        const TextLine& line = view.Lines()[i];
        if (u32(line.offset) + line.length > view.TextCount())
            break;
        std::string bytes(reinterpret_cast<const char*>(text) + line.offset, line.length);
        bytes.push_back('\0');
        StripHiddenMarkup(reinterpret_cast<u8*>(bytes.data()), line.length);
        shown.emplace_back(bytes.c_str());
    }
    return shown;
}
