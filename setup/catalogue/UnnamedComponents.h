// A listed item whose description gives it no name is shown by a name of its own: a
// database's name in its header, else the file's name. A row of the selection lists is
// never blank.
#pragma once

#include "setup/catalogue/Catalogue.h"

void NameUnnamedComponents(Catalogue* catalogue);
