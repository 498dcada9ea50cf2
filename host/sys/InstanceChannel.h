// How processes of this program of one user on one device folder see each other's top-level
// windows and hand each other copy data: a Unix socket per process in that device's folder
// of the user's private runtime folder. Processes on other device folders are never peers,
// so a start on one device hands over only to the instance on that device.
// Every connection's peer must run as this user; frames are size-checked and every wait
// is bounded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host::sys {

struct PeerWindow {
    std::uint32_t pid = 0;
    std::uint32_t hwnd = 0;
    std::u16string title;
    std::u16string modulePath;
};

struct ChannelHandlers {
    std::function<std::vector<PeerWindow>()> listTopLevelWindows;  // this process's windows
    std::function<std::intptr_t(std::uint32_t hwnd, std::uintptr_t dwData, const std::vector<std::uint8_t>& data)>
        deliverCopyData;
    std::function<bool(std::uint32_t hwnd)> bringToFront;
};

// The folder of the sockets of the processes on the present device folder.
std::string InstanceChannelFolder();

// Publishes this process; requests are answered from the message loop (through the wait
// set), so the handlers run on the loop's thread.
bool StartInstanceChannel(ChannelHandlers handlers);
void StopInstanceChannel();

// The top-level windows of every other live process of this user that publishes itself.
std::vector<PeerWindow> ListPeerWindows();
// Hands copy data to a peer's window and waits for the peer's result; false when the
// peer is gone, refused it, did not answer within a few seconds, or the data is larger
// than kMaxCopyData. The receiver gets the bytes exactly as sent.
bool SendCopyDataToPeer(const PeerWindow& to, std::uintptr_t dwData, const void* data, std::uint32_t size,
                        std::intptr_t* result);
bool BringPeerToFront(const PeerWindow& to);

// The largest copy data a peer accepts.
constexpr std::uint32_t kMaxCopyData = 64 * 1024;

}  // namespace host::sys
