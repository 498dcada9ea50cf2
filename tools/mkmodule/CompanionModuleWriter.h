// Builds a companion (cross-reference) module: the verse table saying where each marker
// stands in a verse's text, the packed reference lists the markers lead to, and the address
// table numbering the lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkmodule/PdbWriter.h"

struct CompanionEntry {
    std::uint16_t verse = 0;
    // Byte offset in the verse text, counted without its Strong's number tags.
    std::uint16_t position = 0;
    ByteString list;  // a packed reference list, ending in its kind-0 unit
};

struct CompanionModuleInput {
    std::string name;
    std::uint32_t type = 0;
    std::uint32_t creator = 0x56414461;  // 'VADa'
    std::uint16_t version = 1;
    // 0: the markers are shown; 1: they are invisible links.
    std::uint16_t linkMode = 0;
    std::vector<CompanionEntry> entries;
};

// Each entry's data bytes are its list number (low byte first) and two zero bytes.
bool BuildCompanionModule(const CompanionModuleInput& input, PdbContents* out, std::string* error);
