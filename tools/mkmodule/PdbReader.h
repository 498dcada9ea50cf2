// Reads a Palm database file back into the writer's form, so that a command can add records
// to a module it did not build in the same run.
#pragma once

#include <filesystem>
#include <string>

#include "tools/mkmodule/PdbWriter.h"

// False with the reason when the header, the record list or an offset does not fit the file.
bool ParsePdb(const ByteString& file, PdbContents* out, std::string* error);
bool ReadPdbFile(const std::filesystem::path& path, PdbContents* out, std::string* error);
