// The PNG and window round trips of a form's screen.
#include "ScreenRoundTrip.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "TestApp.h"
#include "XvfbServer.h"
#include "host/display/Snapshot.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/display/sdl/SdlBackend.h"
#include "host/win/WinUser.h"
#include "tests/TestPictures.h"

// A failed assertion or the skip returns from this function only, so the calling test carries on
// after it.
void ExpectScreenRoundTrips(const host::gdi::Surface& drawn, HWND form, const char* name)
{
    const std::string png = TestPicturePath(std::string(name) + ".png");
    ASSERT_TRUE(host::display::WriteScreenPng(png.c_str()));
    host::gdi::Surface read;
    ASSERT_TRUE(host::display::ReadPng(png.c_str(), &read));
    // The PNG goes before the comparisons, so a mismatch leaves no file behind.
    std::filesystem::remove(png);
    ASSERT_EQ(read.width, drawn.width);
    ASSERT_EQ(read.height, drawn.height);
    int differing = 0;
    // Only the low 24 bits count; the top byte of a pixel may differ. Summing gives one failure
    // with a total instead of one per pixel.
    for (std::size_t i = 0; i < drawn.pixels.size(); ++i)
        differing += (read.pixels[i] & 0xFFFFFF) != (drawn.pixels[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0);

    const std::string xvfb = XvfbServer::FindBinary();
    if (xvfb.empty())
        GTEST_SKIP() << "Xvfb is not installed";
    XvfbServer server;
    ASSERT_TRUE(server.Start(xvfb));
    // SDL chooses its video driver when it initialises, so the variable has to be set before Open.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::unique_ptr<host::display::SdlBackend> sdl = host::display::SdlBackend::Open(1, name);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    // Install takes over the unique_ptr, so this plain pointer is kept for the read-back. It is
    // used only until the headless back end is installed in its place.
    host::display::SdlBackend* window = sdl.get();
    host::display::Install(std::move(sdl));
    // The whole screen paints again (the form and the shell's band above it) and the loop
    // shows it when it runs dry.
    host::gdi::ResizeScreen(drawn.width, drawn.height);
    EnumWindows(
        [](HWND top, LPARAM) {
            InvalidateRect(top, nullptr, TRUE);
            EnumChildWindows(top, [](HWND child, LPARAM) { return InvalidateRect(child, nullptr, TRUE); }, 0);
            return TRUE;
        },
        0);
    EXPECT_TRUE(IsWindowVisible(form)) << "the form is still up";
    PumpApp();
    host::gdi::Surface shown;
    const bool readBack = window->ReadWindowPixels(&shown);
    // The headless back end returns before the result is asserted, so a failed read-back can't
    // leave the window installed for later tests.
    host::display::Install(std::make_unique<host::display::HeadlessBackend>());
    ASSERT_TRUE(readBack);
    ASSERT_EQ(shown.width, drawn.width);
    differing = 0;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x)
            differing += (shown.At(x, y) & 0xFFFFFF) != (drawn.At(x, y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
}
