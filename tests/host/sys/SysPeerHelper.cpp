// The second process of the named-mutex and instance-channel tests. It reports on its
// standard output and ends when its standard input closes.
//   mutex NAME   takes the named mutex; says "first" or "exists" (or "failed")
//   channel      publishes two windows; reports each copy data (its size and first bytes)
//                and each front request it serves
#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/sys/DeviceFolder.h"
#include "host/sys/InstanceChannel.h"
#include "host/sys/KernelObjects.h"
#include "host/sys/Process.h"
#include "host/sys/Sync.h"
#include "host/sys/WaitSet.h"
#include "host/win/WinConstants.h"

namespace {

constexpr std::uint32_t kProductWindow = 0x1234;  // takes copy data
constexpr std::uint32_t kOtherWindow = 0x5678;    // refuses it

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Serves watched descriptors until standard input reaches its end.
void RunUntilInputEnds()
{
    bool ended = false;
    host::sys::WatchDescriptor(STDIN_FILENO, [&ended] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            ended = true;
    });
    while (!ended)
        host::sys::WaitForDescriptors(-1);
    host::sys::UnwatchDescriptor(STDIN_FILENO);
}

int HoldMutex(const char* name)
{
    HANDLE mutex = CreateMutexW(nullptr, FALSE, host::sys::FromUtf8(name).c_str());
    Say(!mutex ? "failed" : GetLastError() == ERROR_ALREADY_EXISTS ? "exists" : "first");
    RunUntilInputEnds();
    return 0;
}

// The size and the first 16 bytes: a report that fits the pipe while the test waits.
std::string Describe(const std::vector<std::uint8_t>& bytes)
{
    std::string text = std::to_string(bytes.size()) + " [";
    char digits[4];
    for (std::size_t i = 0; i < bytes.size() && i < 16; ++i) {
        std::uint8_t b = bytes[i];
        std::snprintf(digits, sizeof digits, "%02x", b);
        text += digits;
    }
    return text + "]";
}

int ServeChannel()
{
    char16_t module[261] = {};
    GetModuleFileNameW(HMODULE(), module, 260);
    const std::uint32_t pid = GetCurrentProcessId();
    host::sys::ChannelHandlers handlers;
    handlers.listTopLevelWindows = [&] {
        return std::vector<host::sys::PeerWindow>{{pid, kProductWindow, u"Lumera", module},
                                                  {pid, kOtherWindow, u"Other window", module}};
    };
    handlers.deliverCopyData = [](std::uint32_t hwnd, std::uintptr_t dwData, const std::vector<std::uint8_t>& data) {
        Say("copydata " + std::to_string(hwnd) + " " + std::to_string(dwData) + " " + Describe(data));
        return hwnd == kProductWindow ? static_cast<std::intptr_t>(1000 + data.size()) : 0;
    };
    handlers.bringToFront = [](std::uint32_t hwnd) {
        Say("front " + std::to_string(hwnd));
        return hwnd == kProductWindow;
    };
    if (!host::sys::StartInstanceChannel(std::move(handlers))) {
        Say("failed");
        return 1;
    }
    Say("ready");
    RunUntilInputEnds();
    host::sys::StopInstanceChannel();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "mutex" && argc == 3)
        return HoldMutex(argv[2]);
    if (mode == "channel")
        return ServeChannel();
    std::fprintf(stderr, "usage: %s mutex NAME | channel\n", argv[0]);
    return 2;
}
