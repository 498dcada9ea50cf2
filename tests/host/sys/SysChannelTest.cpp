// The instance channel between two real processes: the second lists the first's
// windows, hands it copy data and gets its answer; a peer that is gone, broken or lying
// about sizes gives nothing and never hangs the asker.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "SysPeerProcess.h"
#include "host/sys/DeviceFolder.h"
#include "host/sys/InstanceChannel.h"
#include "host/sys/Process.h"
#include "host/sys/RuntimeFolder.h"

namespace {

using host::sys::PeerWindow;
using sysproc_test::PeerProcess;
using sysproc_test::PrivateRuntimeFolder;

// Runs the channel's asking side against a helper process, then against sockets and listeners the
// tests make themselves. Processes find each other through sockets named after their pids in the
// runtime folder, which the fixture makes private. The helper prints "ready" and then a line for
// each copy data or front request that reaches it, so a test can compare what was sent with what
// arrived. The hand-made listeners send raw bytes instead, to show how the asker takes answers a
// proper peer would not give.
constexpr std::uint32_t kProductWindow = 0x1234;
constexpr std::uint32_t kOtherWindow = 0x5678;

class InstanceChannelTest : public ::testing::Test {
protected:
    void StartPeer()
    {
        m_peer = std::make_unique<PeerProcess>(std::vector<std::string>{"channel"});
        // Waiting for this line keeps a test from asking before the helper is up.
        ASSERT_EQ(m_peer->ReadLine(), "ready");
        // Title and module path stay empty, since sending and bringing to the front work here with
        // the pid and window alone.
        m_product = PeerWindow{static_cast<std::uint32_t>(m_peer->Pid()), kProductWindow, u"", u""};
    }
    std::filesystem::path SocketOf(pid_t pid) const
    {
        // For pid 4321 the name is peer-4321.sock.
        return std::filesystem::path(host::sys::InstanceChannelFolder()) / ("peer-" + std::to_string(pid) + ".sock");
    }

    // Members are destroyed in reverse order, so the peer goes before the folder that its socket
    // lives in.
    PrivateRuntimeFolder m_folder;
    std::unique_ptr<PeerProcess> m_peer;
    PeerWindow m_product;
};

TEST_F(InstanceChannelTest, ListsTheWindowsOfTheOtherProcess)
{
    StartPeer();
    std::vector<PeerWindow> windows = host::sys::ListPeerWindows();
    ASSERT_EQ(windows.size(), 2u);
    const std::u16string helperPath = windows[0].modulePath;
    EXPECT_TRUE(helperPath.ends_with(u"\\sys_peer_helper")) << host::sys::ToUtf8(helperPath);
    EXPECT_EQ(windows[0].pid, static_cast<std::uint32_t>(m_peer->Pid()));
    EXPECT_EQ(windows[0].hwnd, kProductWindow);
    EXPECT_EQ(windows[0].title, u"Lumera");
    EXPECT_EQ(windows[1].hwnd, kOtherWindow);
    EXPECT_EQ(windows[1].title, u"Other window");
    EXPECT_EQ(windows[1].modulePath, helperPath);
}

TEST_F(InstanceChannelTest, AProcessOnAnotherDeviceFolderIsNoPeer)
{
    StartPeer();
    ASSERT_EQ(host::sys::ListPeerWindows().size(), 2u);
    const std::filesystem::path root = host::sys::DeviceRoot();
    // Only this process changes its root. The helper keeps the one it started with, so the two no
    // longer match.
    host::sys::SetDeviceRoot(m_folder.HostFolder() / "another-device");
    EXPECT_TRUE(host::sys::ListPeerWindows().empty());
    host::sys::SetDeviceRoot(root);
    // With the root put back the peer is listed again, so being passed over did not cost it its
    // socket.
    EXPECT_EQ(host::sys::ListPeerWindows().size(), 2u);
}

TEST_F(InstanceChannelTest, ThisProcessIsNotItsOwnPeer)
{
    StartPeer();
    host::sys::ChannelHandlers mine;
    // This window would show up as a third one if the process asked its own socket.
    mine.listTopLevelWindows = [] { return std::vector<PeerWindow>{{0, 1, u"Lumera", u"\\me"}}; };
    ASSERT_TRUE(host::sys::StartInstanceChannel(mine));
    EXPECT_TRUE(std::filesystem::exists(SocketOf(getpid())));
    std::vector<PeerWindow> windows = host::sys::ListPeerWindows();
    EXPECT_EQ(windows.size(), 2u);
    for (const PeerWindow& w : windows)
        EXPECT_EQ(w.pid, static_cast<std::uint32_t>(m_peer->Pid()));
    host::sys::StopInstanceChannel();
    EXPECT_FALSE(std::filesystem::exists(SocketOf(getpid())));
}

// The receiver gets exactly the bytes sent: no terminator added, none dropped, odd sizes kept.
TEST_F(InstanceChannelTest, DeliversCopyDataAsSentAndReturnsTheAnswer)
{
    StartPeer();
    struct Case {
        std::uint32_t window;
        std::uintptr_t dwData;
        std::string bytes;
        std::intptr_t answer;
        const char* seen;
    };
    // The helper answers 1000 plus the byte count for the product window, so 10 bytes give 1010,
    // and 0 for the other one. The explicit lengths keep the NULs inside the strings. In the
    // expected lines the windows are decimal, 0x1234 being 4660, and the bytes are hex.
    const Case cases[] = {
        {kProductWindow, 0, std::string("v\0e\0s\0k\0\0\0", 10), 1010, "copydata 4660 0 10 [7600650073006b000000]"},
        {kProductWindow, 0, "", 1000, "copydata 4660 0 0 []"},
        {kProductWindow, 7, std::string("a\0b", 3), 1003, "copydata 4660 7 3 [610062]"},
        {kOtherWindow, 0, "x", 0, "copydata 22136 0 1 [78]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seen);
        // Starting from -1 shows that an answer of 0 was really written by the call.
        std::intptr_t answer = -1;
        PeerWindow to = m_product;
        to.hwnd = c.window;
        // The return value tells of delivery only: it is true for the last case too, where the
        // answer is 0.
        EXPECT_TRUE(host::sys::SendCopyDataToPeer(to, c.dwData, c.bytes.data(),
                                                  static_cast<std::uint32_t>(c.bytes.size()), &answer));
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(m_peer->ReadLine(), c.seen);
    }
}

TEST_F(InstanceChannelTest, CopyDataBeyondTheLimitIsNotSent)
{
    StartPeer();
    // The limit itself is still allowed: 65536 bytes arrive and the answer is 66536.
    std::vector<std::uint8_t> largest(host::sys::kMaxCopyData, 0x41);
    std::intptr_t answer = 0;
    EXPECT_TRUE(host::sys::SendCopyDataToPeer(m_product, 0, largest.data(), host::sys::kMaxCopyData, &answer));
    EXPECT_EQ(answer, 1000 + static_cast<std::intptr_t>(host::sys::kMaxCopyData));
    EXPECT_TRUE(m_peer->ReadLine().starts_with("copydata 4660 0 65536 [4141"));

    std::vector<std::uint8_t> tooLarge(host::sys::kMaxCopyData + 1, 0x42);
    EXPECT_FALSE(host::sys::SendCopyDataToPeer(m_product, 0, tooLarge.data(), host::sys::kMaxCopyData + 1, &answer));
    // A null pointer with a length other than 0 is refused as well.
    EXPECT_FALSE(host::sys::SendCopyDataToPeer(m_product, 0, nullptr, 4, &answer));
    // The peer saw neither: the next thing it reports is the front request.
    EXPECT_TRUE(host::sys::BringPeerToFront(m_product));
    EXPECT_EQ(m_peer->ReadLine(), "front 4660");
}

TEST_F(InstanceChannelTest, BringsOnlyTheWindowThePeerAcceptsToTheFront)
{
    StartPeer();
    EXPECT_TRUE(host::sys::BringPeerToFront(m_product));
    EXPECT_EQ(m_peer->ReadLine(), "front 4660");
    PeerWindow other = m_product;
    other.hwnd = kOtherWindow;
    // The refusal comes from the peer itself: the line read next shows that the request did reach
    // it.
    EXPECT_FALSE(host::sys::BringPeerToFront(other));
    EXPECT_EQ(m_peer->ReadLine(), "front 22136");
}

TEST_F(InstanceChannelTest, APeerThatEndedIsGoneAndItsSocketWithIt)
{
    StartPeer();
    ASSERT_TRUE(std::filesystem::exists(SocketOf(m_peer->Pid())));
    EXPECT_EQ(m_peer->Finish(), 0);
    // The pid comes from m_product, which keeps the value stored at the start.
    EXPECT_FALSE(std::filesystem::exists(SocketOf(m_product.pid))) << "a clean end removes its socket";
    EXPECT_TRUE(host::sys::ListPeerWindows().empty());
    std::intptr_t answer = 0;
    EXPECT_FALSE(host::sys::SendCopyDataToPeer(m_product, 0, "x", 1, &answer));
    EXPECT_FALSE(host::sys::BringPeerToFront(m_product));
}

TEST_F(InstanceChannelTest, SocketsLeftByKilledProcessesAreRemoved)
{
    StartPeer();
    // The pid is kept from before the kill, because the socket names below are built from it.
    pid_t killed = m_peer->Pid();
    m_peer->Kill();
    ASSERT_TRUE(std::filesystem::exists(SocketOf(killed))) << "a killed process cannot clean up";
    // And a socket its owner died with before publishing it.
    std::filesystem::path unpublished =
        std::filesystem::path(host::sys::InstanceChannelFolder()) / ("bind-" + std::to_string(killed) + ".sock");
    // A hard link gives the dead socket a second name, the one a socket has before it is
    // published.
    std::filesystem::create_hard_link(SocketOf(killed), unpublished);
    // Listing the peers is also what clears away the dead sockets.
    EXPECT_TRUE(host::sys::ListPeerWindows().empty());
    EXPECT_FALSE(std::filesystem::exists(SocketOf(killed)));
    EXPECT_FALSE(std::filesystem::exists(unpublished));
}

// A socket nobody listens on under the name of a live process (its pid was reused).
TEST_F(InstanceChannelTest, ASocketWithoutListenerIsRemoved)
{
    // Checked before a socket is made by hand, so that it lands in the private folder and nowhere
    // else.
    ASSERT_EQ(host::sys::RuntimeFolder(), m_folder.HostFolder().string());
    // The parent process is alive for as long as the test runs, so its pid alone cannot show the
    // socket to be stale.
    std::string path = SocketOf(getppid()).string();
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The added byte is the closing NUL. sun_path is a small fixed array, so the whole path has to
    // be short.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The socket was bound but never listened on, and closing it leaves the file behind, so
    // connecting to it is refused.
    close(fd);
    EXPECT_TRUE(host::sys::ListPeerWindows().empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A fake peer under the name of a live process (this test's parent) that answers one
// request with scripted bytes, or closes without answering.
class ScriptedPeer {
public:
    // The socket is bound and listening before the thread starts, so an asker can connect as soon
    // as the constructor returns.
    ScriptedPeer(const std::filesystem::path& socketPath, std::string reply) : m_path(socketPath)
    {
        // Non-blocking, so that accept returns at once with an error when the wait below ended
        // through m_stop and no client came.
        m_listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, m_path.c_str(), m_path.string().size() + 1);
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_listener, 1);
        m_thread = std::thread([this, reply] {
            pollfd waiting{m_listener, POLLIN, 0};
            // poll gives 0 after 50 ms without a client, and m_stop is then looked at again. This
            // bounds how long the destructor waits.
            while (!m_stop && poll(&waiting, 1, 50) == 0) {
            }
            int client = accept(m_listener, nullptr, nullptr);
            if (client < 0)
                return;
            // The request is read but not looked at. MSG_NOSIGNAL keeps a client that has already
            // hung up from ending the test with SIGPIPE.
            char request[16];
            (void)!recv(client, request, sizeof request, 0);
            (void)!send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(client);
        });
    }
    ~ScriptedPeer()
    {
        m_stop = true;
        // The thread uses the listener, so it must end before the listener is closed. Removing the
        // file afterwards lets the next peer bind the same path, which would otherwise be taken.
        m_thread.join();
        close(m_listener);
        std::filesystem::remove(m_path);
    }

private:
    std::filesystem::path m_path;
    int m_listener;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The bytes stay in this machine's own order.
std::string U32(std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// A text as the channel writes it: its count of UTF-16 units, then the units.
std::string Text(const std::u16string& text)
{
    return U32(static_cast<std::uint32_t>(text.size())) +
           std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

TEST_F(InstanceChannelTest, MalformedAnswersGiveNothing)
{
    ASSERT_EQ(host::sys::RuntimeFolder(), m_folder.HostFolder().string());
    struct Case {
        const char* what;
        std::string reply;
    };
    // An answer is a window count, then for each window its handle, title and module path. In the
    // last case the title promises 6 units, but substr(4) drops the second count, so only the 4
    // bytes of "Lu" follow.
    const Case cases[] = {
        {"no answer", ""},
        {"a window count beyond the bound", U32(0xFFFFFFFF)},
        {"a title longer than the bound", U32(1) + U32(kProductWindow) + U32(1025)},
        {"fewer windows than counted", U32(2) + U32(kProductWindow) + Text(u"Lumera") + Text(u"\\bible")},
        {"a text cut short", U32(1) + U32(kProductWindow) + U32(6) + Text(u"Lu").substr(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPeer peer(SocketOf(getppid()), c.reply);
        EXPECT_TRUE(host::sys::ListPeerWindows().empty());
    }
    // Each scripted peer serves one connection, so the send needs a new one.
    ScriptedPeer silent(SocketOf(getppid()), "");
    std::intptr_t answer = 0;
    EXPECT_FALSE(host::sys::SendCopyDataToPeer(PeerWindow{static_cast<std::uint32_t>(getppid()), 1, u"", u""}, 0,
                                               "x", 1, &answer));
}

// A socket in the folder whose listener runs as another user: only root can make one,
// by binding and then giving up root before it listens.
TEST_F(InstanceChannelTest, APeerListeningAsAnotherUserIsRefused)
{
    if (getuid() != 0)
        GTEST_SKIP() << "only root can run a listener as another user";
    ASSERT_EQ(host::sys::RuntimeFolder(), m_folder.HostFolder().string());
    // This answer is well formed and would list one window, so only the listener's user can be the
    // reason for the empty list.
    const std::string reply = U32(1) + U32(kProductWindow) + Text(u"Lumera") + Text(u"\\bible");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        // After the fork getpid gives the child's pid, the one the parent puts in its PeerWindow
        // below.
        std::string path = SocketOf(getpid()).string();
        int listener = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        constexpr uid_t kNobody = 65534;
        // The order matters. Binding needs root's access to the folder, the group must change
        // while the process is still root, and Linux reports to a client the user that called
        // listen, so listen comes last.
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || setgid(kNobody) != 0 ||
            setuid(kNobody) != 0 || listen(listener, 1) != 0)
            _exit(1);
        (void)!write(ready[1], "y", 1);
        pollfd waiting{listener, POLLIN, 0};
        // The time limit lets the child end by itself if nobody connects.
        if (poll(&waiting, 1, 10000) == 1) {
            int client = accept(listener, nullptr, nullptr);
            char request[16];
            (void)!recv(client, request, sizeof request, 0);
            (void)!send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        }
        // _exit leaves at once, so the forked copy does not run the rest of the tests or their
        // cleanup.
        _exit(0);
    }
    // With the parent's writing end closed, a child that fails before writing makes the read
    // return 0 instead of blocking.
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1) << "the listener did not start";
    close(ready[0]);
    EXPECT_TRUE(host::sys::ListPeerWindows().empty());
    std::intptr_t answer = 0;
    EXPECT_FALSE(host::sys::SendCopyDataToPeer(PeerWindow{static_cast<std::uint32_t>(child), kProductWindow, u"", u""},
                                               0, "x", 1, &answer));
    kill(child, SIGKILL);
    // Collects the child, so that no zombie stays behind.
    waitpid(child, nullptr, 0);
}

}  // namespace
