/*
 * Keeps one thread that sleeps until armed, then until a deadline, and ends the process if that
 * passes while still armed. Arm and Disarm share the flag, deadline and message with it under one
 * mutex. Destruction sets the stop flag, wakes the thread and joins it.
 */
#include "host/display/ScriptWatchdog.h"

#include <cstdio>
#include <cstdlib>

namespace host::display {

ScriptWatchdog::ScriptWatchdog(std::chrono::milliseconds limit) : m_limit(limit), m_thread([this] { Watch(); }) {}

ScriptWatchdog::~ScriptWatchdog()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_one();
    m_thread.join();
}

void ScriptWatchdog::Arm(std::string message)
{
    {
        std::lock_guard lock(m_mutex);
        m_armed = true;
        m_deadline = std::chrono::steady_clock::now() + m_limit;
        m_message = std::move(message);
    }
    m_changed.notify_one();
}

void ScriptWatchdog::Disarm()
{
    std::lock_guard lock(m_mutex);
    m_armed = false;
}

void ScriptWatchdog::Watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (!m_armed) {
            m_changed.wait(lock);
            continue;
        }
        // Disarm does not wake this wait, so it may time out after the step is over, or after a
        // new Arm moved the deadline; both are checked again under the lock.
        if (m_changed.wait_until(lock, m_deadline) == std::cv_status::timeout && m_armed &&
            std::chrono::steady_clock::now() >= m_deadline) {
            // The program's thread is busy and cannot be asked to stop: the process ends here.
            std::fprintf(stderr, "%s\n", m_message.c_str());
            std::fflush(stderr);
            std::fflush(stdout);
            std::_Exit(kScriptRunFailed);
        }
    }
}

}  // namespace host::display
