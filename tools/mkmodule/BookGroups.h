// The sections and groups of the books in the system's book order, as the book grid shows them:
// the Old and New Testament and the deuterocanon, and within them groups such as the Law, the
// Gospels or Paul's letters, with their names.
#pragma once

#include "tools/mkmodule/BibleModuleWriter.h"

// Sets every book's section and group and the names of the sections and groups.
void UseBookGroups(BibleModuleInput* input);
