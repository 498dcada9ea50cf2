// The list box: items kept in order (sorted when asked), the selection, and a tap that
// selects an item and tells the parent.
#include "WinTestSupport.h"

#include "host/display/headless/HeadlessBackend.h"

namespace {

// Checks what a list box stores, what it selects and what it tells its parent. Make puts each list
// under a recorder window, and RecordedOf reads back the WM_COMMAND messages that window got.
// Scripted taps go through the display's input and need PumpUntilIdle before anything is checked,
// while messages sent to the list itself have done their work when SendMessageW returns.
class ListBoxTest : public WinTest {
protected:
    // Each call replaces parent, so after two calls parent is the second list's. The list's place
    // at (10, 10) and its id 9 are what the tap positions and the expected MAKEWPARAM below build
    // on.
    HWND Make(DWORD style)
    {
        parent = MakeRecorder(0, 0, 240, 320);
        return CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD | WS_VISIBLE | style, 10, 10, 100, 120, parent, HMENU(9u),
                               HINSTANCE(), nullptr);
    }
    HWND parent;
};

TEST_F(ListBoxTest, ItemsKeepTheirOrderOrAreSorted)
{
    HWND plain = Make(0);
    HWND sorted = Make(LBS_SORT);
    for (const char16_t* item : {u"Luke", u"John", u"Mark"}) {
        SendMessageW(plain, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendMessageW(sorted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    char16_t text[16];
    const char16_t* expectedPlain[] = {u"Luke", u"John", u"Mark"};
    const char16_t* expectedSorted[] = {u"John", u"Luke", u"Mark"};
    for (int i = 0; i < 3; ++i) {
        SendMessageW(plain, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(std::u16string(text), expectedPlain[i]);
        SendMessageW(sorted, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(std::u16string(text), expectedSorted[i]);
    }
    EXPECT_EQ(SendMessageW(plain, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageW(plain, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(plain, LB_SETCURSEL, 5, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(plain, LB_SETCURSEL, 2, 0), 2);
    // Three items have the indexes 0 to 2, so 3 is the first one refused.
    EXPECT_EQ(SendMessageW(plain, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(text)), LB_ERR);
}

// The parent hears of the selection on every lift of a tap on an item, the selected one's
// too; a drag across items tells it once, at the lift; a tap below the items tells nothing.
TEST_F(ListBoxTest, EveryTapOnAnItemNotifiesTheParentAtTheLift)
{
    HWND list = Make(LBS_NOTIFY);
    for (const char16_t* item : {u"one", u"two", u"three"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    host::win::PumpUntilIdle();
    Recorded().clear();
    int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    // In screen coordinates: the list's top at 10, two whole rows, then half a row into the third.
    // With rows 12 high that is 10 + 24 + 6 = 40.
    const int rowY = 10 + 2 * height + height / 2;
    host::display::ScriptTap(20, rowY);
    host::win::PumpUntilIdle();
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
    auto commands = RecordedOf(WM_COMMAND, parent);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(9, LBN_SELCHANGE));
    host::display::ScriptTap(20, rowY);
    host::win::PumpUntilIdle();
    EXPECT_EQ(RecordedOf(WM_COMMAND, parent).size(), 2u) << "the selected item again";

    Recorded().clear();
    // These messages carry client coordinates, so the list's offset of 10 is not added. The pen
    // goes down in row 0 and lifts in row 1.
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, height / 2));
    SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, height + height / 2));
    EXPECT_TRUE(RecordedOf(WM_COMMAND, parent).empty()) << "nothing while the pen is down";
    SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(20, height + height / 2));
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(RecordedOf(WM_COMMAND, parent).size(), 1u);

    Recorded().clear();
    // The rows end at 3 * height, so this point has no item and row 1 stays selected.
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5 * height));
    SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(20, 5 * height));
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(RecordedOf(WM_COMMAND, parent).empty()) << "no item under the pen";

    SendMessageW(list, LB_SETCURSEL, 0, 0);
    EXPECT_TRUE(RecordedOf(WM_COMMAND, parent).empty()) << "a selection by the program is not told";
}

}  // namespace
