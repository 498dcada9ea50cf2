/*
 * Dispatches events to a form with two gadgets and checks which stages see them, in what order,
 * and what the defaults do when no stage takes them. The hooks of the application, the form and
 * the gadgets record their stage names in the list behind Offers(); a test clears that list,
 * dispatches, then compares what was recorded. Events pass through the gadgets last to first,
 * draws and updates first to last. Later tests cover hidden gadgets, gadgets sharing an id,
 * reordering and bounds.
 */
#include "TestApp.h"
#include "TestForms.h"

#include "PAL/ApplicationLib/FormFunctions.h"

namespace {

using StageList = std::vector<std::string>;

class DispatchTest : public PalTest {
protected:
    void SetUp() override
    {
        PalTest::SetUp();
        form = std::make_unique<CTestForm>(IDD_MAIN_FORM);
        // A gadget joins the form's list as it is built, so the list starts as first, last; the
        // orders expected in the tests rest on this.
        first = std::make_unique<CTestGadget>(form.get(), 1, "first");
        last = std::make_unique<CTestGadget>(form.get(), 2, "last");
        form->Create();
        PumpApp();  // the first paint, so that only the test's own updates draw
        Offers().clear();
    }
    void TearDown() override
    {
        if (form->m_hWnd)
            form->DispatchClose();
        // The gadgets go before the form because destroying one takes it off the form's list, as
        // the twin test shows, so the form must still exist.
        last.reset();
        first.reset();
        form.reset();
        PalTest::TearDown();
    }

    StageList Seen() const
    {
        std::vector<std::string> out;
        for (const Offer& o : Offers())
            out.push_back(o.stage);
        return out;
    }

    std::unique_ptr<CTestForm> form;
    std::unique_ptr<CTestGadget> first;
    std::unique_ptr<CTestGadget> last;
};

}  // namespace

TEST_F(DispatchTest, TheFirstStageThatTakesAnEventEndsTheChain)
{
    const StageList chain = {"AppHandleFormEvent", "PreHandleEvent",    "last.PreviewEvent", "first.PreviewEvent",
                          "last.HandleEvent",   "first.HandleEvent", "HandleEvent"};
    for (std::size_t taker = 0; taker < chain.size(); ++taker) {
        SCOPED_TRACE(chain[taker]);
        // The inner lambda copies stage and taker, so a hook keeps the numbers of its round. With
        // taker 2 the application and the form's pre hook decline, last.PreviewEvent accepts, and
        // the first three names of the chain are expected.
        auto takeIf = [&](std::size_t stage) { return [=](PalEvent*) { return stage == taker; }; };
        app->takeFormEvent = takeIf(0);
        form->takePre = takeIf(1);
        last->takePreview = takeIf(2);
        first->takePreview = takeIf(3);
        last->takeHandle = takeIf(4);
        first->takeHandle = takeIf(5);
        form->takeHandle = takeIf(6);
        Offers().clear();
        PalEvent event;
        event.eType = penDownEvent;
        EXPECT_TRUE(form->DispatchEvent(&event));
        EXPECT_EQ(Seen(), StageList(chain.begin(), chain.begin() + static_cast<std::ptrdiff_t>(taker) + 1));
    }
}

TEST_F(DispatchTest, UnhandledEventsFallToTheDefaults)
{
    struct Case {
        const char* name;
        u16 code;
        StageList expected;  // the stages after the hooks saw the event
    } cases[] = {
        {"redraw draws once", frmRedrawUpdateCode, {"Draw", "first.Draw", "last.Draw"}},
        {"draw", frmDrawUpdateCode, {"Draw", "first.Draw", "last.Draw"}},
        {"relayout updates then draws once",
         frmRelayoutUpdateCode,
         {"OnUpdate", "first.Update", "last.Update", "Draw", "first.Draw", "last.Draw"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Offers().clear();
        form->DispatchUpdate(c.code);
        StageList seen;
        // The hook stages have "Event" in their names, so dropping those leaves the draw and
        // update steps.
        for (const Offer& o : Offers())
            if (o.stage.find("Event") == std::string::npos)
                seen.push_back(o.stage);
        EXPECT_EQ(seen, c.expected);
    }
    // Each default step is itself dispatched: the hooks see 0x8002 and then 0x8001.
    Offers().clear();
    form->DispatchUpdate(frmRelayoutUpdateCode);
    std::vector<u16> codes;
    for (const Offer& o : Offers())
        if (o.stage == "AppHandleFormEvent")
            codes.push_back(o.code);
    EXPECT_EQ(codes, (std::vector<u16>{frmRelayoutUpdateCode, frmDrawUpdateCode}));

    // No default handles this code, and with no hook set to take it the dispatch must report it as
    // unhandled.
    PalEvent unknown;
    unknown.eType = frmUpdateEvent;
    unknown.data.frmUpdate.updateCode = 0x1234;
    EXPECT_FALSE(form->DispatchEvent(&unknown));
}

TEST_F(DispatchTest, ADrawWhileTheClientWindowWaitsForAPaintDrawsTheFormOnce)
{
    // The erase updates the form window, which paints its waiting client window on the way.
    InvalidateRect(form->ClientWindow().m_hWnd, nullptr, FALSE);
    form->DispatchUpdate(frmDrawUpdateCode);
    // Pumping lets a paint that is still waiting run before the counts are taken, so a second draw
    // would show up.
    PumpApp();
    StageList seen = Seen();
    // Holds seen by reference, so after the reassignment further down it searches the new list.
    auto count = [&](const std::string& s) { return std::count(seen.begin(), seen.end(), s); };
    EXPECT_EQ(count("Draw"), 1);
    EXPECT_EQ(count("first.Draw"), 1);
    EXPECT_EQ(count("last.Draw"), 1);
    // A relayout asked for meanwhile still gets its paint.
    Offers().clear();
    InvalidateRect(form->ClientWindow().m_hWnd, nullptr, FALSE);
    form->SetLayoutPending(1);
    form->DispatchUpdate(frmDrawUpdateCode);
    seen = Seen();
    EXPECT_EQ(count("OnUpdate"), 1);
}

TEST_F(DispatchTest, AHiddenGadgetGetsNoEventsAndNoDrawButStillItsLifeCycle)
{
    CRegionAdaptor region(form.get(), 0, 0, 10, 10);
    last->UseAdaptor(&region);
    region.Hide(form->m_hWnd);
    form->DispatchOpen();
    PalEvent tap;
    tap.eType = penDownEvent;
    form->DispatchEvent(&tap);
    form->DispatchClose();
    StageList seen = Seen();
    auto count = [&](const std::string& s) { return std::count(seen.begin(), seen.end(), s); };
    EXPECT_EQ(count("last.PreviewEvent"), 0);
    EXPECT_EQ(count("last.HandleEvent"), 0);
    EXPECT_EQ(count("last.Draw"), 0);
    EXPECT_EQ(count("first.Draw"), 1);
    EXPECT_EQ(count("last.Open"), 1);
    EXPECT_EQ(count("last.Update"), 1);
    EXPECT_EQ(count("last.Close"), 1);
    // Close runs last to first, visible or not.
    auto closeOf = [&](const std::string& s) { return std::find(seen.begin(), seen.end(), s) - seen.begin(); };
    EXPECT_LT(closeOf("last.Close"), closeOf("first.Close"));
    // The region is a local that dies before the gadget does, so the gadget must let go of it
    // first.
    last->UseAdaptor(nullptr);
}

TEST_F(DispatchTest, GadgetsWithTheSameIdAreRemovedByIdentity)
{
    // The later of two gadgets sharing an id goes away: the earlier must stay listed,
    // and no freed gadget may be dispatched to.
    auto twin = std::make_unique<CTestGadget>(form.get(), 1, "twin");
    ASSERT_EQ(form->GadgetCount(), 3u);
    // Both gadgets have id 1; a removal by id would take out first, which stands earlier in the
    // list.
    twin.reset();
    ASSERT_EQ(form->GadgetCount(), 2u);
    EXPECT_EQ(form->GadgetAt(0), first.get());
    EXPECT_EQ(form->FindGadget(1), first.get());
    PalEvent tap;
    tap.eType = penDownEvent;
    form->DispatchEvent(&tap);  // under the sanitizers a dangling entry would show here
}

TEST_F(DispatchTest, GadgetsMoveToTheFrontAndTheEnd)
{
    // The list goes from first, last to last, first, and the next move turns it back.
    form->MoveGadgetToEnd(1);
    EXPECT_EQ(form->GadgetAt(1), first.get());
    form->MoveGadgetToFront(1);
    EXPECT_EQ(form->GadgetAt(0), first.get());
    form->MoveGadgetToEnd(77);  // no such gadget: nothing changes
    EXPECT_EQ(form->GadgetAt(0), first.get());
    EXPECT_EQ(form->GadgetCount(), 2u);
}

TEST_F(DispatchTest, AGadgetWithoutAnAdaptorIsVisibleWithAZeroRectangle)
{
    EXPECT_TRUE(first->IsVisible());
    // Starts with non-zero values, so the zeros below show that GetBounds wrote them.
    PalRect r{1, 2, 3, 4};
    first->GetBounds(form->m_hWnd, &r);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.width, 0);
    CRegionAdaptor region(form.get(), 5, 6, 7, 8);
    EXPECT_TRUE(region.IsVisible());
    region.GetBounds(form->m_hWnd, &r);
    EXPECT_EQ(r.x, 5);
    EXPECT_EQ(r.height, 8);
}
