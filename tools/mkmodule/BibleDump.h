// Prints a Bible module back as the builder's verse lines, read through the reader's module
// classes and converted back to UTF-8.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

class Versification;

// False with a message when the module does not open; the message carries its status.
bool DumpBibleModule(const std::filesystem::path& file, const Versification& versification, std::ostream& out,
                     std::string* error);
