// Opening the product's web site and support address with the desktop's opener: only
// http, https and mailto addresses, handed over as one argument, never through a shell.
#pragma once

#include <string>
#include <vector>

#include "host/win/WinTypes.h"

// True for an address this program may hand to the opener.
bool IsOpenableAddress(const std::u16string& address);

// Hands the address, as the one argument, to the program BIBLE_DESKTOP_OPENER names, or to
// "xdg-open" when a person sits at the screen; otherwise only records it. False for an
// address that is not openable or an opener that could not start or failed.
bool OpenDesktopAddress(const std::u16string& address);

// Whether this desktop has an opener: the one BIBLE_DESKTOP_OPENER names, or "xdg-open"
// on the PATH.
bool DesktopOpenerInstalled();

// What the web-site and e-mail buttons do: hand the address over, or, where this desktop has
// no opener or it fails, say so in a box owned by `owner`, with the address to open by hand.
void OpenAddressOrSay(HWND owner, const std::u16string& address);

// Tests: the addresses accepted so far.
const std::vector<std::u16string>& OpenedAddresses();
