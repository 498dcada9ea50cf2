// Telling the user of each damaged user database found since the last telling: which one, and
// where the copy of its damaged file was kept (or that none could be).
#pragma once

#include "PAL/system/PalTypes.h"

inline constexpr u16 kAlertUserDataRepaired = 1048;
inline constexpr u16 kAlertUserDataNotCopied = 1049;

// Shows one alert per report waiting; false when there was none.
bool ShowUserDataDamage();
