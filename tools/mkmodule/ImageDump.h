// Prints an image module back, read through the reader's classes: every verse with pictures,
// one line per image: verse, image number, the size its picture decodes to, title, description.
#pragma once

#include <ostream>
#include <string>

#include "content/databases/DatabaseIdentity.h"

class Versification;

// False with a message when the module does not open or a picture does not decode.
bool DumpImageModule(const DatabaseIdentity& identity, const Versification& versification, std::ostream& out,
                     std::string* error);
