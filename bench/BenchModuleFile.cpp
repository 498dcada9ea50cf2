/*
 * Fills an identity from a path: the path is stored first, then the header's type and creator are
 * read through it.
 */
#include "BenchModuleFile.h"

#include "PAL/data/DataMgr.h"

bool IdentifyModuleFile(const char* devicePath, DatabaseIdentity* identity)
{
    *identity = DatabaseIdentity{};
    if (!SetIdentityPath(identity, devicePath))
        return false;
    DmDatabaseInfo(0, identity->path, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   &identity->type, &identity->creator);
    // True tells only that the path fitted.
    return true;
}
