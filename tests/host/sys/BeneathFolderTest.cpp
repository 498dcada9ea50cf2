// A look at a file beneath a held folder tells what opening it would: every kind of entry,
// the links refused at any component, and the folder of a run of files held between looks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "host/sys/BeneathFolder.h"

namespace {

namespace fs = std::filesystem;
using host::sys::BeneathFile;
using host::sys::BeneathFolder;
using host::sys::BeneathStatus;

class BeneathFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::path(testing::TempDir()) / ("beneath_" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "sub" / "deeper");
        fs::create_directories(m_root / "outside");
        Write("five.pdb", "12345");
        Write("empty.pdb", "");
        Write("sub/a.pdb", "aa");
        Write("sub/b.pdb", "bbb");
        Write("sub/deeper/c.pdb", "c");
        Write("outside/secret.pdb", "secret");
        Write("closed.pdb", "shut");
        fs::permissions(m_root / "closed.pdb", fs::perms::none);
        fs::create_symlink("five.pdb", m_root / "link.pdb");
        fs::create_symlink(m_root / "outside", m_root / "outlink");
        fs::create_symlink("sub", m_root / "sublink");
        ASSERT_EQ(::mkfifo((m_root / "pipe.pdb").c_str(), 0600), 0);
        fs::create_directories(m_root / "folder.pdb");
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string socketPath = (m_root / "socket.pdb").string();
        ASSERT_LT(socketPath.size(), sizeof address.sun_path);
        socketPath.copy(address.sun_path, socketPath.size());
        ASSERT_EQ(::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    void TearDown() override
    {
        ::close(m_socket);
        fs::remove_all(m_root);
    }

    void Write(const std::string& relative, const std::string& bytes)
    {
        std::ofstream(m_root / relative, std::ios::binary) << bytes;
    }

    fs::path m_root;
    int m_socket = -1;
};

TEST_F(BeneathFolderTest, ALookTellsWhatTheOpenFinds)
{
    const struct {
        const char* relative;
        BeneathStatus status;
        std::uint64_t size;
    } cases[] = {
        {"five.pdb", BeneathStatus::Opened, 5},
        {"empty.pdb", BeneathStatus::Opened, 0},
        {"sub/a.pdb", BeneathStatus::Opened, 2},
        {"sub/b.pdb", BeneathStatus::Opened, 3},
        {"sub/deeper/c.pdb", BeneathStatus::Opened, 1},
        {"sub/a.pdb", BeneathStatus::Opened, 2},
        {"./sub//b.pdb", BeneathStatus::Opened, 3},
        {"missing.pdb", BeneathStatus::Missing, 0},
        {"sub/missing.pdb", BeneathStatus::Missing, 0},
        {"nowhere/a.pdb", BeneathStatus::Missing, 0},
        {"link.pdb", BeneathStatus::Link, 0},
        {"outlink/secret.pdb", BeneathStatus::Link, 0},
        {"sublink/a.pdb", BeneathStatus::Link, 0},
        {"five.pdb/a.pdb", BeneathStatus::NotRegular, 0},
        {"five.pdb/", BeneathStatus::NotRegular, 0},
        {"pipe.pdb", BeneathStatus::NotRegular, 0},
        {"folder.pdb", BeneathStatus::NotRegular, 0},
        {"socket.pdb", BeneathStatus::Unreadable, 0},
        {"../outside/secret.pdb", BeneathStatus::Outside, 0},
        {"/etc/passwd", BeneathStatus::Outside, 0},
    };
    BeneathFolder looking;
    BeneathFolder opening;
    ASSERT_TRUE(looking.Open(m_root.string()));
    ASSERT_TRUE(opening.Open(m_root.string()));
    for (const auto& entry : cases) {
        BeneathFile opened = opening.OpenFile(entry.relative);
        if (opened.fd >= 0)
            ::close(opened.fd);
        BeneathFile looked = looking.LookAtFile(entry.relative);
        EXPECT_EQ(looked.fd, -1) << entry.relative;
        EXPECT_EQ(looked.status, opened.status) << entry.relative;
        EXPECT_EQ(looked.size, opened.size) << entry.relative;
        EXPECT_EQ(looked.status, entry.status) << entry.relative;
        EXPECT_EQ(looked.size, entry.size) << entry.relative;
    }
    // A file whose mode grants no read is asked of the open, whoever the process is.
    BeneathFile opened = opening.OpenFile("closed.pdb");
    if (opened.fd >= 0)
        ::close(opened.fd);
    BeneathFile looked = looking.LookAtFile("closed.pdb");
    EXPECT_EQ(looked.fd, -1);
    EXPECT_EQ(looked.status, opened.status);
    EXPECT_EQ(looked.size, opened.size);
}

TEST_F(BeneathFolderTest, TheFolderOfARunOfLooksIsHeldAndLetGo)
{
    auto openDescriptors = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
    };
    const auto before = openDescriptors();
    {
        BeneathFolder folder;
        ASSERT_TRUE(folder.Open(m_root.string()));
        EXPECT_EQ(folder.LookAtFile("sub/a.pdb").status, BeneathStatus::Opened);
        // A folder that becomes a link between two runs of looks is refused at the second.
        EXPECT_EQ(folder.LookAtFile("five.pdb").status, BeneathStatus::Opened);
        fs::rename(m_root / "sub", m_root / "moved");
        fs::create_symlink("moved", m_root / "sub");
        EXPECT_EQ(folder.LookAtFile("sub/deeper/c.pdb").status, BeneathStatus::Link);
        EXPECT_EQ(folder.LookAtFile("moved/b.pdb").size, 3u);
        // Opened again, the folder forgets what it held.
        ASSERT_TRUE(folder.Open((m_root / "moved").string()));
        EXPECT_EQ(folder.LookAtFile("deeper/c.pdb").size, 1u);
        EXPECT_EQ(openDescriptors(), before + 2);
    }
    EXPECT_EQ(openDescriptors(), before);
}

// An access list can refuse a read that the mode bits grant: the look asks the kernel, as the
// open does, and tells the same refusal. Shown in a child that becomes another user, since
// root reads through any list.
TEST_F(BeneathFolderTest, AReadAnAccessListRefusesIsToldAsTheOpenTellsIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to become another user";
    constexpr std::uint32_t kNobody = 65534;
    Write("listed.pdb", "listed");
    fs::permissions(m_root / "listed.pdb", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                               fs::perms::others_read);
    // Version 2, then (tag, permissions, id) entries in tag order: the owner rw, the user
    // nobody nothing, the owning group, the mask and everyone else r.
    const std::uint16_t entries[][4] = {
        {0x01, 6, 0xFFFF, 0xFFFF}, {0x02, 0, kNobody & 0xFFFF, kNobody >> 16}, {0x04, 4, 0xFFFF, 0xFFFF},
        {0x10, 4, 0xFFFF, 0xFFFF}, {0x20, 4, 0xFFFF, 0xFFFF}};
    std::string acl("\x02\0\0\0", 4);
    for (const auto& entry : entries)
        for (std::uint16_t half : entry)
            acl.append({static_cast<char>(half & 0xFF), static_cast<char>(half >> 8)});
    if (::setxattr((m_root / "listed.pdb").c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "the file system keeps no access lists";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setresgid(kNobody, kNobody, kNobody) != 0 || ::setresuid(kNobody, kNobody, kNobody) != 0)
            ::_exit(2);
        BeneathFolder folder;
        if (!folder.Open(m_root.string()))
            ::_exit(3);
        const BeneathFile opened = folder.OpenFile("listed.pdb");
        const BeneathFile looked = folder.LookAtFile("listed.pdb");
        const bool same = opened.fd < 0 && opened.status == BeneathStatus::Unreadable && looked.status == opened.status;
        ::_exit(same ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
