// Runs a dump that needs the versification tables, reporting why it failed as the commands do.
#pragma once

#include <cstdio>
#include <iostream>
#include <ostream>
#include <string>

#include "content/databases/DatabaseIdentity.h"
#include "content/references/Versification.h"

using ModuleDump = bool (*)(const DatabaseIdentity& identity, const Versification& versification, std::ostream& out,
                            std::string* error);

// The command's exit status: 0 when the module was dumped to standard output, 1 otherwise.
inline int RunVersifiedDump(const DatabaseIdentity& identity, ModuleDump dump)
{
    Versification versification;
    std::string error;
    if (!versification.IsLoaded() || !dump(identity, versification, std::cout, &error)) {
        std::fprintf(stderr, "mkmodule: %s: %s\n", identity.path,
                     versification.IsLoaded() ? error.c_str() : "the versification tables are missing");
        return 1;
    }
    return 0;
}
