// The draw state: defaults at the first device context, setters and the objects they
// drop, colour indexes, the state stack, the form stack, the font table, bitmaps as draw
// windows, offscreen windows and the error box.
#include <gtest/gtest.h>

#include <cstring>

#include "DrawingTestSupport.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/OffscreenWindows.h"
#include "host/win/DialogTesting.h"
#include "host/win/WinUser.h"

namespace drawing_test {
namespace {

using DrawStateTest = DrawingTest;

// Exercises the state that the drawing calls share: colours, font, pattern, colour table, saved
// states, forms and the current draw window. The tests change it through the public Win, Fnt and
// Frm calls and look at the result through TheDrawState(), the selected GDI objects or the pixels
// on the screen. Order matters throughout, since colours and font hold unset markers until the
// first drawing call acquires a device context and fills in the defaults.
TEST_F(DrawStateTest, FirstPrimitiveDrawsBlackOnWhiteInFontZero)
{
    DrawState& state = TheDrawState();
    EXPECT_EQ(state.ForeColor(), kUnsetColor);
    EXPECT_EQ(state.FontID(), kUnsetFontID);
    WinDrawPixel(3, 4);
    EXPECT_EQ(Pixel(3, 4), kBlack);
    EXPECT_EQ(state.ForeColor(), 0u);
    EXPECT_EQ(state.BackColor(), 0xFFFFFFu);
    EXPECT_EQ(state.TextColor(), 0u);
    EXPECT_EQ(state.FontID(), 0);
}

TEST_F(DrawStateTest, ColourSetBeforeTheFirstContextSurvivesIt)
{
    WinSetForeColor(kRed);
    WinSetTextColor(0x00FF00);
    FntSetFont(2);
    // This call acquires the first context. Defaults may replace only values that are still unset,
    // so the colours and font chosen above must come through.
    WinDrawPixel(1, 1);
    EXPECT_EQ(Pixel(1, 1), kRed);
    EXPECT_EQ(TheDrawState().TextColor(), 0x00FF00u);
    EXPECT_EQ(TheDrawState().FontID(), 2);
}

TEST_F(DrawStateTest, SettersReturnTheValueInForceBefore)
{
    // Nothing has been drawn yet, so the first call of each pair returns the unset marker and not
    // a default. The second uses a new value, which tells the old value from the one just passed
    // in.
    EXPECT_EQ(WinSetForeColor(1), kUnsetColor);
    EXPECT_EQ(WinSetForeColor(2), 1u);
    EXPECT_EQ(WinSetBackColor(3), kUnsetColor);
    EXPECT_EQ(WinSetBackColor(4), 3u);
    EXPECT_EQ(WinSetTextColor(5), kUnsetColor);
    EXPECT_EQ(WinSetTextColor(6), 5u);
    EXPECT_EQ(FntSetFont(1), kUnsetFontID);
    EXPECT_EQ(FntSetFont(3), 1);
}

TEST_F(DrawStateTest, OnlyAChangedColourDropsItsCachedBrush)
{
    DrawState& state = TheDrawState();
    HDC dc = state.AcquireDC();
    state.SelectForeBrush();
    HGDIOBJ foreBrush = GetCurrentObject(dc, OBJ_BRUSH);
    state.SelectBackBrush();
    HGDIOBJ backBrush = GetCurrentObject(dc, OBJ_BRUSH);
    // The handles must differ, or the checks below could not tell which of the two brushes was
    // deleted.
    ASSERT_NE(foreBrush, backBrush);

    WinSetForeColor(state.ForeColor());  // same value: kept
    state.SelectForeBrush();
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), foreBrush);

    WinSetBackColor(kRed);  // the back brush goes, the fore brush stays
    // GetObjectType returns 0 for a handle that no longer names an object, which is how deletion
    // is observed here.
    EXPECT_EQ(GetObjectType(backBrush), 0u);
    EXPECT_EQ(GetObjectType(foreBrush), OBJ_BRUSH);
    // Releasing the context also deletes the cached fore brush, although its colour did not
    // change.
    WinReleaseDrawDC();
    EXPECT_EQ(GetObjectType(foreBrush), 0u);
}

TEST_F(DrawStateTest, ColourIndexes)
{
    const u32 white = 0xFFFFFF, black = 0, red = kRed, green = 0x00FF00;
    // White and black hold the two ends of the table from the start. New colours take the next
    // free index from 1 upwards, and asking for red again finds its entry instead of adding one.
    EXPECT_EQ(WinRGBToIndex(&white), 0);
    EXPECT_EQ(WinRGBToIndex(&black), 255);
    EXPECT_EQ(WinRGBToIndex(&red), 1);
    EXPECT_EQ(WinRGBToIndex(&green), 2);
    EXPECT_EQ(WinRGBToIndex(&red), 1);
    // All four bytes count: a colour with a top byte is another colour.
    const u32 topped = 0x01FF0000;
    EXPECT_EQ(WinRGBToIndex(&topped), 3);

    u32 rgb = 0;
    WinIndexToRGB(2, &rgb);
    EXPECT_EQ(rgb, green);
    // Index 200 has not been assigned, and such an entry reads as white.
    WinIndexToRGB(200, &rgb);
    EXPECT_EQ(rgb, white);
}

TEST_F(DrawStateTest, FullColourTableGivesTheNearestIndex)
{
    // With white at 0 and black at 255, the 254 greys from 0x010101 to 0xFEFEFE fill the remaining
    // entries in order, so grey i gets index i.
    for (u32 i = 1; i < 255; ++i) {
        const u32 grey = i * 0x010101;
        ASSERT_EQ(WinRGBToIndex(&grey), i);
    }
    // Neither colour is in the full table. 0xFEFFFF is one step in one channel from white, index
    // 0; 0x101011 is one step from the grey 0x101010, index 0x10.
    const u32 nearlyWhite = 0xFEFFFF, nearGrey = 0x101011;
    EXPECT_EQ(WinRGBToIndex(&nearlyWhite), 0);
    EXPECT_EQ(WinRGBToIndex(&nearGrey), 0x10);
    EXPECT_EQ(TheDrawState().Colors().Count(), 256u);
}

TEST_F(DrawStateTest, PushChangePopRestoresEverything)
{
    const u8 first[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const u8 second[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    WinSetForeColor(1);
    WinSetBackColor(2);
    WinSetTextColor(3);
    FntSetFont(1);
    WinSetPattern(first);
    // Both pushes save the same values, so one pop restores them and still leaves a depth of 1.
    WinPushDrawState();
    WinPushDrawState();
    WinSetForeColor(10);
    WinSetBackColor(20);
    WinSetTextColor(30);
    FntSetFont(3);
    WinSetPattern(second);
    WinPopDrawState();

    DrawState& state = TheDrawState();
    EXPECT_EQ(state.ForeColor(), 1u);
    EXPECT_EQ(state.BackColor(), 2u);
    EXPECT_EQ(state.TextColor(), 3u);
    EXPECT_EQ(state.FontID(), 1);
    EXPECT_EQ(0, std::memcmp(state.Pattern(), first, 8));
    EXPECT_EQ(state.StateDepth(), 1u);

    WinPopDrawState();
    WinPopDrawState();  // empty: nothing changes
    EXPECT_EQ(state.StateDepth(), 0u);
    EXPECT_EQ(state.ForeColor(), 1u);

    // A null pattern is ignored and the current one stays.
    WinSetPattern(nullptr);
    EXPECT_EQ(0, std::memcmp(state.Pattern(), first, 8));
}

TEST_F(DrawStateTest, FormStackRemovesTheLowerEntryOfARepeatedFormID)
{
    // The handles are plain distinct numbers with no windows behind them; the form stack is tested
    // as a list. Form 7 is registered as a and again as c, so unregistering it once turns a, b, c
    // into b, c.
    HWND a(0x20000), b(0x20002), c(0x20004);
    FormStack& forms = TheDrawState().Forms();
    FrmRegisterFormWindow(7, a);
    FrmRegisterFormWindow(8, b);
    FrmRegisterFormWindow(7, c);
    FrmUnregisterFormWindow(7);
    ASSERT_EQ(forms.Count(), 2u);
    EXPECT_EQ(forms.FindFormID(7)->window, c);
    EXPECT_EQ(forms.FindWindow(a), nullptr);
    EXPECT_EQ(forms.Top()->window, c);

    forms.RemoveWindow(c);
    EXPECT_EQ(forms.Top()->window, b);
    FrmUnregisterFormWindow(99);
    EXPECT_EQ(forms.Count(), 1u);
}

TEST_F(DrawStateTest, ActiveFormDrawsIntoItsClientWindow)
{
    HWND form = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, kWidth, kHeight, HWND(), HMENU(), HINSTANCE(),
                                nullptr);
    // For a child window the menu argument carries the child ID. The child with ID 10000 is the
    // one expected to become the draw window.
    HWND client = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 0, 4, kWidth, 10, form, HMENU(10000),
                                  HINSTANCE(), nullptr);
    WinSetActiveForm(form);
    EXPECT_EQ(FrmGetActiveForm(), form);
    EXPECT_EQ(WinGetDrawWindow(), client);
    // The form was created without WS_VISIBLE, so making it active is what showed it.
    EXPECT_TRUE(IsWindowVisible(form));
}

TEST_F(DrawStateTest, FontTableOwnsItsFontsAndDeselectsTheOneInUse)
{
    DrawState& state = TheDrawState();
    EXPECT_EQ(state.Fonts().Count(), 4u);
    for (u32 id = 0; id < 4; ++id)
        EXPECT_TRUE(state.Fonts().Lookup(id)) << id;

    LOGFONTW record;
    record.lfHeight = 12;
    // Both fonts come from the same record, so only their handles tell them apart.
    HFONT first = CreateFontIndirectW(&record);
    HFONT second = CreateFontIndirectW(&record);
    FntDefineFont(130, first);
    FntSetFont(130);
    HDC dc = state.AcquireDC();
    // Puts font 130 into the context, so that the replacement below meets a font in use. GDI
    // requires an object to be deselected before it is deleted.
    state.SelectTextAttributes();
    ASSERT_EQ(GetCurrentObject(dc, OBJ_FONT), ToGdiObject(first));

    FntDefineFont(130, second);  // replaces: the old font is deselected and deleted
    EXPECT_NE(GetCurrentObject(dc, OBJ_FONT), ToGdiObject(first));
    EXPECT_EQ(GetObjectType(first), 0u);
    EXPECT_EQ(state.Fonts().Lookup(130), second);

    FntDefineFont(130, HFONT());  // removes
    EXPECT_EQ(GetObjectType(second), 0u);
    EXPECT_FALSE(state.Fonts().Lookup(130));
    EXPECT_EQ(state.Fonts().Count(), 4u);
}

TEST_F(DrawStateTest, DrawingInABitmapDrawWindowLandsInTheBitmap)
{
    HWND bitmap = MakeFilledBitmap(8, 8, kWhite);
    ASSERT_TRUE(IsOffscreenBitmap(bitmap));
    // One black pixel on the screen is the baseline for the ink count after the line has gone into
    // the bitmap.
    WinDrawPixel(0, 0);
    HDC windowDC = TheDrawState().DC();
    ASSERT_TRUE(windowDC);

    EXPECT_EQ(WinSetDrawWindow(bitmap), window);
    EXPECT_FALSE(TheDrawState().DC());  // released by the change
    WinDrawLine(1, 1, 3, 1);
    WinSetDrawWindow(window);
    EXPECT_EQ(InkCount(), 1);  // nothing of the line reached the screen

    // Row 1 of the bitmap has ink at x 1 to 3. Copied to x 10, it must appear at 11 to 13.
    const PalRect row{0, 1, 8, 1};
    WinCopyRectangle(bitmap, window, &row, 10, 5, 0);
    EXPECT_EQ(Rows(5, 1), "...........###..................\n");
    WinDeleteWindow(bitmap);
    EXPECT_FALSE(IsOffscreenBitmap(bitmap));
}

TEST_F(DrawStateTest, DeleteWindowLeavesAWindowAlone)
{
    WinDeleteWindow(window);
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(DrawStateTest, OffscreenWindowThatCannotBeMadeReportsTheError)
{
    u16 error = 0;
    // A width of 0 fails, both here and in WinSaveBits. 0x0503 is 1283 in decimal, so the two
    // report the same code, and a success resets it to 0.
    EXPECT_FALSE(WinCreateOffscreenWindow(0, 5, 0, &error));
    EXPECT_EQ(error, 0x0503);
    const PalRect empty{2, 2, 0, 4};
    EXPECT_FALSE(WinSaveBits(&empty, &error));
    EXPECT_EQ(error, 1283);
    HWND made = WinCreateOffscreenWindow(4, 5, 0, &error);
    EXPECT_TRUE(made);
    EXPECT_EQ(error, 0);
    WinDeleteWindow(made);
}

TEST_F(DrawStateTest, SaveBitsAndRestoreBitsPutTheAreaBack)
{
    // A repeating pattern of one black and two red pixels, so a restore shifted by a column would
    // show.
    for (int x = 0; x < kWidth; ++x)
        SetPixel(x, 6, x % 3 ? kRed : kBlack);
    const std::string before = Rows(4, 5, kRed);
    const PalRect area{4, 4, 12, 5};
    u16 error = 7;
    HWND saved = WinSaveBits(&area, &error);
    ASSERT_TRUE(saved);
    EXPECT_EQ(error, 0);
    const PalRect all{0, 0, kWidth, kHeight};
    WinEraseRectangle(&all, 0);
    WinRestoreBits(saved, 4, 4);
    EXPECT_FALSE(IsOffscreenBitmap(saved));
    // The rows kept in before start at 4, so row 6 is the third; a row takes kWidth + 1 characters
    // with its newline. Columns 4 to 15 must be back, while 3 and 16, just outside the area, stay
    // erased.
    EXPECT_EQ(Rows(6, 1, kRed).substr(4, 12), before.substr(2 * (kWidth + 1) + 4, 12));
    EXPECT_EQ(Pixel(3, 6), kWhite);
    EXPECT_EQ(Pixel(16, 6), kWhite);
}

TEST_F(DrawStateTest, ErrorBoxRunsSourceMessageAndHintTogether)
{
    host::win::ClearMessageBoxesShown();
    // Answers for the user, so that no box waits for a click. It must be removed again, because
    // the hook outlives this test.
    host::win::SetMessageBoxHook([](HWND, const std::u16string&, const std::u16string&, UINT) { return IDOK; });
    EXPECT_EQ(PalErrorBox(0, "Too many custom fonts defined!", "Font Manager", "Call Orvane for support."), IDOK);
    // A null source adds nothing to the text, and the byte 0xE9 must arrive as the character
    // U+00E9.
    EXPECT_EQ(PalErrorBox(513, "caf\xe9", nullptr, "!"), IDOK);
    host::win::SetMessageBoxHook(nullptr);

    const auto& shown = host::win::MessageBoxesShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, u"Err 0: Font ManagerToo many custom fonts defined!Call Orvane for support.");
    EXPECT_EQ(shown[0].caption, u"Error");
    EXPECT_EQ(shown[0].type, MB_OK);
    EXPECT_FALSE(shown[0].owner);
    EXPECT_EQ(shown[1].text, u"Err 513: caf\u00e9!");
}

}  // namespace
}  // namespace drawing_test
