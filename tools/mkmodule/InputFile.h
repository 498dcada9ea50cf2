// Opening the builder's input files: a folder, a missing or unreadable file and an empty file
// are refused up front with a reason, so no command reads a folder (which throws while reading)
// or builds an empty module from nothing.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

// False with "PATH: reason" when the path is not a readable, non-empty file.
bool OpenInputFile(const std::filesystem::path& path, std::ifstream* in, std::string* error);
