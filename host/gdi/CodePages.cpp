// Conversion through the code page tables. A length of -1 means up to and including
// the terminating zero; any other length is converted exactly, zeros included.
#include "host/gdi/CodePages.h"


#include "host/gdi/CodePageTables.h"
#include "host/gdi/WinGdi.h"

namespace {

// Null marks a code page without a table, which makes both conversions return 0.
const host::gdi::CodePageTable* TableOf(UINT codePage)
{
    switch (codePage) {
    case CP_ACP:
    case 1252: return &host::gdi::kCodePage1252;
    case 1253: return &host::gdi::kCodePage1253;
    case 1255: return &host::gdi::kCodePage1255;
    case 1251: return &host::gdi::kCodePage1251;
    default: return nullptr;
    }
}

template <typename Unit>
int LengthOf(const Unit* text, int length)
{
    // An explicit length is taken as it is, even 0. For -1 the terminator is counted too, so "Hi"
    // gives 3 and the output ends in a zero.
    if (length >= 0)
        return length;
    int n = 0;
    while (text[n] != 0)
        ++n;
    return n + 1;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR text, int length, LPWSTR out, int outLength)
{
    const host::gdi::CodePageTable* table = TableOf(codePage);
    // A null output is accepted only with an output length of 0, which asks for the size and
    // writes nothing.
    if (!table || !text || length < -1 || outLength < 0 || (outLength > 0 && !out))
        return 0;
    const int n = LengthOf(text, length);
    // One byte becomes one UTF-16 unit, so the input length is also the size needed.
    if (outLength == 0)
        return n;
    if (outLength < n)
        return 0;  // the platform fails rather than truncating
    for (int i = 0; i < n; ++i) {
        // Plain char may be signed. Without the cast 0xE9 could be negative, pass the test below
        // 0x80 and miss the table, where it belongs at index 0x69.
        const auto byte = static_cast<unsigned char>(text[i]);
        out[i] = byte < 0x80 ? static_cast<char16_t>(byte) : (*table)[byte - 0x80];
    }
    return n;
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR text, int length, LPSTR out, int outLength, LPCSTR defaultChar,
                        BOOL* usedDefault)
{
    const host::gdi::CodePageTable* table = TableOf(codePage);
    // Cleared ahead of the argument checks, so the caller finds a defined value even when the call
    // fails.
    if (usedDefault)
        *usedDefault = FALSE;
    if (!table || !text || length < -1 || outLength < 0 || (outLength > 0 && !out))
        return 0;
    const int n = LengthOf(text, length);
    if (outLength == 0)
        return n;
    if (outLength < n)
        return 0;
    // Only the first byte of defaultChar is used.
    const char fallback = defaultChar ? defaultChar[0] : '?';
    for (int i = 0; i < n; ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            out[i] = static_cast<char>(unit);
            continue;
        }
        // The fallback goes in first and is overwritten if the search finds the unit. The table
        // maps bytes to units, so the reverse needs a scan; U+FFFD is kept from matching an entry
        // and ends as the fallback.
        out[i] = fallback;
        bool found = false;
        for (int b = 0; b < 128 && !found; ++b)
            if ((*table)[static_cast<std::size_t>(b)] == unit && unit != 0xFFFD) {
                out[i] = static_cast<char>(0x80 + b);
                found = true;
            }
        if (!found && usedDefault)
            *usedDefault = TRUE;
    }
    return n;
}

namespace host::gdi {

// Each page returned here has a table in TableOf, so the result can go straight to the
// conversions.
UINT CodePageForCharset(BYTE charset)
{
    switch (charset) {
    case GREEK_CHARSET: return 1253;
    case HEBREW_CHARSET: return 1255;
    case RUSSIAN_CHARSET: return 1251;
    default: return 1252;
    }
}

}  // namespace host::gdi
