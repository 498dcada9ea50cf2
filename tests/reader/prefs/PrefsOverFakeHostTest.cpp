// The preference commands run over a fake host and context, with no reader application
// behind them: an edited record confirmed reaches the host once against the record as it
// was, and a cancelled or unchanged run leaves the record and the host alone.
#include "TestApp.h"

#include <cstring>
#include <functional>
#include <vector>

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawState.h"
#include "content/userdata/ReaderPrefs.h"
#include "host/win/MessageLoop.h"
#include "host/win/WinUser.h"
#include "reader/prefs/PrefsCommands.h"
#include "reader/prefs/PrefsFormIds.h"
#include "reader/prefs/PrefsHost.h"
#include "tests/PAL/forms/ModalSteps.h"

namespace {

// The context holds only the preferences: no input panel and no modules.
class FakePrefsHost : public CPrefsHost {
public:
    FakePrefsHost() { FillDefaultPreferences(&prefs, 0, 0); }

    ReaderPrefs& Prefs() override { return prefs; }
    CInputPanelWatcher* InputPanelWatcher() const override { return nullptr; }
    const BookInfoTables* GetCatalogue() const override { return nullptr; }
    const Versification* GetVersification() const override { return nullptr; }
    BibleSource* GetMainBible() const override { return nullptr; }
    CReferencesDatabase* GetReferencesDatabase() const override { return nullptr; }
    CUiServices* GetUiServices() override { return nullptr; }
    void ApplyPrefsChange(const ReaderPrefs* now, const ReaderPrefs* before) override
    {
        changes.push_back({*now, *before});
    }

    struct Change {
        ReaderPrefs now;
        ReaderPrefs before;
    };
    ReaderPrefs prefs;
    std::vector<Change> changes;
};

class PrefsOverFakeHostTest : public PalTest {
protected:
    void TearDown() override
    {
        host::win::PumpUntilIdle();
        PalTest::TearDown();
    }
    // Runs Text Preferences; inside its form, edit runs and the button is tapped.
    void RunText(const std::function<void()>& edit, u16 button)
    {
        CPALForm watchdogTarget(0);
        ::RunSteps(app->MainWindow(), watchdogTarget,
                   {[&] {
                       edit();
                       CtlHitControl(GetDlgItem(FrmGetActiveForm(), button));
                   }},
                   [&] { RunTextPreferences(host); });
    }

    FakePrefsHost host;
};

}  // namespace

TEST_F(PrefsOverFakeHostTest, OnlyAConfirmedChangeReachesTheHost)
{
    const auto toggleBold = [] {
        HWND box = GetDlgItem(FrmGetActiveForm(), kTextBold);
        CtlSetValue(box, CtlGetValue(box) ? 0 : 1);
    };
    struct Case {
        const char* what;
        std::function<void()> edit;
        u16 button;
        bool changed;
    };
    const Case cases[] = {
        {"bold, OK", toggleBold, kPrefsOK, true},
        {"bold, Cancel", toggleBold, kPrefsCancel, false},
        {"nothing, OK", [] {}, kPrefsOK, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReaderPrefs original = host.prefs;
        host.changes.clear();
        RunText(c.edit, c.button);
        if (!c.changed) {
            EXPECT_TRUE(host.changes.empty());
            EXPECT_EQ(std::memcmp(&host.prefs, &original, sizeof original), 0);
            continue;
        }
        ASSERT_EQ(host.changes.size(), 1u);
        EXPECT_NE(host.prefs.display.boldFormatting, original.display.boldFormatting);
        EXPECT_EQ(std::memcmp(&host.changes[0].now, &host.prefs, sizeof original), 0);
        EXPECT_EQ(std::memcmp(&host.changes[0].before, &original, sizeof original), 0);
        host.prefs = original;
    }
}
