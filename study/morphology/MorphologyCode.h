// The code tables the tag parsers read a morphology tag with: each entry a code and the
// child of a category it selects, the first entry whose code starts the text winning.
#pragma once

#include <span>

#include "content/formatters/MorphologyRules.h"
#include "study/morphology/MorphologyTree.h"

class GreekMorphologyRules;

struct MorphologyCode {
    char code[8];  // NUL-padded
    u16 index;     // into the parent's children
};
static_assert(sizeof(MorphologyCode) == 10);

using MorphologyCodeTable = std::span<const MorphologyCode>;

// Entries naming a never-matched child are passed over; one naming a child the parent does
// not have matches without a category. On a match *length is the code's length and, when a
// style is asked for and the child's rule is enabled, *style is the child's style.
bool MatchMorphologyCode(const GreekMorphologyRules& rules, const char* text, const MorphologyNode* parent,
                         MorphologyCodeTable table, u16* length, HighlightStyle* style);
