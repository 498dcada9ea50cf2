// The reader's application object as the navigation forms' tests need it: its catalogue,
// preferences and database list over a fresh device root, its mode, and none of the start's
// modules or forms. Steps run one by one from a timer inside a form's modal loop.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reader/app/ReaderApp.h"

class CNavigationTestApp : public CReaderApp {
public:
    u32 AppStart(void* launch) override;
    void AppStop() override;

    // The program's stop is counted here and goes no further, so that a test sees it asked.
    BOOL PreTranslateMessage(MSG* msg) override;

    void SetMode(u32 mode) { m_nMode = mode; }
    int stops = 0;
    // The modules the application holds open.
    BibleSource& MainBible() { return m_mainBible; }
    CReferencesDatabase& References() { return m_referencesDb; }
};

// A database file in main memory's folder, or in a card's when a card is named; its device path.
std::string MakeDeviceDatabase(const std::filesystem::path& root, const char* name, u32 creator, u32 type,
                               u16 version, const char* card = nullptr);

class NavigationFormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Each step runs from its own tick of a timer once the loop waits; after the last one, a
    // watchdog ends a loop that is still running.
    u16 RunModalSteps(CPALForm& form, std::vector<std::function<void()>> steps);
    // The same around a run of the caller's, for forms whose runs set them up first.
    void RunSteps(CPALForm& form, std::vector<std::function<void()>> steps, const std::function<void()>& run);
    // The PAL events of that type waiting in the queue, taken off it; a stop waiting is counted,
    // and the selection an applySelectionEvent carries is kept in postedSelections.
    std::vector<PalEvent> TakeEvents(u32 type);
    bool StopWasPosted();

    std::filesystem::path root;
    std::unique_ptr<CNavigationTestApp> app;
    std::vector<SelectionRecord> postedSelections;
};
