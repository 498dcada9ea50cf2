// The search range form over the tree rows.
#include "study/concordance/SearchRangeForm.h"

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/PALApplication.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/gadgets/MenuBar.h"
#include "PAL/system/MemBlock.h"
#include "content/userdata/ReaderPrefs.h"
#include "study/StudyHost.h"
#include "study/concordance/ConcordanceManager.h"
#include "study/concordance/SearchRange.h"
#include "study/concordance/SearchRangeTree.h"

namespace {

// The four check states: unchecked, checked, partly unchecked, partly checked.
constexpr u16 kStateBitmaps[] = {1012, 1014, 1016, 1018};

// Fills a block with one style for each check state, in the order of kStateBitmaps. Without memory
// the loop body is skipped and the result is null.
TreeListStyle* CheckStyles()
{
    auto* styles = static_cast<TreeListStyle*>(MemBlockNew(sizeof kStateBitmaps / sizeof *kStateBitmaps * sizeof(TreeListStyle)));
    for (u32 i = 0; styles && i < sizeof kStateBitmaps / sizeof *kStateBitmaps; ++i)
        styles[i] = TreeListStyle{kStateBitmaps[i], 0, 0, 0, 0x000000};
    return styles;
}

}  // namespace

CSearchRangeForm::CSearchRangeForm(CStudyHost& host)
    : CPALForm(kSearchRangeFormID),
      m_host(&host),
      m_tree(this, kSearchRangeTree, kSearchRangeScrollBar),
      m_inputPanel(host.InputPanelWatcher(), this)
{
}

void CSearchRangeForm::OnOpen()
{
    m_tree.SetStyles(CheckStyles());
    // Without a concordance open the tree is the whole Bible alone.
    TreeListItem* rows = BuildSearchRangeRows(m_host->Concordance().BookTable(), *m_host->GetVersification(),
                                              m_host->Range());
    // Built rows are all hidden but the root, so the saved expansion is applied before the tree
    // gets them. A null result of the build counts as no rows here. From now on taps change these
    // rows alone, and the range stays as it was until OK.
    ApplyExpansionBits(rows, m_host->Prefs().searchRangeTreeBits);
    m_tree.SetItems(rows);
}

void CSearchRangeForm::OnUpdate()
{
    PalRect display;
    WinGetDisplayExtent(&display.width, &display.height);
    WinSetBounds(m_hWnd, &display);
    // Its rows end above the input panel when it is up.
    const i16 w = display.width, h = BottomAboveMenuBar(m_hWnd, display.height);
    // The tree ends at h - 39, 9 above the buttons at h - 30. With w = 160, OK spans 109 to 155
    // and Cancel 55 to 101.
    const PalRect tree{1, 14, i16(w - 2), i16(h - 53)};
    const PalRect ok{i16(w - 51), i16(h - 30), 46, 20};
    const PalRect cancel{i16(w - 105), i16(h - 30), 46, 20};
    FrmSetObjectBounds(m_hWnd, kSearchRangeTree, &tree);
    FrmSetObjectBounds(m_hWnd, kSearchRangeOK, &ok);
    FrmSetObjectBounds(m_hWnd, kSearchRangeCancel, &cancel);
    // The bar is not hidden but moved in the window order: on top when the rows need scrolling,
    // else to the bottom. This follows the tree's new bounds.
    if (HWND bar = GetDlgItem(kSearchRangeScrollBar))
        SetWindowPos(bar, m_tree.IsScrollable(kSearchRangeScrollBar) ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE);
}

void CSearchRangeForm::OnTreeTap(u16 position, u16 part)
{
    if (position >= m_tree.VisibleCount())
        return;
    // The tap counts visible rows only, while the row functions need the index among all rows,
    // collapsed ones included.
    const u16 index = m_tree.VisibleIndex(position);
    TreeListItem* rows = m_tree.Items();
    const bool parent = HasChildren(rows, index);
    // The check box toggles a row of any level. The text toggles a book, but opens or closes a row
    // that has children.
    if (part == kTreePartFirstIcon || (part == kTreePartText && !parent))
        ToggleRow(rows, index);
    else if (part == kTreePartText)
        SetExpanded(rows, index, !IsExpanded(rows, index));
    else
        return;
    // Opening or closing a row changes which rows are shown, so the visible list is rebuilt before
    // scrolling is judged. Rows that now fit go back to the top, or an old scroll position would
    // leave the first ones out of sight.
    m_tree.RebuildVisibleList();
    if (!m_tree.IsScrollable(kSearchRangeScrollBar))
        m_tree.SetFirstVisible(0);
    m_tree.Update();
    m_tree.Draw();
}

bool CSearchRangeForm::HandleEvent(PalEvent* event)
{
    if (event->eType == treeListTapEvent) {
        const TreeListTap tap = ReadTreeListTap(*event);
        if (tap.gadgetID != kSearchRangeTree)
            return false;
        OnTreeTap(tap.position, tap.part);
        return true;
    }
    if (event->eType == ctlSelectEvent && event->data.ctlSelect.controlID == kSearchRangeOK) {
        // The books are stored before the form ends, so the listeners that RunSearchRangeForm
        // calls afterwards find the new selection.
        StoreRowsInRange(m_tree.Items(), &m_host->Range());
        m_host->Prefs().searchRangeTreeBits = ExpansionBits(m_tree.Items());
        // Not taken: the form ends with OK's id.
    }
    return false;
}

void CSearchRangeFormPpc::DoDataExchange(CDataExchange* dx)
{
    const u16 tree = kSearchRangeTree;
    BindGadgetControls(dx, &tree, 1);
}

BOOL CSearchRangeFormPpc::OnInitDialog()
{
    if (!CSearchRangeForm::OnInitDialog())
        return FALSE;
    ModifyStyle(WS_POPUP, 0, 0);
    return TRUE;
}

LRESULT CSearchRangeFormPpc::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message still goes on to the base class after the stop is posted.
    if (message == WM_SIZE && wParam == SIZE_MINIMIZED)
        PostAppStop();
    return CSearchRangeForm::WindowProc(message, wParam, lParam);
}

u16 RunSearchRangeForm(CStudyHost& host)
{
    CSearchRangeFormPpc form(host);
    const u16 result = form.RunModal();
    // Listeners are called after OK even if no book changed, and only once the modal run is over.
    if (result == kSearchRangeOK)
        host.Range().NotifySearchRangeListeners();
    return result;
}
