// The drop-down selectors drawn inside a form: the picture and arrow, the recent list with
// the row that opens the full list, picks by scripted taps, and the screen put back on close.
#include <memory>
#include <vector>

#include "TestApp.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/gadgets/DropDownSelector.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/gdi/Surface.h"

namespace {

constexpr u16 kDropForm = 3600;
constexpr u16 kDropGadget = 3610;
// In the order of the full list. The tests tell the items apart by picture colour: id 0 is red, 4
// green, 3 blue and 2 yellow.
const SelectorItemEntry kItems[] = {{0, 7001, 0}, {4, 7002, 0}, {3, 7003, 0}, {2, 7004, 0}};
constexpr u32 kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00, kWhite = 0xFFFFFF;

// The two values copied out of a notify event, so they can be checked after the event has been
// handled.
struct Notice {
    u16 subCode;
    u16 id;
};

class DropDownSelectorTest : public PalTest {
protected:
    // Builds the form with the given selector type, opens it with item 4 current and pumps until
    // it is ready for taps. Extra arguments go to the selector's constructor. The fixture owns the
    // selector, so the returned reference holds until TearDown.
    template <class Selector, class... Args>
    Selector& Open(Args... args)
    {
        form = std::make_unique<CTestForm>(kDropForm);
        auto* s = new Selector(form.get(), kDropGadget, 1, 2, args...);
        selector.reset(s);
        // Set before the window is created, so notices sent during opening are recorded too. Other
        // gadgets' events are skipped.
        form->takeHandle = [this](PalEvent* e) {
            if (e->eType == gadgetNotifyEvent && e->data.gadgetNotify.sourceID == kDropGadget)
                notices.push_back(Notice{e->data.gadgetNotify.subCode, static_cast<u16>(e->data.gadgetNotify.selection)});
            return false;
        };
        form->Create();
        s->SetItems(4, kItems);
        s->SetCurrentItem(4);
        form->DispatchOpen();
        PumpApp();
        return *s;
    }
    // Closes the form only if its window exists, which covers a test that stopped early. The
    // selector is destroyed before the form whose pointer it was given.
    void TearDown() override
    {
        if (form && form->GetSafeHwnd())
            form->DispatchClose();
        selector.reset();
        form.reset();
        PalTest::TearDown();
    }

    POINT Screen(i16 x, i16 y)
    {
        POINT p{x, y};
        ClientToScreen(form->GetSafeHwnd(), &p);
        return p;
    }
    // Pumps the application after queuing the tap, so its effects can be checked as soon as this
    // returns.
    void TapAt(i16 x, i16 y)
    {
        POINT p = Screen(x, y);
        host::display::ScriptTap(p.x, p.y);
        PumpApp();
    }
    // Keeps the low 24 bits, so the value compares directly with the colour constants.
    u32 ColourAt(i16 x, i16 y)
    {
        POINT p = Screen(x, y);
        return host::gdi::Screen().At(p.x, p.y) & 0xFFFFFF;
    }
    PalRect Bounds()
    {
        PalRect r;
        selector->GetBounds(form->GetSafeHwnd(), &r);
        return r;
    }
    // 16 pixels in lands on the arrow; the tests tap 3 pixels in for the picture.
    void TapArrow() { TapAt(static_cast<i16>(Bounds().x + 16), static_cast<i16>(Bounds().y + 6)); }
    // The middle of row k of a list of `entries` entries (k == entries: the opening row).
    void TapRow(u16 entries, bool openingRow, u16 k)
    {
        // Rows are 17 apart. With two entries the opening row is k = 2, tapped at 2 * 17 + 3 = 37,
        // inside the list's height of 41.
        PalRect area = selector->ListArea(entries, openingRow);
        TapAt(static_cast<i16>(area.x + 4), static_cast<i16>(area.y + 17 * k + 3));
    }

    std::unique_ptr<CTestForm> form;
    std::unique_ptr<CDropDownSelector> selector;
    std::vector<Notice> notices;
};

}  // namespace

TEST_F(DropDownSelectorTest, TheRecentListDropsBelowAndAPickClosesIt)
{
    // The ids in the order the rows show them: 3 on top, then 2.
    SelectorIdList recent{2, {3, 2}}, history{2, {3, 2}};
    CDropDownSelector& s = Open<CDropDownSelector>(&recent, &history, u16(5), u16(3));
    const PalRect b = Bounds();
    EXPECT_EQ(ColourAt(static_cast<i16>(b.x + 5), static_cast<i16>(b.y + 6)), kGreen) << "the current item's picture";
    const PalRect area = s.ListArea(2, true);
    EXPECT_EQ(area.y, b.y + b.height + 2);
    EXPECT_EQ(area.height, 2 * 17 + 7);
    // Read before the list drops, to compare with the same point once it has closed.
    const u32 under = ColourAt(static_cast<i16>(area.x + 4), static_cast<i16>(area.y + 4));

    TapArrow();
    ASSERT_EQ(s.PopupState(), static_cast<u32>(selectorRecentPopup));
    EXPECT_EQ(ColourAt(static_cast<i16>(area.x + 4), static_cast<i16>(area.y + 4)), kBlue) << "item 3 first";
    EXPECT_EQ(ColourAt(static_cast<i16>(area.x + 4), static_cast<i16>(area.y + 17 + 4)), kYellow) << "then item 2";
    // Offset 16 is the last line of the 17-pixel pitch, between the first picture and the second
    // row at 17.
    EXPECT_EQ(ColourAt(static_cast<i16>(area.x + 4), static_cast<i16>(area.y + 16)), kWhite) << "the gap between rows";

    TapRow(2, true, 1);
    ASSERT_EQ(notices.size(), 1u) << "the open request is the selector's own";
    EXPECT_EQ(notices[0].subCode, selectorItemChosen);
    EXPECT_EQ(notices[0].id, 2);
    EXPECT_EQ(s.PopupState(), static_cast<u32>(selectorNoPopup));
    EXPECT_EQ(ColourAt(static_cast<i16>(area.x + 4), static_cast<i16>(area.y + 4)), under) << "the screen is put back";
}

TEST_F(DropDownSelectorTest, TheOpeningRowShowsTheFullListAndOtherInputClosesIt)
{
    SelectorIdList recent{1, {3}}, history{1, {3}};
    CDropDownSelector& s = Open<CDropDownSelector>(&recent, &history, u16(5), u16(3));
    TapArrow();
    // The recent list has one entry, so row 1 is the row that opens the full list.
    TapRow(1, true, 1);
    ASSERT_EQ(s.PopupState(), static_cast<u32>(selectorFullPopup));
    const PalRect full = s.ListArea(4, false);
    for (u16 k = 0; k < 4; ++k)
        EXPECT_EQ(ColourAt(static_cast<i16>(full.x + 4), static_cast<i16>(full.y + 17 * k + 4)),
                  (std::vector<u32>{kRed, kGreen, kBlue, kYellow})[k]);
    // Row 3 is the last of kItems, id 2.
    TapRow(4, false, 3);
    // Stops the test here if nothing came, since back() on an empty vector is undefined.
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().subCode, selectorItemChosen);
    EXPECT_EQ(notices.back().id, 2);

    // A key closes an open list; a tap on the picture with a list open only closes it.
    notices.clear();
    TapArrow();
    ASSERT_NE(s.PopupState(), static_cast<u32>(selectorNoPopup));
    PalEvent key;
    key.eType = keyDownEvent;
    // Given straight to the form, without the input queue, so no pump is needed before the check.
    form->DispatchEvent(&key);
    EXPECT_EQ(s.PopupState(), static_cast<u32>(selectorNoPopup));
    TapArrow();
    // This tap finds a list open and only closes it. The same tap below, with none open, is
    // reported as a button press.
    TapAt(static_cast<i16>(Bounds().x + 3), static_cast<i16>(Bounds().y + 6));
    EXPECT_EQ(s.PopupState(), static_cast<u32>(selectorNoPopup));
    for (const Notice& n : notices)
        EXPECT_NE(n.subCode, selectorButtonTapped);
    TapAt(static_cast<i16>(Bounds().x + 3), static_cast<i16>(Bounds().y + 6));
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().subCode, selectorButtonTapped) << "with no list open the picture is a button";
}

TEST_F(DropDownSelectorTest, TheListSelectorDropsTheFullListAtOnce)
{
    // Takes no recent or history list, so the arrow has no short list to show first.
    CDropDownListSelector& s = Open<CDropDownListSelector>();
    TapArrow();
    EXPECT_EQ(s.PopupState(), static_cast<u32>(selectorFullPopup));
    TapRow(4, false, 0);
    ASSERT_FALSE(notices.empty());
    // Id 0 is an ordinary item here, the first row, and is reported like the others.
    EXPECT_EQ(notices.back().id, 0);
    s.Hide(form->GetSafeHwnd());
    EXPECT_FALSE(s.IsVisible());
    s.Show(form->GetSafeHwnd());
    EXPECT_TRUE(s.IsVisible());
}
