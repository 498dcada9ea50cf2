// Greek and Hebrew text in the bytes of the reader's font byte tables: the polytonic Greek
// table keeps accents and breathings, the Hebrew table letters and points.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/mkmodule/PdbWriter.h"

enum class ScriptFont { PolytonicGreek, Hebrew };

// The script whose font draws c, if any: Greek and Coptic, Greek Extended and combining
// accents after Greek; the Hebrew block.
bool IsGreekCharacter(char32_t c);
bool IsHebrewCharacter(char32_t c);

struct FontTableRun {
    ByteString bytes;
    std::uint32_t lacking = 0;  // characters the table cannot draw in any form, stored as '?'
    std::uint32_t dropped = 0;  // Hebrew cantillation marks, which no table holds
};

// UTF-8 text in the table's bytes. A Greek letter missing from the table falls back to its
// canonical twin (tonos and oxia) and then to the letter without its marks; stigma is written as
// the sigma and tau it joins.
FontTableRun EncodeForFontTable(std::string_view utf8, ScriptFont font);
// The bytes back in UTF-8 (a byte the table leaves empty is read as Western text).
std::string DecodeFontTable(const std::uint8_t* bytes, std::size_t length, ScriptFont font);

// The special Latin faces draw, in the bytes the Western code page leaves to control codes or
// unassigned, symbols and the letters of transliterations (e with breve, o with macron).
// The byte of such a character, or -1 (also for every character the code page holds).
int LatinFaceByte(char32_t c);
// The character such a byte draws in those faces; 0 for a byte the code page reads itself.
char32_t LatinFaceCharacter(std::uint8_t b);
