// How the styles of the categories a tag falls into become one word style: the first used
// style, later used colours mixed in half and half, the part of speech's style as the
// default and the word's own colours where the result has none.
#pragma once

#include "PAL/system/GrowArray.h"
#include "content/formatters/MorphologyRules.h"

struct StoredHighlightStyle;

// The stored record as the decorator's style; its use flag is the style's blend flag.
HighlightStyle StyleFromStored(const StoredHighlightStyle& stored);
// Each of red, green and blue the sum of the two halves.
u32 MixColours(u32 a, u32 b);
void MergeStyles(const GrowArray<HighlightStyle>& list, HighlightStyle* out);
// Only a used source counts: the target takes the colours and the underline it lacks.
void ApplyDefaults(const HighlightStyle& source, HighlightStyle* target);
// A used style without an underline colour, text colour or background takes the word's.
void FinalizeStyle(HighlightStyle* style, const HighlightStyle& word);
bool IsEmptyStyle(const HighlightStyle& style);
