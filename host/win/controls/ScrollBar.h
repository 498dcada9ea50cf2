// What the scroll-bar control offers a control that owns one: its range may be worked out
// only when something reads, draws or presses the bar, so that a control whose content is
// set again and again lays it out only once it is looked at.
#pragma once

#include "host/win/WinTypes.h"

namespace host::win {

// Until the bar is next read, drawn or pressed, it holds no range of its own: then it first
// calls refresh(owner), once, which sets the range as it stands by then. A refresh of null
// takes the wait back (the owner is about to set the range itself).
void DeferScrollInfo(HWND bar, void (*refresh)(HWND owner), HWND owner);

}  // namespace host::win
