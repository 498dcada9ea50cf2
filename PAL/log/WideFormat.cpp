// The wide formatter: numbers go through the narrow vsnprintf one conversion at a time,
// strings are copied as they are.
#include "PAL/log/WideFormat.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A bounded writer that counts each character it is given, stored or not, so Finish can tell
// whether the whole text fitted.
class WideOutput {
public:
    WideOutput(char16_t* out, std::size_t capacity) : m_out(out), m_capacity(capacity) {}
    void Put(char16_t c) {
        // One place is kept back for the NUL. With capacity 4, "abcd" stores "abc" and counts 4;
        // Finish then puts the NUL at index 3 and returns false.
        if (m_length + 1 < m_capacity) m_out[m_length] = c;
        ++m_length;
    }
    void PutNarrow(const char* text) {
        // The cast keeps bytes above 0x7F in the range 0x80 to 0xFF; a signed char would be
        // sign-extended to 0xFF80 and up.
        for (; *text; ++text) Put(static_cast<unsigned char>(*text));
    }
    bool Finish() {
        // With no room at all not even the NUL may be written.
        if (m_capacity == 0) return false;
        m_out[m_length < m_capacity ? m_length : m_capacity - 1] = u'\0';
        return m_length < m_capacity;
    }

private:
    char16_t* m_out;
    std::size_t m_capacity;
    std::size_t m_length = 0;
};

// Pads a converted string to the field width.
void PutPadded(WideOutput& output, const std::u16string& text, int width, bool leftAlign) {
    // The sizes are compared as int, so a negative width gives no padding instead of turning into
    // a huge unsigned number.
    int pad = width > static_cast<int>(text.size()) ? width - static_cast<int>(text.size()) : 0;
    if (!leftAlign) for (int i = 0; i < pad; ++i) output.Put(u' ');
    for (char16_t c : text) output.Put(c);
    if (leftAlign) for (int i = 0; i < pad; ++i) output.Put(u' ');
}

}  // namespace

bool FormatWide(char16_t* out, std::size_t capacity, const char16_t* format, va_list args) {
    WideOutput output(out, capacity);
    va_list list;
    // The arguments are read from a copy, which leaves the caller's va_list where it was. The copy
    // needs its own va_end, so the loop is left by break and not by return.
    va_copy(list, args);
    for (const char16_t* p = format; p && *p; ++p) {
        if (*p != u'%') {
            output.Put(*p);
            continue;
        }
        // Gather the conversion: flags, width, precision, length, conversion letter.
        std::string spec = "%";
        const char16_t* q = p + 1;
        while (*q && std::strchr("-+ #0", static_cast<char>(*q)) && *q < 0x80) spec += static_cast<char>(*q++);
        // The width is kept twice: as text in `spec` for snprintf, and as a number for PutPadded,
        // which handles strings and characters. "%-8s" gives spec "%-8", width 8 and leftAlign
        // true.
        int width = 0;
        bool leftAlign = spec.find('-') != std::string::npos;
        if (*q == u'*') {
            width = va_arg(list, int);
            spec += std::to_string(width);
            ++q;
        }
        while (*q >= u'0' && *q <= u'9') {
            width = width * 10 + (*q - u'0');
            spec += static_cast<char>(*q++);
        }
        // -1 means that no precision was given. A lone "." means 0, so "%.s" prints an empty
        // string.
        int precision = -1;
        if (*q == u'.') {
            spec += '.';
            ++q;
            precision = 0;
            if (*q == u'*') {
                precision = va_arg(list, int);
                spec += std::to_string(precision);
                ++q;
            }
            while (*q >= u'0' && *q <= u'9') {
                precision = precision * 10 + (*q - u'0');
                spec += static_cast<char>(*q++);
            }
        }
        // Length letters are not added to `spec`, since snprintf does not know I64; the number
        // case adds its own "l" or "ll" instead.
        int longs = 0;
        bool shortString = false;
        bool is64 = false;
        for (;;) {
            if (*q == u'l') ++longs;
            else if (*q == u'h') shortString = true;
            else if (q[0] == u'I' && q[1] == u'6' && q[2] == u'4') { is64 = true; q += 2; }
            else if (*q == u'z' || *q == u'j' || *q == u't') longs = 2;
            else break;
            ++q;
        }
        char16_t conversion = *q;
        // A format that ends inside a conversion ends the output there; Finish still terminates
        // it.
        if (conversion == u'\0') break;
        // p now stands on the conversion letter, and the loop's ++p moves past it.
        p = q;
        char buffer[128];
        switch (conversion) {
        case u'%': output.Put(u'%'); break;
        case u'c': case u'C': {
            // A char16_t passed through "..." arrives promoted to int, so it must be read as one.
            char16_t c = static_cast<char16_t>(va_arg(list, int));
            PutPadded(output, std::u16string(1, c), width, leftAlign);
            break;
        }
        case u's': case u'S': {
            std::u16string text;
            if (shortString || conversion == u'S') {
                const char* narrow = va_arg(list, const char*);
                for (const char* c = narrow ? narrow : "(null)"; *c; ++c) text += static_cast<unsigned char>(*c);
            } else {
                const char16_t* wide = va_arg(list, const char16_t*);
                text = wide ? wide : u"(null)";
            }
            // The precision cuts the text before it is padded: "%5.3s" of "abcdef" gives two
            // spaces and "abc".
            if (precision >= 0 && text.size() > static_cast<std::size_t>(precision)) text.resize(precision);
            PutPadded(output, text, width, leftAlign);
            break;
        }
        case u'd': case u'i': case u'u': case u'x': case u'X': case u'o': {
            bool isSigned = conversion == u'd' || conversion == u'i';
            // "%08I64X" has spec "%08" here and becomes "%08llX".
            std::string numberSpec = spec + (is64 || longs >= 2 ? "ll" : longs == 1 ? "l" : "") + static_cast<char>(conversion);
            // The type given to va_arg must match the length in numberSpec, or this argument and
            // those after it would be misread.
            if (is64 || longs >= 2) {
                if (isSigned) std::snprintf(buffer, sizeof buffer, numberSpec.c_str(), va_arg(list, long long));
                else std::snprintf(buffer, sizeof buffer, numberSpec.c_str(), va_arg(list, unsigned long long));
            } else if (longs == 1) {
                if (isSigned) std::snprintf(buffer, sizeof buffer, numberSpec.c_str(), va_arg(list, long));
                else std::snprintf(buffer, sizeof buffer, numberSpec.c_str(), va_arg(list, unsigned long));
            } else {
                if (isSigned) std::snprintf(buffer, sizeof buffer, numberSpec.c_str(), va_arg(list, int));
                else std::snprintf(buffer, sizeof buffer, numberSpec.c_str(), va_arg(list, unsigned));
            }
            output.PutNarrow(buffer);
            break;
        }
        case u'p':
            std::snprintf(buffer, sizeof buffer, "%p", va_arg(list, void*));
            output.PutNarrow(buffer);
            break;
        case u'f': case u'e': case u'g': case u'E': case u'G':
            std::snprintf(buffer, sizeof buffer, (spec + static_cast<char>(conversion)).c_str(), va_arg(list, double));
            output.PutNarrow(buffer);
            break;
        default:
            // An unknown conversion is written as it stands, consuming no argument.
            output.Put(u'%');
            for (const char* c = spec.c_str() + 1; *c; ++c) output.Put(static_cast<unsigned char>(*c));
            output.Put(conversion);
            break;
        }
    }
    va_end(list);
    return output.Finish();
}
