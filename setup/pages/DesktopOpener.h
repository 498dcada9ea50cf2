// Opening the product's web site and support address with the desktop's opener: only
// http, https and mailto addresses, handed over as one argument, never through a shell.
#pragma once

#include <string>
#include <vector>

// True for an address this program may hand to the opener.
bool IsOpenableAddress(const std::u16string& address);

// Hands the address to "xdg-open" when a person sits at the screen; otherwise only records
// it. False for an address that is not openable or an opener that could not start.
bool OpenDesktopAddress(const std::u16string& address);

// Tests: the addresses accepted so far.
const std::vector<std::u16string>& OpenedAddresses();
