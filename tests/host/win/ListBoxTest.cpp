// The list box: items kept in order (sorted when asked), the selection, and a tap that
// selects an item and tells the parent.
#include "WinTestSupport.h"

#include "host/display/headless/HeadlessBackend.h"

namespace {

class ListBoxTest : public WinTest {
protected:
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
    EXPECT_EQ(SendMessageW(plain, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(text)), LB_ERR);
}

TEST_F(ListBoxTest, ATapSelectsAnItemAndNotifiesTheParent)
{
    HWND list = Make(LBS_NOTIFY);
    for (const char16_t* item : {u"one", u"two", u"three"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    host::win::PumpUntilIdle();
    Recorded().clear();
    int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    host::display::ScriptTap(20, 10 + 2 * height + height / 2);
    host::win::PumpUntilIdle();
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
    auto commands = RecordedOf(WM_COMMAND, parent);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(9, LBN_SELCHANGE));
    host::display::ScriptTap(20, 10 + 2 * height + height / 2);
    host::win::PumpUntilIdle();
    EXPECT_EQ(RecordedOf(WM_COMMAND, parent).size(), 1u) << "the same item again is no change";
}

}  // namespace
