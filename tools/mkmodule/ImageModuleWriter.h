// Builds an image module: information section, the verse-to-image index and the images
// section with a picture record and a description record per image.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content/databases/CatalogueRecords.h"
#include "tools/mkmodule/InfoSectionWriter.h"
#include "tools/mkmodule/PdbWriter.h"

struct ImageEntry {
    ByteString png;
    std::uint16_t width = 0;  // the attribute words
    std::uint16_t height = 0;
    ByteString title;  // at most 31 bytes
    ByteString description;
};

struct ImageModuleInput {
    std::string name;
    std::uint32_t type = 0;
    std::uint32_t creator = kImageCreator;
    std::uint16_t version = 1;
    std::uint16_t depth = 16;
    std::uint32_t screenSize = 240u << 16 | 320u;  // width x 65536 + height
    std::uint16_t density = 144;
    InfoArticles about;  // none: one that names the module
    std::vector<ImageEntry> images;
    // The image numbers of each verse that has pictures, by verse index.
    std::map<std::uint16_t, std::vector<std::uint16_t>> verseImages;
};

// False with the reason when a title outgrows its field, a verse names an image that does not
// exist, or a record would outgrow 64 KB.
bool BuildImageModule(const ImageModuleInput& input, PdbContents* out, std::string* error);
