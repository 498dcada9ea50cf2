// Scrolling of the text view: lines moved by pixels and only the uncovered ones drawn,
// jumps past a view height drawn whole, the range for the scroll bar, marks and the end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TextViewTestSupport.h"
#include "host/gdi/Surface.h"

namespace textview_test {
namespace {

using namespace std::string_literals;

class ScrollTest : public TextViewTest {
protected:
    // Ten one-word lines in a view three lines high; line n reads "wn" with n + 1 letters w.
    TestTextView& TenLines()
    {
        std::string markup;
        for (int n = 0; n < 10; ++n)
            markup += std::string(static_cast<size_t>(n + 1), 'w') + "$\x0A";
        markup += "$#\x00\x07 end"s;
        TestTextView& v = MakeView(100, static_cast<i16>(3 * smallHeight));
        EXPECT_TRUE(v.SetText(TextBlock(markup)));
        v.Draw();
        return v;
    }

    std::vector<u32> Rows(int top, int rows)
    {
        std::vector<u32> out;
        for (int y = top; y < top + rows; ++y)
            for (int x = 0; x < 100; ++x)
                out.push_back(Pixel(x, y));
        return out;
    }

    std::vector<u8> DrawnFlags(const CTextView& v)
    {
        std::vector<u8> out;
        for (const TextLine& line : v.Lines())
            out.push_back(line.drawn);
        return out;
    }
};

TEST_F(ScrollTest, OneLineDownMovesThePictureAndDrawsOnlyTheNewLine)
{
    TestTextView& v = TenLines();
    const int h = smallHeight;
    const std::vector<u32> kept = Rows(h, 2 * h);
    v.ClearDrawnFlags();
    v.ScrollBy(1);
    EXPECT_EQ(v.TopLine(), 1);
    EXPECT_EQ(Rows(0, 2 * h), kept);
    const std::vector<u8> drawn = DrawnFlags(v);
    EXPECT_EQ(std::vector<u8>(drawn.begin(), drawn.begin() + 5), (std::vector<u8>{0, 0, 0, 1, 0}));

    // Back up by one: the picture moves down and only line 0 is drawn.
    const std::vector<u32> top = Rows(0, 2 * h);
    v.ClearDrawnFlags();
    v.ScrollBy(-1);
    EXPECT_EQ(v.TopLine(), 0);
    EXPECT_EQ(Rows(h, 2 * h), top);
    EXPECT_EQ(DrawnFlags(v)[0], 1);
    EXPECT_EQ(DrawnFlags(v)[1], 0);
}

TEST_F(ScrollTest, AJumpPastTheViewHeightDrawsEverything)
{
    TestTextView& v = TenLines();
    v.ClearDrawnFlags();
    v.ScrollBy(5);
    EXPECT_EQ(v.TopLine(), 5);
    const std::vector<u8> drawn = DrawnFlags(v);
    EXPECT_EQ(std::vector<u8>(drawn.begin() + 4, drawn.begin() + 9), (std::vector<u8>{0, 1, 1, 1, 0}));
    v.ScrollBy(100);  // clamped to the last line
    EXPECT_EQ(v.TopLine(), v.Lines().Count() - 1);
}

TEST_F(ScrollTest, RangeMarksAndEnd)
{
    TestTextView& v = TenLines();
    EXPECT_EQ(v.GetPageSize(), 2);
    EXPECT_EQ(v.GetValue(0), 0);
    v.LayoutAll();
    // 11 lines (the mark and "end" make the last); with the last at the bottom, line 8 is on top.
    EXPECT_EQ(v.Lines().Count(), 11u);
    EXPECT_EQ(v.GetMax(), 8);
    v.ScrollToAnchor(7);
    EXPECT_EQ(v.TopLine(), 10);
    v.ScrollToAnchor(0xFFFF);
    v.ScrollToAnchor(3);
    EXPECT_EQ(v.TopLine(), 10);
    v.SetValue(2, 0);
    v.ScrollToEnd();
    EXPECT_EQ(v.TopLine(), 10);
}

TEST_F(ScrollTest, AChangedSelectionRedrawsOnce)
{
    TestTextView& v = TenLines();
    v.ClearDrawnFlags();
    v.MarkDirtyIfChanged(1, 4, 1, 4);
    v.RedrawIfDirty();
    EXPECT_EQ(v.Lines()[0].drawn, 0);
    v.MarkDirtyIfChanged(1, 4, 1, 5);
    v.RedrawIfDirty();
    EXPECT_EQ(v.Lines()[0].drawn, 1);
    v.ClearDrawnFlags();
    v.RedrawIfDirty();
    EXPECT_EQ(v.Lines()[0].drawn, 0);
}

TEST_F(ScrollTest, ATextThatFitsScrollsBackToItsTop)
{
    TestTextView& v = MakeView(100, static_cast<i16>(3 * smallHeight));
    ASSERT_TRUE(v.SetText(TextBlock("one$\x0Atwo")));
    v.SetTopLine(1);
    EXPECT_FALSE(v.IsScrollable());
    v.ScrollBy(1);
    EXPECT_EQ(v.TopLine(), 0);
}

// The step callback of the smooth and wrapping effects: counts the steps, looks at the
// screen before each and refuses the step numbered `stopAt`.
struct StepProbe {
    int steps = 0;
    int stopAt = -1;
    std::function<void(int step)> look;
    static bool Step(void* context)
    {
        auto* probe = static_cast<StepProbe*>(context);
        ++probe->steps;
        if (probe->look)
            probe->look(probe->steps);
        return probe->steps != probe->stopAt;
    }
};

TEST_F(ScrollTest, EffectsStepThroughEveryRowAndEndAtThePlainScrollsPicture)
{
    // The picture a plain scroll of one line and of two lines leaves.
    TestTextView& plain = TenLines();
    plain.ScrollBy(1);
    const std::vector<u32> oneLine = Rows(0, 3 * smallHeight);
    plain.ScrollBy(2);
    const std::vector<u32> threeLines = Rows(0, 3 * smallHeight);

    struct Case {
        u32 effect;
        i16 lines;
        int stopAt;
        int expectedSteps;
    } cases[] = {
        {1, 1, -1, smallHeight},          // smooth: one step a pixel of the line's height
        {1, 1, 3, 3},                     // a refused step ends the effect
        {2, 1, -1, 3 * smallHeight},      // wrap: one step a row of the view
        {2, 1, 1, 1},
    };
    for (const Case& c : cases) {
        TestTextView& v = TenLines();
        const int height = 3 * smallHeight;
        const std::vector<u32> before = Rows(0, height);
        StepProbe probe;
        probe.stopAt = c.stopAt;
        // Before the third step two were made: smooth moved the old picture up two rows,
        // wrap laid the new picture's first two rows over the old one.
        probe.look = [&](int step) {
            if (step != 3)
                return;
            if (c.effect == 1) {
                EXPECT_EQ(Rows(0, height - 2), std::vector<u32>(before.begin() + 2 * 100, before.end()));
            } else {
                EXPECT_EQ(Rows(0, 2), std::vector<u32>(oneLine.begin(), oneLine.begin() + 2 * 100));
                EXPECT_EQ(Rows(2, height - 2), std::vector<u32>(before.begin() + 2 * 100, before.end()));
            }
        };
        ui->SetScrollStepCallback(&probe, &StepProbe::Step);
        v.SetScrollEffect(c.effect);
        v.ScrollBy(c.lines);
        EXPECT_EQ(probe.steps, c.expectedSteps) << c.effect << " " << c.stopAt;
        EXPECT_EQ(v.TopLine(), 1);
        EXPECT_EQ(Rows(0, 3 * smallHeight), oneLine) << c.effect << " " << c.stopAt;
        // Scrolling up and redrawing never step; without support nothing steps.
        probe.steps = 0;
        v.ScrollBy(-1);
        v.Draw();
        ui->SetScrollEffectsSupported(false);
        v.ScrollBy(3);
        ui->SetScrollEffectsSupported(true);
        EXPECT_EQ(probe.steps, 0);
        EXPECT_EQ(Rows(0, 3 * smallHeight), threeLines);
        ui->SetScrollStepCallback(nullptr, nullptr);
    }
}

}  // namespace
}  // namespace textview_test
