// The device root and identity of a module file named on the command line.
#include "tools/mkmodule/ModuleFile.h"

#include "PAL/data/DataMgr.h"
#include "host/sys/DeviceFolder.h"

// Splits the path into its folder, set as the device root, and its name, looked up beneath that
// root for the type and creator.
bool IdentifyModuleFile(const std::filesystem::path& file, DatabaseIdentity* identity, std::string* error)
{
    // A bare name such as kjv.pdb has an empty parent path until it is made absolute.
    const std::filesystem::path absolute = std::filesystem::absolute(file);
    host::sys::SetDeviceRoot(absolute.parent_path());
    *identity = {};
    if (!SetIdentityPath(identity, ("\\" + absolute.filename().string()).c_str())) {
        *error = "the file name is too long";
        return false;
    }
    if (DmDatabaseInfo(0, identity->path, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, &identity->type, &identity->creator) != 0) {
        *error = "not a database file";
        return false;
    }
    return true;
}
