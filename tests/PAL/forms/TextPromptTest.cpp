// The text prompt run modally under scripted taps: OK, an empty OK, Cancel, a cut text, the
// title and the label in front of the edit line.
#include <functional>
#include <string>

#include "ModalRun.h"
#include "ScriptedPrompt.h"
#include "TestApp.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/forms/TextPromptForm.h"
#include "PAL/forms/WindowText.h"
#include "host/gdi/Surface.h"

namespace {

// Each test gives a prompt an onShown script, runs it modally and checks the form's fields or the
// locals the script filled. The scripts read what they need from the window while the loop still
// runs, and end with a tap that should finish it.
class TextPromptTest : public PalTest {};

// Replaces the whole line in one call, so a script can also empty it by passing an empty string.
void Type(ScriptedPrompt& form, const std::string& line) { SetWindowTextNarrow(form.Edit(), line.c_str()); }

}  // namespace

TEST_F(TextPromptTest, OkEmptyOkAndCancel)
{
    const std::string longLine(200, 'x');
    struct Case {
        const char* name;
        const char* initial;
        u8 allowEmpty;
        std::string typed;
        // Tapped in order within one run. In the refused case OK must leave the loop running for
        // Cancel to end it, so a prompt that took the empty line would return kTextPromptOK and
        // fail.
        std::vector<int> taps;
        u16 result;
        std::string text;
    } cases[] = {
        {"OK takes the line", "Old", 0, "New", {kTextPromptOK}, kTextPromptOK, "New"},
        {"an empty OK is refused and leaves the text; Cancel then ends", "Old", 0, "", {kTextPromptOK, kTextPromptCancel},
         kTextPromptCancel, "Old"},
        {"an empty OK is taken when allowed", "Old", 1, "", {kTextPromptOK}, kTextPromptOK, ""},
        {"Cancel leaves the text as it was", "Old", 0, "New", {kTextPromptCancel}, kTextPromptCancel, "Old"},
        {"a long line comes back cut to 127 characters", "", 0, longLine, {kTextPromptOK}, kTextPromptOK,
         longLine.substr(0, 127)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompt form;
        std::strcpy(form.text, c.initial);
        form.allowEmpty = c.allowEmpty;
        // Runs from the form's first draw, inside RunModal, so the references to the case and the
        // form are still valid when it is called.
        form.onShown = [&](ScriptedPrompt& f) {
            Type(f, c.typed);
            for (int id : c.taps)
                TapControl(f.m_hWnd, id);
        };
        // If no tap ends the loop, the watchdog does, and its 0x7777 matches no expected result.
        EXPECT_EQ(RunModalWithWatchdog(form), c.result);
        EXPECT_EQ(std::string(form.text), c.text);
    }
}

TEST_F(TextPromptTest, TheInitialTextIsSelectedInTheFocusedLineAndTheTitleReplacesTheCaption)
{
    ScriptedPrompt form;
    std::strcpy(form.title, "Rename category");
    std::strcpy(form.text, "Family");
    std::u16string caption, line;
    // Neither 0 nor 6, so a selection query that writes nothing cannot pass for the expected
    // range.
    DWORD from = 9, to = 9;
    LRESULT limit = 0;
    HWND focus, edit;
    form.onShown = [&](ScriptedPrompt& f) {
        char16_t buffer[64] = {};
        GetWindowTextW(f.m_hWnd, buffer, 64);
        caption = buffer;
        GetWindowTextW(f.Edit(), buffer, 64);
        line = buffer;
        SendMessageW(f.Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        focus = GetFocus();
        edit = f.Edit();
        limit = SendMessageW(f.Edit(), EM_GETLIMITTEXT, 0, 0);
        TapControl(f.m_hWnd, kTextPromptCancel);
    };
    EXPECT_EQ(RunModalWithWatchdog(form), kTextPromptCancel);
    EXPECT_EQ(limit, static_cast<LRESULT>(sizeof form.text - 1)) << "the line holds what the text does";
    EXPECT_EQ(caption, u"Rename category");
    EXPECT_EQ(line, u"Family");
    EXPECT_EQ(from, 0u);
    // "Family" has six characters, so the range 0 to 6 is the whole line.
    EXPECT_EQ(to, 6u);
    EXPECT_EQ(focus, edit);
}

TEST_F(TextPromptTest, ALabelMovesTheEditLineRightByItsWidthOnceAndIsDrawnInFront)
{
    // An unlabelled run comes first to learn where the edit line sits by itself; the labelled form
    // is measured against it.
    ScriptedPrompt plain;
    PalRect dialogBounds;
    plain.onShown = [&](ScriptedPrompt& f) {
        dialogBounds = f.EditBounds();
        TapControl(f.m_hWnd, kTextPromptCancel);
    };
    RunModalWithWatchdog(plain);

    ScriptedPrompt form;
    std::strcpy(form.label, "Name:");
    PalRect first, again;
    i16 width = 0;
    bool inked = false;
    form.onShown = [&](ScriptedPrompt& f) {
        width = FntCharsWidth(f.label, 5);
        first = f.EditBounds();
        // A relayout (as the input panel's changes bring) must not move the line again.
        f.DispatchUpdate(frmRelayoutUpdateCode);
        again = f.EditBounds();
        POINT origin{0, 0};
        ClientToScreen(f.m_hWnd, &origin);
        // Looks for one pixel that is not white in the label's width by 12 rows, and both loops
        // stop at the first found.
        for (int x = 0; x < width && !inked; ++x)
            for (int y = 0; y < 12 && !inked; ++y)
                inked = host::gdi::Screen().At(origin.x + f.labelX + x, origin.y + f.labelY + y) != 0xFFFFFFu;
        TapControl(f.m_hWnd, kTextPromptCancel);
    };
    RunModalWithWatchdog(form);
    // With a width of 0 the shift checks below would hold even if the label moved nothing.
    ASSERT_GT(width, 0);
    EXPECT_EQ(form.labelX, dialogBounds.x);
    EXPECT_EQ(form.labelY, dialogBounds.y);
    EXPECT_EQ(first.x, dialogBounds.x + width);
    // The line loses on the left what it moved by, so its right edge stays where it was.
    EXPECT_EQ(first.width, dialogBounds.width - width);
    EXPECT_EQ(again.x, first.x);
    EXPECT_EQ(again.width, first.width);
    EXPECT_TRUE(inked) << "the label is drawn where the line began";
}

TEST_F(TextPromptTest, TheFormIsSizedToTheDisplay)
{
    ScriptedPrompt form;
    RECT window{};
    form.onShown = [&](ScriptedPrompt& f) {
        // Taken while the window exists; the display's extent can be asked for after the run.
        GetWindowRect(f.m_hWnd, &window);
        TapControl(f.m_hWnd, kTextPromptCancel);
    };
    RunModalWithWatchdog(form);
    i16 width = 0, height = 0;
    WinGetDisplayExtent(&width, &height);
    EXPECT_EQ(window.right - window.left, width);
    EXPECT_EQ(window.bottom - window.top, height);
}
