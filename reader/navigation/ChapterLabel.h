// The text of a chapter's label: its number, or for the lettered book its letter or number.
#pragma once

#include "PAL/system/PalTypes.h"

class Versification;

constexpr u16 kChapterLabelSize = 8;

// out holds kChapterLabelSize bytes; bookTableKind is the book table's first word.
void FormatChapterLabel(const Versification* versification, u16 bookTableKind, char* out, u16 book, u16 chapter);
