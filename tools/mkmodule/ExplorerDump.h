// Prints an explorer module back as the builder's input lines, read through the reader's
// topic index: every topic record of the topic list, each subtopic with its references.
#pragma once

#include <ostream>
#include <string>

#include "content/databases/DatabaseIdentity.h"

class Versification;

// False with a message when the module does not open or a subtopic cannot be read back.
bool DumpExplorerModule(const DatabaseIdentity& identity, const Versification& versification, std::ostream& out,
                        std::string* error);
