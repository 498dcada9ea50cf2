// The popup selectors: item lists, the recent list and the history kept in the owner's
// settings, availability, and the menu-bar popups opened and picked by scripted pen input.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MenuBarForm.h"
#include "host/display/Snapshot.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"
#include "host/win/MenuTesting.h"
#include "host/win/PopupMenu.h"
#include "tests/TestPictures.h"

namespace {

// Exercises the menu-bar selectors in two ways. Some tests build a selector on an unopened
// CTestForm and call it directly, then inspect the lists they handed it. The others go through
// OpenOnForm, which puts a selector, its items and a drop-down button on an open CMenuBarForm.
// There TapArrow scripts a tap and pumps messages, and the popup hook records what is on screen
// through Look and scripts the tap or key that ends the popup. A picked row comes back as a
// command in form->popupCommands and as a gadgetNotifyEvent kept in notices, so the hook has to be
// set before the tap.
constexpr u16 kGadget = 33782;
constexpr u32 kFirstCommand = 100;
// Each entry is an item id, its bitmap id and a flag that, when set, leaves availability to the
// owner. The ids are out of order so that an index cannot pass for an id: index 3 holds id 2,
// while id 3 sits at index 2.
const SelectorItemEntry kItems[] = {{0, 7001, 0}, {4, 7002, 0}, {3, 7003, 0}, {2, 7004, 0}};
// The colours the tests expect near the top left corner of the pictures, in the order of kItems:
// red for id 0, green for 4, blue for 3, yellow for 2.
constexpr u32 kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;

// There is no bound check: the caller must pass no more ids than the list has room for, which is
// six.
SelectorIdList List(std::initializer_list<u8> ids)
{
    SelectorIdList list{};
    for (u8 id : ids)
        list.ids[list.count++] = id;
    return list;
}

// Believes the stored count, so it may only be used on a list whose count lies within its ids. The
// damaged counts in the cases below are read this way only after the selector has cut them.
std::vector<u8> Ids(const SelectorIdList& list) { return std::vector<u8>(list.ids, list.ids + list.count); }

// A menu-bar selector whose owner hook the test decides.
class HookedSelector : public CMenuBarSelector {
public:
    using CMenuBarSelector::CMenuBarSelector;
    // Without a function in ownerSays every item that asks the owner is available.
    bool IsOwnerItemAvailable(u8 id) override { return ownerSays ? ownerSays(id) : true; }
    std::function<bool(u8)> ownerSays;
};

// A menu-bar selector whose rows name items 0 and 3, as the tap-mode selector names its modes.
class LabelledSelector : public CMenuBarSelector {
public:
    using CMenuBarSelector::CMenuBarSelector;

protected:
    // A label of 0 means the row has no words and shows its picture alone.
    UINT ItemLabel(u8 id) const override { return id == 0 ? 3520 : id == 3 ? 3521 : 0; }
};

// Settings storage with guards on both sides: a list walk past its 8 bytes shows there.
struct GuardedList {
    // The member order matters: the two guards must adjoin the list, or a stray write would miss
    // them.
    u8 before[8];
    SelectorIdList list;
    u8 after[8];
    GuardedList(SelectorIdList l) : list(l)
    {
        std::fill(std::begin(before), std::end(before), 0xEE);
        std::fill(std::begin(after), std::end(after), 0xEE);
    }
    // Finds writes only. A read past the end leaves the guards whole, but would bring 0xEE into
    // the resulting ids, where the comparison with the expected list shows it.
    bool GuardsIntact() const
    {
        return std::all_of(std::begin(before), std::end(before), [](u8 b) { return b == 0xEE; }) &&
               std::all_of(std::begin(after), std::end(after), [](u8 b) { return b == 0xEE; });
    }
};

struct Notice {
    u16 subCode;
    u16 id;
};

class SelectorTest : public PalTest {
protected:
    // The hook goes first because it captures locals of the test body, which no longer exist here.
    // The form then closes while the selector it points to is still alive, and the selector is
    // destroyed before the form it was built on. Tests that use their own CTestForm leave form
    // null, hence the check.
    void TearDown() override
    {
        host::win::SetPopupMenuHook({});
        if (form && form->GetSafeHwnd())
            form->DispatchClose();
        selector.reset();
        form.reset();
        PalTest::TearDown();
    }

    // The owner's side as the main reading form does it: the selector joins the form, the
    // form opens (the selector loads its menu), and once the bar exists it gets a drop-down
    // button whose command is the gadget id, showing the current item.
    template <class Selector, class... Args>
    Selector& OpenOnForm(Args... args)
    {
        form = std::make_unique<CMenuBarForm>(0);
        auto* s = new Selector(form.get(), kGadget, 1, 2, args...);
        selector.reset(s);
        // The form gets a plain pointer; ownership stays with the fixture's selector member. It
        // has to be added before DispatchOpen, since opening is when the selector loads its menu.
        form->selectors.push_back(s);
        // Only records: returning false reports the event as not taken. Events from other gadgets
        // are ignored.
        form->takeHandle = [this](PalEvent* e) {
            if (e->eType == gadgetNotifyEvent && e->data.gadgetNotify.sourceID == kGadget)
                notices.push_back(Notice{e->data.gadgetNotify.subCode, static_cast<u16>(e->data.gadgetNotify.selection)});
            return false;
        };
        form->Create();
        form->DispatchOpen();
        s->SetItems(4, kItems);
        ButtonRecord button{};
        button.commandID = kGadget;
        button.flags = kButtonAutoSize;
        form->bar.AddButtons(1, &button);
        form->bar.MakeDropDownButton(kGadget);
        s->SetMenuBar(&form->bar);
        s->ShowItemOnButton(0);
        // Handles what opening and adding the button left in the queue, so that a test starts from
        // a settled form.
        PumpApp();
        return *s;
    }

    // Three pixels in from the right edge lies on the drop-down arrow, not on the picture. The
    // popup hook runs inside PumpApp, so its results are ready when this returns.
    void TapArrow()
    {
        PalRect button;
        form->bar.GetButtonRect(&button, kGadget);
        host::display::ScriptTap(button.x + button.width - 3, button.y + 5);
        PumpApp();
    }

    // Declared before selector so that, by reverse destruction order, the form outlives it even
    // without TearDown.
    std::unique_ptr<CMenuBarForm> form;
    std::unique_ptr<CMenuBarSelector> selector;
    std::vector<Notice> notices;
};

// What a tracked popup showed: its rows' screen rectangles and the colour drawn at each.
struct ShownPopup {
    HMENU menu;
    RECT window;
    // Runs parallel to colours: the same index means the same row.
    std::vector<RECT> rows;
    std::vector<u32> colours;
};

ShownPopup Look(HWND popup, HMENU menu)
{
    ShownPopup shown{menu, {}, {}, {}};
    GetWindowRect(popup, &shown.window);
    // Paints the popup now; otherwise the pixels read below could still be those from before it
    // was drawn.
    UpdateWindow(popup);
    RECT r;
    // The row count is not asked for: the loop ends when GetMenuItemRect fails for the first index
    // past the last row.
    for (UINT i = 0; GetMenuItemRect(HWND(), menu, i, &r); ++i) {
        shown.rows.push_back(r);
        shown.colours.push_back(host::gdi::Screen().At(r.left + 1, r.top + 1) & 0xFFFFFF);
    }
    return shown;
}

// Two pixels in from the corner is inside even the opening row, which is just 7 pixels high.
void Tap(const RECT& r) { host::display::ScriptTap(r.left + 2, r.top + 2); }

}  // namespace

TEST_F(SelectorTest, SetItemsKeepsTenAndEmptiesTheRecentListOnlyWhenItReplacesItems)
{
    CTestForm owner(kBarFormID);
    SelectorIdList recent = List({4, 2}), history = List({4, 2});
    // After the two lists come their capacities, 5 for the history and 3 for the recent list, then
    // the first menu command.
    CMenuBarSelector s(&owner, kGadget, 1, 2, &recent, &history, 5, 3, kFirstCommand);
    SelectorItemEntry twelve[12];
    // Ids equal indexes here, so index 9 must carry bitmap 7001 + 9 = 7010.
    for (u8 i = 0; i < 12; ++i)
        twelve[i] = SelectorItemEntry{i, static_cast<u16>(7001 + i), 0};
    s.SetItems(12, twelve);
    EXPECT_EQ(s.ItemCount(), 10);
    EXPECT_EQ(s.GetItemBitmap(9), 7010);
    EXPECT_EQ(s.GetItemBitmap(10), 0) << "items beyond 10 are dropped";
    EXPECT_EQ(recent.count, 2) << "the first item list leaves the recent list alone";
    s.SetItems(2, twelve);
    EXPECT_EQ(s.ItemCount(), 2);
    EXPECT_EQ(recent.count, 0) << "a later one empties it";
    recent = List({1});
    s.SetItems(0, twelve);
    EXPECT_EQ(s.ItemCount(), 0);
    EXPECT_EQ(recent.count, 0);
    recent = List({1});
    // A null array counts as no items whatever the count says. The previous call already left zero
    // items, so this one replaces nothing and the recent list survives.
    s.SetItems(3, nullptr);
    EXPECT_EQ(s.ItemCount(), 0);
    EXPECT_EQ(recent.count, 1) << "no items were there to replace";
}

// The damaged case traced: a count of 200 is cut to the capacity 3, leaving 4, 2, 1; adding 7
// pushes out the 1 and gives 7, 4, 2. The 9s behind them would appear if the count were believed.
TEST_F(SelectorTest, AddRecentMovesToTheFrontAndDropsTheOldestAtCapacity)
{
    struct Case {
        const char* name;
        SelectorIdList recent;
        u16 capacity;
        u8 id;
        std::vector<u8> expected;
    } cases[] = {
        {"a known id moves to the front, count kept", List({4, 2, 1}), 3, 1, {1, 4, 2}},
        {"a new id at capacity drops the last", List({4, 2, 1}), 3, 7, {7, 4, 2}},
        {"a new id below capacity is added", List({4, 2}), 3, 7, {7, 4, 2}},
        {"an empty list", List({}), 3, 5, {5}},
        {"a stored count beyond the list is cut to the capacity", SelectorIdList{200, {4, 2, 1, 9, 9, 9}}, 3, 7,
         {7, 4, 2}},
        {"a capacity beyond the list's room is cut to it", List({1, 2, 3, 4, 5, 6}), 9, 7, {7, 1, 2, 3, 4, 5}},
    };
    CTestForm owner(kBarFormID);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuardedList recent(c.recent);
        SelectorIdList history{};
        CMenuBarSelector s(&owner, kGadget, 1, 2, &recent.list, &history, 5, c.capacity, kFirstCommand);
        s.AddRecent(c.id);
        EXPECT_EQ(Ids(recent.list), c.expected);
        EXPECT_TRUE(recent.GuardsIntact());
    }
}

// The recent list is the first distinct ids of the history, up to its own capacity. Adding 3 to 2,
// 2, 1 gives the history 3, 2, 2, 1, from which the recent list takes 3, 2, 1.
TEST_F(SelectorTest, AddHistoryKeepsDuplicatesAndRebuildsTheRecentList)
{
    struct Case {
        const char* name;
        SelectorIdList history;
        u8 id;
        std::vector<u8> history_;
        std::vector<u8> recent;
    } cases[] = {
        {"duplicates stay in the history, not in the recent list", List({2, 2, 1}), 3, {3, 2, 2, 1}, {3, 2, 1}},
        {"a full history drops its oldest", List({1, 2, 3, 4, 5}), 6, {6, 1, 2, 3, 4}, {6, 1, 2}},
        {"a damaged stored count is cut to the capacity", SelectorIdList{300, {1, 2, 3, 4, 5, 6}}, 7,
         {7, 1, 2, 3, 4}, {7, 1, 2}},
    };
    CTestForm owner(kBarFormID);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recent list starts damaged, with a count of 250 and only 9s, so an expected result
        // without a 9 proves that it is rebuilt and not merely extended.
        GuardedList history(c.history), recent(SelectorIdList{250, {9, 9, 9, 9, 9, 9}});
        CMenuBarSelector s(&owner, kGadget, 1, 2, &recent.list, &history.list, 5, 3, kFirstCommand);
        s.AddHistory(c.id);
        EXPECT_EQ(Ids(history.list), c.history_);
        EXPECT_EQ(Ids(recent.list), c.recent);
        EXPECT_TRUE(history.GuardsIntact());
        EXPECT_TRUE(recent.GuardsIntact());
    }
}

TEST_F(SelectorTest, AvailabilityFollowsTheEnabledFlagOrTheOwnersHook)
{
    CTestForm owner(kBarFormID);
    // The count of 99 is cut to the capacity 3, which leaves 3, 9 and 4. The owner refuses 4, so 3
    // and 9 remain.
    GuardedList recent(SelectorIdList{99, {3, 9, 4, 0, 0, 0}});
    SelectorIdList history{};
    HookedSelector s(&owner, kGadget, 1, 2, &recent.list, &history, 5, 3, kFirstCommand);
    // The 1 makes item 4 ask the owner; items 0 and 3 go by their enabled flag and never reach the
    // hook.
    const SelectorItemEntry items[] = {{0, 7001, 0}, {4, 7002, 1}, {3, 7003, 0}};
    s.SetItems(3, items);
    s.ownerSays = [](u8) { return false; };
    s.SetItemEnabled(4, true);
    EXPECT_EQ(std::vector<u8>(s.GetAvailableItems()->ids, s.GetAvailableItems()->ids + s.GetAvailableItems()->count),
              (std::vector<u8>{0, 3}))
        << "the item that asks the owner is left out whatever its flag";
    EXPECT_EQ(Ids(*s.GetAvailableRecent()), (std::vector<u8>{3, 9})) << "ids without an item count as available";
    EXPECT_EQ(s.GetRecentCount(), 2);
    EXPECT_EQ(s.GetRecentItem(1), 9);
    EXPECT_TRUE(recent.GuardsIntact());

    s.ownerSays = [](u8 id) { return id == 4; };
    s.SetItemEnabled(4, false);
    EXPECT_TRUE(s.IsItemIdAvailable(4)) << "SetItemEnabled leaves an owner-asked item alone";
    s.SetItemEnabled(3, false);
    EXPECT_FALSE(s.IsItemIdAvailable(3));
    // IsItemAvailable takes an index, IsItemIdAvailable an id. Three items have indexes 0 to 2, so
    // this 3 is not the item just disabled.
    EXPECT_TRUE(s.IsItemAvailable(3)) << "an index beyond the items";
    EXPECT_TRUE(s.IsItemIdAvailable(77));

    // Filled with ones so that the zero check below shows an unknown part number clears the
    // rectangle, not that it was left untouched.
    PalRect picture, arrow, other{1, 1, 1, 1};
    s.GetControlBounds(&picture, 1);
    s.GetControlBounds(&arrow, 2);
    s.GetControlBounds(&other, 3);
    EXPECT_EQ(picture.width, 11);
    EXPECT_EQ(picture.height, 13);
    // The picture is 11 wide, so an offset of 13 leaves a gap of two pixels before the arrow.
    EXPECT_EQ(arrow.x, picture.x + 13);
    EXPECT_EQ(arrow.width, 7);
    EXPECT_EQ(other.x | other.y | other.width | other.height, 0);
}

TEST_F(SelectorTest, TheRecentPopupOpensAboveTheButtonAndItsRowsPickItems)
{
    SelectorIdList recent = List({3, 4}), history = List({3, 4});
    CMenuBarSelector& s = OpenOnForm<CMenuBarSelector>(&recent, &history, u16(5), u16(3), kFirstCommand);
    std::vector<ShownPopup> shown;
    host::gdi::Surface snapshot;
    const std::string png = TestPicturePath("selector-popup.png");
    // Runs while the popup is on screen, the only time its rows can be measured and its pixels
    // read. The locals are captured by reference, so they must outlive the PumpApp call in
    // TapArrow.
    host::win::SetPopupMenuHook([&](HWND popup, HMENU menu) {
        shown.push_back(Look(popup, menu));
        // The popup as a picture: what a person would see over the form's bar.
        EXPECT_TRUE(host::display::WriteScreenPng(png.c_str()));
        EXPECT_TRUE(host::display::ReadPng(png.c_str(), &snapshot));
        std::filesystem::remove(png);
        // Row 0 is the opening row, so row 1 is the first recent item. The size check keeps a
        // popup without recent items from being indexed past its end; the assertions below then
        // report it.
        if (shown.back().rows.size() > 1)
            Tap(shown.back().rows[1]);
    });
    TapArrow();
    ASSERT_EQ(snapshot.width, host::gdi::Screen().width);
    ASSERT_FALSE(shown.empty());
    // Starts at 1 because the opening row has no item picture to compare.
    for (std::size_t i = 1; i < shown[0].rows.size(); ++i)
        EXPECT_EQ(snapshot.At(shown[0].rows[i].left + 1, shown[0].rows[i].top + 1) & 0xFFFFFF, shown[0].colours[i]);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(s.IsOwnPopupMenu(shown[0].menu));
    EXPECT_FALSE(s.IsOwnPopupMenu(form->MenuHandle()));
    EXPECT_EQ(s.PopupState(), static_cast<u32>(selectorRecentPopup));
    ASSERT_EQ(shown[0].rows.size(), 3u) << "the opening row and the two recent items";
    EXPECT_EQ(shown[0].rows[0].bottom - shown[0].rows[0].top, 7);
    EXPECT_EQ(shown[0].rows[1].bottom - shown[0].rows[1].top, 16);
    EXPECT_EQ(shown[0].colours[1], kBlue) << "item 3's picture";
    EXPECT_EQ(shown[0].colours[2], kGreen) << "item 4's picture";
    PalRect button;
    form->bar.GetButtonRect(&button, kGadget);
    EXPECT_EQ(shown[0].window.bottom, button.y - 1) << "the popup opens upward from above the button";
    EXPECT_EQ(shown[0].window.left, button.x + 2);
    // Commands count up from the opening row: row 0 is 100, so the tapped row 1 is 101.
    EXPECT_EQ(form->popupCommands, (std::vector<u16>{kFirstCommand + 1}));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].subCode, selectorItemChosen);
    // The notice carries the item's id, not its row: row 1 stands for entry 0 of the recent list,
    // which is 3.
    EXPECT_EQ(notices[0].id, 3) << "the second row is the first available recent item";
}

TEST_F(SelectorTest, TheOpeningRowShowsTheFullListWhoseLastRowIsMeasuredAndDrawn)
{
    SelectorIdList recent = List({3}), history = List({3});
    OpenOnForm<CMenuBarSelector>(&recent, &history, u16(5), u16(3), kFirstCommand);
    std::vector<ShownPopup> shown;
    host::win::SetPopupMenuHook([&](HWND popup, HMENU menu) {
        shown.push_back(Look(popup, menu));
        // The hook runs once per popup. The first time it taps the opening row, which brings up
        // the full list; the second time it taps that list's last row.
        Tap(shown.size() == 1 ? shown.back().rows.front() : shown.back().rows.back());
    });
    TapArrow();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(form->popupCommands.front(), kFirstCommand) << "the opening row's command is the first menu command";
    const ShownPopup& full = shown[1];
    ASSERT_EQ(full.rows.size(), 4u);
    // The order of kItems, not of the ids, and with no opening row in front.
    EXPECT_EQ(full.colours, (std::vector<u32>{kRed, kGreen, kBlue, kYellow}));
    for (const RECT& r : full.rows)
        EXPECT_EQ(r.bottom - r.top, 16);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].id, 2) << "the last row picks the last item";
}

// A labelled row is as wide as its picture and words, drawn in ink right of the picture; a
// row without a label keeps the picture's narrow row.
TEST_F(SelectorTest, ALabelledRowShowsItsWordsBesideThePicture)
{
    SelectorIdList recent = List({3}), history = List({3});
    OpenOnForm<LabelledSelector>(&recent, &history, u16(5), u16(3), kFirstCommand);
    std::vector<ShownPopup> shown;
    std::vector<std::vector<int>> inkColumns;  // per row of the full list: columns with dark ink
    const std::string png = TestPicturePath("selector-labelled-popup.png");
    host::win::SetPopupMenuHook([&](HWND popup, HMENU menu) {
        shown.push_back(Look(popup, menu));
        // The first popup is the recent list and is only passed through; the words are looked for
        // in the full list.
        if (shown.size() == 1) {
            Tap(shown.back().rows.front());
            return;
        }
        EXPECT_TRUE(host::display::WriteScreenPng(png.c_str()));
        for (const RECT& r : shown.back().rows) {
            inkColumns.emplace_back();
            // Goes column by column and stops at the first black pixel, so each column is noted
            // once and in rising order. That makes front() the left edge of the ink and back() the
            // right edge.
            for (int x = r.left; x < r.right; ++x)
                for (int y = r.top; y < r.bottom; ++y)
                    if ((host::gdi::Screen().At(x, y) & 0xFFFFFF) == 0) {
                        inkColumns.back().push_back(x - r.left);
                        break;
                    }
        }
        // Closes the list without a choice, since this test is only about the drawing.
        host::display::ScriptKey(VK_ESCAPE);
    });
    TapArrow();
    ASSERT_EQ(shown.size(), 2u);
    const ShownPopup& full = shown[1];
    ASSERT_EQ(full.rows.size(), 4u);
    HDC dc = GetDC(HWND());
    SIZE words{};
    GetTextExtentPoint32W(dc, u"Taps mark nothing", 17, &words);
    ReleaseDC(HWND(), dc);
    // Item 0's picture is 9 wide; its words follow it.
    EXPECT_GE(full.rows[0].right - full.rows[0].left, 9 + words.cx);
    ASSERT_EQ(inkColumns.size(), 4u);
    // Rows 0 and 2 hold items 0 and 3, the two that LabelledSelector names.
    for (std::size_t row : {0u, 2u}) {
        ASSERT_FALSE(inkColumns[row].empty()) << "row " << row << " shows no words";
        EXPECT_GE(inkColumns[row].front(), 9) << "the words stand right of the picture";
        // Half the measured width is enough: row 2 has a label of its own, and the ink need not
        // reach the edges of the measured text.
        EXPECT_GT(inkColumns[row].back() - inkColumns[row].front(), words.cx / 2);
    }
    EXPECT_TRUE(inkColumns[1].empty()) << "item 4 has no label: its row is its picture alone";
    EXPECT_EQ(full.colours, (std::vector<u32>{kRed, kGreen, kBlue, kYellow}));
}

TEST_F(SelectorTest, OneAvailableItemOpensNothingAndNoneShowsOnlyTheOpeningRow)
{
    SelectorIdList recent = List({3}), history = List({3});
    CMenuBarSelector& s = OpenOnForm<CMenuBarSelector>(&recent, &history, u16(5), u16(3), kFirstCommand);
    int popups = 0;
    std::size_t rows = 0;
    host::win::SetPopupMenuHook([&](HWND popup, HMENU menu) {
        ++popups;
        rows = Look(popup, menu).rows.size();
        host::display::ScriptKey(VK_ESCAPE);
    });
    const SelectorItemEntry one[] = {{3, 7003, 0}};
    // Replacing the four items also empties the recent list, so the later popup has no recent rows
    // to show.
    s.SetItems(1, one);
    TapArrow();
    EXPECT_EQ(popups, 0) << "nothing to choose";
    // With no items at all the popup does open, holding the opening row alone, unlike the case of
    // a single item.
    s.SetItems(0, nullptr);
    TapArrow();
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(rows, 1u);
    EXPECT_TRUE(notices.empty());
}

TEST_F(SelectorTest, TheListSelectorOpensTheFullListAtOnceAndKeepsNoLists)
{
    CMenuBarSelector& s = OpenOnForm<CMenuBarListSelector>(u32(110));
    std::vector<ShownPopup> shown;
    host::win::SetPopupMenuHook([&](HWND popup, HMENU menu) {
        shown.push_back(Look(popup, menu));
        Tap(shown.back().rows[0]);
    });
    TapArrow();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rows.size(), 4u);
    // Row 0 answers with 111, one above the 110 passed in, so the four rows use 111 to 114.
    EXPECT_EQ(form->popupCommands, (std::vector<u16>{111}));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].id, 0);

    // This selector was given no lists, so the call has nowhere to store the id and the recent
    // count stays 0.
    s.AddHistory(3);
    EXPECT_EQ(s.GetRecentCount(), 0);
    PalEvent full;
    full.eType = gadgetNotifyEvent;
    full.data.gadgetNotify.sourceID = kGadget;
    full.data.gadgetNotify.subCode = selectorFullListRequest;
    EXPECT_FALSE(s.HandleEvent(&full)) << "the list-only kinds do not take the full-list request";
    EXPECT_FALSE(s.OnMenuCommand(109));
    EXPECT_FALSE(s.OnMenuCommand(111 + 4)) << "beyond the entries of the last popup";
}

TEST_F(SelectorTest, TheButtonShowsTheCurrentItemAndFollowsShowAndHide)
{
    CMenuBarSelector& s = OpenOnForm<CMenuBarSelector>(static_cast<SelectorIdList*>(nullptr),
                                                       static_cast<SelectorIdList*>(nullptr), u16(0), u16(0),
                                                       kFirstCommand);
    TBBUTTON before;
    int index = static_cast<int>(form->bar.SendMessage(TB_COMMANDTOINDEX, kGadget));
    form->bar.SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&before));
    // The argument is an id: 3 gives the blue picture, where index 3 would give the yellow one.
    s.ShowItemOnButton(3);
    PalRect button;
    form->bar.GetButtonRect(&button, kGadget);
    UpdateWindow(form->bar.GetSafeHwnd());
    bool blue = false;
    // Scans the button's middle line and accepts blue anywhere on it, so the check does not depend
    // on where the picture sits in the button.
    for (int x = button.x; x < button.x + button.width; ++x)
        blue |= (host::gdi::Screen().At(x, button.y + button.height / 2) & 0xFFFFFF) == kBlue;
    EXPECT_TRUE(blue) << "item 3's picture is on the button";
    s.Hide(form->GetSafeHwnd());
    EXPECT_TRUE(form->bar.IsButtonHidden(kGadget));
    s.Show(form->GetSafeHwnd());
    EXPECT_FALSE(form->bar.IsButtonHidden(kGadget));
    // A command other than the gadget's own id is not taken.
    EXPECT_FALSE(s.OnButtonCommand(kGadget + 1));
    int popups = 0;
    host::win::SetPopupMenuHook([&](HWND, HMENU) {
        ++popups;
        host::display::ScriptKey(VK_ESCAPE);
    });
    // The command is taken at once, but the popup appears only when PumpApp handles the queue, so
    // the count is checked after that.
    EXPECT_TRUE(s.OnButtonCommand(kGadget));
    PumpApp();
    EXPECT_EQ(popups, 1) << "the drop-down notification opens the popup through the queue";
}
