// The module fuzz targets' device folder and module file.
#include "tests/fuzz/FuzzModuleFile.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/sys/DeviceFolder.h"

namespace {

// Set by MakeFuzzDeviceFolder and read by WriteFuzzModuleFile and the exit handler, so the folder
// must be made before the first input is written.
std::filesystem::path g_root;

void RemoveRoot() { std::filesystem::remove_all(g_root); }

}  // namespace

void MakeFuzzDeviceFolder(const char* targetName)
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(targetName) + "-fuzz-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so from here on pattern holds the name of the folder
    // really made.
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "%s fuzzer: no temporary folder\n", targetName);
        std::abort();
    }
    g_root = pattern;
    std::atexit(RemoveRoot);
    host::sys::SetDeviceRoot(g_root);
}

DatabaseIdentity WriteFuzzModuleFile(const std::uint8_t* data, std::size_t size, std::uint32_t type,
                                     std::uint32_t creator)
{
    {
        // The inner scope closes the stream, so the bytes are flushed before the caller opens the
        // file; truncation drops the tail of a longer earlier input.
        std::ofstream out(g_root / "Fuzz.pdb", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    DatabaseIdentity identity{};
    identity.type = type;
    identity.creator = creator;
    SetIdentityPath(&identity, "\\Fuzz.pdb");
    return identity;
}
