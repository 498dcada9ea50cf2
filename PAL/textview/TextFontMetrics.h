// The font measurements that the text view takes again at every style change, kept per
// selected font for the length of one layout, drawing or hit-testing pass.
#pragma once

#include "PAL/ApplicationLib/PalEvent.h"
#include "PAL/drawing/FontRequest.h"

class CUiServices;

class TextFontMetrics {
public:
    struct Metrics {
        i16 spaceWidth, overhang, quarter, lineHeight;
    };

    // At the start of a pass: fonts may have been changed since the last one, and which font
    // is selected is not known until the view selects one.
    void Forget();
    // The view has just selected the font of this spec.
    void Selected(const FontSpec& spec);
    // The measurements of the selected font, read from the fonts once per font and pass.
    Metrics Current(CUiServices* ui);

private:
    static Metrics Measure(CUiServices* ui);

    static constexpr u32 kCapacity = 16;
    struct Entry {
        FontSpec spec;
        Metrics metrics;
    };
    Entry m_entries[kCapacity] = {};
    u32 m_count = 0;
    FontSpec m_selected{};
    bool m_selectedKnown = false;
};
