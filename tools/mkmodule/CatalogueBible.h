// Picks the catalogue's Bible row that a built module is to match, by the row's short name or
// its Bible type, and stamps the module's creator, type, name and version from it.
#pragma once

#include <string>

#include "tools/mkmodule/BibleModuleWriter.h"

class BookInfoTables;

// False (with the reason) when no Bible table has a row of that short name or type.
// The version is the highest the row accepts, so that the reader takes the module.
bool UseCatalogueBible(const BookInfoTables& tables, const std::string& module, BibleModuleInput* input,
                       std::string* error);

// The English full and short names for every book number the system knows, and the books'
// sections and groups with the English names of those.
void UseEnglishBookNames(BibleModuleInput* input);
