// The temporary device root of the storage tests.
#include "tests/host/sys/StorageTestRoot.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/sys/DeviceFolder.h"
#include "host/sys/FileFaults.h"
#include "host/sys/WinReg.h"

namespace storage_test {

// Puts each test on its own unique temporary folder as the device root. Setup and teardown both
// clear file faults and reload the registry, so a fault or setting made by one test does not reach
// the next. The helpers work on the host's own file system below that root, past the file
// functions under test.
void DeviceRootTest::SetUp() {
    // mkdtemp writes the final name over the six X's, so the string must be writable and holds the
    // real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "storage-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    host::sys::SetDeviceRoot(m_root);
    host::sys::testing::ClearFileFaults();
    host::sys::testing::ReloadRegistry();
}

void DeviceRootTest::TearDown() {
    host::sys::testing::ClearFileFaults();
    host::sys::testing::ReloadRegistry();
    // With an error code, a failed removal does not throw out of teardown.
    std::error_code error;
    std::filesystem::remove_all(m_root, error);
}

void DeviceRootTest::MakeFile(const std::string& relative, const std::string& content) {
    std::filesystem::path path = m_root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

void DeviceRootTest::MakeFolder(const std::string& relative) { std::filesystem::create_directories(m_root / relative); }

std::string DeviceRootTest::ReadMachineFile(const std::string& relative) const {
    std::ifstream file(m_root / relative, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool DeviceRootTest::MachineExists(const std::string& relative) const {
    // symlink_status looks at a link itself, so a dangling link still exists here.
    return std::filesystem::exists(std::filesystem::symlink_status(m_root / relative));
}

}  // namespace storage_test
