// The class library's menu object and the checks of the menu-bar template reader.
#include <cstring>
#include <vector>

#include "WinTestSupport.h"
#include "host/classlib/CCeCommandBar.h"
#include "host/classlib/CMenu.h"
#include "host/res/Resources.h"
#include "host/win/controls/CommandBar.h"

namespace {

using ClassLibMenuTest = WinTest;

TEST_F(ClassLibMenuTest, AnAttachedMenuIsDestroyedWithItsObjectAndSubmenusAreStandIns)
{
    HMENU handle;
    CMenu* sub = nullptr;
    {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(300));
        handle = menu.GetSafeHmenu();
        EXPECT_EQ(CMenu::FromHandle(handle), &menu);
        EXPECT_FALSE(menu.Attach(CreatePopupMenu())) << "it holds one already";
        sub = menu.GetSubMenu(0);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub, menu.GetSubMenu(0)) << "one stand-in per handle";
        EXPECT_EQ(sub->GetMenuItemID(0), 301u);
        EXPECT_EQ(menu.GetSubMenu(5), nullptr);
        EXPECT_FALSE(sub->DestroyMenu()) << "a stand-in does not own its menu";
        EXPECT_TRUE(IsMenu(sub->GetSafeHmenu()));
        EXPECT_EQ(menu.GetSubMenu(0)->GetSafeHmenu(), GetSubMenu(handle, 0));
    }
    EXPECT_FALSE(IsMenu(handle)) << "the object's end destroys the menu";

    CMenu kept;
    ASSERT_TRUE(kept.LoadMenu(300));
    HMENU detached = kept.Detach();
    // Nothing is held after Detach, so there is nothing to destroy and the detached handle stays
    // valid.
    EXPECT_FALSE(kept.DestroyMenu());
    EXPECT_TRUE(IsMenu(detached));
    EXPECT_FALSE(kept.LoadMenu(999));
    DestroyMenu(detached);
}

TEST_F(ClassLibMenuTest, DamagedMenuBarTemplatesAreRefused)
{
    struct Case {
        const char* what;
        std::vector<WORD> words;
    };
    // The complete templates here have nine words: the menu, the button count, and seven for the
    // one button, the last of which chooses the popup. The second case stops at eight.
    const Case cases[] = {
        {"too short for its header", {300}},
        {"too short for its button", {300, 1, 0xFFFE, 40001, 4, 24, 32780, 0}},
        {"a count beyond any bar", {300, 60000}},
        {"a popup the menu lacks", {300, 1, 0xFFFE, 40001, 4, 24, 32780, 0, 7}},
        {"a menu that does not exist", {999, 1, 0xFFFE, 40001, 4, 24, 32780, 0, 0}},
    };
    HWND parent = MakeRecorder(0, 26, 240, 294);
    CWnd form;
    form.Attach(parent);
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes(c.words.size() * 2);
        std::memcpy(bytes.data(), c.words.data(), bytes.size());
        host::res::ResourceEntry entry{{RT_RCDATA_ID, nullptr}, {880, nullptr}, bytes.data(),
                                       static_cast<DWORD>(bytes.size())};
        host::res::ResourceTable table{&entry, 1};
        host::res::RegisterResources(table);
        // A new bar for each case, so that no state is carried over from the one before.
        CCeCommandBar bar;
        ASSERT_TRUE(bar.Create(&form));
        EXPECT_EQ(bar.InsertMenuBar(880), nullptr) << c.what;
        EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 0) << c.what;
        // The table points at entry and bytes, which end with this pass of the loop, so it has to
        // be taken out first.
        host::res::UnregisterResources(table);
    }
    form.Detach();
}

}  // namespace
