// The combo box's list room: a height given to the box after creation is the box with its
// list, and rows given while the list is down (by a parent that fills it when told of the
// drop) resize the list within that room.
#include "WinTestSupport.h"

#include "host/win/controls/ComboBox.h"

namespace {

RECT ScreenRectOf(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
}

class ComboBoxListRoomTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        parent = MakeRecorder(0, 0, 240, 320);
        combo = CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 10, 120, 18, parent,
                                HMENU(50), HINSTANCE(), nullptr);
        host::win::PumpUntilIdle();
        closedHeight = ScreenRectOf(combo).bottom - ScreenRectOf(combo).top;
    }
    void Add(int count)
    {
        for (int i = 0; i < count; ++i)
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Psalm"));
    }
    int ListHeight()
    {
        const RECT r = ScreenRectOf(combo);
        const RECT l = ScreenRectOf(WindowFromPoint(POINT{r.left + 20, r.bottom + 4}));
        return l.bottom - l.top;
    }
    int RowHeight()
    {
        const RECT r = ScreenRectOf(combo);
        return static_cast<int>(SendMessageW(WindowFromPoint(POINT{r.left + 20, r.bottom + 4}), LB_GETITEMHEIGHT, 0, 0));
    }

    HWND parent;
    HWND combo;
    int closedHeight = 0;
};

TEST_F(ComboBoxListRoomTest, AGivenHeightBecomesTheListsRoomAndTheBoxStaysClosedHigh)
{
    Add(1);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    const int row = RowHeight();
    EXPECT_EQ(ListHeight(), row + 2) << "created with room for one row";
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);

    SetWindowPos(combo, HWND(), 0, 0, 120, closedHeight + 3 * row, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(ScreenRectOf(combo).bottom - ScreenRectOf(combo).top, closedHeight) << "the box keeps its height";
    Add(5);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_EQ(ListHeight(), 3 * row + 2) << "six rows in the room of three";
}

TEST_F(ComboBoxListRoomTest, RowsGivenWhileTheListIsDownResizeIt)
{
    SetWindowPos(combo, HWND(), 0, 0, 120, 200, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    const int row = RowHeight();
    EXPECT_EQ(ListHeight(), row + 2) << "an empty list shows one empty row";
    Add(3);
    EXPECT_EQ(ListHeight(), 3 * row + 2);
    SendMessageW(combo, CB_DELETESTRING, 0, 0);
    EXPECT_EQ(ListHeight(), 2 * row + 2);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(ListHeight(), row + 2);
}

// A box near the foot of the screen opens its list above itself, whole, where below it would
// reach past the screen; one near the top still opens below.
TEST_F(ComboBoxListRoomTest, AListThatWouldLeaveTheScreenOpensAboveTheBox)
{
    HWND low = CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 290, 120, 18, parent,
                               HMENU(51), HINSTANCE(), nullptr);
    SetWindowPos(low, HWND(), 0, 0, 120, 200, SWP_NOMOVE | SWP_NOZORDER);
    for (int i = 0; i < 6; ++i)
        SendMessageW(low, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Psalm"));
    SendMessageW(low, CB_SHOWDROPDOWN, TRUE, 0);
    const RECT box = ScreenRectOf(low);
    const RECT list = ScreenRectOf(WindowFromPoint(POINT{box.left + 20, box.top - 4}));
    EXPECT_EQ(list.bottom, box.top) << "the list stands on the box";
    EXPECT_GE(list.top, 0);
    EXPECT_EQ(list.bottom - list.top, 6 * static_cast<int>(SendMessageW(WindowFromPoint(POINT{box.left + 20, box.top - 4}),
                                                                      LB_GETITEMHEIGHT, 0, 0)) + 2);
    SendMessageW(low, CB_SHOWDROPDOWN, FALSE, 0);

    Add(6);
    SetWindowPos(combo, HWND(), 0, 0, 120, 200, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_EQ(ListHeight(), 6 * RowHeight() + 2) << "below the box near the top";
}

}  // namespace
