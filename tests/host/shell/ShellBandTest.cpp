// What the shell shows around the forms: the title band with its ok and close, the input
// panel's keys typing into the focus, the menu bar's input-panel button, and a full-screen
// dialog kept above the raised panel.
#include "WinTestSupport.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/gdi/Surface.h"
#include "host/shell/InputPanelKeys.h"
#include "host/shell/Shell.h"
#include "host/win/controls/CommandBar.h"
#include "host/shell/TitleBand.h"

namespace {

// Tests the shell's own windows around a full-screen dialog: the title band above it, the input
// panel, and the menu bar at the foot. FullScreenDialog lets SHInitDialog do the placing and then
// activates the dialog, because the band follows the active window. Taps go in by screen position,
// the pump runs, and the recorded messages or rectangles are compared. In the sizing tests two
// steps belong together: SHSipPreference moves the panel, and SHHandleWMSettingChange then refits
// the dialog to it. TearDown lowers the panel so that the next test starts without it.
class ShellBandTest : public WinTest {
protected:
    void TearDown() override
    {
        host::shell::SetInputPanelForTesting(false);
        WinTest::TearDown();
    }

    // A menu bar along the foot of a full-screen dialog.
    static HWND MenuBar(HWND dialog)
    {
        // Placed for a dialog that starts at row 26: 268 to 294 inside it is 294 to 320 on the
        // screen. It has to be created after SHInitDialog has moved the dialog.
        return CreateWindowExW(0, kCommandBarClass, u"", WS_CHILD | WS_VISIBLE, 0, 268, 240, 26, dialog, HMENU(),
                               HINSTANCE(), nullptr);
    }

    HWND FullScreenDialog(DWORD flags)
    {
        HWND dialog = MakeRecorder(0, 0, 240, 320);
        SHINITDLGINFO info;
        info.dwMask = SHIDIM_FLAGS;
        info.hDlg = dialog;
        // The full-screen flag is added whatever the caller passes. The dialog is made at row 0
        // and ends up below the band just through this call.
        info.dwFlags = flags | SHIDIF_SIZEDLGFULLSCREEN;
        EXPECT_TRUE(SHInitDialog(&info));
        SetActiveWindow(dialog);
        return dialog;
    }
};

// Pumps before returning, so callers can look at the recorded messages or the panel's state
// straight away.
void TapCentre(const RECT& r)
{
    host::display::ScriptTap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    host::win::PumpUntilIdle();
}

// Collects WM_CHAR in order of arrival. A backspace is kept as the character \b and takes nothing
// off the string.
std::u16string TypedInto(HWND hwnd)
{
    std::u16string typed;
    for (const RecordedMessage& m : RecordedOf(WM_CHAR, hwnd))
        typed += static_cast<char16_t>(m.wParam);
    return typed;
}

// The panel key drawn with `label`, in screen coordinates.
RECT PanelKey(const char16_t* label)
{
    RECT panel;
    GetWindowRect(host::shell::InputPanelWindow(), &panel);
    // The keys are laid out for the panel's real width, so they match what is on the screen. Their
    // rows count from the panel's top, which is added to get screen rows.
    for (const host::shell::PanelKey& key : host::shell::LayOutPanelKeys(panel.right - panel.left))
        if (std::u16string_view(key.label) == label)
            return RECT{key.rect.left, key.rect.top + panel.top, key.rect.right, key.rect.bottom + panel.top};
    // The test is marked as failed but goes on with an empty rectangle, so look at this message
    // before any later failure.
    ADD_FAILURE() << "no key";
    return RECT{};
}

}  // namespace

TEST_F(ShellBandTest, TheBandShowsTheActiveTitleAndItsOkSendsIdok)
{
    HWND dialog = FullScreenDialog(SHIDIF_DONEBUTTON);
    SetWindowTextW(dialog, u"Text Preferences");
    host::win::PumpUntilIdle();
    HWND band = host::shell::TitleBandWindow();
    ASSERT_TRUE(IsWindowVisible(band));
    RECT bandRect;
    GetWindowRect(band, &bandRect);
    EXPECT_EQ(bandRect.bottom, kShellBandHeight);
    RECT dialogRect;
    GetWindowRect(dialog, &dialogRect);
    EXPECT_EQ(dialogRect.top, kShellBandHeight) << "the dialog starts below the band";
    // The title is drawn in white on the band's blue.
    int white = 0;
    // Counts white pixels in a patch of 96 by 18 inside the band. More than 20 is enough to show
    // that text was drawn without tying the test to exact letter shapes.
    for (int x = 4; x < 100; ++x)
        for (int y = 4; y < 22; ++y)
            white += host::gdi::Screen().At(x, y) == 0xFFFFFFu;
    EXPECT_GT(white, 20) << "the title is drawn";

    Recorded().clear();
    TapCentre(host::shell::TitleBandButton());
    auto commands = RecordedOf(WM_COMMAND, dialog);
    // An assertion and not an expectation, because the next line reads the first element.
    ASSERT_EQ(commands.size(), 1u);
    // The low word of wParam holds the command's id.
    EXPECT_EQ(LOWORD(commands[0].wParam), IDOK);
    EXPECT_EQ(GetActiveWindow(), dialog) << "the band never takes the activation";
}

TEST_F(ShellBandTest, ADialogWithoutTheDoneButtonGetsACloseOnlyWhenItCanBeCancelled)
{
    HWND alert = FullScreenDialog(0);
    host::win::PumpUntilIdle();
    // An empty rectangle stands for a band without a button.
    EXPECT_EQ(host::shell::TitleBandButton().right, 0) << "an alert is answered by its own buttons";

    // A child with the id IDCANCEL is all that makes the dialog one that can be cancelled. The
    // band has to notice it although it was added after the dialog was set up.
    MakeRecorder(10, 200, 60, 20, alert, IDCANCEL);
    host::win::PumpUntilIdle();
    Recorded().clear();
    TapCentre(host::shell::TitleBandButton());
    // The close sends WM_CLOSE to the dialog, where the ok of the test above sends a WM_COMMAND.
    EXPECT_EQ(RecordedOf(WM_CLOSE, alert).size(), 1u);
}

TEST_F(ShellBandTest, PanelKeysTypeIntoTheFocusAsTheKeyboardDoes)
{
    HWND dialog = FullScreenDialog(SHIDIF_DONEBUTTON);
    HWND field = MakeRecorder(10, 40, 100, 20, dialog, 5);
    SetFocus(field);
    // The panel has to be up before any key is looked for, since PanelKey works from its window's
    // place. The recorder is cleared after that, so just the taps are counted.
    ASSERT_TRUE(SHSipPreference(dialog, SIP_UP));
    host::win::PumpUntilIdle();
    Recorded().clear();
    // Shift lasts for one letter; the punctuation that needs shift gets it by itself.
    for (const char16_t* label : {u"\u21E7", u"f", u"a", u"i", u"t", u"h", u"", u"(", u"1", u";", u"?", u"\u2190"})
        TapCentre(PanelKey(label));
    // Twelve taps give eleven characters, as the shift key types none itself. It makes the f a
    // capital and is spent, so the a stays small. The 1 after the bracket also stays a 1, because
    // the shift that the bracket needs does not carry over.
    EXPECT_EQ(TypedInto(field), u"Faith (1;?\b");
    // Shift arrives as a real key press before the letter, as from a keyboard.
    EXPECT_EQ(RecordedOf(WM_KEYDOWN, field).front().wParam, static_cast<WPARAM>(VK_SHIFT));
    EXPECT_EQ(GetFocus(), field) << "a tap on the panel leaves the focus where it was";
}

TEST_F(ShellBandTest, TheMenuBarButtonRaisesAndLowersThePanel)
{
    HWND dialog = FullScreenDialog(SHIDIF_DONEBUTTON);
    HWND bar = MenuBar(dialog);
    HWND button = host::shell::AddInputPanelButton(bar);
    ASSERT_TRUE(button);
    RECT r;
    GetWindowRect(button, &r);
    EXPECT_EQ(r.right, 240) << "at the bar's right end";
    TapCentre(r);
    EXPECT_TRUE(host::shell::IsInputPanelUp());
    // The form's answer to the change leaves its bar, and the button, at the foot, uncovered.
    ASSERT_TRUE(SHHandleWMSettingChange(dialog, SPI_SETSIPINFO, 0, nullptr));
    // Read again, because the dialog has been refitted since the first tap and the second must hit
    // the button where it stands now.
    GetWindowRect(button, &r);
    EXPECT_EQ(r.bottom, 320);
    RECT panel;
    GetWindowRect(host::shell::InputPanelWindow(), &panel);
    EXPECT_LE(panel.bottom, r.top) << "the panel stands above the bar";
    TapCentre(r);
    EXPECT_FALSE(host::shell::IsInputPanelUp());
}

TEST_F(ShellBandTest, TheSizingKeepsBottomRowsAboveTheRaisedPanelAndGivesThemBack)
{
    HWND dialog = FullScreenDialog(SHIDIF_DONEBUTTON);
    // Reaches from 10 to 260 and so overlaps the two buttons at 243. It is tall content that has
    // to be shortened when they rise, whereas the label at the same top is short enough to stay.
    HWND list = MakeRecorder(0, 10, 240, 250, dialog, 1);
    HWND ok = MakeRecorder(60, 243, 46, 20, dialog, IDOK);
    HWND cancel = MakeRecorder(120, 243, 46, 20, dialog, IDCANCEL);
    HWND label = MakeRecorder(0, 10, 240, 20, dialog, 3);
    HWND bar = MenuBar(dialog);
    auto screenRect = [](HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        return r;
    };
    // Taken before the panel goes up, as the places that must come back exactly.
    const RECT okBefore = screenRect(ok), barBefore = screenRect(bar);
    ASSERT_TRUE(SHSipPreference(dialog, SIP_UP));
    ASSERT_TRUE(SHHandleWMSettingChange(dialog, SPI_SETSIPINFO, 0, nullptr));
    const int panelTop = 320 - kCommandBarHeight - kInputPanelHeight;
    EXPECT_EQ(screenRect(dialog).bottom, 320) << "the dialog keeps the foot of the screen";
    // The buttons stood at 243 to 263 in the dialog, 269 to 289 on the screen, and are lifted as
    // far as needed to end at the panel's top edge.
    EXPECT_EQ(screenRect(ok).bottom, panelTop) << "the lowest row ends at the panel";
    EXPECT_EQ(screenRect(cancel).top, screenRect(ok).top) << "the rows rise together";
    EXPECT_EQ(screenRect(bar).top, barBefore.top) << "the menu bar stays below the panel";
    EXPECT_LT(screenRect(list).bottom, screenRect(ok).top) << "tall content ends above the risen rows";
    EXPECT_EQ(screenRect(label).top, 26 + 10) << "what the panel leaves free stays";

    ASSERT_TRUE(SHSipPreference(dialog, SIP_DOWN));
    ASSERT_TRUE(SHHandleWMSettingChange(dialog, SPI_SETSIPINFO, 0, nullptr));
    // Going down restores the first layout. If the risen places were taken as the new starting
    // point, the rows would drift with each raise.
    EXPECT_EQ(screenRect(ok).top, okBefore.top);
    EXPECT_EQ(screenRect(bar).top, barBefore.top);
    EXPECT_EQ(screenRect(dialog).bottom, 320);
}

// A form whose taller control lies wholly below where its buttons rise to: it keeps a line above
// them, the label above it rises in turn, a check box and its button rise together, and what
// the panel left free stays; all go back when the panel goes down.
TEST_F(ShellBandTest, TheSizingKeepsALineOfATallControlTheRisenRowsWouldCover)
{
    HWND dialog = FullScreenDialog(SHIDIF_DONEBUTTON);
    HWND top = MakeRecorder(5, 10, 230, 20, dialog, 1);
    HWND check = MakeRecorder(5, 136, 100, 16, dialog, 2);
    HWND colour = MakeRecorder(170, 134, 60, 20, dialog, 3);
    HWND label = MakeRecorder(5, 158, 100, 14, dialog, 4);
    HWND preview = MakeRecorder(5, 176, 230, 60, dialog, 5);
    HWND ok = MakeRecorder(120, 240, 50, 20, dialog, IDOK);
    MenuBar(dialog);
    // Everything is compared in the dialog's coordinates, the ones the controls were created with.
    // A RECT is passed as two points, hence the count of 2.
    auto clientRect = [&](HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        MapWindowPoints(HWND(), dialog, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    std::vector<std::pair<HWND, RECT>> before;
    for (HWND c : {top, check, colour, label, preview, ok})
        before.emplace_back(c, clientRect(c));
    ASSERT_TRUE(SHSipPreference(dialog, SIP_UP));
    ASSERT_TRUE(SHHandleWMSettingChange(dialog, SPI_SETSIPINFO, 0, nullptr));
    RECT panel;
    GetWindowRect(host::shell::InputPanelWindow(), &panel);
    // The panel is known in screen rows, so its top is converted before it is compared with the
    // controls.
    POINT panelTop{0, panel.top};
    ScreenToClient(dialog, &panelTop);

    EXPECT_EQ(clientRect(ok).bottom, panelTop.y);
    // A gap of 2 is kept between the stacked controls, here and again between the label and the
    // preview.
    EXPECT_EQ(clientRect(preview).bottom, clientRect(ok).top - 2);
    // Cut from 60 to 20, while the controls that are already short keep their height and just
    // move.
    EXPECT_EQ(clientRect(preview).bottom - clientRect(preview).top, 20) << "a line of it is left";
    EXPECT_TRUE(IsWindowVisible(preview));
    EXPECT_EQ(clientRect(label).bottom, clientRect(preview).top - 2) << "its label rises above it";
    EXPECT_LE(clientRect(check).bottom, clientRect(label).top - 2);
    // The check box stands at 136 and the button beside it at 134. They are treated as one row, so
    // the difference of -2 survives the move.
    EXPECT_EQ(clientRect(colour).top - clientRect(check).top, 134 - 136) << "a line's rows rise together";
    EXPECT_EQ(clientRect(top).top, 10) << "what the panel leaves free stays";

    ASSERT_TRUE(SHSipPreference(dialog, SIP_DOWN));
    ASSERT_TRUE(SHHandleWMSettingChange(dialog, SPI_SETSIPINFO, 0, nullptr));
    // Top and bottom are both compared, so the preview must regain its full height of 60 as well
    // as its place.
    for (const auto& [control, rect] : before) {
        EXPECT_EQ(clientRect(control).top, rect.top);
        EXPECT_EQ(clientRect(control).bottom, rect.bottom);
    }
}

// With the panel down the menu bar's place is kept too: a row laid out under the bar rises above it.
TEST_F(ShellBandTest, TheSizingKeepsRowsOffTheMenuBarWithThePanelDown)
{
    HWND dialog = FullScreenDialog(SHIDIF_DONEBUTTON);
    // Rows 272 to 292 in the dialog fall inside the bar's 268 to 294. The button has to rise by 24
    // so that it ends at 268, where the bar begins.
    HWND ok = MakeRecorder(60, 272, 46, 20, dialog, IDOK);
    HWND bar = MenuBar(dialog);
    // Sent without raising the panel first: the fitting has to work from the menu bar alone.
    ASSERT_TRUE(SHHandleWMSettingChange(dialog, SPI_SETSIPINFO, 0, nullptr));
    RECT okRect, barRect;
    GetWindowRect(ok, &okRect);
    GetWindowRect(bar, &barRect);
    EXPECT_EQ(okRect.bottom, barRect.top);
    EXPECT_EQ(barRect.bottom, 320);
}
