// The UI services object: centring, bitmap resources, pictures, scrolled and offscreen
// redrawing, tap-and-hold, screen attributes, constants and the style-sheet manager.
#include <gtest/gtest.h>

#include <memory>

#include "DrawingTestSupport.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/FontRequest.h"
#include "PAL/drawing/OffscreenWindows.h"
#include "PAL/drawing/UiServices.h"
#include "content/styles/StyleSheetManager.h"
#include "host/gdi/Surface.h"
#include "host/image/Picture.h"
#include "host/res/Resources.h"
#include "host/shell/Shell.h"
#include "host/sys/Clock.h"
#include "host/win/Input.h"
#include "host/win/WinConstants.h"
#include "host/win/WinUser.h"

namespace drawing_test {
namespace {

class UiServicesTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        ui.reset(CUiServices::Create());
        ASSERT_TRUE(ui);
    }
    void TearDown() override
    {
        ui.reset();
        host::shell::SetGestureHookForTesting(nullptr);
        host::win::SetKeyDown(VK_LBUTTON, false);
        DrawingTest::TearDown();
    }

    std::unique_ptr<CUiServices> ui;
};

// Row y of the screen in a colour of its own.
std::uint32_t RowColour(int y) { return 0x800000 | static_cast<std::uint32_t>(y); }

void PaintRows()
{
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            host::gdi::Screen().At(x, y) = RowColour(y);
}

struct CentringCase {
    int width, height;       // of the bitmap
    i16 boxWidth, boxHeight;
    i16 x, y;                // where its corner lands
};

TEST_F(UiServicesTest, BitmapsAreCentredInTheirBoxOnEachAxisThatHasOne)
{
    const CentringCase cases[] = {
        {16, 16, 40, 0, 22, 10},  // box width only
        {16, 16, 0, 0, 10, 10},   // no box
        {4, 4, 10, 8, 13, 12},
        {4, 3, 1, 0, 9, 10},      // larger than its box: -3 / 2 truncates to -1
        {5, 6, 0, 3, 10, 9},
    };
    for (const CentringCase& c : cases) {
        HWND bitmap = MakeFilledBitmap(c.width, c.height, kRed);
        for (bool transparent : {false, true}) {
            FillScreen(kWhite);
            if (transparent)
                ui->DrawBitmapTransparentCentred(AsBitmap(bitmap), 10, 10, 0x00FF00, c.boxWidth, c.boxHeight);
            else
                ui->DrawBitmapCentred(AsBitmap(bitmap), 10, 10, c.boxWidth, c.boxHeight);
            const PalRect box = InkBox(kRed);
            EXPECT_EQ(box.x, c.x) << c.width << "x" << c.height << " in " << c.boxWidth << "x" << c.boxHeight;
            EXPECT_EQ(box.y, c.y) << c.width << "x" << c.height << " in " << c.boxWidth << "x" << c.boxHeight;
        }
        WinDeleteWindow(bitmap);
    }
}

TEST_F(UiServicesTest, BitmapResourcesAndMissingOnes)
{
    ui->DrawBitmapResource(kPatternBitmapID, 2, 2, 0, 0);
    EXPECT_EQ(InkCount(kBlack), 32);  // the 8 x 8 checkerboard
    EXPECT_EQ(InkBox(kBlack).x, 2);
    ui->DrawBitmapResourceTransparent(kPatternBitmapID, 12, 2, kWhite, 0, 0);
    EXPECT_EQ(InkCount(kBlack), 64);

    FillScreen(kWhite);
    ui->DrawBitmapResource(4321, 2, 2, 0, 0);
    ui->DrawBitmapResourceTransparent(4321, 2, 2, kWhite, 10, 10);
    EXPECT_EQ(InkCount(kWhite), kWidth * kHeight);

    i16 width = -1, height = -1;
    u16 rowBytes = 9;
    ui->GetBitmapResourceSize(kPatternBitmapID, &width, &height, &rowBytes);
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 8);
    EXPECT_EQ(rowBytes, 32);
    ui->GetBitmapResourceSize(4321, &width, &height, &rowBytes);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(rowBytes, 0);
    ui->GetBitmapResourceSize(4321, nullptr, nullptr, nullptr);
}

TEST_F(UiServicesTest, PicturesAreCentredOnlyInABoxOfBothSizes)
{
    HRSRC found = FindResourceW(HMODULE(), MAKEINTRESOURCEW(kPatternBitmapID), RT_BITMAP());
    ASSERT_TRUE(found);
    host::image::Picture picture;
    picture.Decode(static_cast<const std::uint8_t*>(LockResource(LoadResource(HMODULE(), found))),
                   SizeofResource(HMODULE(), found));
    host::image::Picture* held = &picture;

    u16 width = 0, height = 0;
    ui->GetImageSize(&held, &width, &height);
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 8);
    ui->GetImageSize(&held, nullptr, nullptr);
    ui->GetImageSize(nullptr, &width, &height);

    ui->DrawImageCentred(&held, 4, 4, 20, 0);  // one box size: not centred
    EXPECT_EQ(InkBox(kBlack).x, 4);
    FillScreen(kWhite);
    ui->DrawImageCentred(&held, 4, 4, 12, 13);
    EXPECT_EQ(InkBox(kBlack).x, 6);
    EXPECT_EQ(InkBox(kBlack).y, 6);
    FillScreen(kWhite);
    ui->DrawImageCentred(nullptr, 4, 4, 0, 0);
    host::image::Picture* none = nullptr;
    ui->DrawImageCentred(&none, 4, 4, 0, 0);
    EXPECT_EQ(InkCount(kWhite), kWidth * kHeight);
}

TEST_F(UiServicesTest, ScrollUpMovesTheContentAndErasesTheBottomBand)
{
    PaintRows();
    const PalRect area{0, 4, kWidth, 100};
    ScrollRectContext context;
    ui->ScrollRect(&context, &area, false, kScrollMoveAndErase, 0, -12);
    for (int row = 0; row < 88; ++row)
        ASSERT_EQ(Pixel(5, 4 + row), RowColour(4 + row + 12)) << row;
    for (int row = 88; row < 100; ++row)
        ASSERT_EQ(Pixel(5, 4 + row), kWhite) << row;
    EXPECT_EQ(Pixel(5, 3), RowColour(3));
    EXPECT_EQ(Pixel(5, 104), RowColour(104));
    ui->EndScrollRect(&context, 0, 0, 0);
    EXPECT_EQ(TheDrawState().StateDepth(), 0u);
}

TEST_F(UiServicesTest, ScrollDownRightErasesExactlyTheUncoveredStrips)
{
    PaintRows();
    const PalRect area{2, 4, 20, 30};
    ScrollRectContext context;
    ui->ScrollRect(&context, &area, false, kScrollMoveAndErase, 3, 5);
    // Rows 4..8 erased across the area; row 9 is the moved row 4, not erased with them.
    EXPECT_EQ(Pixel(10, 8), kWhite);
    EXPECT_EQ(Pixel(10, 9), RowColour(4));
    EXPECT_EQ(Pixel(10, 33), RowColour(28));
    // Columns 2..4 erased over the other rows; column 5 holds moved content.
    EXPECT_EQ(Pixel(4, 20), kWhite);
    EXPECT_EQ(Pixel(5, 20), RowColour(15));
    // Outside the area nothing changed.
    EXPECT_EQ(Pixel(1, 20), RowColour(20));
    EXPECT_EQ(Pixel(22, 20), RowColour(20));
    EXPECT_EQ(Pixel(10, 34), RowColour(34));
    ui->EndScrollRect(&context, 0, 0, 0);
}

TEST_F(UiServicesTest, MoveOnlyAndEraseOnlyModes)
{
    PaintRows();
    const PalRect area{0, 10, kWidth, 20};
    ScrollRectContext context;
    ui->ScrollRect(&context, &area, false, kScrollMove, 0, -4);
    EXPECT_EQ(Pixel(0, 10), RowColour(14));
    EXPECT_EQ(Pixel(0, 29), RowColour(29));  // the uncovered strip keeps what it had
    ui->EndScrollRect(&context, 0, 0, 0);

    ui->ScrollRect(&context, &area, false, kScrollEraseArea, 0, 0);
    EXPECT_EQ(InkBox(kWhite).y, 10);
    EXPECT_EQ(InkBox(kWhite).height, 20);
    EXPECT_EQ(InkCount(kWhite), kWidth * 20);
    ui->EndScrollRect(&context, 0, 0, 0);

    ui->ScrollRect(&context, &area, false, 9, 0, 0);  // an unknown mode draws nothing
    EXPECT_EQ(InkCount(kWhite), kWidth * 20);
    ui->EndScrollRect(&context, 0, 0, 0);
}

TEST_F(UiServicesTest, OffscreenPassLeavesTheDrawStateAsItWas)
{
    const PalRect clip{0, 0, 30, 60};
    WinSetClip(&clip);
    WinSetForeColor(kRed);
    FntSetFont(1);
    const PalRect area{4, 20, 16, 10};
    ScrollRectContext context;
    ui->ScrollRect(&context, &area, true, kScrollEraseArea, 0, 0);
    FillScreen(kBlack);  // the bitmap, not the screen, is drawn into
    EXPECT_NE(WinGetDrawWindow(), window);
    WinSetForeColor(0x0000FF);
    FntSetFont(3);
    WinDrawLine(0, 25, 30, 25);  // clipped to the area
    EXPECT_EQ(InkCount(0x0000FF), 0);
    ui->EndScrollRect(&context, 0, 0, 0);

    EXPECT_EQ(WinGetDrawWindow(), window);
    EXPECT_FALSE(IsOffscreenBitmap(context.target));
    EXPECT_EQ(TheDrawState().ForeColor(), kRed);
    EXPECT_EQ(TheDrawState().FontID(), 1);
    PalRect now;
    WinGetClip(&now);
    EXPECT_EQ(now.width, 30);
    EXPECT_EQ(now.height, 60);
    EXPECT_EQ(InkCount(0x0000FF), 16);  // the line, inside the area only
    EXPECT_EQ(InkCount(kWhite), 16 * 10 - 16);
}

// Redraws reuse one offscreen bitmap while it is large enough; a redraw inside another gets a
// bitmap of its own, gone with its pass; what each pass draws is what reaches the screen.
TEST_F(UiServicesTest, OffscreenPassesShareOneKeptBitmap)
{
    const PalRect area{4, 20, 16, 10};
    ScrollRectContext first;
    ui->ScrollRect(&first, &area, true, kScrollEraseArea, 0, 0);
    const HWND kept = WinGetDrawWindow();
    ASSERT_TRUE(IsOffscreenBitmap(kept));
    ui->EndScrollRect(&first, 0, 0, 0);
    EXPECT_TRUE(IsOffscreenBitmap(kept));

    FillScreen(kBlack);
    ScrollRectContext second;
    ui->ScrollRect(&second, &area, true, kScrollMove, 0, 0);
    EXPECT_EQ(WinGetDrawWindow(), kept);
    WinSetForeColor(kRed);
    WinDrawLine(0, 22, 40, 22);
    ScrollRectContext inner;
    const PalRect small{6, 24, 4, 4};
    ui->ScrollRect(&inner, &small, true, kScrollEraseArea, 0, 0);
    const HWND own = WinGetDrawWindow();
    EXPECT_NE(own, kept);
    EXPECT_TRUE(IsOffscreenBitmap(own));
    ui->EndScrollRect(&inner, 0, 0, 0);
    EXPECT_FALSE(IsOffscreenBitmap(own));
    EXPECT_EQ(WinGetDrawWindow(), kept);
    ui->EndScrollRect(&second, 0, 0, 0);
    // The area holds the screen's content moved in (not what the bitmap held from the first
    // pass), this pass's line and the inner pass's erased square.
    EXPECT_EQ(Pixel(5, 21), kBlack);
    EXPECT_EQ(Pixel(5, 22), kRed);
    EXPECT_EQ(Pixel(7, 25), kWhite);
    EXPECT_EQ(Pixel(3, 22), kBlack);  // outside the area

    // A larger area than the kept bitmap holds takes a larger one in its place.
    const PalRect whole{0, 0, kWidth, kHeight};
    ScrollRectContext large;
    ui->ScrollRect(&large, &whole, true, kScrollEraseArea, 0, 0);
    const HWND larger = WinGetDrawWindow();
    ASSERT_TRUE(IsOffscreenBitmap(larger));
    ui->EndScrollRect(&large, 0, 0, 0);
    EXPECT_EQ(InkCount(kWhite), kWidth * kHeight);
    ScrollRectContext again;
    ui->ScrollRect(&again, &area, true, kScrollEraseArea, 0, 0);
    EXPECT_EQ(WinGetDrawWindow(), larger);
    ui->EndScrollRect(&again, 0, 0, 0);
}

// Tap-and-hold through the recogniser's hook: what it was asked, and a scribble on the
// screen where the shell would animate.
SHRGINFO g_asked;
DWORD g_answer = 0;

DWORD ScribblingRecogniser(const SHRGINFO& info)
{
    g_asked = info;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            host::gdi::Screen().At(x, y) = kRed;
    return g_answer;
}

TEST_F(UiServicesTest, TapAndHoldPutsTheScreenBackWhateverTheGesture)
{
    HWND form = CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, HWND(), HMENU(),
                                HINSTANCE(), nullptr);
    CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 0, 4, kWidth, 60, form, HMENU(10000), HINSTANCE(),
                    nullptr);
    WinSetActiveForm(form);
    host::shell::SetGestureHookForTesting(ScribblingRecogniser);
    for (DWORD answer : {GN_CONTEXTMENU, DWORD(0)}) {
        PaintRows();
        g_answer = answer;
        const PalPoint at{12, 30};
        EXPECT_EQ(ui->TapAndHold(&at), answer == GN_CONTEXTMENU ? 0 : 1);
        EXPECT_EQ(g_asked.hwndClient, form);
        EXPECT_EQ(g_asked.ptDown.x, 12);
        EXPECT_EQ(g_asked.ptDown.y, 34);  // in the form's coordinates
        EXPECT_EQ(g_asked.dwFlags, SHRG_RETURNCMD);
        // The square {-8, 10, 40, 40} of the draw window is rows 14..53 of the screen.
        EXPECT_EQ(Pixel(0, 14), RowColour(14));
        EXPECT_EQ(Pixel(31, 53), RowColour(53));
        EXPECT_EQ(Pixel(0, 13), kRed);
    }
    // Without a point, the last pen point.
    TheDrawState().SetPenPoint(5, 9);
    ui->TapAndHold(nullptr);
    EXPECT_EQ(g_asked.ptDown.x, 5);
    EXPECT_EQ(g_asked.ptDown.y, 9);
}

TEST_F(UiServicesTest, RecogniserReportsAHoldOnlyWhileThePenStaysDown)
{
    WinSetActiveForm(window);
    const PalPoint at{10, 10};
    EXPECT_EQ(ui->TapAndHold(&at), 1);  // the pen is up

    host::win::SetKeyDown(VK_LBUTTON, true);
    const std::uint32_t start = host::sys::TickCount();
    EXPECT_EQ(ui->TapAndHold(&at), 0);
    EXPECT_GE(host::sys::TickCount() - start, kHoldTimeMs);

    // A pen-up waiting in the queue ends the wait, and stays there for the window.
    PostMessageW(window, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(ui->TapAndHold(&at), 1);
    MSG msg;
    EXPECT_TRUE(PeekMessageW(&msg, HWND(), WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));

    // A quit that comes while the pen is held (here from a timer the wait lets run) ends the
    // wait and stays for the loop outside, which ends in turn and empties the queue.
    const UINT_PTR timer = SetTimer(HWND(), 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(3); });
    EXPECT_EQ(ui->TapAndHold(&at), 1);
    KillTimer(HWND(), timer);
    ASSERT_TRUE(PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(UiServicesTest, ScreenAttributesAndPlatformConstants)
{
    u16 depth = 0, density = 0;
    u32 size = 0;
    EXPECT_EQ(ui->GetScreenAttributes(&depth, &size, &density), 0u);
    EXPECT_EQ(depth, 2);
    EXPECT_EQ(size, static_cast<u32>(kWidth) << 16 | kHeight);
    EXPECT_EQ(density, 144);
    EXPECT_EQ(ui->GetScreenAttributes(nullptr, nullptr, nullptr), 0u);

    EXPECT_EQ(ui->PlatformKind(), 1u);
    EXPECT_EQ(ui->DisplayVariant(), 0u);
    EXPECT_TRUE(ui->OffscreenDrawingEnabled());
    EXPECT_EQ(ui->PlatformFlag(0), 1);
    EXPECT_EQ(ui->PlatformFlag(1), 0);
    EXPECT_EQ(ui->PlatformFlag(2), 1);
    EXPECT_EQ(ui->PlatformFlag(3), 0);
    EXPECT_EQ(ui->PlatformFlag(4), 0);
}

int g_sheetsMade = 0;
int g_sheetsDestroyed = 0;

TEST_F(UiServicesTest, StyleSheetManagerComesFromTheInstalledMaker)
{
    EXPECT_EQ(ui->StyleSheets(), nullptr);
    InstallStyleSheetManagerMaker(StyleSheetManagerMaker{
        [] {
            ++g_sheetsMade;
            return new CStyleSheetManager;
        },
        [](CStyleSheetManager* sheets) {
            ++g_sheetsDestroyed;
            delete sheets;
        }});
    std::unique_ptr<CUiServices> withSheets(CUiServices::Create());
    EXPECT_NE(withSheets->StyleSheets(), nullptr);
    EXPECT_EQ(g_sheetsMade, 1);
    withSheets.reset();
    EXPECT_EQ(g_sheetsDestroyed, 1);
    InstallStyleSheetManagerMaker(StyleSheetManagerMaker{});
}

TEST_F(UiServicesTest, FontRequestsGoThroughTheFontManager)
{
    const FontSpec boldLarge{0, 0, 3, 2};
    ui->SelectFont(&boldLarge);
    EXPECT_EQ(TheDrawState().FontID(), 3);
    EXPECT_EQ(ui->FontCharsWidth("abc", 3), ui->CharsWidth("abc", 3));
    EXPECT_EQ(ui->FontCharWidth('W'), ui->CharWidth('W'));
    ui->FontDrawChars("ab", 2, 1, 1);
    EXPECT_GT(InkCount(kBlack), 0);
}

}  // namespace
}  // namespace drawing_test
