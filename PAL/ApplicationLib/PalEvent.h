// The event record that every input and form life-cycle step reaches PAL code as, and
// the event types of the layer.
#pragma once

#include <cstddef>

#include "PAL/system/PalTypes.h"
#include "host/win/WinTypes.h"

enum PalEventType : u32 {
    nilEvent = 0,
    penUpEvent = 1,
    penMoveEvent = 2,
    penDownEvent = 3,
    keyDownEvent = 4,
    ctlSelectEvent = 6,
    popSelectEvent = 7,
    fldChangedEvent = 9,
    menuEvent = 10,
    frmLoadEvent = 11,
    frmOpenEvent = 12,
    frmUpdateEvent = 13,
    frmCloseEvent = 14,
    sclRepeatEvent = 15,
    menuOpenEvent = 16,  // posted by a form once its menu bar exists; data: the form id
    frmActivatedEvent = 0x7100,
    settingsChangedEvent = 0x7101,
    relaunchEvent = 0x7102,
    gadgetNotifyEvent = 0x7501,
    inputPanelChangedEvent = 0x7502,
};

enum FormUpdateCode : u16 {
    frmRedrawUpdateCode = 0x8000,
    frmDrawUpdateCode = 0x8001,
    frmRelayoutUpdateCode = 0x8002,
};

// Sub-codes of the gadget notifications that a form window builds from a combo box.
enum ComboNotifyCode : u16 {
    comboDroppedDown = 0x6001,
    comboClosedUp = 0x6002,
    comboSelectionMade = 0x6003,
};

#pragma pack(push, 4)
// Zero-filled, then given the fields of its type. The data area grows by four bytes over
// its stored size so that a native pointer (the relaunch block) fits.
struct PalEvent {
    u32 eType = nilEvent;
    u8 penDown = 0;
    u8 tapCount = 0;
    i16 screenX = 0;
    i16 screenY = 0;
    union Data {
        struct {
            u16 chr;
            u16 keyFlags;
            u16 repeatCount;
        } keyDown;
        struct {
            u16 controlID;
            HWND controlWindow;
        } ctlSelect;
        struct {
            u16 fieldID;
            HWND fieldWindow;
        } fldChanged;
        struct {
            u16 itemID;
        } menu;
        struct {
            u16 formID;
        } frmLoad, frmOpen, frmClose;
        struct {
            u16 formID;
            u16 updateCode;
        } frmUpdate;
        struct {
            u16 scrollBarID;
            HWND scrollBarWindow;
            i16 value;
            i16 newValue;
            u32 time;
        } sclRepeat;
        struct {
            u16 setting;
        } settingsChanged;
        struct {
            void* launchBlock;
        } relaunch;
        struct {
            u16 sourceID;
            u16 subCode;
            i16 selection;
        } gadgetNotify;
        struct {
            u16 one;
            u16 shown;
        } inputPanelChanged;
        u8 raw[24] = {};  // so that an empty initialiser zero-fills the whole area, not its first member
    } data = {};
};
#pragma pack(pop)
static_assert(sizeof(PalEvent) == 36);
static_assert(offsetof(PalEvent, data) == 12);

// Window messages of the layer.
constexpr UINT kPalEventMessage = 1024;      // a heap PalEvent in lParam, with the tag in wParam
constexpr WPARAM kPalEventTag = 0x0BADF00D;
constexpr UINT kMenuHandleMessage = 1025;    // a form window answers its menu handle
constexpr UINT kStopMessage = 1026;          // asks the program to stop

// A queued event is a plain heap copy of the record, freed by whoever takes it out of
// the queue for good.
PalEvent* NewQueuedEvent(const PalEvent& event);
void FreeQueuedEvent(PalEvent* event);
