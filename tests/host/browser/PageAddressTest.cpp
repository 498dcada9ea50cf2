// Where the browser control's addresses lead: what it reads, what it only points at, and
// what it refuses, decided before anything is read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/browser/PageAddress.h"
#include "host/sys/DeviceFolder.h"

using host::browser::AddressKind;
using host::browser::ResolveAddress;

namespace {

class PageAddressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A folder of this process's own: each test runs in a process of its own, side by side.
        m_base = std::filesystem::temp_directory_path() / ("page-address-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_base / "installer" / "desc");
        std::ofstream(m_base / "installer" / "desc" / "kjv.html") << "<p>KJV</p>";
        std::ofstream(m_base / "secret.html") << "<p>secret</p>";
        std::filesystem::create_symlink(m_base / "secret.html", m_base / "installer" / "desc" / "link.html");
        m_folder = (m_base / "installer").string();
    }
    void TearDown() override { std::filesystem::remove_all(m_base); }

    std::filesystem::path m_base;
    std::string m_folder;
};

TEST_F(PageAddressTest, EachAddressLeadsWhereItShould)
{
    const std::string file = "file://" + m_folder;
    struct Case {
        std::string address;
        AddressKind kind;
        std::string path;  // relative to the test's base folder, for local and outside files
    } cases[] = {
        {"about:blank", AddressKind::Blank, ""},
        {"", AddressKind::Blank, ""},
        {"https://www.orvane.example/kjv", AddressKind::Remote, ""},
        {"HTTP://www.orvane.example/", AddressKind::Remote, ""},
        {"https:///no-host", AddressKind::Unsupported, ""},
        {"https://with space.example/", AddressKind::Unsupported, ""},
        {"javascript:alert(1)", AddressKind::Unsupported, ""},
        {"ftp://files.example/x.html", AddressKind::Unsupported, ""},
        // Relative to the installer folder, with either separator.
        {"desc/kjv.html", AddressKind::LocalFile, "installer/desc/kjv.html"},
        {"desc\\kjv.html", AddressKind::LocalFile, "installer/desc/kjv.html"},
        {"../secret.html", AddressKind::Outside, "secret.html"},
        {"desc/../../secret.html", AddressKind::Outside, "secret.html"},
        {m_folder + "/desc/kjv.html", AddressKind::LocalFile, "installer/desc/kjv.html"},
        {"/etc/passwd", AddressKind::Outside, ""},
        // File addresses.
        {file + "/desc/kjv.html", AddressKind::LocalFile, "installer/desc/kjv.html"},
        {"file://localhost" + m_folder + "/desc/kjv.html", AddressKind::LocalFile, "installer/desc/kjv.html"},
        {file + "/desc/%6Bjv.html", AddressKind::LocalFile, "installer/desc/kjv.html"},
        {file + "/desc/%2E%2E/%2E%2E/secret.html", AddressKind::Outside, "secret.html"},
        {"file:///etc/passwd", AddressKind::Outside, ""},
        {"file://elsewhere/share/page.html", AddressKind::Unsupported, ""},
        {file + "/desc/kjv.html%00.txt", AddressKind::Unsupported, ""},
        {file + "/desc/%zz.html", AddressKind::Unsupported, ""},
        // A link inside the folder to a file outside it is outside.
        {"desc/link.html", AddressKind::Outside, "installer/desc/link.html"},
        // The folder itself is no page.
        {".", AddressKind::Outside, ""},
    };
    for (const Case& c : cases) {
        host::browser::ResolvedAddress resolved = ResolveAddress(host::sys::FromUtf8(c.address), m_folder);
        EXPECT_EQ(resolved.kind, c.kind) << c.address;
        if (!c.path.empty()) {
            EXPECT_EQ(std::filesystem::path(resolved.path), (m_base / c.path).lexically_normal()) << c.address;
        }
    }
}

TEST_F(PageAddressTest, WithoutALocalFolderNoFileIsRead)
{
    EXPECT_EQ(ResolveAddress(u"desc/kjv.html", "").kind, AddressKind::Outside);
    EXPECT_EQ(ResolveAddress(host::sys::FromUtf8("file://" + m_folder + "/desc/kjv.html"), "").kind,
              AddressKind::Outside);
}

}  // namespace
