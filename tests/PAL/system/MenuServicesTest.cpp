// The menu calls of the system services on the menu that the active form answers.
#include <gtest/gtest.h>

#include <string>

#include "PAL/ApplicationLib/MenuServices.h"
#include "PAL/ApplicationLib/PalEvent.h"
#include "PAL/drawing/DrawState.h"
#include "host/win/MessageLoop.h"
#include "host/win/WinUser.h"

namespace {

// Tests the menu calls against a real window that plays the active form. The calls hold no menu of
// their own: they ask the active form with kMenuHandleMessage, and FormProc answers with the id of
// g_formMenu. Each test starts with a bar whose one popup holds commands 10 and 11, and can change
// g_formMenu or the active form to change what the calls find.
HMENU g_formMenu;

LRESULT FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kMenuHandleMessage)
        return static_cast<LRESULT>(g_formMenu.id());
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class MenuServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::win::ResetWindowManager();
        // A class name can be registered only once, so the flag outlives the single test. This
        // relies on the class staying registered through ResetWindowManager.
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc;
            wc.lpfnWndProc = FormProc;
            wc.lpszClassName = u"MenuServicesForm";
            RegisterClassW(&wc);
            registered = true;
        }
        form = CreateWindowExW(0, u"MenuServicesForm", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 294, HWND(), HMENU(),
                               HINSTANCE(), nullptr);
        WinSetActiveForm(form);
        bar = CreateMenu();
        popup = CreatePopupMenu();
        AppendMenuW(popup, MF_STRING, 10, u"Ten");
        AppendMenuW(popup, MF_STRING | MF_CHECKED, 11, u"Eleven");
        AppendMenuW(bar, MF_POPUP, static_cast<UINT_PTR>(popup.id()), u"Popup");
        g_formMenu = bar;
    }
    void TearDown() override
    {
        // Destroying the bar also destroys the popup attached to it with MF_POPUP, so popup needs
        // no call of its own.
        DestroyMenu(bar);
        g_formMenu = HMENU();
        WinSetActiveForm(HWND());
        host::win::ResetWindowManager();
    }

    // Looks the command up by id from the bar, which also searches the popup below it.
    UINT StateOf(UINT command)
    {
        MENUITEMINFOW info;
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE;
        EXPECT_TRUE(GetMenuItemInfoW(bar, command, FALSE, &info)) << command;
        return info.fState;
    }

    HWND form;
    HMENU bar;
    HMENU popup;
};

TEST_F(MenuServicesTest, TheActiveMenuIsTheFormsAnswer)
{
    EXPECT_EQ(MenuGetActiveMenu(), bar);
    WinSetActiveForm(HWND());
    EXPECT_EQ(MenuGetActiveMenu(), HMENU());
}

TEST_F(MenuServicesTest, AddItemInsertsBeforeTheCommandThroughTheSubmenus)
{
    // Each item goes in directly before command 11, so 10, 11 becomes 10, 20, 11 and then 10, 20,
    // 21, 11. The result is 0 even for the unknown command 99; only the count of four shows that
    // nothing was added.
    EXPECT_EQ(MenuAddItem(11, 20, 0, "Twenty"), 0);
    EXPECT_EQ(MenuAddItem(11, 21, 0, "-"), 0);
    EXPECT_EQ(MenuAddItem(99, 22, 0, "Lost"), 0) << "no such command: nothing added";
    const UINT expected[] = {10, 20, 21, 11};
    ASSERT_EQ(GetMenuItemCount(popup), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(GetMenuItemID(popup, i), expected[i]) << i;
    // The text "-" makes a separator, which still keeps its command id 21.
    EXPECT_EQ(GetMenuState(popup, 2, MF_BYPOSITION), MF_SEPARATOR);
    char16_t text[16] = {};
    MENUITEMINFOW info;
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE;
    info.dwTypeData = text;
    info.cch = 16;
    ASSERT_TRUE(GetMenuItemInfoW(popup, 20, FALSE, &info));
    EXPECT_EQ(std::u16string(text), u"Twenty");
}

TEST_F(MenuServicesTest, AFormWithoutAMenuGetsNothing)
{
    // The form now answers 0. Adding leaves the popup at two items, while disabling and enabling
    // still return true.
    g_formMenu = HMENU();
    EXPECT_EQ(MenuAddItem(10, 20, 0, "Twenty"), 0);
    EXPECT_EQ(GetMenuItemCount(popup), 2);
    EXPECT_TRUE(MenuDisableItem(10));
    EXPECT_TRUE(MenuEnableItem(10));
}

TEST_F(MenuServicesTest, DisableSetsEveryStateBitAndEnableClearsThem)
{
    EXPECT_TRUE(MenuDisableItem(10));
    // The whole state word is replaced, not just the disabled bit, so the check mark of item 11 is
    // lost on enabling.
    EXPECT_EQ(StateOf(10), 0xFFFFFFFFu);
    EXPECT_TRUE(MenuEnableItem(10));
    EXPECT_EQ(StateOf(10), 0u);
    EXPECT_TRUE(MenuEnableItem(11));
    EXPECT_EQ(StateOf(11), 0u) << "enabling unchecks too";
}

}  // namespace
