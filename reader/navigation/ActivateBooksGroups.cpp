// The installed-database list's groups: the table of kinds, the catalogue read by table, the
// rows built from what the database list holds, and the marks turned into a selection.
#include "reader/navigation/ActivateBooksGroups.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/databases/BookInfoTables.h"
#include "content/databases/DatabaseList.h"

// Builds the rows of the installed-database list and reads their marks back into a selection
// record. BuildList saves the old marks and scroll place, counts rows per group, fills one item
// block and hands it to the list control; ListToSelection later goes from marked rows through
// their owner bytes to catalogue types. The per-group states hold row indexes into that block, so
// both must be renewed together. Table order matters: heads are assigned in it, and GroupOfRow and
// GroupEnd depend on heads rising with the table index.
const DatabaseGroupSpec kDatabaseGroups[kDatabaseGroupCount] = {
    {kKindBible, kProductReader, "Bible", kReaderCreator, CatalogueTable::kBibles1, GroupRule::kBible, kSlotBible},
    {kKindComplementary, kProductReader, "Complementary Bible", kReaderCreator, CatalogueTable::kBibles2,
     GroupRule::kBible, kSlotSecondBible},
    {kKindBibleNotes, kProductReader, "Bible Notes", kReaderCreator, CatalogueTable::kBibles3, GroupRule::kBible,
     kSlotSecondBible},
    {kKindCrossReferences, kProductReader, "Cross References", kReaderCreator, CatalogueTable::kCrossReferences,
     GroupRule::kSingle, kSlotCrossReferences},
    {kKindStrongsLexicon, kProductReader, "Strong's Lexicons", kLexiconCreator, CatalogueTable::kLexicons,
     GroupRule::kSingle, kSlotStrongsLexicon},
    {kKindReferenceResources, kProductReader, "Reference Resources", kDictionaryCreator,
     CatalogueTable::kDictionaries, GroupRule::kSeveral, kSlotDictionary},
    {kKindCommentary, kProductReader, "Commentary", kCommentaryCreator, CatalogueTable::kCommentaries,
     GroupRule::kCommentary, kSlotCommentary},
    {kKindImages, kProductReader, "Images Resources", kImageCreator, CatalogueTable::kImages, GroupRule::kSeveral,
     kSlotImages},
    {kKindConcordance, kProductConcordance, "Concordances", kConcordanceCreator, CatalogueTable::kConcordances,
     GroupRule::kSingle, kSlotConcordance},
    {kKindStrongsConcordance, kProductConcordance, "Strongs Concordances", kConcordanceCreator,
     CatalogueTable::kStrongsConcordances, GroupRule::kSingle, kSlotStrongsConcordance},
    {kKindExplorer, kProductExplorer, "Themes", kExplorerCreator, CatalogueTable::kExplorers, GroupRule::kSingle,
     kSlotExplorer},
};

namespace {

// A row keeps its catalogue index in one byte, and a mask has 32 bits.
constexpr u16 kMaxCatalogueRows = 256;
constexpr u16 kMaskBits = 32;

// The on and off styles of a check box, and likewise of a radio button, differ just in kRowOn and
// kRowPlain, the two bits Flip toggles. A pair that differed elsewhere could not be switched by
// Flip.
constexpr u8 kHeadGreyStyle = kRowGrey | kRowPlain;
constexpr u8 kCheckOffStyle = kRowPlain;
constexpr u8 kCheckOnStyle = kRowOn;
constexpr u8 kRadioOffStyle = kRowRadio | kRowPlain;
constexpr u8 kRadioOnStyle = kRowRadio | kRowOn;
constexpr u8 kPartBoldStyle = kRowNoIcon;
constexpr u8 kPartPlainStyle = kRowNoIcon | kRowPlain;

// Shifting a 32-bit value by 32 or more is undefined, so such an index gives 0: a record from
// index 32 on still gets a row, but its test against the slot's mask fails and it starts unticked.
u32 MaskBit(u16 index) { return index < kMaskBits ? u32(1) << index : 0; }

// Stops at a NUL, at the end of the source field or one short of the output size, so a field
// filled to its last byte needs no NUL of its own. With size 4, "Bible" becomes "Bib". A size of 0
// writes nothing, not even the NUL.
void CopyBounded(char* out, u16 size, const char* text, std::size_t field)
{
    if (!size)
        return;
    std::size_t n = 0;
    while (n < field && n + 1 < size && text[n])
        ++n;
    std::memcpy(out, text, n);
    out[n] = 0;
}

// A null text leaves the item's text bytes as they were, which suits a row that is not shown. The
// index goes into the owner byte, the link from a row back to its catalogue record.
void SetRow(TreeListItem* item, const char* text, u8 level, u8 index, u8 style, bool shown)
{
    if (text)
        CopyBounded(item->text, sizeof item->text, text, sizeof item->text);
    item->level = level;
    item->ownerByte = index;
    item->style = style;
    item->flags = shown ? kTreeItemShown : 0;
    item->textColor = item->backColor = item->underlineColor = kTreeKeepColour;
}

}  // namespace

// Keeps a pointer into the catalogue's own rows, so the view must not outlive them; a null table
// counts as empty. Dictionary records have their own stride but use BookInfo's type offset, so the
// two layouts must agree up to the type.
CatalogueTableView::CatalogueTableView(const BookInfoTables& catalogue, CatalogueTable table)
{
    auto use = [this](const void* rows, u16 count, u16 stride, u16 typeOffset, bool bible) {
        m_rows = static_cast<const u8*>(rows);
        m_count = rows ? count : 0;
        m_stride = stride;
        m_typeOffset = typeOffset;
        m_bible = bible;
    };
    constexpr u16 kBible = sizeof(BibleBookInfo), kBook = sizeof(BookInfo), kDictionary = sizeof(DictionaryBookInfo);
    constexpr u16 kBibleType = offsetof(BibleBookInfo, type), kBookType = offsetof(BookInfo, type);
    switch (table) {
    case CatalogueTable::kBibles1: use(catalogue.BibleInfos1(), catalogue.BibleInfoCount1(), kBible, kBibleType, true); break;
    case CatalogueTable::kBibles2: use(catalogue.BibleInfos2(), catalogue.BibleInfoCount2(), kBible, kBibleType, true); break;
    case CatalogueTable::kBibles3: use(catalogue.BibleInfos3(), catalogue.BibleInfoCount3(), kBible, kBibleType, true); break;
    case CatalogueTable::kCrossReferences: use(catalogue.CrossRefInfos(), catalogue.CrossRefInfoCount(), kBook, kBookType, false); break;
    case CatalogueTable::kLexicons: use(catalogue.LexiconInfos(), catalogue.LexiconInfoCount(), kDictionary, kBookType, false); break;
    case CatalogueTable::kDictionaries: use(catalogue.DictionaryInfos(), catalogue.DictionaryInfoCount(), kDictionary, kBookType, false); break;
    case CatalogueTable::kCommentaries: use(catalogue.CommentaryInfos(), catalogue.CommentaryInfoCount(), kBook, kBookType, false); break;
    case CatalogueTable::kImages: use(catalogue.ImageInfos(), catalogue.ImageInfoCount(), kBook, kBookType, false); break;
    case CatalogueTable::kConcordances: use(catalogue.ConcordanceInfos(), catalogue.ConcordanceInfoCount(), kBook, kBookType, false); break;
    case CatalogueTable::kStrongsConcordances:
        use(catalogue.StrongsConcordanceInfos(), catalogue.StrongsConcordanceInfoCount(), kBook, kBookType, false);
        break;
    case CatalogueTable::kExplorers: use(catalogue.ExplorerInfos(), catalogue.ExplorerInfoCount(), kBook, kBookType, false); break;
    }
    // Index 255 is the last that fits the owner byte; a record at 256 would be stored as 0 and
    // taken for the first one.
    if (m_count > kMaxCatalogueRows)
        m_count = kMaxCatalogueRows;
}

// An index past the end gives 0. The bytes are copied out because the record is addressed through
// a raw byte pointer, whose static type promises no alignment.
u32 CatalogueTableView::Type(u16 index) const
{
    u32 type = 0;
    if (index < m_count)
        std::memcpy(&type, Record(index) + m_typeOffset, sizeof type);
    return type;
}

// Reads the two bytes directly after the 32-bit type, so each record layout must keep the version
// there. In the commentary table 0 marks the start of a catalogue group, and an index past the end
// also gives 0, so loops test Count first.
u16 CatalogueTableView::MinVersion(u16 index) const
{
    u16 version = 0;
    if (index < m_count)
        std::memcpy(&version, Record(index) + m_typeOffset + sizeof(u32), sizeof version);
    return version;
}

u32 CatalogueTableView::CompanionType(u16 index) const
{
    u32 type = 0;
    if (m_bible && index < m_count)
        std::memcpy(&type, Record(index) + offsetof(BibleBookInfo, companionType), sizeof type);
    return type;
}

// Takes the name from the very start of the record and limits it by the Bible record's name field,
// whichever table is viewed; a layout with the name elsewhere or shorter would break this.
void CatalogueTableView::CopyName(u16 index, char* out, u16 size) const
{
    CopyBounded(out, size, index < m_count ? reinterpret_cast<const char*>(Record(index)) : "", sizeof BibleBookInfo::name);
}

void CatalogueTableView::CopyCompanionName(u16 index, char* out, u16 size) const
{
    const char* name = m_bible && index < m_count
                           ? reinterpret_cast<const char*>(Record(index) + offsetof(BibleBookInfo, companionName))
                           : "";
    CopyBounded(out, size, name, sizeof BibleBookInfo::companionName);
}

// An unknown kind falls back to index 0, the Bible group, so State, HasRows and ScrollToKind then
// answer for Bibles instead of reporting an error.
u8 CActivateBooksGroups::IndexOfKind(u32 kind)
{
    for (u8 i = 0; i < kDatabaseGroupCount; ++i)
        if (kDatabaseGroups[i].kind == kind)
            return i;
    return 0;
}

// With no database list, or a closed one, nothing counts as installed and each group shrinks to
// its grey head. The key needs just the two fields named by the match flags, and the search starts
// from the first entry.
bool CActivateBooksGroups::IsInstalled(u32 creator, u32 type) const
{
    if (!m_databases || !m_databases->IsOpen())
        return false;
    DatabaseListEntry key{};
    key.identity.creator = creator;
    key.identity.type = type;
    u16 start = 0;
    return m_databases->Find(kMatchCreator | kMatchType, &key, &start);
}

// Must count exactly the rows FillGroup writes, since the item block's size and the heads come
// from here. A Bible takes two rows even without a companion: three installed Bibles give 1 + 3 *
// 2 = 7.
u16 CActivateBooksGroups::CountGroupRows(const DatabaseGroupSpec& group) const
{
    const CatalogueTableView table(*m_catalogue, group.table);
    u16 rows = 1;
    if (group.rule != GroupRule::kCommentary) {
        for (u16 i = 0; i < table.Count(); ++i)
            if (IsInstalled(group.creator, table.Type(i)))
                rows = static_cast<u16>(rows + (group.rule == GroupRule::kBible ? 2 : 1));
        return rows;
    }
    // A record with version 0 opens a catalogue group and the non-zero ones after it are its
    // parts. For versions 0, 1, 1, 0, 1 with just the first two parts installed, the total is 1 +
    // 2 + 1 = 4, as the second group has no part to show.
    for (u16 i = 0; i < table.Count(); ++i) {
        if (table.MinVersion(i) != 0)
            continue;
        u16 parts = 0;
        for (u16 j = static_cast<u16>(i + 1); j < table.Count() && table.MinVersion(j) != 0; ++j)
            parts = static_cast<u16>(parts + (IsInstalled(group.creator, table.Type(j)) ? 1 : 0));
        if (parts)
            rows = static_cast<u16>(rows + parts + 1);
    }
    return rows;
}

// Outside the two groups that share the second Bible's slot, any non-zero slot turns the head on.
bool CActivateBooksGroups::IsHeadOn(const DatabaseGroupSpec& group, const SelectionRecord& selection) const
{
    const u32 slot = GetSelectionSlot(selection, group.slot);
    if (!slot)
        return false;
    if (group.kind != kKindComplementary && group.kind != kKindBibleNotes)
        return true;
    // The second Bible's slot is shared: it belongs to the first of the two tables naming it.
    const u32 companion = GetSelectionSlot(selection, kSlotSecondBibleCompanion);
    // A stored companion of 0 matches on the type alone; otherwise the record's companion must
    // agree too, which tells apart records that share a type.
    auto names = [&](CatalogueTable which) {
        const CatalogueTableView table(*m_catalogue, which);
        for (u16 i = 0; i < table.Count(); ++i)
            if (table.Type(i) == slot && (companion == 0 || table.CompanionType(i) == companion))
                return true;
        return false;
    };
    // A pair found in both tables goes to Complementary Bible, so Bible Notes is on only when the
    // first table does not name it. Otherwise both heads would light up for one choice.
    const bool complementary = names(CatalogueTable::kBibles2);
    return group.kind == kKindComplementary ? complementary : !complementary && names(CatalogueTable::kBibles3);
}

// The row cursor is shared by successive groups and moves on by one for each item written; on
// entry it equals the group's head, on return the next group's.
void CActivateBooksGroups::FillGroup(const DatabaseGroupSpec& group, DatabaseGroupState* state,
                                     const SelectionRecord& selection, TreeListItem* items, u16* row) const
{
    const CatalogueTableView table(*m_catalogue, group.table);
    const bool hasRows = CountGroupRows(group) > 1;
    const bool headOn = hasRows && IsHeadOn(group, selection);
    const u32 slot = GetSelectionSlot(selection, group.slot);
    SetRow(&items[(*row)++], group.title, 0, 0, !hasRows ? kHeadGreyStyle : headOn ? kCheckOnStyle : kCheckOffStyle,
           true);
    char name[sizeof TreeListItem::text];
    // The row number is recorded before the cursor moves, so it names the row being written.
    // Testing for kNoRow keeps a single radio button on when two records carry the same type.
    auto radioRow = [&](u16 index, u32 type) {
        table.CopyName(index, name, sizeof name);
        const bool on = headOn && type == slot && state->selected == kNoRow;
        if (on)
            state->selected = state->remembered = *row;
        SetRow(&items[(*row)++], name, 1, static_cast<u8>(index), on ? kRadioOnStyle : kRadioOffStyle, true);
        return on;
    };
    for (u16 i = 0; i < table.Count(); ++i) {
        const u32 type = table.Type(i);
        if (group.rule == GroupRule::kCommentary) {
            if (table.MinVersion(i) != 0)
                continue;
            // partRecords counts the parts in the catalogue and bounds the second pass, while
            // parts counts the installed ones and decides whether the group appears. The opening
            // record's own type is not looked up.
            u16 partRecords = 0, parts = 0;
            for (u16 j = static_cast<u16>(i + 1); j < table.Count() && table.MinVersion(j) != 0; ++j, ++partRecords)
                parts = static_cast<u16>(parts + (IsInstalled(group.creator, table.Type(j)) ? 1 : 0));
            if (!parts)
                continue;
            const bool on = radioRow(i, type);
            for (u16 j = static_cast<u16>(i + 1); j <= i + partRecords; ++j) {
                if (!IsInstalled(group.creator, table.Type(j)))
                    continue;
                table.CopyName(j, name, sizeof name);
                // A part row carries the index of its opening record, not its own, so RowType
                // gives the group's type for it. The row stays hidden when the catalogue lists
                // just one part; with two listed and one installed it is shown.
                SetRow(&items[(*row)++], name, 2, static_cast<u8>(i), on ? kPartBoldStyle : kPartPlainStyle,
                       partRecords != 1);
            }
            continue;
        }
        if (!IsInstalled(group.creator, type))
            continue;
        if (group.rule == GroupRule::kSeveral) {
            table.CopyName(i, name, sizeof name);
            // Only installed records reach the state's mask. With a slot of 5 (bits 0 and 2) and
            // record 2 not installed, the mask becomes 1, and ListToSelection will write 1.
            const bool on = headOn && (slot & MaskBit(i));
            if (on)
                state->mask = state->rememberedMask = state->mask | MaskBit(i);
            SetRow(&items[(*row)++], name, 1, static_cast<u8>(i), on ? kCheckOnStyle : kCheckOffStyle, true);
            continue;
        }
        const bool on = radioRow(i, type);
        if (group.rule != GroupRule::kBible)
            continue;
        const u32 companion = table.CompanionType(i);
        // The sub-row is written even without an installed companion, then hidden, so the row
        // after a Bible is its sub-row in each case; CountGroupRows and ListToSelection rely on
        // that.
        TreeListItem* sub = &items[(*row)++];
        if (companion && IsInstalled(kReaderCreator, companion)) {
            table.CopyCompanionName(i, name, sizeof name);
            // Ticked only under the chosen Bible, and only if the slot after the group's own holds
            // this same companion.
            const bool ticked = on && GetSelectionSlot(selection, static_cast<u16>(group.slot + 1)) == companion;
            SetRow(sub, name, 2, static_cast<u8>(i), ticked ? kCheckOnStyle : kCheckOffStyle, true);
        } else {
            SetRow(sub, nullptr, 2, static_cast<u8>(i), 0, false);
        }
    }
}

void CActivateBooksGroups::BuildList(const SelectionRecord& selection)
{
    // The first database row shown, to find again among the new rows.
    const u16 oldFirst = m_list->FirstShown();
    // The place is kept as kind and catalogue index, because row numbers shift when databases come
    // or go. Heads and sub-rows are passed over, and 0 means no database row was found.
    u32 placeKind = 0;
    u8 placeIndex = 0;
    for (u16 p = oldFirst; p < m_list->VisibleCount() && !placeKind; ++p) {
        const u16 row = m_list->VisibleIndex(p);
        if (Items()[row].level == 1) {
            placeKind = RowKind(row);
            placeIndex = Items()[row].ownerByte;
        }
    }
    // Has to run before the states are reset below, as it reads the old rows through them. On a
    // first build there are no rows, the call changes nothing and the given selection is used as
    // it is.
    SelectionRecord marks = selection;
    ListToSelection(&marks);

    // First pass: each head is the sum of the counts before it. With two installed Bibles the
    // Bible head is 0 and the next group's head is 5.
    u16 count = 0;
    for (u8 i = 0; i < kDatabaseGroupCount; ++i) {
        m_states[i] = DatabaseGroupState{};
        if (kDatabaseGroups[i].mode == m_mode) {
            m_states[i].head = count;
            count = static_cast<u16>(count + CountGroupRows(kDatabaseGroups[i]));
        }
    }
    auto* items = static_cast<TreeListItem*>(MemBlockNew(u32(count) * sizeof(TreeListItem)));
    if (!items)
        return;
    u16 row = 0;
    for (u8 i = 0; i < kDatabaseGroupCount; ++i)
        if (m_states[i].head != kNoRow)
            FillGroup(kDatabaseGroups[i], &m_states[i], marks, items, &row);
    m_list->SetItems(items);

    // The list is given a position among the visible rows, not an item index; hidden sub-rows make
    // the two differ. A mode without the images group passes 0.
    const u16 imagesHead = m_states[IndexOfKind(kKindImages)].head;
    m_list->SetExtensionRow(imagesHead == kNoRow ? 0 : static_cast<u16>(m_list->GetVisiblePosition(imagesHead)));

    if (placeKind) {
        for (u16 r = 0; r < count; ++r) {
            if (Items()[r].level == 1 && Items()[r].ownerByte == placeIndex && RowKind(r) == placeKind) {
                // The old scroll position is restored first, so EnsureVisible has to correct it
                // only by what the inserted or removed rows require.
                if (oldFirst < m_list->VisibleCount())
                    m_list->SetFirstVisible(oldFirst);
                m_list->EnsureVisible(r, false);
                break;
            }
        }
    }
    ApplyDefaultChoice();
}

// Sends the head row through the group's own tap method instead of setting marks here, so the tap
// rules stay in one place. Nothing happens in a mode other than reader or concordance, in an empty
// group, or when a row is already chosen.
void CActivateBooksGroups::ApplyDefaultChoice()
{
    const u32 kind = m_mode == kProductReader ? u32(kKindBible) : m_mode == kProductConcordance ? u32(kKindConcordance) : 0;
    if (!kind || !HasRows(kind))
        return;
    DatabaseGroupState& state = m_states[IndexOfKind(kind)];
    if (state.selected != kNoRow)
        return;
    if (kind == kKindBible)
        TapBibleGroup(state.head, &state);
    else
        TapSingleGroup(state.head, &state);
}

// The slots are cleared first and then only groups with a choice write. That lets Complementary
// Bible and Bible Notes share a slot: the one without a choice does not wipe the other's.
bool CActivateBooksGroups::ListToSelection(SelectionRecord* record) const
{
    if (!ItemCount())
        return false;
    ClearSelectionSlots(record, m_mode, false);
    for (u8 i = 0; i < kDatabaseGroupCount; ++i) {
        const DatabaseGroupSpec& group = kDatabaseGroups[i];
        const DatabaseGroupState& state = m_states[i];
        if (state.head == kNoRow)
            continue;
        if (group.rule == GroupRule::kSeveral) {
            if (state.mask)
                SetSelectionSlot(record, group.slot, state.mask);
            continue;
        }
        if (state.selected == kNoRow)
            continue;
        const CatalogueTableView table(*m_catalogue, group.table);
        const u8 index = Items()[state.selected].ownerByte;
        SetSelectionSlot(record, group.slot, table.Type(index));
        if (group.rule == GroupRule::kBible) {
            // A hidden sub-row never counts as ticked, and an unticked one stores 0 so that the
            // record holds no companion.
            const TreeListItem& sub = Items()[state.selected + 1];
            const bool ticked = (sub.flags & kTreeItemShown) && (sub.style & kRowOn);
            SetSelectionSlot(record, static_cast<u16>(group.slot + 1), ticked ? table.CompanionType(index) : 0);
        }
    }
    return true;
}

// The last head at or before the row wins: with heads 0, 5 and 6, row 5 belongs to the second
// group. Groups outside the mode have no head and are skipped.
const DatabaseGroupSpec* CActivateBooksGroups::GroupOfRow(u16 row) const
{
    if (row >= ItemCount())
        return nullptr;
    const DatabaseGroupSpec* group = nullptr;
    for (u8 i = 0; i < kDatabaseGroupCount; ++i)
        if (m_states[i].head != kNoRow && m_states[i].head <= row)
            group = &kDatabaseGroups[i];
    return group;
}

u32 CActivateBooksGroups::RowKind(u16 row) const
{
    const DatabaseGroupSpec* group = GroupOfRow(row);
    return group ? group->kind : 0;
}

bool CActivateBooksGroups::IsGroupHead(u16 row) const
{
    for (const DatabaseGroupState& state : m_states)
        if (state.head != kNoRow && state.head == row)
            return true;
    return false;
}

bool CActivateBooksGroups::IsRowEnabled(u16 row) const { return row < ItemCount() && !(Items()[row].style & kRowGrey); }

// Gives the index one past the group's last row: the next head present in this mode, or the item
// count for the last group.
u16 CActivateBooksGroups::GroupEnd(u8 groupIndex) const
{
    for (u8 i = static_cast<u8>(groupIndex + 1); i < kDatabaseGroupCount; ++i)
        if (m_states[i].head != kNoRow)
            return m_states[i].head;
    return ItemCount();
}

bool CActivateBooksGroups::HasRows(u32 kind) const
{
    const u8 index = IndexOfKind(kind);
    return m_states[index].head != kNoRow && GroupEnd(index) > m_states[index].head + 1;
}

// For a group head the owner byte is 0, so the result is the type of the table's first record, not
// 0; IsGroupHead tells the two cases apart.
u32 CActivateBooksGroups::RowType(u16 row) const
{
    const DatabaseGroupSpec* group = GroupOfRow(row);
    return group ? CatalogueTableView(*m_catalogue, group->table).Type(Items()[row].ownerByte) : 0;
}

void CActivateBooksGroups::ScrollToKind(u32 kind)
{
    const u8 index = IndexOfKind(kind);
    const DatabaseGroupState& state = m_states[index];
    if (state.head == kNoRow || state.head >= ItemCount())
        return;
    const i32 position = m_list->GetVisiblePosition(state.head);
    if (position >= 0)
        m_list->SetFirstVisible(static_cast<u16>(position));
    // A group with several choices keeps a mask and no selected row, so its first ticked row
    // stands in. The choice is brought into view after the head is placed at the top, so it takes
    // precedence when both do not fit.
    u16 choice = state.selected;
    if (kDatabaseGroups[index].rule == GroupRule::kSeveral)
        for (u16 r = static_cast<u16>(state.head + 1); r < GroupEnd(index) && choice == kNoRow; ++r)
            if (IsOn(r))
                choice = r;
    if (choice != kNoRow)
        m_list->EnsureVisible(choice, false);
}
