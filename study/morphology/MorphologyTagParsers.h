// The grammars of the ten parts of speech: each a sequence of steps read from left to
// right, the tag allowed to stop between any two of them (except right after an article's
// "T"), and nothing allowed after the last.
#pragma once

#include <span>

#include "PAL/system/GrowArray.h"
#include "content/formatters/MorphologyRules.h"
#include "study/morphology/MorphologyCode.h"

class GreekMorphologyRules;

enum class TagStepKind : u8 {
    letter,      // the tag begins with the step's code; no style
    skip,        // one character, the separator
    code,        // the table on the children of the step's node
    codeOrElse,  // the table, or when it does not match the second table on the second node
    voice,       // the voice table, or an "X" with no category
    person,      // a pronoun's person, read only when a digit stands at the cursor
    gender,      // a pronoun's gender, read as the person step decided
    degree,      // "-" and a degree, or nothing
    mood,        // a verb's mood with what it governs, collected as one style
    self,        // the step's code selects the part of speech itself
};

struct TagStep {
    TagStepKind kind;
    u16 node;  // the code of the category whose children the table selects
    MorphologyCodeTable table;
    u16 elseNode = 0;
    MorphologyCodeTable elseTable = {};
    bool mayEndBefore = true;
};

using PartGrammar = std::span<const TagStep>;

// Empty for a code that is no part of speech.
PartGrammar GrammarOfPart(u16 rootCode);
// False when the part's first step cannot read the tag's first letter: a quick test that
// spares most parts a parse.
bool MayStartPart(PartGrammar grammar, const char* tag);
// Whether the tag belongs to the part. With a word style, one style per step read is
// appended to the list: the matched category's when its rule is enabled, else the word's.
bool ParseMorphologyTag(const GreekMorphologyRules& rules, const MorphologyNode* root, PartGrammar grammar,
                        const char* tag, const HighlightStyle* word, GrowArray<HighlightStyle>* list);
