// The user's private runtime folder and the peer credential check: a folder others could
// reach is refused, and so is a peer running as another user.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "SysPeerProcess.h"
#include "host/sys/InstanceChannel.h"
#include "host/sys/Process.h"
#include "host/sys/RuntimeFolder.h"
#include "host/sys/Sync.h"
#include "host/win/WinConstants.h"

namespace {

using sysproc_test::PrivateRuntimeFolder;

// Checks who may use the runtime folder and which peers are accepted over a socket. The folder
// tests work under a fresh base folder, leave the host folder missing or put something unfit in
// its place, and look at the path returned; an empty one means refusal. The credential tests
// compare user ids directly and then through connected sockets. Those that need a second user are
// skipped unless run as root, since only root can give files away or change its user id.
constexpr uid_t kNobody = 65534;

void MakeFolder(const std::filesystem::path& folder, mode_t mode)
{
    mkdir(folder.c_str(), 0700);
    chmod(folder.c_str(), mode);  // beyond what the umask lets mkdir give
}

TEST(RuntimeFolderTest, IsMadePrivateWhenMissing)
{
    PrivateRuntimeFolder folder;
    EXPECT_EQ(host::sys::RuntimeFolder(), folder.HostFolder().string());
    struct stat info;
    // lstat does not follow links, so a symbolic link here would show up as a link and not as the
    // folder behind it.
    ASSERT_EQ(lstat(folder.HostFolder().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Each way the folder can fail to be this user's alone; every user of the folder refuses.
TEST(RuntimeFolderTest, AFolderThatIsNotPrivateIsRefusedByEveryUser)
{
    struct Case {
        const char* what;
        void (*spoil)(const std::filesystem::path& hostFolder);
    };
    const Case cases[] = {
        {"open to the group", [](const std::filesystem::path& f) { MakeFolder(f, 0750); }},
        {"open to others", [](const std::filesystem::path& f) { MakeFolder(f, 0701); }},
        {"a symbolic link", [](const std::filesystem::path& f) {
             // The link's target is itself a folder with mode 0700, so the link alone is the
             // reason for refusal.
             MakeFolder(f.string() + "-real", 0700);
             std::filesystem::create_directory_symlink(f.string() + "-real", f);
         }},
        {"a plain file", [](const std::filesystem::path& f) { close(open(f.c_str(), O_CREAT | O_WRONLY, 0600)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new base folder, so nothing is left over from the case before.
        PrivateRuntimeFolder folder;
        c.spoil(folder.HostFolder());
        EXPECT_EQ(host::sys::RuntimeFolder(), "");
        SetLastError(0);
        EXPECT_FALSE(CreateMutexW(nullptr, FALSE, u"name"));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        EXPECT_FALSE(host::sys::StartInstanceChannel({}));
        EXPECT_TRUE(host::sys::ListPeerWindows().empty());
    }
}

TEST(RuntimeFolderTest, AFolderOwnedByAnotherUserIsRefused)
{
    if (getuid() != 0)
        GTEST_SKIP() << "only root can give the folder to another user";
    PrivateRuntimeFolder folder;
    // The mode is the right one, so the refusal below can only come from the owner.
    ASSERT_EQ(mkdir(folder.HostFolder().c_str(), 0700), 0);
    ASSERT_EQ(chown(folder.HostFolder().c_str(), kNobody, kNobody), 0);
    EXPECT_EQ(host::sys::RuntimeFolder(), "");
}

TEST(PeerCredentialTest, OnlyThisUsersUidPasses)
{
    EXPECT_TRUE(host::sys::IsSameUser(getuid()));
    EXPECT_FALSE(host::sys::IsSameUser(getuid() + 1));
    // If the test itself runs as kNobody, user 0 serves as the other user.
    EXPECT_FALSE(host::sys::IsSameUser(kNobody == getuid() ? 0 : kNobody));

    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(host::sys::PeerIsSameUser(pair[0]));
    close(pair[0]);
    close(pair[1]);
    int notASocket[2];
    ASSERT_EQ(pipe(notASocket), 0);
    // A pipe has no peer credentials to ask for, and a failed query has to count as a refusal.
    EXPECT_FALSE(host::sys::PeerIsSameUser(notASocket[0]));
    close(notASocket[0]);
    close(notASocket[1]);
}

// A real peer of another user: a child that gives up root before it connects.
TEST(PeerCredentialTest, APeerOfAnotherUserIsRefused)
{
    if (getuid() != 0)
        GTEST_SKIP() << "only root can run a peer as another user";
    PrivateRuntimeFolder folder;
    std::string path = (folder.Base() / "open.sock").string();
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The extra byte copies the terminator. The path with it must fit sun_path, which holds 108
    // bytes on Linux.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    // mkdtemp makes the base folder for its owner only. The other user needs search permission on
    // it and write permission on the socket to connect.
    chmod(folder.Base().c_str(), 0755);
    chmod(path.c_str(), 0777);
    // The fork comes after listen, so the child cannot try to connect too early.
    pid_t child = fork();
    if (child == 0) {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        // The group has to change first, because after setuid the child no longer has the right to
        // change it.
        bool ok = setgid(kNobody) == 0 && setuid(kNobody) == 0 &&
                  connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        char byte;
        if (ok)
            (void)!read(fd, &byte, 1);  // until the test has looked at the connection
        _exit(ok ? 0 : 1);
    }
    // Waiting with a limit keeps accept from blocking forever if the child failed to connect.
    pollfd waiting{listener, POLLIN, 0};
    ASSERT_EQ(poll(&waiting, 1, 10000), 1) << "the peer did not connect";
    int client = accept(listener, nullptr, nullptr);
    ASSERT_GE(client, 0);
    EXPECT_FALSE(host::sys::PeerIsSameUser(client));
    // Closing the connection ends the child's read. It must come before waitpid, or each process
    // would wait for the other.
    close(client);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(listener);
}

}  // namespace
