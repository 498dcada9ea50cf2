// The edit control in a window: its messages, typing, the pen, the clipboard commands,
// the EN_CHANGE notification its parent hears, and a multi-line edit's wrapping, scroll bar
// and caret.
#include "WinTestSupport.h"

#include <functional>
#include <string>

#include "host/display/headless/HeadlessBackend.h"
#include "host/gdi/MeasuredText.h"
#include "host/gdi/Surface.h"
#include "host/sys/Clipboard.h"
#include "host/sys/LocalMemory.h"
#include "host/sys/Sound.h"

namespace {

// Reads a window's text through a buffer of 256 characters, terminator included. A longer text
// comes back cut to 255, so a test with a long one compares a prefix or asks for the length
// instead.
std::u16string TextOf(HWND hwnd)
{
    char16_t buffer[256];
    GetWindowTextW(hwnd, buffer, 256);
    return buffer;
}

// Asks for the selection through the two pointers, which give full 32-bit offsets. The packed
// return value of the same message has 16 bits for each end.
std::pair<DWORD, DWORD> Selection(HWND edit)
{
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

// Replaces the clipboard's content with one Unicode text. The failed assertion ends just this
// helper and not the test that calls it, as gtest's fatal assertions return from the function they
// stand in.
void PutOnClipboard(const std::u16string& text)
{
    ASSERT_TRUE(OpenClipboard(HWND()));
    EmptyClipboard();
    // Room for the text and its terminator at two bytes a character. The copy below writes no
    // terminator: LHND includes zero-initialised memory, and that leaves the last character 0.
    HLOCAL memory = LocalAlloc(LHND, (text.size() + 1) * 2);
    auto* out = static_cast<char16_t*>(LocalLock(memory));
    std::copy(text.begin(), text.end(), out);
    LocalUnlock(memory);
    // From here the memory belongs to the clipboard, so this helper must not free it.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

std::u16string ClipboardText()
{
    std::u16string text;
    if (!OpenClipboard(HWND()))
        return text;
    // The text is copied while the clipboard is still open, since the handle belongs to the
    // clipboard and may go once another owner empties it. The result stays empty when no Unicode
    // text is found.
    if (const auto* data = static_cast<const char16_t*>(LocalLock(GetClipboardData(CF_UNICODETEXT))))
        text = data;
    CloseClipboard();
    return text;
}

// A recorder window at the screen's origin with a single-line edit on it, 200 by 20 pixels at (10,
// 10) with the id 42. Pen positions in the tests are screen positions, so the edit covers x from
// 10 to 210 and y from 10 to 30.
class EditControlTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        parent = MakeRecorder(0, 0, 240, 320);
        edit = CreateWindowExW(0, u"edit", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 20, parent, HMENU(42u),
                               HINSTANCE(), nullptr);
        ASSERT_TRUE(edit);
        // The messages of creating and showing the windows are let through and then forgotten, so
        // that the counts in a test start from zero.
        host::win::PumpUntilIdle();
        Recorded().clear();
    }

    void Send(UINT message, WPARAM wParam, LPARAM lParam) { SendMessageW(edit, message, wParam, lParam); }
    void SetText(const char16_t* text) { SetWindowTextW(edit, text); }

    // Counts the EN_CHANGE notifications recorded since SetUp; asking does not reset the count.
    // WM_COMMAND carries the notification code in the high word of wParam, the control's id in the
    // low word and its handle in lParam, and all three must match.
    size_t ChangeCount()
    {
        size_t n = 0;
        for (const RecordedMessage& m : RecordedOf(WM_COMMAND, parent))
            n += HIWORD(m.wParam) == EN_CHANGE && LOWORD(m.wParam) == 42 && m.lParam == static_cast<LPARAM>(edit.id());
        return n;
    }

    HWND parent;
    HWND edit;
};

TEST_F(EditControlTest, MessagesEditTheTextAndSelection)
{
    // Each step: a message, then the text and the selection it leaves.
    struct Step {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char16_t* text;
        DWORD selStart;
        DWORD selEnd;
    };
    // The steps share one edit, and each starts from what the step before it left, so a step
    // cannot be moved or taken out alone. The limit of 5, for example, leaves the seven characters
    // already there uncut. The next step then replaces the selection 3..7: three characters
    // remain, two more fit, and "xyz" goes in as "xy" with the caret at 5.
    const Step steps[] = {
        {"set text", WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Genesis"), u"Genesis", 0, 0},
        {"select 1..3", EM_SETSEL, 1, 3, u"Genesis", 1, 3},
        {"replace selection", EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"EN"), u"GENesis", 3, 3},
        {"select to the end", EM_SETSEL, 3, static_cast<LPARAM>(-1), u"GENesis", 3, 7},
        {"delete selection", WM_CLEAR, 0, 0, u"GEN", 3, 3},
        {"undo", WM_UNDO, 0, 0, u"GENesis", 3, 7},
        {"limit to 5", EM_LIMITTEXT, 5, 0, u"GENesis", 3, 7},
        {"insert is cut to the limit", EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"xyz"), u"GENxy", 5, 5},
        {"read only", EM_SETREADONLY, TRUE, 0, u"GENxy", 5, 5},
        {"no insert when read only", WM_CHAR, u'q', 0, u"GENxy", 5, 5},
        {"no undo when read only", WM_UNDO, 0, 0, u"GENxy", 5, 5},
        {"writable again", EM_SETREADONLY, FALSE, 0, u"GENxy", 5, 5},
        {"backspace", WM_CHAR, VK_BACK, 0, u"GENx", 4, 4},
        {"home", WM_KEYDOWN, VK_HOME, 0, u"GENx", 0, 0},
        {"right", WM_KEYDOWN, VK_RIGHT, 0, u"GENx", 1, 1},
        {"delete", WM_KEYDOWN, VK_DELETE, 0, u"GNx", 1, 1},
        {"end", WM_KEYDOWN, VK_END, 0, u"GNx", 3, 3},
        {"left", WM_KEYDOWN, VK_LEFT, 0, u"GNx", 2, 2},
        {"typing inserts", WM_CHAR, u'a', 0, u"GNax", 3, 3},
        {"control characters do not", WM_CHAR, 1, 0, u"GNax", 3, 3},
    };
    for (const Step& s : steps) {
        Send(s.message, s.wParam, s.lParam);
        EXPECT_EQ(TextOf(edit), s.text) << s.what;
        EXPECT_EQ(Selection(edit), std::make_pair(s.selStart, s.selEnd)) << s.what;
    }
    // Making the edit writable again must also clear the style bit that EM_SETREADONLY had set.
    EXPECT_EQ(GetWindowLongW(edit, GWL_STYLE) & static_cast<LONG>(ES_READONLY), 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 5);
    // Without pointers the two ends come back packed in the result, the start in the low word and
    // the end in the high word. The last step left the caret at 3, so both are 3.
    LRESULT packed = SendMessageW(edit, EM_GETSEL, 0, 0);
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(packed)), 3);
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(packed)), 3);
}

TEST_F(EditControlTest, EveryChangeAndOnlyAChangeIsToldToTheParent)
{
    // Setting the whole text counts as one change, which is the 1 that the later counts build on.
    SetText(u"abc");
    EXPECT_EQ(ChangeCount(), 1u);
    Send(EM_SETSEL, 0, 1);
    Send(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(ChangeCount(), 1u) << "moving the caret changes nothing";
    // Typing "d" and taking it back are two changes, though the text ends as it began: 1 + 2 = 3.
    Send(WM_CHAR, u'd', 0);
    Send(WM_CHAR, VK_BACK, 0);
    EXPECT_EQ(ChangeCount(), 3u);
    Send(EM_SETREADONLY, TRUE, 0);
    Send(WM_CHAR, u'e', 0);
    EXPECT_EQ(ChangeCount(), 3u);
}

TEST_F(EditControlTest, KeysTypedOnTheKeyboardReachTheFocusedEdit)
{
    SetFocus(edit);
    // These are keys and not characters: they enter as display input and become text while the
    // messages are pumped. No shift is held, so the letters arrive in lower case, and the
    // backspace takes the "n" before "1" is typed.
    for (int key : {int('G'), int('E'), int('N'), VK_BACK, int('1')})
        host::display::ScriptKey(key);
    host::win::PumpUntilIdle();
    EXPECT_EQ(TextOf(edit), u"ge1");
}

TEST_F(EditControlTest, ThePenPlacesTheCaretAndTakesTheFocus)
{
    SetText(u"WWWWWWWW");
    EXPECT_NE(GetFocus(), edit);
    // The tap is three pixels inside the edit's left edge and halfway down its height of 20.
    host::display::ScriptTap(10 + 3, 20);  // left of the first character
    host::win::PumpUntilIdle();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD(0), DWORD(0)));
    host::display::ScriptTap(10 + 190, 20);  // far right of the text
    host::win::PumpUntilIdle();
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD(8), DWORD(8)));
    // A drag selects from where the pen went down to where it is.
    host::display::PushInput({host::display::InputKind::PenDown, 13, 20, 0});
    // The pen went down at the text's start, which stays the fixed end of the selection. The move
    // to x = 200 is beyond the last character, so the other end becomes 8.
    host::display::PushInput({host::display::InputKind::PenMove, 200, 20, 0});
    host::display::PushInput({host::display::InputKind::PenUp, 200, 20, 0});
    host::win::PumpUntilIdle();
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD(0), DWORD(8)));
    EXPECT_EQ(GetCapture(), HWND()) << "the capture ends with the pen";
}

TEST_F(EditControlTest, ClipboardCommandsRoundTripUnicodeText)
{
    SetText(u"λόγος word");
    // The Greek word is five UTF-16 units, and selections are counted in those units and not in
    // bytes.
    Send(EM_SETSEL, 0, 5);
    Send(WM_COPY, 0, 0);
    EXPECT_EQ(ClipboardText(), u"λόγος");
    EXPECT_EQ(TextOf(edit), u"λόγος word");
    Send(WM_CUT, 0, 0);
    EXPECT_EQ(TextOf(edit), u" word");
    // A start of −1 drops the selection and END then takes the caret behind the text, so that the
    // paste adds to it and replaces nothing.
    Send(EM_SETSEL, static_cast<WPARAM>(-1), 0);
    Send(WM_KEYDOWN, VK_END, 0);
    Send(WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), u" wordλόγος");
    Send(WM_UNDO, 0, 0);
    EXPECT_EQ(TextOf(edit), u" word");

    // A single-line edit takes the first line of a multi-line clipboard text.
    PutOnClipboard(u"first\r\nsecond");
    // The undo before this put the caret back at the end of " word", so the pasted line is added
    // there. What follows the CR LF is left out.
    Send(WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), u" wordfirst");

    // A read-only edit copies but neither cuts nor pastes.
    Send(EM_SETREADONLY, TRUE, 0);
    // Everything is selected, so a cut or a paste that did work would show in the text. The
    // clipboard must also keep both its lines, which proves that the refused cut did not copy
    // either.
    Send(EM_SETSEL, 0, -1);
    Send(WM_CUT, 0, 0);
    Send(WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(edit), u" wordfirst");
    EXPECT_EQ(ClipboardText(), u"first\r\nsecond");
    Send(WM_COPY, 0, 0);
    EXPECT_EQ(ClipboardText(), u" wordfirst");
}

TEST_F(EditControlTest, TypingPastTheLimitIsRefusedWithTheBeep)
{
    Send(EM_LIMITTEXT, 5, 0);
    host::sys::testing::ClearPlayedSounds();
    // Five of the seven characters fit; "f" and "g" are refused. Each refusal gives one beep and
    // one EN_MAXTEXT to the parent, hence the two counts of 2 below.
    for (char16_t c : std::u16string(u"abcdefg"))
        Send(WM_CHAR, c, 1);
    EXPECT_EQ(TextOf(edit), u"abcde");
    EXPECT_EQ(host::sys::testing::BeepCount(), 2u) << "one beep a refused character";
    size_t full = 0;
    for (const RecordedMessage& m : RecordedOf(WM_COMMAND, parent))
        full += HIWORD(m.wParam) == EN_MAXTEXT;
    EXPECT_EQ(full, 2u);
    // The program's own replacement is cut to the limit without a beep; its whole new text is not cut.
    Send(EM_SETSEL, 0, -1);
    // With the whole text selected all five places are free again, so "1234567" goes in as
    // "12345".
    Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"1234567"));
    EXPECT_EQ(TextOf(edit), u"12345");
    // The limit is still 5 here, yet setting the text puts in all eight characters: the limit
    // binds what is inserted and not what the program sets.
    SetText(u"12345678");
    EXPECT_EQ(TextOf(edit), u"12345678");
    EXPECT_EQ(host::sys::testing::BeepCount(), 2u);
}

// One paragraph of words, the longest reach a change can have: a character typed at its end
// is measured, laid out and drawn at the same cost whether the text is short or long.
TEST_F(EditControlTest, ACharacterTypedIntoALongTextCostsWhatItDoesInAShortOne)
{
    // Returns how many characters are measured for one key typed at the end of a text of at least
    // the given length. The phrase has 31 characters and no line break, so 1000 gives one
    // paragraph of 1023 characters and 30000 gives one of 30008.
    auto costOfOneKey = [&](std::size_t length) {
        std::u16string text;
        while (text.size() < length)
            text += u"and the earth was without form ";
        HWND memo = CreateWindowExW(0, u"EDIT", text.c_str(), WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, 10, 40,
                                    200, 100, parent, HMENU(47u), HINSTANCE(), nullptr);
        SetFocus(memo);
        // The caret goes to the end and the first layout and drawing are finished before the
        // counter is read. Otherwise the cost of the whole text would be counted as the cost of
        // the key.
        SendMessageW(memo, EM_SETSEL, text.size(), text.size());
        host::win::PumpUntilIdle();
        const std::size_t before = host::gdi::testing::MeasuredCharacters();
        SendMessageW(memo, WM_CHAR, u'x', 1);
        // The drawing that the key causes belongs to its cost, so it has to happen before the
        // counter is read again.
        host::win::PumpUntilIdle();
        const std::size_t cost = host::gdi::testing::MeasuredCharacters() - before;
        EXPECT_EQ(GetWindowTextLengthW(memo), static_cast<int>(text.size() + 1));
        DestroyWindow(memo);
        return cost;
    };
    const std::size_t shortCost = costOfOneKey(1000);
    const std::size_t longCost = costOfOneKey(30000);
    EXPECT_GT(shortCost, 0u);
    // The long text is about thirty times the short one, so measuring the whole paragraph at each
    // key would go far past this bound. The factor of two leaves room for last lines of different
    // lengths.
    EXPECT_LT(longCost, 2 * shortCost) << "short " << shortCost << ", long " << longCost;
}

TEST_F(EditControlTest, AMultiLineEditKeepsLineBreaks)
{
    HWND memo = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 40, 200, 100, parent,
                                HMENU(43u), HINSTANCE(), nullptr);
    SendMessageW(memo, WM_CHAR, u'a', 0);
    SendMessageW(memo, WM_CHAR, VK_RETURN, 0);
    SendMessageW(memo, WM_CHAR, u'b', 0);
    // The one return key put in two characters, so "a" is at 0, the break at 1 and 2, and "b" at
    // 3. HOME therefore gives 3, and LEFT from there steps over both characters to 1.
    EXPECT_EQ(TextOf(memo), u"a\r\nb");
    EXPECT_EQ(SendMessageW(memo, EM_GETLINECOUNT, 0, 0), 2);
    SendMessageW(memo, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(Selection(memo), std::make_pair(DWORD(3), DWORD(3))) << "home is the start of the caret's line";
    SendMessageW(memo, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(Selection(memo), std::make_pair(DWORD(1), DWORD(1))) << "a line break is one step";
    SendMessageW(edit, WM_CHAR, VK_RETURN, 0);
    EXPECT_EQ(TextOf(edit), u"") << "a single-line edit takes no line break";
}

// The black pixels inside the control, inside its border.
int BlackPixelsIn(HWND control)
{
    // Waiting painting has to reach the screen before its pixels are read.
    host::win::PumpUntilIdle();
    RECT r;
    GetWindowRect(control, &r);
    int black = 0;
    // One pixel is left out on each side, so that a black border is not counted. The mask below
    // drops the top byte and compares the three colour bytes alone.
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
        for (int x = r.left + 1; x < r.right - 1; ++x)
            black += (host::gdi::Screen().At(x, y) & 0xFFFFFFu) == 0 ? 1 : 0;
    return black;
}

TEST_F(EditControlTest, AMultiLineEditWrapsItsWordsAndScrollsThemWithItsBar)
{
    const std::u16string words =
        u"In the beginning God created the heaven and the earth. And the earth was without form, and void; and "
        u"darkness was upon the face of the deep.\r\nAnd the Spirit of God moved upon the face of the waters.";
    HWND box = CreateWindowExW(0, u"EDIT", words.c_str(), WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | WS_VSCROLL,
                               10, 40, 120, 40, parent, HMENU(44u), HINSTANCE(), nullptr);
    // The text has one line break and would be two lines unwrapped. More than four shows that the
    // width breaks it too.
    const LRESULT lines = SendMessageW(box, EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(lines, 4) << "two lines of text, wrapped at the box's width";
    EXPECT_EQ(TextOf(box).substr(0, 20), words.substr(0, 20)) << "the text stays as it was set";
    // The scroll bar is a child window of the box, which lets the test ask it for its place and
    // its scroll values directly.
    HWND bar = GetWindow(box, GW_CHILD);
    ASSERT_TRUE(IsWindow(bar));
    RECT barRect, boxRect;
    GetWindowRect(bar, &barRect);
    GetWindowRect(box, &boxRect);
    EXPECT_EQ(barRect.right, boxRect.right);
    EXPECT_EQ(barRect.bottom - barRect.top, boxRect.bottom - boxRect.top);

    struct Step {
        const char* what;
        std::function<void()> act;
        LRESULT first;
    };
    // The view stops when the last line reaches the bottom. With two lines showing, the greatest
    // first line is the number of lines less 2, since lines count from 0.
    const LRESULT last = SendMessageW(box, EM_GETLINECOUNT, 0, 0) - 2;  // two lines show
    // The steps run in order on one view: 0, 1, 2, back to 1, then the last place, the top and 1
    // again. A request to scroll by 100 stops at the end instead of failing. The page down moves
    // by one line where two show, so one line stays in sight.
    const Step steps[] = {
        {"the bar's arrow", [&] { SendMessageW(box, WM_VSCROLL, SB_LINEDOWN, 0); }, 1},
        {"a read-only box's down key", [&] { SendMessageW(box, WM_KEYDOWN, VK_DOWN, 0); }, 2},
        {"lines scrolled by the program", [&] { SendMessageW(box, EM_LINESCROLL, 0, -1); }, 1},
        {"no further than the last line", [&] { SendMessageW(box, EM_LINESCROLL, 0, 100); }, last},
        {"the bar's top", [&] { SendMessageW(box, WM_VSCROLL, SB_TOP, 0); }, 0},
        {"a page down", [&] { SendMessageW(box, WM_KEYDOWN, VK_NEXT, 0); }, 1},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0), step.first) << step.what;
    }
    SCROLLINFO info;
    // GetScrollInfo expects the structure's size to be filled in before the call.
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &info));
    EXPECT_EQ(info.nPos, 1) << "the bar follows the view";
    // The range holds line numbers from 0, so its end is one less than the number of lines.
    EXPECT_EQ(info.nMax, lines - 1);
}

TEST_F(EditControlTest, AReadOnlyBoxShowsNoCaretAndASidewaysScrollingOneDoesNotWrap)
{
    HWND box = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, 10, 40, 120, 40,
                               parent, HMENU(44u), HINSTANCE(), nullptr);
    SetFocus(box);
    // The box is empty, so a black pixel inside it could come from nothing but a caret.
    EXPECT_EQ(BlackPixelsIn(box), 0) << "no caret in a read-only box";
    // The focus stays in the box throughout: the caret has to appear through the change of mode,
    // without another SetFocus.
    SendMessageW(box, EM_SETREADONLY, FALSE, 0);
    EXPECT_GT(BlackPixelsIn(box), 0) << "the caret of an edit that takes typing";

    HWND wide = CreateWindowExW(0, u"EDIT", u"a line far too long for a box of sixty pixels",
                                WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL, 10, 100, 60, 40, parent,
                                HMENU(45u), HINSTANCE(), nullptr);
    // ES_AUTOHSCROLL turns off breaking at the width, and the text has no line break of its own,
    // so it stays one line however narrow the box is.
    EXPECT_EQ(SendMessageW(wide, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(EditControlTest, UpAndDownMoveTheCaretAcrossWrappedLines)
{
    HWND memo = CreateWindowExW(0, u"EDIT", u"one two three four five six seven eight",
                                WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 40, 80, 60, parent, HMENU(46u), HINSTANCE(), nullptr);
    // Two steps down need at least three lines; with fewer, the second step would have nowhere to
    // go.
    ASSERT_GT(SendMessageW(memo, EM_GETLINECOUNT, 0, 0), 2);
    SendMessageW(memo, EM_SETSEL, 0, 0);
    SendMessageW(memo, WM_KEYDOWN, VK_DOWN, 0);
    // The offset itself depends on the font's widths, so it is kept for comparison and not written
    // out as a number.
    const DWORD second = Selection(memo).first;
    EXPECT_GT(second, 0u) << "down goes to the next line";
    SendMessageW(memo, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_GT(Selection(memo).first, second);
    SendMessageW(memo, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(Selection(memo).first, second) << "up comes back to the same place";
}

}  // namespace

// A box whose text is set and set again (a page filled, then told what was done) measures
// nothing until its lines are asked for or drawn; its scroll bar then answers and draws
// what a box laid out at once shows.
TEST_F(EditControlTest, ATextSetIsLaidOutOnlyOnceItsLinesAreAskedForOrDrawn)
{
    const std::u16string words =
        u"In the beginning God created the heaven and the earth. And the earth was without form, and void; and "
        u"darkness was upon the face of the deep. And the Spirit of God moved upon the face of the waters.";
    auto makeBox = [&](int left) {
        return CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | WS_VSCROLL, left, 40,
                               100, 60, parent, HMENU(48u), HINSTANCE(), nullptr);
    };
    // Both boxes have the same size and the same top, which makes their line counts equal and lets
    // their pictures be compared pixel by pixel.
    HWND asked = makeBox(0);
    HWND waiting = makeBox(120);
    host::win::PumpUntilIdle();
    SetWindowTextW(asked, words.c_str());
    // Asking for the count lays out the first box and gives the number the second must reach. It
    // comes before the counter is read, so what is measured after that belongs to the second box.
    const LRESULT lines = SendMessageW(asked, EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(lines, 4);
    const std::size_t before = host::gdi::testing::MeasuredCharacters();
    SetWindowTextW(waiting, u"Thank you.");
    SetWindowTextW(waiting, words.c_str());
    EXPECT_EQ(host::gdi::testing::MeasuredCharacters(), before) << "nothing measured while nothing asks";
    EXPECT_EQ(SendMessageW(waiting, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

    SCROLLINFO info;
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    // Reading the bar is what makes the waiting box lay out its text, as the range depends on the
    // number of lines.
    ASSERT_TRUE(GetScrollInfo(GetWindow(waiting, GW_CHILD), SB_CTL, &info));
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, lines - 1) << "the bar's range is the lines the text gives, once the bar is read";
    EXPECT_EQ(info.nPos, 0);
    EXPECT_GT(info.nPage, 0u);
    const std::size_t measured = host::gdi::testing::MeasuredCharacters() - before;
    EXPECT_GE(measured, words.size());
    EXPECT_EQ(SendMessageW(waiting, EM_GETLINECOUNT, 0, 0), lines);
    // The line count is answered from the layout that the bar's reading made, so the counter does
    // not move again.
    EXPECT_EQ(host::gdi::testing::MeasuredCharacters() - before, measured) << "laid out once";

    // Drawn without being asked: the same picture as the box laid out at once, thumb and all.
    SetWindowTextW(waiting, u"Thank you.");
    SetWindowTextW(waiting, words.c_str());
    // Neither box has been drawn since its text was set. This draws both, and the second has not
    // been asked for its lines since its last change.
    host::win::PumpUntilIdle();
    RECT a, b;
    GetWindowRect(asked, &a);
    GetWindowRect(waiting, &b);
    int differing = 0;
    // Each pixel is compared at the same distance from its own box's left edge; the rows are
    // shared because the tops are equal.
    for (int y = a.top; y < a.bottom; ++y)
        for (int x = 0; x < a.right - a.left; ++x)
            differing += host::gdi::Screen().At(a.left + x, y) != host::gdi::Screen().At(b.left + x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
    // Two blank boxes would be equal as well, so the picture must also hold something.
    EXPECT_GT(BlackPixelsIn(waiting), 0) << "the text and the thumb's frame are drawn";
}
