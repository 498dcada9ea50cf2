#include "host/sys/InstanceChannel.h"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "host/sys/RuntimeFolder.h"
#include "host/sys/WaitSet.h"

namespace host::sys {
namespace {

enum Request : std::uint32_t { kListWindows = 1, kCopyData = 2, kBringToFront = 3 };

constexpr int kTimeoutMs = 5000;
constexpr std::uint32_t kMaxWindows = 1024;
constexpr std::uint32_t kMaxText = 1024;

ChannelHandlers g_handlers;
int g_listener = -1;
std::string g_socketPath;

std::string SocketPathOf(const std::string& folder, std::uint32_t pid)
{
    return folder + "/peer-" + std::to_string(pid) + ".sock";
}

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        ssize_t n = send(fd, p, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, std::size_t size)
{
    auto* p = static_cast<std::uint8_t*>(data);
    while (size > 0) {
        pollfd pfd{fd, POLLIN, 0};
        if (poll(&pfd, 1, kTimeoutMs) <= 0)
            return false;
        ssize_t n = recv(fd, p, size, 0);
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

struct Writer {
    std::vector<std::uint8_t> bytes;
    template <typename T>
    void Put(T value)
    {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof value);
    }
    void PutText(const std::u16string& text)
    {
        std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), kMaxText));
        Put(n);
        const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
        bytes.insert(bytes.end(), p, p + n * 2);
    }
};

template <typename T>
bool Read(int fd, T* value)
{
    return ReadAll(fd, value, sizeof *value);
}

bool ReadText(int fd, std::u16string* text)
{
    std::uint32_t n = 0;
    if (!Read(fd, &n) || n > kMaxText)
        return false;
    text->resize(n);
    return ReadAll(fd, text->data(), n * 2);
}

// A frame is the request kind, then its body's byte count, then the body.
bool SendFrame(int fd, std::uint32_t kind, const std::vector<std::uint8_t>& body)
{
    std::uint32_t size = static_cast<std::uint32_t>(body.size());
    return WriteAll(fd, &kind, 4) && WriteAll(fd, &size, 4) && WriteAll(fd, body.data(), body.size());
}

void Serve(int client)
{
    std::uint32_t kind = 0, size = 0;
    if (!PeerIsSameUser(client) || !Read(client, &kind) || !Read(client, &size) || size > kMaxCopyData + 16)
        return;
    std::vector<std::uint8_t> body(size);
    if (!ReadAll(client, body.data(), size))
        return;
    Writer reply;
    switch (kind) {
    case kListWindows: {
        std::vector<PeerWindow> windows = g_handlers.listTopLevelWindows ? g_handlers.listTopLevelWindows()
                                                                          : std::vector<PeerWindow>();
        std::uint32_t count = static_cast<std::uint32_t>(std::min<std::size_t>(windows.size(), kMaxWindows));
        reply.Put(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            reply.Put(windows[i].hwnd);
            reply.PutText(windows[i].title);
            reply.PutText(windows[i].modulePath);
        }
        break;
    }
    case kCopyData: {
        if (size < 12)
            return;
        std::uint32_t hwnd;
        std::uint64_t dwData;
        std::memcpy(&hwnd, body.data(), 4);
        std::memcpy(&dwData, body.data() + 4, 8);
        std::vector<std::uint8_t> data(body.begin() + 12, body.end());
        std::int64_t result = g_handlers.deliverCopyData
                                  ? g_handlers.deliverCopyData(hwnd, static_cast<std::uintptr_t>(dwData), data)
                                  : 0;
        reply.Put(result);
        break;
    }
    case kBringToFront: {
        if (size < 4)
            return;
        std::uint32_t hwnd;
        std::memcpy(&hwnd, body.data(), 4);
        std::uint32_t ok = g_handlers.bringToFront && g_handlers.bringToFront(hwnd) ? 1 : 0;
        reply.Put(ok);
        break;
    }
    default:
        return;
    }
    WriteAll(client, reply.bytes.data(), reply.bytes.size());
}

void OnListenerReady()
{
    int client = accept4(g_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    Serve(client);
    close(client);
}

// Connects to a peer's socket; -1 when it is gone, stale or not this user's.
int Connect(std::uint32_t pid)
{
    std::string folder = RuntimeFolder();
    if (folder.empty())
        return -1;
    std::string path = SocketPathOf(folder, pid);
    if (path.size() >= sizeof(sockaddr_un{}.sun_path))
        return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || !PeerIsSameUser(fd)) {
        close(fd);
        return -1;
    }
    return fd;
}

std::vector<std::uint32_t> PeerPids()
{
    std::vector<std::uint32_t> pids;
    std::string folder = RuntimeFolder();
    DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
    if (!dir)
        return pids;
    std::uint32_t self = static_cast<std::uint32_t>(getpid());
    while (dirent* entry = readdir(dir)) {
        unsigned pid = 0;
        char tail[8] = {};
        if (std::sscanf(entry->d_name, "peer-%u.%5s", &pid, tail) != 2 || std::strcmp(tail, "sock") != 0 || pid == self)
            continue;
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            unlink(SocketPathOf(folder, pid).c_str());  // left by a process that ended
            continue;
        }
        pids.push_back(pid);
    }
    closedir(dir);
    return pids;
}

}  // namespace

bool StartInstanceChannel(ChannelHandlers handlers)
{
    StopInstanceChannel();
    g_handlers = std::move(handlers);
    std::string folder = RuntimeFolder();
    if (folder.empty())
        return false;
    g_socketPath = SocketPathOf(folder, static_cast<std::uint32_t>(getpid()));
    if (g_socketPath.size() >= sizeof(sockaddr_un{}.sun_path))
        return false;
    unlink(g_socketPath.c_str());
    g_listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (g_listener < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, g_socketPath.c_str(), sizeof address.sun_path - 1);
    if (bind(g_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(g_listener, 8) != 0) {
        close(g_listener);
        g_listener = -1;
        return false;
    }
    WatchDescriptor(g_listener, OnListenerReady);
    return true;
}

void StopInstanceChannel()
{
    if (g_listener < 0)
        return;
    UnwatchDescriptor(g_listener);
    close(g_listener);
    unlink(g_socketPath.c_str());
    g_listener = -1;
}

std::vector<PeerWindow> ListPeerWindows()
{
    std::vector<PeerWindow> windows;
    for (std::uint32_t pid : PeerPids()) {
        int fd = Connect(pid);
        if (fd < 0)
            continue;
        std::uint32_t count = 0;
        if (SendFrame(fd, kListWindows, {}) && Read(fd, &count) && count <= kMaxWindows) {
            for (std::uint32_t i = 0; i < count; ++i) {
                PeerWindow w;
                w.pid = pid;
                if (!Read(fd, &w.hwnd) || !ReadText(fd, &w.title) || !ReadText(fd, &w.modulePath))
                    break;
                windows.push_back(std::move(w));
            }
        }
        close(fd);
    }
    return windows;
}

bool SendCopyDataToPeer(const PeerWindow& to, std::uintptr_t dwData, const void* data, std::uint32_t size,
                        std::intptr_t* result)
{
    if (size > kMaxCopyData || (size && !data))
        return false;
    int fd = Connect(to.pid);
    if (fd < 0)
        return false;
    Writer body;
    body.Put(to.hwnd);
    body.Put(static_cast<std::uint64_t>(dwData));
    const auto* p = static_cast<const std::uint8_t*>(data);
    body.bytes.insert(body.bytes.end(), p, p + size);
    std::int64_t answer = 0;
    bool ok = SendFrame(fd, kCopyData, body.bytes) && Read(fd, &answer);
    close(fd);
    if (ok && result)
        *result = static_cast<std::intptr_t>(answer);
    return ok;
}

bool BringPeerToFront(const PeerWindow& to)
{
    int fd = Connect(to.pid);
    if (fd < 0)
        return false;
    Writer body;
    body.Put(to.hwnd);
    std::uint32_t ok = 0;
    bool sent = SendFrame(fd, kBringToFront, body.bytes) && Read(fd, &ok);
    close(fd);
    return sent && ok;
}

}  // namespace host::sys
