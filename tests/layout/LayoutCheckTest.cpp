// The layout checker against small dialogs with known faults: it finds each of them, and
// nothing in a dialog without faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "LayoutCheck.h"
#include "ProgramDialogs.h"
#include "host/gdi/Surface.h"
#include "host/shell/Shell.h"
#include "host/sys/Clock.h"
#include "host/win/DialogFrame.h"
#include "host/win/DialogTesting.h"
#include "host/win/MessageLoop.h"

namespace {

using screens::LayoutFault;

// Opens small dialogs on a 240 by 320 screen and compares what CheckLayout reports with the faults
// each one is known to have. Fixture finds a dialog by id, VisitShown runs a callback while it is
// shown, and Faults gathers the callback's problems into a set. Message boxes are reached through
// a modal dialog hook instead. SetUp starts the screen before each test and TearDown ends it.
class LayoutCheck : public ::testing::Test {
protected:
    void SetUp() override { screens::StartScreen(240, 320); }
    void TearDown() override { screens::EndScreen(); }

    static screens::ProgramDialog Fixture(WORD id)
    {
        for (const screens::ProgramDialog& d : screens::ProgramDialogs())
            if (d.id == id)
                return d;
        // ADD_FAILURE records the failure and carries on, since the fatal assertions cannot be
        // used in a function that returns a value; the caller then gets an empty dialog.
        ADD_FAILURE() << "no fixture " << id;
        return {};
    }

    // The faults found, as (control, fault) pairs.
    static std::set<std::pair<WORD, LayoutFault>> Faults(WORD id)
    {
        const screens::ProgramDialog dialog = Fixture(id);
        // A set makes the comparison independent of the order of the reports, and a fault reported
        // twice for one control counts once.
        std::set<std::pair<WORD, LayoutFault>> out;
        EXPECT_TRUE(screens::VisitShown(dialog, [&](HWND shown) {
            for (const screens::LayoutProblem& p : screens::CheckLayout(dialog, shown, screens::VisibleDesktop()))
                out.insert({p.control, p.fault});
        }));
        return out;
    }
};

TEST_F(LayoutCheck, FindsEachFaultOfTheFixtures)
{
    using Found = std::set<std::pair<WORD, LayoutFault>>;
    // The sets must match exactly, so a false alarm fails as surely as a missed fault, and dialog
    // 100 must give nothing. Control 0 stands for the dialog itself, as with the missing title of
    // 140.
    const struct {
        WORD dialog;
        Found faults;
    } cases[] = {
        {100, {}},
        {110, {{111, LayoutFault::TextTooWide}, {112, LayoutFault::OutsideLimits}, {113, LayoutFault::TextTooTall}}},
        {120, {{121, LayoutFault::Overlap}}},
        {130, {{1005, LayoutFault::TextTooTall}}},
        {140, {{0, LayoutFault::NoTitle}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Faults(c.dialog), c.faults) << "dialog " << c.dialog;
}

// Forms are sized by the shell below its band; boxes float centred in a frame they draw.
TEST_F(LayoutCheck, OpensFormsAndBoxesAsTheyAreShown)
{
    // Both start empty, so if a visit never runs its callback the expectations below fail, for
    // instance with a bottom of 0 instead of 320.
    RECT form{}, box{};
    screens::VisitShown(Fixture(100), [&](HWND shown) { GetWindowRect(shown, &form); });
    EXPECT_EQ(form.top, kShellBandHeight);
    EXPECT_EQ(form.bottom, 320);
    screens::VisitShown(Fixture(130), [&](HWND shown) { GetWindowRect(shown, &box); });
    // The sum of the edges is twice the centre, so no halving is needed: a box from 20 to 220
    // gives 240, the width of the screen.
    EXPECT_EQ(box.left + box.right, 240) << "centred";
    EXPECT_EQ(box.bottom - box.top, 72 + 2 * host::win::kBoxBorder + host::win::kBoxTitleHeight)
        << "a border and title band around the template's area";
}

// A message box, on the handheld's screen and on the desktop's, has its border and title, and
// its text wraps whole inside it, however long.
TEST_F(LayoutCheck, MessageBoxesAreFramedTitledAndWrapTheirText)
{
    const std::u16string longText =
        u"Setup cannot detect any applications, databases or setup files. Please, extract all files from the product "
        u"archive into one directory and run the setup program from this directory again.";
    const struct {
        int width, height;
        std::u16string text;
    } cases[] = {{240, 320, longText}, {800, 600, longText}, {240, 320, u"Check connection! Check free space!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ": " + std::to_string(c.text.size()));
        host::gdi::ResizeScreen(c.width, c.height);
        std::vector<screens::LayoutProblem> problems;
        RECT box{};
        // MessageBoxW does not return until its box ends, so the checks run in this hook, which
        // must finish with EndDialog or the test would hang.
        host::win::SetModalDialogHook([&](HWND shown) {
            // Invalidating and then updating paints the box at once, so the check looks at a
            // painted window.
            InvalidateRect(shown, nullptr, TRUE);
            UpdateWindow(shown);
            GetWindowRect(shown, &box);
            // A message box has no entry among the program's dialogs, so a bare description with
            // its kind set stands in for one.
            screens::ProgramDialog dialog;
            dialog.kind = screens::DialogKind::Box;
            problems = screens::CheckLayout(dialog, shown, RECT{0, 0, c.width, c.height});
            EndDialog(shown, IDOK);
        });
        EXPECT_EQ(MessageBoxW(HWND(), c.text.c_str(), u"Setup Information", MB_OK), IDOK);
        // The hook holds references to this round's locals, so it is removed before they go out of
        // scope.
        host::win::SetModalDialogHook({});
        // Without this, a hook that never ran would leave the problem list empty and the case
        // would pass.
        EXPECT_GT(box.bottom, box.top) << "the box was shown";
        for (const screens::LayoutProblem& p : problems)
            ADD_FAILURE() << screens::Describe(p);
    }
}

TEST_F(LayoutCheck, TheVisibleDesktopShrinksWithTheInputPanel)
{
    EXPECT_EQ(screens::VisibleDesktop().top, kShellBandHeight);
    // The panel covers rows 240 to 320, so the visible desktop has to end at 240, where the panel
    // begins.
    host::shell::SetInputPanelForTesting(true, RECT{0, 240, 240, 320});
    EXPECT_EQ(screens::VisibleDesktop().bottom, 240);
}

}  // namespace
