// The Concordance Preferences and Edit Search Expression forms run modally under scripted
// taps: what they store, what they leave alone, and how the operator buttons edit the line.
#include <cstring>
#include <functional>
#include <string>

#include "FakeStudyHost.h"
#include "ModalRun.h"
#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FieldShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/ModalFormTesting.h"
#include "PAL/forms/WindowText.h"
#include "TestApp.h"
#include "content/userdata/ReaderPrefs.h"
#include "study/concordance/ConcordancePrefsForm.h"
#include "study/concordance/SearchExpressionForm.h"

namespace {

// A form whose script runs once it is first drawn.
template <typename Form>
class Scripted : public Form {
public:
    Scripted() : Form(nullptr) {}
    std::function<void(Scripted&)> onShown;
    // Sees each button as it reaches the form (scripted taps arrive after the script).
    std::function<void(Scripted&, u16 id)> onButton;

    bool HandleEvent(PalEvent* e) override
    {
        if (e->eType == ctlSelectEvent && onButton)
            onButton(*this, e->data.ctlSelect.controlID);
        return Form::HandleEvent(e);
    }

    bool PreHandleEvent(PalEvent* e) override
    {
        if (e->eType == frmUpdateEvent && e->data.frmUpdate.updateCode == frmDrawUpdateCode && onShown) {
            auto script = std::move(onShown);
            onShown = nullptr;
            script(*this);
        }
        return false;
    }
    HWND Item(u16 id) const { return ::GetDlgItem(this->m_hWnd, id); }
};

class ConcordanceFormsTest : public PalTest {};

ReaderPrefs SomePrefs()
{
    ReaderPrefs prefs{};
    prefs.concordanceTextSize = 1;
    prefs.showVerseExcerpt = 1;
    prefs.wordsBefore = 3;
    prefs.wordsAfter = 2;
    return prefs;
}

TEST_F(ConcordanceFormsTest, PreferencesShowTheRecordAndStoreOnlyAChange)
{
    ReaderPrefs prefs = SomePrefs();
    Scripted<CConcordancePrefsForm> unchanged;
    unchanged.LoadFromPrefs(&prefs);
    bool before3 = false, excerptChecked = false;
    LRESULT size = -1;
    unchanged.onShown = [&](auto& f) {
        before3 = CtlGetValue(f.Item(kConcordanceWordsBeforeFirst + 1)) != 0;
        excerptChecked = CtlGetValue(f.Item(kConcordanceShowExcerpt)) != 0;
        size = SendMessageW(f.Item(kConcordanceTextSizeCombo), CB_GETCURSEL, 0, 0);
        TapControl(f.m_hWnd, kConcordancePrefsOK);
    };
    EXPECT_EQ(RunModalWithWatchdog(unchanged), kConcordancePrefsOK);
    EXPECT_TRUE(before3);
    EXPECT_TRUE(excerptChecked);
    EXPECT_EQ(size, 1);
    EXPECT_FALSE(unchanged.StoreToPrefs(&prefs));

    // Only the words after, from 2 to 5.
    Scripted<CConcordancePrefsForm> changed;
    changed.LoadFromPrefs(&prefs);
    changed.onShown = [&](auto& f) {
        TapControl(f.m_hWnd, kConcordanceWordsAfterFirst + 3);
        TapControl(f.m_hWnd, kConcordancePrefsOK);
    };
    EXPECT_EQ(RunModalWithWatchdog(changed), kConcordancePrefsOK);
    EXPECT_TRUE(changed.StoreToPrefs(&prefs));
    EXPECT_EQ(prefs.wordsAfter, 5);
    EXPECT_EQ(prefs.wordsBefore, 3);
    EXPECT_EQ(prefs.showVerseExcerpt, 1);
}

// The menu command answers the form in place of the user: a change applied only on OK, and
// then against the record as it was before the form ran.
TEST_F(ConcordanceFormsTest, ThePreferencesCommandAppliesAConfirmedChangeAgainstTheRecordBefore)
{
    struct Case {
        const char* what;
        u16 answer;
        u8 wordsAfter;  // as the user leaves it
        bool applied;
    } cases[] = {
        {"OK with a change", kConcordancePrefsOK, 5, true},
        {"OK without one", kConcordancePrefsOK, 2, false},
        {"Cancel with a change", kConcordancePrefsCancel, 5, false},
    };
    for (const Case& c : cases) {
        FakeStudyHost host;
        host.prefs = SomePrefs();
        u16 formsRun = 0;
        SetModalFormHook([&](CPALForm& form, u16* result) {
            ++formsRun;
            auto& prefsForm = static_cast<CConcordancePrefsForm&>(form);
            EXPECT_EQ(prefsForm.wordsBefore, 3) << c.what;  // loaded from the live record
            prefsForm.wordsAfter = c.wordsAfter;
            *result = c.answer;
            return true;
        });
        EXPECT_EQ(RunConcordancePrefsForm(host), c.answer) << c.what;
        SetModalFormHook(nullptr);
        EXPECT_EQ(formsRun, 1) << c.what;
        ASSERT_EQ(host.appliedChanges.size(), c.applied ? 1u : 0u) << c.what;
        EXPECT_EQ(host.prefs.wordsAfter, c.applied ? 5 : 2) << c.what;
        if (c.applied) {
            EXPECT_EQ(host.appliedChanges[0].first.wordsAfter, 5);
            EXPECT_EQ(host.appliedChanges[0].second.wordsAfter, 2);
            EXPECT_EQ(host.appliedChanges[0].second.wordsBefore, 3);
        }
    }
}

// Runs form 2200 on the text: the script selects [from, to) and taps the buttons in turn.
struct ExpressionRun {
    u16 result;
    std::string buffer;
    std::string line;
    u32 caret;
    u32 limit;  // of the line
};

ExpressionRun RunExpression(const char* text, u16 from, u16 to, std::initializer_list<u16> taps)
{
    char buffer[128] = {};
    std::strncpy(buffer, text, sizeof buffer - 1);
    Scripted<CSearchExpressionForm> form;
    form.SetBuffer(buffer, sizeof buffer);
    ExpressionRun run{};
    form.onShown = [&](auto& f) {
        run.limit = static_cast<u32>(SendMessageW(f.Item(kExpressionEdit), EM_GETLIMITTEXT, 0, 0));
        FldSetSelection(f.Item(kExpressionEdit), from, to);
        for (u16 id : taps)
            TapControl(f.m_hWnd, id);
    };
    form.onButton = [&](auto& f, u16 id) {
        if (id != kExpressionDone && id != kExpressionSearch && id != kExpressionCancel)
            return;
        char line[128] = {};
        FldCopyText(f.Item(kExpressionEdit), line, sizeof line - 1);
        run.line = line;
        u32 end = 0;
        FldGetSelection(f.Item(kExpressionEdit), &run.caret, &end);
    };
    run.result = RunModalWithWatchdog(form);
    run.buffer = buffer;
    return run;
}

TEST_F(ConcordanceFormsTest, OperatorButtonsEditTheLineAndTheEndingButtonsDecideTheBuffer)
{
    // "phrase" wraps the selected second word.
    ExpressionRun run = RunExpression("love hate", 5, 9, {kExpressionPhrase, kExpressionDone});
    EXPECT_EQ(run.result, kExpressionDone);
    EXPECT_EQ(run.buffer, "love \"hate\"");
    EXPECT_EQ(run.limit, 127u) << "the line holds what the buffer does";
    // With nothing selected it puts two quotes with the caret between them.
    run = RunExpression("love", 4, 4, {kExpressionAnd, kExpressionPhrase, kExpressionCancel});
    EXPECT_EQ(run.line, "love \"\"");
    EXPECT_EQ(run.caret, 6u);
    // Cancel leaves the caller's buffer as it was.
    EXPECT_EQ(run.result, kExpressionCancel);
    EXPECT_EQ(run.buffer, "love");
    // "or", "not" and "wildcard" put their characters at the caret; Search ends with its id.
    run = RunExpression("lov", 3, 3, {kExpressionWildcard, kExpressionOr, kExpressionNot, kExpressionSearch});
    EXPECT_EQ(run.result, kExpressionSearch);
    EXPECT_EQ(run.buffer, "lov*|!");
}

}  // namespace
