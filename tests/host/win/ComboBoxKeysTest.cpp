// Keys sent to a combo box with an edit part are typed into that part.
#include "WinTestSupport.h"

#include <string>

namespace {

// Sends character and key messages to the combo box's own window and reads its text back, which
// changes as expected only if the edit part receives them. The caret is put at the end first, so
// Backspace removes the last letter and Home has somewhere to go.
class ComboBoxKeysTest : public WinTest {};

std::u16string TextOf(HWND hwnd)
{
    char16_t buffer[64] = {};
    GetWindowTextW(hwnd, buffer, 64);
    return buffer;
}

TEST_F(ComboBoxKeysTest, CharactersAndKeysSentToTheBoxReachItsEditPart)
{
    HWND parent = MakeRecorder(0, 0, 240, 320);
    HWND combo = CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 10, 120, 100, parent,
                                 HMENU(50), HINSTANCE(), nullptr);
    SetWindowTextW(combo, u"grace");
    SendMessageW(combo, EM_SETSEL, 5, 5);
    SendMessageW(combo, WM_CHAR, VK_BACK, 1);
    EXPECT_EQ(TextOf(combo), u"grac");
    SendMessageW(combo, WM_KEYDOWN, VK_HOME, 1);
    SendMessageW(combo, WM_CHAR, 'a', 1);
    EXPECT_EQ(TextOf(combo), u"agrac") << "the caret went home first";
}

}  // namespace
