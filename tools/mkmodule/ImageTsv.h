// Reads the image builder's input, one picture of a verse a line: the verse "B.C.V" (numbers
// from 1, books in the system's order), the PNG file (relative to the input's folder), the
// title and the description, tab-separated. Lines naming the same file and title share one image.
#pragma once

#include <filesystem>
#include <istream>
#include <string>

#include "tools/mkmodule/ImageModuleWriter.h"

class Versification;

// Fills input.images and input.verseImages; false with a message naming the line on a
// malformed line, a verse outside the versification, or a file that is no PNG.
bool ReadImageTsv(std::istream& in, const std::filesystem::path& folder, const Versification& versification,
                  ImageModuleInput* input, std::string* error);
