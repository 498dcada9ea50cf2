// Building the search range tree, its check states and its expansion.
#include "study/concordance/SearchRangeTree.h"

#include <cstring>
#include <vector>

#include "PAL/system/MemBlock.h"
#include "content/references/BookTableView.h"
#include "content/references/Versification.h"
#include "study/concordance/SearchRange.h"

namespace {

// Keeps the tree as one flat block of rows in which a row's children follow it with a higher
// level, so a subtree is a run of neighbouring rows. BuildSearchRangeRows sorts the books into
// sections and groups, writes them out in that order and takes the check marks of the books from
// the range. The marks of the rows above are derived from their children, at first by
// ComputeRowStates and after a tap by ToggleRow. Expansion is kept apart from this in the shown
// flags and packed into one word for the preferences. StoreRowsInRange carries the book marks back
// to the range.
constexpr u16 kMaxSections = 3;
constexpr u16 kMaxGroupsPerSection = 16;
constexpr u16 kMaxBooksPerGroup = 86;
// One name table serves all three levels: books use their own number, the three sections slots 86
// to 88, and the groups those from 89 on.
constexpr u32 kSectionNameSlot = 86;
constexpr u32 kGroupNameSlot = 89;
// Bit 0 is the root, 1 to 3 are the sections and 4 to 13 the groups 0 to 9. Higher groups have no
// bit, so their expansion is not remembered.
constexpr u16 kSectionBit = 1;
constexpr u16 kGroupBit = 4;
constexpr u16 kLastGroupBit = 13;  // group 9

TreeListItem Row(u8 level, u8 number, const char* text, std::size_t length)
{
    TreeListItem row{};
    // Longer names are cut. The row starts zeroed, so the byte left over ends the text.
    const std::size_t n = length < sizeof row.text - 1 ? length : sizeof row.text - 1;
    std::memcpy(row.text, text, n);
    row.level = level;
    row.ownerByte = number;
    row.textColor = kTreeKeepColour;
    row.backColor = kTreeKeepColour;
    row.underlineColor = kTreeKeepColour;
    return row;
}

TreeListItem NamedRow(BookTable table, u8 level, u8 number, u32 slot)
{
    const char* name = table.FullName(u16(slot));
    // The length is bounded by the field width, as a name may fill its field without a NUL.
    return Row(level, number, name, strnlen(name, booktable::kFullNameWidth));
}

// The end of the rows below `index`.
u16 SubtreeEnd(const TreeListItem* rows, u16 index)
{
    const u16 count = RowCount(rows);
    u16 end = u16(index + 1);
    while (end < count && rows[end].level > rows[index].level)
        ++end;
    return end;
}

// The state a row with children takes from its direct children.
u8 StateFromChildren(const TreeListItem* rows, u16 index)
{
    u32 n = 0, checked = 0;
    bool partly = false;
    const u16 end = SubtreeEnd(rows, index);
    for (u16 i = u16(index + 1); i < end; ++i) {
        // Deeper rows are skipped, since their marks already show in the direct children.
        if (rows[i].level != rows[index].level + 1)
            continue;
        ++n;
        checked += (rows[i].style & kRowChecked) ? 1 : 0;
        partly = partly || (rows[i].style & kRowPartly);
    }
    u8 state = 0;
    // With 2 of 3 children checked the row is partly and checked (4 > 3). With 2 of 4 it is partly
    // only, because half is not enough (4 > 4 fails). One partly marked child makes the row partly
    // even when all are checked.
    if (partly || (checked > 0 && checked < n))
        state |= kRowPartly;
    if (2 * checked > n)
        state |= kRowChecked;
    return state;
}

bool ParentOf(const TreeListItem* rows, u16 index, u16* parent)
{
    // The nearest row above with a lower level is the parent. The root has none, and *parent is
    // then left untouched.
    for (u16 i = index; i-- > 0;)
        if (rows[i].level < rows[index].level) {
            *parent = i;
            return true;
        }
    return false;
}

// The row's bit in the expansion word, or false for a row that has none.
bool ExpansionBit(const TreeListItem& row, u16* bit)
{
    if (row.level == kRootLevel)
        *bit = 0;
    else if (row.level == kSectionLevel)
        *bit = u16(kSectionBit + row.ownerByte);
    else if (row.level == kGroupLevel)
        *bit = u16(kGroupBit + row.ownerByte);
    else
        return false;
    return *bit <= kLastGroupBit;
}

bool BitOf(u16 bits, u16 bit)
{
    // Bits count from the top of each byte in memory order, so on a little-endian machine bit 0 is
    // 0x0080 in the word and bit 13 is 0x0400. SetBitOf must keep the same layout, or saved
    // preferences would open the wrong rows.
    u8 bytes[2];
    std::memcpy(bytes, &bits, 2);
    return (bytes[bit / 8] & (0x80 >> (bit % 8))) != 0;
}

void SetBitOf(u16* bits, u16 bit, bool on)
{
    u8 bytes[2];
    std::memcpy(bytes, bits, 2);
    const u8 mask = u8(0x80 >> (bit % 8));
    bytes[bit / 8] = u8(on ? bytes[bit / 8] | mask : bytes[bit / 8] & ~mask);
    std::memcpy(bits, bytes, 2);
}

}  // namespace

// The count comes from the block's size, so rows must be a MemBlock of exactly the rows and
// nothing more.
u16 RowCount(const TreeListItem* rows) { return rows ? u16(MemBlockSize(rows) / sizeof(TreeListItem)) : 0; }

TreeListItem* BuildSearchRangeRows(BookTable bookTable, const Versification& versification, const SearchRange& range)
{
    static const char kWholeBible[] = "Whole Bible";
    std::vector<TreeListItem> rows{Row(kRootLevel, 0, kWholeBible, sizeof kWholeBible - 1)};
    rows[0].flags = kTreeItemShown;
    struct Group {
        u8 number;
        std::vector<u16> books;
    };
    struct Section {
        u8 number;
        std::vector<Group> groups;
    };
    std::vector<Section> sections;
    for (u16 book = bookTable ? versification.FirstBook(bookTable) : kNoBook; book != kNoBook;
         book = versification.NextBook(bookTable, book)) {
        if (book >= booktable::kEntryCount)
            continue;
        // Module bytes: a section beyond the versification's has no name and no bit.
        const u8 sectionNumber = bookTable.Section(book);
        if (sectionNumber >= kMaxSections)
            continue;
        const u8 groupNumber = bookTable.Group(book);
        // Searched anew for each book, because push_back may move the sections. A section that
        // comes back after another one is continued.
        Section* section = nullptr;
        for (Section& s : sections)
            if (s.number == sectionNumber)
                section = &s;
        if (!section) {
            sections.push_back({sectionNumber, {}});
            section = &sections.back();
        }
        // Only the section's last group is compared. Books with the groups 1, 1, 2, 1 therefore
        // give three group rows, two of them with number 1.
        if (section->groups.empty() || section->groups.back().number != groupNumber) {
            if (section->groups.size() >= kMaxGroupsPerSection)
                continue;
            section->groups.push_back({groupNumber, {}});
        }
        if (section->groups.back().books.size() < kMaxBooksPerGroup)
            section->groups.back().books.push_back(book);
    }
    for (const Section& section : sections) {
        rows.push_back(NamedRow(bookTable, kSectionLevel, section.number, kSectionNameSlot + section.number));
        for (const Group& group : section.groups) {
            rows.push_back(NamedRow(bookTable, kGroupLevel, group.number, kGroupNameSlot + group.number));
            for (u16 book : group.books) {
                rows.push_back(NamedRow(bookTable, kBookLevel, u8(book), book));
                rows.back().style = range.IsBookSelected(book) ? kRowChecked : 0;
            }
        }
    }
    auto* block = static_cast<TreeListItem*>(MemBlockNew(u32(rows.size() * sizeof(TreeListItem))));
    if (!block)
        return nullptr;
    std::memcpy(static_cast<void*>(block), rows.data(), rows.size() * sizeof(TreeListItem));
    // Needs the finished block, as RowCount can't measure the vector's memory.
    ComputeRowStates(block);
    return block;
}

void ComputeRowStates(TreeListItem* rows)
{
    // Going from last to first settles every child before its parent reads it.
    for (u16 i = RowCount(rows); i-- > 0;)
        if (HasChildren(rows, i))
            rows[i].style = StateFromChildren(rows, i);
}

void ToggleRow(TreeListItem* rows, u16 index)
{
    if (index >= RowCount(rows))
        return;
    // A row that is partly checked with kRowChecked set is cleared, and one without it becomes
    // fully checked. The whole subtree takes the same state, which also wipes its partly marks.
    const u8 state = (rows[index].style & kRowChecked) ? 0 : kRowChecked;
    const u16 end = SubtreeEnd(rows, index);
    for (u16 i = index; i < end; ++i)
        rows[i].style = state;
    // Climbs to the root, deriving each parent anew. Once a parent keeps its state the rows above
    // it can't change either, so the climb stops.
    for (u16 child = index, parent = 0; ParentOf(rows, child, &parent); child = parent) {
        const u8 next = StateFromChildren(rows, parent);
        if (next == rows[parent].style)
            break;
        rows[parent].style = next;
    }
}

bool HasChildren(const TreeListItem* rows, u16 index)
{
    return index + 1 < RowCount(rows) && rows[index + 1].level > rows[index].level;
}

bool IsExpanded(const TreeListItem* rows, u16 index)
{
    // The first child stands for all, since SetExpanded shows or hides the direct children
    // together.
    return HasChildren(rows, index) && (rows[index + 1].flags & kTreeItemShown);
}

void SetExpanded(TreeListItem* rows, u16 index, bool expanded)
{
    const u16 end = SubtreeEnd(rows, index);
    for (u16 i = u16(index + 1); i < end; ++i) {
        // Collapsing hides the whole subtree, but expanding shows the direct children only. A
        // section closed and opened again therefore has its groups collapsed.
        if (!expanded)
            rows[i].flags &= u8(~kTreeItemShown);
        else if (rows[i].level == rows[index].level + 1)
            rows[i].flags |= kTreeItemShown;
    }
}

void ApplyExpansionBits(TreeListItem* rows, u16 bits)
{
    // The deepest rows first, so that a collapsed section hides what its groups showed.
    for (u8 level : {kGroupLevel, kSectionLevel, kRootLevel})
        for (u16 i = 0; i < RowCount(rows); ++i) {
            u16 bit = 0;
            // A row without a bit is collapsed.
            if (rows[i].level == level && HasChildren(rows, i))
                SetExpanded(rows, i, ExpansionBit(rows[i], &bit) && BitOf(bits, bit));
        }
}

u16 ExpansionBits(const TreeListItem* rows)
{
    u16 bits = 0;
    for (u16 i = 0; i < RowCount(rows); ++i) {
        u16 bit = 0;
        // Group rows with the same number share a bit, so one of them expanded sets it for all,
        // and ApplyExpansionBits then opens them all.
        if (ExpansionBit(rows[i], &bit) && IsExpanded(rows, i))
            SetBitOf(&bits, bit, true);
    }
    return bits;
}

void StoreRowsInRange(const TreeListItem* rows, SearchRange* range)
{
    // Books without a row keep the flag they had in the range.
    for (u16 i = 0; i < RowCount(rows); ++i)
        if (rows[i].level == kBookLevel)
            range->SetBook(rows[i].ownerByte, (rows[i].style & kRowChecked) != 0);
}
