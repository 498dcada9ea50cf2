// Reads the explorer builder's input, one subtopic a line: topic, subtopic and its
// references, tab-separated; lines of one topic stand together. A subtopic nested under the
// one before it starts with one '>' a level. The references are those of
// the companion builder ("B.C.V", ranges "B.C.V-B.C.V", ',' and ';' between them), and a
// whole chapter "B.C" besides, numbered from 1 with books in the system's order. Also writes
// packed lists back in that form.
#pragma once

#include <istream>
#include <string>

#include "tools/mkmodule/ExplorerModuleWriter.h"

class Versification;

// The packed list of a reference text (an empty text gives the list of no references); false with the reason when a reference is malformed,
// lies outside the versification or runs backwards.
bool ParseExplorerReferences(const std::string& text, const Versification& versification, ByteString* list,
                             std::string* error);
// The reference text of a packed list, in the form the parser reads.
std::string FormatExplorerReferences(const std::uint8_t* list, std::uint32_t length,
                                     const Versification& versification);

struct ExplorerTsvReport {
    std::uint32_t subtopics = 0;
    std::uint32_t lackingCharacters = 0;  // stored as '?'
};

// Fills input.topics; false with a message naming the line, also for a line whose references
// would not fit in one record.
bool ReadExplorerTsv(std::istream& in, const Versification& versification, ExplorerModuleInput* input,
                     ExplorerTsvReport* report, std::string* error);
