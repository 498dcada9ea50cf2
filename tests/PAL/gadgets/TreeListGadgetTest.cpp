// The tree list on a form's static control with its scroll bar: the visible list and the
// scroll source, the picture after scrolling equal to a fresh drawing (also over rows made
// taller by underlines), taps by row and part, cut texts, selections, underlines and style
// indexes outside the table.
#include "GadgetTestSupport.h"
#include "PenGadgetForms.h"

#include <cstring>
#include <memory>
#include <vector>

#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/gadgets/TreeListGadget.h"
#include "PAL/system/MemBlock.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/gdi/Surface.h"

namespace {

using namespace gadget_test;

constexpr u16 kClosedBook = 7952, kOpenBook = 7953, kLeaf = 7954;
// Styles: 0 a closed book, 1 an open book and a leaf in bold, 2 plain text.
constexpr u16 kBookStyle = 0, kOpenStyle = 1, kPlainStyle = 2;
constexpr u32 kRed = 0xC00000;

struct ItemSpec {
    const char* text;
    u8 level;
    u8 style;
    u8 flags = kTreeItemShown;
    u32 underline = 0;
    u32 underlineColor = kTreeKeepColour;
};

TreeListItem* ItemBlock(const std::vector<ItemSpec>& specs)
{
    auto* items = static_cast<TreeListItem*>(MemBlockNew(static_cast<u32>(specs.size() * sizeof(TreeListItem))));
    for (std::size_t i = 0; i < specs.size(); ++i) {
        TreeListItem& item = items[i];
        std::strncpy(item.text, specs[i].text, sizeof item.text - 1);
        item.level = specs[i].level;
        item.style = specs[i].style;
        item.flags = specs[i].flags;
        item.underline = specs[i].underline;
        item.decorated = specs[i].underline ? 1 : 0;
        item.textColor = item.backColor = kTreeKeepColour;
        item.underlineColor = specs[i].underlineColor;
    }
    return items;
}

TreeListStyle* StyleBlock()
{
    auto* styles = static_cast<TreeListStyle*>(MemBlockNew(3 * sizeof(TreeListStyle)));
    styles[kBookStyle] = TreeListStyle{kClosedBook, 0, 0, 0, 0x000000};
    styles[kOpenStyle] = TreeListStyle{kOpenBook, kLeaf, 1, 0, 0x000080};
    styles[kPlainStyle] = TreeListStyle{0, 0, 0, 0, 0x000000};
    return styles;
}

// Ten shown items and two hidden ones; the list is 200 x 100 at (10, 30), so six whole
// rows of 16 pixels show, and the item at position 1 is two pixels taller (a double line).
std::vector<ItemSpec> Outline()
{
    return {
        {"Law", 0, kOpenStyle},
        {"Genesis", 1, kBookStyle, kTreeItemShown, 4, kRed},
        {"Exodus", 1, kBookStyle},
        {"hidden", 2, kPlainStyle, 0},
        {"Leviticus", 1, kBookStyle},
        {"History", 0, kOpenStyle},
        {"Joshua", 1, kBookStyle},
        {"Judges", 1, kBookStyle},
        {"also hidden", 2, kPlainStyle, 0},
        {"Ruth", 1, kBookStyle},
        {"Poetry", 0, kBookStyle},
        {"Prophets", 0, kBookStyle},
    };
}

class TreeListGadgetTest : public GadgetTest {
protected:
    void SetUp() override
    {
        GadgetTest::SetUp();
        form = std::make_unique<CTestForm>(IDD_TREE_FORM);
        tree = std::make_unique<CTreeListGadget>(form.get(), IDC_TREE, IDC_TREE_BAR);
        tree->SetFont(kCellFont);
        form->Create();
        form->DispatchOpen();
        PumpApp();
        bar = GetDlgItem(form->m_hWnd, IDC_TREE_BAR);
    }
    void TearDown() override
    {
        form->DispatchClose();
        tree.reset();
        form.reset();
        GadgetTest::TearDown();
    }
    void Fill(const std::vector<ItemSpec>& specs)
    {
        tree->SetStyles(StyleBlock());
        tree->SetItems(ItemBlock(specs));
        form->DispatchUpdate(frmRelayoutUpdateCode);
    }
    std::vector<u32> TextAreaPixels() const
    {
        const PalRect a = tree->TextArea();
        std::vector<u32> pixels;
        for (int y = a.y; y < a.y + a.height; ++y)
            for (int x = a.x; x < a.x + a.width; ++x)
                pixels.push_back(FormPixel(form->m_hWnd, x, y));
        return pixels;
    }
    bool Tap(i16 x, i16 y)
    {
        PalEvent pen;
        pen.eType = penDownEvent;
        pen.screenX = x;
        pen.screenY = y;
        return tree->HandleEvent(&pen);
    }
    // The screen x of an indentation level and of the text after icons, with the cell
    // font: "M" and " " measured in the draw state's font, as the list measures them.
    i16 Indent(u8 level) const { return static_cast<i16>(10 + level * Font0Width('M')); }
    i16 IconStep() const { return static_cast<i16>(Font0Width(' ') + CellLineHeight()); }
    i16 Font0Width(char ch) const
    {
        const i32 previous = FntSetFont(0);
        const i16 width = ui->CharWidth(ch);
        FntSetFont(previous);
        return width;
    }

    std::unique_ptr<CTestForm> form;
    std::unique_ptr<CTreeListGadget> tree;
    HWND bar;
};

TEST_F(TreeListGadgetTest, TheVisibleListFeedsTheScrollSource)
{
    Fill(Outline());
    ASSERT_EQ(CellLineHeight(), 16) << "the geometry below assumes 16-pixel lines";
    EXPECT_EQ(tree->VisibleCount(), 10);
    EXPECT_EQ(tree->VisibleIndex(3), 4) << "hidden items are skipped";
    EXPECT_EQ(tree->GetVisiblePosition(3), -1);
    EXPECT_EQ(tree->GetVisiblePosition(9), 7);
    EXPECT_EQ(tree->GetPageRows(), 6);
    EXPECT_TRUE(tree->IsScrollable(0));
    EXPECT_EQ(tree->TextArea().width, 200 - 14) << "room for the bar";
    EXPECT_EQ(tree->GetMax(0), 4);
    EXPECT_TRUE(IsWindowVisible(bar));
    PalRect placed;
    FrmGetObjectBounds(form->m_hWnd, IDC_TREE_BAR, &placed);
    EXPECT_EQ(placed.x, 10 + 200 - 14);
    EXPECT_EQ(placed.height, 100);

    struct Case {
        const char* what;
        u16 index;
        bool children;
        bool result;
        u16 first;
    } ensure[] = {
        {"on the page: nothing moves", 2, false, true, 0},
        {"below the page: to the top", 7, false, true, 4},
        {"a hidden item", 3, false, false, 4},
        {"children that do not fit put the item at the top", 0, true, true, 0},
        {"near the end: the last page", 11, false, true, 4},
    };
    for (const Case& c : ensure) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tree->EnsureVisible(c.index, c.children), c.result);
        EXPECT_EQ(tree->GetValue(0), c.first);
    }
    tree->SetFirstVisible(2);
    EXPECT_EQ(tree->GetValue(0), 2);
    tree->SetFirstVisible(10);
    EXPECT_EQ(tree->GetValue(0), 2) << "beyond the visible list: ignored";

    u16 parent = 99;
    EXPECT_FALSE(tree->FindParent(0, &parent)) << "level 0";
    EXPECT_TRUE(tree->FindParent(3, &parent));
    EXPECT_EQ(parent, 2) << "the level-1 item just before the level-2 one";
    EXPECT_TRUE(tree->FindParent(9, &parent));
    EXPECT_EQ(parent, 5);

    // Hiding items and rebuilding keeps the first shown position.
    for (u16 i = 6; i < 12; ++i)
        tree->Items()[i].flags = 0;
    tree->RebuildVisibleList();
    form->DispatchUpdate(frmRelayoutUpdateCode);
    EXPECT_EQ(tree->VisibleCount(), 5);
    EXPECT_EQ(tree->GetValue(0), 2);
    EXPECT_FALSE(tree->IsScrollable(0));
    EXPECT_EQ(tree->TextArea().width, 200) << "a list that fits takes the full width";
    EXPECT_FALSE(IsWindowVisible(bar));

    tree->SetItems(nullptr);
    EXPECT_EQ(tree->VisibleCount(), 0);
    EXPECT_EQ(tree->ItemCount(), 0);
    EXPECT_EQ(tree->GetValue(0), 0);
}

TEST_F(TreeListGadgetTest, AfterScrollingThePictureIsWhatAFreshDrawingShows)
{
    Fill(Outline());
    form->DispatchUpdate(frmDrawUpdateCode);
    struct Case {
        const char* what;
        i16 rows;
        u16 first;
    } cases[] = {
        {"down past the taller row", 2, 2},
        {"down one", 1, 3},
        {"up three, over the taller row", -3, 0},
        {"down a whole page", 6, 6},
        {"up at once to the top", -6, 0},
        {"up at the top moves nothing", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tree->ScrollBy(c.rows, IDC_TREE_BAR);
        EXPECT_EQ(tree->GetValue(0), c.first);
        const std::vector<u32> scrolled = TextAreaPixels();
        tree->Draw();
        EXPECT_EQ(scrolled, TextAreaPixels());
    }

    // The bar's down arrow moves the list a row through the scroll bar gadget; the owner
    // brings the bar up to date after scrolling the list itself.
    tree->SetFirstVisible(0);
    RECT r;
    GetWindowRect(bar, &r);
    host::display::PushInput({host::display::InputKind::PenDown, (r.left + r.right) / 2, r.bottom - 4, 0});
    host::display::PushInput({host::display::InputKind::PenUp, (r.left + r.right) / 2, r.bottom - 4, 0});
    PumpApp();
    EXPECT_EQ(tree->GetValue(0), 1);
    const std::vector<u32> scrolled = TextAreaPixels();
    tree->Draw();
    EXPECT_EQ(scrolled, TextAreaPixels());
}

TEST_F(TreeListGadgetTest, ATapPostsTheRowAndThePartUnderIt)
{
    Fill(Outline());
    tree->SetFirstVisible(0);
    TakeEvents(treeListTapEvent);
    const i16 rowTop[] = {30, 46, 64, 80};  // row 1 is 18 high
    struct Case {
        const char* what;
        i16 x, y;
        bool posted;
        u16 position, part;
    } cases[] = {
        {"row 0's first icon", static_cast<i16>(Indent(0) + 2), 32, true, 0, kTreePartFirstIcon},
        {"row 0's second icon", static_cast<i16>(Indent(0) + IconStep() + 2), 32, true, 0, kTreePartSecondIcon},
        {"row 0's text", static_cast<i16>(Indent(0) + 2 * IconStep() + 3), 32, true, 0, kTreePartText},
        {"row 0 right of its text", 180, 32, true, 0, kTreePartRow},
        {"row 1's icon, indented", static_cast<i16>(Indent(1) + 1), 50, true, 1, kTreePartFirstIcon},
        {"left of row 1's indent", 11, 50, true, 1, kTreePartRow},
        {"the lower two pixels of the taller row", static_cast<i16>(Indent(1) + IconStep() + 3), 63, true, 1,
         kTreePartRow},
        {"the boundary belongs to the lower row", 100, rowTop[2], true, 2, kTreePartRow},
        {"row 3", 100, static_cast<i16>(rowTop[3] + 1), true, 3, kTreePartRow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Tap(c.x, c.y));
        const std::vector<PalEvent> taps = TakeEvents(treeListTapEvent);
        ASSERT_EQ(taps.size(), c.posted ? 1u : 0u);
        const TreeListTap tap = ReadTreeListTap(taps[0]);
        EXPECT_EQ(tap.gadgetID, IDC_TREE);
        EXPECT_EQ(tap.position, c.position);
        EXPECT_EQ(tap.part, c.part);
    }
    EXPECT_FALSE(Tap(9, 40)) << "outside the list";

    // Below the last row: taken, nothing posted.
    for (u16 i = 4; i < 12; ++i)
        tree->Items()[i].flags = 0;
    tree->RebuildVisibleList();
    EXPECT_TRUE(Tap(100, 120));
    EXPECT_TRUE(TakeEvents(treeListTapEvent).empty());

    // The part rectangles follow the same geometry.
    PalRect r;
    tree->GetItemPartRect(&r, 2, kTreePartRow);
    EXPECT_EQ(r.y, rowTop[2]);
    tree->GetItemPartRect(&r, 0, kTreePartText);
    EXPECT_EQ(r.x, Indent(0) + 2 * IconStep());
    EXPECT_EQ(r.width, 3 * kBoldCellWidth) << "\"Law\" in bold";
    tree->GetItemPartRect(&r, 2, kTreePartSecondIcon);
    EXPECT_EQ(r.width, 0) << "a style without a second icon";
    tree->GetItemTextRect(&r, 1);
    EXPECT_EQ(r.x, Indent(1));
    EXPECT_EQ(r.width, 7 * kCellWidth + 16);
}

TEST_F(TreeListGadgetTest, CutTextsSelectionsUnderlinesAndStylesOutsideTheTable)
{
    const std::string longText(40, 'W');
    struct Case {
        const char* what;
        u8 cutMarks;
        bool inkedBeyondText;  // x = 209, just right of 30 characters and "..."
    } cases[] = {
        {"cut marks on: the selection ends after the marks", 1, false},
        {"cut marks off: the whole text, clipped at the list", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tree->SetShowCutMarks(c.cutMarks);
        Fill({{longText.c_str(), 0, kPlainStyle, kTreeItemShown | kTreeItemSelected},
              {"Double", 0, kPlainStyle, kTreeItemShown, 4, kRed},
              {"Uncoloured", 0, 9, kTreeItemShown, 4, kTreeKeepColour},
              {"After", 0, kPlainStyle}});
        EXPECT_FALSE(tree->IsScrollable(0));
        EXPECT_EQ(tree->IsTextCut(0), c.cutMarks == 1);
        EXPECT_FALSE(tree->IsTextCut(3));
        form->DispatchUpdate(frmDrawUpdateCode);
        const HWND w = form->m_hWnd;
        EXPECT_EQ(FormPixel(w, 11, 30), 0x000000u) << "the selection is inverted";
        EXPECT_EQ(FormPixel(w, 209, 30) == 0x000000u, c.inkedBeyondText);
    }
    const HWND w = form->m_hWnd;
    // Row 1 "Double" from y 46: two dotted lines at 61 and 62 under its 36 pixels.
    int red61 = 0, red62 = 0, redBeyond = 0;
    for (int x = 10; x < 60; ++x) {
        red61 += FormPixel(w, x, 61) == kRed;
        red62 += FormPixel(w, x, 62) == kRed;
        redBeyond += x > 46 && FormPixel(w, x, 61) == kRed;
    }
    // Every other pixel of each line is the pattern's; the solid line beneath it keeps its
    // last pixel, which the pattern fill leaves out.
    EXPECT_EQ(red61, 19);
    EXPECT_EQ(red62, 19);
    EXPECT_EQ(redBeyond, 0);
    // Row 2 starts two pixels lower; its style index lies outside the table, so it draws
    // plain, and without an underline colour it has no line but keeps its height.
    PalRect r;
    tree->GetItemPartRect(&r, 2, kTreePartRow);
    EXPECT_EQ(r.y, 64);
    tree->GetItemPartRect(&r, 3, kTreePartRow);
    EXPECT_EQ(r.y, 82);
    int red79 = 0;
    for (int x = 10; x < 80; ++x)
        red79 += FormPixel(w, x, 79) == kRed;
    EXPECT_EQ(red79, 0);
    tree->GetItemPartRect(&r, 2, kTreePartText);
    EXPECT_EQ(r.x, 10) << "no icons from a style the table does not have";

    // Without any style table the rows still draw.
    tree->SetStyles(nullptr);
    form->DispatchUpdate(frmDrawUpdateCode);
    EXPECT_EQ(FormPixel(w, 11, 30), 0x000000u);
}

}  // namespace
