// The font measurements that the text view takes again and again (space width and line
// height at every style change, the width of every word), kept per selected font for the
// length of one layout, drawing or hit-testing pass.
#pragma once

#include "PAL/ApplicationLib/PalEvent.h"
#include "PAL/drawing/FontRequest.h"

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

    // At the start of a pass: fonts may have been changed since the last one, and which font
    // is selected is not known until the view selects one.
    void Forget();
    // The view has just selected the font of this spec.
    void Selected(const FontSpec& spec);
    // The measurements of the selected font, read from the fonts once per font and pass.
    Metrics Current(CUiServices* ui);
    // The width of the bytes in the selected font, measured once per word, font and pass.
    i32 CharsWidth(CUiServices* ui, const u8* text, u16 length);

private:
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
