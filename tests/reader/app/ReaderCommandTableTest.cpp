// Every command of the application's menus over the started program, each reaching its
// handler: the database choice it posts, the form it runs (answered at once), the alert its
// checks give, or the change it makes to the history, the bookmarks or the ribbons.
#include "ReaderAppFixture.h"

#include <cstring>

#include "PAL/ApplicationLib/PalEvent.h"
#include "content/references/LocationRecord.h"
#include "content/userdata/BookmarkCategory.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/RibbonList.h"
#include "host/win/MessageLoop.h"
#include "host/win/WinUser.h"
#include "reader/common/ReaderEvents.h"

namespace {

enum class Outcome {
    choosesKind,   // a chooseDatabaseEvent for that kind is posted
    runsForm,      // that form runs modally
    alerts,        // that alert is shown
    movesHistory,  // the history's current place becomes that verse
    addsBookmark,  // the current category holds one more item
    addsRibbon,    // the ribbon list holds one more ribbon
    readsRibbon,   // the current place is the ribbon of that id, and reading runs
};

struct CommandRow {
    u16 id;
    Outcome outcome;
    u32 value;
};

constexpr CommandRow kCommandRows[] = {
    // Book
    {1003, Outcome::choosesKind, 1}, {1004, Outcome::choosesKind, 2}, {1005, Outcome::choosesKind, 8},
    {1006, Outcome::choosesKind, 4}, {1007, Outcome::choosesKind, 5}, {1008, Outcome::choosesKind, 3},
    {1009, Outcome::choosesKind, 9}, {1010, Outcome::choosesKind, 10}, {1903, Outcome::choosesKind, 6},
    {1904, Outcome::choosesKind, 7}, {1011, Outcome::runsForm, 1800}, {1905, Outcome::runsForm, 1800},
    {1012, Outcome::runsForm, 5200}, {1906, Outcome::runsForm, 5200},
    // Edit
    {1100, Outcome::runsForm, 1400}, {1101, Outcome::runsForm, 1399}, {1102, Outcome::runsForm, 2600},
    {1910, Outcome::runsForm, 2000}, {1911, Outcome::runsForm, 2100},
    // Without a Greek Bible and its morphology the rule form is not reached.
    {1103, Outcome::alerts, 1044},
    // View: the history holds chapters 1, 2 and 3 of Genesis, the last current.
    {1201, Outcome::movesHistory, 31}, {1202, Outcome::movesHistory, 62}, {1203, Outcome::runsForm, 1500},
    {1204, Outcome::addsBookmark, 1}, {1206, Outcome::runsForm, 21000}, {1207, Outcome::runsForm, 7100},
    // The common category is the current one, and it is not to be edited.
    {1208, Outcome::alerts, 1033},
    // Read
    {1301, Outcome::readsRibbon, 0}, {1302, Outcome::runsForm, 1400}, {1300, Outcome::runsForm, 1399},
    {1304, Outcome::runsForm, 2500}, {1305, Outcome::runsForm, 2300}, {1306, Outcome::addsRibbon, 1},
};

class ReaderCommandTableTest : public ReaderAppFixture {
protected:
    // The kinds of the chooseDatabaseEvents waiting, taken off the queue with everything else.
    static std::vector<u32> TakeChosenKinds()
    {
        std::vector<u32> kinds;
        MSG msg;
        while (PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE)) {
            if (msg.message != kPalEventMessage || msg.wParam != kPalEventTag)
                continue;
            auto* event = reinterpret_cast<PalEvent*>(msg.lParam);
            if (event->eType == chooseDatabaseEvent)
                kinds.push_back(ReadChooseDatabaseRequest(*event).kind);
            FreeQueuedEvent(event);
        }
        return kinds;
    }
};

TEST_F(ReaderCommandTableTest, EveryMenuCommandReachesItsHandler)
{
    for (const CommandRow& row : kCommandRows) {
        SCOPED_TRACE(row.id);
        FreshDevice();
        InstallBible();
        StorePreferencesNamingBible();
        CReaderMainApp& app = StartWithBlock(nullptr);
        CHistoryList* history = ReplaceHistory(app, {0, 31, 62});
        if (row.id == 1202)
            history->Back();
        CBookmarkCategory* general = app.GetReferencesDatabase()->GetCategory(0);
        ASSERT_NE(general, nullptr);
        const u32 bookmarks = general->ItemCount();
        CRibbonList* ribbons = app.GetReferencesDatabase()->GetRibbons();
        ASSERT_NE(ribbons, nullptr);
        const u32 ribbonCount = ribbons->ItemCount();
        (void)TakeChosenKinds();
        m_formsRun.clear();
        m_alerts.clear();

        EXPECT_TRUE(app.RunMenuCommand(row.id));
        switch (row.outcome) {
        case Outcome::choosesKind:
            EXPECT_EQ(TakeChosenKinds(), std::vector<u32>{row.value});
            break;
        case Outcome::runsForm:
            EXPECT_EQ(m_formsRun.empty() ? 0u : m_formsRun.front(), row.value);
            break;
        case Outcome::alerts:
            EXPECT_EQ(m_alerts, std::vector<u16>{static_cast<u16>(row.value)});
            EXPECT_TRUE(m_formsRun.empty());
            break;
        case Outcome::movesHistory:
            EXPECT_EQ(history->GetCurrent() ? history->GetCurrent()->Value() : 0xFFFFu, row.value);
            break;
        case Outcome::addsBookmark:
            EXPECT_EQ(general->ItemCount(), bookmarks + row.value);
            break;
        case Outcome::addsRibbon:
            EXPECT_EQ(ribbons->ItemCount(), ribbonCount + row.value);
            break;
        case Outcome::readsRibbon: {
            const LocationRecord* current = app.GetReferencesDatabase()->GetHistory()->GetCurrent();
            EXPECT_EQ(current ? current->Kind() : 0u, kLocationRibbon);
            EXPECT_NE(ribbons->FindById(row.value), nullptr);
            EXPECT_EQ(app.ReadingState(), kReadingRunning);
            // Stopped before its loop runs: nothing here gives it input.
            app.StopReading();
            break;
        }
        }
        Stop();
    }
}

}  // namespace
