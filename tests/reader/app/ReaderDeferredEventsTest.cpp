// A selection to apply, a relaunch and the program's stop that arrive while a form's
// handler runs a loop of its own wait until the handler returns, then come in their order.
#include "ReaderAppFixture.h"

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/LaunchBlock.h"
#include "RecordingListener.h"

TEST_F(ReaderAppFixture, WhatClosesFormsWaitsUntilTheRunningHandlerReturns)
{
    InstallBible();
    StorePreferencesNamingBible();
    CReaderMainApp& app = StartWithBlock(nullptr);
    RecordingListener listener;
    app.AddListener(&listener);
    {
        DeferringScope handler(app.DeferredEvents());
        {
            DeferringScope nested(app.DeferredEvents());
            app.PostApplySelection(&app.Prefs().selection);
            PalEvent relaunch;
            relaunch.eType = relaunchEvent;
            relaunch.data.relaunch.launchBlock = NewModeLaunchBlock(launchConcordanceMode);
            ASSERT_TRUE(EvtAddEventToQueue(&relaunch));
            PostAppStop();
            // The loop inside the handler pumps them all and nothing happens.
            EXPECT_GE(RunUntilIdle(), 0);
        }
        EXPECT_TRUE(listener.calls.empty());
        EXPECT_EQ(app.DeferredEvents().KeptCount(), 3u);
        EXPECT_GE(RunUntilIdle(), 0);
        EXPECT_TRUE(listener.calls.empty()) << "released before the outermost handler returned";
    }
    EXPECT_EQ(app.DeferredEvents().KeptCount(), 0u);
    EXPECT_EQ(RunUntilIdle(), kQuit);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"closing", "location", "verse", "applied"}));
    app.RemoveListener(&listener);
}

// What is kept when the program ends inside the handler is freed with the keeper (the
// sanitizer build sees a leak otherwise); with no handler running nothing is kept.
TEST_F(ReaderAppFixture, KeptEventsAreFreedWhenNeverDelivered)
{
    PalEvent relaunch;
    relaunch.eType = relaunchEvent;
    relaunch.data.relaunch.launchBlock = NewModeLaunchBlock(launchExplorerMode);
    {
        DeferredAppEvents events;
        EXPECT_FALSE(events.Keep(relaunch));
        EXPECT_FALSE(events.KeepStop());
        events.EnterHandler();
        EXPECT_TRUE(events.Keep(relaunch));
        EXPECT_EQ(events.KeptCount(), 1u);
    }
}
