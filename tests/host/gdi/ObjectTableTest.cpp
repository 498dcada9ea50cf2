/*
 * Checks the life of drawing objects and the state a context keeps about them. Handles of all
 * kinds share one range of ids, and a deleted handle stops naming anything at once, even where a
 * context still draws with the object. Selecting an object or setting an attribute answers the
 * previous value, which is how callers put things back, and SaveDC and RestoreDC do the same for
 * the whole state. System colours, stock objects and palettes are checked for the values that
 * programs rely on.
 */
#include <gtest/gtest.h>

#include <set>

#include "GdiTestSupport.h"
#include "host/win/WinUser.h"

using gdi_test::ScreenTest;

TEST_F(ScreenTest, HandlesAreUniqueAcrossKindsAndTellTheirKind)
{
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    HRGN region = CreateRectRgn(0, 0, 4, 4);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    // The set drops duplicates, so six entries mean six different ids even though the objects are
    // of different kinds.
    const std::set<std::uint32_t> ids{pen.id(), brush.id(), region.id(), memory.id(), bitmap.id(), dc.id()};
    EXPECT_EQ(ids.size(), 6u);
    // Id 0 is the null handle, so no object may get it.
    EXPECT_EQ(ids.count(0), 0u);
    EXPECT_EQ(ids.count(1), 0u);
    EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
    EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);
    EXPECT_EQ(GetObjectType(region), OBJ_REGION);
    // Contexts have a handle type of their own and are wrapped again by id to ask for their kind.
    EXPECT_EQ(GetObjectType(HGDIOBJ(memory.id())), OBJ_MEMDC);
    EXPECT_EQ(GetObjectType(HGDIOBJ(dc.id())), OBJ_DC);
    EXPECT_EQ(GetObjectType(bitmap), OBJ_BITMAP);
    EXPECT_EQ(GetObjectType(GetStockObject(SYSTEM_FONT)), OBJ_FONT);
    for (HGDIOBJ o : {ToGdiObject(pen), ToGdiObject(brush), ToGdiObject(region), ToGdiObject(bitmap)}) {
        EXPECT_TRUE(DeleteObject(o));
        EXPECT_EQ(GetObjectType(o), 0u) << "a deleted handle names nothing";
    }
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_EQ(GetObjectType(HGDIOBJ(memory.id())), 0u);
}

TEST_F(ScreenTest, StockObjectsSurviveDeletion)
{
    for (int index : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN, NULL_PEN, SYSTEM_FONT}) {
        HGDIOBJ stock = GetStockObject(index);
        ASSERT_TRUE(stock) << index;
        // What the call answers is not checked here, only that the object is still there and keeps
        // its handle.
        DeleteObject(stock);
        EXPECT_NE(GetObjectType(stock), 0u) << index;
        EXPECT_EQ(GetStockObject(index), stock);
    }
    // System colour brushes are shared like stock objects, so deleting one must not take it from
    // other users.
    DeleteObject(GetSysColorBrush(COLOR_WINDOW));
    EXPECT_EQ(GetObjectType(GetSysColorBrush(COLOR_WINDOW)), OBJ_BRUSH);
}

TEST_F(ScreenTest, SelectObjectAnswersWhatItReplaced)
{
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), ToGdiObject(pen));
    // Putting the stock pen back hands over the created one, which is then free to be deleted.
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), ToGdiObject(pen));
    DeleteObject(pen);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
    // The fixture's context draws on the screen, so it has no bitmap to exchange.
    EXPECT_FALSE(SelectObject(dc, bitmap)) << "a bitmap goes only into a memory context";
    DeleteObject(bitmap);
}

TEST_F(ScreenTest, AnObjectDeletedWhileSelectedStaysUsableUntilDeselected)
{
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, red);
    // Deletion takes effect in two steps: the handle dies now, while the brush itself lasts as
    // long as the context holds it.
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_EQ(GetObjectType(red), 0u);
    EXPECT_TRUE(PatBlt(dc, 0, 0, 2, 2, PATCOPY)) << "the context still draws with what it holds";
    EXPECT_EQ(Pixel(1, 1), 0xFF0000u);
    SelectObject(dc, old);
    // Letting go of the brush must not bring its old handle back to life.
    EXPECT_EQ(GetObjectType(red), 0u);
}

TEST_F(ScreenTest, SaveAndRestoreBringBackObjectsAndAttributes)
{
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 255, 0));
    // The answer is the depth of the saved states, so the first save gives 1 and the nested one
    // below gives 2.
    const int level = SaveDC(dc);
    EXPECT_EQ(level, 1);
    SelectObject(dc, pen);
    SetTextColor(dc, RGB(9, 9, 9));
    SetROP2(dc, R2_NOT);
    IntersectClipRect(dc, 0, 0, 2, 2);
    EXPECT_EQ(SaveDC(dc), 2);
    SetTextColor(dc, RGB(7, 7, 7));
    // A negative level counts back from the newest save. -1 undoes only what came after the second
    // SaveDC, so the text colour goes from 7, 7, 7 back to 9, 9, 9.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetTextColor(dc), RGB(9, 9, 9));
    // A positive level names a saved state directly, here the one from before the pen, colour,
    // mode and clip were changed.
    EXPECT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    // The clip had been cut to 2 x 2; the full width shows that it was restored as well.
    EXPECT_EQ(box.right, gdi_test::kSize);
    // Restoring a level also removes it, so level 1 cannot be used twice.
    EXPECT_FALSE(RestoreDC(dc, 1)) << "nothing saved any more";
    // The restore already put the stock pen back, so this pen is no longer selected.
    DeleteObject(pen);
}

TEST_F(ScreenTest, AttributesAnswerThePreviousValue)
{
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(dc, RGB(0, 0, 0)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(SetROP2(dc, R2_NOT), R2_COPYPEN);
    EXPECT_EQ(GetROP2(dc), R2_NOT);
    // Drawing modes start at 1, so 0 can stand for failure, and a refused call leaves the current
    // mode in place.
    EXPECT_EQ(SetROP2(dc, 0), 0) << "an unknown mode is refused";
    EXPECT_EQ(GetROP2(dc), R2_NOT);
}

TEST_F(ScreenTest, DeviceCapsDescribeAPalettelessTrueColourDisplay)
{
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), gdi_test::kSize);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), gdi_test::kSize);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
}

TEST(SystemColors, WindowsAreWhiteAndCaptionsBlueish)
{
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
    EXPECT_GT(GetBValue(caption), GetRValue(caption));
    EXPECT_GT(GetBValue(caption), GetGValue(caption));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Equal red, green and blue make the button face a neutral grey.
    EXPECT_EQ(GetRValue(face), GetGValue(face));
    EXPECT_EQ(GetGValue(face), GetBValue(face));
    LOGBRUSH brush;
    // GetObjectW answers the number of bytes it wrote, so a full structure gives its own size.
    ASSERT_EQ(GetObjectW(GetSysColorBrush(COLOR_BTNFACE), sizeof brush, &brush), int(sizeof brush));
    EXPECT_EQ(brush.lbColor, face);
}

TEST(Palettes, AreHarmlessOnATrueColourDisplay)
{
    // A null reference asks for a context compatible with the display, so no screen fixture is
    // needed.
    HDC memory = CreateCompatibleDC(HDC());
    LOGPALETTE palette;
    palette.palVersion = 0x300;
    palette.palNumEntries = 1;
    HPALETTE pal = CreatePalette(&palette);
    ASSERT_TRUE(pal);
    HPALETTE old = SelectPalette(memory, pal, FALSE);
    EXPECT_TRUE(old);
    // The answer counts the palette entries that were remapped, and a true colour display has
    // none.
    EXPECT_EQ(RealizePalette(memory), 0u);
    // Selecting the old palette back frees the new one for deletion.
    EXPECT_EQ(SelectPalette(memory, old, FALSE), pal);
    EXPECT_TRUE(DeleteObject(pal));
    DeleteDC(memory);
}
