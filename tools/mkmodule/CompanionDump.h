// Prints a companion module back as the builder's marker lines, read through the reader's
// cross-reference module classes.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

class Versification;

// Whether the file opens as a cross-reference module.
bool IsCompanionModuleFile(const std::filesystem::path& file);
// False with a message when the module does not open or an entry's list is not readable.
bool DumpCompanionModule(const std::filesystem::path& file, const Versification& versification, std::ostream& out,
                         std::string* error);
