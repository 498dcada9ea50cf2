// The field, control and clipboard calls over the standard controls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FieldShims.h"
#include "PAL/system/ClipboardShims.h"
#include "PAL/system/MemBlock.h"
#include "host/sys/Clipboard.h"
#include "host/sys/Clock.h"
#include "host/sys/LocalMemory.h"
#include "host/win/MessageLoop.h"
#include "host/win/WinUser.h"

namespace {

// Runs the field, combo box, scroll bar, slider, check box and clipboard calls against standard
// controls and compares their results with what the controls and the clipboard then hold. SetUp
// builds one popup form with four children for each test, so control state starts afresh, and the
// tests reach the children by handle or, for focus, by id. The clipboard is not reset here, so the
// clipboard test first stores the text it goes on to append to.
class ShimsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::win::ResetWindowManager();
        host::sys::UseFakeClock(1000);
        form = CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, HWND(), HMENU(), HINSTANCE(), nullptr);
        field = Child(u"EDIT", 20, 0);
        combo = Child(u"COMBOBOX", 21, CBS_DROPDOWN);
        bar = Child(u"SCROLLBAR", 22, SBS_VERT);
        slider = Child(u"msctls_trackbar32", 23, 0);
    }
    void TearDown() override
    {
        host::win::ResetWindowManager();
        host::sys::UseRealClock();
    }

    // Needs the form to exist already, as it is the parent. The id doubles as the child's menu
    // handle, which is how Windows stores a child's id, and it also sets the row: id 20 is at y
    // 10, id 21 at 40, id 23 at 100, so the 20-high boxes don't overlap.
    HWND Child(const char16_t* cls, UINT id, DWORD style)
    {
        return CreateWindowExW(0, cls, u"", WS_CHILD | WS_VISIBLE | style, 10, 10 + 30 * static_cast<int>(id - 20), 100, 20,
                               form, HMENU(id), HINSTANCE(), nullptr);
    }

    // The copy is a block the caller must free, and it is null for an empty text; building a
    // std::string from null is undefined, hence the "" in its place.
    std::string Text(HWND window)
    {
        char* copy = FldGetTextCopy(window);
        std::string text = copy ? copy : "";
        MemBlockFree(copy);
        return text;
    }

    HWND form, field, combo, bar, slider;
};

TEST_F(ShimsTest, ClipboardTextGetsCrLfAndAppends)
{
    struct Case {
        const char* text;
        const char16_t* stored;
    } cases[] = {
        {"a\nb", u"a\r\nb"},
        {"a\r\nb", u"a\r\nb"},  // the LF after a CR is copied once, no CR is added
        {"\n\n", u"\r\n\r\n"},
        {"", u""},
    };
    for (const Case& c : cases) {
        // A length of 0 stores the text up to its 0 byte, unlike FldInsert, where 0 inserts
        // nothing.
        EXPECT_NE(ClipboardAddItem(kClipboardTextFormat, c.text, 0), FALSE) << c.text;
        EXPECT_EQ(ClipboardGetText(), c.stored) << c.text;
    }
    ClipboardAddItem(kClipboardTextFormat, "ab", 2);
    EXPECT_EQ(ClipboardAppendItem(kClipboardTextFormat, "x", 1), 0);
    EXPECT_EQ(ClipboardGetText(), u"abx");
    EXPECT_EQ(ClipboardAppendItem(1, "y", 1), 3074) << "text only";
    EXPECT_EQ(ClipboardGetText(), u"abx");

    // Someone else holds the clipboard open: add reports 0 (its closing BOOL), append 3074.
    ASSERT_TRUE(OpenClipboard(HWND()));
    EXPECT_EQ(ClipboardAddItem(kClipboardTextFormat, "z", 1), FALSE);
    EXPECT_EQ(ClipboardAppendItem(kClipboardTextFormat, "z", 1), 3074);
    CloseClipboard();
    EXPECT_EQ(ClipboardGetText(), u"abx");

    // Memory runs out for the grown text: 258, and the clipboard keeps what it had.
    host::sys::testing::FailLocalAllocation(1);
    EXPECT_EQ(ClipboardAppendItem(kClipboardTextFormat, "y", 1), 258);
    EXPECT_EQ(ClipboardGetText(), u"abx");
    EXPECT_EQ(ClipboardAppendItem(kClipboardTextFormat, "y", 1), 0) << "only the armed allocation fails";
    EXPECT_EQ(ClipboardGetText(), u"abxy");
}

TEST_F(ShimsTest, FieldTextsSelectionAndInsertion)
{
    FldSetText(field, "Psalm");
    EXPECT_EQ(Text(field), "Psalm");
    FldSetInsPtPosition(field, 99);
    u32 start = 0, end = 0;
    FldGetSelection(field, &start, &end);
    EXPECT_EQ(start, 5u) << "beyond the text is its end";
    EXPECT_EQ(end, 5u);
    EXPECT_TRUE(FldInsert(field, "s 23", 4));
    EXPECT_EQ(Text(field), "Psalms 23");
    EXPECT_FALSE(FldInsert(field, "x", 0));
    // Selects "Psalms", characters 0 to 5, as the end is exclusive; the cut leaves " 23" and the
    // caret at 0.
    FldSetSelection(field, 0, 6);
    FldCut(field);
    EXPECT_EQ(Text(field), " 23");
    FldPaste(field);
    // Takes back only the paste, so the text is again what the cut left.
    FldUndo(field);
    EXPECT_EQ(Text(field), " 23");

    char copy[5];
    // With no zeros in the buffer beforehand, the comparison holds only if FldCopyText writes the
    // 0 byte itself. The 4 counts characters without it, so the buffer needs 5 bytes.
    std::memset(copy, 'z', sizeof copy);
    FldSetText(field, "Proverbs");
    FldCopyText(field, copy, 4);
    EXPECT_STREQ(copy, "Prov");
    FldSetText(field, nullptr);
    EXPECT_EQ(FldGetTextCopy(field), nullptr) << "an empty text gives no block";
}

TEST_F(ShimsTest, ReadOnlyIsTheEditableAttribute)
{
    // The two bits set beforehand must survive: the call changes just the editable bit in the
    // caller's value.
    u16 attr = 0x8001;
    FldGetAttributes(field, &attr);
    EXPECT_EQ(attr, 0x8001 | kFieldEditable);
    u16 readOnly = 0;
    FldSetAttributes(field, &readOnly);
    FldGetAttributes(field, &attr);
    EXPECT_EQ(attr, 0x8001);
    EXPECT_FALSE(FldInsert(field, "x", 1));
    // A combo box answers for its edit part.
    FldSetAttributes(combo, &readOnly);
    FldGetAttributes(combo, &attr);
    EXPECT_EQ(attr & kFieldEditable, 0);
}

TEST_F(ShimsTest, KeyEventsGoToTheFieldUnlessItTypesThemItself)
{
    FldSetText(field, "abc");
    FldSetInsPtPosition(field, 3);
    auto key = [](u16 chr) {
        PalEvent e;
        e.eType = keyDownEvent;
        e.data.keyDown.chr = chr;
        e.data.keyDown.repeatCount = 1;
        return e;
    };
    struct Case {
        u16 chr;
        const char* text;
        u32 caret;
    } cases[] = {
        {'A', "abc", 3},        // typed by the field from its character message: nothing sent
        {190, "abc", 3},
        {VK_LEFT, "abc", 2},    // sent as WM_KEYDOWN
        {VK_BACK, "ac", 1},     // sent as WM_CHAR
        {VK_DELETE, "a", 1},    // 46 is Delete as a virtual key, not '.' (190)
    };
    // The cases share one field and depend on their order: Left moves the caret from 3 to 2,
    // Backspace then removes "b" and leaves it at 1, and Delete removes the "c" after it. The call
    // returns true even for keys it sends nothing for.
    for (const Case& c : cases) {
        PalEvent e = key(c.chr);
        EXPECT_TRUE(FldHandleEvent(field, &e)) << c.chr;
        EXPECT_EQ(Text(field), c.text) << c.chr;
        u32 start = 0;
        FldGetSelection(field, &start, nullptr);
        EXPECT_EQ(start, c.caret) << c.chr;
    }
    PalEvent pen;
    pen.eType = penDownEvent;
    EXPECT_FALSE(FldHandleEvent(field, &pen));
}

TEST_F(ShimsTest, TheFocusOfAComboBoxEditIsTheComboBoxs)
{
    // Focus is set and read by control id, not by position in the form.
    FrmSetFocus(form, 21);
    EXPECT_EQ(FrmGetFocus(form), 21);
    FrmSetFocus(form, 20);
    EXPECT_EQ(FrmGetFocus(form), 20);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"one"));
    EXPECT_EQ(LstGetNumberOfItems(combo), 1);
}

TEST_F(ShimsTest, ScrollBarsSlidersAndCheckBoxes)
{
    // The arguments are value 50, minimum 0, maximum 40 and page 10. A scroll bar's highest
    // position is nMax − nPage + 1, so nMax has to be 50 + 10 − 1 = 59 for position 50 to be kept.
    SclSetScrollBar(bar, 50, 0, 40, 10);
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(bar, SB_CTL, &si);
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 59) << "value beyond max: value + page − 1";
    EXPECT_EQ(si.nPage, 10u);
    EXPECT_EQ(si.nPos, 50);
    EXPECT_TRUE(IsWindowVisible(bar));
    SclSetScrollBar(bar, 0, 0, 40, 0);
    EXPECT_FALSE(IsWindowVisible(bar)) << "no page: hidden";
    SclSetScrollBar(bar, 0, 5, 5, 3);
    EXPECT_FALSE(IsWindowVisible(bar)) << "no range: hidden";

    // Gives the bar a usable range again after the two hiding calls; otherwise position 33 would
    // lie outside it.
    SclSetScrollBar(bar, 0, 0, 100, 10);
    PalEvent repeat;
    repeat.eType = sclRepeatEvent;
    repeat.data.sclRepeat.newValue = 33;
    EXPECT_TRUE(SclHandleEvent(bar, &repeat));
    EXPECT_EQ(SendMessageW(bar, SBM_GETPOS, 0, 0), 33);
    repeat.eType = penUpEvent;
    EXPECT_FALSE(SclHandleEvent(bar, &repeat));

    // The value 25 lies above the maximum, so the slider stops at 20. The null argument shows that
    // a value can be left out.
    u16 min = 10, max = 20, value = 25;
    CtlSetSliderValues(slider, &min, &max, nullptr, &value);
    EXPECT_EQ(SendMessageW(slider, TBM_GETRANGEMIN, 0, 0), 10);
    EXPECT_EQ(SendMessageW(slider, TBM_GETRANGEMAX, 0, 0), 20);
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 20);

    HWND check = CreateWindowExW(0, u"BUTTON", u"", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 10, 10, form, HMENU(30u),
                                 HINSTANCE(), nullptr);
    CtlSetValue(check, 1);
    EXPECT_EQ(CtlGetValue(check), 1);
    // The event is still the penUpEvent set above, which the check box does not handle either.
    EXPECT_FALSE(CtlHandleEvent(check, &repeat));
}

}  // namespace
