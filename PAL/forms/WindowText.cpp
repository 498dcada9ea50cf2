// Window texts through the system code page.
#include "PAL/forms/WindowText.h"

#include <cstring>
#include <string>
#include <vector>

#include "PAL/system/NarrowText.h"
#include "host/win/WinUser.h"

// The wide copy only has to last for the call, since the window keeps its own text.
void SetWindowTextNarrow(HWND window, const char* text)
{
    std::u16string wide = WidenText(text);
    SetWindowTextW(window, wide.c_str());
}

void ClearWindowText(HWND window) { SetWindowTextW(window, u""); }

void GetWindowTextNarrow(HWND window, char* out, u16 size)
{
    if (!out || size == 0)
        return;
    std::vector<char16_t> wide(size, u'\0');
    // The size counts the terminating NUL, so a size of 128 reads at most 127 characters. A failed
    // or empty read gives an empty string.
    int length = GetWindowTextW(window, wide.data(), size);
    std::string narrow = NarrowText(std::u16string_view(wide.data(), length > 0 ? static_cast<std::size_t>(length) : 0));
    const std::size_t n = std::min<std::size_t>(narrow.size(), size - 1u);
    std::memcpy(out, narrow.data(), n);
    out[n] = '\0';
}

std::string FieldText(HWND field)
{
    // One more than the reported length makes room for the NUL; the resize then cuts the text to
    // what was really copied.
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(field)) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
    return NarrowText(text);
}
