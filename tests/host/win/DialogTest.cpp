/*
 * Checks dialogs end to end: building them from templates, running them modally, message boxes,
 * and how they are framed and placed. A modal call does not return until its box ends, so the
 * tests act from inside it through a hook, which inspects the dialog and then either ends it or
 * queues a tap. A tap on a button comes back to the shared dialog procedure as WM_COMMAND, and the
 * button's id becomes the result of the call. Hooks outlive the call that used them, so the
 * fixture clears them after each test.
 */
#include "WinTestSupport.h"

#include "host/res/Resources.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"
#include "host/win/DialogFrame.h"
#include "host/win/DialogTemplateId.h"
#include "host/win/DialogTesting.h"
#include "host/win/WorkArea.h"

namespace {

class DialogTest : public WinTest {
protected:
    void TearDown() override
    {
        host::win::SetModalDialogHook(nullptr);
        host::win::SetMessageBoxHook(nullptr);
        WinTest::TearDown();
    }
};

// Shared by the tests and not emptied between them: a test that looks at it must clear it first.
std::vector<UINT> g_dialogMessages;
INT_PTR RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    g_dialogMessages.push_back(message);
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        // The id of the clicked button becomes the dialog's result, so a tap on control 11 makes
        // DialogBoxParamW return 11.
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    // TRUE for WM_INITDIALOG leaves the first focus to the dialog manager; FALSE for the rest asks
    // for default handling.
    return message == WM_INITDIALOG;
}

LPCVOID TemplateOf(LPCWSTR name)
{
    // A missing resource gives null here rather than being passed on to LoadResource.
    HRSRC found = FindResourceW(HMODULE(), name, RT_DIALOG());
    return found ? LockResource(LoadResource(HMODULE(), found)) : nullptr;
}

// The first letter is enough to tell a BUTTON from a STATIC, the two classes the test expects.
char16_t ClassLetter(HWND hwnd)
{
    char16_t name[32];
    GetClassNameW(hwnd, name, 32);
    return name[0];
}

}  // namespace

TEST_F(DialogTest, AModelessDialogGetsItsControlsFromTheTemplate)
{
    g_dialogMessages.clear();
    HWND dialog = CreateDialogIndirectParamW(HINSTANCE(), TemplateOf(MAKEINTRESOURCEW(100)), HWND(), RecordingDialogProc, 0);
    ASSERT_TRUE(dialog);
    // The list was cleared just before creation, so its front is the first message this dialog's
    // procedure received.
    ASSERT_EQ(g_dialogMessages.front(), WM_INITDIALOG);
    struct Expected {
        int id;
        char16_t classLetter;
        RECT rect;
    } controls[] = {{10, u'S', {4, 4, 104, 16}}, {11, u'B', {4, 40, 44, 56}}, {1, u'B', {60, 40, 100, 56}}};
    for (const Expected& e : controls) {
        HWND control = GetDlgItem(dialog, e.id);
        ASSERT_TRUE(control) << e.id;
        EXPECT_EQ(ClassLetter(control), e.classLetter);
        RECT r;
        GetWindowRect(control, &r);
        // GetWindowRect answers in screen coordinates; mapping both corners into the dialog makes
        // them comparable with the table, wherever the dialog stands.
        MapWindowPoints(HWND(), dialog, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, e.rect.left);
        EXPECT_EQ(r.bottom, e.rect.bottom);
    }
    // The low style bits hold one button kind as a number, not separate flags, so they are masked
    // out and compared whole.
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, 1), GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_DEFPUSHBUTTON));
    char16_t title[16];
    GetWindowTextW(dialog, title, 16);
    EXPECT_EQ(std::u16string(title), u"Test");
    DestroyWindow(dialog);
}

TEST_F(DialogTest, AModalDialogBoxDisablesItsOwnerUntilItEnds)
{
    HWND owner = MakeRecorder(0, 0, 240, 320);
    bool ownerDisabledDuring = false;
    host::win::SetModalDialogHook([&](HWND dialog) {
        // Read while the modal call is still running; after it returns the owner is enabled again
        // and the state would be lost.
        ownerDisabledDuring = !IsWindowEnabled(owner);
        // A tap on the "Yes" button: the click reaches the dialog procedure as WM_COMMAND.
        RECT r;
        GetWindowRect(GetDlgItem(dialog, 11), &r);
        host::display::ScriptTap(r.left + 2, r.top + 2);
    });
    INT_PTR result = DialogBoxParamW(HINSTANCE(), MAKEINTRESOURCEW(100), owner, RecordingDialogProc, 0);
    EXPECT_EQ(result, 11);
    EXPECT_TRUE(ownerDisabledDuring);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(DialogTest, DialogsAreFoundByNameAndAMissingOneFails)
{
    host::win::SetModalDialogHook([](HWND dialog) { EndDialog(dialog, 42); });
    EXPECT_EQ(DialogBoxParamW(HINSTANCE(), u"nameddialog", HWND(), RecordingDialogProc, 0), 42);
    // The hook is still set and would end any dialog with 42, so -1 also shows that no dialog was
    // made.
    EXPECT_EQ(DialogBoxParamW(HINSTANCE(), MAKEINTRESOURCEW(4321), HWND(), RecordingDialogProc, 0), -1);
}

TEST_F(DialogTest, MessageBoxesAreAnsweredByTheScriptAndRecorded)
{
    host::win::ClearMessageBoxesShown();
    host::win::SetMessageBoxHook([](HWND, const std::u16string&, const std::u16string&, UINT) { return IDCANCEL; });
    EXPECT_EQ(MessageBoxW(HWND(), u"Text", u"Caption", MB_OKCANCEL), IDCANCEL);
    // With this hook cleared the next box is really put up, and the modal hook can tap its OK
    // button. Both ways of answering are recorded, so the second box is entry 1.
    host::win::SetMessageBoxHook(nullptr);
    host::win::SetModalDialogHook([](HWND box) {
        RECT r;
        GetWindowRect(GetDlgItem(box, IDOK), &r);
        host::display::ScriptTap(r.left + 2, r.top + 2);
    });
    EXPECT_EQ(MessageBoxW(HWND(), u"Shown", nullptr, MB_OK), IDOK);
    ASSERT_EQ(host::win::MessageBoxesShown().size(), 2u);
    EXPECT_EQ(host::win::MessageBoxesShown()[1].text, u"Shown");
    // The second call passed a null caption, which is shown as "Error".
    EXPECT_EQ(host::win::MessageBoxesShown()[1].caption, u"Error");
}

TEST_F(DialogTest, AButtonClickIsPostedToItsParent)
{
    HWND parent = MakeRecorder(0, 0, 100, 100);
    HWND button = CreateWindowExW(0, u"button", u"Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 40, 20, parent,
                                  HMENU(77u), HINSTANCE(), nullptr);
    host::win::PumpUntilIdle();
    Recorded().clear();
    // The button covers 10 to 50 across and 10 to 30 down in a parent at the screen's corner, so
    // (20, 20) lies on it.
    host::display::ScriptTap(20, 20);
    MSG msg;
    bool posted = false;
    // Pumped by hand instead of with PumpUntilIdle, so that each message can be seen in the queue
    // before it is dispatched to the recorder.
    while (PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE)) {
        posted |= msg.message == WM_COMMAND && msg.hwnd == parent;
        DispatchMessageW(&msg);
    }
    EXPECT_TRUE(posted) << "the click travels through the queue, where a message filter sees it";
    auto commands = RecordedOf(WM_COMMAND, parent);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LOWORD(commands[0].wParam), 77);
    EXPECT_EQ(HIWORD(commands[0].wParam), BN_CLICKED);
    EXPECT_EQ(static_cast<std::uint32_t>(commands[0].lParam), button.id());
}

TEST_F(DialogTest, WithNobodyToAnswerAHeadlessMessageBoxTakesItsFirstButton)
{
    host::win::ClearMessageBoxesShown();
    // No hook is set here, so nothing scripted answers the box and the call must return by itself.
    EXPECT_EQ(MessageBoxW(HWND(), u"Unattended", u"Warning", MB_YESNO), IDYES);
    ASSERT_EQ(host::win::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(host::win::MessageBoxesShown()[0].text, u"Unattended");
}

// A template's picture control shows the bitmap its title names; a modal box is drawn with its
// border and title band around the template's area, its controls moved in by them, while the
// same template made modeless (a form the shell sizes) keeps its rectangles.
TEST_F(DialogTest, PicturesAndModalFramesComeFromTheTemplate)
{
    host::gdi::Surface& screen = host::gdi::Screen();
    // Fills the screen with a colour that neither the border nor the title band is expected to
    // have, so those checks pass only if the box really painted there.
    std::fill(screen.pixels.begin(), screen.pixels.end(), 0x00FF00FFu);
    RECT box{}, picture{};
    HBITMAP image;
    host::win::SetModalDialogHook([&](HWND dialog) {
        // Paints at once, because the hook ends the box before returning and the pixels are read
        // only after the call.
        UpdateWindow(dialog);
        GetWindowRect(dialog, &box);
        HWND control = GetDlgItem(dialog, 30);
        GetWindowRect(control, &picture);
        image = HBITMAP(static_cast<std::uint32_t>(SendMessageW(control, STM_GETIMAGE, IMAGE_BITMAP, 0)));
        EndDialog(dialog, 1);
    });
    EXPECT_EQ(DialogBoxParamW(HINSTANCE(), MAKEINTRESOURCEW(300), HWND(), RecordingDialogProc, 0), 1);
    EXPECT_TRUE(image);
    EXPECT_EQ(box.right - box.left, 100 + 2 * host::win::kBoxBorder);
    EXPECT_EQ(box.bottom - box.top, 60 + 2 * host::win::kBoxBorder + host::win::kBoxTitleHeight);
    EXPECT_EQ(picture.left - box.left, 10 + host::win::kBoxBorder);
    EXPECT_EQ(picture.top - box.top, 10 + host::win::kBoxBorder + host::win::kBoxTitleHeight);
    EXPECT_EQ(screen.At(box.left, box.top + 40), GetSysColor(COLOR_WINDOWFRAME) & 0xFFFFFF) << "the border";
    EXPECT_EQ(screen.At(box.left + 50, box.top + 5), 0x0000A0u) << "the title band";
    EXPECT_NE(screen.At(picture.left + 2, picture.top + 2), GetSysColor(COLOR_WINDOW)) << "the picture drawn";

    // Same template, no modal frame: the window is exactly the template's 100 by 60, without the
    // border and title band added above.
    HWND form = CreateDialogIndirectParamW(HINSTANCE(), TemplateOf(MAKEINTRESOURCEW(300)), HWND(), RecordingDialogProc, 0);
    GetWindowRect(form, &box);
    EXPECT_EQ(box.right - box.left, 100);
    EXPECT_EQ(box.bottom - box.top, 60);
}

TEST_F(DialogTest, ACentredBoxKeepsToTheWorkAreaAsItChangesAndIsNamedByItsResource)
{
    RECT before{}, above{}, after{};
    WORD id = 0;
    host::win::SetModalDialogHook([&](HWND dialog) {
        id = host::win::DialogTemplateId(dialog);
        GetWindowRect(dialog, &before);
        // The rows above a panel raised while the box is up, then the whole screen again.
        host::win::SetWorkArea(RECT{0, 26, 240, 214});
        // Sent by hand after each change of the work area: it is the message on which the box is
        // expected to centre itself again.
        SendMessageW(dialog, WM_SETTINGCHANGE, 0, 0);
        GetWindowRect(dialog, &above);
        // An empty rectangle gives up the override, which also keeps the smaller area from
        // reaching later tests.
        host::win::SetWorkArea(RECT{0, 0, 0, 0});
        SendMessageW(dialog, WM_SETTINGCHANGE, 0, 0);
        GetWindowRect(dialog, &after);
        EndDialog(dialog, 1);
    });
    EXPECT_EQ(DialogBoxParamW(HINSTANCE(), MAKEINTRESOURCEW(102), HWND(), RecordingDialogProc, 0), 1);
    EXPECT_EQ(id, 102);
    const int height = before.bottom - before.top;
    // The area runs from row 26 to 214, which is 188 rows. A box 100 high would leave 88 spare,
    // half of them above it, and so start at 26 + 44 = 70.
    EXPECT_EQ(above.top, 26 + (188 - height) / 2) << "in the middle of the rows above the panel";
    EXPECT_EQ(above.bottom - above.top, height);
    EXPECT_EQ(after.top, before.top) << "back where it stood";
}
