// Bounded copy of a data manager path into a database identity.
#include "content/databases/DatabaseIdentity.h"

#include <cstring>

bool SetIdentityPath(DatabaseIdentity* identity, const char* path)
{
    const std::size_t length = strnlen(path, sizeof identity->path);
    if (length >= sizeof identity->path)
        return false;
    std::memcpy(identity->path, path, length + 1);
    return true;
}
