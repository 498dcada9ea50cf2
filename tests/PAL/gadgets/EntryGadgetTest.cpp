// The entry line on a form's combo box and bar: the packed history's insert, drop and
// parse cases as byte tables, the held current entry and the drop-down rows it shifts,
// picks turned into text and events, the clear button and the line's placement.
#include "GadgetTestSupport.h"
#include "PenGadgetForms.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PAL/ApplicationLib/FieldShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/gadgets/EntryGadget.h"
#include "PAL/system/MemBlock.h"
#include "PAL/system/NarrowText.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/win/WinUser.h"
#include "host/win/controls/ComboBox.h"

namespace {

using namespace gadget_test;
using Buffer = std::array<u8, kEntryHistorySize>;

// Entries given as their packed bytes without the NUL (key bytes, then text).
Buffer Packed(const std::vector<std::string>& entries)
{
    // 0xFF marks the unused tail, so two packed buffers can be compared whole. The entries with
    // their NULs have to fit in kEntryHistorySize, because nothing here stops a longer list.
    Buffer b;
    b.fill(0xFF);
    std::size_t at = 0;
    for (const std::string& e : entries) {
        // Sizes come from the string and not from strlen, since key bytes may themselves be 0.
        std::memcpy(b.data() + at, e.data(), e.size());
        b[at + e.size()] = 0;
        at += e.size() + 1;
    }
    return b;
}

// packedSize counts the NUL: Text('a', 25) gives 24 letters, which take 25 bytes in the history.
// It must be at least 1, or the unsigned subtraction wraps.
std::string Text(char letter, std::size_t packedSize) { return std::string(packedSize - 1, letter); }

// There is no SetUp here: each test calls Open itself, because the key length is fixed when the
// gadget is constructed.
class EntryGadgetTest : public GadgetTest {
protected:
    // The gadget is constructed on the form before the form's window is created and opened. The
    // combo box can be looked up only after that, as GetDlgItem needs the window.
    void Open(u16 keyLength)
    {
        form = std::make_unique<CTestForm>(IDD_ENTRY_FORM);
        entry = std::make_unique<CEntryGadget>(form.get(), IDC_ENTRY_BAR, IDC_ENTRY_COMBO, 0, keyLength);
        form->Create();
        form->DispatchOpen();
        PumpApp();
        combo = GetDlgItem(form->m_hWnd, IDC_ENTRY_COMBO);
    }
    // The form is closed while the gadget still exists, and the gadget goes before the form whose
    // pointer it was given. The check covers a test that ends without having called Open.
    void TearDown() override
    {
        if (form)
            form->DispatchClose();
        entry.reset();
        form.reset();
        GadgetTest::TearDown();
    }
    // Reads through ItemCount and Item, so a held current entry shows up here in front, while
    // History() leaves it out.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (u32 i = 0; i < entry->ItemCount(); ++i)
            texts.emplace_back(entry->Item(i).text);
        return texts;
    }
    // The buffer is not initialized: tests compare it whole and so rely on GetHistory writing all
    // of its bytes.
    Buffer History() const
    {
        Buffer b;
        entry->GetHistory(b.data());
        return b;
    }
    // Hands the form the notification the combo box would send, without any pen input. The source
    // is the combo box's id, not the bar's; the selection matters for comboSelectionMade and keeps
    // its default elsewhere.
    bool Notify(u16 subCode, i16 selection = 0)
    {
        PalEvent e;
        e.eType = gadgetNotifyEvent;
        e.data.gadgetNotify.sourceID = IDC_ENTRY_COMBO;
        e.data.gadgetNotify.subCode = subCode;
        e.data.gadgetNotify.selection = selection;
        return form->DispatchEvent(&e);
    }
    // Asks the control itself for its rows, so it shows what the gadget filled in and not what the
    // gadget would list. CB_GETLBTEXT takes no buffer size, so a row with its terminator must fit
    // in 64 characters.
    std::vector<std::string> DropDownRows() const
    {
        std::vector<std::string> rows;
        const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char16_t row[64] = {};
            SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(row));
            rows.push_back(NarrowText(row));
        }
        return rows;
    }
    // The copy belongs to the caller and is freed here. A null copy is read as an empty line, so
    // tests can compare with "".
    std::string LineText() const
    {
        char* text = FldGetTextCopy(combo);
        std::string s = text ? text : "";
        MemBlockFree(text);
        return s;
    }

    std::unique_ptr<CTestForm> form;
    // Declared after the form, so that it is destroyed first even where TearDown did not reset it.
    std::unique_ptr<CEntryGadget> entry;
    // Set by Open; it has no value before that.
    HWND combo;
};

TEST_F(EntryGadgetTest, AddingAnEntryMovesAnEqualOneOrDropsTheOldestToMakeRoom)
{
    Open(0);
    // Four entries of 25 packed bytes take 100 of the 128, which the size cases below build on.
    // Adding 28 would reach 128 exactly and drops the last one, leaving 103; adding 27 makes 127
    // and keeps all five.
    const std::string a25 = Text('a', 25), b25 = Text('b', 25), c25 = Text('c', 25), d25 = Text('d', 25);
    struct Case {
        const char* what;
        std::vector<std::string> before;
        std::string added;
        bool result;
        std::vector<std::string> after;
    } cases[] = {
        {"into an empty history", {}, "alpha", true, {"alpha"}},
        {"an entry equal to the third moves to the front", {"a", "bb", "ccc", "dd"}, "ccc", true,
         {"ccc", "a", "bb", "dd"}},
        {"equal to the first: nothing moves", {"a", "bb"}, "a", true, {"a", "bb"}},
        {"40 bytes into 100: the last entry goes", {a25, b25, c25, d25}, Text('n', 40), true,
         {Text('n', 40), a25, b25, c25}},
        {"28 bytes into 100: the entries would end on the last byte, so the last one goes",
         {a25, b25, c25, d25}, Text('n', 28), true, {Text('n', 28), a25, b25, c25}},
        {"27 bytes into 100 fit with the last byte free", {a25, b25, c25, d25}, Text('n', 27), true,
         {Text('n', 27), a25, b25, c25, d25}},
        {"a whole buffer's entry replaces everything", {"a", "bb"}, Text('w', 128), true, {Text('w', 128)}},
        {"an empty text is refused", {"a"}, "", false, {"a"}},
        {"an entry larger than the buffer is refused", {"a"}, Text('x', 129), false, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case loads its own starting history, so the cases do not depend on their order.
        const Buffer before = Packed(c.before);
        entry->SetHistory(before.data());
        // The case is const and its data() would give a const pointer, so the item points into a
        // copy.
        std::string added = c.added;
        HistoryItem item{added.data(), nullptr, 0};
        EXPECT_EQ(entry->AddToHistory(&item), c.result);
        EXPECT_EQ(Texts(), c.after);
        const Buffer after = History();
        EXPECT_EQ(after, Packed(c.after)) << "0xFF after the last entry";
        // A packed size of 128 puts the entry's NUL in byte 127, so the 127-letter text is left
        // out of this check. The refused 128-letter text is left out with it; the whole-buffer
        // comparison above covers both.
        if (c.added.size() < 127) {
            EXPECT_EQ(after[127], 0xFF);
        }
    }
}

TEST_F(EntryGadgetTest, TheListEndsAtAnEntryThatIsEmptyUnkeyedOrCutOff)
{
    Open(4);
    // The lengths are spelled out because a key may hold 0 bytes: without the 4, keyB would come
    // out as an empty string.
    const std::string keyA("\x01\x02\x03\x04", 4), keyB("\x00\x00\x00\x07", 4), keyNone("\xFF\xFF\xFF\xFF", 4);
    struct Case {
        const char* what;
        Buffer buffer;
        std::vector<std::string> texts;
    } cases[] = {
        {"all 0xFF", Packed({}), {}},
        {"keyed entries", Packed({keyA + "love", keyB + "grace"}), {"love", "grace"}},
        {"a key of 0xFF bytes ends the list", Packed({keyA + "love", keyNone + "hidden", keyB + "grace"}), {"love"}},
        {"an empty text ends the list", Packed({keyA + "", keyB + "grace"}), {}},
        {"an entry without its NUL in the buffer", [] {
             // Key, "love" and NUL take 4 + 4 + 1 = 9 bytes, so byte 9 starts a second entry.
             // Filling from there to the end gives it a key that is not 0xFF and a text with no
             // NUL, and the list must stop after "love".
             Buffer b = Packed({"\x01\x02\x03\x04" "love"});
             std::memset(b.data() + 9, 'x', b.size() - 9);
             return b;
         }(), {"love"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        entry->SetHistory(c.buffer.data());
        EXPECT_EQ(Texts(), c.texts);
    }

    // A key shorter than four bytes is padded, not read past its end.
    const u8 shortKey[2] = {9, 8};
    // Two bytes are given to a gadget opened with four-byte keys.
    entry->SetKey(shortKey, 2);
    ASSERT_NE(entry->GetKey(), nullptr);
    EXPECT_EQ(std::memcmp(entry->GetKey(), "\x09\x08\x00\x00", 4), 0);
    // The block has the key length passed to Open, not the length passed to SetKey.
    EXPECT_EQ(MemBlockSize(entry->GetKey()), 4u);
}

TEST_F(EntryGadgetTest, AHeldEntryLeadsTheDropDownAndShiftsTheHistoryPicks)
{
    Open(0);
    const Buffer stored = Packed({"faith", "hope", "love"});
    entry->SetHistory(stored.data());
    std::string now = "grace";
    HistoryItem current{now.data(), nullptr, 0};
    // From here the item list and the drop-down have one entry more than the stored history, so a
    // row number is the history index plus one.
    ASSERT_TRUE(entry->SetCurrentEntry(&current));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"grace", "faith", "hope", "love"}));
    EXPECT_EQ(History(), stored) << "the held entry is not part of the stored history";
    ASSERT_NE(entry->GetCurrentEntry(), nullptr);
    EXPECT_STREQ(entry->GetCurrentEntry()->text, "grace");

    EXPECT_TRUE(Notify(comboDroppedDown));
    EXPECT_EQ(DropDownRows(), (std::vector<std::string>{"grace", "faith", "hope", "love"}));
    // TakeEvents empties the whole queue, so events left by the earlier steps cannot be counted
    // with the picks.
    TakeEvents(entryChangedEvent);
    // Row 0 is the held entry. It posts its own event type, which has no history index to give.
    EXPECT_TRUE(Notify(comboSelectionMade, 0));
    EXPECT_EQ(TakeEvents(entryCurrentPickEvent).size(), 1u);
    EXPECT_TRUE(Notify(comboSelectionMade, 2));
    const std::vector<PalEvent> picks = TakeEvents(entryHistoryPickEvent);
    ASSERT_EQ(picks.size(), 1u);
    // The owner sees the bar's id, although the notification came from the combo box.
    EXPECT_EQ(DataWord(picks[0], 0), IDC_ENTRY_BAR);
    EXPECT_EQ(static_cast<i16>(DataWord(picks[0], 1)), 1) << "row 2 is history entry 1";
    // The notification still counts as handled, but no pick is posted for it.
    EXPECT_TRUE(Notify(comboSelectionMade, -1)) << "no selection";
    EXPECT_TRUE(TakeEvents(entryHistoryPickEvent).empty());

    // The pick puts that entry's text on the line and tells the owner.
    PalEvent pick = picks[0];
    // TakeEvents took the posted pick off the queue, so the test dispatches its copy by hand.
    // History index 1 is "hope".
    EXPECT_TRUE(form->DispatchEvent(&pick));
    EXPECT_EQ(LineText(), "hope");
    EXPECT_EQ(TakeEvents(entryChangedEvent).size(), 1u);
    EXPECT_TRUE(Notify(comboClosedUp));
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);

    // Adding to the history keeps the held entry in front; releasing it gives the bytes back.
    std::string added = "peace";
    HistoryItem item{added.data(), nullptr, 0};
    ASSERT_TRUE(entry->AddToHistory(&item));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"grace", "peace", "faith", "hope", "love"}));
    // The new entry goes to the front of the stored history, but behind the held one in the list
    // above.
    EXPECT_EQ(History(), Packed({"peace", "faith", "hope", "love"}));
    const Buffer replaced = Packed({"joy"});
    entry->SetHistory(replaced.data());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"grace", "joy"})) << "a new history keeps the held entry";
    // Passing null releases the held entry, and the result is then false, as no entry is held any
    // more.
    EXPECT_FALSE(entry->SetCurrentEntry(nullptr));
    EXPECT_EQ(entry->GetCurrentEntry(), nullptr);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"joy"}));
    EXPECT_EQ(History(), replaced);
}

// The pen on the combo box: its button drops the history down, a row picked puts that
// entry on the line; a drop-down closed without a pick leaves the line as it was.
TEST_F(EntryGadgetTest, APickFromTheDroppedDownHistoryPutsItOnTheLine)
{
    Open(0);
    const Buffer stored = Packed({"faith", "hope", "love"});
    entry->SetHistory(stored.data());
    entry->SetText("mercy");
    int changes = 0;
    // The hook just counts changes; it returns false for every event.
    form->takeHandle = [&](PalEvent* e) {
        changes += e->eType == entryChangedEvent;
        return false;
    };
    // Whatever SetText queued is run through before the counter is zeroed, so the count starts
    // with the pick.
    PumpApp();
    changes = 0;
    // Taps go in as host input in screen coordinates and pass through the real windows, unlike
    // Notify, which starts at the form.
    auto tap = [](int x, int y) {
        host::display::PushInput({host::display::InputKind::PenDown, x, y, 0});
        host::display::PushInput({host::display::InputKind::PenUp, x, y, 0});
        PumpApp();
    };
    RECT box;
    GetWindowRect(combo, &box);
    // Four pixels in from the right edge, at half height, hits the drop-down button.
    tap(box.right - 4, (box.top + box.bottom) / 2);
    // The list is a popup just below the box.
    HWND list = WindowFromPoint(POINT{box.left + 5, box.bottom + 3});
    char16_t className[16] = {};
    GetClassNameW(list, className, 16);
    // Makes sure the point found the list and not another window, since the row positions below
    // are measured from this window.
    ASSERT_EQ(std::u16string(className), u"LISTBOX");
    ASSERT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(DropDownRows(), (std::vector<std::string>{"faith", "hope", "love"}));
    RECT rows;
    GetWindowRect(list, &rows);
    const int rowHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GE(rows.bottom - rows.top, 3 * rowHeight) << "the list has room for the rows it was given";
    // Aims at the middle of the third row: one pixel in, two full rows down, then half a row. With
    // rows of 12 pixels that is 1 + 24 + 6 = 31 below the top. The height check above keeps this
    // point inside the list.
    tap(rows.left + 10, rows.top + 1 + 2 * rowHeight + rowHeight / 2);
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(LineText(), "love");
    // A lower bound, because the number of change events one pick causes is not fixed here.
    EXPECT_GE(changes, 1);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0) << "the rows go when the list closes";

    entry->SetText("grace");
    PumpApp();
    tap(box.right - 4, (box.top + box.bottom) / 2);
    ASSERT_TRUE(IsWindowVisible(list));
    tap(box.left + 5, box.bottom + 150);  // outside the list: closed, nothing picked
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(LineText(), "grace") << "emptying the list keeps the line's text";
}

// The held row stands for a command (the concordance's "edit..."): picked with the pen, it
// tells the owner and leaves on the line what was typed there, not the row's label.
TEST_F(EntryGadgetTest, PickingTheHeldRowKeepsTheLinesText)
{
    Open(0);
    const Buffer stored = Packed({"faith"});
    entry->SetHistory(stored.data());
    // The item points into this string, so it stays in scope for the whole test.
    std::string label = "edit...";
    HistoryItem held{label.data(), nullptr, 0};
    ASSERT_TRUE(entry->SetCurrentEntry(&held));
    int picks = 0;
    form->takeHandle = [&](PalEvent* e) {
        picks += e->eType == entryCurrentPickEvent;
        return false;
    };
    RECT box;
    GetWindowRect(combo, &box);
    auto tap = [](int x, int y) {
        host::display::PushInput({host::display::InputKind::PenDown, x, y, 0});
        host::display::PushInput({host::display::InputKind::PenUp, x, y, 0});
        PumpApp();
    };
    // The empty text matters too: a line with nothing typed must stay empty and not take the
    // label.
    for (const char* typed : {"love", ""}) {
        SCOPED_TRACE(typed);
        entry->SetText(typed);
        PumpApp();
        // Zeroed once the text change has been pumped through, so the one pick counted below
        // belongs to this round's tap.
        picks = 0;
        tap(box.right - 4, (box.top + box.bottom) / 2);
        HWND list = WindowFromPoint(POINT{box.left + 5, box.bottom + 3});
        ASSERT_TRUE(IsWindowVisible(list));
        RECT rows;
        GetWindowRect(list, &rows);
        const int rowHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        // The middle of the first row, which is the held entry; "faith" is the row below it.
        tap(rows.left + 10, rows.top + 1 + rowHeight / 2);
        EXPECT_FALSE(IsWindowVisible(list));
        EXPECT_EQ(picks, 1);
        EXPECT_EQ(LineText(), typed);
    }
}

TEST_F(EntryGadgetTest, TheAllowListChoosesTheRowsAndThePicks)
{
    Open(2);
    // Two-byte keys whose second byte is 0, hence the explicit lengths. The first and third
    // entries share a key.
    const Buffer stored = Packed({std::string("\x01\x00", 2) + "one", std::string("\x02\x00", 2) + "two",
                                  std::string("\x01\x00", 2) + "three"});
    entry->SetHistory(stored.data());
    struct Case {
        const char* what;
        std::vector<std::string> keys;  // null block when empty and `none` is false
        bool none;
        std::vector<std::string> rows;
    } cases[] = {
        {"no list: every entry", {}, false, {"one", "two", "three"}},
        {"key 1", {std::string("\x01\x00", 2)}, false, {"one", "three"}},
        {"a list of no keys allows nothing", {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null block and a block of no keys mean opposite things: null lets every entry through,
        // an empty block none. The last case therefore needs MemBlockNew(0) to return a block that
        // is not null.
        void* block = nullptr;
        if (!c.keys.empty() || c.none) {
            // Two bytes for each key and no more: SetAllowList is passed no count, so the block's
            // own size has to tell how many keys it holds.
            block = MemBlockNew(static_cast<u32>(2 * c.keys.size()));
            for (std::size_t i = 0; i < c.keys.size(); ++i)
                std::memcpy(static_cast<u8*>(block) + 2 * i, c.keys[i].data(), 2);
        }
        entry->SetAllowList(block);
        // Freed before the list drops down, so the rows must come out right without the caller's
        // block.
        MemBlockFree(block);
        // The rows are filled when the list drops down and cleared when it closes, so each case
        // opens it anew under its own allow list.
        Notify(comboDroppedDown);
        EXPECT_EQ(DropDownRows(), c.rows);
        Notify(comboClosedUp);
    }
    const u8 one[2] = {1, 0};
    void* block = MemBlockNew(2);
    std::memcpy(block, one, 2);
    entry->SetAllowList(block);
    MemBlockFree(block);
    // The index counts the allowed entries, not the stored ones: with key 1 allowed, index 1 is
    // "three", while in the whole history it would be "two".
    PalEvent pick = MakeEntryNoticeEvent(entryHistoryPickEvent, {IDC_ENTRY_BAR, 1});  // the second row
    EXPECT_TRUE(entry->HandleEvent(&pick));
    EXPECT_EQ(LineText(), "three") << "the second allowed entry";
    ASSERT_NE(entry->GetKey(), nullptr);
    // The pick also leaves the gadget with the picked entry's key, here 1, 0.
    EXPECT_EQ(entry->GetKey()[0], 1);
}

TEST_F(EntryGadgetTest, KeysReachingTheFormAreOfferedToTheLine)
{
    Open(0);
    entry->SetText("mercy");
    // The line needs the focus, because the last two cases describe what the codes do while it has
    // it.
    FrmSetFocus(form->m_hWnd, IDC_ENTRY_COMBO);
    PumpApp();
    TakeEvents(entryChangedEvent);
    struct Case {
        const char* what;
        u16 chr;
        bool changed;
        const char* text;
    } cases[] = {
        {"a letter is left to the line's own typing", 'A', true, "mercy"},
        {"backspace is sent to the line as a character", 8, true, "merc"},
        {"the swallowed codes do nothing while the line has the focus", 11, false, "merc"},
        {"and 31", 31, false, "merc"},
    };
    // The cases share one line and run in order: the backspace shortens "mercy" to "merc", and the
    // later cases expect that text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PalEvent key;
        key.eType = keyDownEvent;
        key.data.keyDown.chr = c.chr;
        key.data.keyDown.repeatCount = 1;
        // Only the preview is called. That is why the letter announces a change but is not on the
        // line yet: inserting it is left to the control.
        EXPECT_TRUE(entry->PreviewEvent(&key));
        EXPECT_EQ(TakeEvents(entryChangedEvent).size(), c.changed ? 1u : 0u);
        EXPECT_EQ(LineText(), c.text);
    }
}

TEST_F(EntryGadgetTest, SetTextLeavesTheLineAloneWhenItShowsTheTextAlready)
{
    Open(0);
    entry->SetText("mercy");
    EXPECT_EQ(LineText(), "mercy");
    u32 start = 0, end = 0;
    FldGetSelection(combo, &start, &end);
    EXPECT_EQ(start, 5u) << "the caret at the end";
    EXPECT_EQ(end, 5u);
    // A selection that rewriting the text would lose, as a fresh SetText puts the caret at the
    // end, at 5.
    FldSetSelection(combo, 1, 3);
    entry->SetText("mercy");
    FldGetSelection(combo, &start, &end);
    EXPECT_EQ(start, 1u) << "the selection was not touched";
    EXPECT_EQ(end, 3u);
    char* copy = entry->GetText();
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "mercy");
    // Null clears the line, and an empty line gives back null, not an empty string.
    entry->SetText(nullptr);
    EXPECT_EQ(entry->GetText(), nullptr);
}

TEST_F(EntryGadgetTest, TheClearButtonOnTheBarClearsTheLineAndTellsTheOwner)
{
    Open(0);
    ButtonRecord buttons[3] = {};
    // As wide as the combo box is expected to be: 200 - 2 * 13 = 174. With the bar starting at x
    // 10, this puts the clear button at 184.
    buttons[0].fixedWidth = 174;  // a spacer under the combo box
    buttons[1].commandID = kEntryClearCommand;
    buttons[1].bitmapID = 7950;
    buttons[1].fixedWidth = 13;
    buttons[2].commandID = 1008;
    buttons[2].bitmapID = 7951;
    buttons[2].fixedWidth = 13;
    for (ButtonRecord& b : buttons)
        b.backColor = 0xFFFFFF;
    entry->SetButtons(buttons, 3);
    // The combo box and buttons are measured after a relayout, so that the new buttons are taken
    // into account.
    form->DispatchUpdate(frmRelayoutUpdateCode);

    PalRect edit, clear;
    FrmGetObjectBounds(form->m_hWnd, IDC_ENTRY_COMBO, &edit);
    EXPECT_EQ(edit.x, 10);
    EXPECT_EQ(edit.y, 31);
    EXPECT_EQ(edit.width, 200 - 2 * 13) << "the combo box leaves the bar's last buttons free";
    entry->GetButtonBounds(&clear, kEntryClearCommand);
    EXPECT_EQ(clear.x, 10 + 174);
    EXPECT_EQ(clear.height, 18) << "the row is as high as the bar";

    // The bar's selection and then the line's change reach the form through the queue.
    int changes = 0;
    form->takeHandle = [&](PalEvent* e) {
        changes += e->eType == entryChangedEvent;
        return false;
    };
    entry->SetText("mercy");
    PumpApp();
    changes = 0;
    PalEvent pen;
    pen.eType = penDownEvent;
    // Five pixels inside the 13-pixel button.
    pen.screenX = static_cast<i16>(clear.x + 5);
    pen.screenY = static_cast<i16>(clear.y + 5);
    EXPECT_TRUE(form->DispatchEvent(&pen));
    PumpApp();
    EXPECT_EQ(LineText(), "");
    EXPECT_EQ(changes, 1);

    entry->SetText("mercy");
    PumpApp();
    changes = 0;
    // One button width further on: 184 + 13 + 5 = 202, five pixels into the last button.
    pen.screenX = static_cast<i16>(clear.x + 13 + 5);
    EXPECT_TRUE(form->DispatchEvent(&pen));
    PumpApp();
    EXPECT_EQ(LineText(), "mercy") << "the other button does nothing to the line";
    EXPECT_EQ(changes, 0);
}

}  // namespace
