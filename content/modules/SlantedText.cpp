// Slanted drawing: the text is drawn once per band of rows, clipped to the band and moved.
#include "content/modules/SlantedText.h"

#include <algorithm>

#include "PAL/drawing/UiServices.h"

namespace {

// Imitates italics by drawing the whole text once for each band of two rows, with the clip cut to
// that band and the text moved further right the higher the band lies. The caller's clip is saved
// first, limits each band and is put back at the end.
constexpr i16 kBandRows = 2;

// Rectangles that don't meet give a width or height of 0, never a negative one.
PalRect Intersect(const PalRect& a, const PalRect& b)
{
    const int left = std::max<int>(a.x, b.x);
    const int top = std::max<int>(a.y, b.y);
    const int right = std::min<int>(a.x + a.width, b.x + b.width);
    const int bottom = std::min<int>(a.y + a.height, b.y + b.height);
    return PalRect{static_cast<i16>(left), static_cast<i16>(top), static_cast<i16>(std::max(0, right - left)),
                   static_cast<i16>(std::max(0, bottom - top))};
}

}  // namespace

void DrawSlantedChars(CUiServices* ui, const char* text, i16 len, i16 x, i16 y, bool byteTable)
{
    const i16 height = ui->LineHeight();
    const i16 width = byteTable ? ui->CharsWidthMapped(text, len) : ui->CharsWidth(text, len);
    PalRect clip;
    ui->GetClip(&clip);
    for (i16 row = 0; row < height; row = static_cast<i16>(row + kBandRows)) {
        // At height 16 the top band moves by 4, the band at row 8 by 2 and the last by 0.
        const i16 shift = static_cast<i16>((height - row) / 4);
        // Widened by the shift so that the moved text is not cut off at its right end.
        const PalRect band{x, static_cast<i16>(y + row), static_cast<i16>(width + shift + 1), kBandRows};
        const PalRect visible = Intersect(clip, band);
        if (visible.width <= 0 || visible.height <= 0)
            continue;
        ui->SetClip(&visible);
        // Only x moves; y stays that of the whole line, because the clip picks the rows.
        if (byteTable)
            ui->DrawCharsMapped(text, len, static_cast<i16>(x + shift), y);
        else
            ui->DrawChars(text, len, static_cast<i16>(x + shift), y);
    }
    ui->SetClip(&clip);
}
