// Prints a concordance module back, read through the reader's module classes: one line per
// key, with its entry number and the verses of its list as book, chapter and verse.
#pragma once

#include <ostream>
#include <string>

#include "content/databases/DatabaseIdentity.h"

class Versification;

// False with a message when the module does not open or an entry does not decode.
bool DumpConcordanceModule(const DatabaseIdentity& identity, const Versification& versification, std::ostream& out,
                           std::string* error);
