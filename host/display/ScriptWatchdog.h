// The bound on a scripted run's wait for idle: a thread beside the program that ends the
// process with a message when the program has not become idle in time after a step, so that
// a program that never goes idle fails its run instead of hanging it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace host::display {

// The exit status of a scripted run that failed.
constexpr int kScriptRunFailed = 3;

class ScriptWatchdog {
public:
    explicit ScriptWatchdog(std::chrono::milliseconds limit);
    ~ScriptWatchdog();
    ScriptWatchdog(const ScriptWatchdog&) = delete;
    ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;

    // From now the program has the limit to become idle; `message` is printed if it does not.
    void Arm(std::string message);
    void Disarm();

private:
    void Watch();

    const std::chrono::milliseconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_armed = false;
    bool m_stopping = false;
    std::chrono::steady_clock::time_point m_deadline;
    std::string m_message;
    std::thread m_thread;  // last: starts once the members above are made
};

}  // namespace host::display
