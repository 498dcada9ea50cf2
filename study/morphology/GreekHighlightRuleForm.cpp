// The Greek highlight rule form's open, layout and taps.
#include "study/morphology/GreekHighlightRuleForm.h"

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "PAL/gadgets/MenuBar.h"
#include "PAL/system/MemBlock.h"
#include "content/userdata/ReaderPrefs.h"
#include "study/morphology/HighlightTipForm.h"

namespace {

// Shows the highlight rules as a tree with check boxes and lets taps open, check and restyle them.
// OnOpen gives the tree its styles, builds the rows and queues an event for the tip. HandleEvent
// sends tree taps to OnTreeTap, which changes the row and ends in Refresh, so that the visible
// list, scroll bar and drawing follow the new state. The OK button passes the result on through
// StoreRules. OnUpdate lays the form out again for each new size.
constexpr u16 kPlusBox = 1032, kMinusBox = 1034;
constexpr u16 kEmptyBox = 1012, kTickedBox = 1014, kGreyEmptyBox = 1016, kGreyTickedBox = 1018;
constexpr u16 kItalic = 2;

// One style per row state, and the marker rows' style after them.
TreeListStyle* NewRuleTreeStyles()
{
    // A row's state bits serve directly as its style index, so there is one style for each value
    // below kRuleMarkerStyle and one more for the markers.
    auto* styles = static_cast<TreeListStyle*>(MemBlockNew((kRuleMarkerStyle + 1) * sizeof(TreeListStyle)));
    if (!styles)
        return nullptr;
    // The order follows the two masked state bits: neither set, checked, never matched, both.
    // Changing those bits means reordering this table.
    static constexpr u16 kBoxes[] = {kEmptyBox, kTickedBox, kGreyEmptyBox, kGreyTickedBox};
    for (u16 state = 0; state < kRuleMarkerStyle; ++state) {
        TreeListStyle& style = styles[state];
        // The leaf bit is tested first, so a leaf shows no plus or minus box whatever its expanded
        // bit says.
        style.firstIcon = (state & kRuleLeaf) ? 0 : (state & kRuleExpanded) ? kMinusBox : kPlusBox;
        style.secondIcon = (state & kRuleOwnStyle) ? kBoxes[state & (kRuleChecked | kRuleNeverMatched)] : 0;
    }
    styles[kRuleMarkerStyle].flags = kItalic;
    return styles;
}

}  // namespace

CGreekHighlightRuleForm::CGreekHighlightRuleForm(GreekMorphologyRules& rules, ReaderPrefs& prefs,
                                                 CInputPanelWatcher* inputPanel, RuleStyleEditor editor)
    : CPALForm(kGreekRuleFormID),
      m_inputPanel(inputPanel),
      m_rules(rules),
      m_prefs(prefs),
      m_editor(editor),
      m_tree(this, kGreekRuleTreeID, kGreekRuleTreeBarID)
{
    if (m_inputPanel)
        m_inputPanel->RegisterForm(this);
}

CGreekHighlightRuleForm::~CGreekHighlightRuleForm()
{
    // Undoes the constructor's registration, so the watcher is not left with a pointer to a
    // destroyed form.
    if (m_inputPanel)
        m_inputPanel->UnregisterForm(this);
    MemBlockFree(m_rows);
}

void CGreekHighlightRuleForm::OnOpen()
{
    m_tree.SetStyles(NewRuleTreeStyles());
    if (HWND box = EnableBox())
        CtlSetValue(box, m_prefs.greekHighlighting ? 1 : 0);
    BuildTree();
    // The tip goes through the queue instead of being shown here, so opening can finish first;
    // HandleEvent shows it when the event arrives.
    PalEvent tip;
    tip.eType = greekRuleTipEvent;
    EvtAddEventToQueue(&tip);
}

void CGreekHighlightRuleForm::OnUpdate()
{
    i16 w = 0, h = 0;
    FrmFitToDisplay(m_hWnd, &w, &h);
    // The tree and the buttons stand above the menu bar, which covers the form's bottom.
    h = BottomAboveMenuBar(m_hWnd, h);
    const PalRect title{0, 0, w, 15};
    FrmHideObject(m_hWnd, kFormTitleControlID);
    FrmSetObjectBounds(m_hWnd, kFormTitleControlID, &title);
    FrmShowObject(m_hWnd, kFormTitleControlID);
    PalRect box{};
    FrmGetObjectBounds(m_hWnd, kGreekRuleEnableID, &box);
    box.x = 5;
    box.y = 23;
    FrmSetObjectBounds(m_hWnd, kGreekRuleEnableID, &box);
    PalRect ok{};
    FrmGetObjectBounds(m_hWnd, kGreekRuleOKID, &ok);
    // The tree ends 5 pixels above the buttons. With h 268 and an OK button 20 high, it runs from
    // 45 for 188 pixels to 233, and the buttons start at 238.
    const PalRect tree{1, 45, static_cast<i16>(w - 2), static_cast<i16>(h - ok.height - 60)};
    FrmSetObjectBounds(m_hWnd, kGreekRuleTreeID, &tree);
    FrmShowObject(m_hWnd, kGreekRuleTreeID);
    const struct {
        u16 id;
        i16 x;
    } buttons[] = {{kGreekRuleOKID, static_cast<i16>(w - 130)},
                   {kGreekRuleCancelID, static_cast<i16>(w - 70)},
                   {kGreekRuleClearAllID, static_cast<i16>(w - 190)}};
    for (const auto& button : buttons) {
        PalRect bounds{};
        FrmGetObjectBounds(m_hWnd, button.id, &bounds);
        bounds.x = button.x;
        // Each button's own height is used, so buttons of different heights still share a bottom
        // edge 10 pixels above h.
        bounds.y = static_cast<i16>(h - bounds.height - 10);
        FrmSetObjectBounds(m_hWnd, button.id, &bounds);
        FrmShowObject(m_hWnd, button.id);
    }
    m_tree.Update();
    // The bar overlaps in window order only: it is raised when the tree can scroll and otherwise
    // put behind the other controls.
    if (HWND bar = GetDlgItem(kGreekRuleTreeBarID))
        SetWindowPos(bar, m_tree.IsScrollable(kGreekRuleTreeBarID) ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE);
    // Laid out again when the input panel moves the bottom: moved rows and buttons repaint.
    FrmInvalidateObjects(m_hWnd);
}

void CGreekHighlightRuleForm::ShowTip()
{
    CHighlightTipFormPpc tip(m_prefs, m_inputPanel);
    tip.ShowOnce();
}

bool CGreekHighlightRuleForm::HandleEvent(PalEvent* event)
{
    switch (event->eType) {
    case treeListTapEvent: {
        const TreeListTap tap = ReadTreeListTap(*event);
        if (tap.gadgetID != kGreekRuleTreeID)
            return false;
        OnTreeTap(tap.position, tap.part);
        return true;
    }
    case ctlSelectEvent:
        if (event->data.ctlSelect.controlID == kGreekRuleOKID) {
            StoreRules();
            // Returning false after storing leaves the OK tap to the form's normal handling; Clear
            // All returns true because it is finished here.
            return false;
        }
        if (event->data.ctlSelect.controlID == kGreekRuleClearAllID) {
            ClearAll();
            return true;
        }
        return false;
    case greekRuleTipEvent:
        ShowTip();
        return true;
    default:
        return false;
    }
}

void CGreekHighlightRuleForm::OnTreeTap(u16 position, u16 part)
{
    // A tap can report a position past the last visible row, which has no row to look up.
    if (position >= m_tree.VisibleCount())
        return;
    // Positions count visible rows only, while m_rows also holds the collapsed ones, so the
    // position must be translated before indexing.
    const u16 row = m_tree.VisibleIndex(position);
    const u8 state = Item(row).style;
    const bool marker = m_rows[row].marker != 0;
    // A rule that never matched ignores taps, but a marker row is exempt from that test. Other
    // parts of a row do nothing.
    if ((!marker && (state & kRuleNeverMatched)) ||
        (part != kTreePartFirstIcon && part != kTreePartSecondIcon && part != kTreePartText))
        return;
    const bool ownStyle = !marker && (state & kRuleOwnStyle);
    if (part == kTreePartSecondIcon && ownStyle) {
        ToggleCheck(row);
    } else if (part == kTreePartText && ownStyle) {
        const u8 use = EditRuleStyle(row);
        // The state is read again after the editor returns, and the check is toggled only when the
        // answer differs from it; an unconditional toggle would undo an unchanged choice.
        if (use != ((Item(row).style & kRuleChecked) ? 1 : 0))
            ToggleCheck(row);
    } else if (HasChildren(row)) {
        // Whether the row is open is judged by the second row after it, not by its expanded bit,
        // so this depends on how the rows below a parent are arranged.
        if (IsShown(static_cast<u16>(row + 2)))
            Collapse(row);
        else
            Expand(row);
    }
    // The row's state is fetched afresh because the tap may have just changed it. Any accepted tap
    // that leaves a rule checked also switches highlighting on, even one that only opened the row.
    if (!marker && (Item(row).style & kRuleChecked)) {
        m_prefs.greekHighlighting = 1;
        if (HWND box = EnableBox())
            CtlSetValue(box, 1);
    }
    Refresh();
}

void CGreekHighlightRuleForm::Refresh()
{
    m_tree.RebuildVisibleList();
    // After a collapse all rows may fit. The scroll position then returns to the top, since
    // otherwise the first rows could stay out of view with nothing to scroll them back.
    if (!m_tree.IsScrollable(kGreekRuleTreeBarID))
        m_tree.SetFirstVisible(0);
    m_tree.ScrollBar().UpdateScrollBar();
    m_tree.Draw();
}
