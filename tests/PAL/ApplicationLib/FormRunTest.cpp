/*
 * Runs forms through real message loops, with scripted taps and keys and a fake clock in place of
 * a user and real time. Input and PAL events are queued first and take effect when PumpApp, a
 * modal run or a hand-driven PumpMessage loop delivers them; the tests then read the recorded
 * offers, the form stack or the pen state. The cases go from modal results and the closing of
 * stacked forms to event routing, relaunch texts, pen coordinates, alerts, the PAL timer and
 * draining the queue.
 */
#include "TestApp.h"
#include "TestForms.h"

#include "PAL/ApplicationLib/Alerts.h"
#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/PenPoint.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/win/DialogTesting.h"
#include "host/sys/Clock.h"

namespace {

class FormRunTest : public PalTest {};

// The point is in screen coordinates, as GetWindowRect gives them, which is what ScriptTap takes.
POINT CenterOf(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// This just scripts the tap; the caller must let a message loop run before the control reacts.
void TapControl(HWND form, int id)
{
    POINT p = CenterOf(GetDlgItem(form, id));
    host::display::ScriptTap(p.x, p.y);
}

// A modal loop that nothing ends would hang the test: this ends it with a marker result
// after a minute of fake time, and the test then fails on the result.
constexpr int kWatchdogResult = 0x7777;
// A timer procedure gets no pointer from its caller, so the form it has to end is kept here. It is
// null outside a watched run, and there is room for one run at a time.
CPALForm* g_watched = nullptr;
void Watchdog(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_watched)
        g_watched->EndModalLoop(kWatchdogResult);
}

// Queues the load event of a modeless form, and its open event when asked.
void QueueFormLoad(u16 id, bool open)
{
    PalEvent load;
    load.eType = frmLoadEvent;
    load.data.frmLoad.formID = id;
    // The load goes in ahead of the open, since the form has to exist before an open event can
    // find it by id.
    EvtAddEventToQueue(&load);
    if (!open)
        return;
    PalEvent opening;
    opening.eType = frmOpenEvent;
    opening.data.frmOpen.formID = id;
    EvtAddEventToQueue(&opening);
}

u16 RunModalWithWatchdog(CPALForm& form)
{
    g_watched = &form;
    // With no window, SetTimer ignores the id passed in and returns a new one, which KillTimer
    // needs later. The form is stored beforehand so that the procedure has it from the first tick.
    UINT_PTR timer = SetTimer(HWND(), 0, 60000, Watchdog);
    u16 result = form.RunModal();
    KillTimer(HWND(), timer);
    g_watched = nullptr;
    return result;
}

}  // namespace

TEST_F(FormRunTest, ModalResults)
{
    struct Case {
        const char* name;
        std::vector<int> taps;  // controls tapped in turn
        bool handlerEndsWithLargeResult;
        u16 expected;
    } cases[] = {
        {"an unhandled push button ends the form with its id", {IDC_GO_BUTTON}, false, IDC_GO_BUTTON},
        {"the OK button also reaches OnOK, which gives 0", {IDOK}, false, 0},
        {"a check box does not end the form", {IDC_CHECK, IDC_GO_BUTTON}, false, IDC_GO_BUTTON},
        {"the result is cut to 16 bits", {IDC_GO_BUTTON}, true, 0x2345},
    };
    // Each case gets a fresh form. In the check box case two taps are queued: if the first ended
    // the run, the result would be IDC_CHECK instead of IDC_GO_BUTTON.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestForm form(IDD_MODAL_FORM);
        if (c.handlerEndsWithLargeResult) {
            form.takeHandle = [&](PalEvent* e) {
                // Other events are declined so that opening and closing still get their default
                // handling.
                if (e->eType != ctlSelectEvent)
                    return false;
                // 0x12345 needs 17 bits; RunModal returns a u16, so 0x2345 is left.
                form.EndModalLoop(0x12345);
                return true;
            };
        }
        // The taps are scripted once the form is up, from its open event.
        form.takePre = [&](PalEvent* e) {
            if (e->eType == frmOpenEvent)
                for (int id : c.taps)
                    TapControl(form.m_hWnd, id);
            // The hook only watches: taking the open event here would end the chain before the
            // form's own opening.
            return false;
        };
        EXPECT_EQ(RunModalWithWatchdog(form), c.expected);
        EXPECT_EQ(form.m_hWnd, HWND()) << "the form's window is gone after the run";
    }
    // Each run must have taken its form off the stack, or entries would be left from the cases
    // above.
    EXPECT_EQ(TheDrawState().Forms().Count(), 0u);
}

TEST_F(FormRunTest, TheShellsOkIsTheDoneOfAFormWithNoCancel)
{
    struct Case {
        u16 form;
        u16 expected;
    } cases[] = {
        {IDD_DONE_FORM, IDC_DONE},
        {IDD_DONE_CANCEL_FORM, 0},
        {IDD_MODAL_FORM, 0},  // its OK is the shell's own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        CTestForm form(c.form);
        form.takePre = [&](PalEvent* e) {
            // Posted rather than sent, so the command waits in the queue until the open event has
            // been dealt with and the modal loop picks it up.
            if (e->eType == frmOpenEvent)
                PostMessageW(form.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
            return false;
        };
        EXPECT_EQ(RunModalWithWatchdog(form), c.expected);
    }
}

TEST_F(FormRunTest, APushButtonOnAModelessFormDoesNothingFurther)
{
    CTestForm form(IDD_SECOND_FORM);
    form.Create();
    form.DispatchOpen();
    PumpApp();
    // The same kind of tap ends a modal run with the button's id; here the form must stay open and
    // active, and the select event must still be offered.
    TapControl(form.m_hWnd, IDC_GO_BUTTON);
    ASSERT_GE(PumpApp(), 1);
    EXPECT_TRUE(IsWindow(form.m_hWnd));
    EXPECT_EQ(FrmGetActiveForm(), form.m_hWnd);
    bool sawSelect = false;
    for (const Offer& o : Offers())
        sawSelect |= o.eType == ctlSelectEvent && o.code == IDC_GO_BUTTON;
    EXPECT_TRUE(sawSelect);
    form.DispatchClose();
}

TEST_F(FormRunTest, StoppingWithThreeModelessFormsTakesFourStopMessagesTopFirst)
{
    // The id becomes the prefix of the form's stage names, which lets the close order be read from
    // the offers at the end.
    for (u16 id : {IDD_MAIN_FORM, IDD_SECOND_FORM, IDD_THIRD_FORM})
        app->formFactories[id] = [id] { return new CTestForm(id, std::to_string(id) + "."); };
    for (u16 id : {IDD_MAIN_FORM, IDD_SECOND_FORM, IDD_THIRD_FORM})
        QueueFormLoad(id, true);
    // Three forms with a load and an open event each make at least six messages.
    ASSERT_GE(PumpApp(), 6);
    ASSERT_EQ(TheDrawState().Forms().Count(), 3u);
    Offers().clear();

    PostAppStop();
    int stopMessages = 0;
    bool quit = false;
    // The loop is driven by hand to count stop messages: the peek leaves the message in the queue,
    // and PumpMessage then takes and handles it. Peeking first also fails the test on an empty
    // queue, where PumpMessage would wait. The guard bounds a stop that keeps posting without
    // ending.
    for (int guard = 0; guard < 1000 && !quit; ++guard) {
        MSG next;
        ASSERT_TRUE(PeekMessageW(&next, HWND(), 0, 0, PM_NOREMOVE));
        if (next.message == kStopMessage)
            ++stopMessages;
        quit = !AfxGetThread()->PumpMessage();
    }
    EXPECT_TRUE(quit) << "destroying the hidden main window ends the loop";
    // One stop message for each of the three forms, and a fourth that finds none left and ends the
    // program.
    EXPECT_EQ(stopMessages, 4);
    std::vector<std::string> closes;
    for (const Offer& o : Offers())
        if (o.stage.find("OnClose") != std::string::npos)
            closes.push_back(o.stage);
    EXPECT_EQ(closes, (std::vector<std::string>{"3000.OnClose", "2000.OnClose", "1000.OnClose"}));
}

TEST_F(FormRunTest, ClosingAllFormsEndsEvenWhenAFormRefusesToClose)
{
    CTestForm stubborn(IDD_MAIN_FORM);
    // Taking the close event keeps the default from running, so the form does not close itself;
    // FrmCloseAllForms must still get it off the stack and destroy its window.
    stubborn.takeHandle = [](PalEvent* e) { return e->eType == frmCloseEvent; };
    stubborn.Create();
    CTestForm polite(IDD_SECOND_FORM);
    polite.Create();
    FrmCloseAllForms();
    EXPECT_EQ(TheDrawState().Forms().Count(), 0u);
    EXPECT_FALSE(IsWindow(stubborn.m_hWnd));
}

TEST_F(FormRunTest, TwoOpenFormsWithOneIdCloseByTheirWindows)
{
    CTestForm lower(IDD_MAIN_FORM);
    lower.Create();
    CTestForm upper(IDD_MAIN_FORM);
    upper.Create();
    HWND lowerWindow = lower.m_hWnd;
    // Both entries carry the same id, so only the window can tell which of them to remove.
    upper.DispatchClose();
    ASSERT_EQ(TheDrawState().Forms().Count(), 1u);
    EXPECT_EQ(FrmGetFirstForm(), lowerWindow) << "the closed form's own entry left, not the lower one";
    EXPECT_EQ(FrmGetActiveForm(), lowerWindow);
}

TEST_F(FormRunTest, QueuedEventsReachTheActiveFormOrTheFormTheyOpen)
{
    CTestForm lower(IDD_MAIN_FORM, "lower.");
    lower.Create();
    CTestForm upper(IDD_SECOND_FORM, "upper.");
    upper.Create();
    PumpApp();
    Offers().clear();

    // Names the lower form although the upper one is active, to show that the id does not steer an
    // update.
    FrmUpdateForm(IDD_MAIN_FORM, frmRedrawUpdateCode);
    PalEvent open;
    open.eType = frmOpenEvent;
    open.data.frmOpen.formID = IDD_MAIN_FORM;
    EvtAddEventToQueue(&open);
    PumpApp();
    std::vector<std::string> stages;
    // Keeps just the stages that tell the two routes apart. The update was queued first, so its
    // draw must come first.
    for (const Offer& o : Offers())
        if (o.stage == "upper.Draw" || o.stage == "lower.OnOpen" || o.stage == "lower.Draw")
            stages.push_back(o.stage);
    // The update goes to the active form whatever id it names; the open goes to its form.
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.front(), "upper.Draw");
    EXPECT_NE(std::find(stages.begin(), stages.end(), "lower.OnOpen"), stages.end());
    upper.DispatchClose();
    lower.DispatchClose();
}

TEST_F(FormRunTest, AnEventWithNoFormToReceiveItIsOfferedToTheHooksThenFreed)
{
    PalEvent custom;
    custom.eType = 28680;
    ASSERT_TRUE(EvtAddEventToQueue(&custom));
    // No form exists in this test, so the application's own two hooks are what is left to see the
    // event.
    PumpApp();
    int previews = 0, handles = 0;
    for (const Offer& o : Offers()) {
        previews += o.stage == "AppPreviewEvent" && o.eType == 28680;
        handles += o.stage == "AppHandleEvent" && o.eType == 28680;
    }
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(handles, 1);  // and LeakSanitizer sees no block left
}

TEST_F(FormRunTest, EventsLeftQueuedAtTheStopAreFreedAndNeverDelivered)
{
    PalEvent custom;
    custom.eType = 28681;
    ASSERT_TRUE(EvtAddEventToQueue(&custom));
    // Queued twice, so that the discard has to go on past the first event.
    ASSERT_TRUE(EvtAddEventToQueue(&custom));
    EvtDiscardQueuedEvents();
    // Delivers whatever the discard left behind, which the loop below would then find among the
    // offers.
    PumpApp();
    for (const Offer& o : Offers())
        EXPECT_NE(o.eType, 28681) << o.stage;  // and LeakSanitizer sees no block left
}

TEST_F(FormRunTest, CopyDataBecomesARelaunchWithATerminatedText)
{
    CTestForm form(IDD_MAIN_FORM);
    form.Create();
    // The size counts bytes, two to a character: 7 bytes hold three whole characters and an odd
    // byte that is dropped, and 6000 bytes hold 3000 characters, of which 1024 are kept.
    struct Case {
        std::vector<char16_t> data;
        DWORD size;
        std::vector<std::u16string> expected;
    } cases[] = {
        {{u'a', u'b', u'c'}, 7, {u"abc"}},       // odd count, no terminator: whole characters kept
        {{u'x', 0, u'y'}, 6, {u"x"}},            // a NUL ends the text
        {{0}, 2, {}},                            // an empty text does nothing
        {{}, 0, {}},                             // nothing at all does nothing
        {std::vector<char16_t>(3000, u'p'), 6000, {std::u16string(1024, u'p')}},  // far longer than a path: cut
    };
    // A form takes the hand-over, and so does the hidden main window, which a second start
    // finds while no form is open.
    for (HWND target : {form.m_hWnd, app->MainWindow()}) {
        for (const Case& c : cases) {
            app->relaunchTexts.clear();
            COPYDATASTRUCT cds;
            cds.cbData = c.size;
            cds.lpData = c.data.empty() ? nullptr : const_cast<char16_t*>(c.data.data());
            // SendMessageW returns once the target has handled the message, so the local structure
            // and its text need to live no longer than the call. The answer is TRUE even for an
            // empty text, which leads to no relaunch.
            EXPECT_TRUE(SendMessageW(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)));
            PumpApp();
            EXPECT_EQ(app->relaunchTexts, c.expected);
        }
    }
    form.DispatchClose();
}

TEST_F(FormRunTest, ATapGivesTheFormOnePenDownAndOnePenUpInFormCoordinates)
{
    CTestForm form(IDD_MAIN_FORM);
    CTestGadget placeholder(&form, IDC_GADGET_STATIC, "placeholder");
    CControlAdaptor adaptor(&form, IDC_GADGET_STATIC);
    placeholder.UseAdaptor(&adaptor);
    form.Create();
    form.DispatchOpen();
    PumpApp();
    struct Case {
        const char* where;
        POINT formPoint;
    } cases[] = {
        {"free area", {200, 100}},
        {"over the control-backed gadget", {50, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Offers().clear();
        POINT screen = c.formPoint;
        // The tap is scripted in screen coordinates, while the pen position read back below must
        // be in the form's.
        ClientToScreen(form.m_hWnd, &screen);
        host::display::ScriptTap(screen.x, screen.y);
        PumpApp();
        int downs = 0, ups = 0;
        // The bare "HandleEvent" is the form's own stage, last in the chain, so an event offered
        // to several stages is still counted once.
        for (const Offer& o : Offers()) {
            downs += o.stage == "HandleEvent" && o.eType == penDownEvent;
            ups += o.stage == "HandleEvent" && o.eType == penUpEvent;
        }
        EXPECT_EQ(downs, 1);
        EXPECT_EQ(ups, 1);
        // Preset to values the tap must change, so a call that wrote nothing would fail the
        // checks.
        i16 x = 0, y = 0;
        u8 down = 1;
        EvtGetPen(&x, &y, &down);
        EXPECT_EQ(x, c.formPoint.x);
        EXPECT_EQ(y, c.formPoint.y);
        EXPECT_EQ(down, 0);
    }
    form.DispatchClose();
    // The adaptor is destroyed before the gadget, being declared after it, so the gadget must be
    // detached first.
    placeholder.UseAdaptor(nullptr);
}

TEST_F(FormRunTest, ATapOnAControlKeepsThePenPointInFormCoordinates)
{
    CTestForm form(IDD_MAIN_FORM);
    form.Create();
    form.DispatchOpen();
    PumpApp();
    HWND button = GetDlgItem(form.m_hWnd, IDC_GO_BUTTON);
    ASSERT_TRUE(button);
    // The tapped window gets the point in its own coordinates: (5, 6) inside the button.
    POINT screen{5, 6};
    ClientToScreen(button, &screen);
    host::display::ScriptTap(screen.x, screen.y);
    PumpApp();
    POINT inForm = screen;
    ScreenToClient(form.m_hWnd, &inForm);
    // Makes sure the two coordinate systems differ at this point; otherwise a button-relative
    // position could pass for a form-relative one.
    ASSERT_NE(inForm.x, 5);
    i16 x = 0, y = 0;
    u8 down = 1;
    EvtGetPen(&x, &y, &down);
    EXPECT_EQ(x, inForm.x);
    EXPECT_EQ(y, inForm.y);
    // EvtGetPenPoint keeps the screen position, unlike EvtGetPen above, which converts it for the
    // form.
    POINT remembered{};
    EvtGetPenPoint(&remembered);
    EXPECT_EQ(remembered.x, screen.x);
    EXPECT_EQ(remembered.y, screen.y);
    form.DispatchClose();
}

TEST_F(FormRunTest, WhileAnAlertStandsItsKeysAndTapsAreItsOwnAndNothingReachesTheFormBehind)
{
    CTestForm form(IDD_MAIN_FORM);
    form.Create();
    form.DispatchOpen();
    PumpApp();
    POINT penBefore{};
    EvtGetPenPoint(&penBefore);
    int hooked = 0;
    // The hook gets the alert's window while FrmAlert is running and scripts the whole input in
    // advance. The button's tap has to come last, because it ends the alert and the earlier input
    // must arrive while the alert stands.
    host::win::SetModalDialogHook([&](HWND alert) {
        ++hooked;
        RECT box, formRect;
        GetWindowRect(alert, &box);
        GetWindowRect(form.m_hWnd, &formRect);
        // A point of the form beside the alert, a key, a tap on the alert's text, then its button.
        const POINT beside{formRect.left + 4, formRect.bottom - 4};
        EXPECT_FALSE(beside.x >= box.left && beside.x < box.right && beside.y >= box.top && beside.y < box.bottom);
        host::display::ScriptKey(VK_RIGHT);
        host::display::ScriptTap(beside.x, beside.y);
        TapControl(alert, kAlertTextControlID);
        TapControl(alert, 0);
    });
    Offers().clear();
    EXPECT_EQ(FrmAlert(IDD_TEST_ALERT), 0) << "the tap on the alert's button answers it";
    // The hook refers to locals of this test, so it must be removed before they go.
    host::win::SetModalDialogHook(nullptr);
    ASSERT_EQ(hooked, 1);
    for (const Offer& o : Offers()) {
        // Checks input events alone; the form behind may still be offered others, such as updates,
        // while the alert is up.
        const bool input = o.eType == keyDownEvent || o.eType == ctlSelectEvent || o.eType == penDownEvent ||
                           o.eType == penUpEvent;
        EXPECT_FALSE(input) << o.stage << " was offered event " << o.eType << " while the alert stood";
    }
    POINT penAfter{};
    EvtGetPenPoint(&penAfter);
    EXPECT_EQ(penAfter.x, penBefore.x);
    EXPECT_EQ(penAfter.y, penBefore.y);
    // With the alert gone, the same key is the form's again.
    host::display::ScriptKey(VK_RIGHT);
    // Shows that the key is one the form does receive, so its absence during the alert was the
    // alert's doing.
    PumpApp();
    bool formGotKey = false;
    for (const Offer& o : Offers())
        formGotKey |= o.stage == "HandleEvent" && o.eType == keyDownEvent;
    EXPECT_TRUE(formGotKey);
    form.DispatchClose();
}

TEST_F(FormRunTest, StoppingEndsWhenAFormStaysOnTheStackAfterItsClose)
{
    app->formFactories[IDD_MAIN_FORM] = [] {
        auto* form = new CTestForm(IDD_MAIN_FORM);
        form->takeHandle = [](PalEvent* e) { return e->eType == frmCloseEvent; };  // never closes itself
        return form;
    };
    QueueFormLoad(IDD_MAIN_FORM, false);
    ASSERT_GE(PumpApp(), 1);
    ASSERT_EQ(TheDrawState().Forms().Count(), 1u);

    PostAppStop();
    bool quit = false;
    // A stop that waited for the form to close would never end here; the guard turns that into a
    // failed check.
    for (int guard = 0; guard < 100 && !quit; ++guard)
        quit = !AfxGetThread()->PumpMessage();
    EXPECT_TRUE(quit) << "the stop ends although the form refused to close";
    EXPECT_EQ(TheDrawState().Forms().Count(), 0u);
}

namespace {

int g_palTimerTicks = 0;
void CountPalTimer(HWND, UINT, UINT_PTR, DWORD) { ++g_palTimerTicks; }
int g_otherTimerTicks = 0;
void CountOtherTimer(HWND, UINT, UINT_PTR, DWORD) { ++g_otherTimerTicks; }

}  // namespace

TEST_F(FormRunTest, TheOnePalTimerIsReplacedByASecondUserAndStoppedByPeriodZero)
{
    // The counters are globals, since the timer procedures get no context, and so are reset here.
    g_palTimerTicks = g_otherTimerTicks = 0;
    SetObjectTimer(app.get(), 100, CountPalTimer);
    EXPECT_EQ(app->TimerID(), 1);
    SetObjectTimer(app.get(), 50, CountOtherTimer);
    // At 100 ms the first timer would be due as well, so its zero ticks show it was replaced. The
    // clock jumps two periods of 50 ms at once, yet one tick is expected, as waiting timer
    // messages do not pile up.
    host::sys::AdvanceFakeClock(100);
    PumpApp();
    EXPECT_EQ(g_palTimerTicks, 0);
    EXPECT_EQ(g_otherTimerTicks, 1);
    SetObjectTimer(app.get(), 0, nullptr);
    EXPECT_EQ(app->TimerID(), 0);
    // Twenty of the old periods pass, and the count must stay at 1.
    host::sys::AdvanceFakeClock(1000);
    PumpApp();
    EXPECT_EQ(g_otherTimerTicks, 1);
}

TEST_F(FormRunTest, DrainingStopsAtAQuitRequestAndLeavesItForTheLoop)
{
    EXPECT_EQ(DrainMessages(), 0);
    PostMessageW(HWND(), WM_USER, 0, 0);
    PostQuitMessage(0);
    // The WM_USER message is counted and the quit request is not.
    EXPECT_EQ(DrainMessages(), 1);
    MSG msg;
    // GetMessageW returns FALSE for a quit request; this also takes it off the queue.
    EXPECT_FALSE(GetMessageW(&msg, HWND(), 0, 0)) << "the quit request is there again";
}
