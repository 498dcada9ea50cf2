// The base of the popup selectors: a small set of picture items (at most 10) of which one is
// shown as current, a most-recently-used list and a history kept by the owner, and the
// notifications through which picks and taps reach the owner.
#pragma once

#include "PAL/ApplicationLib/FormGadget.h"

// u16 count, then ids newest first: 8 bytes, as the owner keeps the lists in its settings.
struct SelectorIdList {
    u16 count;
    u8 ids[6];
};
static_assert(sizeof(SelectorIdList) == 8);
constexpr u16 kSelectorListRoom = 6;

// The ids of the available items, rebuilt by the selector on every use.
struct SelectorItemIdList {
    u16 count;
    u8 ids[20];
};
static_assert(sizeof(SelectorItemIdList) == 22);

// What callers hand to SetItems.
struct SelectorItemEntry {
    u8 id;
    u16 bitmap;
    u8 askOwner;  // 1: available only when the owner's hook says so
};
static_assert(sizeof(SelectorItemEntry) == 6);

struct SelectorItem {
    u8 id;
    u16 bitmap;
    u8 askOwner;
    u8 enabled;
};
static_assert(sizeof(SelectorItem) == 6);

constexpr u16 kMaxSelectorItems = 10;

// Sub-codes of the selector's gadgetNotifyEvent: 1 and 2 are for the owner, 3 and 4 the
// selector posts to itself.
enum SelectorNotifyCode : u16 {
    selectorItemChosen = 1,
    selectorButtonTapped = 2,
    selectorOpenRequest = 3,
    selectorFullListRequest = 4,
};

enum SelectorPopupState : u32 { selectorNoPopup = 0, selectorFullPopup = 1, selectorRecentPopup = 2 };

class CSelectorGadget : public CFormGadget {
public:
    CSelectorGadget(CPALForm* form, u16 gadgetID, u16 firstControlID, u16 secondControlID, SelectorIdList* recent,
                    SelectorIdList* history, u16 historyCapacity, u16 recentCapacity);
    ~CSelectorGadget() override;

    bool HandleEvent(PalEvent* event) override;

    virtual void AddRecent(u8 id);
    virtual void AddHistory(u8 id);
    virtual bool OnOpenRequest();
    virtual bool OnFullListRequest();
    virtual void OpenRecentPopup() = 0;
    virtual void OpenFullPopup() = 0;
    virtual void ClosePopup() = 0;
    virtual bool IsOwnerItemAvailable(u8 id);

    void SetItems(u16 count, const SelectorItemEntry* items);
    void SetItemEnabled(u8 id, bool enabled);
    void SetCurrentItem(u8 id) { m_currentItem = id; }
    u8 CurrentItem() const { return m_currentItem; }
    u16 ItemCount() const { return m_itemCount; }
    u16 GetItemBitmap(u8 id) const;
    bool IsItemAvailable(u16 index);
    bool IsItemIdAvailable(u8 id);
    const SelectorItemIdList* GetAvailableItems();
    const SelectorIdList* GetAvailableRecent();
    u16 GetRecentCount();
    u8 GetRecentItem(u16 position);
    void GetControlBounds(PalRect* out, u16 controlID);
    u32 PopupState() const { return m_popupState; }

    void PostItemChosen(u8 id);
    void PostButtonTap();
    void PostOpenRequest();
    void PostFullListRequest();

protected:
    // The owner's list with its count cut to what both the capacity and the list hold: the
    // lists come from stored settings, and a damaged count must not walk past them.
    static u16 ClampCount(SelectorIdList* list, u16 capacity);
    const SelectorItem* FindItem(u8 id) const;
    void Post(u16 subCode, u16 value = 0);

    u32 m_popupState = selectorNoPopup;
    HWND m_savedBits;
    PalRect m_savedArea;
    u8 m_currentItem = 0;
    u16 m_itemCount = 0;
    SelectorItem* m_items = nullptr;
    SelectorItemIdList m_availableItems{};
    SelectorIdList m_availableRecent{};
    u16 m_firstControlID;
    u16 m_secondControlID;
    SelectorIdList* m_recent;
    SelectorIdList* m_history;
    u16 m_historyCapacity;
    u16 m_recentCapacity;
};
