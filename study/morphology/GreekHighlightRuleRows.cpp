// The rows of the Greek highlight rule form: built from the category tree in preorder, each
// category with children followed by its marker row, and expanded, collapsed, checked and
// cleared in place.
#include <cstdio>
#include <cstring>

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/system/MemBlock.h"
#include "content/userdata/ReaderPrefs.h"
#include "study/morphology/GreekHighlightRuleForm.h"
#include "study/morphology/GreekMorphologyRules.h"

namespace {

// Keeps two parallel arrays, the tree's items and m_rows, under one row index. Item holds what is
// drawn, the check and expansion bits included, and m_rows ties a row to its rule. Showing and
// hiding only change item flags, so the visible list has to be rebuilt afterwards. The layout is
// relied on throughout: a category with children at row has its marker at row + 1 and its first
// child at row + 2.
constexpr u16 kNoRule = 0xFFFF;

bool BitOf(const u8* bits, u16 index) { return (bits[index / 8] & (0x80 >> (index % 8))) != 0; }

void SetBitOf(u8* bits, u16 index, bool on)
{
    // The most significant bit comes first: index 10 is byte 1, mask 0x20.
    const u8 mask = static_cast<u8>(0x80 >> (index % 8));
    bits[index / 8] = static_cast<u8>(on ? bits[index / 8] | mask : bits[index / 8] & ~mask);
}

// Fills the rows of the node's subtree from *at on.
void AddRows(const GreekMorphologyRules& rules, const MorphologyNode& node, TreeListItem* items, RuleRowInfo* rows,
             u16* at)
{
    // The one counter runs through the whole recursion, so rows come out in preorder without gaps.
    const u16 row = (*at)++;
    TreeListItem& item = items[row];
    std::snprintf(item.text, sizeof item.text, "%s", node.name);
    item.level = node.depth;
    item.ownerByte = static_cast<u8>(node.code);
    u8 state = 0;
    if (!node.childCount)
        state |= kRuleLeaf;
    if (rules.IsRuleEnabled(node.ruleIndex))
        state |= kRuleChecked;
    if (MorphologyCodeHasOwnStyle(node.code))
        state |= kRuleOwnStyle;
    if (!MorphologyCodeIsMatchable(node.code))
        state |= kRuleNeverMatched;
    // The sum picks the row's style: a checked leaf with its own style is 1 + 8 + 16 = 25.
    item.style = state;
    item.flags = node.depth == 0 ? kTreeItemShown : 0;
    rows[row] = {static_cast<u8>(node.childCount == 0), node.ruleIndex, 0, 0};
    if (!node.childCount)
        return;
    const u16 marker = (*at)++;
    TreeListItem& mark = items[marker];
    std::snprintf(mark.text, sizeof mark.text, "Active subitems");
    // One level deeper than its category, so that SubtreeEnd counts the marker as part of the
    // subtree.
    mark.level = static_cast<u8>(node.depth + 1);
    mark.ownerByte = item.ownerByte;
    mark.style = kRuleMarkerStyle;
    mark.textColor = mark.backColor = mark.underlineColor = kTreeKeepColour;
    rows[marker] = {0, kNoRule, 1, 0};
    for (u16 i = 0; i < node.childCount; ++i)
        AddRows(rules, node.children[i], items, rows, at);
}

}  // namespace

StoredHighlightStyle& CGreekHighlightRuleForm::StyleOf(u16 row) { return m_prefs.morphologyStyles[m_rows[row].ruleIndex]; }

// Copies the stored style into the row's drawing fields; a colour whose flag is off becomes
// kNoStyleColour, whatever value is stored. StyleOf indexes by rule, so marker rows must not come
// here.
void CGreekHighlightRuleForm::Decorate(u16 row)
{
    const StoredHighlightStyle& style = StyleOf(row);
    TreeListItem& item = Item(row);
    item.underline = style.underlineStyle | static_cast<u32>(style.reserved2) << 16;
    item.decorated = style.use;
    item.textColor = style.hasTextColour ? style.TextColour() : kNoStyleColour;
    item.backColor = style.hasBackgroundColour ? style.BackgroundColour() : kNoStyleColour;
    item.underlineColor = style.hasUnderlineColour ? style.UnderlineColour() : kNoStyleColour;
}

// Builds new items on each call but reuses m_rows once allocated. If the items cannot be allocated
// the old tree stays; if the rows cannot, the new items are freed and the row count is 0.
void CGreekHighlightRuleForm::BuildTree()
{
    auto* items = static_cast<TreeListItem*>(MemBlockNew(kRuleRowCount * sizeof(TreeListItem)));
    if (!items)
        return;
    if (m_rowCount != kRuleRowCount) {
        MemBlockFree(m_rows);
        m_rows = static_cast<RuleRowInfo*>(MemBlockNew(kRuleRowCount * sizeof(RuleRowInfo)));
        m_rowCount = m_rows ? kRuleRowCount : 0;
    }
    if (!m_rows) {
        MemBlockFree(items);
        return;
    }
    std::memset(static_cast<void*>(m_rows), 0, kRuleRowCount * sizeof(RuleRowInfo));
    u16 at = 0;
    const MorphologyNode* roots = m_rules.GetRoots();
    for (u16 i = 0; i < m_rules.RootCount(); ++i)
        AddRows(m_rules, roots[i], items, m_rows, &at);
    // The tree needs the items before the steps below, which reach them through Item().
    m_tree.SetItems(items);
    for (u16 row = 0; row < m_rowCount; ++row)
        if (!m_rows[row].marker)
            Decorate(row);
    // Everything collapsed, the deepest categories first, then the stored expansion in
    // preorder. A category under a collapsed one only remembers that it is expanded.
    for (u16 row = m_rowCount; row-- > 0;)
        if (HasChildren(row))
            Collapse(row);
    // Preorder matters here: a parent is expanded before its children are looked at, so IsShown
    // already tells whether all categories above are open.
    for (u16 row = 0; row < m_rowCount; ++row) {
        if (!HasChildren(row))
            continue;
        if (!BitOf(m_prefs.ruleTreeBits, m_rows[row].ruleIndex))
            Collapse(row);
        else if (IsShown(row))
            Expand(row);
        else
            Item(row).style |= kRuleExpanded;
    }
    m_tree.RebuildVisibleList();
}

void CGreekHighlightRuleForm::SetShown(u16 row, bool shown)
{
    TreeListItem& item = Item(row);
    item.flags = static_cast<u8>(shown ? item.flags | kTreeItemShown : item.flags & ~kTreeItemShown);
}

// Relies on preorder: the subtree ends at the first row that is not deeper. Levels 0, 1, 1, 2, 2,
// 0 from row 5 on give 10.
u16 CGreekHighlightRuleForm::SubtreeEnd(u16 row)
{
    const u8 level = Item(row).level;
    u16 end = static_cast<u16>(row + 1);
    while (end < m_rowCount && Item(end).level > level)
        ++end;
    return end;
}

bool CGreekHighlightRuleForm::AnyCheckedBelow(u16 row)
{
    const u16 end = SubtreeEnd(row);
    for (u16 below = static_cast<u16>(row + 1); below < end; ++below)
        if (!m_rows[below].marker && (Item(below).style & kRuleChecked))
            return true;
    return false;
}

// Shows the direct children and goes down into those still flagged as expanded, which brings back
// the nested state from before a collapse. The row must have children, as row + 1 is taken for its
// marker.
void CGreekHighlightRuleForm::Expand(u16 row)
{
    Item(row).style |= kRuleExpanded;
    SetShown(row, true);
    const u16 marker = static_cast<u16>(row + 1);
    SetShown(marker, false);
    m_rows[marker].heldHidden = 0;
    const u8 childLevel = static_cast<u8>(Item(row).level + 1);
    const u16 end = SubtreeEnd(row);
    for (u16 child = static_cast<u16>(row + 2); child < end; ++child) {
        if (Item(child).level != childLevel || m_rows[child].marker)
            continue;
        SetShown(child, true);
        if (!HasChildren(child))
            continue;
        if (Item(child).style & kRuleExpanded) {
            // A collapsed child gets its marker back here, since collapsing the parent had hidden
            // and held it.
            Expand(child);
        } else if (AnyCheckedBelow(child)) {
            SetShown(static_cast<u16>(child + 1), true);
            m_rows[child + 1].heldHidden = 0;
        }
    }
}

// Clears the expansion bit of this row only; categories below keep theirs for the next Expand.
// Markers below are held hidden, so that collapsing a category inside a closed one cannot show its
// marker.
void CGreekHighlightRuleForm::Collapse(u16 row)
{
    Item(row).style &= static_cast<u8>(~kRuleExpanded);
    const u16 marker = static_cast<u16>(row + 1);
    SetShown(marker, !m_rows[marker].heldHidden && AnyCheckedBelow(row));
    const u16 end = SubtreeEnd(row);
    for (u16 below = static_cast<u16>(row + 2); below < end; ++below) {
        SetShown(below, false);
        if (m_rows[below].marker)
            m_rows[below].heldHidden = 1;
    }
}

// Keeps the check bit, the drawn decoration and the stored style's use flag in step. The rule bit
// itself waits for StoreRules.
void CGreekHighlightRuleForm::ToggleCheck(u16 row)
{
    TreeListItem& item = Item(row);
    item.style ^= kRuleChecked;
    const u8 checked = (item.style & kRuleChecked) ? 1 : 0;
    item.decorated = checked;
    StyleOf(row).use = checked;
}

// Returns the stored use flag after a cancelled edit too, or when no editor is set; the row is
// redrawn from the style only on the editor's OK.
u8 CGreekHighlightRuleForm::EditRuleStyle(u16 row)
{
    if (m_editor && m_editor(StyleOf(row), Item(row).text))
        Decorate(row);
    return StyleOf(row).use;
}

void CGreekHighlightRuleForm::StoreRules()
{
    for (u16 row = 0; row < m_rowCount; ++row) {
        if (m_rows[row].marker)
            continue;
        const u16 rule = m_rows[row].ruleIndex;
        m_rules.SetRule(rule, (Item(row).style & kRuleChecked) != 0);
        // The first child's row stands for the expansion: it is shown only while this category and
        // those above it are open. Leaves have no bit written.
        if (HasChildren(row))
            SetBitOf(m_prefs.ruleTreeBits, rule, IsShown(static_cast<u16>(row + 2)));
    }
    if (HWND box = EnableBox())
        m_prefs.greekHighlighting = CtlGetValue(box) ? 1 : 0;
}

void CGreekHighlightRuleForm::ClearAll()
{
    for (u16 row = 0; row < m_rowCount; ++row) {
        if (m_rows[row].marker) {
            // With no check left, no marker has anything to announce.
            SetShown(row, false);
        } else if (Item(row).style & kRuleChecked) {
            ToggleCheck(row);
        }
    }
    Refresh();
}
