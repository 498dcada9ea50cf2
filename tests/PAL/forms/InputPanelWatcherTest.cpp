// The input-panel watcher: the panel raised for a form that is not registered and given back
// its state when a registered form returns, relayouts after panel changes, and suspension.
#include <memory>
#include <vector>

#include "ModalRun.h"
#include "ScriptedPrompt.h"
#include "TestApp.h"
#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/gadgets/MenuBar.h"
#include "host/shell/Shell.h"

namespace {

// Drives the input-panel watcher with modeless forms whose events are passed to it through
// takePre, or by calling HandleEvent directly. Activating an unregistered form saves the panel's
// state and raises the panel; activating a registered one restores that state. Panel and layout
// changes either post relayout events for the active form or leave a mark that is honoured on its
// next activation. Tests that count posted events empty the queue first, then take out what one
// call added.
constexpr u16 kFirstForm = 5010;
constexpr u16 kSecondForm = 5011;

// A copy of the fields the tests compare, because the event itself is freed as soon as it has been
// read.
struct Queued {
    u32 eType;
    u16 formID;
    u16 code;  // update code, or the panel-shown flag of a panel change
};

// Takes the PAL events waiting in the queue out of it, in order.
std::vector<Queued> TakeQueuedEvents()
{
    std::vector<Queued> out;
    MSG msg;
    while (PeekMessageW(&msg, HWND(), kPalEventMessage, kPalEventMessage, PM_REMOVE)) {
        auto* e = reinterpret_cast<PalEvent*>(msg.lParam);
        // The event travels as a pointer in lParam, and the tag in wParam says that it is one.
        // Without a matching tag the pointer must not be followed, so such a message is simply
        // dropped.
        if (msg.wParam != kPalEventTag || !e)
            continue;
        Queued q{e->eType, 0, 0};
        if (e->eType == frmUpdateEvent)
            q = Queued{e->eType, e->data.frmUpdate.formID, e->data.frmUpdate.updateCode};
        else if (e->eType == inputPanelChangedEvent)
            q.code = e->data.inputPanelChanged.shown;
        out.push_back(q);
        // Removing the message takes the event away from the application's loop, so it has to be
        // freed here.
        FreeQueuedEvent(e);
    }
    return out;
}

int RelayoutsOf(const std::vector<Queued>& events, u16 formID)
{
    int n = 0;
    for (const Queued& q : events)
        n += q.eType == frmUpdateEvent && q.formID == formID && q.code == frmRelayoutUpdateCode;
    return n;
}

bool PanelShown()
{
    SIPINFO info;
    // SipGetInfo requires the structure's size to be filled in before the call.
    info.cbSize = sizeof info;
    return SipGetInfo(&info) && (info.fdwFlags & SIPF_ON);
}

class InputPanelWatcherTest : public PalTest {
protected:
    void SetUp() override
    {
        PalTest::SetUp();
        watcher.reset(CInputPanelWatcher::Create());
        ASSERT_NE(watcher, nullptr);
    }
    // The forms' takePre callbacks call the watcher, so the forms are closed and destroyed while
    // it still exists. The panel is lowered too, so that the next test starts with it down.
    void TearDown() override
    {
        for (auto& form : forms)
            if (form->GetSafeHwnd())
                form->DispatchClose();
        forms.clear();
        host::shell::SetInputPanelForTesting(false);
        watcher.reset();
        PalTest::TearDown();
    }

    // A registered modeless form, open and active, its events handed to the watcher.
    CTestForm& OpenRegistered(u16 id)
    {
        forms.push_back(std::make_unique<CTestForm>(id));
        // The callback keeps a reference to the form. Each form is held by its own pointer, so its
        // address stays the same when the vector grows.
        CTestForm& form = *forms.back();
        form.takePre = [this, &form](PalEvent* e) { return watcher->HandleEvent(&form, e); };
        // Registration comes before the form is created and opened; an activation seen earlier
        // would treat it as unregistered and raise the panel.
        watcher->RegisterForm(&form);
        form.Create();
        form.DispatchOpen();
        return form;
    }

    PalEvent Event(u32 type, u16 setting = 0)
    {
        PalEvent e;
        e.eType = type;
        // The setting matters only for settingsChangedEvent; for other types the caller fills in
        // the fields it needs.
        e.data.settingsChanged.setting = setting;
        return e;
    }

    std::unique_ptr<CInputPanelWatcher> watcher;
    std::vector<std::unique_ptr<CTestForm>> forms;
};

}  // namespace

TEST_F(InputPanelWatcherTest, ThePanelComesUpForATextPromptAndGoesDownWithTheFormsFollowing)
{
    CTestForm& reader = OpenRegistered(kFirstForm);
    PumpApp();
    ASSERT_FALSE(PanelShown());
    RECT readerBefore;
    GetWindowRect(reader.m_hWnd, &readerBefore);

    ScriptedPrompt prompt;
    prompt.watcher = watcher.get();
    bool shownDuringPrompt = false;
    // These start empty, so if the panel never becomes visible the height check further down fails
    // instead of passing by accident.
    RECT promptWindow{}, promptCancel{}, panelWindow{};
    prompt.onShown = [&](ScriptedPrompt& f) {
        shownDuringPrompt = PanelShown();
        GetWindowRect(f.m_hWnd, &promptWindow);
        GetWindowRect(GetDlgItem(f.m_hWnd, kTextPromptCancel), &promptCancel);
        HWND panel = host::shell::InputPanelWindow();
        if (IsWindowVisible(panel))
            GetWindowRect(panel, &panelWindow);
        // The hook must end the prompt itself, as the modal run waits for it.
        TapControl(f.m_hWnd, kTextPromptCancel);
    };
    EXPECT_EQ(RunModalWithWatchdog(prompt), kTextPromptCancel);
    EXPECT_TRUE(shownDuringPrompt) << "an unregistered form gets the panel";
    EXPECT_EQ(promptWindow.bottom, 320) << "the prompt keeps the foot of the screen, below the panel";
    EXPECT_LE(promptCancel.bottom, panelWindow.top) << "the prompt's buttons stand above the panel";
    EXPECT_EQ(panelWindow.bottom - panelWindow.top, kInputPanelHeight);
    EXPECT_TRUE(watcher->IsRelayoutPending(&reader)) << "the change marked the form behind for a relayout";

    // Back on the reader: the panel goes down as it was, and the reader lays itself out again.
    Offers().clear();
    // The relayout is not done during the prompt. It happens here, once the reader is active and
    // its queued events are handled, and that is what clears the pending mark.
    PumpApp();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(watcher->SavedState(), CInputPanelWatcher::kNoSavedState);
    EXPECT_FALSE(IsWindowVisible(host::shell::InputPanelWindow()));
    int updates = 0;
    for (const Offer& o : Offers())
        updates += o.stage == "OnUpdate";
    EXPECT_GE(updates, 1);
    EXPECT_FALSE(watcher->IsRelayoutPending(&reader));
}

// Whether a form has a field to type into or not, an unregistered one gets the panel, with the
// shell's bar to lower it again; a registered one opened over the lowered panel leaves it down.
TEST_F(InputPanelWatcherTest, AnUnregisteredFormOfButtonsRaisesThePanelAndARegisteredOneLeavesIt)
{
    CTestForm& reader = OpenRegistered(kFirstForm);
    PumpApp();
    ASSERT_FALSE(PanelShown());

    CTestForm buttons(kSecondForm);
    // This form is given to the watcher but never registered, which is the only difference from
    // OpenRegistered that matters here.
    buttons.takePre = [this, &buttons](PalEvent* e) { return watcher->HandleEvent(&buttons, e); };
    buttons.Create();
    buttons.DispatchOpen();
    PumpApp();
    EXPECT_TRUE(PanelShown()) << "an unregistered form gets the panel, field or none";
    EXPECT_EQ(watcher->SavedState(), CInputPanelWatcher::kPanelWasDown);
    HWND bar = GetDlgItem(buttons.m_hWnd, kMenuBarWindowID);
    EXPECT_TRUE(bar && GetWindow(bar, GW_CHILD)) << "the shell's bar with its keyboard button";
    buttons.DispatchClose();
    // Closing the form is followed by activating the reader explicitly, since it is the reader's
    // activation that restores the panel.
    SetActiveWindow(reader.m_hWnd);
    PumpApp();
    EXPECT_FALSE(PanelShown()) << "the reader gives the panel its state back";

    CTestForm& registered = OpenRegistered(kSecondForm);
    PumpApp();
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(GetDlgItem(registered.m_hWnd, kMenuBarWindowID)) << "a registered form keeps the bar it has";
}

TEST_F(InputPanelWatcherTest, ReturningToARegisteredFormWithTheStateUnchangedPostsNoRelayout)
{
    CTestForm& reader = OpenRegistered(kFirstForm);
    SHSipPreference(reader.m_hWnd, SIP_UP);
    PumpApp();
    // Opening the form and raising the panel may have queued events of their own; they are thrown
    // away so that the final check sees only what the two activations post.
    TakeQueuedEvents();

    // The unregistered form asks for the panel, which is up already: nothing changes.
    PalEvent activated = Event(frmActivatedEvent);
    CTestForm other(kSecondForm);
    // The form has no window here: the watcher decides from its registration alone. The panel's
    // state is saved even though raising it changes nothing.
    watcher->HandleEvent(&other, &activated);
    EXPECT_EQ(watcher->SavedState(), CInputPanelWatcher::kPanelWasUp);
    EXPECT_TRUE(PanelShown());

    watcher->HandleEvent(&reader, &activated);
    EXPECT_EQ(watcher->SavedState(), CInputPanelWatcher::kNoSavedState);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(TakeQueuedEvents().empty());
}

TEST_F(InputPanelWatcherTest, APanelChangePostsTwoRelayoutsForTheActiveFormAndMarksTheOthers)
{
    CTestForm& first = OpenRegistered(kFirstForm);
    CTestForm& second = OpenRegistered(kSecondForm);
    PumpApp();
    ASSERT_EQ(GetActiveWindow(), second.m_hWnd);

    // The shell's panel is changed first and the notification handed over by hand afterwards, so
    // the watcher finds the new state when it asks.
    host::shell::SetInputPanelForTesting(true, RECT{0, 240, 240, 320});
    PalEvent changed = Event(settingsChangedEvent, 1044);
    watcher->HandleEvent(&second, &changed);
    std::vector<Queued> events = TakeQueuedEvents();
    // The checks below read the first element, so an empty list must stop the test here.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].eType, static_cast<u32>(inputPanelChangedEvent));
    EXPECT_EQ(events[0].code, 1) << "the panel is shown";
    // The active form gets both relayouts at once; the form behind gets none, only the mark.
    EXPECT_EQ(RelayoutsOf(events, kSecondForm), 2);
    EXPECT_EQ(RelayoutsOf(events, kFirstForm), 0);
    EXPECT_TRUE(watcher->IsRelayoutPending(&first));

    // The same change seen by a form that is not the active window posts nothing.
    watcher->HandleEvent(&first, &changed);
    EXPECT_TRUE(TakeQueuedEvents().empty());

    // The other form lays itself out when it is next activated, and its relayout clears the mark.
    PalEvent activated = Event(frmActivatedEvent);
    // Activation posts the relayout but does not clear the mark; only handling the relayout event
    // does, which is why it is passed in by hand next.
    watcher->HandleEvent(&first, &activated);
    EXPECT_EQ(RelayoutsOf(TakeQueuedEvents(), kFirstForm), 1);
    PalEvent relayout = Event(frmUpdateEvent);
    relayout.data.frmUpdate.updateCode = frmRelayoutUpdateCode;
    watcher->HandleEvent(&first, &relayout);
    EXPECT_FALSE(watcher->IsRelayoutPending(&first));
}

TEST_F(InputPanelWatcherTest, APanelChangeUnderABoxRelaysTheFormOutWhenItIsActiveAgain)
{
    CTestForm& form = OpenRegistered(kFirstForm);
    PumpApp();
    // The box belongs to the form but is a window of its own, so while it is active the form is
    // not, even though no other form is open.
    HWND box = CreateWindowExW(0, u"STATIC", u"Box", WS_POPUP | WS_VISIBLE, 20, 60, 200, 120, form.m_hWnd, HMENU(), HINSTANCE(),
                               nullptr);
    SetActiveWindow(box);
    ASSERT_NE(GetActiveWindow(), form.m_hWnd);

    host::shell::SetInputPanelForTesting(true, RECT{0, 214, 240, 294});
    PalEvent changed = Event(settingsChangedEvent, 1044);
    watcher->HandleEvent(&form, &changed);
    EXPECT_TRUE(TakeQueuedEvents().empty()) << "not laid out under the box";
    EXPECT_TRUE(watcher->IsRelayoutPending(&form));

    DestroyWindow(box);
    PalEvent activated = Event(frmActivatedEvent);
    // The mark left under the box turns into a single relayout, not the two an active form gets
    // when the panel changes.
    watcher->HandleEvent(&form, &activated);
    EXPECT_EQ(RelayoutsOf(TakeQueuedEvents(), kFirstForm), 1);
}

TEST_F(InputPanelWatcherTest, ALayoutSettingMarksTheFormAndRelaysOutTheActiveOne)
{
    CTestForm& first = OpenRegistered(kFirstForm);
    CTestForm& second = OpenRegistered(kSecondForm);
    PumpApp();
    PalEvent layout = Event(settingsChangedEvent, 1045);
    // The first form lies behind the second. The setting marks whichever form receives it, but
    // only the active window's form has a relayout posted at once.
    watcher->HandleEvent(&first, &layout);
    EXPECT_EQ(first.IsLayoutPending(), 1);
    EXPECT_TRUE(TakeQueuedEvents().empty()) << "not the active window";
    watcher->HandleEvent(&second, &layout);
    EXPECT_EQ(second.IsLayoutPending(), 1);
    EXPECT_EQ(RelayoutsOf(TakeQueuedEvents(), kSecondForm), 1);
}

TEST_F(InputPanelWatcherTest, ASuspendedWatcherLeavesEveryFlagAlone)
{
    CTestForm& reader = OpenRegistered(kFirstForm);
    PumpApp();
    TakeQueuedEvents();
    // While suspended, neither the change nor the unregistered form's activation leaves anything
    // behind: no mark, no saved state, no raised panel and no event.
    watcher->Suspend();
    PalEvent changed = Event(settingsChangedEvent, 1044);
    PalEvent activated = Event(frmActivatedEvent);
    CTestForm other(kSecondForm);
    watcher->HandleEvent(&reader, &changed);
    watcher->HandleEvent(&other, &activated);
    EXPECT_FALSE(watcher->IsRelayoutPending(&reader));
    EXPECT_EQ(watcher->SavedState(), CInputPanelWatcher::kNoSavedState);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(TakeQueuedEvents().empty());

    watcher->Resume();
    // The same event that was ignored before now sets the mark, so Resume restores normal
    // handling; what came in while suspended is not made up for.
    watcher->HandleEvent(&reader, &changed);
    EXPECT_TRUE(watcher->IsRelayoutPending(&reader));
}

TEST_F(InputPanelWatcherTest, RegistrationAndEnabling)
{
    CTestForm a(kFirstForm), b(kSecondForm);
    EXPECT_TRUE(watcher->RegisterForm(&a));
    EXPECT_TRUE(watcher->RegisterForm(&b));
    // Registering a form twice adds a second entry, so each registration needs its own
    // unregistration.
    EXPECT_TRUE(watcher->RegisterForm(&a));
    watcher->UnregisterForm(&a);
    EXPECT_TRUE(watcher->IsRegistered(&a)) << "only the first entry goes";
    watcher->UnregisterForm(&a);
    EXPECT_FALSE(watcher->IsRegistered(&a));
    EXPECT_TRUE(watcher->IsRegistered(&b));
    // A new watcher starts out not enabled, and the switch is separate from registration: the
    // second form is still registered at this point.
    EXPECT_FALSE(watcher->IsEnabled());
    EXPECT_TRUE(watcher->Enable());
    EXPECT_TRUE(watcher->IsEnabled());
    watcher->Disable();
    EXPECT_FALSE(watcher->IsEnabled());
}

TEST_F(InputPanelWatcherTest, AFormsRegistrationLastsAsLongAsTheForm)
{
    CTestForm form(kFirstForm);
    {
        // The registration object registers in its constructor and unregisters in its destructor,
        // so the inner block's end is what removes the form. The form must outlive the object.
        CInputPanelRegistration registration(watcher.get(), &form);
        EXPECT_TRUE(watcher->IsRegistered(&form));
        EXPECT_EQ(registration.Watcher(), watcher.get());
    }
    EXPECT_FALSE(watcher->IsRegistered(&form));
    CInputPanelRegistration none(nullptr, &form);
    EXPECT_EQ(none.Watcher(), nullptr) << "a device without a panel has no watcher to register with";
}
