// The rows of the Search Range form's tree: the whole Bible, its sections, their groups and
// the books, each with a check state taken from the rows below it (checked, and partly when
// only some are), built from a concordance's book table and the search range.
#pragma once

#include "PAL/gadgets/TreeListGadget.h"
#include "content/references/BookTableView.h"

class SearchRange;
class Versification;

// A row's style index is its check state.
constexpr u8 kRowChecked = 0x01;
constexpr u8 kRowPartly = 0x02;
// Levels of the rows.
constexpr u8 kRootLevel = 0;
constexpr u8 kSectionLevel = 1;
constexpr u8 kGroupLevel = 2;
constexpr u8 kBookLevel = 3;

// A new MemBlock of rows, root first; only the root is shown. A book whose section byte names
// no section of the versification is left out; groups beyond the last named one share it.
TreeListItem* BuildSearchRangeRows(BookTable bookTable, const Versification& versification, const SearchRange& range);
u16 RowCount(const TreeListItem* rows);
// Every row with children gets its state from its direct children: partly when one of them
// is partly or some but not all are checked; checked when more than half are.
void ComputeRowStates(TreeListItem* rows);
// The row and every row below it take the row's new state; its ancestors follow.
void ToggleRow(TreeListItem* rows, u16 index);
bool HasChildren(const TreeListItem* rows, u16 index);
bool IsExpanded(const TreeListItem* rows, u16 index);
// Expanding shows the direct children; collapsing hides every row below.
void SetExpanded(TreeListItem* rows, u16 index, bool expanded);
// The expansion kept in the preferences, read as bits from the most significant bit of the
// first byte: 0 the root, 1 + s section s, 4 + g group g.
void ApplyExpansionBits(TreeListItem* rows, u16 bits);
u16 ExpansionBits(const TreeListItem* rows);
// Every book row's check into the range.
void StoreRowsInRange(const TreeListItem* rows, SearchRange* range);
