// A font file opened at one pixel size, its metrics, and the glyphs rendered so far
// (kept, so that a screen of text redraws without FreeType).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/gdi/FontLibrary.h"

namespace host::gdi {

struct Glyph {
    int advance = 0;  // pixels to the next pen position
    int left = 0;     // columns from the pen position to the coverage's left edge
    int top = 0;      // rows from the coverage's top edge up to the baseline
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;  // rows x width, 0 = none .. 255 = full
};

struct FaceMetrics {
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int maxCharWidth = 0;
    int Height() const { return ascent + descent; }
};

struct FaceSize {
    int cellHeight = 0;       // > 0: ascent + descent in pixels
    int characterHeight = 0;  // > 0 (and no cell height): the em in pixels
};

// A font file opened and parsed once, shared by the faces of all its sizes.
class FaceFile {
public:
    // Null when FreeType cannot read the file.
    static std::shared_ptr<FaceFile> Open(const std::string& path);
    ~FaceFile();
    FaceFile(const FaceFile&) = delete;
    FaceFile& operator=(const FaceFile&) = delete;

    FT_Face Face() const { return m_face; }

private:
    FaceFile() = default;
    FT_Face m_face = nullptr;
};

class FontFace {
public:
    // Null when the file is not a usable scalable font. The synthetic styles are made from
    // the outlines when the file itself lacks them.
    static std::unique_ptr<FontFace> Open(std::shared_ptr<FaceFile> file, FaceSize size, bool emboldened,
                                          bool slanted);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FaceMetrics& Metrics() const { return m_metrics; }
    const Glyph& GlyphOf(char16_t unit);
    // Inline for a glyph already made: text is measured a character at a time.
    int Advance(char16_t unit)
    {
        if (unit < kCommonUnits && !m_common.empty())
            if (const Glyph* made = m_common[unit].get())
                return made->advance;
        return GlyphOf(unit).advance;
    }
    // The average width the text metrics give: an x's advance, its glyph made only when first
    // asked, so that a face whose lines are only measured in height makes none.
    int AveCharWidth() { return Advance(u'x'); }

private:
    static constexpr char16_t kCommonUnits = 0x0800;  // Latin, Greek, Cyrillic, Hebrew

    FontFace() = default;
    Glyph Render(char16_t unit) const;

    std::shared_ptr<FaceFile> m_file;
    FT_Face m_face = nullptr;
    FT_Size m_size = nullptr;  // this face's pixel size among the file's sizes
    bool m_emboldened = false;
    bool m_slanted = false;
    FaceMetrics m_metrics;
    std::vector<std::unique_ptr<Glyph>> m_common;  // units below kCommonUnits, by unit
    std::unordered_map<char16_t, Glyph> m_others;
};

}  // namespace host::gdi
