// The application's private events: requests that a part of the program puts on the event
// queue so that they run after the current event, each with what it carries.
#pragma once

#include "PAL/ApplicationLib/PalEvent.h"

struct SelectionRecord;

enum ReaderEventType : u32 {
    applySelectionEvent = 0x7001,
    chooseDatabaseEvent = 0x7002,
    concordanceLookupEvent = 0x7003,
    returnToSenderEvent = 0x7005,
    readingRunEvent = 0x7006,
    listScrolledEvent = 0x7008,
};

// The copy, a MemBlock, belongs to the event's handler.
struct ApplySelectionRequest {
    SelectionRecord* copy;
};
ApplySelectionRequest ReadApplySelectionRequest(const PalEvent& event);
bool PostApplySelectionRequest(const ApplySelectionRequest& request);

struct ChooseDatabaseRequest {
    u32 kind;  // a DatabaseKind
};
ChooseDatabaseRequest ReadChooseDatabaseRequest(const PalEvent& event);
bool PostChooseDatabaseRequest(const ChooseDatabaseRequest& request);

// The word (a MemBlock or null) belongs to the event's handler. The repost count, behind the
// word, counts the times the request has gone round the queue waiting for its form.
struct ConcordanceLookupRequest {
    i16 option;
    char* word;
    u16 reposts;
};
ConcordanceLookupRequest ReadConcordanceLookupRequest(const PalEvent& event);
bool PostConcordanceLookupRequest(const ConcordanceLookupRequest& request);

struct ReturnToSenderRequest {
    u32 creator;
};
ReturnToSenderRequest ReadReturnToSenderRequest(const PalEvent& event);
bool PostReturnToSenderRequest(const ReturnToSenderRequest& request);

struct ReadingRunRequest {
    u32 mode;
};
ReadingRunRequest ReadReadingRunRequest(const PalEvent& event);
bool PostReadingRunRequest(const ReadingRunRequest& request);

struct ListScrolled {
    u16 kind;  // 1
    u16 listID;
    u16 oldFirstRow;
    u16 newFirstRow;
};
ListScrolled ReadListScrolled(const PalEvent& event);
bool PostListScrolled(const ListScrolled& scrolled);
