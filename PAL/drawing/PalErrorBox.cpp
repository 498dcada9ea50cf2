// The error box's text is built in UTF-16 from the 8-bit pieces.
#include "PAL/drawing/PalErrorBox.h"

#include <cstring>
#include <string>

#include "host/gdi/CodePages.h"
#include "host/win/WinUser.h"

namespace {

void AppendNarrow(std::u16string& out, const char* text)
{
    if (!text)
        return;
    const int length = static_cast<int>(std::strlen(text));
    if (length == 0)
        return;
    const std::size_t start = out.size();
    // Room for one unit per byte is the most the conversion can need. The text is then cut to the
    // units really written, so a failed conversion adds nothing and leaves the earlier pieces
    // whole.
    out.resize(start + static_cast<std::size_t>(length));
    const int converted = MultiByteToWideChar(CP_ACP, 0, text, length, out.data() + start, length);
    out.resize(start + static_cast<std::size_t>(converted > 0 ? converted : 0));
}

}  // namespace

u16 PalErrorBox(u16 code, const char* message, const char* source, const char* hint)
{
    std::u16string text = u"Err ";
    // The digits are ASCII, so widening each char gives the right UTF-16 unit.
    for (char digit : std::to_string(code))
        text += static_cast<char16_t>(digit);
    text += u": ";
    AppendNarrow(text, source);
    AppendNarrow(text, message);
    AppendNarrow(text, hint);
    return static_cast<u16>(MessageBoxW(HWND(), text.c_str(), u"Error", MB_OK));
}
