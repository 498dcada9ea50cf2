// The Greek highlight rule form run modally: its rows and markers through collapse and
// expand, the taps each part of a row takes, Clear All, OK, Cancel and the title bar's OK,
// what is stored when, and the one-time tip.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FakeStudyHost.h"
#include "TestApp.h"

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/FormGadget.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/gadgets/MenuBar.h"
#include "PAL/gadgets/TreeListGadget.h"
#include "content/userdata/ReaderPrefs.h"
#include "host/win/MessageLoop.h"
#include "study/morphology/GreekHighlightRuleForm.h"
#include "study/morphology/HighlightTipForm.h"
#include "tests/PAL/forms/ModalSteps.h"

namespace {

// What the style editor does in these tests: the next answer, and the switch it leaves.
bool g_editorAnswer = false;
// The value FakeEditor writes to the style's use flag when it accepts: 1 checks the category, 0
// unchecks it.
u8 g_editorHighlight = 0;
// The name the editor was last opened with. SetUp empties it, so an empty string means that no tap
// has opened the editor in this test.
std::string g_editedName;

// Passed to the form in place of the real style editor. The name is noted before the answer is
// looked at, so a cancelled call is seen too, and a cancel returns with the style untouched.
bool FakeEditor(StoredHighlightStyle& style, const char* name)
{
    g_editedName = name;
    if (!g_editorAnswer)
        return false;
    style.use = g_editorHighlight;
    style.hasTextColour = 1;
    style.SetTextColour(0x00CC0000);
    return true;
}

// Each test builds a form on the rules and preferences of the fake host, then runs it modally with
// a list of steps. The steps tap rows and press buttons from inside the form's own run, and the
// last one has to close the form, or the run would not return. What was stored is checked after
// that.
class GreekHighlightRuleFormTest : public PalTest {
protected:
    void SetUp() override
    {
        PalTest::SetUp();
        for (StoredHighlightStyle& style : Prefs().morphologyStyles)
            style.Reset();
        // The tip counts as already dismissed, so only the test that clears this flag gets to see
        // it.
        Prefs().highlightTipDone = 1;
        // The rules are loaded after the styles are reset, so they start from the cleared styles.
        Rules().Load(Prefs().morphologyRuleBits, Prefs().morphologyStyles);
        g_editorAnswer = false;
        g_editorHighlight = 0;
        g_editedName.clear();
    }
    void TearDown() override
    {
        // Messages still queued are handled before the base class tears down what they may refer
        // to.
        host::win::PumpUntilIdle();
        PalTest::TearDown();
    }

    ReaderPrefs& Prefs() { return host.prefs; }
    GreekMorphologyRules& Rules() { return host.greekRules; }
    u16 RunModalSteps(CPALForm& form, std::vector<std::function<void()>> steps)
    {
        // The leading colons pick the free function; without them this method would call itself.
        return ::RunModalSteps(app->MainWindow(), form, std::move(steps));
    }
    void RunSteps(CPALForm& form, std::vector<std::function<void()>> steps, const std::function<void()>& run)
    {
        ::RunSteps(app->MainWindow(), form, std::move(steps), run);
    }

    FakeStudyHost host;

    // The row of a path of names, such as "Verbs/Tense/Aorist".
    static u16 RowOf(CGreekHighlightRuleForm& form, const std::string& path)
    {
        // The row carries over from one name to the next, so a child is looked for from its
        // parent's row downwards. For "Verbs/Tense/Aorist" that is the level 0 row Verbs, then the
        // next level 1 row Tense, then the next level 2 row Aorist. The search does not stop at
        // the end of the parent's children, so a path has to be one that the tree really has.
        u16 row = 0;
        u8 level = 0;
        std::size_t from = 0;
        while (true) {
            const std::size_t slash = path.find('/', from);
            const std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
            // Marker rows are passed over, so a path always leads to the category itself. If
            // nothing matches, the row ends up equal to RowCount, which callers must not use as an
            // index.
            while (row < form.RowCount() &&
                   (form.Tree().Items()[row].level != level || form.Rows()[row].marker || name != form.Tree().Items()[row].text))
                ++row;
            if (slash == std::string::npos || row >= form.RowCount())
                return row;
            from = slash + 1;
            ++level;
        }
    }
    static bool Shown(CGreekHighlightRuleForm& form, u16 row) { return form.Tree().Items()[row].flags & kTreeItemShown; }
    // The marker row of a category is the row after it.
    static bool MarkerShown(CGreekHighlightRuleForm& form, const std::string& path)
    {
        // This relies on the category having a marker row, so it is not meant for leaf rows.
        return Shown(form, static_cast<u16>(RowOf(form, path) + 1));
    }
    // Reads the check mark the form shows, which can differ from the stored rule until OK is
    // pressed.
    static bool Checked(CGreekHighlightRuleForm& form, const std::string& path)
    {
        return form.Tree().Items()[RowOf(form, path)].style & kRuleChecked;
    }
    // Sends the form the event the tree gives for a tap on that part of the row. The asserts end
    // only this helper and not the calling step, which goes on with its next line.
    static void Tap(CGreekHighlightRuleForm& form, const std::string& path, u16 part)
    {
        const u16 row = RowOf(form, path);
        ASSERT_LT(row, form.RowCount()) << path;
        // A tap event names the position among the visible rows, not the row's index, so the index
        // has to be translated. A row inside a collapsed category has no position, and its parents
        // must be opened first.
        const i32 position = form.Tree().GetVisiblePosition(row);
        ASSERT_GE(position, 0) << path << " is not shown";
        PalEvent tap = MakeTreeListTapEvent({kGreekRuleTreeID, static_cast<u16>(position), part});
        form.DispatchEvent(&tap);
    }
    static void Press(CGreekHighlightRuleForm& form, u16 button) { CtlHitControl(form.GetDlgItem(button)); }
    // The rule index of a row is also its index into the stored morphology styles.
    u32 RuleOf(CGreekHighlightRuleForm& form, const std::string& path)
    {
        return form.Rows()[RowOf(form, path)].ruleIndex;
    }
};

TEST_F(GreekHighlightRuleFormTest, DefaultsShowTheTenPartsCollapsed)
{
    CGreekHighlightRuleFormPpc form(Rules(), Prefs(), host.InputPanelWatcher(), FakeEditor);
    u16 result = RunModalSteps(form, {[&] {
        EXPECT_EQ(form.RowCount(), kRuleRowCount);
        u16 markers = 0;
        for (u16 row = 0; row < form.RowCount(); ++row)
            markers = static_cast<u16>(markers + form.Rows()[row].marker);
        // One marker row for each category that can be collapsed, at every level of the tree.
        EXPECT_EQ(markers, 52);
        ASSERT_EQ(form.Tree().VisibleCount(), 10);
        for (u16 position = 0; position < 10; ++position) {
            const TreeListItem& item = form.Tree().Items()[form.Tree().VisibleIndex(position)];
            EXPECT_EQ(item.level, 0);
            // Interjections is the one part of speech with nothing beneath it, so it alone is also
            // a leaf.
            const bool interjections = std::string(item.text) == "Interjections";
            EXPECT_EQ(item.style, interjections ? kRuleOwnStyle | kRuleLeaf : kRuleOwnStyle) << item.text;
        }
        Press(form, kGreekRuleCancelID);
    }});
    EXPECT_EQ(result, kGreekRuleCancelID);
}

TEST_F(GreekHighlightRuleFormTest, TheTitleBarSpansTheTopAndTheTreeControlIsTheForms)
{
    CGreekHighlightRuleFormPpc form(Rules(), Prefs(), host.InputPanelWatcher(), FakeEditor);
    RunModalSteps(form, {[&] {
        i16 w = 0, h = 0;
        WinGetDisplayExtent(&w, &h);
        PalRect title{};
        FrmGetObjectBounds(form.GetSafeHwnd(), kFormTitleControlID, &title);
        EXPECT_EQ(title.x, 0);
        EXPECT_EQ(title.y, 0);
        EXPECT_EQ(title.width, w);
        EXPECT_EQ(title.height, 15);
        EXPECT_TRUE(IsWindowVisible(form.GetDlgItem(kFormTitleControlID)));
        // The tree must draw in the control the form's own resource holds, so its adaptor has to
        // wrap the same window handle.
        auto* tree = dynamic_cast<CControlAdaptor*>(form.Tree().Adaptor());
        EXPECT_TRUE(tree && tree->GetSafeHwnd() == form.GetDlgItem(kGreekRuleTreeID));
        Press(form, kGreekRuleCancelID);
    }});
}

TEST_F(GreekHighlightRuleFormTest, MarkersFollowCollapseAndExpand)
{
    CGreekHighlightRuleFormPpc form(Rules(), Prefs(), host.InputPanelWatcher(), FakeEditor);
    RunModalSteps(form, {[&] {
        // The tree starts collapsed, so Verbs and then Tense have to be opened before Aorist can
        // be tapped.
        Tap(form, "Verbs", kTreePartFirstIcon);
        Tap(form, "Verbs/Tense", kTreePartText);  // a grouping category's name expands it
        EXPECT_TRUE(Shown(form, RowOf(form, "Verbs/Tense/Aorist")));
        // The second icon is the check box. Checking a rule also turns the highlighting on at
        // once, in the preferences and in the form's switch, without waiting for OK.
        Tap(form, "Verbs/Tense/Aorist", kTreePartSecondIcon);
        EXPECT_TRUE(Checked(form, "Verbs/Tense/Aorist"));
        EXPECT_EQ(Prefs().greekHighlighting, 1);
        EXPECT_EQ(CtlGetValue(form.GetDlgItem(kGreekRuleEnableID)), 1);

        // With Tense closed, its marker stands in for the checked Aorist hidden inside. Verbs is
        // still open and so shows none.
        Tap(form, "Verbs/Tense", kTreePartFirstIcon);
        EXPECT_TRUE(MarkerShown(form, "Verbs/Tense"));
        EXPECT_FALSE(MarkerShown(form, "Verbs"));
        // Closing Verbs hides Tense together with its marker, and the marker moves up to Verbs,
        // the outermost closed category.
        Tap(form, "Verbs", kTreePartFirstIcon);
        EXPECT_FALSE(MarkerShown(form, "Verbs/Tense"));
        EXPECT_FALSE(Shown(form, RowOf(form, "Verbs/Tense")));
        EXPECT_TRUE(MarkerShown(form, "Verbs"));
        // Opening Verbs again takes its marker away but leaves Tense closed, as it was, so the
        // marker is back at Tense.
        Tap(form, "Verbs", kTreePartFirstIcon);
        EXPECT_FALSE(MarkerShown(form, "Verbs"));
        EXPECT_TRUE(Shown(form, RowOf(form, "Verbs/Tense")));
        EXPECT_FALSE(Shown(form, RowOf(form, "Verbs/Tense/Aorist")));
        EXPECT_TRUE(MarkerShown(form, "Verbs/Tense"));
        // Nothing checked under Voice: no marker when it is collapsed.
        EXPECT_FALSE(MarkerShown(form, "Verbs/Voice"));
        Press(form, kGreekRuleOKID);
    }});
    // OK stores the rule and the expansion: Verbs open, Tense closed.
    EXPECT_TRUE(Rules().IsRuleEnabled(25));
    u8 bits[GreekMorphologyRules::kRuleBitBytes];
    // The bits are saved and loaded into a second rules object, as a restart of the program would
    // do.
    Rules().Save(bits);
    GreekMorphologyRules restarted;
    restarted.Load(bits, Prefs().morphologyStyles);
    EXPECT_TRUE(restarted.IsRuleEnabled(25));

    // A second form on the same rules has to open with the expansion and check marks that the
    // first one stored.
    CGreekHighlightRuleFormPpc again(Rules(), Prefs(), host.InputPanelWatcher(), FakeEditor);
    RunModalSteps(again, {[&] {
        EXPECT_TRUE(Shown(again, RowOf(again, "Verbs/Tense")));
        EXPECT_FALSE(Shown(again, RowOf(again, "Verbs/Tense/Aorist")));
        EXPECT_TRUE(MarkerShown(again, "Verbs/Tense"));
        EXPECT_TRUE(Checked(again, "Verbs/Tense/Aorist"));
        Press(again, kGreekRuleCancelID);
    }});
}

TEST_F(GreekHighlightRuleFormTest, NeverMatchedRowsIgnoreEveryTap)
{
    CGreekHighlightRuleFormPpc form(Rules(), Prefs(), host.InputPanelWatcher(), FakeEditor);
    RunModalSteps(form, {[&] {
        Tap(form, "Nouns", kTreePartFirstIcon);
        Tap(form, "Nouns/Category", kTreePartFirstIcon);
        const u16 sacred = RowOf(form, "Nouns/Category/Noun Sacred");
        // The whole style is compared, so any further flag on the row, such as the check mark,
        // would fail here.
        EXPECT_EQ(form.Tree().Items()[sacred].style, kRuleNeverMatched | kRuleLeaf | kRuleOwnStyle);
        // Each part does something on an ordinary row: the first icon expands, the second checks
        // and the name opens the editor or expands. Here none of them may check the row or open
        // the editor.
        for (u16 part : {kTreePartFirstIcon, kTreePartSecondIcon, kTreePartText})
            Tap(form, "Nouns/Category/Noun Sacred", part);
        EXPECT_FALSE(Checked(form, "Nouns/Category/Noun Sacred"));
        EXPECT_TRUE(g_editedName.empty());
        // A name with a style of its own opens the editor, the name read-only.
        Tap(form, "Nouns/Category/Simple Noun", kTreePartText);
        // This also shows that the editor hook works, so the empty name above means the tap was
        // ignored.
        EXPECT_EQ(g_editedName, "Simple Noun");
        Press(form, kGreekRuleCancelID);
    }});
}

TEST_F(GreekHighlightRuleFormTest, TheEditorsSwitchChecksAndItsCancelChangesNothing)
{
    CGreekHighlightRuleFormPpc form(Rules(), Prefs(), host.InputPanelWatcher(), FakeEditor);
    RunModalSteps(form, {[&] {
        Tap(form, "Articles", kTreePartFirstIcon);
        Tap(form, "Articles/Case", kTreePartFirstIcon);
        // The index is kept so that the stored style can be looked at after the editor is
        // cancelled.
        const u32 rule = RuleOf(form, "Articles/Case/Genitive");
        Tap(form, "Articles/Case/Genitive", kTreePartText);  // the editor cancelled
        EXPECT_FALSE(Checked(form, "Articles/Case/Genitive"));
        EXPECT_EQ(Prefs().morphologyStyles[rule].hasTextColour, 0);
        // From here the editor accepts. With its switch at 1 the row becomes checked without a tap
        // on the check box, and it takes the colour the editor chose.
        g_editorAnswer = true;
        g_editorHighlight = 1;
        Tap(form, "Articles/Case/Genitive", kTreePartText);
        EXPECT_TRUE(Checked(form, "Articles/Case/Genitive"));
        const TreeListItem& row = form.Tree().Items()[RowOf(form, "Articles/Case/Genitive")];
        EXPECT_EQ(row.textColor, 0x00CC0000u);
        EXPECT_EQ(row.decorated, 1);
        // Accepting with the switch off unchecks the row again, so the editor's switch works in
        // both directions.
        g_editorHighlight = 0;
        Tap(form, "Articles/Case/Genitive", kTreePartText);
        EXPECT_FALSE(Checked(form, "Articles/Case/Genitive"));
        Press(form, kGreekRuleCancelID);
    }});
}

TEST_F(GreekHighlightRuleFormTest, ClearAllThenCancelKeepsTheBitsButNotTheUseFlags)
{
    const u16 aorist = 25, passive = 32;
    // A rule's bit and its style's use flag are separate state. Both are set, so the test can tell
    // which of them Clear All and Cancel leave behind.
    Rules().SetRule(aorist, true);
    Rules().SetRule(passive, true);
    Prefs().morphologyStyles[aorist].use = 1;
    Prefs().morphologyStyles[passive].use = 1;
    CGreekHighlightRuleFormPpc form(Rules(), Prefs(), host.InputPanelWatcher(), FakeEditor);
    u16 result = RunModalSteps(form, {[&] {
        EXPECT_TRUE(MarkerShown(form, "Verbs"));
        Press(form, kGreekRuleClearAllID);
    }, [&] {
        // The result is looked at in a step of its own, after the message loop has had a chance to
        // run Clear All.
        EXPECT_FALSE(Checked(form, "Verbs/Tense/Aorist"));
        EXPECT_FALSE(MarkerShown(form, "Verbs"));
        Press(form, kGreekRuleCancelID);
    }});
    EXPECT_EQ(result, kGreekRuleCancelID);
    // Cancel drops the form's changes to the rule bits, but Clear All had already written the use
    // flags to the preferences, and Cancel does not bring them back.
    EXPECT_TRUE(Rules().IsRuleEnabled(aorist));
    EXPECT_TRUE(Rules().IsRuleEnabled(passive));
    EXPECT_EQ(Prefs().morphologyStyles[aorist].use, 0);
    // So those categories colour nothing until they are checked again.
    HighlightStyle word;
    // The tag, an aorist passive verb, still counts as a match because the bits are on, yet no
    // text colour comes with it.
    EXPECT_EQ(Rules().MatchTag("V-API-3S", &word), 1);
    EXPECT_EQ(word.textColourPresent, 0);
}

TEST_F(GreekHighlightRuleFormTest, TheTitleBarsOKIsOKAndTheSwitchIsStored)
{
    Prefs().greekHighlighting = 1;
    CGreekHighlightRuleFormPpc form(Rules(), Prefs(), host.InputPanelWatcher(), FakeEditor);
    u16 result = RunModalSteps(form, {[&] {
        EXPECT_EQ(CtlGetValue(form.GetDlgItem(kGreekRuleEnableID)), 1);
        Tap(form, "Interjections", kTreePartSecondIcon);
        // The switch is turned off after the tap, because checking a rule turns it on.
        CtlSetValue(form.GetDlgItem(kGreekRuleEnableID), 0);
        // Called directly, as the title bar's OK does, and not through the OK button; the run must
        // still return the button's ID.
        form.OnOK();
    }});
    EXPECT_EQ(result, kGreekRuleOKID);
    // 216 is the rule index of Interjections, the row checked above.
    EXPECT_TRUE(Rules().IsRuleEnabled(216));
    EXPECT_EQ(Prefs().greekHighlighting, 0);
}

TEST_F(GreekHighlightRuleFormTest, TheTipShowsUntilTheUserSaysNoMore)
{
    // SetUp marks the tip as done, so it has to be made due again.
    Prefs().highlightTipDone = 0;
    {
        CHighlightTipFormPpc tip(Prefs(), host.InputPanelWatcher());
        // ShowOnce is what starts the modal run here, so the test covers its check of the flag as
        // well as the form.
        RunSteps(tip, {[&] {
            PalRect text{};
            FrmGetObjectBounds(tip.m_hWnd, kHighlightTipTextID, &text);
            i16 w = 0, h = 0;
            WinGetDisplayExtent(&w, &h);
            // Laid out above the menu bar: OK 10 pixels above it, whole.
            RECT bar{}, ok{};
            GetWindowRect(tip.GetDlgItem(kMenuBarWindowID), &bar);
            GetWindowRect(tip.GetDlgItem(kHighlightTipOKID), &ok);
            ASSERT_LT(bar.top, bar.bottom);
            EXPECT_EQ(ok.bottom + 10, bar.top);
            EXPECT_EQ(text.width, w - 12);
            // The text ends 100 pixels short of the space above the menu bar, which leaves room
            // for the controls below it.
            EXPECT_EQ(text.height, BottomAboveMenuBar(tip.m_hWnd, h) - 100);
            // The "never" box is left unticked, so this OK closes the tip and keeps it due for
            // next time.
            CtlHitControl(tip.GetDlgItem(kHighlightTipOKID));
        }}, [&] { tip.ShowOnce(); });
    }
    EXPECT_EQ(Prefs().highlightTipDone, 0);
    {
        CHighlightTipFormPpc tip(Prefs(), host.InputPanelWatcher());
        RunSteps(tip, {[&] {
            CtlSetValue(tip.GetDlgItem(kHighlightTipNeverID), 1);
            tip.OnOK();  // the title bar's OK counts as well
        }}, [&] { tip.ShowOnce(); });
    }
    EXPECT_EQ(Prefs().highlightTipDone, 1);
    CHighlightTipFormPpc never(Prefs(), host.InputPanelWatcher());
    never.ShowOnce();  // returns at once: no step would end a run
    // With the flag set, ShowOnce must return without ever creating the window, so the handle is
    // still empty.
    EXPECT_EQ(never.m_hWnd, HWND());
}

}  // namespace
