// Set-up shared by the module fuzz targets: a private device folder for the run, and each input
// written there as the one module file the readers then open.
#pragma once

#include <cstddef>
#include <cstdint>

#include "content/databases/DatabaseIdentity.h"

// Makes a temporary device folder named after the target, removed at exit; aborts when none
// can be made, since no input could then be read.
void MakeFuzzDeviceFolder(const char* targetName);

// Writes the input as the module file and returns its identity with the given type and creator.
DatabaseIdentity WriteFuzzModuleFile(const std::uint8_t* data, std::size_t size, std::uint32_t type,
                                     std::uint32_t creator);
