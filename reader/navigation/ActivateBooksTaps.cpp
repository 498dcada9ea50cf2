// The tap rules of the installed-database list. A group head is on exactly while its group
// has a choice, so a head whose slot named a database no longer installed comes right with
// the first tap in its group.
#include "reader/navigation/ActivateBooksGroups.h"

namespace {

// Turns a tap on a list row into a new choice for that row's group. TapRow finds the group and
// passes the tap to the handler of its rule: one choice, several choices kept as a bit mask, or a
// Bible with a companion sub row. The handlers change row styles and the group's state together.
// Switching a group off by its head keeps the remembered choice, so the next tap on the head
// restores it.
constexpr u16 kMaskBits = 32;

}  // namespace

// Flip toggles, so the IsOn test lets callers repeat the call: a row already on stays on.
void CActivateBooksGroups::SwitchOn(u16 row)
{
    if (!IsOn(row))
        Flip(row);
}

void CActivateBooksGroups::SwitchOff(u16 row)
{
    if (IsOn(row))
        Flip(row);
}

// The bit is toggled, not set, so calls must come in pairs: once when the database is chosen and
// once when it is dropped.
void CActivateBooksGroups::FlipPartsBoldness(u16 row)
{
    for (u16 r = static_cast<u16>(row + 1); r < ItemCount() && Items()[r].level == 2; ++r)
        Items()[r].style ^= kRowPlain;
}

// Writes the whole style, not one bit: 2 is a ticked box in bold, 1 an empty box in plain type. A
// sub row that is not shown keeps its style.
void CActivateBooksGroups::SetSubRowTick(u16 row, bool ticked)
{
    TreeListItem& sub = Items()[row + 1];
    if (sub.flags & kTreeItemShown)
        sub.style = ticked ? kRowOn : kRowPlain;
}

bool CActivateBooksGroups::TapRow(u16 row)
{
    const DatabaseGroupSpec* group = GroupOfRow(row);
    if (!group)
        return false;
    DatabaseGroupState* state = &m_states[IndexOfGroup(group)];
    // The head answers for its whole group: while it is disabled, taps on the rows below it are
    // refused too.
    if (!IsRowEnabled(state->head))
        return false;
    switch (group->rule) {
    case GroupRule::kSingle:
    case GroupRule::kCommentary: TapSingleGroup(row, state); break;
    case GroupRule::kSeveral: TapMultiGroup(row, state); break;
    case GroupRule::kBible:
        if (group->kind == kKindComplementary)
            TapComplementaryBible(row);
        else if (group->kind == kKindBibleNotes)
            TapBibleNotes(row);
        else
            TapBibleGroup(row, state);
        break;
    }
    // True even when nothing changed, as after a tap on the choice already made.
    return true;
}

void CActivateBooksGroups::TapSingleGroup(u16 row, DatabaseGroupState* state)
{
    if (row == state->head) {
        if (state->selected != kNoRow) {
            SwitchOff(state->head);
            SwitchOff(state->selected);
            FlipPartsBoldness(state->selected);
            state->selected = kNoRow;
            return;
        }
        row = state->remembered != kNoRow ? state->remembered : static_cast<u16>(state->head + 1);
    }
    // A tap on a part counts for its database: with the database on row 6 and parts on 7 and 8, a
    // tap on 8 climbs to 6.
    while (row > state->head + 1 && Items()[row].level > 1)
        --row;
    // Leaving here also keeps the boldness flips paired.
    if (IsOn(row))
        return;
    if (state->selected != kNoRow) {
        SwitchOff(state->selected);
        FlipPartsBoldness(state->selected);
    }
    SwitchOn(state->head);
    SwitchOn(row);
    FlipPartsBoldness(row);
    state->selected = state->remembered = row;
}

void CActivateBooksGroups::TapBibleGroup(u16 row, DatabaseGroupState* state)
{
    auto isTicked = [this](u16 bibleRow) {
        const TreeListItem& sub = Items()[bibleRow + 1];
        return (sub.flags & kTreeItemShown) && (sub.style & kRowOn);
    };
    // Leaves state->selected alone; the end of the method records the new row.
    auto select = [&](u16 bibleRow) {
        if (IsOn(bibleRow))
            return;
        if (state->selected != kNoRow) {
            SwitchOff(state->selected);
            SetSubRowTick(state->selected, false);
        }
        SwitchOn(state->head);
        SwitchOn(bibleRow);
    };
    if (row == state->head) {
        if (state->selected != kNoRow) {
            // Read before SetSubRowTick clears the tick, or the head could not bring it back.
            state->rememberedCompanionTick = isTicked(state->selected);
            SwitchOff(state->head);
            SwitchOff(state->selected);
            SetSubRowTick(state->selected, false);
            state->selected = kNoRow;
            return;
        }
        row = state->remembered != kNoRow ? state->remembered : static_cast<u16>(state->head + 1);
        select(row);
        if (state->rememberedCompanionTick)
            SetSubRowTick(row, true);
    } else if (Items()[row].level == 2) {
        const u16 bibleRow = static_cast<u16>(row - 1);
        // Under a Bible that is on, the tap changes just the tick; under one that is off and
        // unticked, it chooses the Bible as well.
        if (IsOn(bibleRow) || isTicked(bibleRow)) {
            SetSubRowTick(bibleRow, !isTicked(bibleRow));
        } else {
            select(bibleRow);
            SetSubRowTick(bibleRow, true);
        }
        row = bibleRow;
    } else {
        select(row);
    }
    if (IsOn(row))
        state->selected = state->remembered = row;
}

void CActivateBooksGroups::TapComplementaryBible(u16 row)
{
    DatabaseGroupState* complementary = &m_states[IndexOfKind(kKindComplementary)];
    DatabaseGroupState* notes = &m_states[IndexOfKind(kKindBibleNotes)];
    TapBibleGroup(row, complementary);
    m_complementaryTicked = complementary->selected != kNoRow;
    // The two groups exclude each other. A tap on the head of a group with a choice switches it
    // off, so this clears the notes but remembers them.
    if (complementary->selected != kNoRow && notes->selected != kNoRow)
        TapBibleGroup(notes->head, notes);
}

void CActivateBooksGroups::TapBibleNotes(u16 row)
{
    DatabaseGroupState* complementary = &m_states[IndexOfKind(kKindComplementary)];
    DatabaseGroupState* notes = &m_states[IndexOfKind(kKindBibleNotes)];
    TapBibleGroup(row, notes);
    if (complementary->selected != kNoRow && notes->selected != kNoRow)
        TapBibleGroup(complementary->head, complementary);
}

void CActivateBooksGroups::TapMultiGroup(u16 row, DatabaseGroupState* state)
{
    const DatabaseGroupSpec* group = GroupOfRow(row);
    const u16 end = GroupEnd(IndexOfGroup(group));
    // Rows from catalogue index 32 on have no bit, so they can never be ticked.
    auto bitOf = [this](u16 r) {
        const u8 index = Items()[r].ownerByte;
        return index < kMaskBits ? u32(1) << index : 0;
    };
    if (row == state->head) {
        const bool wasOn = state->mask != 0;
        u32 mask = 0;
        if (!wasOn) {
            // With nothing remembered, the head ticks the group's first row.
            mask = state->rememberedMask;
            if (!mask && state->head + 1 < end)
                mask = bitOf(static_cast<u16>(state->head + 1));
            state->rememberedMask = mask;
        }
        for (u16 r = static_cast<u16>(state->head + 1); r < end; ++r) {
            if (!(bitOf(r) & (wasOn ? state->mask : mask)))
                continue;
            if (wasOn)
                SwitchOff(r);
            else
                SwitchOn(r);
        }
        // Stored after the loop, which needs the old mask to find the rows to switch off.
        state->mask = mask;
    } else {
        const u32 bit = bitOf(row);
        if (!bit)
            return;
        // Mask 5 with the row of index 2 tapped becomes 1. Unticking the last row empties
        // rememberedMask too.
        state->mask = state->rememberedMask = state->mask ^ bit;
        Flip(row);
    }
    if (state->mask)
        SwitchOn(state->head);
    else
        SwitchOff(state->head);
}
