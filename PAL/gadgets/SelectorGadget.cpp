// The selector base: items, availability, the recent and history lists, notifications.
#include "PAL/gadgets/SelectorGadget.h"

#include <algorithm>
#include <cstring>

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/system/MemBlock.h"

namespace {

// Keeps a selector's items, decides which of them are available, and maintains the recent and
// history lists that the caller supplies. Requests and picks are posted as gadget events carrying
// the gadget's id; HandleEvent takes the two open requests back from the queue and calls the
// virtual popup methods, while other notifications pass through unhandled. Popups are filled from
// filtered copies of the lists, held in the object and rebuilt on each call. The caller's lists
// must outlive the gadget, which stores only pointers to them.
constexpr i16 kPictureWidth = 11;
constexpr i16 kArrowOffset = 13;
constexpr i16 kArrowWidth = 7;
constexpr i16 kPartHeight = 13;

}  // namespace

// Both capacities are capped at the lists' room, which bounds the later moves inside the id
// arrays.
CSelectorGadget::CSelectorGadget(CPALForm* form, u16 gadgetID, u16 firstControlID, u16 secondControlID,
                                 SelectorIdList* recent, SelectorIdList* history, u16 historyCapacity,
                                 u16 recentCapacity)
    : CFormGadget(form, gadgetID), m_firstControlID(firstControlID), m_secondControlID(secondControlID),
      m_recent(recent), m_history(history), m_historyCapacity(std::min(historyCapacity, kSelectorListRoom)),
      m_recentCapacity(std::min(recentCapacity, kSelectorListRoom))
{
}

CSelectorGadget::~CSelectorGadget() { MemBlockFree(m_items); }

// Writes the lowered count back into the caller's list, so an oversized stored count is corrected
// for good: 40 with a capacity of 10 becomes 10. A missing list counts as empty.
u16 CSelectorGadget::ClampCount(SelectorIdList* list, u16 capacity)
{
    if (!list)
        return 0;
    list->count = std::min<u16>(list->count, std::min(capacity, kSelectorListRoom));
    return list->count;
}

bool CSelectorGadget::HandleEvent(PalEvent* event)
{
    if (event->eType != gadgetNotifyEvent || event->data.gadgetNotify.sourceID != m_id)
        return false;
    switch (event->data.gadgetNotify.subCode) {
    case selectorOpenRequest: return OnOpenRequest();
    case selectorFullListRequest: return OnFullListRequest();
    default: return false;
    }
}

// Moves the id to the front without duplicating it. Adding 9 to {5, 7, 9} shifts the two ids
// before it and gives {9, 5, 7}. Adding 4 to the same list at capacity 3 drops the last id and
// gives {4, 5, 7}.
void CSelectorGadget::AddRecent(u8 id)
{
    // A zero capacity must stop here, because the code below subtracts one from it.
    if (!m_recent || m_recentCapacity == 0)
        return;
    u16 count = ClampCount(m_recent, m_recentCapacity);
    u8* ids = m_recent->ids;
    u8* found = std::find(ids, ids + count, id);
    if (found == ids + count) {
        if (count >= m_recentCapacity)
            count = static_cast<u16>(m_recentCapacity - 1);
        std::memmove(ids + 1, ids, count);
        ++count;
    } else {
        std::memmove(ids + 1, ids, static_cast<std::size_t>(found - ids));
    }
    ids[0] = id;
    m_recent->count = count;
}

// Unlike the recent list, the history keeps repeated ids; when it is full, the oldest entry drops
// out.
void CSelectorGadget::AddHistory(u8 id)
{
    if (!m_history || m_historyCapacity == 0)
        return;
    u16 count = ClampCount(m_history, m_historyCapacity);
    if (count >= m_historyCapacity)
        count = static_cast<u16>(m_historyCapacity - 1);
    std::memmove(m_history->ids + 1, m_history->ids, count);
    m_history->ids[0] = id;
    m_history->count = static_cast<u16>(count + 1);
    // The recent list becomes the distinct ids of the history, newest first.
    if (m_recent)
        m_recent->count = 0;
    // Replayed from the oldest entry, so the newest ends up in front: a history of {3, 5, 3} gives
    // {3}, then {5, 3}, then {3, 5}.
    for (u16 i = m_history->count; i-- > 0;)
        AddRecent(m_history->ids[i]);
}

bool CSelectorGadget::OnOpenRequest()
{
    // Exactly one available item leaves nothing to choose, so no popup opens, yet the request
    // still counts as handled.
    if (GetAvailableItems()->count != 1)
        OpenRecentPopup();
    return true;
}

bool CSelectorGadget::OnFullListRequest()
{
    OpenFullPopup();
    return true;
}

bool CSelectorGadget::IsOwnerItemAvailable(u8) { return true; }

// Replaces the whole item array, so pointers obtained from FindItem before the call are invalid
// after it. Items past kMaxSelectorItems are dropped, and a failed allocation leaves the selector
// without items.
void CSelectorGadget::SetItems(u16 count, const SelectorItemEntry* items)
{
    const bool hadItems = m_items != nullptr;
    MemBlockFree(m_items);
    m_items = nullptr;
    m_itemCount = 0;
    if (count && items) {
        const u16 kept = std::min(count, kMaxSelectorItems);
        m_items = static_cast<SelectorItem*>(MemBlockNew(kept * sizeof(SelectorItem)));
        if (m_items) {
            for (u16 i = 0; i < kept; ++i)
                m_items[i] = SelectorItem{items[i].id, items[i].bitmap, items[i].askOwner, 1};
            m_itemCount = kept;
        }
    }
    // The first set of items leaves the caller's recent list as it was; replacing an existing set
    // empties it. The history is kept either way.
    if (hadItems && m_recent)
        m_recent->count = 0;
}

void CSelectorGadget::SetItemEnabled(u8 id, bool enabled)
{
    // Items that ask the owner are skipped, since their availability never reads this flag. The
    // loop runs on, so entries sharing an id change together.
    for (u16 i = 0; i < m_itemCount; ++i)
        if (m_items[i].id == id && !m_items[i].askOwner)
            m_items[i].enabled = enabled ? 1 : 0;
}

const SelectorItem* CSelectorGadget::FindItem(u8 id) const
{
    for (u16 i = 0; i < m_itemCount; ++i)
        if (m_items[i].id == id)
            return &m_items[i];
    return nullptr;
}

u16 CSelectorGadget::GetItemBitmap(u8 id) const
{
    const SelectorItem* item = FindItem(id);
    return item ? item->bitmap : 0;
}

// An index past the end counts as available, in line with IsItemIdAvailable, which accepts ids
// that have no item.
bool CSelectorGadget::IsItemAvailable(u16 index)
{
    if (index >= m_itemCount)
        return true;
    const SelectorItem& item = m_items[index];
    return item.askOwner ? IsOwnerItemAvailable(item.id) : item.enabled != 0;
}

bool CSelectorGadget::IsItemIdAvailable(u8 id)
{
    const SelectorItem* item = FindItem(id);
    return !item || IsItemAvailable(static_cast<u16>(item - m_items));
}

// The result points to a member that the next call overwrites, so it must not be kept across
// calls.
const SelectorItemIdList* CSelectorGadget::GetAvailableItems()
{
    m_availableItems.count = 0;
    for (u16 i = 0; i < m_itemCount; ++i)
        if (IsItemAvailable(i))
            m_availableItems.ids[m_availableItems.count++] = m_items[i].id;
    return &m_availableItems;
}

const SelectorIdList* CSelectorGadget::GetAvailableRecent()
{
    m_availableRecent.count = 0;
    // Also gives 0 for a missing list, so the loop never touches a null pointer.
    const u16 count = ClampCount(m_recent, m_recentCapacity);
    for (u16 i = 0; i < count; ++i)
        if (IsItemIdAvailable(m_recent->ids[i]))
            m_availableRecent.ids[m_availableRecent.count++] = m_recent->ids[i];
    return &m_availableRecent;
}

u16 CSelectorGadget::GetRecentCount() { return GetAvailableRecent()->count; }

u8 CSelectorGadget::GetRecentItem(u16 position)
{
    const SelectorIdList* recent = GetAvailableRecent();
    // Returns 0 past the end, so a caller that must tell this from an id of 0 should check
    // GetRecentCount first.
    return position < recent->count ? recent->ids[position] : 0;
}

// With bounds starting at x = 100, the picture part covers 100 to 110 and the arrow part 113 to
// 119. Any other control id gives an empty rectangle and skips the coordinate adjustment.
void CSelectorGadget::GetControlBounds(PalRect* out, u16 controlID)
{
    PalRect bounds;
    GetBounds(m_form->GetSafeHwnd(), &bounds);
    if (controlID == m_firstControlID)
        *out = PalRect{bounds.x, bounds.y, kPictureWidth, kPartHeight};
    else if (controlID == m_secondControlID)
        *out = PalRect{static_cast<i16>(bounds.x + kArrowOffset), bounds.y, kArrowWidth, kPartHeight};
    else {
        *out = PalRect{};
        return;
    }
    if (CUiServices* ui = UiServices())
        ui->AdjustCoordinates(1, 4, &out->x);
}

// Queues the event, so the reaction comes when the queue is processed, not before this returns.
void CSelectorGadget::Post(u16 subCode, u16 value)
{
    PalEvent event;
    event.eType = gadgetNotifyEvent;
    event.data.gadgetNotify.sourceID = m_id;
    event.data.gadgetNotify.subCode = subCode;
    event.data.gadgetNotify.selection = static_cast<i16>(value);
    EvtAddEventToQueue(&event);
}

void CSelectorGadget::PostItemChosen(u8 id) { Post(selectorItemChosen, id); }
void CSelectorGadget::PostButtonTap() { Post(selectorButtonTapped); }
void CSelectorGadget::PostOpenRequest() { Post(selectorOpenRequest); }
void CSelectorGadget::PostFullListRequest() { Post(selectorFullListRequest); }
