// The sockets of the instance channel: where a process's socket lies, connecting to a
// peer of this user, and reading and writing the channel's bounded frames with a time limit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host::sys {

// How long one read, write or connect may wait for a peer.
constexpr int kChannelTimeoutMs = 5000;
constexpr std::uint32_t kMaxChannelText = 1024;  // UTF-16 units of a title or module path

std::string PeerSocketPath(const std::string& folder, std::uint32_t pid);

// Bounds every wait of a socket by kChannelTimeoutMs.
void SetChannelTimeouts(int socket);

// The socket of a peer's channel, connected; -1 when the peer is gone or its socket is
// not this user's. A socket nobody listens on is removed: a dead process left it.
int ConnectToPeer(const std::string& folder, std::uint32_t pid);

bool WriteAll(int socket, const void* data, std::size_t size);
bool ReadAll(int socket, void* data, std::size_t size);

// Values in the machine's byte order: both ends run on this machine.
class FrameWriter {
public:
    template <typename T>
    void Put(T value)
    {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        m_bytes.insert(m_bytes.end(), p, p + sizeof value);
    }
    void PutBytes(const void* data, std::size_t size);
    // A u32 count of UTF-16 units, at most kMaxChannelText, then the units.
    void PutText(const std::u16string& text);
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

template <typename T>
bool ReadValue(int socket, T* value)
{
    return ReadAll(socket, value, sizeof *value);
}

// A text as PutText wrote it; false when its count is out of bounds.
bool ReadText(int socket, std::u16string* text);

}  // namespace host::sys
