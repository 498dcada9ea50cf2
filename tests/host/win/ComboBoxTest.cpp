// The combo box: its items, its closed height, the drop-down list picked with the pen,
// the notifications posted to the parent, and its edit part standing in for it.
#include "WinTestSupport.h"

#include <string>

#include "host/display/headless/HeadlessBackend.h"
#include "host/win/controls/ComboBox.h"

namespace {

// Drives combo boxes with messages, scripted taps and keys, and compares their items, their text
// and the notifications that reach the parent. Scripted input takes effect when the queue is run,
// which PostedNotifications does: a test scripts a tap, calls it, and then reads both the codes
// and the new state. The dropped list is found by the screen point just below the box, so the
// helpers that measure it need the list to be down.
constexpr UINT kComboID = 50;

std::u16string TextOf(HWND hwnd)
{
    char16_t buffer[128];
    GetWindowTextW(hwnd, buffer, 128);
    return buffer;
}

RECT ScreenRectOf(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
}

// Holds a filled combo box on a recording parent. The helpers read combo anew at each call, so a
// test may replace the box and go on using them.
class ComboBoxTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        parent = MakeRecorder(0, 0, 240, 320);
        combo = Make(CBS_DROPDOWN);
        for (const char16_t* item : {u"Genesis", u"Exodus", u"Leviticus"})
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        // Creating and filling the box may leave messages behind; they are run and forgotten here
        // so that they are not taken for results of the test.
        host::win::PumpUntilIdle();
        Recorded().clear();
    }

    // The height of 100 covers the box with its list, not the closed box. The y lets a second box
    // stand clear of the first.
    HWND Make(DWORD kind, int y = 10)
    {
        return CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | WS_VISIBLE | kind, 10, y, 120, 100, parent,
                               HMENU(kComboID), HINSTANCE(), nullptr);
    }

    // Runs the queue; the notification codes that travelled through it to the parent.
    std::vector<WORD> PostedNotifications()
    {
        std::vector<WORD> codes;
        MSG msg;
        // The guard ends the loop after 1000 messages, so a queue that keeps refilling cannot hang
        // the test.
        for (int guard = 0; guard < 1000 && PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE); ++guard) {
            // The id alone does not tell the boxes apart, since each box from Make has the same
            // one; lParam has to name combo as well. Codes are noted as they leave the queue, so a
            // notification sent directly would not be counted.
            if (msg.message == WM_COMMAND && msg.hwnd == parent && LOWORD(msg.wParam) == kComboID &&
                msg.lParam == static_cast<LPARAM>(combo.id()))
                codes.push_back(HIWORD(msg.wParam));
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        return codes;
    }

    // Null for a box made with CBS_DROPDOWNLIST, which has no edit part.
    HWND Edit() { return GetDlgItem(combo, static_cast<int>(host::win::kComboEditID)); }

    // The screen point in the middle of a row of the dropped list.
    POINT RowPoint(int row)
    {
        RECT r = ScreenRectOf(combo);
        int height = static_cast<int>(SendMessageW(List(), LB_GETITEMHEIGHT, 0, 0));
        // One pixel for the list's border, then whole rows, then half a row. With rows 12 high,
        // row 1 gives 1 + 12 + 6 = 19 pixels below the box.
        return POINT{r.left + 20, r.bottom + 1 + row * height + height / 2};
    }

    HWND List()
    {
        RECT r = ScreenRectOf(combo);
        return WindowFromPoint(POINT{r.left + 20, r.bottom + 4});
    }

    void TapButton()
    {
        RECT r = ScreenRectOf(combo);
        host::display::ScriptTap(r.right - 3, r.top + 3);
    }

    HWND parent;
    HWND combo;
};

TEST_F(ComboBoxTest, ItemMessagesKeepTheListAndTheShownText)
{
    struct Step {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        LRESULT count;
        const char16_t* text;
    };
    // The steps run on one box, each from the state the last one left, starting with three items.
    // After Preface goes in front, Exodus is at 2; deleting Preface returns the 4 items left and
    // moves the selection to 1. Leviticus is then found at 2. Selecting 7 fails and also clears
    // the selection and the text.
    const Step steps[] = {
        {"insert at the front", CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"Preface"), 0, 4, u""},
        {"append", CB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"Numbers"), 4, 5, u""},
        {"insert beyond the end", CB_INSERTSTRING, 9, reinterpret_cast<LPARAM>(u"x"), CB_ERR, 5, u""},
        {"select shows the item", CB_SETCURSEL, 2, 0, 2, 5, u"Exodus"},
        {"delete before the selection", CB_DELETESTRING, 0, 0, 4, 4, u"Exodus"},
        {"the selection follows", CB_GETCURSEL, 0, 0, 1, 4, u"Exodus"},
        {"find ignores case", CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"LEVITICUS"), 2, 4,
         u"Exodus"},
        {"select out of range clears", CB_SETCURSEL, 7, 0, CB_ERR, 4, u""},
        {"delete out of range", CB_DELETESTRING, 4, 0, CB_ERR, 4, u""},
        {"reset", CB_RESETCONTENT, 0, 0, 0, 0, u""},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(SendMessageW(combo, s.message, s.wParam, s.lParam), s.result) << s.what;
        EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), s.count) << s.what;
        EXPECT_EQ(TextOf(combo), s.text) << s.what;
    }
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Ruth"));
    // The length is in characters without the closing null, as is the count that CB_GETLBTEXT
    // returns.
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXTLEN, 0, 0), 4);
    char16_t item[8] = {};
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item)), 4);
    EXPECT_EQ(std::u16string(item), u"Ruth");
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXTLEN, 3, 0), CB_ERR);
}

TEST_F(ComboBoxTest, TheWindowKeepsItsClosedHeightWhileTheListIsDown)
{
    RECT closed = ScreenRectOf(combo);
    EXPECT_LT(closed.bottom - closed.top, 100) << "the height given at creation holds the list's room too";
    EXPECT_GT(closed.bottom - closed.top, 10);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    RECT dropped = ScreenRectOf(combo);
    EXPECT_EQ(dropped.bottom - dropped.top, closed.bottom - closed.top);
    HWND list = List();
    ASSERT_TRUE(list);
    EXPECT_NE(list, parent) << "the list shows below the combo box";
    EXPECT_EQ(ScreenRectOf(list).top, closed.bottom);
    EXPECT_EQ(GetActiveWindow(), parent) << "dropping the list leaves the form active";
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(IsWindowVisible(list));
}

TEST_F(ComboBoxTest, ATapOnTheButtonDropsTheListAndATapOnAnItemPicksIt)
{
    TapButton();
    EXPECT_EQ(PostedNotifications(), std::vector<WORD>{CBN_DROPDOWN});
    ASSERT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) << "the lift of the opening tap keeps it down";
    // Taken only now, because the row height is asked of the list and the list has to be on the
    // screen for that.
    POINT p = RowPoint(1);
    host::display::ScriptTap(p.x, p.y);
    EXPECT_EQ(PostedNotifications(), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(TextOf(combo), u"Exodus");
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(ComboBoxTest, ATapOutsideTheListClosesItWithoutAChoice)
{
    SendMessageW(combo, CB_SETCURSEL, 2, 0);
    TapButton();
    // Plays the opening tap and drops its CBN_DROPDOWN, so that the next call returns the codes of
    // closing alone.
    PostedNotifications();
    host::display::ScriptTap(200, 300);
    EXPECT_EQ(PostedNotifications(), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_TRUE(RecordedOf(WM_LBUTTONDOWN, parent).empty()) << "the closing tap does no more";
}

TEST_F(ComboBoxTest, EscapeClosesTheDroppedListWithoutAChoiceAndKeepsTheText)
{
    SendMessageW(combo, CB_SETCURSEL, 2, 0);
    // The text now differs from the selected item, Leviticus. Closing without a choice must leave
    // both as they are and not write the item back.
    SetWindowTextW(combo, u"grace");
    TapButton();
    PostedNotifications();
    ASSERT_EQ(GetFocus(), Edit()) << "the key goes to the edit part";
    host::display::ScriptKey(VK_ESCAPE);
    EXPECT_EQ(PostedNotifications(), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(TextOf(combo), u"grace");
    EXPECT_EQ(GetCapture(), HWND());
    host::display::ScriptKey(VK_ESCAPE);
    EXPECT_TRUE(PostedNotifications().empty()) << "a closed box leaves Escape to its form";
    EXPECT_EQ(TextOf(combo), u"grace");
}

TEST_F(ComboBoxTest, WhileTheListIsDownTheDialogLeavesEscapeToTheBox)
{
    HWND list = Make(CBS_DROPDOWNLIST, 150);
    struct Case {
        HWND box;
        // The two kinds of box differ in where the focus lies: in the edit part of the first, on
        // the box itself in the second, which has none. The dialog has to find the dropped box
        // from either.
        HWND focus;
    } cases[] = {{combo, Edit()}, {list, list}};
    for (const Case& c : cases) {
        MSG escape{c.focus, WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
        MSG enter{c.focus, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
        SendMessageW(c.box, CB_SHOWDROPDOWN, TRUE, 0);
        EXPECT_FALSE(IsDialogMessageW(parent, &escape)) << "no Cancel while the list is down";
        EXPECT_TRUE(IsDialogMessageW(parent, &enter)) << "Enter is still the default button's";
        SendMessageW(c.box, CB_SHOWDROPDOWN, FALSE, 0);
        EXPECT_TRUE(IsDialogMessageW(parent, &escape)) << "a closed box leaves Escape to its dialog";
        PostedNotifications();
    }
}

TEST_F(ComboBoxTest, OnlyTheUsersEditsAreEditChanges)
{
    SetWindowTextW(combo, u"set");
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    EXPECT_TRUE(PostedNotifications().empty());
    EXPECT_EQ(TextOf(Edit()), u"Genesis");
    SetFocus(combo);
    // Everything is selected, so the typed key replaces Genesis and the text becomes a lone
    // letter, lower case since no shift is held.
    SendMessageW(combo, EM_SETSEL, 0, -1);
    host::display::ScriptKey('J');
    EXPECT_EQ(PostedNotifications(), std::vector<WORD>{CBN_EDITCHANGE});
    EXPECT_EQ(TextOf(combo), u"j");
}

TEST_F(ComboBoxTest, TheEditPartStandsInForTheCombo)
{
    SetWindowTextW(combo, u"Matthew");
    SendMessageW(combo, EM_SETSEL, 1, 3);
    DWORD start = 0, end = 0;
    SendMessageW(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 3u);
    SendMessageW(combo, CB_LIMITTEXT, 8, 0);
    EXPECT_EQ(SendMessageW(Edit(), EM_GETLIMITTEXT, 0, 0), 8);

    SetFocus(combo);
    EXPECT_EQ(GetFocus(), Edit()) << "the focus goes on to the edit part";
    EXPECT_EQ(host::win::ComboBoxOfEdit(GetFocus()), combo);
    // Code that asks for the focused control gets the combo box and its id, although the focus
    // itself is in the edit part.
    EXPECT_EQ(host::win::FocusedControl(), combo);
    EXPECT_EQ(GetDlgCtrlID(host::win::FocusedControl()), static_cast<int>(kComboID));
    SetFocus(parent);
    EXPECT_EQ(host::win::FocusedControl(), parent);
    EXPECT_EQ(host::win::ComboBoxOfEdit(parent), HWND());
}

TEST_F(ComboBoxTest, ADropDownListShowsTheSelectedItem)
{
    // The new box takes the place and id of the old one, so the old one has to go first.
    DestroyWindow(combo);
    combo = Make(CBS_DROPDOWNLIST);
    for (const char16_t* item : {u"Mark", u"Luke"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_FALSE(Edit());
    // Setting the text of a box without an edit part selects the matching item, whatever the case,
    // and shows the item's own spelling: luke gives Luke, at index 1.
    EXPECT_EQ(SetWindowTextW(combo, u"luke"), TRUE);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(TextOf(combo), u"Luke");
    // A tap anywhere on it drops the list.
    RECT r = ScreenRectOf(combo);
    host::display::ScriptTap(r.left + 5, r.top + 3);
    EXPECT_EQ(PostedNotifications(), std::vector<WORD>{CBN_DROPDOWN});
    POINT p = RowPoint(0);
    host::display::ScriptTap(p.x, p.y);
    EXPECT_EQ(PostedNotifications(), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    EXPECT_EQ(TextOf(combo), u"Mark");
}

}  // namespace
