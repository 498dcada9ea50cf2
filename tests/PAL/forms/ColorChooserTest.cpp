// The colour chooser: the grid's cells and their selection by pen and arrow keys, the custom
// colour mixed on the sliders and shown in the swatch, the dialogs' OK and Cancel, and the
// colour pick of the system services.
#include <functional>
#include <vector>

#include "ModalRun.h"
#include "TestApp.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/forms/ColorChooserDialog.h"
#include "PAL/forms/ColorPick.h"
#include "PAL/forms/ColorTable.h"
#include "PAL/forms/CustomColorDialog.h"
#include "host/gdi/Surface.h"
#include "host/win/DialogTesting.h"

namespace {

// Runs the colour chooser against the simulated screen. Modeless choosers let a test inspect the
// grid between steps. Modal runs install a hook that is handed each dialog's window, scripts keys
// and taps, and ends the dialog while DoModal waits. Opening the custom colour dialog from the
// chooser brings the same hook in a second time, so a hook first works out which dialog it was
// given. Results are read from m_color, from pixels on the screen, or from the index and RGB value
// that UIPickColor writes back.
constexpr COLORREF kRed = RGB(255, 0, 0);
// No table entry has this colour, so a chooser started with it selects the custom cell rather than
// one of the forty.
constexpr COLORREF kOffTable = RGB(1, 2, 3);

class ColorChooserTest : public PalTest {
protected:
    void TearDown() override
    {
        // The hooks capture the test's locals by reference, so the hook must be gone before
        // anything later could open a dialog and call it.
        host::win::SetModalDialogHook({});
        PalTest::TearDown();
    }
};

// A chooser made modelessly, to look at its grid between steps.
class OpenChooser {
public:
    // The start colour has to be in m_color before Create, because the grid picks its selected
    // cell from it as the dialog comes up.
    explicit OpenChooser(COLORREF start) : dialog(nullptr)
    {
        dialog.m_color = start;
        dialog.Create(kColorChooserDialogID);
        dialog.ShowWindow(SW_SHOW);
    }
    ~OpenChooser() { dialog.DestroyWindow(); }
    CColorGridPopup& Grid() { return dialog.Grid(); }
    // Sent straight to the grid's window, so the key is handled before the call returns and needs
    // neither focus nor a message loop.
    void Key(int vk) { SendMessageW(Grid().GetSafeHwnd(), WM_KEYDOWN, static_cast<WPARAM>(vk), 0); }

    CColorChooserDialog dialog;
};

// Cell rectangles are in the grid's client coordinates, while taps and pixel reads use the
// screen's. The middle of the cell keeps clear of its borders.
POINT ScreenPointOf(CColorGridPopup& grid, const RECT& r)
{
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(grid.GetSafeHwnd(), &p);
    return p;
}

void TapCell(CColorGridPopup& grid, int cell)
{
    POINT p = ScreenPointOf(grid, grid.CellRect(cell));
    host::display::ScriptTap(p.x, p.y);
}

u32 ScreenColorAt(CColorGridPopup& grid, const RECT& r)
{
    // Pending painting is forced out first; otherwise the pixel read could be what was there
    // before the last change. The mask drops the top byte, so that only the colour is compared.
    UpdateWindow(grid.GetSafeHwnd());
    POINT p = ScreenPointOf(grid, r);
    return host::gdi::Screen().At(p.x, p.y) & 0xFFFFFF;
}

// The platform's 0x00BBGGRR as the screen's 0x00RRGGBB.
u32 OnScreen(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// Only the chooser has the grid control, so its absence marks the custom colour dialog in a hook
// that serves both.
bool IsChooser(HWND dialog) { return GetDlgItem(dialog, kColorGridControlID) != HWND(); }

}  // namespace

TEST_F(ColorChooserTest, TheGridHasFortyCellsTheCustomButtonAndAWholeSwatch)
{
    OpenChooser chooser(kRed);
    CColorGridPopup& grid = chooser.Grid();
    RECT client;
    GetClientRect(grid.GetSafeHwnd(), &client);
    const int margin = GetSystemMetrics(SM_CXEDGE);
    // Eight columns of 28 pixels make 224, with one margin on each side.
    EXPECT_EQ(client.right, 8 * 28 + 2 * margin);
    RECT first = grid.CellRect(0), last = grid.CellRect(39), custom = grid.CellRect(kCustomCell);
    RECT swatch = grid.CellRect(kSwatchCell);
    EXPECT_EQ(first.left, margin);
    EXPECT_EQ(first.top, margin);
    EXPECT_EQ(first.right - first.left, 28);
    EXPECT_EQ(last.left, margin + 7 * 28);
    EXPECT_EQ(last.top, margin + 4 * 28);
    EXPECT_EQ(custom.top, last.bottom + margin) << "the custom button sits under the colours";
    EXPECT_GT(swatch.bottom, swatch.top);
    EXPECT_GE(swatch.top, custom.bottom);
    EXPECT_LE(swatch.bottom, client.bottom) << "the swatch lies inside the window";
    // An absent cell is reported as a rectangle whose right edge is 0, not as an error.
    EXPECT_EQ(grid.CellRect(kDefaultCell).right, 0) << "dialog 8200 has no default cell";

    struct Point {
        POINT p;
        int cell;
    } points[] = {
        {{margin, margin}, 0},
        {{margin - 1, margin + 5}, kNoCell},  // the strip left of the grid
        {{margin + 5, margin - 1}, kNoCell},  // and above it
        {{margin + 7 * 28 + 27, margin + 4 * 28 + 27}, 39},
        {{margin + 8 * 28, margin + 5}, kNoCell},
        {{margin + 5, margin + 5 * 28}, kNoCell},
        {{margin + 28, margin + 28}, 9},
    };
    // Cells are numbered row by row, eight to a row: one cell in and one down is 1 * 8 + 1 = 9,
    // and row 4, column 7 is 39. An offset of 27 is the last pixel of a 28-pixel cell, and one
    // pixel further right or down is already outside.
    for (const Point& t : points)
        EXPECT_EQ(grid.ColorCellAt(t.p), t.cell) << t.p.x << "," << t.p.y;

    EXPECT_EQ(ScreenColorAt(grid, grid.CellRect(16)), 0xFF0000u) << "cell 16 is red";
    EXPECT_EQ(ScreenColorAt(grid, swatch), 0xFF0000u) << "the swatch shows the current colour";
}

TEST_F(ColorChooserTest, TheStartColourSelectsItsCell)
{
    struct Case {
        COLORREF start;
        int cell;
    } cases[] = {{kRed, 16}, {RGB(0, 0, 0), 0}, {RGB(255, 255, 255), 39}, {kOffTable, kCustomCell}};
    // Whatever the cell, CurrentColor must be the exact start colour; an off-table one is kept,
    // not rounded to the nearest entry.
    for (const Case& c : cases) {
        OpenChooser chooser(c.start);
        EXPECT_EQ(chooser.Grid().SelectedCell(), c.cell);
        EXPECT_EQ(chooser.Grid().ChosenCell(), c.cell);
        EXPECT_EQ(chooser.Grid().CurrentColor(), c.start);
    }
}

TEST_F(ColorChooserTest, ArrowKeysWalkTheGridThroughTheCustomCell)
{
    struct Case {
        const char* name;
        COLORREF start;
        std::vector<int> keys;
        std::vector<int> cells;  // selected after each key
    } cases[] = {
        {"down through the columns, the custom cell and round to the first", kRed,
         {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}, {24, 32, kCustomCell, 0}},
        {"up from the top row and from the custom cell", kNamedColors[3].color, {VK_UP, VK_UP}, {kCustomCell, 39}},
        {"right across a row end", kNamedColors[7].color, {VK_RIGHT}, {8}},
        {"right from the last colour and from the custom cell", kNamedColors[39].color, {VK_RIGHT, VK_RIGHT},
         {kCustomCell, 0}},
        {"left from the first colour and from the custom cell", kNamedColors[0].color, {VK_LEFT, VK_LEFT},
         {kCustomCell, 39}},
        {"left across a row start", kNamedColors[8].color, {VK_LEFT}, {7}},
    };
    // Up and down move by 8, left and right by 1, and the custom cell joins the two ends. From red
    // at 16, down gives 24 and 32; another 8 would pass 39, so it lands on the custom cell, and
    // the next down wraps to 0. Up from 3 would be negative and so also reaches the custom cell,
    // then 39.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenChooser chooser(c.start);
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            chooser.Key(c.keys[i]);
            EXPECT_EQ(chooser.Grid().SelectedCell(), c.cells[i]) << "after key " << i;
        }
    }
    OpenChooser chooser(kRed);
    chooser.Key(VK_DOWN);
    EXPECT_EQ(chooser.Grid().CurrentColor(), kNamedColors[24].color) << "a move selects, and so sets the colour";
}

TEST_F(ColorChooserTest, OkCancelEscapeEnterAndSpace)
{
    struct Case {
        const char* name;
        COLORREF start;
        std::vector<int> keys;
        int button;
        INT_PTR result;
        COLORREF color;
    } cases[] = {
        {"an off-table colour comes back unchanged", kOffTable, {}, IDOK, IDOK, kOffTable},
        {"OK takes the colour moved to", kRed, {VK_DOWN}, IDOK, IDOK, kNamedColors[24].color},
        {"Escape gives the start colour back", kRed, {VK_DOWN, VK_DOWN, VK_ESCAPE}, IDOK, IDOK, kRed},
        {"Enter and Space leave the colour", kRed, {VK_RIGHT, VK_RETURN, VK_SPACE}, IDOK, IDOK,
         kNamedColors[17].color},
        {"Cancel leaves the dialog's colour", kRed, {VK_DOWN}, IDCANCEL, IDCANCEL, kRed},
    };
    // Escape and Enter go to the grid and don't close the dialog: the button tapped afterwards
    // gives the result. In the Escape case the selection goes 16, 24, 32, then back to red, which
    // OK returns. In the Enter case one step right makes it 17, and neither Enter nor Space moves
    // it on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CColorChooserDialog dialog(nullptr);
        dialog.m_color = c.start;
        host::win::SetModalDialogHook([&](HWND window) {
            for (int key : c.keys)
                host::display::ScriptKey(key);
            TapControl(window, c.button);
        });
        // DoModal blocks until the hook's input ends the dialog, so the run goes through the
        // watchdog.
        EXPECT_EQ(RunWithWatchdog(dialog, [&] { return dialog.DoModal(); }), c.result);
        EXPECT_EQ(dialog.m_color, c.color);
    }
}

// The hook runs twice here. For the chooser it taps the custom cell and returns; that tap opens
// the second dialog, whose window comes in next and is where the sliders are moved.
TEST_F(ColorChooserTest, TheCustomButtonMixesAColourOnTheSliders)
{
    CColorChooserDialog dialog(nullptr);
    dialog.m_color = RGB(255, 100, 0);  // not in the table
    COLORREF previewed = 0;
    u32 previewPixel = 0;
    int greenPage = 0;
    host::win::SetModalDialogHook([&](HWND window) {
        if (IsChooser(window)) {
            TapCell(dialog.Grid(), kCustomCell);
            return;
        }
        HWND red = GetDlgItem(window, kRedSliderID), green = GetDlgItem(window, kGreenSliderID),
             blue = GetDlgItem(window, kBlueSliderID);
        EXPECT_EQ(SendMessageW(green, TBM_GETPOS, 0, 0), 100) << "the sliders start at the current colour";
        EXPECT_EQ(SendMessageW(red, TBM_GETRANGEMAX, 0, 0), 255);
        SendMessageW(red, WM_KEYDOWN, VK_RIGHT, 0);   // a line up at 255 stays there
        SendMessageW(blue, WM_KEYDOWN, VK_LEFT, 0);   // a line down at 0 stays there
        SendMessageW(blue, WM_KEYDOWN, VK_RIGHT, 0);  // one line: 1
        // The page step is read from the slider rather than assumed, so the expected colour below
        // follows whatever the dialog sets.
        greenPage = static_cast<int>(SendMessageW(green, TBM_GETPAGESIZE, 0, 0));
        SendMessageW(green, WM_KEYDOWN, VK_NEXT, 0);
        auto* custom = dynamic_cast<CCustomColorDialog*>(CWnd::FromHandlePermanent(window));
        ASSERT_NE(custom, nullptr);
        previewed = custom->GetColor();
        // The sliders have just changed the mix, so the preview must be repainted before its pixel
        // is sampled.
        UpdateWindow(window);
        RECT preview = custom->PreviewRect();
        POINT middle{(preview.left + preview.right) / 2, (preview.top + preview.bottom) / 2};
        ClientToScreen(window, &middle);
        previewPixel = host::gdi::Screen().At(middle.x, middle.y) & 0xFFFFFF;
        // The inner dialog is confirmed first and the chooser behind it second; without the second
        // tap the outer DoModal would not end.
        TapControl(window, IDOK);
        TapControl(dialog.GetSafeHwnd(), IDOK);
    });
    EXPECT_EQ(RunWithWatchdog(dialog, [&] { return dialog.DoModal(); }), IDOK);
    // Red was already at 255 and stays. Green goes from 100 up by one page. Blue is stopped at 0
    // by the first key and raised to 1 by the second.
    const COLORREF mixed = RGB(255, 100 + greenPage, 1);
    EXPECT_EQ(previewed, mixed) << "only the moved component changes, by its step, within 0 to 255";
    EXPECT_EQ(previewPixel, OnScreen(mixed)) << "the preview shows the mix";
    EXPECT_EQ(dialog.m_color, mixed);
}

TEST_F(ColorChooserTest, CancellingTheCustomColourSelectsTheCellBeforeAgain)
{
    CColorChooserDialog dialog(nullptr);
    dialog.m_color = kRed;
    int selectedDuring = 0;
    host::win::SetModalDialogHook([&](HWND window) {
        if (IsChooser(window)) {
            TapCell(dialog.Grid(), kCustomCell);
            return;
        }
        selectedDuring = dialog.Grid().SelectedCell();
        // Blue is moved before cancelling, so a mix that leaked through Cancel would show in the
        // final colour.
        SendMessageW(GetDlgItem(window, kBlueSliderID), WM_KEYDOWN, VK_RIGHT, 0);
        TapControl(window, IDCANCEL);
        TapControl(dialog.GetSafeHwnd(), IDOK);
    });
    EXPECT_EQ(RunWithWatchdog(dialog, [&] { return dialog.DoModal(); }), IDOK);
    EXPECT_EQ(selectedDuring, kCustomCell) << "the custom cell is selected while its dialog runs";
    // The chooser ends with OK, so red in m_color comes from the restored cell 16 and not from a
    // cancelled chooser.
    EXPECT_EQ(dialog.Grid().SelectedCell(), 16);
    EXPECT_EQ(dialog.m_color, kRed);
}

TEST_F(ColorChooserTest, ThePickOfTheSystemServicesConvertsColoursAndReportsAChange)
{
    struct Case {
        const char* name;
        int cellTapped;  // kNoCell: none
        int button;
        bool result;
        u32 rgb;
    } cases[] = {
        {"a new colour", 13, IDOK, true, 0x0000FF},
        {"the same colour", 16, IDOK, false, 0xFF0000},
        {"Cancel", 13, IDCANCEL, false, 0xFF0000},
    };
    // Cell 13 is blue and cell 16 red, the start colour. OK on the start colour reports no change,
    // just as Cancel does, so a false result alone doesn't tell the two apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        u32 rgb = 0xFF0000;  // red, 0x00RRGGBB
        // The index deliberately plays no part in the start: the RGB value passed with it decides,
        // which is why cell 16 is selected. After Cancel, 200 must still be there.
        u8 index = 200;
        std::u16string caption;
        int startCell = kNoCell;
        host::win::SetModalDialogHook([&](HWND window) {
            auto* chooser = dynamic_cast<CColorChooserDialog*>(CWnd::FromHandlePermanent(window));
            ASSERT_NE(chooser, nullptr);
            startCell = chooser->Grid().SelectedCell();
            char16_t text[40] = {};
            GetWindowTextW(window, text, 40);
            caption = text;
            if (c.cellTapped != kNoCell)
                TapCell(chooser->Grid(), c.cellTapped);
            TapControl(window, c.button);
        });
        // The hook always ends the dialog, so the pick returns.
        const bool changed = UIPickColor(&index, &rgb, 0, "Highlight");
        EXPECT_EQ(changed, c.result);
        EXPECT_EQ(startCell, 16) << "the PAL's red reaches the grid as the platform's red";
        EXPECT_EQ(caption, u"Highlight");
        EXPECT_EQ(rgb, c.rgb);
        if (c.button == IDOK) {
            u32 back = 0;
            // The index is checked by looking its colour up again, so the test doesn't depend on
            // the order of the colour table.
            WinIndexToRGB(index, &back);
            EXPECT_EQ(back, c.rgb) << "the index names the chosen colour in the colour table";
        } else {
            EXPECT_EQ(index, 200) << "Cancel leaves the index";
        }
    }
}

// With a null RGB pointer the index alone supplies the start colour. Blue's index must select cell
// 13, and OK without a move reports no change.
TEST_F(ColorChooserTest, WithoutRgbTheStartIsTheIndexedColour)
{
    u32 blue = 0x0000FF;
    u8 index = WinRGBToIndex(&blue);
    int startCell = kNoCell;
    host::win::SetModalDialogHook([&](HWND window) {
        startCell = dynamic_cast<CColorChooserDialog*>(CWnd::FromHandlePermanent(window))->Grid().SelectedCell();
        TapControl(window, IDOK);
    });
    EXPECT_FALSE(UIPickColor(&index, nullptr, 0, nullptr));
    EXPECT_EQ(startCell, 13);
}
