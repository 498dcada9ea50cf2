// Every dialog template and menu a program's resource tables hold, and a dialog opened as
// the program would show it, for tests and tools that go over all of a program's screens.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/win/WinUser.h"

namespace screens {

// How the program shows a template: a form is sized to the screen by the shell; an alert (a
// modal-frame template with the alert text control) is run as a dialog box, centred in its
// frame; a page stands inside its wizard's window.
enum class DialogKind { Form, Box, Page };

struct ProgramDialog {
    WORD id = 0;
    DialogKind kind = DialogKind::Form;
    std::u16string title;
    DWORD style = 0;
    int width = 0;  // the template's size in pixels
    int height = 0;
};

// A clean start for each test: no windows, a fake clock, the screen at the program's size
// and the input panel down; and the end that puts the real clock back.
void StartScreen(int width, int height);
void EndScreen();

// For test output: the id and title.
void PrintTo(const ProgramDialog& dialog, std::ostream* os);

// Every dialog template of the linked resources, in ascending id order.
std::vector<ProgramDialog> ProgramDialogs();
// Every menu resource id, ascending.
std::vector<WORD> ProgramMenus();

// Shows the dialog (hidden controls as the template has them) with a procedure that leaves
// everything to the defaults, sized and placed as its kind is shown and painted, calls
// `visit` with it, and closes it again. A page is placed at `pageOrigin` (screen
// coordinates). False when it cannot be made.
bool VisitShown(const ProgramDialog& dialog, const std::function<void(HWND shown)>& visit, POINT pageOrigin = POINT{0, 0});

// The part of the screen the program's windows may use, as the host reports it: the
// visible desktop of the input panel's report, cut to the screen.
RECT VisibleDesktop();

// Whether the template has an edit control, so that the input panel comes up for it.
bool TakesText(HWND dialog);

std::u16string WindowText(HWND hwnd);
std::u16string ClassOf(HWND hwnd);

}  // namespace screens
