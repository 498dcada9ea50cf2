// The file descriptors that a waiting message loop watches besides its own queue (the
// instance channel, a display's event source). Each has a callback that runs on the
// loop's thread when the descriptor becomes readable.
#pragma once

#include <functional>

namespace host::sys {

using ReadyCallback = std::function<void()>;

void WatchDescriptor(int fd, ReadyCallback onReadable);
void UnwatchDescriptor(int fd);

// Waits at most timeoutMs (negative: no limit) for a watched descriptor, runs the
// callbacks of the ready ones and returns how many ran.
int WaitForDescriptors(int timeoutMs);

// Runs the callbacks of descriptors that are ready now, without waiting.
int PollDescriptors();

}  // namespace host::sys
