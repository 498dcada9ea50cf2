// Seams for tests of code that shows modal dialogs and message boxes: scripted answers
// instead of a person at the screen, and a record of what was shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/win/WinTypes.h"

namespace host::win {

// Called once a modal dialog box is up, before its loop runs: a test presses a button or
// ends the dialog here. An empty function removes the hook.
void SetModalDialogHook(std::function<void(HWND dialog)> hook);
// Modal loops of the class library's dialogs call the hook the same way, once their dialog is up.
void CallModalDialogHook(HWND dialog);
// True once EndDialog was called for the modal dialog (or it is gone), while its loop has
// not yet returned: what a hook that pressed a key or a button looks at.
bool DialogHasEnded(HWND dialog);

// When set, message boxes are not shown: the hook's result is the answer.
void SetMessageBoxHook(std::function<int(HWND owner, const std::u16string& text, const std::u16string& caption, UINT type)> hook);

struct MessageBoxRecord {
    HWND owner;
    std::u16string text;
    std::u16string caption;
    UINT type = 0;
};
const std::vector<MessageBoxRecord>& MessageBoxesShown();
void ClearMessageBoxesShown();

}  // namespace host::win
