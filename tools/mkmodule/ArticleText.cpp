// Script runs of UTF-8 text: Western text through iconv's code page, Greek and Hebrew words as
// tags over the bytes of their font tables.
#include "tools/mkmodule/ArticleText.h"

#include <iconv.h>
#include <locale.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "tools/mkmodule/CodePage1252.h"
#include "tools/mkmodule/FontTableText.h"
#include "tools/mkmodule/Utf8CodePoint.h"

namespace {

enum class Script { Latin, Greek, Hebrew };

Script ScriptOf(char32_t c)
{
    if ((c >= 0x0370 && c <= 0x03FF) || (c >= 0x1F00 && c <= 0x1FFF))
        return Script::Greek;
    if (c >= 0x0590 && c <= 0x05FF)
        return Script::Hebrew;
    return Script::Latin;
}

// Converts with iconv; a character it cannot take becomes '?' and is counted.
// iconv takes its transliterations from the thread's character-type locale; the C locale
// has none, so the conversions run under the C.UTF-8 one when the system has it.
class TransliterationLocale {
public:
    TransliterationLocale() : m_locale(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr))
    {
        if (m_locale)
            m_previous = uselocale(m_locale);
    }
    ~TransliterationLocale()
    {
        if (m_locale) {
            uselocale(m_previous);
            freelocale(m_locale);
        }
    }
    TransliterationLocale(const TransliterationLocale&) = delete;
    TransliterationLocale& operator=(const TransliterationLocale&) = delete;

private:
    locale_t m_locale;
    locale_t m_previous = nullptr;
};

ByteString Convert(const char* to, const char* from, std::string_view text, std::uint32_t* lacking)
{
    const TransliterationLocale locale;
    ByteString out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        *lacking += static_cast<std::uint32_t>(text.size());
        return ByteString(text.size(), '?');
    }
    std::vector<char> input(text.begin(), text.end());
    char* in = input.data();
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char buffer[256];
        char* o = buffer;
        std::size_t oLeft = sizeof buffer;
        const std::size_t result = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.insert(out.end(), buffer, o);
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // Skip the one character iconv refused.
            std::size_t skip = 1;
            while (skip < inLeft && (static_cast<std::uint8_t>(in[skip]) & 0xC0) == 0x80)
                ++skip;
            in += skip;
            inLeft -= skip;
            out.push_back('?');
            ++*lacking;
        }
    }
    // Converters that wait for combining marks hold the last character until flushed.
    char buffer[64];
    char* o = buffer;
    std::size_t oLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &o, &oLeft);
    out.insert(out.end(), buffer, o);
    iconv_close(cd);
    return out;
}

void AppendUnits(ByteString& out, const ByteString& bytes)
{
    auto digit = [](unsigned d) { return static_cast<std::uint8_t>(d < 26 ? 'a' + d : 'A' + d - 26); };
    for (std::uint8_t b : bytes) {
        out.push_back(digit(b / 2704));
        out.push_back(digit(b / 52 % 52));
        out.push_back(digit(b % 52));
    }
}

int UnitDigit(std::uint8_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 26;
    return -1;
}

// The style letter that "$" + code sets, lowered; 0 for the codes that set none (a literal
// "$", tags, line controls and position marks).
char StyleLetterOf(std::uint8_t code)
{
    if (code == '$' || code == '@' || code == '#' || code == 0 || (code >= 0x09 && code <= 0x0C))
        return 0;
    return static_cast<char>(code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code);
}

bool InLatinFace(std::string_view faceLetters, char style) { return faceLetters.find(style) != std::string_view::npos; }

// A Latin run through the code page; in the special Latin face's runs the characters the page
// lacks and the face has take the face's bytes. *style follows the run's style codes.
void AppendLatin(std::string_view run, std::string_view faceLetters, char* style, ArticleConversion* result)
{
    std::size_t segment = 0;
    const auto flush = [&](std::size_t end) {
        const ByteString bytes =
            Convert("CP1252//TRANSLIT", "UTF-8", run.substr(segment, end - segment), &result->lacking);
        result->text.insert(result->text.end(), bytes.begin(), bytes.end());
    };
    for (std::size_t at = 0; at < run.size();) {
        const std::size_t start = at;
        if (run[at] == '$' && at + 1 < run.size()) {
            if (const char letter = StyleLetterOf(static_cast<std::uint8_t>(run[at + 1])))
                *style = letter;
            at += 2;
            continue;
        }
        const char32_t c = NextCodePoint(run, &at);
        const int byte = InLatinFace(faceLetters, *style) ? LatinFaceByte(c) : -1;
        if (byte < 0)
            continue;
        flush(start);
        result->text.push_back(static_cast<std::uint8_t>(byte));
        segment = at;
    }
    flush(run.size());
}

// The stored form of AppendLatin's runs back in UTF-8.
std::string LatinToUtf8(const std::uint8_t* text, std::size_t length, std::string_view faceLetters, char* style)
{
    std::string out;
    std::uint32_t ignored = 0;
    std::size_t segment = 0;
    const auto flush = [&](std::size_t end) {
        const ByteString utf8 =
            Convert("UTF-8", "CP1252",
                    std::string_view(reinterpret_cast<const char*>(text + segment), end - segment), &ignored);
        out.append(utf8.begin(), utf8.end());
    };
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == '$' && i + 1 < length) {
            if (const char letter = StyleLetterOf(text[i + 1]))
                *style = letter;
            ++i;
            continue;
        }
        const char32_t c = InLatinFace(faceLetters, *style) ? LatinFaceCharacter(text[i]) : 0;
        if (!c)
            continue;
        flush(i);
        AppendUtf8(out, c);
        segment = i + 1;
    }
    flush(length);
    return out;
}

// A Greek or Hebrew tag ends in "$<" as the reader expands it: the text after it is in the
// article's plain style.
constexpr char kStyleAfterTag = '<';

}  // namespace

ArticleConversion Utf8ToArticleText(std::string_view utf8, bool scriptTags, std::string_view latinFaceLetters)
{
    ArticleConversion result;
    char style = '0';
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::size_t start = at;
        std::size_t next = at;
        const Script script = scriptTags ? ScriptOf(NextCodePoint(utf8, &next)) : Script::Latin;
        // A run of one script; a Greek or Hebrew run is one word, ended by a space or a
        // character of another script.
        std::size_t end = next;
        while (end < utf8.size()) {
            std::size_t probe = end;
            const char32_t c = NextCodePoint(utf8, &probe);
            const Script s = scriptTags ? ScriptOf(c) : Script::Latin;
            if (s != script || (script != Script::Latin && c == ' '))
                break;
            end = probe;
        }
        // Punctuation right after a Greek or Hebrew word goes into its tag, whose closing space
        // would otherwise stand between them ("(γε)" is not shown as "(γε )").
        std::size_t punctuationEnd = end;
        if (script != Script::Latin)
            while (punctuationEnd < utf8.size() && std::strchr(";,.:?!)", utf8[punctuationEnd]) && utf8[punctuationEnd])
                ++punctuationEnd;
        const std::string_view run = utf8.substr(start, end - start);
        const std::string_view punctuation = utf8.substr(end, punctuationEnd - end);
        at = punctuationEnd;
        if (script == Script::Latin) {
            AppendLatin(run, latinFaceLetters, &style, &result);
            continue;
        }
        style = kStyleAfterTag;
        const FontTableRun encoded =
            EncodeForFontTable(run, script == Script::Greek ? ScriptFont::PolytonicGreek : ScriptFont::Hebrew);
        result.lacking += encoded.lacking;
        const ByteString& bytes = encoded.bytes;
        const char* tag = script == Script::Greek ? "$@G" : "$@H";
        result.text.insert(result.text.end(), tag, tag + 3);
        AppendUnits(result.text, bytes);
        // Both tables draw these ASCII marks as themselves.
        AppendUnits(result.text, ByteString(punctuation.begin(), punctuation.end()));
        result.text.push_back(' ');
        // The tag's space stands for a space that followed the word.
        if (at < utf8.size() && utf8[at] == ' ')
            ++at;
    }
    return result;
}

std::string ArticleTextToUtf8(const std::uint8_t* text, std::size_t length, std::string_view latinFaceLetters)
{
    std::string out;
    char style = '0';
    std::size_t i = 0;
    while (i < length) {
        std::size_t j = i;
        while (j < length && !(j + 2 < length && text[j] == '$' && text[j + 1] == '@' &&
                               (text[j + 2] == 'G' || text[j + 2] == 'H')))
            ++j;
        out += LatinToUtf8(text + i, j - i, latinFaceLetters, &style);
        if (j == length)
            break;
        style = kStyleAfterTag;
        const bool greek = text[j + 2] == 'G';
        std::size_t k = j + 3;
        ByteString bytes;
        while (k + 2 < length && UnitDigit(text[k]) >= 0 && UnitDigit(text[k + 1]) >= 0 &&
               UnitDigit(text[k + 2]) >= 0) {
            const int value = UnitDigit(text[k]) * 2704 + UnitDigit(text[k + 1]) * 52 + UnitDigit(text[k + 2]);
            if (value < 256)
                bytes.push_back(static_cast<std::uint8_t>(value));
            k += 3;
        }
        out += DecodeFontTable(bytes.data(), bytes.size(), greek ? ScriptFont::PolytonicGreek : ScriptFont::Hebrew);
        if (k < length && text[k] == ' ') {
            out.push_back(' ');
            ++k;
        }
        i = k;
    }
    return out;
}
