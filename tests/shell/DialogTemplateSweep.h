// Every dialog template a program links, each made as a dialog of its own, sized the way the
// shell sizes it, for checks that must hold of all of them (where the buttons lie, which keys
// close them). Shared by the tests that walk a program's dialogs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/win/WinTypes.h"

namespace shell_test {

struct SweptDialog {
    WORD templateId = 0;
    HWND dialog;
    bool fullScreen = false;  // a form: made full-screen by the shell
};

// The ids of the program's top-level dialog templates: pages of a property sheet (child
// templates) are left out, since their sheet places them.
std::vector<WORD> TopLevelDialogTemplates();

// Makes the dialog of one template with a procedure that records its commands, as the shell
// and the class library make it: a template without a modal frame is a form, sized
// full-screen below the title band with the done button. Destroyed by the caller.
SweptDialog MakeSweptDialog(WORD templateId);

// The dialog's shown push buttons whose caption is one of OK, Cancel, Done and Close.
std::vector<HWND> ClosingButtons(HWND dialog);

// The commands the dialog's procedure received since it was made or last asked.
std::vector<WPARAM> TakeCommands(HWND dialog);

std::u16string TextOf(HWND hwnd);

}  // namespace shell_test
