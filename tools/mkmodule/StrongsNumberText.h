// Strong's numbers as the module builder reads them: "H430", "G25", "G2b".
#pragma once

#include <cstdint>
#include <string>

// The StrongsNumberCode (number x 5 + suffix, Greek numbers above 10000) of a number text;
// false unless it is H or G, 1 to 9999 and at most one suffix letter a to d.
bool ParseStrongsNumber(const std::string& text, std::uint32_t* code);
