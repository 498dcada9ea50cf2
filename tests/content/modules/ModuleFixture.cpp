// The per-test device root of the content module tests.
#include "ModuleFixture.h"

#include <stdlib.h>

#include "host/sys/DeviceFolder.h"

void ModuleFixture::SetUp()
{
    // mkdtemp writes the random suffix over the six X's in place, so it needs a writable string,
    // which afterwards holds the path of the new folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "modules-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    std::filesystem::create_directories(m_root / "My Documents" / "Orvane");
    host::sys::SetDeviceRoot(m_root);
}

void ModuleFixture::TearDown() { std::filesystem::remove_all(m_root); }

std::filesystem::path ModuleFixture::MachinePath(const std::string& fileName) const
{
    return m_root / "My Documents" / "Orvane" / fileName;
}

DatabaseIdentity ModuleFixture::WriteDatabase(const std::string& fileName, const PdbContents& contents) const
{
    // The file goes to the host path while the identity gets the device path, so both spellings
    // and the folder made in SetUp must stay in step.
    EXPECT_TRUE(WritePdbFile(MachinePath(fileName), contents));
    DatabaseIdentity identity{};
    identity.type = contents.type;
    identity.creator = contents.creator;
    EXPECT_TRUE(SetIdentityPath(&identity, ("\\My Documents\\Orvane\\" + fileName).c_str()));
    return identity;
}
