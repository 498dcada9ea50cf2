// The explorer tests' modules: a KJV Bible of both sections with a word in every verse, and
// a topical module of two groups whose topics show each kind of row: references, several,
// a cut title, references only outside the Bible, none, and a nested title.
#pragma once

#include <string>

#include "PAL/system/PalTypes.h"
#include "content/databases/CatalogueRecords.h"
#include "tools/mkmodule/PdbWriter.h"

class BookInfoTables;
class CExplorerForm;
class Versification;

namespace explorer_test {

constexpr u32 kKjv = FourCharCode("KJVB");
constexpr u32 kTopics = FourCharCode("TOPI");
extern const std::string kLongTitle;

// The references in the module's text form ("4.20.28;4.33.38") as a packed list.
ByteString List(const char* references, const Versification& versification);
// Each records the builder's complaint as a test failure when it refuses.
PdbContents KjvBible(const BookInfoTables& catalogue, const Versification& versification);
PdbContents Topics(const Versification& versification);

// A tap on a part of a row of the topic tree, as the tree posts it.
void Tap(CExplorerForm* form, u16 row, u16 part);

}  // namespace explorer_test
