// The preference forms run by their menu commands over the live record: which bytes of the
// record each control changes, the change spread (and against the record as it was) only
// from the Edit menu, Cancel and an unchanged OK storing nothing, the title bar's OK, and
// the reading speed held to its slider's range.
#include "ReaderTestApp.h"
#include "RecordingListener.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawState.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/win/WinUser.h"
#include "reader/prefs/PrefsFormIds.h"

namespace {

// Runs each preference form by its menu command and compares the whole record byte by byte with a
// copy taken before. The constants are offsets: the first two locate the Edit menu's and the Read
// menu's display records inside ReaderPrefs, and the rest are positions within one such record, so
// a field's place is a sum such as kReading + kBold. The fixture's Run opens a form, edits it and
// ends it in the way asked, while its listener notes what the application spreads. One application
// serves all cases of a test, so the loops restore the record or set its fields afresh.
constexpr std::size_t kDisplay = offsetof(ReaderPrefs, display);
constexpr std::size_t kReading = offsetof(ReaderPrefs, readingDisplay);
constexpr std::size_t kSize = offsetof(DisplayPrefs, textSize);
constexpr std::size_t kArrange = offsetof(DisplayPrefs, arrangeTextBy);
constexpr std::size_t kBold = offsetof(DisplayPrefs, boldFormatting);
constexpr std::size_t kColours = offsetof(DisplayPrefs, applyColours);
constexpr std::size_t kLastLine = offsetof(DisplayPrefs, viewLastLine);
constexpr std::size_t kFootnotes = offsetof(DisplayPrefs, showFootnotes);
constexpr std::size_t kReferences = offsetof(DisplayPrefs, showCrossReferences);
constexpr std::size_t kStrongs = offsetof(DisplayPrefs, strongsNumbers);
constexpr std::size_t kNoteMarks = offsetof(DisplayPrefs, markUserNotes);

// Returns offsets of single bytes, not of fields: a u32 going from 0 to 1 is reported as its first
// byte alone on a little-endian machine. Since the whole record is compared, a control that also
// disturbs a field no case mentions is caught too.
std::vector<std::size_t> ChangedBytes(const ReaderPrefs& a, const ReaderPrefs& b)
{
    std::vector<std::size_t> changed;
    const auto* pa = reinterpret_cast<const u8*>(&a);
    const auto* pb = reinterpret_cast<const u8*>(&b);
    for (std::size_t i = 0; i < sizeof(ReaderPrefs); ++i)
        if (pa[i] != pb[i])
            changed.push_back(i);
    return changed;
}

// Keeps the bytes the application says changed, so that the copy it compares against is seen.
class SpreadListener : public RecordingListener {
public:
    void OnPrefsChanged(const ReaderPrefs* now, const ReaderPrefs* before) override
    {
        // The difference is worked out during the call, so nothing depends on how long the two
        // records stay valid or unchanged afterwards.
        spread.push_back(ChangedBytes(*now, *before));
    }
    // One entry for each call, so its size is the number of spreads.
    std::vector<std::vector<std::size_t>> spread;
};

// Looks up the active form at each call, so this and the helpers built on it work just inside a
// step, while the form is open.
HWND Control(u16 id) { return GetDlgItem(FrmGetActiveForm(), id); }
// Row -1 clears the selection, which the toolbar test uses.
void Pick(u16 list, int row) { SendMessageW(Control(list), CB_SETCURSEL, static_cast<WPARAM>(row), 0); }
// Sets the value without the click's command to the form. A test that needs the form to react has
// to send WM_COMMAND itself, as the Strong's test does.
void Toggle(u16 box) { CtlSetValue(Control(box), CtlGetValue(Control(box)) ? 0 : 1); }
void Tap(u16 id) { CtlHitControl(Control(id)); }
// Posted rather than sent, so the form's loop handles it after the step has returned. IDOK is the
// title bar's command, distinct from the id of the form's own OK button that Tap uses.
void TitleBarOK() { PostMessageW(FrmGetActiveForm(), WM_COMMAND, IDOK, 0); }
// A key pressed with the focus on a check box, which Enter must not toggle.
void PressKey(int key)
{
    // Needs a form that has this check box, so the enter and escape endings suit the text form and
    // not, for instance, the speed form.
    SetFocus(Control(kTextBold));
    host::display::ScriptKey(key);
}

// The first two tap the form's own buttons, whose ids Run is given; the others go through the
// title bar or the keyboard and need no id.
enum class Ending { ok, cancel, titleBarOK, enter, escape };

class PrefsFormsTest : public NavigationFormTest {
protected:
    void SetUp() override
    {
        // The base goes first, as the next lines use app.
        NavigationFormTest::SetUp();
        app->SetMode(kProductReader);
        ASSERT_TRUE(app->AddListener(&listener));
    }
    // Runs the command; inside its form, edit runs and the form is ended as asked.
    void Run(u16 command, const std::function<void()>& edit, Ending ending, u16 okID = kPrefsOK,
             u16 cancelID = kPrefsCancel)
    {
        // The command makes its own form, which the test can't reach beforehand. RunSteps gets
        // this plain form instead, and the step finds the real one as the active form.
        CPALForm watchdogTarget(0);
        RunSteps(watchdogTarget,
                 {[&] {
                     // The edit and the ending share one step, so whatever edit reads from the
                     // controls is read before the form goes away.
                     edit();
                     switch (ending) {
                     case Ending::ok: Tap(okID); break;
                     case Ending::cancel: Tap(cancelID); break;
                     case Ending::titleBarOK: TitleBarOK(); break;
                     case Ending::enter: PressKey(VK_RETURN); break;
                     case Ending::escape: PressKey(VK_ESCAPE); break;
                     }
                 }},
                 [&] { EXPECT_TRUE(app->RunMenuCommand(command)); });
    }

    SpreadListener listener;
};

}  // namespace

TEST_F(PrefsFormsTest, EachControlChangesItsOwnBytesAndOnlyTheEditMenuSpreadsTheChange)
{
    // The reading mode lies in ReaderPrefs itself and not in a display record, so its case adds no
    // base offset.
    const std::size_t kMode = offsetof(ReaderPrefs, readingMode);
    struct Case {
        const char* what;
        u16 command;
        std::function<void()> edit;
        Ending ending;
        std::vector<std::size_t> changed;  // the record's bytes that differ afterwards
        bool spread;
    };
    // A Pick here has to name a row other than the stored one, since picking the stored row would
    // change no byte and spread nothing. The rows therefore depend on the record the fixture
    // starts with.
    const std::vector<Case> cases = {
        // Edit menu, Text Preferences: every control, then the three ways out.
        {"text size", 1100, [] { Pick(kTextSize, 2); }, Ending::ok, {kDisplay + kSize}, true},
        {"arrangement", 1100, [] { Pick(kTextArrange, 1); }, Ending::ok, {kDisplay + kArrange}, true},
        {"bold", 1100, [] { Toggle(kTextBold); }, Ending::ok, {kDisplay + kBold}, true},
        {"colours", 1100, [] { Toggle(kTextColours); }, Ending::ok, {kDisplay + kColours}, true},
        {"last line", 1100, [] { Toggle(kTextLastLine); }, Ending::ok, {kDisplay + kLastLine}, true},
        {"title-bar OK", 1100, [] { Toggle(kTextBold); }, Ending::titleBarOK, {kDisplay + kBold}, true},
        {"cancel", 1100, [] { Toggle(kTextBold); }, Ending::cancel, {}, false},
        {"Enter is OK", 1100, [] { Toggle(kTextBold); }, Ending::enter, {kDisplay + kBold}, true},
        {"Escape is Cancel", 1100, [] { Toggle(kTextBold); }, Ending::escape, {}, false},
        {"unchanged OK", 1100, [] {}, Ending::ok, {}, false},
        // Edit menu, View Preferences.
        {"footnotes", 1101, [] { Toggle(kViewFootnotes); }, Ending::ok, {kDisplay + kFootnotes}, true},
        {"references", 1101, [] { Toggle(kViewReferences); }, Ending::ok, {kDisplay + kReferences}, true},
        {"note marks", 1101, [] { Toggle(kViewNoteMarks); }, Ending::ok, {kDisplay + kNoteMarks}, true},
        {"strongs marks", 1101, [] { Pick(kViewStrongsList, 1); }, Ending::ok, {kDisplay + kStrongs}, true},
        {"view title-bar OK", 1101, [] { Toggle(kViewFootnotes); }, Ending::titleBarOK, {kDisplay + kFootnotes},
         true},
        {"view cancel", 1101, [] { Toggle(kViewFootnotes); }, Ending::cancel, {}, false},
        // Read menu: the reading display and mode change, nothing is spread.
        {"reading bold", 1302, [] { Toggle(kTextBold); }, Ending::ok, {kReading + kBold}, false},
        {"reading mode only", 1302, [] { Pick(kTextReadingMode, 2); }, Ending::ok, {kMode}, false},
        {"reading title-bar OK", 1302, [] { Toggle(kTextColours); }, Ending::titleBarOK, {kReading + kColours},
         false},
        {"reading cancel", 1302, [] { Toggle(kTextColours); }, Ending::cancel, {}, false},
        {"reading footnotes", 1300, [] { Toggle(kViewFootnotes); }, Ending::ok, {kReading + kFootnotes}, false},
        {"reading view cancel", 1300, [] { Toggle(kViewFootnotes); }, Ending::cancel, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, not a reference: Prefs() gives the live record, which the run is about to
        // change.
        const ReaderPrefs before = app->Prefs();
        listener.spread.clear();
        Run(c.command, c.edit, c.ending);
        EXPECT_EQ(ChangedBytes(app->Prefs(), before), c.changed);
        if (c.spread) {
            ASSERT_EQ(listener.spread.size(), 1u);
            // Shows that the earlier record handed to listeners really is the state before the
            // edit. Had both pointers led to the live record, the difference would be empty.
            EXPECT_EQ(listener.spread[0], c.changed);
        } else {
            EXPECT_TRUE(listener.spread.empty());
        }
        // Puts the record back for the next case; a Pick of a row stored by an earlier case would
        // otherwise change nothing.
        app->Prefs() = before;
    }
}

// The form opens on the record: each box ticked exactly when its switch is on, the others
// as they are, for the Edit menu's display and the Read menu's.
TEST_F(PrefsFormsTest, ViewPreferencesShowTheRecordsSwitches)
{
    struct Field {
        const char* what;
        u16 box;
        void (*set)(DisplayPrefs*, bool);
    };
    // The first three switches are stored as 1 or 0. The Strong's field is a choice instead of a
    // flag: 0 shows the numbers and kStrongsHidden hides them, so its "on" is the zero value.
    const Field fields[] = {
        {"footnotes", kViewFootnotes, [](DisplayPrefs* d, bool on) { d->showFootnotes = on ? 1 : 0; }},
        {"references", kViewReferences, [](DisplayPrefs* d, bool on) { d->showCrossReferences = on ? 1 : 0; }},
        {"note marks", kViewNoteMarks, [](DisplayPrefs* d, bool on) { d->markUserNotes = on ? 1 : 0; }},
        {"strongs", kViewStrongs, [](DisplayPrefs* d, bool on) { d->strongsNumbers = on ? 0u : static_cast<u32>(kStrongsHidden); }},
    };
    // The pointer to member picks the display record belonging to the command, so the same checks
    // run over both: 2 menus, 4 fields and 2 states make 16 runs.
    const struct {
        u16 command;
        DisplayPrefs ReaderPrefs::*record;
    } menus[] = {{1101, &ReaderPrefs::display}, {1300, &ReaderPrefs::readingDisplay}};
    for (const auto& menu : menus) {
        for (const Field& field : fields) {
            for (bool on : {true, false}) {
                SCOPED_TRACE(std::string(field.what) + (on ? " on" : " off") + ", command " + std::to_string(menu.command));
                const ReaderPrefs before = app->Prefs();
                // A reference into the live record, so the values set through it are there when
                // the form opens.
                DisplayPrefs& display = app->Prefs().*menu.record;
                // Every other switch the other way, so that a box shown from the wrong field is seen.
                for (const Field& other : fields)
                    other.set(&display, !on);
                // Has to follow the loop, which set this field to the opposite as well. For
                // footnotes "on", the record now has footnotes 1, references and note marks 0, and
                // Strong's hidden.
                field.set(&display, on);
                std::vector<std::pair<u16, bool>> shown;
                Run(menu.command,
                    [&] {
                        // Collects the boxes while the form is open and leaves the comparing for
                        // later. The run ends with Cancel, so showing the record doesn't write to
                        // it.
                        for (const Field& f : fields)
                            shown.push_back({f.box, CtlGetValue(Control(f.box)) != 0});
                    },
                    Ending::cancel);
                for (const auto& [box, ticked] : shown)
                    EXPECT_EQ(ticked, box == field.box ? on : !on) << "box " << box;
                app->Prefs() = before;
            }
        }
    }
}

// Bold is toggled along with the check so that OK has a change to store; an unchanged OK would
// leave the byte alone anyway and prove nothing.
TEST_F(PrefsFormsTest, TheJogDialOptionIsHiddenAndItsByteKept)
{
    app->Prefs().exchangeJogDial = 1;
    // Starts at true so that an edit that didn't run fails the check.
    bool visible = true;
    Run(1100, [&] { visible = IsWindowVisible(Control(kTextJogDial)); Toggle(kTextBold); }, Ending::ok);
    EXPECT_FALSE(visible);
    EXPECT_EQ(app->Prefs().exchangeJogDial, 1);
}

TEST_F(PrefsFormsTest, StrongsCheckBoxShowsAndHidesTheList)
{
    struct Case {
        u32 stored;
        bool listShown;  // at open
        bool tapBox;     // the user taps "Show Strong's"
        u32 after;       // the setting after OK
    };
    // The stored setting is 0 for "Numbers", 1 for marks only and 2 for hidden. The list's rows
    // match the first two, while hidden has no row and is expressed by the cleared box.
    const Case cases[] = {
        {2, false, true, 0},  // hidden: checking shows "Numbers"
        {1, true, true, 2},   // marks only, then cleared: hidden, the list ignored
        {1, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Set afresh for each case, so the record needs no restoring at the end of the loop.
        app->Prefs().display.strongsNumbers = c.stored;
        bool shownAtOpen = false, shownAfterTap = false;
        // Differs from row 0 and from -1, which a list without a selection returns, so a value
        // that wasn't read can't be taken for either.
        LRESULT rowAfterTap = -2;
        Run(1101,
            [&] {
                shownAtOpen = IsWindowVisible(Control(kViewStrongsList));
                if (!c.tapBox)
                    return;
                Toggle(kViewStrongs);
                // Toggle changed the box silently; this is the command a real click would bring,
                // with the control in lParam. It is sent and not posted, so the form has shown or
                // hidden the list before the next line looks.
                SendMessageW(FrmGetActiveForm(), WM_COMMAND, kViewStrongs, static_cast<LPARAM>(Control(kViewStrongs).id()));
                shownAfterTap = IsWindowVisible(Control(kViewStrongsList));
                rowAfterTap = SendMessageW(Control(kViewStrongsList), CB_GETCURSEL, 0, 0);
            },
            Ending::ok);
        EXPECT_EQ(shownAtOpen, c.listShown);
        if (c.tapBox) {
            EXPECT_EQ(shownAfterTap, !c.listShown);
            // Row 0 is expected when the tap has just brought the list out: the stored 2 matches
            // no row, so "Numbers" is preselected and OK then stores 0.
            if (!c.listShown) {
                EXPECT_EQ(rowAfterTap, 0);
            }
        }
        // In the second case the list still had its marks-only row when the box was cleared, yet
        // the result is 2: the box decides before the list.
        EXPECT_EQ(app->Prefs().display.strongsNumbers, c.after);
    }
}

TEST_F(PrefsFormsTest, ToolbarChoicesAreStoredAndSpread)
{
    const std::size_t kBar = offsetof(ReaderPrefs, commandToolbar);
    const std::size_t kPosition = offsetof(ReaderPrefs, toolbarPosition);
    struct Case {
        std::function<void()> edit;
        Ending ending;
        std::vector<std::size_t> changed;
    };
    // Fixed starting values, chosen so that row 0 of the mode list and row 1 of the position list
    // are real changes.
    app->Prefs().commandToolbar = kToolbarShow;
    app->Prefs().toolbarPosition = kToolbarTop;
    const Case cases[] = {
        {[] { Pick(kToolbarModeList, 0); }, Ending::ok, {kBar}},
        {[] { Pick(kToolbarPositionList, 1); }, Ending::ok, {kPosition}},
        {[] { Pick(kToolbarPositionList, 1); }, Ending::titleBarOK, {kPosition}},
        {[] { Pick(kToolbarPositionList, 1); }, Ending::cancel, {}},
        // A list left without a row keeps its stored value rather than a "no row" value.
        {[] { Pick(kToolbarModeList, -1); }, Ending::ok, {}},
    };
    for (const Case& c : cases) {
        const ReaderPrefs before = app->Prefs();
        listener.spread.clear();
        // This form's buttons have ids of their own, so Run's defaults don't apply.
        Run(1102, c.edit, c.ending, kToolbarPrefsOK, kToolbarPrefsCancel);
        EXPECT_EQ(ChangedBytes(app->Prefs(), before), c.changed);
        // A stored change is spread exactly once; Cancel and the list without a row spread
        // nothing.
        EXPECT_EQ(listener.spread.size(), c.changed.empty() ? 0u : 1u);
        app->Prefs() = before;
    }
}

// The slider runs from 50 to 500, and a stored speed outside that is brought to the nearer end
// when the form opens. OK stores the slider's position even if the user didn't move it, so 30
// becomes 50 and 800 becomes 500. Unlike on the text, view and toolbar forms, the title bar's OK
// acts here like Cancel.
TEST_F(PrefsFormsTest, ReadingSpeedIsHeldToItsRangeAndStoredOnlyByOK)
{
    struct Case {
        u32 stored;
        int moveTo;  // a slider position set by the user, or -1
        Ending ending;
        u32 sliderAtOpen;
        u32 after;
    };
    const Case cases[] = {
        {30, -1, Ending::ok, 50, 50},
        {800, -1, Ending::ok, 500, 500},
        {120, 300, Ending::ok, 120, 300},
        {120, 300, Ending::cancel, 120, 120},
        {120, 300, Ending::titleBarOK, 120, 120},  // the title bar's OK ends the run and stores nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        app->Prefs().readingSpeed = c.stored;
        LRESULT atOpen = -1;
        Run(1304,
            [&] {
                // Read before any move, so it shows what the form made of the stored speed. A
                // moveTo of -1 leaves the slider where it opened.
                atOpen = SendMessageW(Control(kSpeedSlider), TBM_GETPOS, 0, 0);
                if (c.moveTo >= 0)
                    SendMessageW(Control(kSpeedSlider), TBM_SETPOS, TRUE, c.moveTo);
            },
            c.ending, kSpeedOK, kSpeedCancel);
        EXPECT_EQ(atOpen, static_cast<LRESULT>(c.sliderAtOpen));
        EXPECT_EQ(app->Prefs().readingSpeed, c.after);
        // The listener isn't cleared between these cases, so this covers the runs so far: a change
        // of speed is stored without being spread.
        EXPECT_TRUE(listener.spread.empty());
    }
}
