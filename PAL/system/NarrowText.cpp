/*
 * Converts text between the system code page and UTF-16 in a single call each way, into a string
 * with one unit per input unit that is then cut to the count produced.
 */
#include "PAL/system/NarrowText.h"

#include "host/gdi/CodePages.h"

std::u16string WidenText(const char* text) { return text ? WidenText(std::string_view(text)) : std::u16string(); }

std::u16string WidenText(std::string_view text)
{
    std::u16string wide(text.size(), u'\0');
    if (text.empty())
        return wide;
    int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                static_cast<int>(wide.size()));
    // Multi-byte characters give fewer units than bytes, and a failed call gives 0, which leaves
    // an empty string.
    wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return wide;
}

std::string NarrowText(std::u16string_view text)
{
    // A character of the system code page is one byte; anything else becomes the default.
    std::string narrow(text.size(), '\0');
    if (text.empty())
        return narrow;
    int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                                static_cast<int>(narrow.size()), nullptr, nullptr);
    narrow.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return narrow;
}
