// Reads the builder's verse input, one verse a line: book, chapter, verse (each from 1, books
// in the system's book order) and the UTF-8 text, tab-separated; and places each verse in
// its section of the verse index.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

#include "tools/mkmodule/BibleModuleWriter.h"

class Versification;

struct TsvReport {
    std::uint32_t verses = 0;
    std::uint32_t lackingCharacters = 0;  // stored as '?'
    std::uint32_t linesWithLacking = 0;
    std::string firstLackingAt;  // "line N: U+XXXX"
};

// Fills input.sections and input.books; false with a message naming the line on a malformed
// line, a verse outside the versification or a verse given twice, and on input without verses.
bool ReadBibleTsv(std::istream& in, const Versification& versification, BibleModuleInput* input,
                  TsvReport* report, std::string* error);
