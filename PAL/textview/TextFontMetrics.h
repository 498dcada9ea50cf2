// The font measurements that the text view takes again and again (space width and line
// height at every style change, the width of every word), kept per selected font for the
// length of one layout, drawing or hit-testing pass.
#pragma once

#include "PAL/drawing/FontRequest.h"
#include "PAL/system/PalTypes.h"

class CUiServices;

class TextFontMetrics {
public:
    struct Metrics {
        i16 spaceWidth, overhang, quarter, lineHeight;
    };

    TextFontMetrics() = default;
    TextFontMetrics(const TextFontMetrics&) = delete;
    TextFontMetrics& operator=(const TextFontMetrics&) = delete;
    ~TextFontMetrics();

    // One pass: what was measured before it may no longer hold (fonts may have been changed),
    // and after it the font selected may be another, so nothing is known at either end.
    class Pass {
    public:
        explicit Pass(TextFontMetrics& metrics) : m_metrics(metrics) { m_metrics.Forget(); }
        ~Pass() { m_metrics.Forget(); }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        TextFontMetrics& m_metrics;
    };

    // The view has just selected the font of this spec.
    void Selected(const FontSpec& spec);
    // Whether this pass's last selection was of this spec, so that selecting it again changes nothing.
    bool IsSelected(const FontSpec& spec) const;
    // The measurements of the selected font, read from the fonts once per font and pass.
    Metrics Current(CUiServices* ui);
    // The width of the bytes in the selected font, measured once per word, font and pass.
    i32 CharsWidth(CUiServices* ui, const u8* text, u16 length);

private:
    void Forget();

    struct WordTable;
    static constexpr u32 kFontCapacity = 16;
    static constexpr u32 kNoFont = kFontCapacity;
    struct FontEntry {
        FontSpec spec;
        Metrics metrics;
        bool measured;
    };

    bool FindWord(u32 hash, const u8* text, u16 length, i32* width) const;
    void StoreWord(u32 hash, const u8* text, u16 length, i32 width);

    FontEntry m_fonts[kFontCapacity] = {};
    u32 m_fontCount = 0;
    u32 m_selected = kNoFont;
    // Made at the first word; without it every word is measured.
    WordTable* m_words = nullptr;
    // Words stored in earlier passes carry an older generation and are not seen.
    u32 m_generation = 1;
};
