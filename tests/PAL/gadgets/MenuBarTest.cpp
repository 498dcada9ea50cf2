// The menu bar of a form: buttons from button records, changes by command id, the drop-down
// style, rectangles, and taps and menu picks reaching the form as menu events.
#include <cstring>
#include <string>
#include <vector>

#include "MenuBarForm.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/gdi/WinGdi.h"
#include "host/image/LoadBitmap.h"
#include "host/win/MenuTesting.h"
#include "host/win/PopupMenu.h"

namespace {

// Builds a record from zeroed storage. The copy takes at most one byte less than the text field,
// so the last byte stays zero and a long text is cut rather than left unterminated.
ButtonRecord Record(u16 command, u16 bitmap, const char* text, u8 flags)
{
    ButtonRecord r{};
    r.commandID = command;
    r.bitmapID = bitmap;
    std::strncpy(r.text, text, sizeof r.text - 1);
    r.flags = flags;
    return r;
}

class MenuBarTest : public PalTest {
protected:
    // Menu id 0 makes the form's OnInitDialog skip InsertMenuBar, so the bar starts with no
    // buttons and a test's first record lands at index 0.
    void SetUp() override
    {
        PalTest::SetUp();
        form = new CMenuBarForm(0);
        form->SetAutoDelete(1);
        form->Create();
        form->DispatchOpen();
        PumpApp();
    }
    // The popup hook is installed through a free function and not held by the form, so it would
    // outlast the test that set it. An empty hook replaces it before the base class tears down.
    void TearDown() override
    {
        host::win::SetPopupMenuHook({});
        PalTest::TearDown();
    }

    // Takes a position on the bar, not a command id. Positions move when buttons are deleted, so
    // look them up again after such a change.
    TBBUTTON ButtonAt(int index)
    {
        TBBUTTON b;
        EXPECT_TRUE(form->bar.SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&b)));
        return b;
    }
    int Count() { return static_cast<int>(form->bar.SendMessage(TB_BUTTONCOUNT)); }
    std::u16string Text(u16 command)
    {
        char16_t buffer[40];
        form->bar.GetButtonText(command, buffer, 40);
        return buffer;
    }

    CMenuBarForm* form = nullptr;
};

// The handler keeps the raw pointer to the vector, so the vector has to live as long as events are
// pumped to the form. It returns false for each event, recorded or not.
void RecordMenuEvents(CMenuBarForm& form, std::vector<u16>* out)
{
    form.takeHandle = [out](PalEvent* e) {
        if (e->eType == menuEvent)
            out->push_back(e->data.menu.itemID);
        return false;
    };
}

}  // namespace

// Each record is checked as the toolbar holds it, then the flags are changed by command id.
TEST_F(MenuBarTest, ButtonsFromRecords)
{
    EXPECT_FALSE(form->bar.AddButtons(0, nullptr));
    EXPECT_EQ(Count(), 0) << "a count of 0 adds nothing";
    const ButtonRecord records[] = {
        Record(501, 0, "Go", 0),
        Record(502, 7001, "", kButtonHidden | kButtonDisabled),
        Record(503, 7001, "", kButtonAutoSize),
    };
    EXPECT_TRUE(form->bar.AddButtons(3, records));
    ASSERT_EQ(Count(), 3);
    // Bitmap id 0 becomes I_IMAGENONE, while the two uses of 7001 take images 0 and 1. Hidden and
    // disabled together leave just TBSTATE_HIDDEN, because being disabled is the absence of
    // TBSTATE_ENABLED.
    struct Expect {
        int image;
        int command;
        BYTE state;
        BYTE style;
        std::u16string text;
    } expected[] = {
        {I_IMAGENONE, 501, TBSTATE_ENABLED, TBSTYLE_BUTTON, u"Go"},
        {0, 502, TBSTATE_HIDDEN, TBSTYLE_BUTTON, u""},
        {1, 503, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, u""},  // the same bitmap again is a new image
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TBBUTTON b = ButtonAt(i);
        EXPECT_EQ(b.iBitmap, expected[i].image);
        EXPECT_EQ(b.idCommand, expected[i].command);
        EXPECT_EQ(b.fsState, expected[i].state);
        EXPECT_EQ(b.fsStyle, expected[i].style);
        EXPECT_EQ(b.iString < 0, expected[i].text.empty()) << "an empty text gets no label";
        EXPECT_EQ(Text(static_cast<u16>(b.idCommand)), expected[i].text);
    }
    EXPECT_TRUE(form->bar.IsButtonHidden(502));
    EXPECT_TRUE(form->bar.IsButtonDisabled(502));
    EXPECT_FALSE(form->bar.IsButtonHidden(503));
    // Hidden and disabled are cleared separately on 502, and 501 is disabled in the same run, so a
    // change that reached the wrong button would show.
    form->bar.HideButton(502, false);
    form->bar.DisableButton(502, false);
    form->bar.DisableButton(501, true);
    EXPECT_FALSE(form->bar.IsButtonHidden(502));
    EXPECT_FALSE(form->bar.IsButtonDisabled(502));
    EXPECT_TRUE(form->bar.IsButtonDisabled(501));
}

TEST_F(MenuBarTest, TextsAreCopiedWithinTheCallersBuffer)
{
    const ButtonRecord record = Record(501, 0, "Concordance", 0);
    form->bar.AddButtons(1, &record);
    char16_t buffer[8];
    // The filler makes any write beyond the size passed in visible. With size 5 the text "Conc"
    // and its terminator use indices 0 to 4, and index 5 must still hold the filler.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    form->bar.GetButtonText(501, buffer, 5);
    EXPECT_EQ(std::u16string(buffer), u"Conc");
    EXPECT_EQ(buffer[5], u'#') << "nothing past the given size is written";
    form->bar.SetButtonText(501, u"Search");
    EXPECT_EQ(Text(501), u"Search");
    // The buffer still holds "Conc" from the first call, so an empty result proves that the
    // terminator is written even when no button has the command.
    form->bar.GetButtonText(999, buffer, 8);
    EXPECT_EQ(buffer[0], u'\0') << "no such button: an empty text";
}

// Both calls are tried on a lone button, then on three. Deleting follows hiding, which shows that
// hidden buttons are removed as well.
TEST_F(MenuBarTest, AllButFirst)
{
    const ButtonRecord one = Record(501, 0, "A", 0);
    form->bar.AddButtons(1, &one);
    form->bar.HideAllButFirst();
    form->bar.DeleteAllButFirst();
    ASSERT_EQ(Count(), 1) << "one button: nothing changes";
    EXPECT_FALSE(form->bar.IsButtonHidden(501));

    const ButtonRecord more[] = {Record(502, 0, "B", 0), Record(503, 0, "C", 0)};
    form->bar.AddButtons(2, more);
    form->bar.HideAllButFirst();
    EXPECT_FALSE(form->bar.IsButtonHidden(501));
    EXPECT_TRUE(form->bar.IsButtonHidden(502));
    EXPECT_TRUE(form->bar.IsButtonHidden(503));
    form->bar.DeleteAllButFirst();
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(ButtonAt(0).idCommand, 501);
    form->bar.DeleteButton(501);
    EXPECT_EQ(Count(), 0);
}

// The middle one of three buttons is used, so that a button put back at either end would be
// noticed at index 1.
TEST_F(MenuBarTest, TheDropDownStyleKeepsTheButtonInItsPlace)
{
    const ButtonRecord records[] = {Record(501, 0, "A", 0), Record(502, 7002, "Pick", kButtonAutoSize),
                                    Record(503, 0, "C", 0)};
    form->bar.AddButtons(3, records);
    PalRect before;
    form->bar.GetButtonRect(&before, 502);
    // A snapshot from before the change. Image, state and label must come through equal, and the
    // style must gain only the drop-down bit: TBSTYLE_AUTOSIZE (0x10) becomes 0x18.
    TBBUTTON old = ButtonAt(1);
    ASSERT_TRUE(form->bar.MakeDropDownButton(502));
    ASSERT_EQ(Count(), 3);
    TBBUTTON now = ButtonAt(1);
    EXPECT_EQ(now.idCommand, 502);
    EXPECT_EQ(now.iBitmap, old.iBitmap);
    EXPECT_EQ(now.fsState, old.fsState);
    const INT_PTR nowLabel = now.iString, oldLabel = old.iString;  // packed fields: compare copies
    EXPECT_EQ(nowLabel, oldLabel);
    EXPECT_EQ(now.fsStyle, old.fsStyle | TBSTYLE_DROPDOWN);
    EXPECT_EQ(Text(502), u"Pick");
    PalRect after;
    form->bar.GetButtonRect(&after, 502);
    EXPECT_GT(after.width, before.width) << "the bar re-sized it for its arrow";

    EXPECT_FALSE(form->bar.MakeDropDownButton(999)) << "a command not on the bar";
    EXPECT_EQ(Count(), 3) << "and nothing was inserted for it";
}

TEST_F(MenuBarTest, RectanglesAreOnTheScreen)
{
    // Starting from ones shows that the call writes zeros for an unknown command instead of
    // leaving the rectangle alone. The OR of the four fields is 0 only if each one is 0.
    PalRect none{1, 1, 1, 1};
    form->bar.GetButtonRect(&none, 999);
    EXPECT_EQ(none.x | none.y | none.width | none.height, 0);
    form->bar.GetFirstButtonRect(&none);
    EXPECT_EQ(none.width, 0) << "no button at the first index";

    const ButtonRecord records[] = {Record(501, 0, "A", 0), Record(502, 0, "B", 0)};
    form->bar.AddButtons(2, records);
    PalRect barRect, first, second, firstByIndex;
    form->bar.GetBarRect(0, &barRect);
    form->bar.GetButtonRect(&first, 501);
    form->bar.GetButtonRect(&second, 502);
    form->bar.GetFirstButtonRect(&firstByIndex);
    RECT window;
    // GetWindowRect answers in screen coordinates, so equal values prove that the bar's rectangles
    // need no further conversion before they are used for pen input.
    GetWindowRect(form->bar.GetSafeHwnd(), &window);
    EXPECT_EQ(barRect.x, window.left);
    EXPECT_EQ(barRect.y, window.top);
    EXPECT_EQ(barRect.width, window.right - window.left);
    EXPECT_EQ(first.x, window.left);
    EXPECT_EQ(first.y, window.top);
    // Neighbouring buttons touch: the second starts where the first one's width ends.
    EXPECT_EQ(second.x, first.x + first.width);
    EXPECT_EQ(firstByIndex.x, first.x);
    EXPECT_EQ(firstByIndex.width, first.width);
}

// SetButtonBitmap looks for an image already made for the id, unlike AddButtons, which gives a
// repeated id a new image. Going from 7002 to 7003 and back must therefore return to the first
// index.
TEST_F(MenuBarTest, ABitmapGivenAgainReusesItsImage)
{
    const ButtonRecord record = Record(501, 7001, "", 0);
    form->bar.AddButtons(1, &record);
    form->bar.SetButtonBitmap(501, 7002);
    const int second = ButtonAt(0).iBitmap;
    form->bar.SetButtonBitmap(501, 7003);
    const int third = ButtonAt(0).iBitmap;
    EXPECT_NE(second, third);
    form->bar.SetButtonBitmap(501, 7002);
    EXPECT_EQ(ButtonAt(0).iBitmap, second);
    EXPECT_EQ(form->bar.GetButtonBitmap(501), 7002);
    // This bitmap is handed over as a handle, so the bar has no resource id to report for it and
    // GetButtonBitmap gives 0.
    HBITMAP own = LoadBitmapW(HINSTANCE(1u), MAKEINTRESOURCEW(7004));
    form->bar.SetButtonImage(501, own);
    EXPECT_GT(ButtonAt(0).iBitmap, third);
    EXPECT_EQ(form->bar.GetButtonBitmap(501), 0) << "a caller's own image names no resource";
    EXPECT_EQ(form->bar.GetButtonBitmap(999), 0);
    // The test still owns the bitmap. The form is closed and the queue run before the handle is
    // deleted, so the bar is done with it by then.
    form->Close();
    PumpApp();
    DeleteObject(own);
}

TEST_F(MenuBarTest, ButtonTapsAndMenuPicksReachTheFormAsMenuEvents)
{
    // The fixture's form has no menu, so it is closed and the queue run before a form with the
    // menu template takes its place.
    form->Close();
    PumpApp();
    form = new CMenuBarForm(kBarFormMenu);
    form->SetAutoDelete(1);
    form->Create();
    form->DispatchOpen();
    PumpApp();
    ASSERT_TRUE(IsMenu(form->MenuHandle())) << "the template's menu is the form's menu";
    EXPECT_EQ(static_cast<std::uint32_t>(SendMessageW(form->GetSafeHwnd(), kMenuHandleMessage, 0, 0)),
              form->MenuHandle().id());
    const ButtonRecord go = Record(3530, 0, "Go", 0);
    form->bar.AddButtons(1, &go);
    std::vector<u16> seen;
    RecordMenuEvents(*form, &seen);

    PalRect edit, goRect;
    // Button 3520 comes from the menu template and 3530 was added above. Both rectangles are on
    // the screen, as ScriptTap needs.
    form->bar.GetButtonRect(&edit, 3520);
    form->bar.GetButtonRect(&goRect, 3530);
    host::display::ScriptTap(goRect.x + 3, goRect.y + 5);
    PumpApp();
    // The hook has to be in place before the tap that opens the popup. It finds the item at index
    // 1 and taps just inside it. The ASSERT leaves only the lambda when it fails, not the test.
    host::win::SetPopupMenuHook([&](HWND, HMENU menu) {
        RECT paste;
        ASSERT_TRUE(GetMenuItemRect(HWND(), menu, 1, &paste));
        host::display::ScriptTap(paste.left + 5, paste.top + 5);
    });
    host::display::ScriptTap(edit.x + 3, edit.y + 5);
    PumpApp();
    // Go reports its own command. The drop-down button adds no event for 3520, only the one for
    // the item picked, 3512.
    EXPECT_EQ(seen, (std::vector<u16>{3530, 3512}));
}

// A loaded template is reachable through the CMenu passed in. An unknown id and a null target both
// give FALSE.
TEST_F(MenuBarTest, LoadMenuResourceAttachesTheMenu)
{
    CMenu menu;
    ASSERT_TRUE(LoadMenuResource(&menu, kSelectorMenuID));
    EXPECT_EQ(menu.GetMenuItemCount(), 1u);
    CMenu missing;
    EXPECT_FALSE(LoadMenuResource(&missing, 4321));
    EXPECT_FALSE(LoadMenuResource(nullptr, kSelectorMenuID));
}
