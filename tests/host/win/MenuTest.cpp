// Menus built in code and loaded from a menu resource: items, states, item info and the
// walks by command through submenus.
#include <string>
#include <vector>

#include "WinTestSupport.h"
#include "host/res/Resources.h"
#include "host/win/Menus.h"

namespace {

// Checks menus through the Win32 menu calls, both ones built item by item and ones read from a
// menu resource. Most tests start from the popup that SetUp makes: command 10 at position 0, a
// separator at 1 and the greyed command 12 at 2. Items are found by position or by command, and a
// search by command also goes into submenus. TearDown destroys whatever menu holds, so a test that
// destroys the popup must put another in its place.
class MenuTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        menu = CreatePopupMenu();
        ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 10, u"Ten"));
        ASSERT_TRUE(AppendMenuW(menu, MF_SEPARATOR, 0, nullptr));
        ASSERT_TRUE(AppendMenuW(menu, MF_STRING | MF_GRAYED, 12, u"Twelve"));
    }
    void TearDown() override
    {
        DestroyMenu(menu);
        WinTest::TearDown();
    }

    std::u16string TextOf(HMENU m, UINT item, BOOL byPosition)
    {
        char16_t buffer[64] = {};
        MENUITEMINFOW info;
        info.cbSize = sizeof info;
        info.fMask = MIIM_TYPE;
        info.dwTypeData = buffer;
        // Counted in characters, not bytes, with the closing 0 included.
        info.cch = 64;
        if (!GetMenuItemInfoW(m, item, byPosition, &info))
            return u"<none>";
        return buffer;
    }

    HMENU menu;
};

TEST_F(MenuTest, AppendAndInsertPlaceItemsByPositionAndByCommand)
{
    EXPECT_TRUE(InsertMenuW(menu, 12, MF_BYCOMMAND | MF_STRING, 11, u"Eleven"));  // before command 12
    EXPECT_TRUE(InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, 9, u"Nine"));
    EXPECT_TRUE(InsertMenuW(menu, 99, MF_BYPOSITION | MF_STRING, 13, u"Thirteen"));  // past the end appends
    EXPECT_FALSE(InsertMenuW(menu, 77, MF_BYCOMMAND | MF_STRING, 14, u"x")) << "no item with command 77";
    // From 10, separator, 12 the calls lead to 10, separator, 11, 12, then 9 at the front and 13
    // at the end. The refused command 14 adds nothing, and the separator reads as 0.
    const UINT expected[] = {9, 10, 0, 11, 12, 13};
    ASSERT_EQ(GetMenuItemCount(menu), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(GetMenuItemID(menu, i), expected[i]) << i;
    EXPECT_EQ(TextOf(menu, 11, FALSE), u"Eleven");
    // Six items end at position 5. A failed lookup gives all bits set, which cannot be mistaken
    // for the separator's 0.
    EXPECT_EQ(GetMenuItemID(menu, 6), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuItemCount(HMENU(12345u)), -1);
}

TEST_F(MenuTest, StatesChangeAndReportTheirPreviousBits)
{
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(menu, 12, MF_BYCOMMAND), MF_GRAYED);
    // Returns the state from before the call, as CheckMenuItem does, so the new state has to be
    // read separately.
    EXPECT_EQ(EnableMenuItem(menu, 12, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(GetMenuState(menu, 12, MF_BYCOMMAND), 0u);
    // Position 0 is command 10, so the later check by command finds it both greyed and checked.
    EXPECT_EQ(EnableMenuItem(menu, 0, MF_BYPOSITION | MF_GRAYED), 0u);
    EXPECT_EQ(CheckMenuItem(menu, 10, MF_BYCOMMAND | MF_CHECKED), 0u);
    EXPECT_EQ(GetMenuState(menu, 10, MF_BYCOMMAND), MF_GRAYED | MF_CHECKED);
    // Only the check bit is returned, though the item is greyed as well.
    EXPECT_EQ(CheckMenuItem(menu, 10, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(EnableMenuItem(menu, 55, MF_BYCOMMAND), 0xFFFFFFFFu);
    EXPECT_EQ(CheckMenuItem(menu, 5, MF_BYPOSITION), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuState(menu, 55, MF_BYCOMMAND), 0xFFFFFFFFu);
}

TEST_F(MenuTest, ItemInfoReadsAndWritesEachMaskedField)
{
    MENUITEMINFOW info;
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_DATA;
    // Bits without a meaning of their own must come back unchanged too, not only the known states.
    info.fState = 0xFFFFFFFFu;
    info.wID = 20;
    info.dwItemData = 0x1234;
    // Found by position, because this very call changes the command from 10 to 20. From here on
    // the item answers to 20.
    ASSERT_TRUE(SetMenuItemInfoW(menu, 0, TRUE, &info));
    MENUITEMINFOW read;
    read.cbSize = sizeof read;
    read.fMask = MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_TYPE;
    ASSERT_TRUE(GetMenuItemInfoW(menu, 20, FALSE, &read));
    EXPECT_EQ(read.fState, 0xFFFFFFFFu);
    EXPECT_EQ(read.wID, 20u);
    EXPECT_EQ(read.dwItemData, 0x1234u);
    EXPECT_EQ(read.fType, MFT_STRING);
    EXPECT_EQ(read.cch, 3u) << "without a buffer the length of the label";

    MENUITEMINFOW text;
    text.cbSize = sizeof text;
    // Only the label is named in the mask, so the command and data set above stay as they are.
    text.fMask = MIIM_STRING;
    char16_t label[] = u"Twenty";
    text.dwTypeData = label;
    ASSERT_TRUE(SetMenuItemInfoW(menu, 20, FALSE, &text));
    EXPECT_EQ(TextOf(menu, 0, TRUE), u"Twenty");

    char16_t small[4] = {};
    read.fMask = MIIM_STRING;
    read.dwTypeData = small;
    // Room for three characters and the closing 0. The length that comes back is that of the whole
    // label, 6 for Twenty, so a caller can tell that the text was cut.
    read.cch = 4;
    ASSERT_TRUE(GetMenuItemInfoW(menu, 0, TRUE, &read));
    EXPECT_EQ(std::u16string(small), u"Twe") << "cut to the buffer, 0-ended";
    EXPECT_EQ(read.cch, 6u);

    MENUITEMINFOW wrongSize;
    // A cbSize other than the structure's own makes the call fail.
    wrongSize.cbSize = 32;
    wrongSize.fMask = MIIM_ID;
    EXPECT_FALSE(GetMenuItemInfoW(menu, 0, TRUE, &wrongSize));
    EXPECT_FALSE(SetMenuItemInfoW(menu, 9, TRUE, &info)) << "no item at position 9";
}

TEST_F(MenuTest, OwnerDrawnItemsKeepPointerSizedData)
{
    static int row = 0;
    // For an owner-drawn item the last argument is the program's own data and not a text. A
    // static's address shows that a whole pointer survives the trip.
    ASSERT_TRUE(AppendMenuW(menu, MF_OWNERDRAW, 30, reinterpret_cast<LPCWSTR>(&row)));
    MENUITEMINFOW info;
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_TYPE;
    ASSERT_TRUE(GetMenuItemInfoW(menu, 30, FALSE, &info));
    EXPECT_EQ(info.dwItemData, reinterpret_cast<ULONG_PTR>(&row));
    EXPECT_EQ(info.fType, MFT_OWNERDRAW);
}

TEST_F(MenuTest, CommandsAreFoundInSubmenusAndDeleteDestroysThem)
{
    HMENU bar = CreateMenu();
    // With MF_POPUP the id argument carries the submenu's handle, which is why a number that is no
    // menu is refused below.
    ASSERT_TRUE(AppendMenuW(bar, MF_POPUP, static_cast<UINT_PTR>(menu.id()), u"Popup"));
    EXPECT_FALSE(AppendMenuW(bar, MF_POPUP, 0xDEAD, u"Bad")) << "a popup item needs a menu";
    EXPECT_EQ(GetSubMenu(bar, 0), menu);
    EXPECT_EQ(GetSubMenu(bar, 1), HMENU());
    // A popup item has no command of its own, so it gives the same value as a failed lookup.
    EXPECT_EQ(GetMenuItemID(bar, 0), 0xFFFFFFFFu);
    // A popup's state has the submenu's item count in the byte above the flags: three items give
    // 0x300, joined with MF_POPUP.
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), (3u << 8) | MF_POPUP);
    // The bar itself has no command 12, so the search goes down into the popup and the separator
    // lands before 12 there, making its three items four.
    EXPECT_TRUE(InsertMenuW(bar, 12, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr)) << "inserted into the submenu";
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_EQ(EnableMenuItem(bar, 10, MF_BYCOMMAND | MF_GRAYED), 0u);
    EXPECT_EQ(GetMenuState(menu, 10, MF_BYCOMMAND), MF_GRAYED);

    EXPECT_TRUE(RemoveMenu(bar, 0, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(menu)) << "remove leaves the submenu alive";
    // Attached again, so that DeleteMenu starts from the same place as RemoveMenu did and the two
    // can be compared.
    ASSERT_TRUE(AppendMenuW(bar, MF_POPUP, static_cast<UINT_PTR>(menu.id()), u"Popup"));
    EXPECT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(menu)) << "delete destroys it";
    EXPECT_FALSE(DeleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(DestroyMenu(bar));
    menu = CreatePopupMenu();  // for TearDown
}

TEST_F(MenuTest, LoadMenuReadsTheCompiledTemplate)
{
    HMENU loaded = LoadMenuW(HINSTANCE(), MAKEINTRESOURCEW(300));
    ASSERT_TRUE(IsMenu(loaded));
    ASSERT_EQ(GetMenuItemCount(loaded), 2);
    EXPECT_EQ(TextOf(loaded, 0, TRUE), u"&Edit");
    HMENU edit = GetSubMenu(loaded, 0);
    ASSERT_EQ(GetMenuItemCount(edit), 4);
    struct Expected {
        UINT id;
        UINT state;
        const char16_t* text;
    };
    // The separator reports command 0 and an empty text, and the other states come from the
    // template's flags.
    const Expected items[] = {
        {301, 0, u"Copy"}, {0, MF_SEPARATOR, u""}, {302, MF_GRAYED, u"Paste"}, {303, MF_CHECKED, u"Wrap"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(GetMenuItemID(edit, i), items[i].id) << i;
        EXPECT_EQ(GetMenuState(edit, static_cast<UINT>(i), MF_BYPOSITION), items[i].state) << i;
        EXPECT_EQ(TextOf(edit, static_cast<UINT>(i), TRUE), items[i].text) << i;
    }
    EXPECT_EQ(GetMenuItemID(GetSubMenu(loaded, 1), 0), 311u);
    EXPECT_TRUE(DestroyMenu(loaded));
    // Destroying the loaded menu must take its submenus along, since nothing else here destroys
    // them.
    EXPECT_FALSE(IsMenu(edit)) << "the submenus go with it";
    EXPECT_EQ(LoadMenuW(HINSTANCE(), MAKEINTRESOURCEW(999)), HMENU());
}

TEST_F(MenuTest, MalformedTemplatesAreRefused)
{
    // Each case is cut or damaged; each is a resource of its own, so its size is known.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"header only", {0, 0, 0, 0}},
        {"unknown version", {1, 0, 0, 0, 0x80, 0, 1, 0, 0, 0}},
        {"header size past the end", {0, 0, 40, 0}},
        {"label without its end", {0, 0, 0, 0, 0x80, 0, 1, 0, 'A', 0}},
        {"popup without items", {0, 0, 0, 0, 0x90, 0, 'P', 0, 0, 0}},
        {"no last item", {0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A heap copy of the exact size, so that a read past it shows under the sanitizer.
        std::vector<std::uint8_t> bytes(c.bytes);
        // The entry points into bytes and copies nothing, so bytes must live until the table is
        // unregistered at the end of the round.
        host::res::ResourceEntry entry{{RT_MENU_ID, nullptr}, {777, nullptr}, bytes.data(),
                                       static_cast<DWORD>(bytes.size())};
        host::res::ResourceTable table{&entry, 1};
        host::res::RegisterResources(table);
        EXPECT_EQ(LoadMenuW(HINSTANCE(), MAKEINTRESOURCEW(777)), HMENU()) << c.what;
        // Each case uses the id 777, so the table has to go before the next one is registered.
        host::res::UnregisterResources(table);
    }
    const std::uint8_t good[] = {0, 0, 0, 0, 0x80, 0, 5, 0, 'A', 0, 0, 0};
    host::res::ResourceEntry entry{{RT_MENU_ID, nullptr}, {777, nullptr}, good, sizeof good};
    host::res::ResourceTable table{&entry, 1};
    host::res::RegisterResources(table);
    HMENU m = LoadMenuW(HINSTANCE(), MAKEINTRESOURCEW(777));
    // Unregistered before the menu is read, so the item must have been built from the template by
    // then.
    host::res::UnregisterResources(table);
    EXPECT_EQ(GetMenuItemID(m, 0), 5u) << "the same reader takes a sound template";
    DestroyMenu(m);
}

}  // namespace
