// The text form of a module's own fonts and style sheets for `mkmodule styles`, one item a line:
//   font FAMILY VARIANT SIZE STYLE MODE HEIGHT WEIGHT CHARSET FACE NAME
//   sheet VARIANT ID NAME
//   style HEX            (78 bytes of a stored text style, 156 hex digits, for the last sheet)
// Blank lines and lines starting with '#' are skipped.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "tools/mkmodule/StyleSectionWriter.h"

struct StyleList {
    std::vector<ModuleFontInput> fonts;
    std::vector<ModuleStyleSheetInput> sheets;
};

// False with the line number and the reason of the first line it refuses.
bool ParseStyleList(std::istream& in, StyleList* out, std::string* error);
