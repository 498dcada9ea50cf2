// The instance channel: each process of the program serves requests for its top-level
// windows, copy data and coming to the front on a Unix socket of its own; other
// processes of the same user find those sockets in the runtime folder.
#include "host/sys/InstanceChannel.h"

#include <dirent.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/sys/ChannelSocket.h"
#include "host/sys/DeviceFolder.h"
#include "host/sys/RuntimeFolder.h"
#include "host/sys/WaitSet.h"

namespace host::sys {
namespace {

// A request frame is its kind (u32), its body's byte count (u32), then the body.
enum Request : std::uint32_t { kListWindows = 1, kCopyData = 2, kBringToFront = 3 };

constexpr std::uint32_t kMaxWindows = 1024;
constexpr std::uint32_t kCopyDataHeader = 12;  // u32 window, u64 dwData
constexpr std::uint32_t kMaxRequestBody = kCopyDataHeader + kMaxCopyData;
// A socket is bound under this prefix and renamed to its peer- name once it listens.
const std::string kBindPrefix = "bind-";

struct Channel {
    ChannelHandlers handlers;
    int listener = -1;
    std::string socketPath;
};

Channel& TheChannel()
{
    static Channel channel;
    return channel;
}

FrameWriter WindowListReply(const ChannelHandlers& handlers)
{
    std::vector<PeerWindow> windows = handlers.listTopLevelWindows ? handlers.listTopLevelWindows()
                                                                   : std::vector<PeerWindow>();
    std::uint32_t count = static_cast<std::uint32_t>(std::min<std::size_t>(windows.size(), kMaxWindows));
    FrameWriter reply;
    reply.Put(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        reply.Put(windows[i].hwnd);
        reply.PutText(windows[i].title);
        reply.PutText(windows[i].modulePath);
    }
    return reply;
}

// Answers one request of a connected peer; false when the request is refused.
bool Serve(int client, const ChannelHandlers& handlers)
{
    std::uint32_t kind = 0, size = 0;
    if (!PeerIsSameUser(client) || !ReadValue(client, &kind) || !ReadValue(client, &size) || size > kMaxRequestBody)
        return false;
    std::vector<std::uint8_t> body(size);
    if (!ReadAll(client, body.data(), size))
        return false;
    FrameWriter reply;
    switch (kind) {
    case kListWindows:
        reply = WindowListReply(handlers);
        break;
    case kCopyData: {
        if (size < kCopyDataHeader)
            return false;
        std::uint32_t hwnd;
        std::uint64_t dwData;
        std::memcpy(&hwnd, body.data(), 4);
        std::memcpy(&dwData, body.data() + 4, 8);
        std::vector<std::uint8_t> data(body.begin() + kCopyDataHeader, body.end());
        std::int64_t result = handlers.deliverCopyData
                                  ? handlers.deliverCopyData(hwnd, static_cast<std::uintptr_t>(dwData), data)
                                  : 0;
        reply.Put(result);
        break;
    }
    case kBringToFront: {
        if (size != 4)
            return false;
        std::uint32_t hwnd;
        std::memcpy(&hwnd, body.data(), 4);
        std::uint32_t ok = handlers.bringToFront && handlers.bringToFront(hwnd) ? 1 : 0;
        reply.Put(ok);
        break;
    }
    default:
        return false;
    }
    return WriteAll(client, reply.Bytes().data(), reply.Bytes().size());
}

void OnListenerReady()
{
    int client = accept4(TheChannel().listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    SetChannelTimeouts(client);
    // A copy: a handler may stop or restart the channel while it runs.
    ChannelHandlers handlers = TheChannel().handlers;
    Serve(client, handlers);
    close(client);
}

bool SendRequest(int socket, std::uint32_t kind, const std::vector<std::uint8_t>& body)
{
    std::uint32_t size = static_cast<std::uint32_t>(body.size());
    return WriteAll(socket, &kind, 4) && WriteAll(socket, &size, 4) && WriteAll(socket, body.data(), body.size());
}

// The pid of a socket name "<prefix><pid>.sock" written exactly so; false for any other name.
bool PidOfSocketName(const char* name, const std::string& prefix, std::uint32_t* pid)
{
    unsigned value = 0;
    if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0 || std::sscanf(name + prefix.size(), "%u", &value) != 1)
        return false;
    *pid = value;
    return prefix + std::to_string(value) + ".sock" == name;
}

bool IsDead(std::uint32_t pid) { return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// The pids of the other processes whose sockets are in the folder; the sockets of
// processes that ended are removed on the way.
std::vector<std::uint32_t> PeerPids(const std::string& folder)
{
    std::vector<std::uint32_t> pids;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return pids;
    const std::uint32_t self = static_cast<std::uint32_t>(getpid());
    while (dirent* entry = readdir(dir)) {
        std::uint32_t pid = 0;
        if (PidOfSocketName(entry->d_name, kBindPrefix, &pid) && IsDead(pid)) {
            unlink((folder + "/" + entry->d_name).c_str());  // its owner died before publishing it
            continue;
        }
        if (!PidOfSocketName(entry->d_name, "peer-", &pid) || pid == self)
            continue;
        if (IsDead(pid)) {
            unlink(PeerSocketPath(folder, pid).c_str());
            continue;
        }
        pids.push_back(pid);
    }
    closedir(dir);
    return pids;
}

// Sends one request to a peer and reads its answer with read(socket); false when the
// peer is gone, refused the request or did not answer in time.
template <typename ReadAnswer>
bool Ask(std::uint32_t pid, std::uint32_t kind, const std::vector<std::uint8_t>& body, ReadAnswer read)
{
    std::string folder = InstanceChannelFolder();
    if (folder.empty())
        return false;
    int socket = ConnectToPeer(folder, pid);
    if (socket < 0)
        return false;
    bool ok = SendRequest(socket, kind, body) && read(socket);
    close(socket);
    return ok;
}

}  // namespace

std::string InstanceChannelFolder()
{
    std::string runtime = RuntimeFolder();
    if (runtime.empty())
        return runtime;
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(DeviceRoot(), error);
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the root's path
    for (unsigned char c : (error ? DeviceRoot() : root).string())
        hash = (hash ^ c) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof name, "/device-%016llx", static_cast<unsigned long long>(hash));
    // Inside the user's private folder, so nobody else can have made it.
    std::string folder = runtime + name;
    mkdir(folder.c_str(), 0700);
    return folder;
}

bool StartInstanceChannel(ChannelHandlers handlers)
{
    StopInstanceChannel();
    std::string folder = InstanceChannelFolder();
    if (folder.empty())
        return false;
    const std::uint32_t pid = static_cast<std::uint32_t>(getpid());
    std::string path = PeerSocketPath(folder, pid);
    std::string bindPath = folder + "/" + kBindPrefix + std::to_string(pid) + ".sock";
    sockaddr_un address{};
    if (bindPath.size() >= sizeof address.sun_path)
        return false;
    int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bindPath.c_str(), bindPath.size() + 1);
    unlink(bindPath.c_str());
    // Bound and listening under a private name first, then renamed into place: a socket
    // that peers can see always has a listener or a dead owner.
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 8) != 0 ||
        rename(bindPath.c_str(), path.c_str()) != 0) {
        unlink(bindPath.c_str());
        close(listener);
        return false;
    }
    Channel& channel = TheChannel();
    channel.handlers = std::move(handlers);
    channel.listener = listener;
    channel.socketPath = path;
    WatchDescriptor(listener, OnListenerReady);
    return true;
}

void StopInstanceChannel()
{
    Channel& channel = TheChannel();
    if (channel.listener < 0)
        return;
    UnwatchDescriptor(channel.listener);
    close(channel.listener);
    unlink(channel.socketPath.c_str());
    channel.listener = -1;
    channel.handlers = ChannelHandlers();
}

std::vector<PeerWindow> ListPeerWindows()
{
    std::vector<PeerWindow> windows;
    std::string folder = InstanceChannelFolder();
    if (folder.empty())
        return windows;
    for (std::uint32_t pid : PeerPids(folder)) {
        std::vector<PeerWindow> ofPeer;
        bool whole = Ask(pid, kListWindows, {}, [&](int socket) {
            std::uint32_t count = 0;
            if (!ReadValue(socket, &count) || count > kMaxWindows)
                return false;
            for (std::uint32_t i = 0; i < count; ++i) {
                PeerWindow w;
                w.pid = pid;
                if (!ReadValue(socket, &w.hwnd) || !ReadText(socket, &w.title) || !ReadText(socket, &w.modulePath))
                    return false;
                ofPeer.push_back(std::move(w));
            }
            return true;
        });
        if (whole)  // a broken answer counts for nothing
            windows.insert(windows.end(), ofPeer.begin(), ofPeer.end());
    }
    return windows;
}

bool SendCopyDataToPeer(const PeerWindow& to, std::uintptr_t dwData, const void* data, std::uint32_t size,
                        std::intptr_t* result)
{
    if (size > kMaxCopyData || (size > 0 && !data))
        return false;
    FrameWriter body;
    body.Put(to.hwnd);
    body.Put(static_cast<std::uint64_t>(dwData));
    body.PutBytes(data, size);
    std::int64_t answer = 0;
    if (!Ask(to.pid, kCopyData, body.Bytes(), [&](int socket) { return ReadValue(socket, &answer); }))
        return false;
    if (result)
        *result = static_cast<std::intptr_t>(answer);
    return true;
}

bool BringPeerToFront(const PeerWindow& to)
{
    FrameWriter body;
    body.Put(to.hwnd);
    std::uint32_t ok = 0;
    return Ask(to.pid, kBringToFront, body.Bytes(), [&](int socket) { return ReadValue(socket, &ok); }) && ok == 1;
}

}  // namespace host::sys
