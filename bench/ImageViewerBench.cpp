// The image viewer's redraws: a picture of the screen's size decoded once, then drawn ten
// times as the viewer redraws it, beside the cost of one decode. The viewer keeps the decoded
// picture while it is shown, so ten redraws should cost a fraction of one decode each; the
// ratio counter is one redraw's time over one decode's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "../tests/host/display/PngFixtures.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/OffscreenWindows.h"
#include "content/modules/ImageModule.h"
#include "host/sys/DeviceFolder.h"
#include "tools/mkmodule/ImageModuleWriter.h"
#include "tools/mkmodule/PdbWriter.h"

namespace {

constexpr int kWidth = 240, kHeight = 320;

// A module with one photograph-like picture of the screen's size, written into a device
// folder of the bench's own.
bool MakeModule(DatabaseIdentity* identity)
{
    test_png::PngSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.colorType = 2;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            spec.rows.insert(spec.rows.end(), {std::uint8_t(x * 7 + y), std::uint8_t(x ^ y), std::uint8_t(y * 3)});
    ImageModuleInput input;
    input.name = "Bench pictures";
    input.type = 0x50494354;  // 'PICT'
    input.images.push_back({test_png::Encode(spec), kWidth, kHeight, {'M', 'a', 'p'}, {}});
    input.verseImages[0] = {0};
    PdbContents contents;
    std::string error;
    if (!BuildImageModule(input, &contents, &error))
        return false;
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "image-viewer-bench";
    std::filesystem::create_directories(root / "My Documents" / "Orvane");
    host::sys::SetDeviceRoot(root);
    if (!WritePdbFile(root / "My Documents" / "Orvane" / "pictures.pdb", contents))
        return false;
    identity->type = contents.type;
    identity->creator = contents.creator;
    return SetIdentityPath(identity, "\\My Documents\\Orvane\\pictures.pdb");
}

void ViewerRedraws(benchmark::State& state)
{
    DatabaseIdentity identity{};
    CImageModule module;
    u16 error = 0;
    HWND screen = WinCreateOffscreenWindow(kWidth, kHeight, 0, &error);
    WinSetDrawWindow(screen);
    if (!MakeModule(&identity) || !module.Open(&identity, 0, 0)) {
        state.SkipWithError("the picture module does not open");
        return;
    }
    double decodeSeconds = 0, redrawSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        PictureHolder* picture = module.LoadImage(0, nullptr);
        const auto decoded = std::chrono::steady_clock::now();
        for (int redraw = 0; redraw < 10; ++redraw)
            WinDrawImage(&picture->image, 0, 0);
        const auto drawn = std::chrono::steady_clock::now();
        module.FreeImage(picture);
        decodeSeconds += std::chrono::duration<double>(decoded - start).count();
        redrawSeconds += std::chrono::duration<double>(drawn - decoded).count() / 10;
    }
    state.counters["decode_us"] = benchmark::Counter(decodeSeconds * 1e6 / double(state.iterations()));
    state.counters["redraw_us"] = benchmark::Counter(redrawSeconds * 1e6 / double(state.iterations()));
    state.counters["redraw_per_decode"] = benchmark::Counter(redrawSeconds / decodeSeconds);
    module.Close();
    WinSetDrawWindow(HWND());
    WinDeleteWindow(screen);
}
BENCHMARK(ViewerRedraws)->Unit(benchmark::kMillisecond);

}  // namespace

