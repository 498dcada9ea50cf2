// Text drawing and measuring speed: a full 240 x 320 screen of text redrawn, and the
// cost of measuring per character.
#include <benchmark/benchmark.h>

#include <string>

#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"
#include "host/gdi/WindowDC.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;

const std::u16string kLine = u"And God said, Let there be light: and there was light.";

HFONT MakeFont(LONG height)
{
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    const std::u16string face = u"ZELTah";
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    return CreateFontIndirectW(&lf);
}

// A screen context with a 12-pixel font, released at the end of the benchmark.
struct TextScreen {
    TextScreen()
    {
        host::gdi::ResizeScreen(kWidth, kHeight);
        dc = host::gdi::CreateScreenDC(POINT{0, 0}, host::gdi::Region(RECT{0, 0, kWidth, kHeight}));
        // A negative height asks GDI for a 12-pixel character height rather than a 12-pixel cell,
        // so tmHeight can be larger than 12.
        font = MakeFont(-12);
        previous = SelectObject(dc, font);
    }
    // The earlier font goes back in first, because GDI does not delete a font that is still
    // selected into a context; the context goes last.
    ~TextScreen()
    {
        SelectObject(dc, previous);
        DeleteObject(font);
        host::gdi::DestroyScreenDC(dc);
    }
    HDC dc;
    HFONT font;
    HGDIOBJ previous;
};

void FullScreenOfText(benchmark::State& state)
{
    // Built ahead of the loop, so that creating the font and context is not timed.
    TextScreen screen;
    TEXTMETRICW tm;
    GetTextMetricsW(screen.dc, &tm);
    const RECT all{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        FillRect(screen.dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
        // Draws whole lines only: were tmHeight 15, the last of 21 lines would start at 300,
        // leaving the bottom 5 pixels just filled.
        for (int y = 0; y + tm.tmHeight <= kHeight; y += tm.tmHeight)
            ExtTextOutW(screen.dc, 0, y, ETO_OPAQUE, nullptr, kLine.data(), static_cast<UINT>(kLine.size()), nullptr);
        benchmark::DoNotOptimize(host::gdi::Screen().pixels.data());
    }
}
BENCHMARK(FullScreenOfText)->Unit(benchmark::kMicrosecond);

void MeasurePerCharacter(benchmark::State& state)
{
    TextScreen screen;
    SIZE size;
    for (auto _ : state) {
        GetTextExtentPoint32W(screen.dc, kLine.data(), static_cast<int>(kLine.size()), &size);
        benchmark::DoNotOptimize(size);
    }
    // Each pass measures the whole 54-character line, so 1,000 passes count as 54,000 items and
    // the reported rate is per character.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLine.size()));
}
BENCHMARK(MeasurePerCharacter);

}  // namespace
