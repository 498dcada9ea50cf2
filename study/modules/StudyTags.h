// What the commentary and Strong's formatters share: tag arguments, each read only up to the
// end of the text (its NUL) so that a cut argument gives nothing, and the style of a letter.
#pragma once

#include "PAL/system/PalTypes.h"

struct TextSectionHeader;
struct VerseStyleGroup;

// The letter units of an H or G tag: 3-character base-52 units from tag + 1 up to a space.
// The result is escape + one character per unit + "$< ", the space written back; with
// dropWide a unit of 256 or more gives no character, else its low byte stands. *consumed
// counts the letter, the units and the space. Null when the text ends before the space.
void* ExpandLetterUnits(const u8* tag, const char* escape, bool dropWide, u16* consumed);

// Three base-52 digits after the tag letter, as 32 bits; false when the text ends first.
bool ReadTagNumber(const u8* tag, u32* out);

// The output "$C" + the number's text + "$<" of a Strong's reference, with the length of
// the number's text.
void* StrongsReferenceText(const char* open, u32 code, const char* close, u16* textLength);

// Entry `entry` of the sheet into the group, the display preferences applied for a letter of
// the formatter's table; the font class set when the letter sets one (0: the view's); no
// word lookups; the language of the text section, or EN without one.
const u8* LoadLetterStyle(VerseStyleGroup& group, u16 sheet, u16 entry, bool inTable, u16 fontClass,
                          u16* outFontClass, const TextSectionHeader* text);

// The H and G tags of the Strong's articles (characters of units below 256) and their R tag,
// whose link the caller records: the code and the length of the number's text.
void* ExpandStrongsTextTag(const u8* tag, u16* outConsumed, u32* referenceCode, u16* referenceLength);
