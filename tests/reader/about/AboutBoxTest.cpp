// The About box run by its menu commands: the product line of each product mode, and OK and
// OK below the centred picture, above the menu bar.
#include "ReaderTestApp.h"

#include <string>

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/gadgets/MenuBar.h"
#include "PAL/system/NarrowText.h"
#include "host/win/WinUser.h"
#include "reader/about/AboutBox.h"

namespace {

using AboutBoxTest = NavigationFormTest;

HWND Control(u16 id) { return GetDlgItem(FrmGetActiveForm(), id); }

}  // namespace

TEST_F(AboutBoxTest, ShowsTheProductLineOfTheModeAboveItsMenuBar)
{
    struct Case {
        u32 mode;
        u16 command;
        const char16_t* line;
    };
    const Case cases[] = {
        {kProductReader, 1012, u"Lumera 7.23"},
        {kProductConcordance, 1906, u"Sendrel 5.00"},
        {kProductExplorer, 1012, u"Travene 1.40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        app->SetMode(c.mode);
        char16_t line[32] = {};
        LONG okBottom = 0, barTop = 0, pictureMiddle = 0, lineMiddle = 0;
        bool ended = false;
        CPALForm watchdogTarget(0);
        RunSteps(watchdogTarget,
                 {[&] {
                     GetWindowTextW(Control(kAboutProductLine), line, 32);
                     RECT ok{}, bar{}, picture{};
                     GetWindowRect(Control(kAboutBoxOK), &ok);
                     GetWindowRect(Control(kMenuBarWindowID), &bar);
                     GetWindowRect(Control(kAboutPicture), &picture);
                     okBottom = ok.bottom;
                     barTop = bar.top;
                     pictureMiddle = (picture.left + picture.right) / 2;
                     lineMiddle = (ok.left + ok.right) / 2;
                     CtlHitControl(Control(kAboutBoxOK));
                 }},
                 [&] {
                     EXPECT_TRUE(app->RunMenuCommand(c.command));
                     ended = true;
                 });
        EXPECT_TRUE(ended);
        EXPECT_EQ(std::u16string(line), c.line);
        EXPECT_LE(okBottom, barTop);
        // Centred alike.
        EXPECT_NEAR(pictureMiddle, lineMiddle, 1);
    }
}
