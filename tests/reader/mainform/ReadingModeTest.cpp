// Reading mode over the started program under the fake clock: each loop driven by scripted
// keys and taps, the speed the arrow keys and late steps leave, the ribbon that follows the
// text, the keep-awake key, the hardware keys, and what arrives while a loop runs.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/LaunchBlock.h"
#include "PAL/ApplicationLib/ModalFormTesting.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/gadgets/ButtonBarGadget.h"
#include "ReadingPanesFixture.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/RibbonList.h"
#include "host/display/ScriptParser.h"
#include "host/gdi/Surface.h"
#include "host/display/ScriptRunner.h"
#include "host/sys/Clock.h"
#include "host/win/HotKeyTesting.h"
#include "host/win/HotKeys.h"
#include "host/shell/Shell.h"
#include "PAL/gadgets/MenuBar.h"
#include "PAL/system/MemBlock.h"
#include "reader/mainform/ReadingFormCommandIds.h"
#include "reader/mainform/ReadingNoticeForm.h"
#include "reader/mainform/ReadingPacer.h"

namespace {

constexpr DWORD kIdleTimeoutSeconds = 60;
constexpr u16 kStartReadingCommand = 1301;
constexpr u32 kSavedRibbonID = 0x00C0FFEE;

// Callbacks at virtual times from the start of the next run, run by the loops' dispatch as
// timers are.
struct Probe {
    u32 ms;
    UINT_PTR timer;
    std::function<void()> run;
};
std::vector<Probe> g_probes;

void RunProbe(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(HWND(), id);
    for (Probe& probe : g_probes)
        if (probe.timer == id && probe.run) {
            auto run = std::move(probe.run);
            probe.run = nullptr;
            run();
        }
}

void At(u32 ms, std::function<void()> run) { g_probes.push_back(Probe{ms, 0, std::move(run)}); }

// Once the script has set the clock: the probes not yet armed start counting.
void ArmProbes()
{
    for (Probe& probe : g_probes)
        if (probe.timer == 0)
            probe.timer = SetTimer(HWND(), 0, probe.ms, &RunProbe);
}

// A window that hears the test's own settings change (the shell sends its own to every
// window), and the reading state when it came.
constexpr WPARAM kTestSetting = 0x5157;
std::vector<u32> g_settingsHeardInState;
CReaderApp* g_settingsApp = nullptr;
LRESULT SettingsSpyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTINGCHANGE && wParam == kTestSetting)
        g_settingsHeardInState.push_back(g_settingsApp->ReadingState());
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeSettingsSpy(CReaderApp* app)
{
    g_settingsApp = app;
    g_settingsHeardInState.clear();
    WNDCLASSW spy;
    spy.lpfnWndProc = &SettingsSpyProc;
    spy.lpszClassName = u"SettingsSpy";
    RegisterClassW(&spy);
    return CreateWindowW(u"SettingsSpy", u"", 0, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(), nullptr);
}

class ReadingModeTest : public ReadingPanesFixture {
protected:
    void SetUp() override
    {
        ReadingPanesFixture::SetUp();
        host::win::SetBatteryIdleTimeout(kIdleTimeoutSeconds);
        InstallTestBibles(false);
        StartReader();
        ShowChapter(Verse(42, 2, 0));  // John 3
    }
    void TearDown() override
    {
        host::display::InstallScript(nullptr);
        g_probes.clear();
        SetModalFormHook(nullptr);
        host::win::SetBatteryIdleTimeout(180);
        ReadingPanesFixture::TearDown();
    }

    // Runs reading in the mode from the Start Reading command while the script gives its
    // input, until the loop has ended.
    void Read(u32 mode, const std::string& script)
    {
        m_app->Prefs().readingMode = mode;
        host::display::ParsedScript parsed = host::display::ParseScript(script);
        ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
        host::display::InstallScript(
            std::make_unique<host::display::ScriptRunner>(parsed.steps, "reading", std::chrono::seconds(60)));
        ArmProbes();
        m_runStart = host::sys::TickCount();
        host::win::TakeInjectedKeys();
        PalEvent start;
        start.eType = menuEvent;
        start.data.menu.itemID = kStartReadingCommand;
        ASSERT_TRUE(EvtAddEventToQueue(&start));
        m_lastRun = RunUntilIdle();
        host::display::InstallScript(nullptr);
    }

    // A tap on the text of the first pane, in screen coordinates.
    std::string TapOnText() const
    {
        CReadingPane& pane = const_cast<ReadingModeTest*>(this)->Form().Pane1();
        POINT point{pane.Bounds().x + 20, pane.Bounds().y + 20};
        ClientToScreen(const_cast<ReadingModeTest*>(this)->Form().GetSafeHwnd(), &point);
        return "tap " + std::to_string(point.x) + " " + std::to_string(point.y) + "\n";
    }

    CRibbonList* Ribbons() { return m_app->GetReferencesDatabase()->GetRibbons(); }
    CHistoryList* History() { return m_app->GetReferencesDatabase()->GetHistory(); }
    const LocationRecord* CurrentPlace() { return History()->GetCurrent(); }

    // A saved ribbon with a name, made current and shown, as Ribbon Marks' Go To does.
    void ShowSavedRibbon(u16 verse, const char* name)
    {
        LocationRecord* ribbon = LocationRecord::Create(kLocationRibbon, verse, sizeof kSavedRibbonID, &kSavedRibbonID, name);
        ASSERT_TRUE(Ribbons()->Add(ribbon));
        LocationRecord::Free(ribbon);
        ASSERT_TRUE(m_app->GoToRibbon(kSavedRibbonID));
        EXPECT_GE(RunUntilIdle(), 0);
    }

    // The ticks of the keep-awake presses since the last call; every gap, from the first
    // tick given to the last, is below the idle time-out.
    void ExpectAwakeThroughout(u32 from, u32 to)
    {
        u32 last = from;
        for (const host::win::InjectedKey& key : host::win::TakeInjectedKeys()) {
            if (key.virtualKey != 0xE8 || (key.flags & KEYEVENTF_KEYUP))
                continue;
            EXPECT_LT(key.tick - last, kIdleTimeoutSeconds * 1000) << "a gap before " << key.tick;
            last = key.tick;
        }
        EXPECT_LT(to - last, kIdleTimeoutSeconds * 1000) << "no press since " << last;
    }

    int m_lastRun = 0;
    u32 m_runStart = 0;
};

}  // namespace

TEST(ReadingPacer, BoundsStepsAndDeadlines)
{
    struct Case {
        u16 speed;
        u16 interval;
    } cases[] = {{30, 50}, {50, 50}, {200, 200}, {500, 500}, {1000, 500}, {0, 50}};
    for (const Case& c : cases) {
        ReadingPacer pacer{};
        pacer.Init(c.speed);
        EXPECT_EQ(pacer.interval, c.interval) << c.speed;
        EXPECT_EQ(pacer.smallStep, 3);
        EXPECT_EQ(pacer.largeStep, 50);
    }
    // Another tick rate scales every bound.
    ReadingPacer fast{};
    fast.Init(100, 2000);
    EXPECT_EQ(fast.minimumInterval, 100);
    EXPECT_EQ(fast.maximumInterval, 1000);
    EXPECT_EQ(fast.smallStep, 6);

    ReadingPacer pacer{};
    pacer.Init(200);
    pacer.Restart(1000);
    u32 current = 0, next = 0;
    pacer.NextDeadlines(&current, &next);
    EXPECT_EQ(current, 1000u);
    EXPECT_EQ(next, 1200u);
    pacer.NextDeadlines(&current, &next);
    EXPECT_EQ(current, 1200u);
    EXPECT_EQ(next, 1400u);
    pacer.Faster(160);
    EXPECT_EQ(pacer.interval, 50);
    pacer.Slower(1000);
    EXPECT_EQ(pacer.interval, 500);
}

// The speed the arrow keys leave in the stored preferences when auto scroll ends: held keys
// change it by 3 at each repeat, short presses by 50 at their release, within 50 and 500.
TEST_F(ReadingModeTest, ArrowKeysChangeTheSpeedThatIsStoredBack)
{
    const std::string stop = TapOnText();
    struct Case {
        u32 storedSpeed;
        std::string keys;
        u32 expectedSpeed;
        u32 stateBeforeStop;
    } cases[] = {
        {30, "", 50, kReadingRunning},
        {1000, "", 500, kReadingRunning},
        {200, "keydown DOWN\nkeyup DOWN\n", 150, kReadingRunning},
        {200, "keydown UP\nwait 300\nkeyup UP\n", 250, kReadingRunning},
        {200, "keydown DOWN\nkeydown DOWN\nkeydown DOWN\nkeydown DOWN\nkeyup DOWN\n", 191, kReadingRunning},
        {200, "keydown UP\nkeydown UP\nkeyup UP\nkeydown DOWN\nkeyup DOWN\n", 153, kReadingRunning},
        {60, "keydown DOWN\nkeyup DOWN\n", 50, kReadingRunning},
        {70, "keydown DOWN\nkeydown DOWN\nwait 100\nkeydown DOWN\nkeydown DOWN\nkeydown DOWN\nkeydown DOWN\nkeydown DOWN\nkeydown DOWN\nkeydown DOWN\nkeyup DOWN\n", 50, kReadingRunning},
        // Slowing down to the slowest speed pauses reading, at the end of the line.
        {480, "keydown UP\nkeyup UP\n", 500, kReadingPaused},
        {300, "keydown UP\nkeyup UP\nkeydown LEFT\nkeyup LEFT\n", 350, kReadingRunning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        m_app->Prefs().readingSpeed = c.storedSpeed;
        u32 state = 99;
        At(10500, [&] { state = m_app->ReadingState(); });
        Read(kReadingAutoScroll, "wait 1000\n" + c.keys + "wait 10000\n" + stop);
        EXPECT_EQ(state, c.stateBeforeStop);
        EXPECT_EQ(m_app->ReadingState(), kReadingStopped);
        EXPECT_EQ(m_app->Prefs().readingSpeed, c.expectedSpeed);
    }
}

// A device too slow for the interval: every 11th late step in a row slows reading by 50.
TEST_F(ReadingModeTest, ElevenLateStepsInARowSlowReadingDown)
{
    struct SlowDevice {
        CReadingForm* form;
        CReaderApp* app;
        int steps;
        int limit;
        static bool Step(void* context)
        {
            auto* device = static_cast<SlowDevice*>(context);
            host::sys::AdvanceFakeClock(300);  // the step's drawing took longer than the interval
            if (++device->steps > device->limit) {
                device->app->StopReading();
                return false;
            }
            return CReadingForm::OnScrollStep(device->form);
        }
    };
    struct Case {
        int steps;
        u32 speed;
    } cases[] = {{10, 200}, {11, 250}, {20, 250}, {21, 300}};  // the step that slows down counts as the next one's first
    for (const Case& c : cases) {
        m_app->Prefs().readingSpeed = 200;
        SlowDevice device{&Form(), m_app.get(), 0, c.steps};
        Form().UiServices()->SetScrollStepCallback(&device, &SlowDevice::Step);
        Read(kReadingAutoScroll, "wait 100000\n");
        EXPECT_EQ(m_app->Prefs().readingSpeed, c.speed) << c.steps;
    }
    Form().UiServices()->SetScrollStepCallback(&Form(), &CReadingForm::OnScrollStep);
}

// The temporary reading ribbon follows the text while auto scroll runs, the hardware keys are
// the form's, the device is kept awake; after the stop the ribbon is a place in the history.
TEST_F(ReadingModeTest, AutoScrollMovesTheReadingRibbonThatBecomesAHistoryPlace)
{
    const u16 start = Verse(42, 2, 0);
    size_t keysWhileReading = 0;
    u16 ribbonVerse = 0;
    u32 ribbonKind = 0;
    At(50000, [&] {
        keysWhileReading = host::win::RegisteredHotKeys().size();
        ribbonVerse = Ribbons()->GetCurrent()->Value();
        ribbonKind = CurrentPlace()->Kind();
    });
    m_app->Prefs().readingSpeed = 50;
    Read(kReadingAutoScroll, "wait 600000\n" + TapOnText());
    EXPECT_EQ(keysWhileReading, 4u);
    EXPECT_TRUE(host::win::RegisteredHotKeys().empty());
    EXPECT_EQ(ribbonKind, kLocationRibbon);
    EXPECT_GT(ribbonVerse, start);
    // Ten virtual minutes at 50 ms a pixel: well past the chapter, and the device never slept.
    const LocationRecord* place = CurrentPlace();
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->Kind(), kLocationBiblePosition);
    EXPECT_GT(place->Value(), ribbonVerse);
    EXPECT_EQ(Ribbons()->FindById(0), nullptr);
    ExpectAwakeThroughout(m_runStart, host::sys::TickCount());
    // The normal display is back and the pane shows the place reached.
    EXPECT_EQ(Form().Pane1().ScrollEffect(), 0u);
    EXPECT_EQ(Form().Pane1().Formatter(), &Form().VerseFormatter1());
}

// A saved ribbon moves with the text and keeps its id and its name; the history's ribbon
// reference takes the verse reached.
TEST_F(ReadingModeTest, ReadingASavedRibbonKeepsItsIdAndName)
{
    ShowSavedRibbon(Verse(42, 2, 0), "Evening");
    m_app->Prefs().readingSpeed = 50;
    Read(kReadingScreenWrap, "wait 300000\n" + TapOnText());
    const LocationRecord* ribbon = Ribbons()->FindById(kSavedRibbonID);
    ASSERT_NE(ribbon, nullptr);
    EXPECT_STREQ(ribbon->Text(), "Evening");
    EXPECT_GT(ribbon->Value(), Verse(42, 2, 0));
    EXPECT_EQ(CurrentPlace()->Kind(), kLocationRibbon);
    EXPECT_EQ(CurrentPlace()->Value(), ribbon->Value());
    EXPECT_EQ(Ribbons()->ItemCount(), 1u);
}

// Manual reading: the right arrow scrolls one line, the down arrow a page, the up and left
// arrows nothing; any tap stops. Waiting for a key keeps the device awake.
TEST_F(ReadingModeTest, ManualReadingMovesByLineAndPageUntilATap)
{
    std::vector<u16> tops;
    auto look = [&] { tops.push_back(Form().Pane1().TopLine()); };
    At(500, look);
    At(1500, look);
    At(2500, look);
    At(3500, look);
    Read(kReadingManual, "wait 1000\nkey RIGHT\nwait 1000\nkey DOWN\nwait 1000\nkey UP\nkey LEFT\nwait 300000\n" +
                             TapOnText());
    ASSERT_EQ(tops.size(), 4u);
    const u16 page = static_cast<u16>(tops[2] - tops[1]);
    EXPECT_EQ(tops[1], tops[0] + 1);
    EXPECT_GT(page, 3);
    EXPECT_EQ(tops[3], tops[2]);
    EXPECT_EQ(m_app->ReadingState(), kReadingStopped);
    ExpectAwakeThroughout(m_runStart, host::sys::TickCount());
    EXPECT_TRUE(host::win::RegisteredHotKeys().empty());
}

// Screen wrap pauses at once on a hardware key and its release resumes; the action key pauses
// too, and a paused loop waits for input (it would never let the fake clock move otherwise)
// while keeping the device awake.
TEST_F(ReadingModeTest, HardwareKeysPauseAndAnyOtherKeyResumes)
{
    std::vector<u32> states;
    auto look = [&] { states.push_back(m_app->ReadingState()); };
    At(1500, look);   // APP1 held
    At(3500, look);   // released
    At(4500, look);   // the action key: paused, Enter keeps it so
    At(400000, look);
    Read(kReadingScreenWrap, "wait 1000\nkeydown APP1\nwait 1000\nkeydown APP1\nwait 1000\nkeyup APP1\nwait 500\n"
                             "keydown ACTION\nkeyup ACTION\nkey RETURN\nwait 400000\nkey SPACE\nwait 1000\n" +
                                 TapOnText());
    EXPECT_EQ(states, (std::vector<u32>{kReadingPaused, kReadingRunning, kReadingPaused, kReadingPaused}));
    EXPECT_EQ(m_app->ReadingState(), kReadingStopped);
    ExpectAwakeThroughout(m_runStart, host::sys::TickCount());
}

// The toolbar's Pause taps pause (screen wrap at once, auto scroll after the line), the same
// button as Resume resumes, Stop stops.
TEST_F(ReadingModeTest, PauseResumeAndStopButtonsControlTheAutomaticModes)
{
    auto tapOn = [this](u16 command) {
        PalRect rect{};
        Form().CommandBar().GetButtonBounds(&rect, command);
        POINT point{rect.x + rect.width / 2, rect.y + rect.height / 2};
        ClientToScreen(Form().GetSafeHwnd(), &point);
        return "tap " + std::to_string(point.x) + " " + std::to_string(point.y) + "\n";
    };
    m_app->Prefs().commandToolbar = kToolbarShow;
    Relayout();
    // Where the buttons show while reading runs.
    std::string pause, stop;
    At(500, [&] {
        pause = tapOn(kCmdPauseResume);
        stop = tapOn(kCmdStop);
    });
    Read(kReadingScreenWrap, "wait 1000\n" + TapOnText());
    ASSERT_FALSE(pause.empty());
    m_app->Prefs().readingSpeed = 50;
    for (u32 mode : {kReadingScreenWrap, kReadingAutoScroll}) {
        std::vector<u32> states;
        auto look = [&] { states.push_back(m_app->ReadingState()); };
        At(1020, look);
        At(3000, look);
        At(4000, look);
        Read(mode, "wait 1000\n" + pause + "wait 2500\n" + pause + "wait 1000\n" + stop);
        const u32 justAfterPause = mode == kReadingScreenWrap ? kReadingPaused : kReadingRunning;
        EXPECT_EQ(states, (std::vector<u32>{justAfterPause, kReadingPaused, kReadingRunning})) << mode;
        EXPECT_EQ(m_app->ReadingState(), kReadingStopped);
        EXPECT_EQ(m_lastRun >= 0, true);
    }
}

// Where the core library does not export the call that takes the keys from the shell, the
// shell keeps them: reading runs all the same.
TEST_F(ReadingModeTest, ReadingRunsWhenTheKeysCannotBeTakenFromTheShell)
{
    host::win::HideExport(u"UnregisterFunc1");
    size_t keys = 99;
    u32 state = 0;
    At(1000, [&] {
        keys = host::win::RegisteredHotKeys().size();
        state = m_app->ReadingState();
    });
    Read(kReadingAutoScroll, "wait 2000\n" + TapOnText());
    host::win::HideExport(nullptr);
    EXPECT_EQ(keys, 0u);
    EXPECT_EQ(state, kReadingRunning);
    EXPECT_EQ(m_app->ReadingState(), kReadingStopped);
}

// A device without scroll effects reads by hand only: the automatic modes alert and stop.
TEST_F(ReadingModeTest, WithoutScrollEffectsOnlyManualReadingRuns)
{
    const DisplayPrefs before = m_app->Prefs().display;
    Form().UiServices()->SetScrollEffectsSupported(false);
    for (u32 mode : {kReadingAutoScroll, kReadingScreenWrap}) {
        m_alerts.clear();
        Read(mode, "");
        EXPECT_EQ(m_alerts, (std::vector<u16>{1017})) << mode;
        EXPECT_EQ(m_app->ReadingState(), kReadingStopped);
        EXPECT_EQ(std::memcmp(&m_app->Prefs().display, &before, sizeof before), 0);
        EXPECT_TRUE(host::win::RegisteredHotKeys().empty());
    }
    Form().UiServices()->SetScrollEffectsSupported(true);
}

// The notice comes before each automatic start until its box is checked, then never again,
// also after a restart; manual reading needs none.
TEST_F(ReadingModeTest, TheNoticeIsShownUntilItsBoxIsChecked)
{
    bool check = false;
    RECT ok{}, box{}, text{};
    i16 width = 0, height = 0;
    SetModalFormHook([&](CPALForm& form, u16* result) {
        m_formsRun.push_back(form.FormID());
        WinGetDisplayExtent(&width, &height);
        height = BottomAboveMenuBar(form.GetSafeHwnd(), height);
        auto place = [&](u16 id, RECT* out) {
            GetWindowRect(GetDlgItem(form.GetSafeHwnd(), id), out);
            MapWindowPoints(HWND(), form.GetSafeHwnd(), reinterpret_cast<POINT*>(out), 2);
        };
        place(kReadingNoticeOK, &ok);
        place(kReadingNoticeCheckBox, &box);
        place(kReadingNoticeText, &text);
        if (check && form.FormID() == kReadingNoticeFormID)
            SendMessageW(GetDlgItem(form.GetSafeHwnd(), kReadingNoticeCheckBox), BM_SETCHECK, BST_CHECKED, 0);
        *result = kReadingNoticeOK;
        return true;
    });
    const std::string stop = "wait 500\n" + TapOnText();
    Read(kReadingManual, stop);
    Read(kReadingAutoScroll, stop);
    Read(kReadingScreenWrap, stop);
    check = true;
    Read(kReadingAutoScroll, stop);
    check = false;
    Read(kReadingAutoScroll, stop);
    EXPECT_EQ(m_formsRun, (std::vector<u16>{kReadingNoticeFormID, kReadingNoticeFormID, kReadingNoticeFormID}));
    EXPECT_EQ(m_app->Prefs().readingNoticeDone, 1);
    // Laid out over the display above the menu bar: OK centred 10 pixels above that bottom, the box 55 above it,
    // as wide as the text so that its whole label shows.
    EXPECT_NEAR(ok.left + ok.right, width, 1);
    EXPECT_EQ(ok.bottom, height - 10);
    EXPECT_EQ(box.left, 6);
    EXPECT_EQ(box.top, height - 55);
    EXPECT_EQ(box.right - box.left, width - 12);
    EXPECT_EQ(text.right - text.left, width - 12);
    EXPECT_EQ(text.bottom - text.top, height - 100);
    Stop();
    StartReader();
    EXPECT_EQ(m_app->Prefs().readingNoticeDone, 1);
}

// The notice comes up over the reading form with the input panel raised, and leaves it up: its
// box and OK stand whole above the panel, inside what it leaves of the screen, and its menu bar
// at the foot below the panel.
TEST_F(ReadingModeTest, TheNoticesRowsStandAboveTheMenuBarAndThePanel)
{
    struct Seen {
        bool panelUp = false;
        RECT box{}, ok{}, bar{}, visible{};
    } seen;
    SetModalFormHook([&](CPALForm& form, u16* result) {
        SIPINFO panel;
        panel.cbSize = sizeof panel;
        EXPECT_TRUE(SipGetInfo(&panel));
        seen.panelUp = (panel.fdwFlags & SIPF_ON) != 0;
        seen.visible = panel.rcVisibleDesktop;
        GetWindowRect(GetDlgItem(form.GetSafeHwnd(), kReadingNoticeCheckBox), &seen.box);
        GetWindowRect(GetDlgItem(form.GetSafeHwnd(), kReadingNoticeOK), &seen.ok);
        GetWindowRect(GetDlgItem(form.GetSafeHwnd(), kMenuBarWindowID), &seen.bar);
        *result = kReadingNoticeOK;
        return true;
    });
    ASSERT_TRUE(SHSipPreference(Form().GetSafeHwnd(), SIP_UP));
    RunUntilIdle();
    Read(kReadingAutoScroll, "wait 500\n" + TapOnText());
    ASSERT_TRUE(seen.panelUp);
    EXPECT_LT(seen.bar.top, seen.bar.bottom);
    EXPECT_EQ(seen.bar.bottom, host::gdi::Screen().height);
    EXPECT_LE(seen.ok.bottom, seen.visible.bottom);
    EXPECT_LE(seen.box.bottom, seen.ok.top);
    EXPECT_GE(seen.box.top, seen.visible.top);
}

// What arrives while a loop runs that would close the modules or the form, or show another
// place, ends the loop first and is handled after it: nothing is released under the loop.
TEST_F(ReadingModeTest, WhatArrivesDuringALoopEndsItFirst)
{
    const HWND spy = MakeSettingsSpy(m_app.get());
    struct Interruption {
        const char* name;
        std::function<void(CReadingForm&)> post;
        bool programStops;
    };
    const Interruption interruptions[] = {
        {"relaunch",
         [](CReadingForm&) {
             PalEvent relaunch;
             relaunch.eType = relaunchEvent;
             // A second start with an empty command line: the reader applies its selection.
             auto* line = static_cast<char16_t*>(MemBlockNew(sizeof(char16_t)));
             line[0] = 0;
             relaunch.data.relaunch.launchBlock = NewPointerLaunchBlock(launchOpenCommandLine, line, 0);
             EvtAddEventToQueue(&relaunch);
         },
         false},
        {"selection", [this](CReadingForm&) { m_app->PostApplySelection(&m_app->Prefs().selection); }, false},
        {"label",
         [](CReadingForm&) {
             PostButtonBarSelection({kReadingMenuBarID, kNavSelectChapter});
         },
         false},
        {"settings", [&](CReadingForm&) { PostMessageW(spy, WM_SETTINGCHANGE, kTestSetting, 0); }, false},
        {"title OK", [](CReadingForm& form) { PostMessageW(form.GetSafeHwnd(), WM_COMMAND, IDOK, 0); }, true},
        {"stop", [](CReadingForm&) { PostAppStop(); }, true},
    };
    struct Loop {
        u32 mode;
        std::string before;  // the input that brings the loop where the event comes
    } loops[] = {
        {kReadingManual, "wait 1000\nkey RIGHT\n"},
        {kReadingAutoScroll, "wait 1000\n"},
        {kReadingScreenWrap, "wait 1000\n"},
        {kReadingAutoScroll, "wait 500\nkey ACTION\nwait 1000\n"},  // paused
    };
    // A form the label opens records whether a loop still ran under it.
    std::vector<bool> loopRanUnderForm;
    SetModalFormHook([&](CPALForm& form, u16* result) {
        m_formsRun.push_back(form.FormID());
        loopRanUnderForm.push_back(m_app->FindOpenForm(kReadingFormID) &&
                                   Form().IsReadingLoopRunning());
        *result = 0;
        return true;
    });
    m_app->Prefs().readingSpeed = 50;
    for (const Interruption& interruption : interruptions) {
        for (const Loop& loop : loops) {
            SCOPED_TRACE(std::string(interruption.name) + " in mode " + std::to_string(loop.mode));
            bool modeOnAfter = true;
            u32 stateWhenPosted = 99;
            At(2500, [&] {
                stateWhenPosted = m_app->ReadingState();
                interruption.post(Form());
            });
            Read(loop.mode, loop.before + "wait 5000\n");
            EXPECT_NE(stateWhenPosted, kReadingStopped);
            if (interruption.programStops) {
                EXPECT_EQ(m_lastRun, kQuit);
                Stop();
                StartReader();
                ShowChapter(Verse(42, 2, 0));
                m_app->Prefs().readingSpeed = 50;
                continue;
            }
            EXPECT_GE(m_lastRun, 0);
            modeOnAfter = Form().IsReadingModeOn();
            EXPECT_EQ(m_app->ReadingState(), kReadingStopped);
            EXPECT_FALSE(modeOnAfter);
            if (interruption.name == std::string("settings")) {
                // Handed on once the loop had ended, not swallowed.
                EXPECT_EQ(g_settingsHeardInState, (std::vector<u32>{kReadingStopped}));
                g_settingsHeardInState.clear();
            }
            if (interruption.name == std::string("label")) {
                // Its form ran once the loop had ended.
                ASSERT_FALSE(m_formsRun.empty());
                EXPECT_EQ(m_formsRun.back(), 1200);
                EXPECT_FALSE(loopRanUnderForm.back());
            }
            EXPECT_TRUE(host::win::RegisteredHotKeys().empty());
            ShowChapter(Verse(42, 2, 0));
        }
    }
}
