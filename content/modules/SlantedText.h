// Text drawn slanted in an upright font, for italic styles that have no font of their own.
#pragma once

#include "PAL/system/PalTypes.h"

class CUiServices;

// Draws in bands of rows, each shifted right by a quarter of its height above the base of
// the line, within the current clip. byteTable chooses the narrow text table's route.
void DrawSlantedChars(CUiServices* ui, const char* text, i16 len, i16 x, i16 y, bool byteTable);
