/*
 * Keeps one process-wide map from descriptor to callback and turns poll results into callback
 * runs. A wait first copies the map's keys into a poll list, so callbacks may add or remove
 * descriptors while the results are walked.
 */
#include "host/sys/WaitSet.h"

#include <poll.h>
#include <thread>
#include <chrono>
#include <map>
#include <vector>

namespace host::sys {
namespace {

std::map<int, ReadyCallback>& Watched()
{
    static std::map<int, ReadyCallback> watched;
    return watched;
}

}  // namespace

void WatchDescriptor(int fd, ReadyCallback onReadable) { Watched()[fd] = std::move(onReadable); }

void UnwatchDescriptor(int fd) { Watched().erase(fd); }

int WaitForDescriptors(int timeoutMs)
{
    std::vector<pollfd> fds;
    for (const auto& [fd, callback] : Watched())
        fds.push_back(pollfd{fd, POLLIN, 0});
    if (fds.empty()) {
        if (timeoutMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return 0;
    }
    if (poll(fds.data(), fds.size(), timeoutMs) <= 0)
        return 0;
    int ran = 0;
    for (const pollfd& p : fds) {
        // poll reports hang-ups and errors even though only POLLIN was requested; they count as
        // ready, so the callback gets to run for a closed peer.
        if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
            continue;
        auto it = Watched().find(p.fd);
        if (it == Watched().end())
            continue;  // unwatched by an earlier callback
        ReadyCallback callback = it->second;  // the callback may unwatch itself
        callback();
        ++ran;
    }
    return ran;
}

int PollDescriptors() { return WaitForDescriptors(0); }

}  // namespace host::sys
