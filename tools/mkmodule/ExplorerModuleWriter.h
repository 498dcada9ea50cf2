// Builds an explorer module: information and title sections, and the topic index whose
// topic records lead from titles to packed reference lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/databases/CatalogueRecords.h"
#include "tools/mkmodule/InfoSectionWriter.h"
#include "tools/mkmodule/PdbWriter.h"

// A subtopic title starts with one of these a nesting level.
constexpr std::uint8_t kExplorerLevelMark = '\t';

struct ExplorerSubtopic {
    ByteString title;  // 8-bit text without its NUL, after its level marks
    ByteString list;   // a whole packed reference list
};

// One topic record: the topic list names it by the topic's title.
struct ExplorerTopic {
    ByteString title;
    std::vector<ExplorerSubtopic> subtopics;
};

struct ExplorerModuleInput {
    std::string name;
    std::uint32_t type = 0;
    std::uint32_t creator = kExplorerCreator;
    std::uint16_t version = 1;
    ByteString title;
    // The information section's articles; none: one article of the title.
    InfoArticles about;
    std::vector<ExplorerTopic> topics;
};

// False with the reason when a topic has no subtopic, a record would outgrow its 16-bit
// offsets (one subtopic's references among them), or the records outnumber a database's
// 16-bit count.
bool BuildExplorerModule(const ExplorerModuleInput& input, PdbContents* out, std::string* error);
