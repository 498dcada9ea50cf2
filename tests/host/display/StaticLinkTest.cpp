// A program linked with Debian's libraries from their static archives, as the installer is,
// but without the XML and HTML libraries: its pictures and its text work as the shared
// libraries' do.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/display/Snapshot.h"
#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"

namespace {

TEST(StaticLinkTest, PicturesAndTextWorkFromTheStaticArchives)
{
    host::gdi::Surface surface(9, 4, 0x123456);
    surface.At(8, 3) = 0xFEDCBA;
    const std::string path =
        (std::filesystem::path(testing::TempDir()) / ("static-link-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(host::display::WriteSurfacePng(surface, path.c_str()));
    host::gdi::Surface back;
    ASSERT_TRUE(host::display::ReadPng(path.c_str(), &back));
    std::filesystem::remove(path);
    EXPECT_EQ(back.pixels, surface.pixels);

    // A font face opened and measured, through the font library and its own archives.
    HDC dc = CreateCompatibleDC(HDC());
    LOGFONTW logFont{};
    logFont.lfHeight = -12;
    HFONT font = CreateFontIndirectW(&logFont);
    SelectObject(dc, font);
    SIZE narrow{}, wide{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc, u"ii", 2, &narrow));
    ASSERT_TRUE(GetTextExtentPoint32W(dc, u"MM", 2, &wide));
    EXPECT_GT(narrow.cx, 0);
    EXPECT_GT(wide.cx, narrow.cx) << "a proportional face, as the font files give it";
    DeleteDC(dc);
    DeleteObject(font);
}

}  // namespace
