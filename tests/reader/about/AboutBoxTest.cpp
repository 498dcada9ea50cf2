// The About box run by its menu commands: the product line of each product mode, the picture at
// the top and the lines about the program and OK at their distances from the menu bar, or from
// the raised input panel.
#include "ReaderTestApp.h"

#include <string>

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/gadgets/MenuBar.h"
#include "PAL/system/NarrowText.h"
#include "host/shell/Shell.h"
#include "host/win/WinUser.h"
#include "reader/about/AboutBox.h"

namespace {

using AboutBoxTest = NavigationFormTest;

// Opens the About box through its menu commands and measures it while it is on screen. RunSteps
// gets a step and an action in both tests: the action runs the menu command, the step reads texts
// and window rectangles and then hits OK. Control looks an id up in whichever form is active, so
// it finds the box's windows just while the box is open. The step therefore copies what it reads
// into locals, which are checked once RunSteps has returned.
HWND Control(u16 id) { return GetDlgItem(FrmGetActiveForm(), id); }

}  // namespace

TEST_F(AboutBoxTest, ShowsTheProductLineOfTheModeAboveItsMenuBar)
{
    struct Case {
        u32 mode;
        u16 command;
        const char16_t* line;
    };
    // The command belongs to the mode: the concordance opens its box with 1906, the other two with
    // 1012.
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
        // Set after RunMenuCommand returns, so it stays false if hitting OK does not end the box.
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
        // Screen coordinates grow downwards: OK may touch the bar's top edge but not reach below
        // it.
        EXPECT_LE(okBottom, barTop);
        // Centred alike.
        EXPECT_NEAR(pictureMiddle, lineMiddle, 1);
    }
}

TEST_F(AboutBoxTest, ThePictureStandsAtTheTopAndTheLinesAndOKAboveTheBarOrThePanel)
{
    for (bool panelUp : {false, true}) {
        SCOPED_TRACE(panelUp ? "panel up" : "panel down");
        // The panel is set before the command runs, so the box meets it already raised or lowered
        // when it opens.
        host::shell::SetInputPanelForTesting(panelUp, host::shell::InputPanelRect());
        RECT form{}, picture{}, ok{}, bar{}, lines[3] = {};
        bool pictureShown = false;
        CPALForm watchdogTarget(0);
        RunSteps(watchdogTarget,
                 {[&] {
                     GetWindowRect(FrmGetActiveForm(), &form);
                     GetWindowRect(Control(kAboutPicture), &picture);
                     pictureShown = IsWindowVisible(Control(kAboutPicture));
                     GetWindowRect(Control(kAboutBoxOK), &ok);
                     GetWindowRect(Control(kMenuBarWindowID), &bar);
                     for (int i = 0; i < 3; ++i)
                         GetWindowRect(Control(kAboutMakerLines[i]), &lines[i]);
                     CtlHitControl(Control(kAboutBoxOK));
                 }},
                 [&] { EXPECT_TRUE(app->RunMenuCommand(1012)); });
        host::shell::SetInputPanelForTesting(false);
        // With the panel up the distances count from its top edge. A foot of 240 puts OK from 210
        // to 230.
        const LONG foot = panelUp ? host::shell::InputPanelRect().top : bar.top;
        EXPECT_TRUE(pictureShown);
        EXPECT_EQ(picture.top - form.top, 35);
        EXPECT_EQ(ok.top, foot - 30);
        EXPECT_EQ(ok.bottom - ok.top, 20);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(lines[i].top, foot - kAboutMakerLineRise[i]) << kAboutMakerLines[i];
            EXPECT_EQ(lines[i].bottom - lines[i].top, 16) << "one line each";
        }
        // One comparison covers three lines as long as index 2 has the largest rise in
        // kAboutMakerLineRise.
        EXPECT_LE(picture.bottom, lines[2].top) << "the picture stands clear of the lines";
    }
}
