// The tags and style letters of the articles that carry Strong's numbers (kind 4) belong to
// the Strong's lexicon code above this layer; it registers them here.
#pragma once

#include "PAL/system/PalTypes.h"

class CArticleFormatter;

struct StrongsArticleHooks {
    // The text of a tag G, H or R, or null for no text. The formatter moves its ranges after
    // every expansion; the expander does not.
    void* (*expandTag)(CArticleFormatter& formatter, const u8* tag, u16* outConsumed, u16 textPos);
    // Sets the formatter's current style group for the letter; null for no change of style.
    const u8* (*styleForLetter)(CArticleFormatter& formatter, u8 letter, u16* outFontClass);
};

// Null until the lexicon code registers: kind 4 articles then show their tags as no text.
extern const StrongsArticleHooks* g_pStrongsArticleHooks;
