#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "PngFixtures.h"
#include "host/gdi/WinGdi.h"
#include "host/image/LoadBitmap.h"
#include "host/res/Resources.h"
#include "host/win/WinConstants.h"

namespace {

constexpr WORD kPictureId = 4711;

std::vector<std::uint8_t> OnePixelPng(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    return test_png::Encode({.colorType = PNG_COLOR_TYPE_RGBA, .rows = {red, green, blue, alpha}});
}

// The first pixel of a loaded bitmap resource, or 0xFFFFFFFF when none loads.
std::uint32_t FirstPixelOfResource()
{
    HBITMAP bitmap = LoadBitmapW(HINSTANCE(), MAKEINTRESOURCEW(kPictureId));
    if (!bitmap)
        return 0xFFFFFFFF;
    BITMAP described{};
    GetObjectW(bitmap, sizeof described, &described);
    const std::uint32_t pixel = *static_cast<const std::uint32_t*>(described.bmBits);
    DeleteObject(bitmap);
    return pixel;
}

// A resource table over `bytes`, registered while it lives.
class ScopedPicture {
public:
    explicit ScopedPicture(std::vector<std::uint8_t>& bytes)
        : m_entry{{RT_BITMAP_ID, nullptr}, {kPictureId, nullptr}, bytes.data(), static_cast<DWORD>(bytes.size())},
          m_table{&m_entry, 1}
    {
        host::res::RegisterResources(m_table);
    }
    ~ScopedPicture() { host::res::UnregisterResources(m_table); }
    ScopedPicture(const ScopedPicture&) = delete;
    ScopedPicture& operator=(const ScopedPicture&) = delete;

private:
    host::res::ResourceEntry m_entry;
    host::res::ResourceTable m_table;
};

}  // namespace

// Each load is a bitmap of its own: drawing into one leaves the next load as the resource is.
TEST(LoadBitmapTest, EveryLoadIsANewBitmapOfTheResourcesPixels)
{
    std::vector<std::uint8_t> bytes = OnePixelPng(255, 0, 0, 255);
    ScopedPicture picture(bytes);
    HBITMAP first = LoadBitmapW(HINSTANCE(), MAKEINTRESOURCEW(kPictureId));
    ASSERT_TRUE(first);
    BITMAP described{};
    GetObjectW(first, sizeof described, &described);
    *static_cast<std::uint32_t*>(described.bmBits) = 0x123456;
    EXPECT_EQ(FirstPixelOfResource(), 0xFF0000u);
    DeleteObject(first);
    EXPECT_EQ(FirstPixelOfResource(), 0xFF0000u);
}

// Translucent pixels lie over white, and a table put later at the same place with other bytes
// shows its own picture, not the one decoded before.
TEST(LoadBitmapTest, NewBytesAtTheSamePlaceAreDecodedAnew)
{
    std::vector<std::uint8_t> bytes = OnePixelPng(0, 0, 255, 255);
    const std::vector<std::uint8_t> halfBlack = OnePixelPng(0, 0, 0, 128);
    ASSERT_EQ(bytes.size(), halfBlack.size());
    {
        ScopedPicture picture(bytes);
        EXPECT_EQ(FirstPixelOfResource(), 0x0000FFu);
    }
    std::memcpy(bytes.data(), halfBlack.data(), bytes.size());
    {
        ScopedPicture picture(bytes);
        EXPECT_EQ(FirstPixelOfResource(), 0x7F7F7Fu);
    }
    bytes.assign(bytes.size(), 0);
    {
        ScopedPicture picture(bytes);
        EXPECT_EQ(FirstPixelOfResource(), 0xFFFFFFFFu) << "bytes that are no PNG load nothing";
    }
}
