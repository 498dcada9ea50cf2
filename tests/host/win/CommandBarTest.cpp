// The command bar: its button records and messages, taps that post commands to the
// parent, the drop-down notification and the menu-bar template with its popups.
#include <algorithm>
#include <string>
#include <vector>

#include "WinTestSupport.h"
#include "host/classlib/CCeCommandBar.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"
#include "host/win/MenuTesting.h"
#include "host/win/PopupMenu.h"
#include "host/win/controls/CommandBar.h"

namespace {

std::vector<NMTOOLBARW> g_dropDowns;

// A form stand-in that records its messages and keeps copies of toolbar notifications.
LRESULT FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Recorded().push_back(RecordedMessage{hwnd, message, wParam, lParam});
    // Copied at once, because lParam points to the sender's record, which need not outlast the
    // message. The entry in Recorded() keeps only the pointer.
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == TBN_DROPDOWN)
        g_dropDowns.push_back(*reinterpret_cast<const NMTOOLBARW*>(lParam));
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The label is an index into the strings given to the bar, or -1 for none; I_IMAGENONE as the
// image does the same for pictures.
TBBUTTON Button(int image, int command, BYTE state, BYTE style, INT_PTR label)
{
    TBBUTTON b;
    b.iBitmap = image;
    b.idCommand = command;
    b.fsState = state;
    b.fsStyle = style;
    b.iString = label;
    return b;
}

// The form starts at row 26 and is 294 high, so it ends at 320, the foot of the screen, and the
// bar lies along that edge. Tests speak to the bar by message and read the form's record for what
// it posts.
class CommandBarTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        // A window class stays registered after a test ends, and registering the name again would
        // fail, so it is done once for all tests.
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc;
            wc.lpfnWndProc = FormProc;
            wc.lpszClassName = u"BarForm";
            RegisterClassW(&wc);
            registered = true;
        }
        HWND hwnd = CreateWindowExW(0, u"BarForm", u"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, HWND(), HMENU(),
                                    HINSTANCE(), nullptr);
        SetActiveWindow(hwnd);
        form.Attach(hwnd);
        ASSERT_TRUE(bar.Create(&form));
        g_dropDowns.clear();
    }
    void TearDown() override
    {
        // A test's hook refers to that test's locals, so it must not stay in place.
        host::win::SetPopupMenuHook({});
        // The form object only wraps a window that was created outside it, and lets go of it
        // before the windows are torn down.
        form.Detach();
        WinTest::TearDown();
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageW(bar, message, wParam, lParam); }

    // TB_GETITEMRECT answers in the bar's own coordinates, while taps and pixel reads need those
    // of the screen. The corner is converted and the size added to it, so a button without room
    // keeps its empty width.
    RECT ScreenRectOfButton(int index)
    {
        RECT r{};
        EXPECT_TRUE(Send(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)));
        POINT topLeft{r.left, r.top};
        ClientToScreen(bar, &topLeft);
        return RECT{topLeft.x, topLeft.y, topLeft.x + r.right - r.left, topLeft.y + r.bottom - r.top};
    }

    void AddTwoButtons()
    {
        // The strings lie one after another, each closed by a null, and an empty one ends them. Go
        // gets index 0 and Stop index 1; the message returns the index of the first one added.
        const char16_t labels[] = u"Go\0Stop\0";
        ASSERT_EQ(Send(TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(labels)), 0);
        const TBBUTTON buttons[] = {Button(I_IMAGENONE, 501, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, 0),
                                    Button(I_IMAGENONE, 502, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, 1)};
        ASSERT_TRUE(Send(TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(buttons)));
    }

    std::vector<RecordedMessage> PostedCommands()
    {
        // Commands are posted, not sent, so the form has them only after the queue has run; this
        // also plays the scripted taps.
        host::win::PumpUntilIdle();
        return RecordedOf(WM_COMMAND, form.GetSafeHwnd());
    }

    CWnd form;
    CCeCommandBar bar;
};

TEST_F(CommandBarTest, TheBarLiesAcrossTheBottomAboveTheOtherChildren)
{
    char16_t name[32] = {};
    GetClassNameW(bar, name, 32);
    EXPECT_EQ(std::u16string(name), u"menu_worker");
    RECT r;
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 320);
    EXPECT_EQ(r.bottom - r.top, kCommandBarHeight);
    EXPECT_EQ(GetDlgCtrlID(bar), static_cast<int>(AFX_IDW_TOOLBAR));
    // The first child is the topmost one, so the bar is not covered by other children of the form.
    EXPECT_EQ(GetWindow(form.GetSafeHwnd(), GW_CHILD), bar.GetSafeHwnd());
}

TEST_F(CommandBarTest, ButtonRecordsAndTheirStatesRoundTrip)
{
    AddTwoButtons();
    EXPECT_EQ(Send(TB_BUTTONCOUNT), 2);
    EXPECT_EQ(Send(TB_COMMANDTOINDEX, 502), 1);
    EXPECT_EQ(Send(TB_COMMANDTOINDEX, 999), -1);
    TBBUTTON read;
    ASSERT_TRUE(Send(TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&read)));
    EXPECT_EQ(read.idCommand, 502);
    EXPECT_EQ(read.iBitmap, I_IMAGENONE);
    EXPECT_EQ(read.fsStyle, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE);
    EXPECT_EQ(static_cast<INT_PTR>(read.iString), 1);  // a copy: the packed field may sit unaligned
    EXPECT_FALSE(Send(TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&read)));

    // The state messages: each changes one bit, and the test reads it back.
    struct Step {
        UINT message;
        LPARAM on;
        UINT query;
        LRESULT expected;
    };
    const Step steps[] = {
        {TB_HIDEBUTTON, TRUE, TB_ISBUTTONHIDDEN, TRUE},     {TB_HIDEBUTTON, FALSE, TB_ISBUTTONHIDDEN, FALSE},
        {TB_ENABLEBUTTON, FALSE, TB_ISBUTTONENABLED, FALSE}, {TB_ENABLEBUTTON, TRUE, TB_ISBUTTONENABLED, TRUE},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(Send(s.message, 501, s.on));
        // Both sides are reduced to true or false, since a query may answer with any value that is
        // not zero.
        EXPECT_EQ(Send(s.query, 501) != 0, s.expected != 0) << s.message << " " << s.on;
    }
    EXPECT_FALSE(Send(TB_HIDEBUTTON, 999, TRUE));

    HBITMAP picture = CreateBitmap(12, 10, 1, 32, nullptr);
    EXPECT_EQ(bar.AddBitmap(picture, 1), 0);
    // Images are numbered in the order they are added, and the index is what a button record
    // stores.
    EXPECT_EQ(bar.AddBitmap(picture, 1), 1) << "the same bitmap again is a new image";
    char16_t text[8] = {};
    TBBUTTONINFOW info;
    info.cbSize = sizeof info;
    info.dwMask = TBIF_IMAGE | TBIF_TEXT;
    // Names the second image added above. The mask limits the change to the image and the text, so
    // the state read back below is still TBSTATE_ENABLED.
    info.iImage = 1;
    char16_t newLabel[] = u"Halt";
    info.pszText = newLabel;
    EXPECT_TRUE(Send(TB_SETBUTTONINFO, 502, reinterpret_cast<LPARAM>(&info)));
    TBBUTTONINFOW got;
    got.cbSize = sizeof got;
    got.dwMask = TBIF_IMAGE | TBIF_TEXT | TBIF_STATE | TBIF_STYLE;
    got.pszText = text;
    got.cchText = 8;
    // The result is the button's position on the bar, here 1, and -1 means failure, so 0 is a
    // valid answer.
    EXPECT_EQ(Send(TB_GETBUTTONINFO, 502, reinterpret_cast<LPARAM>(&got)), 1);
    EXPECT_EQ(got.iImage, 1);
    EXPECT_EQ(std::u16string(text), u"Halt");
    EXPECT_EQ(got.fsState, TBSTATE_ENABLED);
    got.cbSize = 32 + 4;
    EXPECT_EQ(Send(TB_GETBUTTONINFO, 502, reinterpret_cast<LPARAM>(&got)), -1) << "a record of another size";

    // Re-inserted with another style (as a drop-down is made), the button keeps its label.
    ASSERT_TRUE(Send(TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&read)));
    ASSERT_TRUE(Send(TB_DELETEBUTTON, 1));
    read.fsStyle |= TBSTYLE_DROPDOWN;
    ASSERT_TRUE(Send(TB_INSERTBUTTON, 1, reinterpret_cast<LPARAM>(&read)));
    // Emptied so that the Halt left from the read before cannot pass for a new answer; the size is
    // put back for the same call.
    text[0] = 0;
    got.cbSize = sizeof got;
    EXPECT_EQ(Send(TB_GETBUTTONINFO, 502, reinterpret_cast<LPARAM>(&got)), 1);
    EXPECT_EQ(std::u16string(text), u"Halt");
    EXPECT_EQ(got.iImage, 1);

    // Delete and insert keep the others in order.
    ASSERT_TRUE(Send(TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&read)));
    EXPECT_TRUE(Send(TB_DELETEBUTTON, 0));
    EXPECT_FALSE(Send(TB_DELETEBUTTON, 5));
    // With the first button gone, 502 moves from position 1 to 0, and the insertion at 0 below
    // moves it back.
    EXPECT_EQ(Send(TB_COMMANDTOINDEX, 502), 0);
    EXPECT_TRUE(Send(TB_INSERTBUTTON, 0, reinterpret_cast<LPARAM>(&read)));
    EXPECT_EQ(Send(TB_COMMANDTOINDEX, 501), 0);
    EXPECT_EQ(Send(TB_COMMANDTOINDEX, 502), 1);
    DeleteObject(picture);
}

TEST_F(CommandBarTest, BitmapResourcesBecomeNewImagesThatWidenAutoSizedButtons)
{
    EXPECT_EQ(bar.AddBitmap(700, 1), 0);
    EXPECT_EQ(bar.AddBitmap(700, 1), 1);
    EXPECT_EQ(bar.AddBitmap(999, 1), 2) << "a missing bitmap still takes an index";
    // Two auto-sized buttons without labels that differ only in the image, so the difference of
    // their widths is what the picture adds.
    const TBBUTTON buttons[] = {Button(I_IMAGENONE, 601, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, -1),
                                Button(1, 602, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, -1)};
    ASSERT_TRUE(Send(TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(buttons)));
    RECT plain = ScreenRectOfButton(0), pictured = ScreenRectOfButton(1);
    EXPECT_EQ((pictured.right - pictured.left) - (plain.right - plain.left), 8) << "the image's width";
    UpdateWindow(bar);
    int middle = (pictured.top + pictured.bottom) / 2;
    // The picture begins 5 pixels inside the button, so 6 is within its 8 columns.
    EXPECT_EQ(host::gdi::Screen().At(pictured.left + 6, middle), 0xFF0000u) << "the red image is drawn";
    EXPECT_NE(host::gdi::Screen().At(plain.left + 6, middle), 0xFF0000u);
}

TEST_F(CommandBarTest, TheBitmapSizeBoxesEveryPictureAndTheTextFlagsCentreLabels)
{
    ASSERT_EQ(bar.AddBitmap(700, 1), 0);
    const char16_t labels[] = u"I\0";
    ASSERT_EQ(Send(TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(labels)), 0);
    const TBBUTTON buttons[] = {Button(I_IMAGENONE, 601, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, -1),
                                Button(0, 602, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, -1),
                                Button(I_IMAGENONE, 603, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0)};
    ASSERT_TRUE(Send(TB_ADDBUTTONS, 3, reinterpret_cast<LPARAM>(buttons)));
    // Goes along the middle row of a button to the first pixel that is not the bar's face colour
    // and returns its distance from the left edge, or -1 if there is none. It starts one pixel in,
    // to leave out the edge itself.
    auto firstInk = [&](const RECT& r) {
        UpdateWindow(bar);
        const int middle = (r.top + r.bottom) / 2;
        for (int x = r.left + 1; x < r.right; ++x)
            if (host::gdi::Screen().At(x, middle) != 0xC0C0C0u)
                return x - r.left;
        return -1;
    };
    // Measured before the flags change, to have something to compare the centred label with.
    const int leftLabel = firstInk(ScreenRectOfButton(2));
    // The 8-pixel picture takes a 16-pixel box, drawn in its middle.
    EXPECT_TRUE(Send(TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 16)));
    const RECT plain = ScreenRectOfButton(0), pictured = ScreenRectOfButton(1);
    EXPECT_EQ((pictured.right - pictured.left) - (plain.right - plain.left), 16);
    // The box begins 5 pixels in, and an 8-pixel picture in a 16-pixel box leaves (16 - 8) / 2 = 4
    // on each side, so the first ink is at 9.
    EXPECT_EQ(firstInk(pictured), 5 + 4);
    // Centred, the short label moves right; the flags outside the mask stay as they were.
    EXPECT_EQ(Send(TB_SETDRAWTEXTFLAGS, 1, 1), 0);
    const int centredLabel = firstInk(ScreenRectOfButton(2));
    EXPECT_GT(centredLabel, leftLabel + 3) << leftLabel;
    EXPECT_EQ(Send(TB_SETDRAWTEXTFLAGS, 0, 0), 1);
}

TEST_F(CommandBarTest, AnImagesWhiteShowsTheBarsFace)
{
    // Two columns: white, then black.
    const std::uint32_t bits[] = {0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000};
    HBITMAP image = CreateBitmap(2, 2, 1, 32, bits);
    ASSERT_EQ(bar.AddBitmap(image, 1), 0);
    const TBBUTTON button = Button(0, 601, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, -1);
    ASSERT_TRUE(Send(TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&button)));
    UpdateWindow(bar);
    const RECT r = ScreenRectOfButton(0);
    // The picture is 2 pixels high and centred, so its top row is half of the height left over
    // below the button's top.
    const int top = (r.top + r.bottom - 2) / 2;
    // White pixels of a picture count as transparent, while the black column beside it is drawn as
    // it is.
    EXPECT_EQ(host::gdi::Screen().At(r.left + 5, top), 0xC0C0C0u) << "the face, not the white";
    EXPECT_EQ(host::gdi::Screen().At(r.left + 6, top), 0x000000u);
    DeleteObject(image);
}

// A button that is not auto-sized keeps the standard width unless its label needs more: a
// label is never cut, whatever its length.
TEST_F(CommandBarTest, APlainButtonIsNeverNarrowerThanItsLabel)
{
    const char16_t labels[] = u"Find\0Done\0Concordance\0";
    ASSERT_EQ(Send(TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(labels)), 0);
    const TBBUTTON buttons[] = {Button(I_IMAGENONE, 701, TBSTATE_ENABLED, TBSTYLE_BUTTON, -1),
                                Button(I_IMAGENONE, 702, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0),
                                Button(I_IMAGENONE, 703, TBSTATE_ENABLED, TBSTYLE_BUTTON, 1),
                                Button(I_IMAGENONE, 704, TBSTATE_ENABLED, TBSTYLE_BUTTON, 2)};
    ASSERT_TRUE(Send(TB_ADDBUTTONS, 4, reinterpret_cast<LPARAM>(buttons)));
    HDC hdc = GetDC(bar);
    for (int i = 0; i < 4; ++i) {
        const RECT r = ScreenRectOfButton(i);
        int labelWidth = 0;
        if (i > 0) {
            const char16_t* label = i == 1 ? u"Find" : i == 2 ? u"Done" : u"Concordance";
            SIZE size;
            // Measured with the bar's own device context, so the width is compared in the font
            // chosen there.
            GetTextExtentPoint32W(hdc, label, static_cast<int>(std::char_traits<char16_t>::length(label)), &size);
            labelWidth = size.cx;
        }
        // A label needs its own width and 2 pixels more. One of 15 pixels stays within the
        // standard 24, while one of 60 makes the button at least 62 wide. The button without a
        // label has exactly 24.
        EXPECT_GE(r.right - r.left, std::max(24, labelWidth + 2)) << i;
        if (i == 0) {
            EXPECT_EQ(r.right - r.left, 24);
        }
    }
    ReleaseDC(bar, hdc);
}

// A row wider than its room (the bar up to a window it holds at its right end, where the
// input panel's button stands) closes up; a button that still cannot fit is left out, so
// that nothing lies under that window.
TEST_F(CommandBarTest, ARowTooWideForItsRoomClosesUpAndWhatStillCannotFitIsLeftOut)
{
    // Stands from 216 to 240, the right end of the bar, and so leaves the buttons 216 pixels.
    HWND end = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 216, 0, 24, kCommandBarHeight, bar.GetSafeHwnd(),
                               HMENU(), HINSTANCE(), nullptr);
    const char16_t labels[] = u"Bible\0:\0";
    ASSERT_EQ(Send(TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(labels)), 0);
    const TBBUTTON menu = Button(I_IMAGENONE, 600, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, 0);
    const TBBUTTON colon = Button(I_IMAGENONE, 0, TBSTATE_ENABLED, TBSTYLE_BUTTON, 1);
    const TBBUTTON picture = Button(I_IMAGENONE, 610, TBSTATE_ENABLED, TBSTYLE_BUTTON, -1);
    ASSERT_TRUE(Send(TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&menu)));
    ASSERT_TRUE(Send(TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&colon)));
    // The menu, the colon and five plain buttons fit at the standard measures.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Send(TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&picture)));
    // Taken while the row still fits, as the measure for the closed-up widths below. Position 0 is
    // the menu, 1 the colon, and the plain buttons run from 2 to 6.
    const LONG standardColon = ScreenRectOfButton(1).right - ScreenRectOfButton(1).left;
    EXPECT_EQ(ScreenRectOfButton(2).right - ScreenRectOfButton(2).left, 24);
    EXPECT_LE(ScreenRectOfButton(6).right, 216);
    // Two more do not: the row closes up and still ends before the window at the end.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(Send(TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&picture)));
    // Closing up applies to the whole row at once: the colon shrinks to its text and the plain
    // buttons fall below 24, and with that the last one, now at 8, still ends within 216.
    EXPECT_LT(ScreenRectOfButton(1).right - ScreenRectOfButton(1).left, standardColon) << "the colon as wide as its text";
    EXPECT_LT(ScreenRectOfButton(2).right - ScreenRectOfButton(2).left, 24);
    EXPECT_LE(ScreenRectOfButton(8).right, 216);
    // Many more: those past the room are left out, drawn nowhere and tapped nowhere.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(Send(TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&picture)));
    int leftOut = 0;
    for (int i = 0; i < Send(TB_BUTTONCOUNT); ++i) {
        const RECT r = ScreenRectOfButton(i);
        EXPECT_LE(r.right, 216) << i;
        // A button left out keeps its place in the count but has an empty rectangle, so the
        // comparison adds 1 for each of them.
        leftOut += r.right == r.left;
    }
    EXPECT_GT(leftOut, 0);
    DestroyWindow(end);
}

TEST_F(CommandBarTest, TapsPostCommandsFromTheBarAndArrowsNotify)
{
    AddTwoButtons();
    RECT first = ScreenRectOfButton(0), second = ScreenRectOfButton(1);
    EXPECT_EQ(second.left, first.right) << "buttons sit side by side";
    EXPECT_GT(first.right - first.left, 0);

    // Two pixels in from the left is on the button's face, away from any arrow at its right end.
    host::display::ScriptTap(first.left + 2, first.top + 5);
    auto commands = PostedCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(501, 0));
    EXPECT_EQ(commands[0].lParam, static_cast<LPARAM>(bar.GetSafeHwnd().id()));
    EXPECT_TRUE(g_dropDowns.empty());

    // The arrow part of the drop-down button notifies; the rest of it is a button.
    Recorded().clear();
    // Two pixels in from the right is on the arrow. It must bring a notification with the command
    // id and no command at all.
    host::display::ScriptTap(second.right - 2, second.top + 5);
    EXPECT_TRUE(PostedCommands().empty());
    ASSERT_EQ(g_dropDowns.size(), 1u);
    EXPECT_EQ(g_dropDowns[0].hdr.hwndFrom, bar.GetSafeHwnd());
    EXPECT_EQ(g_dropDowns[0].hdr.code, static_cast<UINT>(-710));
    EXPECT_EQ(g_dropDowns[0].iItem, 502);
    host::display::ScriptTap(second.left + 2, second.top + 5);
    commands = PostedCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LOWORD(commands[0].wParam), 502);

    // Disabled buttons take no tap; hidden ones have no place on the bar.
    Recorded().clear();
    Send(TB_ENABLEBUTTON, 501, FALSE);
    // The rectangle read earlier still holds, because disabling a button does not move it; hiding
    // it does, as the last check shows.
    host::display::ScriptTap(first.left + 2, first.top + 5);
    EXPECT_TRUE(PostedCommands().empty());
    Send(TB_HIDEBUTTON, 501, TRUE);
    RECT hidden;
    EXPECT_FALSE(Send(TB_GETRECT, 501, reinterpret_cast<LPARAM>(&hidden)));
    EXPECT_EQ(ScreenRectOfButton(1).left, 0) << "the next button moves into its place";
}

TEST_F(CommandBarTest, TheMenuBarTemplateMakesButtonsThatOpenTheirPopups)
{
    CMenu* menu = bar.InsertMenuBar(300);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(IsMenu(menu->GetSafeHmenu()));
    ASSERT_EQ(Send(TB_BUTTONCOUNT), 2);
    TBBUTTON b;
    ASSERT_TRUE(Send(TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&b)));
    EXPECT_EQ(b.idCommand, 40002);
    EXPECT_EQ(b.iBitmap, I_IMAGENONE);
    EXPECT_EQ(b.fsState, TBSTATE_ENABLED);
    EXPECT_EQ(b.fsStyle, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE);
    char16_t label[16] = {};
    TBBUTTONINFOW info;
    info.cbSize = sizeof info;
    info.dwMask = TBIF_TEXT;
    info.pszText = label;
    info.cchText = 16;
    Send(TB_GETBUTTONINFO, 40002, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(std::u16string(label), u"View");

    // The second button belongs to the second popup of the menu, so this is the handle the hook
    // has to be given.
    HMENU view = GetSubMenu(menu->GetSafeHmenu(), 1);
    RECT button = ScreenRectOfButton(1);
    // The hook runs while PostedCommands works off the queue: the tap on the button opens the
    // popup, and the tap scripted here then picks its first row.
    host::win::SetPopupMenuHook([&](HWND popup, HMENU shown) {
        EXPECT_EQ(shown, view);
        RECT window, row;
        GetWindowRect(popup, &window);
        EXPECT_EQ(window.bottom, button.top) << "the popup opens upward from the bar";
        EXPECT_EQ(window.left, button.left);
        ASSERT_TRUE(GetMenuItemRect(HWND(), shown, 0, &row));
        host::display::ScriptTap(row.left + 5, row.top + 5);
    });
    // This is the button's face, not its arrow. On the drop-down button of AddTwoButtons the same
    // spot posts a command; a button that has a popup from the template opens it instead.
    host::display::ScriptTap(button.left + 2, button.top + 5);
    auto commands = PostedCommands();
    ASSERT_EQ(commands.size(), 1u);
    // The command is that of the row picked, 311, and the button's own 40002 is not posted beside
    // it.
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(311, 0));
    EXPECT_EQ(commands[0].lParam, static_cast<LPARAM>(bar.GetSafeHwnd().id())) << "picks come from the bar";
    auto inits = RecordedOf(WM_INITMENUPOPUP, form.GetSafeHwnd());
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0].wParam, static_cast<WPARAM>(view.id()));

    EXPECT_EQ(bar.InsertMenuBar(300), nullptr) << "one menu per bar";
}

TEST_F(CommandBarTest, AMissingTemplateLeavesTheBarWithoutMenus)
{
    // The bar has to stay usable after the failure: no buttons are left half made, and GetMenu
    // answers null.
    EXPECT_EQ(bar.InsertMenuBar(301), nullptr);
    EXPECT_EQ(Send(TB_BUTTONCOUNT), 0);
    EXPECT_EQ(bar.GetMenu(), nullptr);
}

}  // namespace
