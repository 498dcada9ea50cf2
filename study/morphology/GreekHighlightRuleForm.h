// Form 3600, "Highlight Rule - Greek": the Greek category tree as a list with a check box per
// category that has a style of its own, the style editor on a category's name, and an
// "Active subitems" marker under a collapsed category with checked categories below it. Check
// marks and style edits go to the stored styles at once; the rule bits and the expansion
// only with OK.
#pragma once

#include <functional>

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/gadgets/MenuBar.h"
#include "PAL/gadgets/TreeListGadget.h"

class CInputPanelWatcher;
class CStudyHost;
class GreekMorphologyRules;
struct ReaderPrefs;
struct StoredHighlightStyle;

constexpr u16 kGreekRuleFormID = 3600;
constexpr u16 kGreekRuleTreeID = 3601;
constexpr u16 kGreekRuleTreeBarID = 3602;
constexpr u16 kGreekRuleOKID = 3603;
constexpr u16 kGreekRuleCancelID = 3604;
constexpr u16 kGreekRuleClearAllID = 3605;
constexpr u16 kGreekRuleEnableID = 3606;
constexpr u16 kGreekRuleMenuBarID = 3607;
// Posted by the open so that the tip comes after the form has been drawn.
constexpr u32 greekRuleTipEvent = 28682;

// The state bits of a category row, which are also its style index.
enum RuleRowState : u8 {
    kRuleChecked = 1,
    kRuleNeverMatched = 2,
    kRuleExpanded = 4,
    kRuleLeaf = 8,
    kRuleOwnStyle = 16,
};
constexpr u8 kRuleMarkerStyle = 32;
constexpr u16 kRuleRowCount = 269;

struct RuleRowInfo {
    u8 leaf;
    u16 ruleIndex;  // 0xFFFF for a marker row
    u8 marker;
    u8 heldHidden;  // a marker hidden by a collapsed ancestor
};
static_assert(sizeof(RuleRowInfo) == 6);

// The style editor: true on OK with the style rewritten, the name shown read-only.
using RuleStyleEditor = std::function<bool(StoredHighlightStyle& style, const char* name)>;

class CGreekHighlightRuleForm : public CPALForm {
public:
    // The form and its tip keep their layout for the input panel while a watcher (may be null)
    // is given.
    CGreekHighlightRuleForm(GreekMorphologyRules& rules, ReaderPrefs& prefs, CInputPanelWatcher* inputPanel,
                            RuleStyleEditor editor);
    ~CGreekHighlightRuleForm() override;

    void OnOpen() override;
    void OnUpdate() override;
    bool HandleEvent(PalEvent* event) override;

    void BuildTree();
    void OnTreeTap(u16 position, u16 part);
    void StoreRules();
    void ClearAll();
    // The highlight tip, once, after the form was first drawn.
    void ShowTip();

    CTreeListGadget& Tree() { return m_tree; }
    const RuleRowInfo* Rows() const { return m_rows; }
    u16 RowCount() const { return m_rowCount; }

private:
    TreeListItem& Item(u16 row) { return m_tree.Items()[row]; }
    bool IsShown(u16 row) { return (Item(row).flags & kTreeItemShown) != 0; }
    void SetShown(u16 row, bool shown);
    bool HasChildren(u16 row) const { return !m_rows[row].leaf && !m_rows[row].marker; }
    // One past the last row below the row.
    u16 SubtreeEnd(u16 row);
    bool AnyCheckedBelow(u16 row);
    void Expand(u16 row);
    void Collapse(u16 row);
    void ToggleCheck(u16 row);
    u8 EditRuleStyle(u16 row);
    StoredHighlightStyle& StyleOf(u16 row);
    void Decorate(u16 row);
    // The visible list rebuilt, shown from the top when it no longer scrolls, and drawn.
    void Refresh();
    HWND EnableBox() { return GetDlgItem(kGreekRuleEnableID); }

    CInputPanelWatcher* m_inputPanel;
    GreekMorphologyRules& m_rules;
    ReaderPrefs& m_prefs;
    RuleStyleEditor m_editor;
    CTreeListGadget m_tree;
    RuleRowInfo* m_rows = nullptr;
    u16 m_rowCount = 0;
};

// The Pocket PC form: an empty menu bar, the title bar, and the shell's OK pressing OK.
class CGreekHighlightRuleFormPpc : public CGreekHighlightRuleForm {
public:
    using CGreekHighlightRuleForm::CGreekHighlightRuleForm;

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CMenuBar m_menuBar{this, kGreekRuleMenuBarID};
    CFormTitleBar m_title;
};

// The menu command: the Greek databases looked for, the form run, and on OK the rules'
// listeners told.
void RunGreekHighlightRules(CStudyHost& host, RuleStyleEditor editor);
