// The check of a scripted run's `check` step: the window in front (a form, or a box over its
// form) as it stands, every visible control of it on the screen, clear of the title band, the
// menu bar, the input panel and the other controls, with its label's text whole in it; the
// menu bar and its keyboard button uncovered, every button of the bar whole on it and clear of
// the keyboard button. What is shown reads
// `dialog ID "TITLE" keyboard X Y|none panel up|down band ok|cross|none`, X Y the middle of the
// keyboard button.
#pragma once

#include "host/display/ScriptRunner.h"

namespace host::shell {

host::display::ScreenCheckResult CheckScreen();

}  // namespace host::shell
