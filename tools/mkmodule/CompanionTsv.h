// The companion builder's input, one marker a line: book, chapter, verse (each from 1, books
// in the system's book order), the marker's byte position in the verse text, and the
// references it leads to, as "B.C.V" with ranges "B.C.V-B.C.V", more verses of a reference
// after ',' and further references after ';'.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "tools/mkmodule/CompanionModuleWriter.h"

class Versification;

// False with a message naming the line on a malformed line or a verse outside the
// versification.
bool ReadCompanionTsv(std::istream& in, const Versification& versification, CompanionModuleInput* input,
                      std::string* error);
// The packed list of a references text; false on a malformed text.
bool ParseReferenceText(const std::string& text, const Versification& versification, ByteString* list);
// The references text of a packed list, as ParseReferenceText reads it.
std::string FormatReferenceText(const std::uint8_t* list, std::uint32_t length, const Versification& versification);
