// A style letter answered from a built-in style sheet into the group a formatter hands the
// text view, adjusted by the bold and colour display preferences.
#pragma once

#include "content/formatters/VerseFormatter.h"

constexpr u16 kRunFlagWords = 0x0001;

// Copies entry `entry` of variant 1 of the sheet into out->style, converted to native
// order, and with adjust applies the bold and colour display preferences. False when the
// application has no style-sheet manager or the sheet has no such entry.
bool LoadSheetStyle(u16 sheetId, u16 entry, bool adjust, VerseStyleGroup* out);
