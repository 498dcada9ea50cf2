// A form with a title bar, text and shapes, drawn headless and written as a PNG, and the
// same scene shown through the SDL back end under a private X server.
#include "ScreenRoundTrip.h"
#include "TestApp.h"
#include "TestForms.h"

#include "PAL/ApplicationLib/FormClientWindow.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "host/classlib/DataExchange.h"
#include "host/gdi/Surface.h"

namespace {

class CSnapshotForm : public CTestForm {
public:
    CSnapshotForm() : CTestForm(IDD_MAIN_FORM) {}

    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_TITLE, m_title); }

    void Draw() override
    {
        CPALForm::Draw();
        WinSetTextColor(0x000000);
        WinDrawChars("In the beginning", 16, 10, 160);
        WinSetForeColor(0x000000);
        PalRect frame{20, 232, 100, 30};
        WinDrawRectangleFrame(1, &frame);
        PalRect filled{150, 150, 40, 40};
        WinSetForeColor(0x2040C0);
        WinDrawRectangle(&filled, 0);
        WinDrawLine(10, 275, 200, 285);
    }

private:
    CFormTitleBar m_title;
};

bool IsWhite(std::uint32_t pixel) { return (pixel & 0xFFFFFF) == 0xFFFFFF; }

int InkedPixels(const host::gdi::Surface& s, const RECT& r)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += !IsWhite(s.At(x, y));
    return n;
}

class FormSnapshotTest : public PalTest {};

}  // namespace

TEST_F(FormSnapshotTest, TheSceneIsWrittenAsAPngAndShownAlikeThroughTheWindow)
{
    CSnapshotForm form;
    form.Create();
    form.DispatchOpen();
    PumpApp();

    POINT origin{0, 0};
    ClientToScreen(form.m_hWnd, &origin);
    const host::gdi::Surface drawn = host::gdi::Screen();
    // The title bar's text, the text line and the shapes are there, in their places.
    EXPECT_GT(InkedPixels(drawn, RECT{origin.x + 8, origin.y + 2, origin.x + 60, origin.y + 18}), 20) << "title";
    EXPECT_GT(InkedPixels(drawn, RECT{origin.x + 10, origin.y + 160, origin.x + 120, origin.y + 176}), 40) << "text";
    EXPECT_EQ(drawn.At(origin.x + 170, origin.y + 170) & 0xFFFFFF, 0x2040C0u) << "filled rectangle";
    EXPECT_EQ(drawn.At(origin.x + 19, origin.y + 231) & 0xFFFFFF, 0u) << "the frame lies outside its rectangle";
    EXPECT_TRUE(IsWhite(drawn.At(origin.x + 70, origin.y + 247))) << "inside the frame";

    ExpectScreenRoundTrips(drawn, form.m_hWnd, "form-snapshot");
    form.DispatchClose();
}
