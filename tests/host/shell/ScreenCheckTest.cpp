// The check a scripted run's `check` step makes of the window in front: each fault names the
// window and the control, and a clean form passes.
#include <algorithm>

#include "WinTestSupport.h"
#include "host/shell/ScreenCheck.h"
#include "host/shell/Shell.h"
#include "host/win/controls/CommandBar.h"

namespace {

// Builds a form with a menu bar and a keyboard button, puts controls in places that are right or
// wrong, and compares what CheckScreen reports as text. The form is made active because the check
// looks at the window in front. Controls are placed in the form's coordinates while the reports
// use the screen's, so 26 is added to each row: the bar at 268 is reported from 294 to 320. The
// faults, the summary line and the list of controls are tested separately.
class ScreenCheckTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        form = CreateWindowExW(0, u"STATIC", u"Form", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, HWND(), HMENU(), HINSTANCE(),
                               nullptr);
        HWND bar = CreateWindowExW(0, kCommandBarClass, u"", WS_CHILD | WS_VISIBLE, 0, 268, 240, 26, form, HMENU(),
                                   HINSTANCE(), nullptr);
        host::shell::AddInputPanelButton(bar);
        SetActiveWindow(form);
    }
    void TearDown() override
    {
        host::shell::SetInputPanelForTesting(false);
        WinTest::TearDown();
    }
    HWND Button(const char16_t* text, int x, int y, int w, int h, int id)
    {
        return CreateWindowExW(0, u"BUTTON", text, WS_CHILD | WS_VISIBLE, x, y, w, h, form, HMENU(id), HINSTANCE(), nullptr);
    }
    HWND form;
};

// One fault to a line, so that a failed expectation prints all of them and a single find can
// search them together.
std::string Joined(const std::vector<std::string>& faults)
{
    std::string all;
    for (const std::string& f : faults)
        all += f + "\n";
    return all;
}

}  // namespace

TEST_F(ScreenCheckTest, AFormClearOfTheBarAndOfItselfPasses)
{
    Button(u"OK", 10, 200, 60, 20, 1);
    Button(u"Cancel", 80, 200, 60, 20, 2);
    const host::display::ScreenCheckResult result = host::shell::CheckScreen();
    EXPECT_EQ(result.faults, std::vector<std::string>{}) << Joined(result.faults);
    // The tap point for the keyboard button has row 307, the middle of the bar's rows 294 to 320.
    // A script can use the pair as it stands.
    EXPECT_EQ(result.shown, "window static \"Form\" keyboard 228 307 panel down band none");
}

TEST_F(ScreenCheckTest, EachFaultNamesTheWindowAndTheControl)
{
    struct Case {
        const char* what;
        // In the form's coordinates. The first case starts at 200 and is 60 wide, so it ends at
        // 260 on a screen of 240. The second stands at 260 + 26 = 286 and ends at 306, twelve rows
        // into the bar.
        int x, y, w, h;
        bool panelUp;
        const char* expected;
    } cases[] = {
        {"off the screen", 200, 100, 60, 20, false, "control 7 (button \"Go\") at (200, 126)-(260, 146) lies partly off the screen"},
        {"under the bar", 10, 260, 60, 20, false, "control 7 (button \"Go\") at (10, 286)-(70, 306) lies under the menu bar"},
        {"under the panel", 10, 200, 60, 20, true, "control 7 (button \"Go\") at (10, 226)-(70, 246) lies under the input panel"},
        {"over another", 20, 45, 60, 20, false, "control 3 (button \"Next\") at (10, 66)-(70, 86) lies under control 7 (button \"Go\")"},
        {"text too wide", 100, 100, 12, 20, false, "control 7 (button \"Go\"): its text is wider than the control"},
    };
    for (const Case& c : cases) {
        // Present in all the cases, though just "over another" touches it: it fills (10, 66)-(70,
        // 86) and the probe there starts at (20, 71). The fault is laid on the covered control,
        // number 3, not on the one that covers it.
        HWND other = Button(u"Next", 10, 40, 60, 20, 3);
        HWND probe = Button(u"Go", c.x, c.y, c.w, c.h, 7);
        host::shell::SetInputPanelForTesting(c.panelUp, host::shell::InputPanelRect());
        const host::display::ScreenCheckResult result = host::shell::CheckScreen();
        const std::string expected = std::string("window static \"Form\": ") + c.expected;
        // One misplaced control may raise more than one fault, and a fault may say more than the
        // expected start, so a single match by prefix is enough.
        EXPECT_TRUE(std::any_of(result.faults.begin(), result.faults.end(),
                                [&](const std::string& f) { return f.starts_with(expected); }))
            << c.what << ": " << Joined(result.faults);
        DestroyWindow(probe);
        DestroyWindow(other);
        // Lowered again so that the next case does not see its control under the panel.
        host::shell::SetInputPanelForTesting(false);
    }
}

TEST_F(ScreenCheckTest, AWindowOverTheMenuBarCoversItAndItsKeyboardButton)
{
    // A window that stays above the form without taking the activation from it.
    HWND cover = MakeRecorder(0, 200, 240, 120);
    // Topmost keeps the cover above the form even while the form is active. Without SWP_NOACTIVATE
    // this call could make the cover the window in front, and the check would then look at that.
    SetWindowPos(cover, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetActiveWindow(form);
    const std::string faults = Joined(host::shell::CheckScreen().faults);
    // The cover fills rows 200 to 320 across the whole width, so the bar is already hidden at its
    // left end, where column 3 lies.
    EXPECT_NE(faults.find("the menu bar is covered at (3, 307) by window "), std::string::npos) << faults;
    EXPECT_NE(faults.find("the keyboard button is covered"), std::string::npos) << faults;
    DestroyWindow(cover);
}

TEST_F(ScreenCheckTest, TheControlsSayWhatTheyHoldWhereTheyStand)
{
    // Each control is 100 by 20 at column 10, so its middle is at column 60 and at row y + 26 +
    // 10. The field at 10 is therefore reported at 60 46 and the button at 100 at 60 136.
    auto child = [&](const char16_t* cls, const char16_t* text, DWORD style, int y, int id) {
        return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, y, 100, 20, form, HMENU(id), HINSTANCE(),
                               nullptr);
    };
    child(u"EDIT", u"first\r\nsecond", ES_MULTILINE, 10, 1);
    HWND tick = child(u"BUTTON", u"Strong's", BS_AUTOCHECKBOX, 40, 2);
    SendMessageW(tick, BM_SETCHECK, BST_CHECKED, 0);
    HWND list = child(u"LISTBOX", u"", 0, 70, 3);
    for (const char16_t* row : {u"Faith", u"Hope"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    // The index counts from 0, so 1 selects "Hope", and the report gives the selected row instead
    // of the whole list.
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    child(u"BUTTON", u"Done", BS_DEFPUSHBUTTON, 100, 4);
    // A disabled button cannot be used, so it is left out of the expected list, like the label and
    // the read-only field below.
    EnableWindow(child(u"BUTTON", u"Delete", BS_PUSHBUTTON, 130, 5), FALSE);
    child(u"STATIC", u"Name:", 0, 160, 6);
    child(u"EDIT", u"Read only", ES_READONLY, 190, 7);
    // The line break inside the field is written as escape characters, which keeps each control on
    // one line of the report.
    const std::vector<std::string> expected{
        "field: 1 60 46 first\\r\\nsecond", "choice: 2 60 76 on Strong's", "list: 3 60 106 Hope", "button: 4 60 136 Done",
    };
    EXPECT_EQ(host::shell::CheckScreen().controls, expected);
}
