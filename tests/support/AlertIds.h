// The alerts the tests meet: each told by how its text begins, and every one shown answered
// with its first button and recorded.
#pragma once

#include <string>
#include <vector>

#include "PAL/system/PalTypes.h"

// The id of the alert whose text this is; 0 for a text none here has.
u16 AlertIdOf(const std::u16string& text);
// From now on each alert shown is answered and its id (and its text, when asked) kept.
void RecordAlertsShown(std::vector<u16>* ids, std::vector<std::u16string>* texts = nullptr);
