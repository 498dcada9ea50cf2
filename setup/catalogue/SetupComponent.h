// One installable item of the installer's catalogue: an application, a database or a font,
// with where it comes from on the desktop and where it goes on the handheld.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "setup/catalogue/SharedFolder.h"

enum ComponentKind : int {
    kKindNone = -1,  // a found database file without a description: never offered
    kKindApplication = 0,
    kKindDatabase = 1,
    kKindFont = 2,
};

struct SetupComponent {
    int kind = kKindNone;
    std::string name;
    std::string file;          // as listed (a path below the installer's folder) or the found file's name
    SharedFolder sourceFolder;  // the desktop folder the file is named from, ending in a separator
    std::string deviceFolder;  // below the storage's content folder; may be empty
    bool present = false;
    std::uint64_t size = 0;
    std::vector<std::string> requiredFonts;
    std::string url;

    std::string SourcePath() const { return sourceFolder.str() + file; }
};
