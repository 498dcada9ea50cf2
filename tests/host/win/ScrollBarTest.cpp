// The scroll-bar control: its range, page and clamped position, and the pen's scroll
// messages to the parent, with auto-repeat while an arrow is held.
#include "WinTestSupport.h"

#include "host/display/headless/HeadlessBackend.h"

namespace {

using host::display::InputKind;

class ScrollBarTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        parent = MakeRecorder(0, 0, 240, 320);
        // Arrows of 16 pixels at both ends; the track between them is 128 pixels long.
        bar = CreateWindowExW(0, u"scrollbar", u"", WS_CHILD | WS_VISIBLE | SBS_VERT, 10, 10, 16, 160, parent, HMENU(7u),
                              HINSTANCE(), nullptr);
        SetRange(0, 100, 10, 0);
        host::win::PumpUntilIdle();
        Recorded().clear();
    }

    int SetRange(int min, int max, UINT page, int pos)
    {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = min;
        si.nMax = max;
        si.nPage = page;
        si.nPos = pos;
        return SetScrollInfo(bar, SB_CTL, &si, TRUE);
    }

    SCROLLINFO Info()
    {
        SCROLLINFO si;
        si.fMask = SIF_ALL;
        GetScrollInfo(bar, SB_CTL, &si);
        return si;
    }

    // The scroll codes the parent heard, with the position of the thumb codes.
    std::vector<std::pair<WORD, WORD>> Heard()
    {
        std::vector<std::pair<WORD, WORD>> codes;
        for (const RecordedMessage& m : RecordedOf(WM_VSCROLL, parent)) {
            EXPECT_EQ(m.lParam, static_cast<LPARAM>(bar.id()));
            codes.emplace_back(LOWORD(m.wParam), HIWORD(m.wParam));
        }
        Recorded().clear();
        return codes;
    }

    void Pen(InputKind kind, int y) { host::display::PushInput({kind, 18, 10 + y, 0}); }

    HWND parent;
    HWND bar;
};

using Codes = std::vector<std::pair<WORD, WORD>>;

TEST_F(ScrollBarTest, ThePositionIsClampedToTheRangeLessThePage)
{
    struct Case {
        int min, max;
        UINT page;
        int pos;
        int expectedPos;
        UINT expectedPage;
    } cases[] = {
        {0, 100, 10, 50, 50, 10},
        {0, 100, 10, 95, 91, 10},     // max − page + 1
        {0, 100, 10, -5, 0, 10},
        {0, 100, 0, 100, 100, 0},     // no page: up to max
        {0, 100, 200, 40, 0, 101},    // a page beyond the range is the range
        {-20, -10, 1, 0, -10, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetRange(c.min, c.max, c.page, c.pos), c.expectedPos) << c.pos;
        SCROLLINFO si = Info();
        EXPECT_EQ(si.nPos, c.expectedPos);
        EXPECT_EQ(si.nTrackPos, c.expectedPos) << "no drag: the track position is the position";
        EXPECT_EQ(si.nPage, c.expectedPage);
        EXPECT_EQ(si.nMin, c.min);
        EXPECT_EQ(si.nMax, c.max);
    }
    SetRange(0, 100, 10, 20);
    EXPECT_EQ(SendMessageW(bar, SBM_SETPOS, 300, TRUE), 20) << "the old position";
    EXPECT_EQ(SendMessageW(bar, SBM_GETPOS, 0, 0), 91);
    EXPECT_EQ(SendMessageW(bar, SBM_SETRANGE, 0, 50), 91);
    EXPECT_EQ(SendMessageW(bar, SBM_GETPOS, 0, 0), 41);
    int min = -1, max = -1;
    SendMessageW(bar, SBM_GETRANGE, reinterpret_cast<WPARAM>(&min), reinterpret_cast<LPARAM>(&max));
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 50);
}

TEST_F(ScrollBarTest, ArrowsAndTrackSendLinesAndPagesThenTheEnd)
{
    SetRange(0, 100, 10, 50);  // the thumb stands in the middle of the track
    struct Case {
        const char* where;
        int y;
        WORD code;
    } cases[] = {
        {"top arrow", 5, SB_LINEUP},
        {"bottom arrow", 155, SB_LINEDOWN},
        {"track above the thumb", 30, SB_PAGEUP},
        {"track below the thumb", 130, SB_PAGEDOWN},
    };
    for (const Case& c : cases) {
        host::display::ScriptTap(18, 10 + c.y);
        host::win::PumpUntilIdle();
        EXPECT_EQ(Heard(), (Codes{{c.code, 0}, {SB_ENDSCROLL, 0}})) << c.where;
    }
    EXPECT_EQ(SendMessageW(bar, SBM_GETPOS, 0, 0), 50) << "the parent moves the bar, not the bar itself";
}

// A long range leaves the thumb at its least length; a page down by a tap then reaches the end
// only from the track's last pixel, which the thumb covers at the highest position alone. One
// pixel higher, the thumb covers the tap a few lines before the end.
TEST_F(ScrollBarTest, TheTracksLastPixelPagesDownUntilTheHighestPosition)
{
    constexpr int kLastTrackPixel = 143, kAboveIt = 142;
    constexpr int kMax = 304, kHighest = kMax - 6;
    int firstCovered = -1;
    for (int pos = 0; pos <= kHighest; ++pos) {
        SetRange(0, kMax, 7, pos);
        host::display::ScriptTap(18, 10 + kLastTrackPixel);
        host::win::PumpUntilIdle();
        const Codes expected = pos < kHighest ? Codes{{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}
                                              : Codes{{SB_THUMBPOSITION, kHighest}, {SB_ENDSCROLL, 0}};
        ASSERT_EQ(Heard(), expected) << pos;
        host::display::ScriptTap(18, 10 + kAboveIt);
        host::win::PumpUntilIdle();
        const bool covered = Heard().front().first == SB_THUMBPOSITION;
        if (covered && firstCovered < 0)
            firstCovered = pos;
    }
    EXPECT_GT(firstCovered, 0);
    EXPECT_LT(firstCovered, kHighest) << "the pixel above the last one is no page down near the end";
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePosition)
{
    Pen(InputKind::PenDown, 20);  // on the thumb, which starts at 16
    Pen(InputKind::PenMove, 20 + 58);
    host::win::PumpUntilIdle();
    Codes tracked = Heard();
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].first, SB_THUMBTRACK);
    WORD trackPos = tracked[0].second;
    EXPECT_NEAR(trackPos, 46, 1) << "58 of 116 pixels of travel";
    EXPECT_EQ(Info().nTrackPos, trackPos);
    EXPECT_EQ(Info().nPos, 0);
    Pen(InputKind::PenUp, 20 + 58);
    host::win::PumpUntilIdle();
    EXPECT_EQ(Heard(), (Codes{{SB_THUMBPOSITION, trackPos}, {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(ScrollBarTest, AHeldArrowRepeatsUntilThePenLifts)
{
    Pen(InputKind::PenDown, 155);
    host::win::PumpUntilIdle();
    EXPECT_EQ(Heard().size(), 1u);
    host::sys::AdvanceFakeClock(399);
    host::win::PumpUntilIdle();
    EXPECT_EQ(Heard().size(), 0u) << "not before the delay";
    host::sys::AdvanceFakeClock(1);
    host::win::PumpUntilIdle();
    EXPECT_EQ(Heard(), (Codes{{SB_LINEDOWN, 0}}));
    host::sys::AdvanceFakeClock(100);
    host::win::PumpUntilIdle();
    EXPECT_EQ(Heard(), (Codes{{SB_LINEDOWN, 0}}));
    Pen(InputKind::PenUp, 155);
    host::win::PumpUntilIdle();
    EXPECT_EQ(Heard(), (Codes{{SB_ENDSCROLL, 0}}));
    host::sys::AdvanceFakeClock(1000);
    host::win::PumpUntilIdle();
    EXPECT_TRUE(Heard().empty());
}

}  // namespace
