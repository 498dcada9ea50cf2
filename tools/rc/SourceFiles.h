// How the compiler reaches its input files, so tests can hand it texts from memory.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace rc {

// Reads the whole file at `path` into `bytes`; false when it cannot be read.
using FileReader = std::function<bool(const std::string& path, std::string* bytes)>;

bool ReadFileFromDisk(const std::string& path, std::string* bytes);

// A path named in `includingFile` is taken relative to that file's folder unless absolute.
std::string ResolveBeside(const std::string& includingFile, const std::string& named);

// The names of #define lines with their values.
using Symbols = std::map<std::string, std::int64_t>;

}  // namespace rc
