// The trackbar: its range and position messages, the pen dragging and paging the thumb,
// and the keys stepping it, each told to the parent with WM_HSCROLL.
#include "WinTestSupport.h"

#include "host/display/headless/HeadlessBackend.h"

namespace {

using host::display::InputKind;

// Each test gets its own parent and slider. Heard drains the record as it reads, so an expectation
// covers just what came since the previous call.
class TrackbarTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        parent = MakeRecorder(0, 0, 240, 320);
        // The channel runs 188 pixels, from x = 6 to 194 of the control.
        slider = CreateWindowExW(0, TRACKBAR_CLASSW, u"", WS_CHILD | WS_VISIBLE, 10, 200, 200, 24, parent, HMENU(8u),
                                 HINSTANCE(), nullptr);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a null
        // slider.
        ASSERT_TRUE(slider);
        host::win::PumpUntilIdle();
        Recorded().clear();
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageW(slider, message, wParam, lParam); }

    // Gives each WM_HSCROLL as its code and position, low and high word of wParam, and checks that
    // lParam names the slider. The clear drops messages of other kinds too.
    std::vector<std::pair<WORD, WORD>> Heard()
    {
        std::vector<std::pair<WORD, WORD>> codes;
        for (const RecordedMessage& m : RecordedOf(WM_HSCROLL, parent)) {
            EXPECT_EQ(m.lParam, static_cast<LPARAM>(slider.id()));
            codes.emplace_back(LOWORD(m.wParam), HIWORD(m.wParam));
        }
        Recorded().clear();
        return codes;
    }

    // Takes x within the control, whose left edge is at 10. The fixed y of 212 is half way down
    // its 24 pixels.
    void Pen(InputKind kind, int x) { host::display::PushInput({kind, 10 + x, 212, 0}); }

    HWND parent;
    HWND slider;
};

using Codes = std::vector<std::pair<WORD, WORD>>;

TEST_F(TrackbarTest, RangeAndPositionMessages)
{
    EXPECT_EQ(Send(TBM_GETRANGEMIN), 0);
    EXPECT_EQ(Send(TBM_GETRANGEMAX), 100);
    struct Step {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT min, max, pos;
    } steps[] = {
        {"position", TBM_SETPOS, TRUE, 30, 0, 100, 30},
        {"range moves the position in", TBM_SETRANGE, TRUE, MAKELPARAM(40, 60), 40, 60, 40},
        {"position beyond the maximum", TBM_SETPOS, TRUE, 70, 40, 60, 60},
        {"lower maximum", TBM_SETRANGEMAX, FALSE, 50, 40, 50, 50},
        {"minimum above the maximum", TBM_SETRANGEMIN, FALSE, 55, 55, 55, 55},
        {"minimum below", TBM_SETRANGEMIN, TRUE, 0, 0, 55, 55},
    };
    // The rows share one slider, so each starts from the state the last one left. A minimum of 55
    // over a maximum of 50 lifts the maximum and the position to 55, and both stay there when the
    // minimum drops to 0.
    for (const Step& s : steps) {
        Send(s.message, s.wParam, s.lParam);
        EXPECT_EQ(Send(TBM_GETRANGEMIN), s.min) << s.what;
        EXPECT_EQ(Send(TBM_GETRANGEMAX), s.max) << s.what;
        EXPECT_EQ(Send(TBM_GETPOS), s.pos) << s.what;
    }
    EXPECT_EQ(Send(TBM_SETPAGESIZE, 0, 5), 20) << "the old page size";
    EXPECT_EQ(Send(TBM_GETPAGESIZE), 5);
    EXPECT_TRUE(Heard().empty()) << "messages move the thumb silently";
}

TEST_F(TrackbarTest, ThePenDragsTheThumbAndPagesTowardsATap)
{
    // At position 0 the thumb stands at the channel's start, x = 6. Moving 94 of the 188 pixels is
    // half the range of 0 to 100, hence 50.
    Pen(InputKind::PenDown, 6);
    Pen(InputKind::PenMove, 6 + 94);
    Pen(InputKind::PenUp, 6 + 94);
    host::win::PumpUntilIdle();
    EXPECT_EQ(Heard(), (Codes{{TB_THUMBTRACK, 50}, {TB_THUMBPOSITION, 50}, {TB_ENDTRACK, 0}}));
    EXPECT_EQ(Send(TBM_GETPOS), 50);

    // The thumb is now near x = 100, so a tap at 180 pages up by 20 to 70. That puts it near 138,
    // and the tap at 20 pages back to 50.
    host::display::ScriptTap(10 + 180, 212);
    host::win::PumpUntilIdle();
    EXPECT_EQ(Heard(), (Codes{{TB_PAGEDOWN, 0}, {TB_ENDTRACK, 0}}));
    EXPECT_EQ(Send(TBM_GETPOS), 70);
    host::display::ScriptTap(10 + 20, 212);
    host::win::PumpUntilIdle();
    EXPECT_EQ(Heard(), (Codes{{TB_PAGEUP, 0}, {TB_ENDTRACK, 0}}));
    EXPECT_EQ(Send(TBM_GETPOS), 50);
}

TEST_F(TrackbarTest, KeysStepByALineOrAPage)
{
    Send(TBM_SETPOS, TRUE, 50);
    struct Case {
        int key;
        WORD code;
        LRESULT pos;
    } cases[] = {{VK_RIGHT, TB_LINEDOWN, 51}, {VK_LEFT, TB_LINEUP, 50}, {VK_NEXT, TB_PAGEDOWN, 70},
                 {VK_PRIOR, TB_PAGEUP, 50},   {VK_END, TB_BOTTOM, 100},  {VK_HOME, TB_TOP, 0}};
    // The keys act in turn on one position: 50, 51, 50, 70, 50, 100, 0.
    for (const Case& c : cases) {
        Send(WM_KEYDOWN, static_cast<WPARAM>(c.key));
        EXPECT_EQ(Send(TBM_GETPOS), c.pos) << c.key;
        EXPECT_EQ(Heard(), (Codes{{c.code, 0}, {TB_ENDTRACK, 0}})) << c.key;
    }
}

}  // namespace
