/*
 * Reorders one run of UTF-16 text from reading order to display order with FriBidi. VisualOrder
 * first sorts out the text it leaves alone, then widens the units to FriBidi's characters and
 * narrows the result again. Each path that returns the text unchanged also fills the index map,
 * with the identity, so the caller need not know which path ran.
 */
#include "host/gdi/BidiText.h"

#include <fribidi.h>

namespace host::gdi {

namespace {

bool IsRightToLeftUnit(char16_t c)
{
    // Hebrew, Arabic, Syriac, Thaana, NKo and their presentation forms.
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

}  // namespace

bool HasRightToLeft(const char16_t* text, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (IsRightToLeftUnit(text[i]))
            return true;
    return false;
}

std::u16string VisualOrder(const char16_t* text, std::size_t count, std::vector<std::size_t>* logicalOf)
{
    auto unchanged = [&] {
        if (logicalOf) {
            logicalOf->resize(count);
            for (std::size_t i = 0; i < count; ++i)
                (*logicalOf)[i] = i;
        }
        return std::u16string(text, count);
    };
    // Surrogate pairs lie outside every right-to-left script handled here: such text, and
    // text without right-to-left characters, is left in its order.
    if (!HasRightToLeft(text, count))
        return unchanged();
    for (std::size_t i = 0; i < count; ++i)
        if (text[i] >= 0xD800 && text[i] <= 0xDFFF)
            return unchanged();
    // With surrogates ruled out above, one unit is one character, so FriBidi's indexes are also
    // positions in `text`.
    std::vector<FriBidiChar> logical(text, text + count);
    std::vector<FriBidiChar> visual(count + 1);
    std::vector<FriBidiStrIndex> visualToLogical(count + 1);
    // A neutral base lets the first strong character set the direction. Two Hebrew letters, a
    // space and "ab" come out as "ab", the space and the letters reversed, with the map 3, 4, 2,
    // 1, 0.
    FriBidiParType base = FRIBIDI_PAR_ON;
    if (!fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(count), &base, visual.data(), nullptr,
                         visualToLogical.data(), nullptr))
        return unchanged();
    std::u16string out(count, u'\0');
    if (logicalOf)
        logicalOf->resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<char16_t>(visual[i]);
        if (logicalOf)
            (*logicalOf)[i] = static_cast<std::size_t>(visualToLogical[i]);
    }
    return out;
}

}  // namespace host::gdi
