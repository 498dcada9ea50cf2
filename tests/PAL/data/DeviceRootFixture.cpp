// The per-test device root of the data manager's tests.
#include "DeviceRootFixture.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "host/sys/DeviceFolder.h"
#include "host/sys/FileFaults.h"
#include "host/sys/WinBaseTime.h"

// Gives a test its own temporary directory as the device root and translates device paths into it.
// SetUp makes the directory, points the host layer at it, disarms leftover file faults and freezes
// the clock; TearDown clears the faults, returns to real time and deletes the tree. The file
// helpers all go through MachinePath, so they need the m_root that SetUp stores.
void DeviceRootFixture::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "datamgr-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern holds the real path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    host::sys::SetDeviceRoot(m_root);
    host::sys::testing::ClearFileFaults();
    SetNow(kStartSeconds1970);
}

void DeviceRootFixture::TearDown()
{
    host::sys::testing::ClearFileFaults();
    host::sys::testing::UseRealTime();
    std::filesystem::remove_all(m_root);
}

void DeviceRootFixture::SetNow(std::int64_t seconds1970)
{
    host::sys::testing::UseFakeTime(seconds1970 * 1000000);
}

std::filesystem::path DeviceRootFixture::MachinePath(const std::string& devicePath) const
{
    // The leading backslashes must go: joined to an absolute path, operator/ would drop m_root.
    // "\a\b.pdb" ends up as "a/b.pdb" below the root. An empty path, or one of backslashes alone,
    // makes substr throw std::out_of_range.
    std::string relative = devicePath.substr(devicePath.find_first_not_of('\\'));
    for (char& c : relative) {
        if (c == '\\')
            c = '/';
    }
    return m_root / relative;
}

bool DeviceRootFixture::DeviceFileExists(const std::string& devicePath) const
{
    return std::filesystem::is_regular_file(MachinePath(devicePath));
}

Bytes DeviceRootFixture::ReadDeviceFile(const std::string& devicePath) const
{
    std::ifstream in(MachinePath(devicePath), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void DeviceRootFixture::WriteDeviceFile(const std::string& devicePath, const Bytes& bytes) const
{
    std::filesystem::path path = MachinePath(devicePath);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void DeviceRootFixture::MakeDeviceFolder(const std::string& devicePath) const
{
    std::filesystem::create_directories(MachinePath(devicePath));
}
