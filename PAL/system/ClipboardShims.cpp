#include "PAL/system/ClipboardShims.h"

#include <cstring>
#include <string>

#include "PAL/system/NarrowText.h"
#include "host/sys/Clipboard.h"
#include "host/sys/LocalMemory.h"

namespace {

constexpr u16 kErrNone = 0;
constexpr u16 kErrMemory = 258;
constexpr u16 kErrClipboard = 3074;

// Each LF that does not follow a CR becomes CR LF; everything else is copied as it is.
std::u16string ClipboardForm(const char* text)
{
    std::u16string wide = WidenText(text);
    std::u16string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (wide[i] == u'\n' && (i == 0 || wide[i - 1] != u'\r'))
            out.push_back(u'\r');
        out.push_back(wide[i]);
    }
    return out;
}

// A zero-filled block holding the text and a NUL, or null.
HLOCAL NewTextBlock(const std::u16string& text)
{
    HLOCAL memory = LocalAlloc(LHND, (text.size() + 1) * sizeof(char16_t));
    auto* out = static_cast<char16_t*>(LocalLock(memory));
    if (!out) {
        if (memory)
            LocalFree(memory);
        return HLOCAL();
    }
    std::memcpy(out, text.data(), text.size() * sizeof(char16_t));
    LocalUnlock(memory);
    return memory;
}

// Stores the block; it is freed when the clipboard does not take it.
void Store(HLOCAL memory)
{
    if (!SetClipboardData(CF_UNICODETEXT, memory))
        LocalFree(memory);
}

// The clipboard's text; the clipboard is open.
std::u16string CurrentText()
{
    std::u16string text;
    HANDLE memory = GetClipboardData(CF_UNICODETEXT);
    if (const auto* data = static_cast<const char16_t*>(LocalLock(memory))) {
        std::size_t capacity = LocalSize(memory) / sizeof(char16_t);
        for (std::size_t i = 0; i < capacity && data[i]; ++i)
            text.push_back(data[i]);
        LocalUnlock(memory);
    }
    return text;
}

}  // namespace

BOOL ClipboardAddItem(u32 format, const char* text, u16)
{
    if (!OpenClipboard(HWND()))
        return FALSE;
    EmptyClipboard();
    if (format == kClipboardTextFormat) {
        if (HLOCAL memory = NewTextBlock(ClipboardForm(text)))
            Store(memory);
    }
    return CloseClipboard();
}

u16 ClipboardAppendItem(u32 format, const char* text, u16)
{
    if (!OpenClipboard(HWND()))
        return kErrClipboard;
    if (format != kClipboardTextFormat) {
        CloseClipboard();
        return kErrClipboard;
    }
    HLOCAL memory = NewTextBlock(CurrentText() + ClipboardForm(text));
    if (!memory) {
        CloseClipboard();
        return kErrMemory;
    }
    if (EmptyClipboard())
        Store(memory);
    else
        LocalFree(memory);
    CloseClipboard();
    return kErrNone;
}

std::u16string ClipboardGetText()
{
    if (!OpenClipboard(HWND()))
        return {};
    std::u16string text = CurrentText();
    CloseClipboard();
    return text;
}
