// Fuzz target: the installer's outside input. The bytes are read as setup.xml in an installer
// folder that holds a module, a sub-folder, a link out of the folder and a pipe; as a module
// file carrying an embedded description; and line by line as paths, each resolved beneath the
// installer folder and on the device. What was read is planned for copying and told.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "host/sys/BeneathFolder.h"
#include "host/sys/DeviceFolder.h"
#include "setup/catalogue/Catalogue.h"
#include "setup/device/CopyPlan.h"

namespace {

namespace fs = std::filesystem;

// The fixture folders, made once: "<work>/installer" and the device root "<work>/device".
const fs::path& Work()
{
    static const fs::path work = [] {
        fs::path folder = fs::temp_directory_path() / ("setup-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "installer" / "modules");
        fs::create_directories(folder / "device" / "My Documents" / "Orvane");
        std::ofstream(folder / "installer" / "modules" / "kjv.pdb") << std::string(100, 'k');
        std::ofstream(folder / "installer" / "app.cab") << "cab";
        fs::create_directory_symlink("/", folder / "installer" / "rootlink");
        fs::create_symlink("/etc/hostname", folder / "installer" / "modules" / "link.pdb");
        ::mkfifo((folder / "installer" / "modules" / "pipe.pdb").c_str(), 0600);
        fs::create_directory_symlink("/", folder / "device" / "My Documents" / "Orvane" / "Linked");
        host::sys::SetDeviceRoot(folder / "device");
        std::atexit([] { std::error_code error; fs::remove_all(Work(), error); });
        return folder;
    }();
    return work;
}

void Write(const fs::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string installer = (Work() / "installer").string();

    Write(Work() / "installer" / "setup.xml", bytes);
    Write(Work() / "installer" / "found.pdb", bytes);
    Catalogue catalogue;
    ScanReport report;
    LoadSetupXml(installer, &catalogue, &report);
    Catalogue candidates;
    FindDatabaseFiles(installer, catalogue, &candidates);
    for (SetupComponent& candidate : candidates)
        if (ParseEmbeddedSetupData(candidate.SourcePath(), nullptr, nullptr, &candidate, &report))
            catalogue.push_back(candidate);
    ScanReportText(report);
    std::vector<int> all;
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        all.push_back(static_cast<int>(i));
    PlanCopies(catalogue, all, "My Documents");

    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t stop = std::min(bytes.find('\n', start), bytes.size());
        std::string_view line = bytes.substr(start, stop - start);
        host::sys::BeneathFile opened = host::sys::OpenBeneath(installer, line);
        if (opened.fd >= 0)
            ::close(opened.fd);
        std::u16string device = u"\\" + host::sys::FromUtf8(line);
        host::sys::ResolvedPath resolved;
        if (host::sys::ResolveDevicePath(device.c_str(), &resolved) &&
            !resolved.path.native().starts_with((Work() / "device").native()))
            __builtin_trap();  // a resolved path left the device
        start = stop + 1;
    }
    return 0;
}
