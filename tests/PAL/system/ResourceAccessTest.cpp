// Texts and bitmaps by resource id: a text's block and its 0 byte, ids that are not there,
// and bitmaps loaded and deleted.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PAL/drawing/BitmapResource.h"
#include "PAL/system/MemBlock.h"
#include "PAL/system/ResourceAccess.h"
#include "host/res/ResourceTesting.h"
#include "host/win/WinConstants.h"
#include "tests/host/display/PngFixtures.h"

namespace {

std::vector<unsigned char> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ResourceAccess, ATextComesInABlockOneLongerThanItsResourceEndingInA0Byte)
{
    const std::string seventy(70, 'w');
    host::res::ExtraResources extra;
    extra.Add(u"TSTR", MAKEINTRESOURCEW(10), Bytes(seventy + '\0'));       // 71 bytes with its 0 byte
    extra.Add(u"TSTR", MAKEINTRESOURCEW(11), Bytes(seventy + 'x'));        // 71 bytes, no 0 byte
    extra.Add(u"TSTR", MAKEINTRESOURCEW(12), Bytes(std::string("ab\0cd", 5)));  // stops at its first 0 byte
    struct Case {
        u16 id;
        u32 blockSize;
        std::string text;
    } cases[] = {
        {10, 72, seventy},
        {11, 72, seventy + 'x'},  // cut at the resource's end
        {12, 6, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        char* block = LoadStringResource(c.id);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(MemBlockSize(block), c.blockSize);
        EXPECT_EQ(std::string(block), c.text);
        EXPECT_EQ(block[c.text.size()], '\0');
        MemBlockFree(block);
    }
    EXPECT_EQ(LoadStringResource(13), nullptr);
    // Another type under the same id is not a text.
    extra.Add(u"STYS", MAKEINTRESOURCEW(14), Bytes("text"));
    EXPECT_EQ(LoadStringResource(14), nullptr);
}

TEST(ResourceAccess, ABitmapResourceIsLoadedAndDeletedAndAMissingOneGivesNull)
{
    test_png::PngSpec spec{.width = 3, .height = 2, .colorType = 2};
    spec.rows.assign(3 * 2 * 3, 0x40);
    host::res::ExtraResources extra;
    extra.Add(RT_BITMAP(), MAKEINTRESOURCEW(500), test_png::Encode(spec));
    extra.Add(RT_BITMAP(), MAKEINTRESOURCEW(501), Bytes("not a picture"));

    HBITMAP out = HBITMAP(7);
    HBITMAP bitmap = LoadBitmapResource(500, &out);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(out, bitmap);
    BITMAP info{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    DeleteBitmap(bitmap);
    EXPECT_EQ(GetObjectType(bitmap), 0u) << "the bitmap is gone";

    for (u16 id : {u16{501}, u16{502}}) {
        out = HBITMAP(7);
        EXPECT_FALSE(LoadBitmapResource(id, &out)) << id;
        EXPECT_FALSE(out) << id;
    }
    // Null handles are left alone.
    DeleteBitmap(HBITMAP());
    DeleteGdiObject(HGDIOBJ());

    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_NE(GetObjectType(brush), 0u);
    DeleteGdiObject(ToGdiObject(brush));
    EXPECT_EQ(GetObjectType(brush), 0u);
}

}  // namespace
