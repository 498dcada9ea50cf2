// Socket paths, connecting with the peer's credentials checked, and timed reads and writes.
#include "host/sys/ChannelSocket.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/sys/RuntimeFolder.h"

namespace host::sys {

// Both ends work the path out from the folder and process id alone: folder "/run/x" and pid 4321
// give "/run/x/peer-4321.sock".
std::string PeerSocketPath(const std::string& folder, std::uint32_t pid)
{
    return folder + "/peer-" + std::to_string(pid) + ".sock";
}

void SetChannelTimeouts(int socket)
{
    // The remainder is scaled because the second field counts microseconds: 5000 ms gives 5 s and
    // 0, 1500 ms would give 1 s and 500000.
    timeval limit{kChannelTimeoutMs / 1000, (kChannelTimeoutMs % 1000) * 1000};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

int ConnectToPeer(const std::string& folder, std::uint32_t pid)
{
    std::string path = PeerSocketPath(folder, pid);
    sockaddr_un address{};
    // An equal length is refused too, since the copy below takes size() + 1 bytes, the terminating
    // NUL included.
    if (path.size() >= sizeof address.sun_path)
        return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    SetChannelTimeouts(fd);  // a connect to a full backlog waits no longer than this
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // Sockets are published only once they listen, so a refusal means the owner is gone.
        if (errno == ECONNREFUSED)
            unlink(path.c_str());
        close(fd);
        return -1;
    }
    // The credentials belong to the connected socket, so this can run only after connect; it comes
    // before any byte of the channel is exchanged.
    if (!PeerIsSameUser(fd)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Loops because send may take only part of the data. The time limit holds for each send, not for
// the whole; after false, part of a frame may already have gone out, so the stream cannot be
// picked up at a frame boundary.
bool WriteAll(int socket, const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        // Without MSG_NOSIGNAL a peer that has closed its end would raise SIGPIPE, which by
        // default ends the process; here it is an ordinary failure.
        ssize_t n = send(socket, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAll(int socket, void* data, std::size_t size)
{
    auto* p = static_cast<std::uint8_t*>(data);
    while (size > 0) {
        ssize_t n = recv(socket, p, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;  // closed, failed, or the time limit passed
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void FrameWriter::PutBytes(const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
}

void FrameWriter::PutText(const std::u16string& text)
{
    // The count written is the count after the cut: a text of 1500 units goes out as 1024,
    // followed by 2048 bytes.
    std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), kMaxChannelText));
    Put(n);
    PutBytes(text.data(), n * sizeof(char16_t));
}

bool ReadText(int socket, std::u16string* text)
{
    std::uint32_t n = 0;
    // The count is checked before the resize, so a peer cannot make this side allocate more than
    // kMaxChannelText units. If the units then fail to arrive, the text has already been resized
    // and its content must not be used.
    if (!ReadValue(socket, &n) || n > kMaxChannelText)
        return false;
    text->resize(n);
    return ReadAll(socket, text->data(), n * sizeof(char16_t));
}

}  // namespace host::sys
