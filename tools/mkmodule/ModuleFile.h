// Opens a module file of the machine for the dumps: its folder stands for the device root.
#pragma once

#include <filesystem>
#include <string>

#include "content/databases/DatabaseIdentity.h"

// The identity of the file, with its type and creator read from it; false with the reason.
bool IdentifyModuleFile(const std::filesystem::path& file, DatabaseIdentity* identity, std::string* error);
