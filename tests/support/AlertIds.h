// The id of an alert the tests meet, told by how its text begins; 0 for a text none has.
#pragma once

#include <string>

#include "PAL/ApplicationLib/PalEvent.h"

u16 AlertIdOf(const std::u16string& text);
