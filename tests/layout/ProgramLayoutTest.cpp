// One row per dialog template of the program linked in: opened as the program shows it, on
// the program's screen, every control and text checked to fit.
#include <gtest/gtest.h>

#include "LayoutCheck.h"
#include "ProgramDialogs.h"
#include "host/gdi/Surface.h"
#include "host/shell/Shell.h"
#include "host/sys/Clock.h"
#include "host/win/MessageLoop.h"

namespace {

using screens::ProgramDialog;

class ProgramLayout : public ::testing::TestWithParam<ProgramDialog> {
protected:
    void SetUp() override
    {
        host::win::ResetWindowManager();
        host::sys::UseFakeClock(1000);
        host::gdi::ResizeScreen(LAYOUT_SCREEN_WIDTH, LAYOUT_SCREEN_HEIGHT);
        host::shell::SetInputPanelForTesting(false);
    }
    void TearDown() override
    {
        host::win::ResetWindowManager();
        host::sys::UseRealClock();
    }
};

// A page stands where its wizard puts it: in the middle of the screen.
POINT PageOrigin(const ProgramDialog& d)
{
    const host::gdi::Surface& screen = host::gdi::Screen();
    return POINT{(screen.width - d.width) / 2, (screen.height - d.height) / 2};
}

TEST_P(ProgramLayout, FitsTheScreen)
{
    const ProgramDialog& dialog = GetParam();
    const RECT limits = dialog.kind == screens::DialogKind::Page ? RECT{0, 0, LAYOUT_SCREEN_WIDTH, LAYOUT_SCREEN_HEIGHT}
                                                                  : screens::VisibleDesktop();
    std::vector<screens::LayoutProblem> problems;
    const bool shown = screens::VisitShown(
        dialog, [&](HWND hwnd) { problems = screens::CheckLayout(dialog, hwnd, limits); }, PageOrigin(dialog));
    ASSERT_TRUE(shown) << "dialog " << dialog.id << " could not be made";
    for (const screens::LayoutProblem& problem : problems)
        ADD_FAILURE() << screens::Describe(problem);
}

std::string RowName(const ::testing::TestParamInfo<ProgramDialog>& info) { return "Dialog" + std::to_string(info.param.id); }

INSTANTIATE_TEST_SUITE_P(EveryDialog, ProgramLayout, ::testing::ValuesIn(screens::ProgramDialogs()), RowName);

// The rows above are every template the resources hold: none is left out, and the program
// has screens at all.
TEST(ProgramLayoutRows, CoverEveryTemplate)
{
    const std::vector<ProgramDialog> dialogs = screens::ProgramDialogs();
    EXPECT_FALSE(dialogs.empty());
    const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
    int rows = 0;
    for (int i = 0; i < unit->total_test_suite_count(); ++i)
        if (std::string(unit->GetTestSuite(i)->name()) == "EveryDialog/ProgramLayout")
            rows = unit->GetTestSuite(i)->total_test_count();
    EXPECT_EQ(rows, static_cast<int>(dialogs.size()));
}

}  // namespace
