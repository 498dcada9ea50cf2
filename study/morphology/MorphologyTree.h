// The fixed tree of Greek grammatical categories the highlight rules are set on: ten parts
// of speech, each with its categories, numbered depth first so that a category's rule bit
// and stored style are found by its position.
#pragma once

#include "PAL/system/PalTypes.h"

struct MorphologyNode {
    u16 code;  // 0 for most leaves
    const char* name;
    const MorphologyNode* children;  // a contiguous array, or null
    u16 childCount;
    u8 depth;       // 0 for a root
    u16 ruleIndex;  // position in the depth-first walk over the roots
    u16 descendantCount;
};

constexpr u16 kMorphologyRootCount = 10;
constexpr u16 kMorphologyNodeCount = 217;

// The roots in tree order, their depths, rule indexes and descendant counts set on the
// first call.
const MorphologyNode* MorphologyRoots();
// The node itself when it has the code, else the node of that code in its subtree (codes
// 0 are not looked for below it), or null.
const MorphologyNode* FindMorphologyNode(const MorphologyNode* node, u16 code);
u16 CountMorphologyDescendants(const MorphologyNode* node);
// False for the categories that only group their children.
bool MorphologyCodeHasOwnStyle(u16 code);
// False for the sacred-noun categories and the dual numbers, which no tag selects.
bool MorphologyCodeIsMatchable(u16 code);
