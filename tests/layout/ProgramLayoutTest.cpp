// One row per dialog template of the program linked in: opened as the program shows it, on
// the program's screen, every control and text checked to fit.
#include <gtest/gtest.h>

#include "LayoutCheck.h"
#include "ProgramDialogs.h"
#include "host/gdi/Surface.h"
#include "host/shell/Shell.h"
#include "host/sys/Clock.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/win/MenuTesting.h"
#include "host/win/PopupMenu.h"
#include "host/win/MessageLoop.h"

namespace {

using screens::ProgramDialog;

class ProgramLayoutBase : public ::testing::Test {
protected:
    void SetUp() override { screens::StartScreen(LAYOUT_SCREEN_WIDTH, LAYOUT_SCREEN_HEIGHT); }
    void TearDown() override { screens::EndScreen(); }
};

class ProgramLayout : public ProgramLayoutBase, public ::testing::WithParamInterface<ProgramDialog> {};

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

// With the input panel up, as a form the reader opens over a raised panel shows: the shell fits
// the form above the panel, and a box opens above it; every control lies whole in the rows the
// panel leaves, clear of the others.
TEST_P(ProgramLayout, FitsAboveTheRaisedPanel)
{
    const ProgramDialog& dialog = GetParam();
    if (!LAYOUT_HAS_INPUT_PANEL || dialog.kind == screens::DialogKind::Page)
        GTEST_SKIP() << "no input panel on this screen";
    host::shell::SetInputPanelForTesting(true, host::shell::InputPanelRect());
    std::vector<screens::LayoutProblem> problems;
    const bool shown = screens::VisitShown(dialog, [&](HWND hwnd) {
        if (dialog.kind == screens::DialogKind::Form)
            SHHandleWMSettingChange(hwnd, SPI_SETSIPINFO, 0, nullptr);
        problems = screens::CheckLayout(dialog, hwnd, screens::VisibleDesktop());
    });
    host::shell::SetInputPanelForTesting(false);
    ASSERT_TRUE(shown) << "dialog " << dialog.id << " could not be made";
    for (const screens::LayoutProblem& problem : problems) {
        // A form's window keeps the foot of the screen, where its menu bar stays below the panel.
        const bool formReachesFoot = dialog.kind == screens::DialogKind::Form && problem.control == 0 &&
                                     problem.fault == screens::LayoutFault::OutsideLimits;
        if (!formReachesFoot)
            ADD_FAILURE() << "panel up: " << screens::Describe(problem);
    }
}

std::string RowName(const ::testing::TestParamInfo<ProgramDialog>& info) { return "Dialog" + std::to_string(info.param.id); }

INSTANTIATE_TEST_SUITE_P(EveryDialog, ProgramLayout, ::testing::ValuesIn(screens::ProgramDialogs()), RowName);

// Each drop-down of every menu resource, opened from the foot of the screen as the menu bar
// opens it, lies on the screen with every item's text inside it.
TEST_F(ProgramLayoutBase, EveryMenuFitsTheScreen)
{
    const RECT screen{0, 0, LAYOUT_SCREEN_WIDTH, LAYOUT_SCREEN_HEIGHT};
    HWND owner = CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, screen.right, screen.bottom, HWND(),
                                 HMENU(), HINSTANCE(), nullptr);
    const std::vector<WORD> menus = screens::ProgramMenus();
    if (menus.empty() && !LAYOUT_HAS_MENUS)
        GTEST_SKIP() << "the program has no menu resources";
    EXPECT_FALSE(menus.empty());
    for (WORD id : menus) {
        HMENU menu = LoadMenuW(HINSTANCE(), MAKEINTRESOURCEW(id));
        ASSERT_TRUE(menu) << "menu " << id;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            HMENU drop = GetSubMenu(menu, i);
            if (!drop)
                continue;
            RECT shown{};
            std::vector<RECT> items;
            host::win::SetPopupMenuHook([&](HWND popup, HMENU m) {
                GetWindowRect(popup, &shown);
                for (int k = 0; k < GetMenuItemCount(m); ++k) {
                    RECT r{};
                    GetMenuItemRect(owner, m, static_cast<UINT>(k), &r);
                    items.push_back(r);
                }
                host::display::ScriptKey(VK_ESCAPE);
            });
            TrackPopupMenu(drop, TPM_LEFTALIGN | TPM_BOTTOMALIGN | TPM_RETURNCMD, 0, screen.bottom - kShellBandHeight, 0,
                           owner, nullptr);
            host::win::SetPopupMenuHook({});
            const bool onScreen = shown.left >= 0 && shown.top >= 0 && shown.right <= screen.right && shown.bottom <= screen.bottom;
            EXPECT_GT(shown.bottom, shown.top) << "menu " << id << " drop-down " << i << " was shown";
            EXPECT_TRUE(onScreen) << "menu " << id << " drop-down " << i;
            for (const RECT& r : items)
                EXPECT_TRUE(r.left >= shown.left && r.right <= shown.right) << "menu " << id << " drop-down " << i;
        }
        DestroyMenu(menu);
    }
    DestroyWindow(owner);
}

// The rows above are every template the resources hold: none is left out, and the program
// has screens at all.
TEST(ProgramLayoutRows, CoverEveryTemplate)
{
    const std::vector<ProgramDialog> dialogs = screens::ProgramDialogs();
    EXPECT_FALSE(dialogs.empty());
    const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
    int rows = 0;
    for (int i = 0; i < unit->total_test_suite_count(); ++i) {
        const ::testing::TestSuite* suite = unit->GetTestSuite(i);
        if (std::string(suite->name()) != "EveryDialog/ProgramLayout")
            continue;
        for (int k = 0; k < suite->total_test_count(); ++k)
            rows += std::string(suite->GetTestInfo(k)->name()).starts_with("FitsTheScreen/");
    }
    EXPECT_EQ(rows, static_cast<int>(dialogs.size()));
}

}  // namespace
