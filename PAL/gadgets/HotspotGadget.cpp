// The hotspot gadget: regions and their texts, taps with the tap-and-hold test and the
// first-tap mode, tips in the popup and the toolbar's tooltips.
#include "PAL/gadgets/HotspotGadget.h"

#include <cstring>

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/UnalignedField.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/system/MemBlock.h"
#include "PAL/system/NarrowText.h"
#include "PAL/system/Rectangles.h"
#include "PAL/system/ResourceAccess.h"
#include "host/win/controls/CommandBar.h"

namespace {

// A new text block of the pieces one after the other and a NUL, its size the length + 1.
char* JoinText(std::initializer_list<const char*> pieces)
{
    // Two passes: the first adds up the lengths so that one block of the exact size can be taken,
    // the second copies the pieces. A failed allocation gives null, which callers must expect.
    u32 length = 0;
    for (const char* piece : pieces)
        length += static_cast<u32>(std::strlen(piece));
    auto* text = static_cast<char*>(MemBlockNew(length + 1));
    if (!text)
        return nullptr;
    char* at = text;
    for (const char* piece : pieces) {
        const std::size_t n = std::strlen(piece);
        std::memcpy(at, piece, n);
        at += n;
    }
    *at = 0;
    return text;
}

// The size is counted in bytes, not characters: "ab" takes 3 units with its NUL, so 6 bytes. Gives
// null when the block cannot be had; otherwise the caller frees it.
char16_t* WideTextBlock(const char* text)
{
    const std::u16string wide = WidenText(text);
    auto* block = static_cast<char16_t*>(MemBlockNew(static_cast<u32>((wide.size() + 1) * sizeof(char16_t))));
    if (block)
        std::memcpy(block, wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
    return block;
}

}  // namespace

// The offsets here and in PostHotspotTap are one layout of 13 bytes, six 16-bit fields and the
// first-tap byte at 12. Change both together, or readers get shifted fields.
HotspotTap ReadHotspotTap(const PalEvent& event)
{
    const u8* raw = event.data.raw;
    return {LoadField<u16>(raw, 0), LoadField<u16>(raw, 2),  LoadField<i16>(raw, 4), LoadField<i16>(raw, 6),
            LoadField<u16>(raw, 8), LoadField<u16>(raw, 10), raw[12]};
}

bool PostHotspotTap(const HotspotTap& tap)
{
    PalEvent event;
    event.eType = gadgetNotifyEvent;
    u8* raw = event.data.raw;
    StoreField(raw, 0, tap.gadgetID);
    StoreField(raw, 2, tap.subCode);
    StoreField(raw, 4, tap.x);
    StoreField(raw, 6, tap.y);
    StoreField(raw, 8, tap.regionID);
    StoreField(raw, 10, tap.regionSubID);
    raw[12] = tap.firstTap;
    return EvtAddEventToQueue(&event);
}

CHotspotGadget::CHotspotGadget(CPALForm* form, u16 gadgetID, u16 popupControlID)
    : CFormGadget(form, gadgetID), m_area(form, 0, 0, 0, 0), m_popup(form, popupControlID)
{
    SetAdaptor(&m_area);
}

CHotspotGadget::~CHotspotGadget()
{
    RemoveAllRegions();
    FreeTooltips();
}

// The structs are copied with their dataText pointers, not the texts. When an append fails, the
// regions before it stay in the list and keep their texts.
bool CHotspotGadget::AddRegions(const HotspotRegion* regions, i32 count)
{
    for (i32 i = 0; i < count; ++i)
        if (!m_regions.Append(regions[i]))
            return false;
    return true;
}

// All other fields start at zero, so the region has no text and HandlePenDown will not claim a tap
// on it until text is filled in through FindRegion.
bool CHotspotGadget::AddRegionIds(u16 id, u16 subID)
{
    HotspotRegion region{};
    region.id = id;
    region.subID = subID;
    return m_regions.Append(region);
}

// The result points into m_regions, so writing through it changes the stored region. If an id pair
// occurs twice, the earlier one is found.
HotspotRegion* CHotspotGadget::FindRegion(u16 id, u16 subID)
{
    for (HotspotRegion& region : m_regions)
        if (region.id == id && region.subID == subID)
            return &region;
    return nullptr;
}

void CHotspotGadget::FreeRegionText(u16 id, u16 subID)
{
    if (HotspotRegion* region = FindRegion(id, subID)) {
        MemBlockFree(region->dataText);
        // Cleared so that RemoveAllRegions and Close do not free the same block again, and ShowTip
        // does not copy from it.
        region->dataText = nullptr;
    }
}

void CHotspotGadget::RemoveAllRegions()
{
    for (HotspotRegion& region : m_regions)
        MemBlockFree(region.dataText);
    m_regions.Resize(0);
}

void CHotspotGadget::FreeTooltips()
{
    if (!m_tooltips)
        return;
    // The toolbar lets go of the texts before they go.
    if (IsWindow(m_tooltipBar))
        SendMessageW(m_tooltipBar, TB_SETTOOLTIPS, 0, 0);
    // No count is stored; it comes from the size of the pointer array. Three buttons with 8-byte
    // pointers give 24 bytes, and so 3 texts.
    const u32 count = MemBlockSize(m_tooltips) / sizeof(char16_t*);
    for (u32 i = 0; i < count; ++i)
        MemBlockFree(m_tooltips[i]);
    MemBlockFree(m_tooltips);
    m_tooltips = nullptr;
    m_tooltipBar = HWND();
}

// The regions stay in the list with their ids, rectangles and first-tap marks; only their own
// texts and the tooltips go.
void CHotspotGadget::Close()
{
    for (HotspotRegion& region : m_regions) {
        MemBlockFree(region.dataText);
        region.dataText = nullptr;
    }
    FreeTooltips();
}

bool CHotspotGadget::PreviewEvent(PalEvent* event)
{
    if (event->eType != penDownEvent)
        return false;
    return HandlePenDown(event->tapCount, event->screenX, event->screenY);
}

bool CHotspotGadget::HandlePenDownCountingHints(const PalEvent* event, u16* hintsShown, u16 hintLimit)
{
    // With a limit of 3 and 2 hints shown the mode is on; a first tap then raises the count to 3,
    // and the next call turns the mode off.
    SetFirstTapMode(*hintsShown < hintLimit ? 1 : 0);
    const bool handled = HandlePenDown(event->tapCount, event->screenX, event->screenY);
    // HandlePenDown resets this mark on entry, so a first tap from an earlier call is not counted
    // twice.
    if (LastTapWasFirst())
        ++*hintsShown;
    return handled;
}

bool CHotspotGadget::HandlePenDown(u8, i16 x, i16 y)
{
    m_lastTapWasFirst = 0;
    i16 point[2] = {x, y};
    CUiServices* ui = UiServices();
    // The point is converted in place before the search, because the region rectangles are in form
    // coordinates. Without UI services it is used as it came.
    if (ui)
        ui->AdjustCoordinates(3, 2, point);
    // Where regions overlap, the one added first wins.
    HotspotRegion* hit = nullptr;
    for (HotspotRegion& region : m_regions) {
        if (RctPtInRectangle(point[0], point[1], &region.bounds)) {
            hit = &region;
            break;
        }
    }
    if (!hit)
        return false;
    // In first-tap mode each region gets one such tap, and it skips the hold test below so that a
    // short tap is enough. Later taps on that region need a hold again, unless its kind is exempt.
    const bool first = m_firstTapMode && !hit->firstTapDone;
    if (!first && hit->kind != kHotspotNoHoldTest && ui) {
        const PalPoint at{static_cast<u16>(point[0]), static_cast<u16>(point[1])};
        if (ui->TapAndHold(&at) != 0)
            return false;  // a plain tap: what lies under the pen takes it
    }
    // A region without any text leaves the pen event to others, and its first tap is not used up.
    if (!hit->textID && !hit->dataText)
        return false;
    // The notification carries the converted point, not the screen point of the event.
    PostHotspotTap({m_id, kHotspotTapSubCode, point[0], point[1], hit->id, hit->subID, static_cast<u8>(first ? 1 : 0)});
    if (first) {
        m_lastTapWasFirst = 1;
        hit->firstTapDone = 1;
    }
    return true;
}

void CHotspotGadget::ShowTip(u16, u16 id, u16 subID, u16 extraTextID)
{
    // Hiding and emptying come first, so an unknown region leaves no old tip on the screen.
    m_popup.Hide();
    m_popup.GetTextView()->SetText(nullptr);
    const HotspotRegion* region = FindRegion(id, subID);
    if (!region)
        return;
    // The resource text goes before the region's own. Both ways give a separate block, so the
    // region's dataText stays untouched whatever becomes of the tip.
    char* text = region->textID ? LoadStringResource(region->textID)
                 : region->dataText ? CopyStringBlock(region->dataText)
                                    : nullptr;
    if (char* extra = extraTextID ? LoadStringResource(extraTextID) : nullptr) {
        // "Save" with the extra "Tip" becomes Save, $ and 0x0C, $B, Tip, $<. Both sources are
        // freed after the join, and if the join fails no tip is shown.
        char* joined = text ? JoinText({text, "$\x0C", "$B", extra, "$<"}) : JoinText({"$B", extra, "$<"});
        MemBlockFree(text);
        MemBlockFree(extra);
        text = joined;
    }
    // When ShowAt fails the text still belongs to this method and is freed here; after a success
    // it must not be.
    if (text && !m_popup.ShowAt(region->bounds, text, kPopupNoAnchor))
        MemBlockFree(text);
}

void CHotspotGadget::SetToolbarTooltips(u16 id, HWND toolbar)
{
    const auto count = static_cast<u32>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    if (count == 0)
        return;
    // The old texts are detached and freed before m_tooltips is overwritten, since that pointer is
    // the only hold on them. A toolbar without buttons returns earlier and leaves the old set in
    // place.
    FreeTooltips();
    m_tooltips = static_cast<char16_t**>(MemBlockNew(count * sizeof(char16_t*)));
    if (!m_tooltips)
        return;
    for (u32 i = 0; i < count; ++i) {
        TBBUTTON button;
        SendMessageW(toolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        // Regions are matched by command, while the array is filled by button position, the order
        // the toolbar expects.
        const HotspotRegion* region = FindRegion(id, static_cast<u16>(button.idCommand));
        char* text = region && region->textID ? LoadStringResource(region->textID) : nullptr;
        m_tooltips[i] = WideTextBlock(text ? text : "");
        MemBlockFree(text);
    }
    // Remembered so that FreeTooltips can make this toolbar let go of the array, which has to stay
    // alive as long as the toolbar uses it.
    m_tooltipBar = toolbar;
    SendMessageW(toolbar, TB_SETTOOLTIPS, count, reinterpret_cast<LPARAM>(m_tooltips));
}
