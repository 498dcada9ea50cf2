// Reads a run script: one step a line —
//   tap X Y | hold X Y | drag X1 Y1 X2 Y2 | key NAME|VK | keydown NAME|VK | keyup NAME|VK |
//   text UTF8 | wait MS |
//   snapshot FILE.png | showboxes | quit
// — with blank lines and lines starting with '#' left out. Points are screen pixels; a
// key is a name (A..Z, LEFT, RETURN, APP1, ...) or a virtual-key code as a number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/display/ScriptStep.h"

namespace host::display {

struct ParsedScript {
    std::vector<ScriptStep> steps;
    std::vector<std::string> errors;  // "line N: ...", one for each line that cannot be read
};

ParsedScript ParseScript(std::string_view text);

// The file's steps; an error naming the file when it cannot be read.
ParsedScript ReadScriptFile(const char* path);

// The virtual-key code of a key name (any case), or 0 for a name that is not one.
int VirtualKeyFromName(std::string_view name);

}  // namespace host::display
