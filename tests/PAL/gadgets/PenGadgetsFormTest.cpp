// A form with a menu bar, a button bar from a TLBR resource, an entry line and a tree
// list, driven by scripted pen and key input: typing, the bar's buttons, the entry's clear
// button, collapsing and selecting in the tree, a menu bar tap; then a PNG of it read back
// pixel by pixel, and the same form shown through the SDL back end under a private X server.
#include "GadgetTestSupport.h"
#include "PenGadgetForms.h"
#include "ScreenRoundTrip.h"

#include <cstring>
#include <vector>

#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/gadgets/ButtonBarGadget.h"
#include "PAL/gadgets/EntryGadget.h"
#include "PAL/gadgets/MenuBar.h"
#include "PAL/gadgets/TreeListGadget.h"
#include "PAL/system/MemBlock.h"
#include "host/display/Display.h"
#include "host/gdi/Surface.h"

namespace {

using namespace gadget_test;
using host::display::InputKind;

constexpr u16 kMenuBarID = 1001;
constexpr u16 kFindCommand = 1100, kDoneCommand = 1101;
constexpr u16 kGoCommand = 1020;
constexpr u16 kClosedBook = 7952, kOpenBook = 7953;

ButtonRecord MenuButton(u16 command, const char* text)
{
    ButtonRecord b{};
    b.commandID = command;
    std::strncpy(b.text, text, kButtonTextSize - 1);
    return b;
}

// The form keeps what its gadgets tell it and acts as an owner would: Go adds the line to
// the history, a tap on an open book's icon collapses it, a tap on a text selects the row.
class CGadgetsForm : public CTestForm {
public:
    CGadgetsForm()
        : CTestForm(IDD_DEMO_FORM), menuBar(this, kMenuBarID), bar(this, IDC_DEMO_BAR),
          entry(this, IDC_DEMO_ENTRY_BAR, IDC_DEMO_COMBO, 0, 0), tree(this, IDC_DEMO_TREE, IDC_DEMO_TREE_BAR)
    {
    }

    BOOL OnInitDialog() override
    {
        if (!CTestForm::OnInitDialog())
            return FALSE;
        menuBar.Create(this, kMenuBarStyle, kMenuBarWindowID);
        const ButtonRecord buttons[] = {MenuButton(kFindCommand, "Find"), MenuButton(kDoneCommand, "Done")};
        menuBar.AddButtons(2, buttons);
        return TRUE;
    }

    void OnOpen() override
    {
        bar.LoadFromResource(7950);
        bar.SetBackgroundColor(0xF0F0F0);
        ButtonRecord entryButtons[2] = {};
        entryButtons[0].fixedWidth = 232 - 13;  // under the combo box
        entryButtons[1].commandID = kEntryClearCommand;
        entryButtons[1].bitmapID = 7950;
        entryButtons[1].fixedWidth = 13;
        entryButtons[0].backColor = entryButtons[1].backColor = 0xFFFFFF;
        entry.SetButtons(entryButtons, 2);
        auto* styles = static_cast<TreeListStyle*>(MemBlockNew(2 * sizeof(TreeListStyle)));
        styles[0] = TreeListStyle{kOpenBook, 0, 1, 0, 0x000080};
        styles[1] = TreeListStyle{kClosedBook, 0, 0, 0, 0x000000};
        tree.SetStyles(styles);
        const char* const texts[] = {"Law", "Genesis", "Exodus", "Leviticus", "Numbers", "Deuteronomy",
                                     "History", "Joshua", "Judges", "Ruth", "Samuel", "Kings"};
        auto* items = static_cast<TreeListItem*>(MemBlockNew(12 * sizeof(TreeListItem)));
        for (int i = 0; i < 12; ++i) {
            const bool group = i == 0 || i == 6;
            std::strcpy(items[i].text, texts[i]);
            items[i].level = group ? 0 : 1;
            items[i].style = group ? 0 : 1;
            items[i].flags = kTreeItemShown;
            items[i].textColor = items[i].backColor = items[i].underlineColor = kTreeKeepColour;
        }
        tree.SetItems(items);
    }

    bool HandleEvent(PalEvent* e) override
    {
        switch (e->eType) {
        case buttonBarSelectEvent:
            selected.push_back(ReadButtonBarSelection(*e).commandID);
            if (ReadButtonBarSelection(*e).commandID == kGoCommand) {
                HistoryItem item{entry.GetText(), nullptr, 0};
                entry.AddToHistory(&item);
            }
            return true;
        case entryChangedEvent:
            ++entryChanges;
            return true;
        case treeListTapEvent: {
            const TreeListTap tap = ReadTreeListTap(*e);
            const u16 index = tree.VisibleIndex(tap.position);
            TreeListItem* items = tree.Items();
            if (tap.part == kTreePartFirstIcon && items[index].level == 0) {
                for (u16 i = static_cast<u16>(index + 1); i < tree.ItemCount() && items[i].level > 0; ++i)
                    items[i].flags ^= kTreeItemShown;
                tree.RebuildVisibleList();
            } else if (tap.part == kTreePartText) {
                items[index].flags ^= kTreeItemSelected;
            }
            tree.Draw();
            return true;
        }
        case menuEvent:
            menus.push_back(e->data.menu.itemID);
            return true;
        default:
            return CTestForm::HandleEvent(e);
        }
    }

    CMenuBar menuBar;
    CButtonBarGadget bar;
    CEntryGadget entry;
    CTreeListGadget tree;
    std::vector<u16> selected;
    std::vector<u16> menus;
    int entryChanges = 0;
};

bool IsWhite(u32 pixel) { return (pixel & 0xFFFFFF) == 0xFFFFFF; }

class PenGadgetsFormTest : public GadgetTest {
protected:
    void Tap(const CGadgetsForm& form, int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(form.m_hWnd, &p);
        host::display::PushInput({InputKind::PenDown, p.x, p.y, 0});
        host::display::PushInput({InputKind::PenUp, p.x, p.y, 0});
        PumpApp();
    }
    void Type(const char* keys)
    {
        for (const char* k = keys; *k; ++k) {
            host::display::PushInput({InputKind::KeyDown, 0, 0, *k});
            host::display::PushInput({InputKind::KeyUp, 0, 0, *k});
        }
        PumpApp();
    }
    static int Inked(const host::gdi::Surface& s, const RECT& r)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += !IsWhite(s.At(x, y));
        return n;
    }
};

TEST_F(PenGadgetsFormTest, TheFormAnswersScriptedInputAndIsShownAlikeInAPngAndAWindow)
{
    CGadgetsForm form;
    form.Create();
    form.DispatchOpen();
    PumpApp();
    ASSERT_EQ(form.bar.RowCount(), 2);

    // Typing into the entry line: the combo box takes the pen and the keys itself.
    PalRect combo;
    FrmGetObjectBounds(form.m_hWnd, IDC_DEMO_COMBO, &combo);
    Tap(form, combo.x + 20, combo.y + 6);
    Type("LOVE");
    char* typed = form.entry.GetText();
    ASSERT_NE(typed, nullptr);
    EXPECT_STRCASEEQ(typed, "love");
    EXPECT_GE(form.entryChanges, 4) << "a change for every character";

    // Go, on the button bar's first row, adds the line to the history; the disabled Next
    // on the second row posts nothing.
    PalRect go, next;
    form.bar.GetButtonBounds(&go, kGoCommand);
    form.bar.GetButtonBounds(&next, 1022);
    Tap(form, go.x + go.width / 2, go.y + go.height / 2);
    Tap(form, next.x + next.width / 2, next.y + next.height / 2);
    EXPECT_EQ(form.selected, std::vector<u16>{kGoCommand});
    ASSERT_EQ(form.entry.ItemCount(), 1u);
    EXPECT_STRCASEEQ(form.entry.Item(0).text, "love");

    // The entry's clear button empties the line.
    PalRect clear;
    form.entry.GetButtonBounds(&clear, kEntryClearCommand);
    form.entryChanges = 0;
    Tap(form, clear.x + 6, clear.y + 6);
    EXPECT_EQ(form.entry.GetText(), nullptr);
    EXPECT_EQ(form.entryChanges, 1);

    // The tree: "Law"'s open book collapses its five books; then "History" is selected.
    ASSERT_EQ(form.tree.VisibleCount(), 12);
    PalRect icon, text;
    form.tree.GetItemPartRect(&icon, 0, kTreePartFirstIcon);
    Tap(form, icon.x + 3, icon.y + 3);
    EXPECT_EQ(form.tree.VisibleCount(), 7);
    form.tree.GetItemPartRect(&text, 6, kTreePartText);
    ASSERT_GT(text.width, 0);
    Tap(form, text.x + 2, text.y + 3);
    EXPECT_TRUE(form.tree.Items()[6].flags & kTreeItemSelected);

    // The menu bar's buttons reach the form as menu events.
    PalRect done;
    form.menuBar.GetButtonRect(&done, kDoneCommand);
    host::display::PushInput({InputKind::PenDown, done.x + done.width / 2, done.y + done.height / 2, 0});
    host::display::PushInput({InputKind::PenUp, done.x + done.width / 2, done.y + done.height / 2, 0});
    PumpApp();
    EXPECT_EQ(form.menus, std::vector<u16>{kDoneCommand});

    // What the screen shows: the bar's clear picture, the selected row inverted, the
    // menu bar's labels.
    const host::gdi::Surface drawn = host::gdi::Screen();
    POINT o{0, 0};
    ClientToScreen(form.m_hWnd, &o);
    PalRect clearPicture;
    form.bar.GetButtonBounds(&clearPicture, kEntryClearCommand);
    EXPECT_GT(Inked(drawn, RECT{o.x + clearPicture.x, o.y + clearPicture.y, o.x + clearPicture.x + clearPicture.width,
                                o.y + clearPicture.y + clearPicture.height}),
              10)
        << "the cross of the bar's first button";
    EXPECT_EQ(drawn.At(o.x + text.x + 1, o.y + text.y) & 0xFFFFFF, 0u) << "the selected row is inverted";
    EXPECT_TRUE(IsWhite(drawn.At(o.x + text.x + text.width + 4, o.y + text.y))) << "only over its text";
    EXPECT_GT(Inked(drawn, RECT{done.x, done.y, done.x + done.width, done.y + done.height}), 10) << "Done";
    EXPECT_EQ(drawn.At(o.x + 200, o.y + 20) & 0xFFFFFF, 0xF0F0F0u) << "the bar's background beyond its buttons";

    ExpectScreenRoundTrips(drawn, form.m_hWnd, "gadgets-form");
    form.DispatchClose();
}

}  // namespace
