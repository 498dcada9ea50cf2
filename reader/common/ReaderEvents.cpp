// Where each private event keeps its fields in the event's data. A pointer field is native
// and may stand unaligned.
#include "reader/common/ReaderEvents.h"

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/UnalignedField.h"

namespace {

// Offsets in the data of a concordance lookup.
constexpr u32 kLookupOption = 0;
constexpr u32 kLookupWord = 2;
// The word follows the two-byte option directly, so the count's place depends on the pointer size:
// offset 10 with 8-byte pointers, 6 with 4-byte ones.
constexpr u32 kLookupReposts = kLookupWord + sizeof(char*);

PalEvent EventOfType(u32 type)
{
    PalEvent event;
    event.eType = type;
    return event;
}

// The requests that carry one u32, at the start of the data.
bool PostWord(u32 type, u32 value)
{
    PalEvent event = EventOfType(type);
    StoreField(event.data.raw, 0, value);
    return EvtAddEventToQueue(&event);
}

// The type is not checked, so the caller must have matched eType first; offset 0 has to agree with
// PostWord.
u32 ReadWord(const PalEvent& event) { return LoadField<u32>(event.data.raw, 0); }

}  // namespace

ApplySelectionRequest ReadApplySelectionRequest(const PalEvent& event)
{
    // Reading leaves the event unchanged, and a second read yields the same pointer. Whoever frees
    // the copy must therefore be the last to use the event.
    return {LoadField<SelectionRecord*>(event.data.raw, 0)};
}

bool PostApplySelectionRequest(const ApplySelectionRequest& request)
{
    PalEvent event = EventOfType(applySelectionEvent);
    StoreField(event.data.raw, 0, request.copy);
    // On false the event was not queued and no handler will receive the copy, so freeing it falls
    // to the caller.
    return EvtAddEventToQueue(&event);
}

ChooseDatabaseRequest ReadChooseDatabaseRequest(const PalEvent& event) { return {ReadWord(event)}; }

bool PostChooseDatabaseRequest(const ChooseDatabaseRequest& request) { return PostWord(chooseDatabaseEvent, request.kind); }

ConcordanceLookupRequest ReadConcordanceLookupRequest(const PalEvent& event)
{
    // The fields are loaded by the same offsets and types that the post below stores; a change to
    // one side has to be made on the other.
    return {LoadField<i16>(event.data.raw, kLookupOption), LoadField<char*>(event.data.raw, kLookupWord),
            LoadField<u16>(event.data.raw, kLookupReposts)};
}

bool PostConcordanceLookupRequest(const ConcordanceLookupRequest& request)
{
    PalEvent event = EventOfType(concordanceLookupEvent);
    StoreField(event.data.raw, kLookupOption, request.option);
    StoreField(event.data.raw, kLookupWord, request.word);
    // The count is stored as given and nothing here raises it, so a caller sending the request
    // round again has to pass the higher number itself.
    StoreField(event.data.raw, kLookupReposts, request.reposts);
    return EvtAddEventToQueue(&event);
}

ReturnToSenderRequest ReadReturnToSenderRequest(const PalEvent& event) { return {ReadWord(event)}; }

bool PostReturnToSenderRequest(const ReturnToSenderRequest& request) { return PostWord(returnToSenderEvent, request.creator); }

ReadingRunRequest ReadReadingRunRequest(const PalEvent& event) { return {ReadWord(event)}; }

bool PostReadingRunRequest(const ReadingRunRequest& request) { return PostWord(readingRunEvent, request.mode); }

ListScrolled ReadListScrolled(const PalEvent& event)
{
    // The braces fill ListScrolled by position, so the order of its members has to stay that of
    // offsets 0, 2, 4 and 6.
    return {LoadField<u16>(event.data.raw, 0), LoadField<u16>(event.data.raw, 2), LoadField<u16>(event.data.raw, 4),
            LoadField<u16>(event.data.raw, 6)};
}

bool PostListScrolled(const ListScrolled& scrolled)
{
    PalEvent event = EventOfType(listScrolledEvent);
    StoreField(event.data.raw, 0, scrolled.kind);
    StoreField(event.data.raw, 2, scrolled.listID);
    StoreField(event.data.raw, 4, scrolled.oldFirstRow);
    StoreField(event.data.raw, 6, scrolled.newFirstRow);
    return EvtAddEventToQueue(&event);
}
