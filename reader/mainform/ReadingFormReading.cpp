// Reading mode on the main form: the first pane shows the Bible as one continuous text from
// the current ribbon and moves on by itself or by single keys, in loops that run inside the
// handling of one event and watch the thread's queue. What would close the modules or the
// form, and the commands of the bars, wait until the loop has ended, and end it.
#include <algorithm>
#include <cstring>

#include "PAL/ApplicationLib/Alerts.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "PAL/gadgets/ButtonBarGadget.h"
#include "PAL/system/MemBlock.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/ReaderPrefs.h"
#include "content/userdata/ReferencesDatabase.h"
#include "content/userdata/RibbonList.h"
#include "host/classlib/CWinThread.h"
#include "host/sys/Clock.h"
#include "host/sys/Events.h"
#include "host/win/HotKeys.h"
#include "host/win/WinUser.h"
#include "reader/common/DeferredAppEvents.h"
#include "reader/common/ReaderEvents.h"
#include "reader/common/ReaderIds.h"
#include "reader/mainform/ReadingForm.h"
#include "reader/mainform/ReadingHost.h"
#include "reader/mainform/ReadingLayout.h"
#include "reader/mainform/ReadingNoticeForm.h"

namespace {

constexpr u16 kAlertManualReadingOnly = 1017;
constexpr UINT kFirstHardwareKey = 193;
constexpr UINT kLastHardwareKey = 196;
constexpr UINT kActionKey = 134;
constexpr UINT kKeepAwakeKey = 0xE8;
constexpr LPARAM kRepeatBit = 0x40000000;

enum PollResult : u32 {
    kPollWait = 0,
    kPollGo = 1,
    kPollStop = 2,
    kPollPause = 3,
    kPollFasterSmall = 4,
    kPollFasterLarge = 5,
    kPollSlowerSmall = 6,
    kPollSlowerLarge = 7,
};
// PollManual and PollPaused share the first three values: 1 is a scroll or a resume there.
constexpr u32 kPollScroll = 1;
constexpr u32 kPollResume = 1;

// Whether the arrow key now held has auto-repeated since it went down.
u8 g_arrowRepeat = 0;

u32 Now() { return host::sys::TickCount(); }

bool Reached(u32 now, u32 deadline) { return static_cast<i32>(now - deadline) >= 0; }

// Takes the message Peek just showed out of the queue.
void RemovePeeked()
{
    MSG taken;
    PeekMessageW(&taken, HWND(), 0, 0, PM_REMOVE);
}

// What every poll decides from the head of the queue alone: nothing there (wait), or a
// cancel or quit (stop, left in the queue for the loops outside). True when decided.
bool DecidedByHead(MSG* msg, u32* result)
{
    if (!PeekMessageW(msg, HWND(), 0, 0, PM_NOREMOVE)) {
        *result = kPollWait;
        return true;
    }
    if (msg->message == WM_CANCELMODE || msg->message == WM_QUIT) {
        *result = kPollStop;
        return true;
    }
    return false;
}

const PalEvent* QueuedEventOf(const MSG& msg)
{
    return msg.message == kPalEventMessage && msg.wParam == kPalEventTag ? reinterpret_cast<const PalEvent*>(msg.lParam)
                                                                          : nullptr;
}

// The commands of the menu bar, its labels and the menus, and a database to choose: each may
// show another place or close what the loop reads, so they run after it.
bool RunsAfterReading(const MSG& msg)
{
    if (msg.message == WM_COMMAND || msg.message == WM_SETTINGCHANGE)
        return true;
    const PalEvent* event = QueuedEventOf(msg);
    if (!event)
        return false;
    switch (event->eType) {
    case menuEvent:
    case chooseDatabaseEvent:
    case readingRunEvent: return true;
    case buttonBarSelectEvent: return ReadButtonBarSelection(*event).gadgetID == kReadingMenuBarID;
    default: return false;
    }
}

// What a key going down or up does while reading runs.
u32 RunningKeyResult(const MSG& msg)
{
    const UINT key = static_cast<UINT>(msg.wParam);
    const bool down = msg.message == WM_KEYDOWN;
    if (key == VK_UP || key == VK_DOWN) {
        // A short press changes the speed by the large step at its release; a held key by
        // the small step at every repeat. Down is faster.
        if (down && !(msg.lParam & kRepeatBit)) {
            g_arrowRepeat = 0;
            return kPollWait;
        }
        if (down) {
            g_arrowRepeat = 1;
            return key == VK_UP ? kPollSlowerSmall : kPollFasterSmall;
        }
        if (g_arrowRepeat)
            return kPollWait;
        return key == VK_UP ? kPollSlowerLarge : kPollFasterLarge;
    }
    if (down && key == kActionKey)
        return kPollPause;
    if (key >= kFirstHardwareKey && key <= kLastHardwareKey)
        return kPollPause;
    return kPollWait;
}

// What a key going down or up does while reading is paused.
u32 PausedKeyResult(const MSG& msg)
{
    if (msg.message == WM_KEYDOWN)
        return (msg.lParam & kRepeatBit) || msg.wParam == VK_RETURN || msg.wParam == kKeepAwakeKey ? kPollWait
                                                                                                  : kPollResume;
    return msg.wParam == VK_RETURN || msg.wParam == kKeepAwakeKey || msg.wParam == kActionKey ? kPollWait
                                                                                             : kPollResume;
}

CRibbonList* RibbonsOf(CReadingHost* app)
{
    CReferencesDatabase* references = app->GetReferencesDatabase();
    return references && references->IsOpen() ? references->GetRibbons() : nullptr;
}

CHistoryList* HistoryOf(CReadingHost* app)
{
    CReferencesDatabase* references = app->GetReferencesDatabase();
    return references && references->IsOpen() ? references->GetHistory() : nullptr;
}

u32 RibbonID(const LocationRecord& ribbon)
{
    u32 id = 0;
    if (ribbon.DataLength() >= sizeof id)
        std::memcpy(&id, ribbon.Data(), sizeof id);
    return id;
}

}  // namespace

void CReadingForm::OnReadingState(u32 now, u32 before)
{
    switch (now) {
    case kReadingStopped:
        ShowSelectors(true);
        m_commandBar.HideReadingButtons();
        break;
    case kReadingRunning: {
        ShowSelectors(false);
        m_commandBar.ShowReadingButtons(false);
        // A resume, or a start while the run of an earlier one is still queued, goes on with it.
        if (before != kReadingStopped || m_readingModeOn)
            break;
        ReaderPrefs& prefs = m_host->Prefs();
        const u32 mode = prefs.readingMode;
        if (mode == kReadingAutoScroll || mode == kReadingScreenWrap) {
            CReadingNoticeFormPpc notice(m_host->InputPanelWatcher());
            CReadingNoticeForm::RunOnce(notice, prefs);
        }
        StartReadingMode();
        PostReadingRun(mode);
        break;
    }
    case kReadingPaused:
        m_commandBar.ShowReadingButtons(true);
        break;
    default:
        break;
    }
}

void CReadingForm::PostReadingRun(u32 mode)
{
    PostReadingRunRequest({mode});
}

void CReadingForm::RunReading(u32 mode)
{
    // A run without its start has nothing to read and nothing to give back.
    if (!m_readingModeOn)
        return;
    m_reading = 1;
    switch (mode) {
    case kReadingManual: RunManual(); break;
    case kReadingAutoScroll: RunAutoScroll(); break;
    case kReadingScreenWrap: RunScreenWrap(); break;
    default: break;
    }
    m_reading = 0;
    m_host->StopReading();
    StopReadingMode();
}

void CReadingForm::StartReadingMode()
{
    Release();
    RegisterHardwareKeys();
    ReaderPrefs& prefs = m_host->Prefs();
    m_savedDisplay = prefs.display;
    const u8 crossReferences = prefs.display.showCrossReferences;
    prefs.display = prefs.readingDisplay;
    if (prefs.display.showCrossReferences != crossReferences)
        m_host->ReopenTextDatabases();
    m_pane1.SetTextSize(prefs.display.textSize);
    m_pane1.SetFormatter(&m_verseFormatter1);
    CRibbonList* ribbons = RibbonsOf(m_host);
    if (const LocationRecord* ribbon = ribbons ? ribbons->GetCurrent() : nullptr) {
        void* text = MakeContinuousVerseMarkup(ribbon->Value());
        if (text && !m_pane1.SetText(text))
            MemBlockFree(text);
    }
    m_readingModeOn = 1;
    m_menuBar.RefreshLabels();
    if (CInputPanelWatcher* watcher = m_host->InputPanelWatcher())
        watcher->ShowPanel(false);
    FrmUpdateForm(kReadingFormID, frmRelayoutUpdateCode);
}

void CReadingForm::StopReadingMode()
{
    if (!m_readingModeOn)
        return;
    m_readingModeOn = 0;
    Release();
    RestoreDisplayPrefs();
    UnregisterHardwareKeys();
    CRibbonList* ribbons = RibbonsOf(m_host);
    CHistoryList* history = HistoryOf(m_host);
    if (LocationRecord* ribbon = ribbons ? ribbons->GetCurrent() : nullptr) {
        const u16 verse = ribbon->Value();
        if (RibbonID(*ribbon) == 0) {
            // The temporary reading ribbon becomes a place in the history and goes. Only its
            // own reference is erased: any other place the history shows stays.
            if (history) {
                if (LocationRecord* current = history->GetCurrent(); current && current->Kind() == kLocationRibbon)
                    history->Erase(current);
                u8 unit[kUnitSize];
                WriteChapterUnit(unit, verse);
                if (LocationRecord* place = LocationRecord::Create(kLocationBiblePosition, verse, sizeof unit, unit, "")) {
                    history->Push(place);
                    LocationRecord::Free(place);
                }
            }
            ribbons->EraseItem(ribbon);
        } else {
            m_host->SetCurrentVerse(verse);
        }
    }
    m_host->GoToLocation(history ? history->GetCurrent() : nullptr, false, 0);
    FrmUpdateForm(kReadingFormID, frmRelayoutUpdateCode);
    RepostKeptMessages();
}

void CReadingForm::RestoreDisplayPrefs()
{
    ReaderPrefs& prefs = m_host->Prefs();
    const u8 crossReferences = prefs.display.showCrossReferences;
    prefs.display = m_savedDisplay;
    if (prefs.display.showCrossReferences != crossReferences)
        m_host->ReopenTextDatabases();
    m_pane1.SetTextSize(prefs.display.textSize);
}

// The hardware keys are taken from the shell; where the core library does not export the
// call that gives them up, they are registered without it.
void CReadingForm::RegisterHardwareKeys()
{
    HMODULE core = LoadLibraryW(u"coredll.dll");
    auto giveUp = core ? reinterpret_cast<UnregisterFunc1Proc>(GetProcAddressW(core, u"UnregisterFunc1")) : nullptr;
    for (UINT key = kFirstHardwareKey; key <= kLastHardwareKey; ++key) {
        if (giveUp)
            giveUp(MOD_WIN, key);
        RegisterHotKey(m_hWnd, static_cast<int>(key), MOD_WIN, key);
    }
    if (core)
        FreeLibrary(core);
}

void CReadingForm::UnregisterHardwareKeys()
{
    for (UINT key = kFirstHardwareKey; key <= kLastHardwareKey; ++key)
        UnregisterHotKey(m_hWnd, static_cast<int>(key));
}

void CReadingForm::ReleaseReadingMode()
{
    if (!m_readingModeOn)
        return;
    m_readingModeOn = 0;
    RestoreDisplayPrefs();
    UnregisterHardwareKeys();
    RepostKeptMessages();
}

// --- Pacing and the steps -------------------------------------------------------------

void CReadingForm::StartPacer(u32 mode)
{
    m_pacer.Init(static_cast<u16>(std::min<u32>(m_host->Prefs().readingSpeed, 0xFFFF)));
    m_pacer.Restart(Now());
    m_pane1.SetScrollEffect(mode);
    m_pauseRequest = 0;
}

void CReadingForm::EndPacer()
{
    m_host->Prefs().readingSpeed = m_pacer.interval;
    m_pane1.SetScrollEffect(0);
}

void CReadingForm::PressKeepAwake(bool now)
{
    if (m_savedIdleTimeout == 0)
        return;
    const u32 tick = Now();
    const u32 period = m_savedIdleTimeout * 1000;
    // Pressed once a quarter of the time-out has passed since the last press (or the deadline
    // has), so that the device never reaches its time-out while reading runs.
    if (!now && static_cast<i32>(m_keepAwakeNext - tick) > static_cast<i32>(period / 4 * 3))
        return;
    keybd_event(kKeepAwakeKey, 0, KEYEVENTF_SILENT, 0);
    keybd_event(kKeepAwakeKey, 0, KEYEVENTF_SILENT | KEYEVENTF_KEYUP, 0);
    m_keepAwakeLast = tick;
    m_keepAwakeNext = tick + period;
}

void CReadingForm::WaitBetweenPolls(const u32* deadline)
{
    PressKeepAwake(false);
    const u32 now = Now();
    DWORD wait = INFINITE;
    if (m_savedIdleTimeout != 0) {
        const u32 due = m_keepAwakeNext - m_savedIdleTimeout * 1000 / 4 * 3;
        wait = Reached(now, due) ? 0 : due - now;
    }
    if (deadline)
        wait = std::min<DWORD>(wait, Reached(now, *deadline) ? 0 : *deadline - now);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
}

void CReadingForm::ReadingStep(u16 lines)
{
    PressKeepAwake(false);
    u16 verse = 0xFFFF;
    m_pane1.TrimScrolledText(lines, 0, &verse);
    if (verse == 0xFFFF)
        return;
    CRibbonList* ribbons = RibbonsOf(m_host);
    if (const LocationRecord* ribbon = ribbons ? ribbons->GetCurrent() : nullptr) {
        // The ribbon moves with the text and keeps its id and its name.
        LocationRecord* moved =
            LocationRecord::Create(kLocationRibbon, verse, ribbon->DataLength(), ribbon->Data(), ribbon->Text());
        if (moved) {
            ribbons->ReplaceCurrent(moved);
            LocationRecord::Free(moved);
        }
    }
    m_menuBar.RefreshLabels();
    m_verseFormatter1.ClearRecords();
}

bool CReadingForm::ScrollReadingPane(u16 lines)
{
    const u16 top = m_pane1.TopLine();
    if (lines != 0)
        m_pane1.ScrollBy(static_cast<i16>(lines));
    return m_pane1.TopLine() != top;
}

u16 CReadingForm::ReadingPageLines()
{
    return PageLines(m_pane1.GetVisibleLineCount(true), m_host->Prefs().display.viewLastLine);
}

// --- The loops --------------------------------------------------------------------------

void CReadingForm::RunAutoScroll() { RunAutomatic(kReadingAutoScroll); }

void CReadingForm::RunScreenWrap() { RunAutomatic(kReadingScreenWrap); }

// Auto scroll moves a line a pass and pauses after it when asked; screen wrap a page, and
// pauses inside the step callback.
void CReadingForm::RunAutomatic(u32 mode)
{
    CUiServices* ui = UiServices();
    if (!ui || !ui->ScrollEffectsSupported()) {
        FrmAlert(kAlertManualReadingOnly);
        m_host->StopReading();
        return;
    }
    StartPacer(mode);
    PressKeepAwake(true);
    while (m_host->ReadingState() == kReadingRunning) {
        const u16 lines = mode == kReadingAutoScroll ? 1 : ReadingPageLines();
        // The end of the text ends reading: a scroll that cannot move makes no steps to pace.
        if (!ScrollReadingPane(lines)) {
            m_host->StopReading();
            break;
        }
        ReadingStep(lines);
        if (m_pauseRequest) {
            m_pauseRequest = 0;
            m_host->PauseReading();
            if (RunPaused() == 2)
                break;
        }
    }
    EndPacer();
}

void CReadingForm::RunManual()
{
    m_pacer.Restart(Now());
    PressKeepAwake(true);
    while (m_host->ReadingState() == kReadingRunning) {
        u16 lines = 0;
        if (!WaitManualKey(&lines))
            break;
        ScrollReadingPane(lines);
        ReadingStep(lines);
    }
}

bool CReadingForm::WaitManualKey(u16* lines)
{
    for (;;) {
        const u32 result = PollManual(lines);
        if (result == kPollScroll)
            return true;
        if (result == kPollStop) {
            m_host->StopReading();
            return false;
        }
        if (m_host->ReadingState() != kReadingRunning)
            return false;
        WaitBetweenPolls(nullptr);
    }
}

u32 CReadingForm::PollManual(u16* lines)
{
    MSG msg;
    u32 result = kPollWait;
    if (DecidedByHead(&msg, &result))
        return result;
    switch (msg.message) {
    case WM_LBUTTONDOWN:
        RemovePeeked();
        return kPollStop;
    case WM_KEYDOWN:
        RemovePeeked();
        if (msg.wParam == VK_RIGHT) {
            *lines = 1;
            return kPollScroll;
        }
        if (msg.wParam == VK_DOWN) {
            *lines = ReadingPageLines();
            return kPollScroll;
        }
        return kPollWait;
    default:
        return DispatchWhileReading(msg);
    }
}

bool CReadingForm::OnScrollStep(void* form) { return static_cast<CReadingForm*>(form)->PaceScrollStep(); }

bool CReadingForm::PaceScrollStep()
{
    if (m_host->ReadingState() != kReadingRunning)
        return false;
    u32 current = 0, next = 0;
    m_pacer.NextDeadlines(&current, &next);
    for (;;) {
        const u32 result = PollRunning(next);
        switch (result) {
        case kPollGo:
            return true;
        case kPollStop:
            m_host->StopReading();
            return false;
        case kPollPause:
            return PauseFromStep();
        case kPollFasterSmall:
        case kPollFasterLarge:
        case kPollSlowerSmall:
        case kPollSlowerLarge: {
            const bool faster = result == kPollFasterSmall || result == kPollFasterLarge;
            const bool small = result == kPollFasterSmall || result == kPollSlowerSmall;
            const u16 delta = small ? m_pacer.smallStep : m_pacer.largeStep;
            faster ? m_pacer.Faster(delta) : m_pacer.Slower(delta);
            m_pacer.Restart(current != 0 ? current : Now());
            m_pacer.NextDeadlines(&current, &next);
            if (!faster && m_pacer.interval >= m_pacer.maximumInterval)
                return PauseFromStep();
            break;
        }
        default:
            WaitBetweenPolls(&next);
            break;
        }
    }
}

// Screen wrap pauses at once; auto scroll finishes the line first.
bool CReadingForm::PauseFromStep()
{
    if (m_host->Prefs().readingMode == kReadingAutoScroll) {
        m_pauseRequest = 1;
        return true;
    }
    m_host->PauseReading();
    return RunPaused() == 1;
}

u32 CReadingForm::PollRunning(u32 deadline)
{
    if (Reached(Now(), deadline)) {
        if (++m_pacer.lagCount <= 10)
            return kPollGo;
        m_pacer.lagCount = 0;
        return kPollSlowerLarge;
    }
    m_pacer.lagCount = 0;
    return PollReadingHead(kPollPause, RunningKeyResult);
}

u32 CReadingForm::RunPaused()
{
    if (m_host->ReadingState() != kReadingPaused)
        return 0;
    for (;;) {
        const u32 result = PollPaused();
        if (result == kPollResume)
            m_host->StartReading();
        else if (result == kPollStop)
            m_host->StopReading();
        const u32 state = m_host->ReadingState();
        if (state == kReadingRunning) {
            m_pacer.Restart(Now());
            return 1;
        }
        if (state == kReadingStopped)
            return 2;
        WaitBetweenPolls(nullptr);
    }
}

u32 CReadingForm::PollPaused() { return PollReadingHead(kPollResume, PausedKeyResult); }

u32 CReadingForm::PollReadingHead(u32 readingButtonResult, u32 (*keyResult)(const MSG& msg))
{
    MSG msg;
    u32 result = kPollWait;
    if (DecidedByHead(&msg, &result))
        return result;
    switch (msg.message) {
    case WM_LBUTTONDOWN:
        return TapsPauseOrResume(msg) ? readingButtonResult : kPollStop;
    case WM_KEYDOWN:
    case WM_KEYUP:
        RemovePeeked();
        return keyResult(msg);
    default:
        return DispatchWhileReading(msg);
    }
}

bool CReadingForm::TapsPauseOrResume(const MSG& msg)
{
    RemovePeeked();
    const u32 action = ReadingButtonOf(msg);
    return action == kReadingActionPause || action == kReadingActionResume;
}

u32 CReadingForm::ReadingButtonOf(const MSG& msg)
{
    // The tap's point in the form's coordinates, whichever of its windows it hit.
    POINT point{static_cast<i16>(LOWORD(msg.lParam)), static_cast<i16>(HIWORD(msg.lParam))};
    if (msg.hwnd && msg.hwnd != m_hWnd)
        MapWindowPoints(msg.hwnd, m_hWnd, &point, 1);
    PalEvent penDown;
    penDown.eType = penDownEvent;
    penDown.penDown = 1;
    penDown.screenX = static_cast<i16>(point.x);
    penDown.screenY = static_cast<i16>(point.y);
    u32 action = 0;
    return m_commandBar.ReadingButtonAt(&penDown, &action) ? action : 0;
}

// The message at the head of the queue, which no poll takes: a command of the bars and what
// would close the modules or the form end the loop and are handled once it has ended;
// anything else is dispatched now.
u32 CReadingForm::DispatchWhileReading(const MSG& msg)
{
    if (RunsAfterReading(msg)) {
        RemovePeeked();
        if (!m_keptMessages.Append(msg))
            if (const PalEvent* event = QueuedEventOf(msg))
                FreeQueuedEvent(const_cast<PalEvent*>(event));
        return kPollStop;
    }
    DeferredAppEvents& deferred = m_host->DeferredEvents();
    const u32 keptBefore = deferred.KeptCount();
    if (!AfxGetThread()->PumpMessage()) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return kPollStop;
    }
    return deferred.KeptCount() != keptBefore ? kPollStop : kPollWait;
}

void CReadingForm::RepostKeptMessages()
{
    for (u32 i = 0; i < m_keptMessages.Count(); ++i) {
        const MSG& msg = m_keptMessages[i];
        const bool posted = PostMessageW(msg.hwnd, msg.message, msg.wParam, msg.lParam) != FALSE;
        if (!posted)
            if (const PalEvent* event = QueuedEventOf(msg))
                FreeQueuedEvent(const_cast<PalEvent*>(event));
    }
    m_keptMessages.Resize(0);
}
