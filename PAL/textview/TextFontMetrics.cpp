// The text view's per-pass cache of space width, italic overhang and line height by font.
#include "PAL/textview/TextFontMetrics.h"

#include "PAL/drawing/UiServices.h"

namespace {

bool SameSpec(const FontSpec& a, const FontSpec& b)
{
    return a.family == b.family && a.variant == b.variant && a.sizeIndex == b.sizeIndex && a.style == b.style;
}

}  // namespace

void TextFontMetrics::Forget()
{
    m_count = 0;
    m_selectedKnown = false;
}

void TextFontMetrics::Selected(const FontSpec& spec)
{
    m_selected = spec;
    m_selectedKnown = true;
}

TextFontMetrics::Metrics TextFontMetrics::Measure(CUiServices* ui)
{
    Metrics m{};
    if (!ui)
        return m;
    m.spaceWidth = ui->FontCharWidth(' ');
    m.overhang = static_cast<i16>(m.spaceWidth / 2 + 1);
    m.quarter = static_cast<i16>(m.overhang / 2);
    m.lineHeight = ui->LineHeight();
    return m;
}

TextFontMetrics::Metrics TextFontMetrics::Current(CUiServices* ui)
{
    if (!ui || !m_selectedKnown)
        return Measure(ui);
    for (u32 i = 0; i < m_count; ++i)
        if (SameSpec(m_entries[i].spec, m_selected))
            return m_entries[i].metrics;
    const Metrics m = Measure(ui);
    // A full cache still answers; the fonts of a text are few.
    if (m_count < kCapacity)
        m_entries[m_count++] = Entry{m_selected, m};
    return m;
}
