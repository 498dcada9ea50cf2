// The Strong's-number switch of the command toolbar: hidden, or back to the way they were
// shown before they were hidden.
#pragma once

#include "PAL/system/PalTypes.h"

// The mode after one switch. A shown mode (numbers or marks only) becomes hidden and is
// remembered; hidden, or a value that is no mode, becomes the remembered shown mode. Only a
// shown mode is ever remembered, so the switch always shows something again.
u32 SwitchStrongsMode(u32 mode, u32* rememberedShownMode);
